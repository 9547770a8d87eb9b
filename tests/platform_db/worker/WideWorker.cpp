// Another workstation running a wide change on a folder, driven by the wide-change tests:
//   platform_db_wide_worker <folder> from=5 to=7 [perStep=4] [kind=...] [wait=ms]
//                           [pauseAt=step pauseMs=ms] [killAt=step]
// moves the employee number in the twenty tables of WideChangeFixture.h. Prints "go" just before
// the change starts, "step <i>" before each step (the steps before it committed), "paused" when it
// pauses inside step pauseAt, and kills itself with SIGKILL inside step killAt, after its work,
// before its commit.
// Exits 0 when done, 4 when told the folder is busy, 1 on any other error.
#include "../WideChangeFixture.h"

#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QHash>
#include <QThread>

#include <csignal>
#include <cstdio>

using namespace platform::db;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 2)
        return 2;
    const QString folder = a[1];
    QHash<QString, QString> opt;
    for (const QString &arg : a.mid(2))
        opt.insert(arg.section('=', 0, 0), arg.section('=', 1));
    auto number = [&](const char *key, int otherwise) {
        return opt.contains(key) ? opt[key].toInt() : otherwise;
    };
    const QString kind = opt.value("kind", widetest::kMove);
    const int pauseAt = number("pauseAt", -1), pauseMs = number("pauseMs", 0), killAt = number("killAt", -1);
    if (opt.contains("wait"))
        Database::setLockWait(number("wait", 10000));
    registerWideChange(kind, [=](const QString &f, const QJsonObject &p) {
        std::vector<WideStep> steps = widetest::moveSteps(f, p);
        for (int i = 0; i < int(steps.size()); ++i) {
            const auto run = steps[size_t(i)].run;
            if (i == pauseAt)
                steps[size_t(i)].run = [=] {
                    run();
                    std::puts("paused");
                    std::fflush(stdout);
                    QThread::msleep(pauseMs);
                };
            if (i == killAt)
                steps[size_t(i)].run = [=] {
                    run();
                    std::raise(SIGKILL);
                };
        }
        return steps;
    });
    try {
        std::puts("go");
        std::fflush(stdout);
        const auto progress = [](const WideStep &, int index, int) {
            std::printf("step %d\n", index);
            std::fflush(stdout);
        };
        const QJsonObject parameters =
            widetest::moveParameters(number("from", 5), number("to", 7), number("perStep", 4));
        for (const QString &m : runWideChange(folder, kind, parameters, progress))
            std::printf("%s\n", m.toUtf8().constData());
    } catch (const FolderBusy &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 4;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
