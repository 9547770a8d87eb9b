/*
 * Turns the pay sheet into one text file per run and passes it to the printer. The Run functions
 * differ just in the writer and the pay-group switch they give to run, which makes a file, has
 * writeRun fill it, and then either prints and removes it or copies, renames and prints it.
 * Failures travel as message texts, empty meaning success; an IoError from a writer or the print
 * folder becomes such a message. The A6 position lives in payslipsState(), so two A6 runs in one
 * process must not overlap.
 */
#include "payslips/logic/TextStatementRuns.h"

#include "payslips/logic/PayslipOptions.h"
#include "payslips/logic/PayslipsState.h"

#include "data/logic/InstallationSettings.h"
#include "data/logic/Unitdata.h"

#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>

namespace payslips {

namespace {

const QString kPrintFile = QStringLiteral("TSTAAT.TXT");

// Both bounds are inclusive. These defaults stand when VERWERK.INI does not switch the range on,
// and BetaalGrp is still compared with them.
struct PayGroupRange
{
    int from = kNoPayGroups;
    int to = 9999;
};

// The company record's ranges and, for the A5 statement, the pay groups.
struct RunSelection
{
    QString fromWorkGroup, toWorkGroup;
    int fromEmployee = 0, toEmployee = 0;
    std::optional<PayGroupRange> payGroups;

    bool selects(platform::db::Dataset &paySheet) const
    {
        const QString group = paySheet.fieldByName(QStringLiteral("Werkspan")).asString();
        const int number = paySheet.fieldByName(QStringLiteral("Nommer")).asInteger();
        // Work groups compare as text, character by character and with regard to case, while
        // employee numbers compare as numbers. With the range "1" to "9", group "10" is inside,
        // because "10" sorts between them. All four bounds are inclusive.
        if (group < fromWorkGroup || group > toWorkGroup || number < fromEmployee || number > toEmployee)
            return false;
        if (paySheet.fieldByName(QStringLiteral("Betaal")).asString() != QLatin1String("Betaal"))
            return false;
        // Runs other than the A5 statement leave payGroups unset, so BetaalGrp is not read for
        // them.
        if (!payGroups)
            return true;
        const int payGroup = paySheet.fieldByName(QStringLiteral("BetaalGrp")).asInteger();
        return payGroup >= payGroups->from && payGroup <= payGroups->to;
    }
};

RunSelection companySelection(platform::db::Dataset &firma)
{
    RunSelection s;
    s.fromWorkGroup = firma.fieldByName(QStringLiteral("BWspan")).asString();
    s.toWorkGroup = firma.fieldByName(QStringLiteral("EWspan")).asString();
    s.fromEmployee = firma.fieldByName(QStringLiteral("BKlok")).asInteger();
    s.toEmployee = firma.fieldByName(QStringLiteral("EKlok")).asInteger();
    return s;
}

// VERWERK.INI [BETAALGROEP]; the message of a bound that is no whole number.
PayGroupRange readPayGroupRange(const QString &payrollFolder, QString *failure)
{
    const platform::ini::IniFile ini(platform::core::joinPath(payrollFolder, QStringLiteral("VERWERK.INI")));
    const QString section = QStringLiteral("BETAALGROEP");
    PayGroupRange range;
    if (!ini.readBool(section, QStringLiteral("GEBRUIK"), false))
        return range;
    const QString begin = ini.readString(section, QStringLiteral("BEGIN"), QStringLiteral("-9999"));
    const QString end = ini.readString(section, QStringLiteral("EIND"), QStringLiteral("9999"));
    // BEGIN is checked before EIND and the first bad one is reported. The range returned then
    // still holds its defaults, so the caller has to test the message, not the range. After the
    // loop both bounds are known to have a value to dereference.
    for (const QString *bound : {&begin, &end}) {
        if (!wholeNumber(*bound)) {
            *failure = notAnIntegerMessage(*bound);
            return range;
        }
    }
    range.from = *wholeNumber(begin);
    range.to = *wholeNumber(end);
    return range;
}

// The error number picks the wording; an exception that carries 0 shows the system's text instead.
QString failureOf(const platform::core::IoError &e)
{
    return textFileMessage(e.errorCode(), e.systemText());
}

// The program's own folder for pay text that goes straight to the printer: no other user reads
// it, and a run's file there goes once the print command has taken it.
const QString kDirectPrintFolder = QStringLiteral("PrintJobs");

// A file of the run's own: in the payroll folder when it becomes TSTAAT.TXT, in the program's
// private print folder when it goes straight to the printer.
QString newRunFile(const QString &folder, QString *failure)
{
    QTemporaryFile file(platform::core::joinPath(folder, QStringLiteral("TSTAAT-XXXXXX.tmp")));
    // The file has to outlive this object, which would otherwise delete it on return. From here on
    // run must remove it or rename it.
    file.setAutoRemove(false);
    if (!file.open()) {
        *failure = textFileMessage(errno, file.errorString());
        return QString();
    }
    return file.fileName();
}

enum class Writer
{
    StatementA5,
    StatementA6,
    HoursEnvelopeA5,
    Payslip
};

// Walks the pay sheet and writes each selected employee's text to runFile.
QString writeRun(const TextRunSetup &setup, Writer writer, const RunSelection &selection,
                 const QString &runFile)
{
    platform::db::Dataset &paySheet = setup.records.paySheet;
    try {
        // WriteTextPayslip opens the file by name and appends for each employee, so no handle is
        // held open here. It needs the file to exist already, which newRunFile has seen to.
        if (writer == Writer::Payslip) {
            for (paySheet.first(); !paySheet.eof(); paySheet.next())
                if (selection.selects(paySheet))
                    WriteTextPayslip(runFile, setup.records);
            return QString();
        }
        // Unbuffered, so a failed write ends the run on the employee it was writing.
        QFile target(runFile);
        if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return textFileMessage(errno, target.errorString());
        PayslipsState &state = payslipsState();
        // The position is shared state left over from the previous run; a new run starts again at
        // the top of a page.
        if (writer == Writer::StatementA6)
            state.statementOnPage = 1;
        for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
            if (!selection.selects(paySheet))
                continue;
            switch (writer) {
            case Writer::StatementA5:
                WriteTextStatementA5(target, setup.records, setup.english);
                break;
            case Writer::HoursEnvelopeA5:
                WriteHoursEnvelopeA5(target, setup.records, setup.english);
                break;
            case Writer::StatementA6:
                WriteTextStatementA6(target, setup.records, setup.english, state.statementOnPage);
                // Counts 1, 2, 3, 4 and back to 1: 3 % 4 + 1 is 4, and 4 % 4 + 1 is 1. Skipped
                // employees do not reach this line, so they take up no place on a page.
                state.statementOnPage = state.statementOnPage % 4 + 1;
                break;
            case Writer::Payslip:
                break;
            }
        }
        // Closing comes before the test so that an error raised by the close itself also fails the
        // run.
        target.close();
        if (target.error() != QFileDevice::NoError)
            return textFileMessage(0, target.errorString());
    } catch (const platform::core::IoError &e) {
        return failureOf(e);
    }
    return QString();
}

QString replaceFile(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        // The number is saved first because the removal may change errno. Removing the run's file
        // keeps a failed rename from leaving pay text under a temporary name; the old target stays
        // as it was.
        const int code = errno;
        QFile::remove(from);
        return textFileMessage(code, platform::core::IoError::fromErrno(code, to).systemText());
    }
    return QString();
}

