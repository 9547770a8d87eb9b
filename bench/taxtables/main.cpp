// One tax-table exchange (load, lock, write, call, read, release) per employee for 10 000
// employees, in a scratch payroll folder, then the same questions through one session held
// open per country (the pay run's way), then the files and the calls alone (the request written
// and the answer read with one system call each, the library's entry called directly); prints
// the exchanges per second of each. The target is 5,000 a second for the first.

#include "payrun/logic/TaxTableExchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;

    QTemporaryDir folder;
    // The exchange files are opened by bare name further down, so the current directory decides
    // where they lie. It has to change before the first question is asked.
    if (!folder.isValid() || !QDir::setCurrent(folder.path())) {
        std::fprintf(stderr, "no scratch folder\n");
        return 1;
    }
    const payrun::TaxTableExchange exchange;
    // The order must match that of the library entries below, since i % 3 picks from both.
    const char *countries[] = {"R.S.A.", "Namibia", "Swaziland"};

    QElapsedTimer timer;
    timer.start();
    double total = 0;
    for (int i = 0; i < employees; ++i) {
        // The question depends on i alone, and all three passes build it the same way, so their
        // totals can be compared at the end. Employee 100 gets 5731.00 and 20.
        const payrun::TaxQuestion question{5000.0 + 7.31 * i, 20.0 + (i % 50), 12, 2025};
        // Consecutive employees have different countries, so no two exchanges in a row ask for the
        // same one.
        const payrun::TaxAnswer answer = exchange.ask(QString::fromLatin1(countries[i % 3]), question);
        if (!answer.answered()) {
            std::fprintf(stderr, "exchange %d failed: %s\n", i, qPrintable(answer.error));
            return 1;
        }
        total += answer.tax;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("tax-table exchanges: %d in %.3f s, %.0f exchanges per second (%.1f us each)\n", employees,
                seconds, employees / seconds, seconds * 1e6 / employees);
    std::printf("total tax of the run: %.2f\n", total);

    timer.restart();
    double sessionTotal = 0;
    // Opening and closing the three sessions falls within the measured time.
    for (int c = 0; c < 3; ++c) {
        payrun::TaxTableSession session(exchange, QString::fromLatin1(countries[c]));
        if (!session.isOpen()) {
            std::fprintf(stderr, "no session: %s\n", qPrintable(session.openFailure().error));
            return 1;
        }
        // Steps by three so that each employee keeps the country of the first pass: session 1
        // takes employees 1, 4, 7 and so on. Together the three sessions cover each employee once.
        for (int i = c; i < employees; i += 3) {
            const payrun::TaxQuestion question{5000.0 + 7.31 * i, 20.0 + (i % 50), 12, 2025};
            const payrun::TaxAnswer answer = session.ask(question, QLatin1Char('.'));
            if (!answer.answered()) {
                std::fprintf(stderr, "exchange %d failed: %s\n", i, qPrintable(answer.error));
                return 1;
            }
            sessionTotal += answer.tax;
        }
    }
    const double sessionSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("through one session per country: %d in %.3f s, %.0f exchanges per second (%.1f us each)\n",
                employees, sessionSeconds, employees / sessionSeconds, sessionSeconds * 1e6 / employees);

    // The same files and calls without the exchange around them.
    void *library = dlopen(QFile::encodeName(exchange.libraryPath()).constData(), RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "no library: %s\n", dlerror());
        return 1;
    }
    using Entry = void (*)();
    // Looked up once, before the timer restarts, so that loading the library and finding its
    // entries stay out of the raw time.
    const Entry entries[] = {reinterpret_cast<Entry>(dlsym(library, "BelastRSA")),
                             reinterpret_cast<Entry>(dlsym(library, "BelastNAM")),
                             reinterpret_cast<Entry>(dlsym(library, "BelastSWAZ"))};
    timer.restart();
    double rawTotal = 0;
    for (int i = 0; i < employees; ++i) {
        const payrun::TaxQuestion question{5000.0 + 7.31 * i, 20.0 + (i % 50), 12, 2025};
        const QByteArray request = payrun::requestText(question, QLatin1Char('.'));
        int fd = ::open("Vraag.txt", O_WRONLY | O_CREAT, 0666);
        // The file is reused without O_TRUNC, so it is cut to the request's length after the
        // write. Otherwise a shorter request would keep the tail of a longer one before it. A
        // partial write ends the run.
        if (fd < 0 || ::pwrite(fd, request.constData(), size_t(request.size()), 0) != request.size() ||
            ::ftruncate(fd, request.size()) != 0)
            return 1;
        ::close(fd);
        // The entry takes no arguments and returns nothing: the question reaches it through
        // Vraag.txt and the answer comes back in Antwoord.txt. The request must be complete before
        // this call.
        entries[i % 3]();
        // Zero-filled and read one byte short of its size, so strtod always finds a terminator.
        char answer[64] = {};
        fd = ::open("Antwoord.txt", O_RDONLY);
        if (fd < 0 || ::read(fd, answer, sizeof answer - 1) <= 0)
            return 1;
        ::close(fd);
        rawTotal += std::strtod(answer, nullptr);
    }
    const double rawSeconds = timer.nsecsElapsed() / 1e9;
    dlclose(library);
    // The last figure is raw time over the time of the first pass: 0.25 would mean that the files
    // and calls take a quarter of a full exchange.
    std::printf("the files and calls alone: %d in %.3f s, %.0f exchanges per second (%.1f us each); "
                "raw/ours %.2f\n",
                employees, rawSeconds, employees / rawSeconds, rawSeconds * 1e6 / employees,
                rawSeconds / seconds);
    // The session pass adds the taxes country by country, and sums of doubles depend on the order,
    // so the totals may differ by less than half a cent. The exit status tells whether the three
    // passes agree, not whether the target speed was reached.
    return qAbs(sessionTotal - total) < 0.005 && qAbs(rawTotal - total) < 0.005 ? 0 : 1;
}
