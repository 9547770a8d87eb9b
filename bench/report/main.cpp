// Renders 1,000 one-page payslip-like pages to one PDF and prints the time per page.
// Usage: bench_report [pages] [output.pdf]

#include "platform/report/Engine.h"
#include "platform/report/Render.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

using namespace platform::report;

namespace {

// Names the columns of the in-memory pay sheet: 6 descriptive ones, 7 for each of the ten numbered
// lines and 9 closing ones, 85 in all. payslip() refers to these names in square brackets, and
// main() uses the list both to define the source and to order the values of each row. A name added
// here therefore also gets a value in every row, a number unless main() has a branch for it.
QStringList paysheetFields()
{
    QStringList f = {QStringLiteral("Nommer"),   QStringLiteral("Naam"),    QStringLiteral("Alfanommer"),
                     QStringLiteral("Werkspan"), QStringLiteral("Posnaam"), QStringLiteral("Betaalmetode")};
    // For k = 1 this gives Beskr1, Hoev1, Tarief1 and Bedr1 for an earnings line and ABeskr1,
    // Bedrag1 and Bal1 for a deduction line. The bound of 10 has to agree with the two loops in
    // payslip().
    for (int k = 1; k <= 10; ++k)
        f << QStringLiteral("Beskr%1").arg(k) << QStringLiteral("Hoev%1").arg(k)
          << QStringLiteral("Tarief%1").arg(k) << QStringLiteral("Bedr%1").arg(k)
          << QStringLiteral("ABeskr%1").arg(k) << QStringLiteral("Bedrag%1").arg(k)
          << QStringLiteral("Bal%1").arg(k);
    f << QStringLiteral("BelasbareBedr") << QStringLiteral("TotVerd") << QStringLiteral("Kontver")
      << QStringLiteral("TotAft") << QStringLiteral("Netto") << QStringLiteral("NKleing")
      << QStringLiteral("UreGewerk") << QStringLiteral("Verlofbal") << QStringLiteral("Koevert_boodskap");
    return f;
}

// Lays out one data band over the BSTAAT source, placing objects by x, y, width and height within
// its height of 270. Text in square brackets stands for a field to be filled in by prepare(), so
// no data is needed here.
Report payslip()
{
    const Font normal;
    const Font bold = normal.withBold();
    const Font heading = normal.withSize(12).withBold();
    Report r;
    r.title = QStringLiteral("Payslips");
    DataBand &d = r.addData(QStringLiteral("BSTAAT"), 270);
    // Puts each employee on a page of its own, which is what makes the number of pages follow the
    // number of rows.
    d.band.pageBreakAfter = true;
    Band &b = d.band;
    b.addText({0, 0, 190, 8}, QStringLiteral("PAYSHEET   [Naam]   [Alfanommer]   [Nommer]"),
              heading.withItalic())
        .frame = Frame::box();
    // The company fields carry the FIRMA prefix because they come from the second source; the pay
    // sheet fields of the band are written without one.
    TextObject &company =
        b.addText({0, 10, 190, 28}, QStringLiteral("[FIRMA.FirmaNaam]\n[FIRMA.Adreslyn1]\n[FIRMA.Adreslyn2]\n"
                                                   "Personnel Manager : [FIRMA.Vraesteller]"));
    company.frame = Frame::box();
    b.addText({120, 10, 70, 6}, QStringLiteral("[Werkspan]"), bold, HAlign::Center);
    b.addText({0, 40, 190, 20}, QStringLiteral("AFFIX HERE"), normal.withSize(18), HAlign::Center).vAlign =
        VAlign::Center;
    b.addText({0, 62, 95, 5}, QStringLiteral("Job description : [Posnaam]"));
    b.addText({95, 62, 95, 5}, QStringLiteral("PAY METHOD [Betaalmetode]"));
    b.addText({0, 67, 95, 5}, QStringLiteral("Hours worked : [UreGewerk]"));
    b.addText({95, 67, 95, 5}, QStringLiteral("Available leave : [Verlofbal]"));
    const double top = 75;
    const char *heads[] = {"EARNINGS", "AMOUNT", "TARIFF", "TOT-SUB"};
    // Left edges of the four columns. The first is 70 wide and the others 30, so the last one ends
    // at 160, short of the 190 of the surrounding rectangle.
    const double x[] = {0, 70, 100, 130};
    for (int i = 0; i < 4; ++i)
        b.addText({x[i], top, i == 0 ? 70.0 : 30.0, 5}, QString::fromLatin1(heads[i]), bold,
                  i == 0 ? HAlign::Left : HAlign::Right);
    for (int k = 1; k <= 10; ++k) {
        // Rows follow the heading in steps of 5: the first starts at 80 and the tenth at 125.
        const double y = top + 5 * k;
        b.addText({0, y, 70, 5}, QStringLiteral("[Beskr%1]").arg(k));
        b.addText({70, y, 30, 5}, QStringLiteral("[Hoev%1]").arg(k), normal, HAlign::Right).format =
            ValueFormat::number(2);
        b.addText({100, y, 30, 5}, QStringLiteral("[Tarief%1]").arg(k), normal, HAlign::Right).format =
            ValueFormat::number(2);
        b.addText({130, y, 30, 5}, QStringLiteral("[Bedr%1]").arg(k), normal, HAlign::Right).format =
            ValueFormat::money();
    }
    // The height of 55 is the heading plus ten rows of 5, so the rectangle closes at 130, exactly
    // under the tenth row.
    b.addRect({0, top, 190, 55});
    b.addText({0, 132, 190, 6}, QStringLiteral("TAXABLE AMOUNT [BelasbareBedr]   TOTAL PACKAGE [TotVerd]"),
              bold)
        .format = ValueFormat::money();
    const double dtop = 140;
    b.addText({0, dtop, 70, 5}, QStringLiteral("DEDUCTIONS"), bold);
    b.addText({70, dtop, 30, 5}, QStringLiteral("AMOUNT"), bold, HAlign::Right);
    b.addText({100, dtop, 30, 5}, QStringLiteral("BALANCE"), bold, HAlign::Right);
    for (int k = 1; k <= 10; ++k) {
        // The tenth deduction row starts at 190 and ends at 195, just above the line drawn at 197.
        // Another row would run across that line and into the totals.
        const double y = dtop + 5 * k;
        b.addText({0, y, 70, 5}, QStringLiteral("[ABeskr%1]").arg(k));
        b.addText({70, y, 30, 5}, QStringLiteral("[Bedrag%1]").arg(k), normal, HAlign::Right).format =
            ValueFormat::money();
        b.addText({100, y, 30, 5}, QStringLiteral("[Bal%1]").arg(k), normal, HAlign::Right).format =
            ValueFormat::money();
    }
    b.addLine({0, 197}, {190, 197});
    b.addText({0, 199, 190, 6},
              QStringLiteral("TOTAL DEDUCTIONS [TotAft]   NET CALCULATED [Netto]   NET PAYABLE [NKleing]"),
              bold)
        .format = ValueFormat::money();
    TextObject &message = b.addText({0, 207, 190, 10}, QStringLiteral("[Koevert_boodskap]"));
    message.wordWrap = true;
    b.addText({0, 225, 190, 6}, QStringLiteral("PROOF OF ACCEPTANCE"), heading);
    b.addText({0, 232, 120, 6}, QStringLiteral("[Nommer]  [Naam]"), bold);
    b.addText({120, 232, 40, 6}, QStringLiteral("[NKleing]"), bold, HAlign::Right).format =
        ValueFormat::money();
    // Date is not a column of either source filled in main(), so it is left to the engine to
    // resolve.
    b.addText({0, 240, 190, 6}, QStringLiteral("DATE : [Date]        SIGNATURE ____________________"));
    b.addText({0, 250, 190, 6}, QStringLiteral("CLEARED : IMMEDIATE HEAD"));
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin while QGuiApplication is constructed, so the variable must be
    // set before that. A value already in the environment is kept; otherwise the run needs no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, and the lower bound turns that, zero and
    // negative counts into one page.
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const QString out = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                 : QDir::temp().filePath(QStringLiteral("bench_report.pdf"));

    const QStringList fields = paysheetFields();
    MemoryRowSource paysheet(fields);
    for (int i = 1; i <= count; ++i) {
        // Values are appended in the order of the field list, so each branch below must add
        // exactly one value or the later columns would shift.
        QVariantList row;
        for (const QString &f : fields) {
            if (f == QLatin1String("Nommer"))
                row << i;
            else if (f == QLatin1String("Naam"))
                row << QStringLiteral("Employee %1, A.B.").arg(i);
            else if (f.startsWith(QLatin1String("Beskr")) || f.startsWith(QLatin1String("ABeskr")))
                row << QStringLiteral("Line %1").arg(f);
            else if (f == QLatin1String("Koevert_boodskap"))
                row << QStringLiteral(
                    "Thank you for your work this period. Leave forms are due by the 25th.");
            else if (f == QLatin1String("Werkspan") || f == QLatin1String("Posnaam") ||
                     f == QLatin1String("Betaalmetode") || f == QLatin1String("Alfanommer"))
                row << QStringLiteral("%1 %2").arg(f).arg(i % 7);
            else
                row << (i * 13.37 + f.size());
        }
        paysheet.append(row);
    }
    MemoryRowSource firma({QStringLiteral("FirmaNaam"), QStringLiteral("Adreslyn1"),
                           QStringLiteral("Adreslyn2"), QStringLiteral("Vraesteller")});
    firma.append({QStringLiteral("Acme Farms (Pty) Ltd"), QStringLiteral("12 Main Road"),
                  QStringLiteral("Paarl"), QStringLiteral("J. Smit")});
    Sources sources;
    // The names must match those the layout uses, BSTAAT for its band and FIRMA as the field
    // prefix.
    sources.add(QStringLiteral("BSTAAT"), paysheet).add(QStringLiteral("FIRMA"), firma);

    const Report report = payslip();
    QElapsedTimer timer;
    timer.start();
    const Document doc = prepare(report, sources);
    const qint64 prepareMs = timer.elapsed();
    timer.restart();
    QString error;
    if (!exportPdf(doc, out, &error)) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
        return 1;
    }
    const qint64 exportMs = timer.elapsed();
    // Kept as a double so that the divisions below keep their fraction: 2500 ms over 1000 pages
    // prints 2.5, not 2.
    const double pages = doc.pageCount();
    QTextStream(stdout) << "pages: " << doc.pageCount() << "\n"
                        << "prepare: " << prepareMs << " ms (" << prepareMs / pages << " ms/page)\n"
                        << "pdf export: " << exportMs << " ms (" << exportMs / pages << " ms/page)\n"
                        << "total: " << (prepareMs + exportMs) / pages << " ms/page\n"
                        << "file: " << out << " (" << QFileInfo(out).size() / 1024 << " KiB)\n";
    return 0;
}
