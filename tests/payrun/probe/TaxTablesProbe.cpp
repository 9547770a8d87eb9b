// Stand-in for the tax-table library. Each entry point, in the current folder:
// appends "<entry> <calls since loaded>" to Probe.calls, copies Vraag.txt to Probe.Vraag.txt,
// and writes Probe.answer's bytes as Antwoord.txt when Probe.answer exists (else writes nothing).

#include <fstream>
#include <iterator>
#include <string>

namespace {

int calls = 0;

std::string readAll(const char *path, bool *found)
{
    std::ifstream in(path, std::ios::binary);
    *found = bool(in);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void answer(const char *entry)
{
    ++calls;
    std::ofstream(std::string("Probe.calls"), std::ios::binary | std::ios::app)
        << entry << ' ' << calls << '\n';
    bool found = false;
    const std::string request = readAll("Vraag.txt", &found);
    if (found)
        std::ofstream(std::string("Probe.Vraag.txt"), std::ios::binary) << request;
    const std::string reply = readAll("Probe.answer", &found);
    if (found)
        std::ofstream(std::string("Antwoord.txt"), std::ios::binary) << reply;
}

} // namespace

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

PROBE_EXPORT void BelastRSA()
{
    answer("BelastRSA");
}

PROBE_EXPORT void BelastNAM()
{
    answer("BelastNAM");
}

#ifndef PROBE_WITHOUT_SWAZ
PROBE_EXPORT void BelastSWAZ()
{
    answer("BelastSWAZ");
}
#endif
