/*
 * Makes one PDF payslip for each selected employee and can mail each one to its employee.
 * writePdfPayslips walks the filtered pay sheet on the calling thread, prepares each document
 * there and leaves the writing of the file to a thread pool; results are collected in the order
 * they were queued. emailPdfPayslips passes its mailing step in as the `written` callback, then
 * writes a list of the delivered payslips and mails that as a summary. The pay-sheet table and the
 * marks dataset are shared with the screen, so RunState puts them back when a run ends, also by an
 * exception.
 */
#include "payslips/logic/PdfPayslips.h"

#include "payslips/logic/PayslipOptions.h"
#include "payslips/logic/ReportPayslips.h"

#include "data/logic/MailSettings.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Codec.h"
#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/db/Cleanup.h"
#include "platform/db/MemDataset.h"
#include "platform/report/Render.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace payslips {

QString pdfFolder(const QString &payrollFolderName)
{
    return QDir(platform::core::programFolder()).filePath(payrollFolderName + QStringLiteral("/PDFPayslips"));
}

// Makes a name usable as a file name: "Smit A/B" becomes "Smit A_B". Different employees can end
// up with the same stem; freePath keeps their files apart.
QString fileStem(const QString &vanVoorletters, int nommer)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString stem = vanVoorletters;
    for (QChar &c : stem)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || forbidden.contains(c))
            c = QLatin1Char('_');
    // Stays true for an empty name as well, so both an empty name and one such as ".." fall back
    // on the employee number.
    bool onlyDots = true;
    for (const QChar c : stem)
        onlyDots = onlyDots && c == QLatin1Char('.');
    return onlyDots ? QString::number(nommer) : stem;
}

namespace {

// As freePdfPath, also passing over the paths of files still being written.
QString freePath(const QString &folder, const QString &stem, int period, const QSet<QString> &taken)
{
    const QDir dir(folder);
    const QString base = stem + QLatin1Char('_') + QString::number(period);
    QString path = dir.filePath(base + QStringLiteral(".pdf"));
    // A queued file may not be on disk yet, so the disk check alone could give two employees the
    // same path. For stem Smit and period 5 the tries are Smit_5.pdf, Smit_5_1.pdf, Smit_5_2.pdf
    // and so on.
    for (int n = 1; taken.contains(path) || QFileInfo::exists(path); ++n)
        path = dir.filePath(base + QLatin1Char('_') + QString::number(n) + QStringLiteral(".pdf"));
    return path;
}

} // namespace

QString freePdfPath(const QString &folder, const QString &stem, int period)
{
    return freePath(folder, stem, period, {});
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
    // The filter goes while the controls are still disabled, so they come back to the unfiltered
    // pay sheet.
    ~RunState()
    {
        platform::db::liftFilter(dm_.Table16);
        dm_.Table16.enableControls();
        platform::db::cleanUp("the PDF payslips' marks", [this] {
            platform::db::MemDataset &marks = datasets_.CDS_PayrolNature;
            if (marks.active())
                marks.emptyDataSet();
        });
    }
    RunState(const RunState &) = delete;
    RunState &operator=(const RunState &) = delete;

private:
    TFormdata &dm_;
    PayslipDatasets &datasets_;
};

} // namespace

