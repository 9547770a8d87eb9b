// The library's three entry points: no arguments, no result; each answers the request file
// in the current folder from the tables in the "taxtables" folder beside the library. Numbers
// are read and written with the workstation's decimal separator, taken afresh at each call from
// the locale and the installation's override, as the program takes it. The tables read stay
// with the library while it is loaded, each read again once its file changes.

#include "platform/core/RegionalSettings.h"
#include "taxtables/TaxRequest.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#define TAXTABLES_EXPORT extern "C" __attribute__((visibility("default")))

TAXTABLES_EXPORT void BelastRSA();
TAXTABLES_EXPORT void BelastNAM();
TAXTABLES_EXPORT void BelastSWAZ();

namespace {

QString findTablesFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&BelastRSA), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteDir().filePath(QStringLiteral("taxtables"));
}

void answer(taxtables::Country country) noexcept
{
    try {
        static const QString tablesFolder = findTablesFolder(); // the library does not move while loaded
        static taxtables::TaxTableCache cache;
        taxtables::answerRequestFile(country, QDir::currentPath(), tablesFolder,
                                     platform::core::RegionalSettings::installation().decimalSeparator,
                                     &cache);
    } catch (...) {
        // Nothing may escape into the caller; without an answer file it reports the failure.
    }
}

} // namespace

void BelastRSA()
{
    answer(taxtables::Country::RSA);
}

void BelastNAM()
{
    answer(taxtables::Country::NAM);
}

void BelastSWAZ()
{
    answer(taxtables::Country::SWAZ);
}
