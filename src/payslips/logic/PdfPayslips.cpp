#include "payslips/logic/PdfPayslips.h"

#include "payslips/logic/PayslipOptions.h"
#include "payslips/logic/ReportPayslips.h"

#include "data/logic/Unitdata.h"

#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/db/MemDataset.h"
#include "platform/report/Render.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace payslips {

QString pdfFolder(const QString &payrollFolderName)
{
    return QDir(platform::core::programFolder()).filePath(payrollFolderName + QStringLiteral("/PDFPayslips"));
}

QString fileStem(const QString &vanVoorletters, int nommer)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString stem = vanVoorletters;
    for (QChar &c : stem)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || forbidden.contains(c))
            c = QLatin1Char('_');
    bool onlyDots = true;
    for (const QChar c : stem)
        onlyDots = onlyDots && c == QLatin1Char('.');
    return onlyDots ? QString::number(nommer) : stem;
}

QString freePdfPath(const QString &folder, const QString &stem, int period)
{
    const QDir dir(folder);
    const QString base = stem + QLatin1Char('_') + QString::number(period);
    QString path = dir.filePath(base + QStringLiteral(".pdf"));
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = dir.filePath(base + QLatin1Char('_') + QString::number(n) + QStringLiteral(".pdf"));
    return path;
}

namespace {

QString text(platform::db::Dataset &table, const QString &field)
{
    return table.fieldByName(field).asString().trimmed();
}

// The selection off, the marks gone and the pay-sheet controls on, however the run ends.
class RunState
{
public:
    RunState(TFormdata &dm, PayslipDatasets &datasets) : dm_(dm), datasets_(datasets)
    {
        dm_.Table16.disableControls();
    }
    ~RunState()
    {
        dm_.Table16.setFiltered(false);
        dm_.Table16.setFilter(platform::db::Filter());
        dm_.Table16.enableControls();
        platform::db::MemDataset &marks = datasets_.CDS_PayrolNature;
        if (marks.active()) {
            marks.first();
            while (!marks.isEmpty())
                marks.deleteRecord();
        }
    }
    RunState(const RunState &) = delete;
    RunState &operator=(const RunState &) = delete;

private:
    TFormdata &dm_;
    PayslipDatasets &datasets_;
};

} // namespace

QList<PdfPayslip> writePdfPayslips(TFormdata &dm, platform::db::MemDataset &options,
                                   platform::db::MemDataset &balances, PayslipDatasets &datasets,
                                   const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw platform::core::IoError(QStringLiteral("The folder cannot be made."), folder);
    const RunState state(dm, datasets);
    datasets.appendMarks(payLineMarks(dm.Table1));

    platform::db::Dataset &firma = dm.Tablemagt;
    firma.first();
    const int period = firma.fieldByName(QStringLiteral("Periode")).asInteger();
    // The options record's pay-group bounds are left out: every pay group is taken.
    Selection selection = readSelection(firma, options);
    selection.fromPayGroup = kNoPayGroups;
    platform::db::Dataset &sheet = dm.Table16;
    sheet.setFilter(selectionFilter(selection));
    sheet.setFiltered(true);

    const PayslipSources sources(dm, options, balances, datasets);
    const platform::report::Report report = FR_A4Payslip1();
    QList<PdfPayslip> made;
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        PdfPayslip slip;
        slip.nommer = sheet.fieldByName(QStringLiteral("Nommer")).asInteger();
        slip.naam = text(sheet, QStringLiteral("Naam"));
        platform::db::Dataset &employee = dm.Table12;
        QString vanVoorletters;
        if (employee.active() && !employee.isEmpty() && !employee.eof() &&
            employee.fieldByName(QStringLiteral("Nommer")).asInteger() == slip.nommer) {
            vanVoorletters = text(employee, QStringLiteral("Van & voorletters"));
            slip.email = text(employee, QStringLiteral("Epos"));
        }
        slip.path = freePdfPath(folder, fileStem(vanVoorletters, slip.nommer), period);
        QString error;
        try {
            const platform::report::Document doc = platform::report::prepare(report, sources.sources());
            if (!platform::report::exportPdf(doc, slip.path, &error))
                throw std::runtime_error(error.toStdString());
        } catch (const std::exception &e) {
            throw std::runtime_error(QStringLiteral("The payslip of %1 %2 could not be made: %3")
                                         .arg(slip.nommer)
                                         .arg(slip.naam, QString::fromStdString(e.what()))
                                         .toStdString());
        }
        made << slip;
    }
    return made;
}

} // namespace payslips
