/*
 * Opens a payroll for a test, presses the report items of its main window and records what the
 * criteria dialog passes on, so that tests can look at the result without a real summary window.
 * The constructor swaps process-wide hooks and the destructor puts them back, so a fixture must
 * end before the next one relies on them. Rows and the company record are written and read through
 * short-lived tables on the folder of the open payroll. A separate helper turns a report into
 * lines of text by way of a PDF.
 */
#include "ReportsFixture.h"

#include "StartUp.h"

#include "shell/forms/Main.h"

#include "data/logic/SharedState.h"

#include "platform/db/Table.h"
#include "platform/report/Render.h"

#include "support/PdfText.h"

#include <QTemporaryDir>

using platform::db::Table;

namespace reports::testing {

QStringList pdfLines(const platform::report::Document &doc)
{
    // The folder and the PDF in it are removed when the function returns, so the text has to be
    // read before that.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QString error;
    // A failed export marks the test as failed but does not stop here, since a stopping assertion
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(platform::report::exportPdf(doc, path, &error)) << error.toStdString();
    QStringList lines;
    for (const QString &page : pdftext::pages(path))
        for (const QString &line : page.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                lines << line.simplified();
    return lines;
}

// The hooks are copied in the initialiser list, before installReportCriteria runs in the body, so
// the copies hold the state from before this fixture. The recorder is set after the installation,
// or it would be overwritten.
ReportsFixture::ReportsFixture(const fixture::OpenPayrollOptions &options)
    : open(options), savedForms_(shell::payrollScreenForms), savedSummary_(TFormkrit::showPeriodSummary)
{
    installReportCriteria();
    TFormkrit::showPeriodSummary = [this](QWidget *, const TFormkrit::PeriodSummary &summary) {
        // CallerCode is shared state and may change later, so its value is kept at the moment of
        // the call.
        handed.push_back({data::shellState.CallerCode, summary});
    };
}

ReportsFixture::~ReportsFixture()
{
    // The recorder refers to this object, so it must not stay in the static hook once the object
    // is gone.
    shell::payrollScreenForms = savedForms_;
    TFormkrit::showPeriodSummary = savedSummary_;
}

void ReportsFixture::useRealPeriodSummary()
{
    // Installing again replaces the recorder, after which handed gets no more entries.
    installReportCriteria();
}

bool ReportsFixture::runReport(int choice, const std::function<void(TFormkrit &)> &during)
{
    // The callback is registered first because the dialog opens during the click. The choice must
    // lie between 1 and 6, as choice - 1 is used as an index unchecked.
    ui.onForm(QStringLiteral("TFormkrit"),
              [during](QDialog &form) { during(static_cast<TFormkrit &>(form)); });
    return platform::ui::click(*open.main, QString::fromLatin1(kReportItems[choice - 1]));
}

void ReportsFixture::addRow(const QString &table, const QList<std::pair<QString, QVariant>> &values)
{
    Table t(open.folder(), table);
    t.open();
    t.append();
    for (const auto &[field, value] : values)
        t.fieldByName(field).setValue(value);
    // The row is written by the post; the field values alone would not reach the table.
    t.post();
}

void ReportsFixture::setCompany(const QList<std::pair<QString, QVariant>> &values)
{
    Table t(open.folder(), QStringLiteral("FIRMA.DB"));
    t.open();
    // The company record is taken to be the first record of FIRMA.DB, here and in company().
    t.first();
    t.edit();
    for (const auto &[field, value] : values)
        t.fieldByName(field).setValue(value);
    t.post();
}

void ReportsFixture::addPeriod(int number, QDate begin, QDate end)
{
    addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), number},
                                           {QStringLiteral("Begindatum"), begin},
                                           {QStringLiteral("Einddatum"), end},
                                           {QStringLiteral("Opdateer"), QStringLiteral("JA")}});
}

void ReportsFixture::addEmployee(int number, const QString &name, const QString &status)
{
    addRow(QStringLiteral("AANSTEL.DB"), {{QStringLiteral("Nommer"), number},
                                          {QStringLiteral("Van & voorletters"), name},
                                          {QStringLiteral("Aktief"), status}});
}

void ReportsFixture::addTransaction(int period, int employee, int account, double debit, double credit)
{
    addRow(QStringLiteral("TRSAKSIE.DB"), {{QStringLiteral("Periode"), period},
                                           {QStringLiteral("Klok"), employee},
                                           {QStringLiteral("Rekening"), account},
                                           {QStringLiteral("Debiet"), debit},
                                           {QStringLiteral("Krediet"), credit}});
}

QVariant ReportsFixture::company(const QString &field) const
{
    // Opened anew on each call, so it shows what has been posted, not an edit still pending in
    // another table.
    Table t(open.folder(), QStringLiteral("FIRMA.DB"));
    t.open();
    t.first();
    return t.fieldByName(field).value();
}

std::map<int, std::pair<double, double>> ReportsFixture::accountTotals() const
{
    Table t(open.folder(), QStringLiteral("REKENING.DB"));
    t.open();
    std::map<int, std::pair<double, double>> totals;
    for (t.first(); !t.eof(); t.next())
        totals[t.fieldByName(QStringLiteral("No")).asInteger()] = {
            t.fieldByName(QStringLiteral("Debiet")).asFloat(),
            t.fieldByName(QStringLiteral("Krediet")).asFloat()};
    return totals;
}

} // namespace reports::testing