// Returns the payslips written, in pay-sheet order, and calls `written` for each on the calling
// thread. The first failure stops the run and is thrown once the queued files are finished;
// payslips reported before it stay on disk.
QList<PdfPayslip> writePdfPayslips(TFormdata &dm, platform::db::MemDataset &options,
                                   platform::db::MemDataset &balances, PayslipDatasets &datasets,
                                   const QString &folder, const PdfWritten &written)
{
    // Done before RunState exists, so a folder that cannot be made leaves the table and the marks
    // untouched.
    if (!QDir().mkpath(folder))
        throw platform::core::IoError(QStringLiteral("The folder cannot be made."), folder);
    // Must stand before the marks and the filter are set, so that its destructor undoes them if a
    // later step throws.
    const RunState state(dm, datasets);
    datasets.appendMarks(payLineMarks(dm.Table1));

    platform::db::Dataset &firma = dm.Tablemagt;
    // readSelection reads the current record, so the company table has to stand on its first one.
    firma.first();
    const int period = firma.fieldByName(QStringLiteral("Periode")).asInteger();
    // The options record's pay-group bounds are left out: every pay group is taken.
    Selection selection = readSelection(firma, options);
    // selectionFilter looks at this bound alone to decide whether the range applies, so toPayGroup
    // can keep its value.
    selection.fromPayGroup = kNoPayGroups;
    platform::db::Dataset &sheet = dm.Table16;
    sheet.setFilter(selectionFilter(selection));
    sheet.setFiltered(true);

    const PayslipSources sources(dm, options, balances, datasets);
    const platform::report::Report report = FR_A4Payslip1();
    // Each payslip is prepared here, in employee order, and written by a worker thread; the files
    // are taken (and `written` called) in the same order.
    struct Export
    {
        PdfPayslip slip;
        std::future<QString> error; // empty when the file is written
    };
    std::deque<Export> exports;
    QSet<QString> taken;
    std::optional<std::runtime_error> failure;
    const auto failed = [](const PdfPayslip &slip, const QString &why) {
        return std::runtime_error(QStringLiteral("The payslip of %1 %2 could not be made: %3")
                                      .arg(slip.nommer)
                                      .arg(slip.naam, why)
                                      .toStdString());
    };
    QList<PdfPayslip> made;
    // Takes the front export and waits for its worker. The result is fetched before `failure` is
    // tested, so the wait also happens after a failure; such later files are neither added to
    // `made` nor reported.
    const auto takeOldest = [&] {
        Export done = std::move(exports.front());
        exports.pop_front();
        const QString error = done.error.get();
        if (failure)
            return;
        if (!error.isEmpty()) {
            failure = failed(done.slip, error);
            return;
        }
        made << done.slip;
        if (written)
            written(done.slip);
    };
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    // Limits how many prepared documents are held at once: with 4 threads, 8. Preparing could
    // otherwise run far ahead of writing.
    const std::size_t inFlight = std::size_t(2 * pool.maxThreadCount());

    for (sheet.first(); !sheet.eof() && !failure; sheet.next()) {
        PdfPayslip slip;
        slip.nommer = sheet.fieldByName(QStringLiteral("Nommer")).asInteger();
        slip.naam = text(sheet, QStringLiteral("Naam"));
        platform::db::Dataset &employee = dm.Table12;
        // The employee table is expected to follow the pay sheet, but its record is used only when
        // the numbers agree. Otherwise name and address stay empty and the file is named by
        // number: employee 17 in period 5 gets 17_5.pdf.
        if (employee.active() && !employee.isEmpty() && !employee.eof() &&
            employee.fieldByName(QStringLiteral("Nommer")).asInteger() == slip.nommer) {
            slip.vanVoorletters = text(employee, QStringLiteral("Van & voorletters"));
            slip.email = text(employee, QStringLiteral("Epos"));
        }
        slip.path = freePath(folder, fileStem(slip.vanVoorletters, slip.nommer), period, taken);
        platform::report::Document doc;
        try {
            doc = platform::report::prepare(report, sources.sources());
        } catch (const std::exception &e) {
            // The employees before this one are finished first, as in a run one by one.
            while (!exports.empty())
                takeOldest();
            if (!failure)
                failure = failed(slip, QString::fromStdString(e.what()));
            break;
        }
        taken.insert(slip.path);
        // The task owns its document and path, so it refers to no local variable of this loop. A
        // packaged_task cannot be copied; the shared pointer lets the lambda given to the pool be
        // copied. A std::exception becomes error text, which takeOldest turns into the run's
        // failure.
        auto task = std::make_shared<std::packaged_task<QString()>>([doc = std::move(doc), path = slip.path] {
            QString error;
            try {
                if (!platform::report::exportPdf(doc, path, &error) && error.isEmpty())
                    error = QStringLiteral("The PDF file cannot be written.");
            } catch (const std::exception &e) {
                error = QString::fromStdString(e.what());
            }
            return error;
        });
        exports.push_back({slip, task->get_future()});
        pool.start([task] { (*task)(); });
        // When the queue reaches its limit the oldest is taken first: with a limit of 8, the
        // eighth export waits for the first, leaving 7 before the next employee is prepared.
        while (exports.size() >= inFlight && !failure)
            takeOldest();
    }
    while (!exports.empty())
        takeOldest();
    if (failure)
        throw *failure;
    return made;
}

namespace {

// Holds the installed transport for the whole program; while it is empty, sendPayslipMail uses
// SmtpClient.
MailTransport &transport()
{
    static MailTransport installed;
    return installed;
}

} // namespace

