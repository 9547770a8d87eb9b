// korvel-install HOME [--program-folder DIR]   (anything else: the usage, exit code 2)
//
// Makes the template table set, the home folder's own tables and the data-version marker
// masters in HOME, and the program folder's own tables in the program folder (the folder of
// this program when it is writable, otherwise HOME). Tables already present are left alone.

#include "data/logic/EngineTableStore.h"

#include "platform/core/Paths.h"
#include "platform/secret/PasswordHash.h"
#include "data/logic/Installation.h"
#include "data/logic/InstallationSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments().mid(1);

    const auto usage = [&err] {
        err << "usage: korvel-install HOME [--program-folder DIR]\n";
        return 2;
    };
    QString programFolder;
    const qsizetype option = args.indexOf(QStringLiteral("--program-folder"));
    if (option >= 0) {
        if (option + 1 >= args.size() || args.at(option + 1).startsWith(QLatin1Char('-'))) {
            err << "korvel-install: --program-folder needs a folder\n";
            return usage();
        }
        programFolder = QDir(args.at(option + 1)).absolutePath();
        args.remove(option, 2);
    }
    // "--help" and any other option it does not know: never a home folder of that name.
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-')))
        return usage();

    data::InstallationOptions options;
    options.homeFolder = platform::core::withoutTrailingSeparator(QDir(args.first()).absolutePath());
    platform::core::setHomeFolder(options.homeFolder);
    options.programFolder = programFolder.isEmpty()
                                ? platform::core::programFolderFor(QCoreApplication::applicationDirPath())
                                : programFolder;
    try {
        data::EngineTableStore store;
        if (!store.tableExists(options.homeFolder, QStringLiteral("WAGWOORD.DB"))) {
            options.defaultPasswordHash =
                platform::secret::hashPassword(data::defaultInitialPassword(options.programFolder));
        }
        const data::InstallationResult result = data::installTableSet(store, options);
        // The raw-table password as its hash, so no installation holds it in clear.
        data::rawTablePasswordHash(options.programFolder);
        if (!result.created.isEmpty()) {
            QTextStream(stdout) << "korvel-install: made " << result.created.size() << " tables and files in "
                                << QDir::toNativeSeparators(options.homeFolder) << "\n";
        }
    } catch (const std::exception &e) {
        err << "korvel-install: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}