QString run(const TextRunSetup &setup, Writer writer, bool payGroups)
{
    const QString folder = setup.records.payrollFolder;
    const bool direct = readVerwerkOptions(folder).metode;
    RunSelection selection = companySelection(setup.records.firma);
    if (payGroups) {
        QString failure;
        // The bounds are read before a file is made, so a bad one ends the run with nothing to
        // clean up.
        selection.payGroups = readPayGroupRange(folder, &failure);
        if (!failure.isEmpty())
            return failure;
    }

    QString failure;
    QString runFolder = folder;
    if (direct) {
        try {
            runFolder =
                platform::textprint::privateFolder(platform::core::programFolder(), kDirectPrintFolder);
        } catch (const platform::core::IoError &e) {
            return QString::fromUtf8(e.what());
        }
    }
    const QString runFile = newRunFile(runFolder, &failure);
    if (runFile.isEmpty())
        return failure;
    failure = writeRun(setup, writer, selection, runFile);
    if (!failure.isEmpty()) {
        // A half text is neither printed nor put in place of TSTAAT.TXT.
        QFile::remove(runFile);
        return failure;
    }
    const QString port = payslipsState().printPort;
    QString reason;
    if (direct) {
        // Taken by the print command, or not to be printed: no pay text stays behind.
        const bool printed = platform::textprint::printFile(runFile, port, setup.printers, &reason);
        QFile::remove(runFile);
        return printed ? QString() : reason;
    }

    // The backup copy is printed: it never changes, where TSTAAT.TXT may be replaced by another
    // workstation's run while the printer reads it.
    QString printed = platform::core::joinPath(folder, kPrintFile);
    // Payslip runs keep no backup copy and print TSTAAT.TXT itself.
    if (writer != Writer::Payslip) {
        const QString backup = MakeBackupFileName(folder, setup.today);
        QFile copyFrom(runFile);
        // QFile::copy does not overwrite. If another run takes the name after MakeBackupFileName
        // found it free, the copy fails and that run's backup stays intact.
        if (copyFrom.copy(backup))
            printed = backup;
        else
            failure = textFileMessage(0, copyFrom.errorString());
    }
    // The copy has to come before this rename, after which the run's file no longer exists under
    // its old name. The rename is tried even when the copy failed, so TSTAAT.TXT still gets the
    // new text. The copy's failure is reported ahead of the rename's, and after either one nothing
    // is printed.
    const QString renamed = replaceFile(runFile, platform::core::joinPath(folder, kPrintFile));
    if (!failure.isEmpty())
        return failure;
    if (!renamed.isEmpty())
        return renamed;
    if (!platform::textprint::printFile(printed, port, setup.printers, &reason))
        return reason;
    return QString();
}

} // namespace