void setMailTransport(MailTransport replacement)
{
    transport() = std::move(replacement);
}

// Line breaks, commas and semicolons are refused because they could end the header line or add a
// further recipient. Empty text fails for want of an "@".
bool isOneAddress(const QString &address)
{
    static const QString separators = QStringLiteral("\r\n,;");
    return address.contains(QLatin1Char('@')) &&
           std::none_of(address.begin(), address.end(), [](QChar c) { return separators.contains(c); });
}

// Reads the mail settings anew on each call. A std::exception from building the account or from
// sending is turned into Failed with its text in `reason`, so one bad mail does not stop a run.
MailSent sendPayslipMail(const QString &programFolder, const QString &to, const QString &subject,
                         const QString &body, const QString &attachment, QString *reason)
{
    const auto fail = [&](const QString &why) {
        if (reason)
            *reason = why;
        return MailSent::Failed;
    };
    const data::MailSettings settings = data::readMailSettings(programFolder, data::MailSettings());
    if (settings.method == data::MailMethodNone) {
        if (reason)
            *reason = QStringLiteral("No e-mail method is chosen");
        return MailSent::NoMethod;
    }
    try {
        const platform::net::SmtpSettings account = data::mailAccount(settings, programFolder);
        // An empty `to` means the account's own user, as the summary mail relies on. That name is
        // checked too, so a user name without "@" gives Failed.
        const QString recipient = to.isEmpty() ? account.user : to;
        if (!isOneAddress(recipient))
            return fail(QStringLiteral("\"%1\" is not one mail address").arg(recipient));
        platform::net::MailMessage message;
        message.to = QStringList{recipient};
        message.subject = subject;
        message.body = body;
        message.attachments = QStringList{attachment};
        if (transport())
            transport()(account, message);
        else
            platform::net::SmtpClient(account).send(message);
    } catch (const std::exception &e) {
        return fail(QString::fromStdString(e.what()));
    }
    return MailSent::Sent;
}

void writeMailList(const QString &path, const QList<PdfPayslip> &mailed)
{
    QStringList lines{QStringLiteral("EmployeeNr, EmployeeName, EmployeeEMail")};
    for (const PdfPayslip &p : mailed)
        lines << QString::number(p.nommer) + QStringLiteral(", ") + p.vanVoorletters + QStringLiteral(", ") +
                     p.email;
    QFile file(path);
    // flush() brings out errors of buffered data, such as a full disk, while they can still be
    // thrown.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(platform::core::encodeLines(lines)) < 0 || !file.flush())
        throw platform::core::IoError::fromFile(file);
}

// Each payslip is mailed as soon as its file is taken, while later ones may still be in the
// making. If a later payslip fails, writePdfPayslips throws: mails already sent stay sent, and
// neither list nor summary follows.
EmailRun emailPdfPayslips(TFormdata &dm, platform::db::MemDataset &options,
                          platform::db::MemDataset &balances, PayslipDatasets &datasets,
                          const QString &folder, const QString &programFolder, const QString &subject,
                          const QString &body, const std::function<void()> &noMethod, const PdfWritten &done)
{
    EmailRun run;
    const auto mail = [&](const PdfPayslip &slip) {
        // An employee without an address lands in neither `delivered` nor `failed`, yet `done` is
        // still called.
        if (!slip.email.isEmpty()) {
            QString reason;
            const MailSent sent =
                sendPayslipMail(programFolder, slip.email, subject, body, slip.path, &reason);
            // Without a mail method this is called for each payslip that has an address, and the
            // payslip is also noted under `failed`.
            if (sent == MailSent::NoMethod && noMethod)
                noMethod();
            if (sent == MailSent::Sent)
                run.delivered << slip;
            else
                run.failed << MailFailure{slip, reason};
        }
        if (done)
            done(slip);
    };
    run.made = writePdfPayslips(dm, options, balances, datasets, folder, mail);

    const QString list = QDir(folder).filePath(MailListFile);
    writeMailList(list, run.delivered);
    run.summary =
        sendPayslipMail(programFolder, QString(), SummarySubject, SummaryBody, list, &run.summaryReason);
    // The list file stays in the folder when no method is chosen; after an attempt to send,
    // successful or not, it is removed.
    if (run.summary == MailSent::NoMethod) {
        if (noMethod)
            noMethod();
    } else {
        QFile::remove(list);
    }
    return run;
}

} // namespace payslips
