// Calculated fields of 10,000 pay-sheet records: through the data module's pay-sheet table
// object (fetch and calculate) and through the calculation alone.

#include "data/logic/PaySheetCalc.h"
#include "data/logic/TableSet.h"
#include "data/logic/Unitdata.h"

#include "platform/db/TableFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr int records = 10000;

    QTemporaryDir dir;
    const QString folder = dir.path();
    for (const char *name : {"BSTAAT", "FIRMA", "AANSTEL"})
        platform::db::TableFiles::create(folder, data::findTable(QString::fromUtf8(name))->layout);
    {
        // This block ends before the data module opens the same files, so both table objects are
        // gone by then.
        platform::db::Table firma(folder, QStringLiteral("FIRMA.DB"));
        firma.open();
        firma.append();
        firma.fieldByName(QStringLiteral("Afronding")).setAsString(QStringLiteral("05c"));
        firma.fieldByName(QStringLiteral("Afronding1")).setAsString(QStringLiteral("Na Bo"));
        firma.post();
        platform::db::Table bstaat(folder, QStringLiteral("BSTAAT.DB"));
        bstaat.open();
        for (int n = 1; n <= records; ++n) {
            bstaat.append();
            bstaat.fieldByName(QStringLiteral("Nommer")).setAsInteger(n);
            for (int i = 1; i <= 10; ++i) {
                // For n = 9 and i = 3 this gives Hoev3 = 2 + 1.5 = 3.5, Tarief3 = 15.345 and
                // Bedrag3 = 9.63. The second loop below repeats these formulas, and the two sums
                // can be compared only while they agree.
                bstaat.fieldByName(QStringLiteral("Hoev%1").arg(i)).setAsFloat(n % 7 + i * 0.5);
                bstaat.fieldByName(QStringLiteral("Tarief%1").arg(i)).setAsFloat(12.345 + i);
                bstaat.fieldByName(QStringLiteral("Bedrag%1").arg(i)).setAsFloat(i * 3.21);
            }
            bstaat.post();
        }
    }
    for (int line = 1; line <= 20; ++line)
        data::paySheetState.PayLineFlags[line].money = line % 3 == 0 ? 0 : 1;
    data::paySheetState.PieceWorkOptions = 5;

    TFormdata dm;
    dm.setPayrollFolder(folder);
    // Opened before the timer starts, so the measured time holds the walk over the records but not
    // the opening.
    dm.Tablemagt.open();
    dm.Table12.open();
    dm.Table16.open();
    QElapsedTimer timer;
    timer.start();
    double total = 0;
    int seen = 0;
    for (dm.Table16.first(); !dm.Table16.eof(); dm.Table16.next()) {
        total += dm.Table16.fieldByName(QStringLiteral("NKleing")).asFloat();
        ++seen;
    }
    const double tableSeconds = double(timer.nsecsElapsed()) / 1e9;

    // The rounding texts repeat what was written to FIRMA above, so that both runs calculate from
    // the same settings.
    data::PaySheetInput in;
    in.afronding = QStringLiteral("05c");
    in.afronding1 = QStringLiteral("Na Bo");
    in.masterOpen = true;
    // The input counts lines from 0 and the shared flags from 1, so money[0] comes from
    // PayLineFlags[1].
    for (int line = 0; line < 20; ++line)
        in.money[size_t(line)] = data::paySheetState.PayLineFlags[line + 1].money;
    timer.restart();
    double pure = 0;
    for (int n = 1; n <= records; ++n) {
        for (size_t i = 0; i < 10; ++i) {
            // Index i stands for field i + 1: n = 9 and i = 2 give 3.5 again, as in Hoev3 above.
            in.hoev[i] = n % 7 + double(i + 1) * 0.5;
            in.tarief[i] = 12.345 + double(i + 1);
            in.bedrag[i] = double(i + 1) * 3.21;
        }
        pure += *data::calculatePaySheet(in).nKleing;
    }
    const double pureSeconds = double(timer.nsecsElapsed()) / 1e9;

    std::printf("pay-sheet records through the table object: %d in %.3f s, %.0f records/s (sum %.2f)\n", seen,
                tableSeconds, seen / tableSeconds, total);
    std::printf("calculation alone: %d in %.3f s, %.0f records/s (sum %.2f)\n", records, pureSeconds,
                records / pureSeconds, pure);
    // Only the number of records walked decides the exit code; the sums are printed for the reader
    // to compare.
    return seen == records ? 0 : 1;
}
