// One tax-table exchange (load, lock, write, call, read, release) per employee for 10 000
// employees, in a scratch payroll folder, then the same questions through one session held
// open per country (the pay run's way); prints the exchanges per second of each.

#include "payrun/logic/TaxTableExchange.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;

    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path())) {
        std::fprintf(stderr, "no scratch folder\n");
        return 1;
    }
    const payrun::TaxTableExchange exchange;
    const char *countries[] = {"R.S.A.", "Namibia", "Swaziland"};

    QElapsedTimer timer;
    timer.start();
    double total = 0;
    for (int i = 0; i < employees; ++i) {
        const payrun::TaxQuestion question{5000.0 + 7.31 * i, 20.0 + (i % 50), 12, 2025};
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
    for (int c = 0; c < 3; ++c) {
        payrun::TaxTableSession session(exchange, QString::fromLatin1(countries[c]));
        if (!session.isOpen()) {
            std::fprintf(stderr, "no session: %s\n", qPrintable(session.openFailure().error));
            return 1;
        }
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
    return qAbs(sessionTotal - total) < 0.005 ? 0 : 1;
}
