#ifndef KORVEL_ATTENDANCE_CLOCK_DRIVER_ABI_H
#define KORVEL_ATTENDANCE_CLOCK_DRIVER_ABI_H

/* The calls of a clock-driver library: a shared object that talks to a coin clock and exports,
 * with C linkage and the C calling convention, the three functions below. The clock's supplier
 * provides it; the installation names its file in PKLOK.INI [KLOK] HUIDIGEDLL and puts it in
 * the home folder. Each call of the program loads the library, resolves the one function it
 * needs, calls it and releases the library again, so a driver keeps no state between calls.
 *
 * Text is UTF-16, ended by a zero unit. The program allocates every buffer, zero-filled, and
 * frees it; a driver writes into the buffer it is given and never replaces the pointer. The
 * program forces the buffer's last unit to 0 and reads the text up to the first 0; a pointer
 * that no longer points to its buffer after the call gives no text. */

#ifdef __cplusplus
#include <cstddef>
#else
#include <stddef.h>
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* *header points to a buffer of KORVEL_CLOCK_HEADER_BYTES bytes: the driver writes a line
 * that names itself and its version. */
void Clock_GetHeader(char16_t **header);
typedef void (*Clock_GetHeaderFunction)(char16_t **header);

/* recordsPath is the file to write: one punch a line, "<clock number>,<day>/<month>/<year>,
 * <time>" (the year of two or four digits, the time as hh:mm:ss). */
void Clock_Download(const char16_t *recordsPath);
typedef void (*Clock_DownloadFunction)(const char16_t *recordsPath);

/* *numberFile points to a buffer of KORVEL_CLOCK_PATH_UNITS UTF-16 units: the driver writes
 * the path of a text file whose first line is the number of the coin on the reader. */
void Clock_ReadNumber(char16_t **numberFile);
typedef void (*Clock_ReadNumberFunction)(char16_t **numberFile);

#define KORVEL_CLOCK_HEADER_BYTES 512
#define KORVEL_CLOCK_PATH_UNITS 255

#ifdef __cplusplus
}
#endif

#endif
