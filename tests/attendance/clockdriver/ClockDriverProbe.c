/* A clock driver for the tests, in place of a coin clock. Built twice: libklok_probe.so with the
 * three calls, and libklok_header_only.so (KLOK_HEADER_ONLY) with Clock_GetHeader alone.
 *
 *   Clock_GetHeader   "Test clock driver 1.0"
 *   Clock_Download    copies the file that KLOK_PROBE_RECORDS names to the path given; nothing
 *                     when the variable is unset
 *   Clock_ReadNumber  writes KLOK_PROBE_COIN and CR LF to klok_probe_<pid>.txt in TMPDIR (or /tmp)
 *                     and gives that file's path */

#include "attendance/logic/ClockDriverAbi.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void putText(char16_t *buffer, size_t units, const char *text)
{
    size_t i = 0;
    for (; text[i] != 0 && i + 1 < units; ++i)
        buffer[i] = (char16_t)(unsigned char)text[i];
    buffer[i] = 0;
}

void Clock_GetHeader(char16_t **header)
{
    putText(*header, KORVEL_CLOCK_HEADER_BYTES / sizeof(char16_t), "Test clock driver 1.0");
}

#ifndef KLOK_HEADER_ONLY

/* The UTF-16 path as UTF-8 (code points of the basic plane, and pairs). */
static void utf8Path(const char16_t *path, char *out, size_t size)
{
    size_t n = 0;
    for (; *path != 0; ++path) {
        unsigned long c = *path;
        if (c >= 0xD800 && c < 0xDC00 && path[1] >= 0xDC00 && path[1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unsigned long)(path[1] - 0xDC00);
            ++path;
        }
        unsigned char bytes[4];
        size_t count;
        if (c < 0x80) {
            bytes[0] = (unsigned char)c;
            count = 1;
        } else if (c < 0x800) {
            bytes[0] = (unsigned char)(0xC0 | (c >> 6));
            bytes[1] = (unsigned char)(0x80 | (c & 0x3F));
            count = 2;
        } else if (c < 0x10000) {
            bytes[0] = (unsigned char)(0xE0 | (c >> 12));
            bytes[1] = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
            bytes[2] = (unsigned char)(0x80 | (c & 0x3F));
            count = 3;
        } else {
            bytes[0] = (unsigned char)(0xF0 | (c >> 18));
            bytes[1] = (unsigned char)(0x80 | ((c >> 12) & 0x3F));
            bytes[2] = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
            bytes[3] = (unsigned char)(0x80 | (c & 0x3F));
            count = 4;
        }
        if (n + count + 1 > size)
            break;
        memcpy(out + n, bytes, count);
        n += count;
    }
    out[n] = 0;
}

void Clock_Download(const char16_t *recordsPath)
{
    const char *source = getenv("KLOK_PROBE_RECORDS");
    if (!source)
        return;
    char target[4096];
    utf8Path(recordsPath, target, sizeof target);
    FILE *in = fopen(source, "rb");
    if (!in)
        return;
    FILE *out = fopen(target, "wb");
    if (out) {
        char block[4096];
        size_t got;
        while ((got = fread(block, 1, sizeof block, in)) > 0)
            fwrite(block, 1, got, out);
        fclose(out);
    }
    fclose(in);
}

void Clock_ReadNumber(char16_t **numberFile)
{
    const char *folder = getenv("TMPDIR");
    char path[512];
    snprintf(path, sizeof path, "%s/klok_probe_%ld.txt", folder && *folder ? folder : "/tmp", (long)getpid());
    FILE *out = fopen(path, "wb");
    if (!out)
        return;
    const char *coin = getenv("KLOK_PROBE_COIN");
    fprintf(out, "%s\r\n", coin ? coin : "");
    fclose(out);
    putText(*numberFile, KORVEL_CLOCK_PATH_UNITS, path);
}

#endif
