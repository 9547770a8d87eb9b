// A payroll-folder copy killed part-way, driven by the tests:
//   returns_copy_worker <source> <destination> <file>
//       copies source into destination and kills itself with SIGKILL when the copy reaches the
//       file (a path below the source, before that file is copied); exits 0 when the copy ends
//       without reaching it, 1 when the copy fails.
#include "returns/logic/PayrollFolderCopy.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4)
        return 2;
    const QString killAt = a[3];
    const returns::FolderCopyResult result =
        returns::copyPayrollFolder(a[1], a[2], [&](const QString &file, int, int) {
            if (file.compare(killAt, Qt::CaseInsensitive) == 0)
                std::raise(SIGKILL);
        });
    if (!result.copied) {
        std::fprintf(stderr, "%s\n", qPrintable(result.reason));
        return 1;
    }
    return 0;
}