TextRun textRunFor(const QString &koevert)
{
    if (koevert == QLatin1String("A5 Teksstaat"))
        return TextRun::StatementsA5;
    if (koevert == QLatin1String("A6 Teksstaat"))
        return TextRun::StatementsA6;
    if (koevert == QLatin1String("A5 Ure Koevert"))
        return TextRun::HoursEnvelopesA5;
    if (koevert.toUpper() == QLatin1String("URB FORMAAT"))
        return TextRun::Payslips;
    return TextRun::None;
}

TextRunSetup dataModuleRun(TFormdata &dataModule, bool english)
{
    // The records refer to the data module's own tables, so the module must outlive the setup, and
    // a run moves the module's pay sheet. The date is taken once, which keeps a run that passes
    // midnight on the day it was set up.
    return TextRunSetup{
        .records = dataModuleRecords(dataModule),
        .english = english,
        .today = QDate::currentDate(),
        .printers = data::installationPrinters(platform::core::programFolder()),
    };
}

QString PrintTextStatements(const TextRunSetup &setup)
{
    switch (textRunFor(setup.records.firma.fieldByName(QStringLiteral("Koevert")).asString())) {
    case TextRun::StatementsA5:
        return RunTextStatementsA5(setup);
    case TextRun::StatementsA6:
        return RunTextStatementsA6(setup);
    case TextRun::HoursEnvelopesA5:
        return RunHoursEnvelopesA5(setup);
    case TextRun::Payslips:
        return RunTextPayslips(setup);
    case TextRun::None:
        break;
    }
    return QString();
}

QString RunTextStatementsA5(const TextRunSetup &setup)
{
    // Of the four runs, this one alone filters by the pay groups of VERWERK.INI.
    return run(setup, Writer::StatementA5, true);
}

QString RunTextStatementsA6(const TextRunSetup &setup)
{
    return run(setup, Writer::StatementA6, false);
}

QString RunHoursEnvelopesA5(const TextRunSetup &setup)
{
    return run(setup, Writer::HoursEnvelopeA5, false);
}

QString RunTextPayslips(const TextRunSetup &setup)
{
    return run(setup, Writer::Payslip, false);
}

QString TwoDigits(int value)
{
    // The width is a minimum, so 12 stays "12" and 123 stays "123".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString MakeBackupFileName(const QString &folder, const QDate &today)
{
    const QString stem = QString::number(today.year()) + TwoDigits(today.month()) + TwoDigits(today.day());
    // The number is not padded: after nine copies of a day the next name ends in "10.bbs", which a
    // list sorted by name puts ahead of "2.bbs". The name is just found free here, not reserved;
    // the file appears when the caller creates it.
    for (int n = 1;; ++n) {
        const QString name =
            platform::core::joinPath(folder, stem + QString::number(n) + QStringLiteral(".bbs"));
        if (!QFile::exists(name))
            return name;
    }
}

QString textFileMessage(int errorCode, const QString &systemText)
{
    switch (errorCode) {
    // Callers pass 0 when they have no error number, or when errno was cleared before a call that
    // did not set it.
    case 0:
        return systemText;
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("File access denied");
    case ENOSPC:
        return QStringLiteral("Disk full");
    default:
        return QStringLiteral("I/O error %1").arg(errorCode);
    }
}

} // namespace payslips
