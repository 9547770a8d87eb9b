/*
 * Asks an external tax library one question at a time through two files in the current folder and
 * returns each result or failure as a TaxAnswer. Opening a session loads the library, resolves the
 * entry point for the country and then takes the folder's lock. Each question then blanks the old
 * answer, writes the request, calls the entry and parses what it left behind.
 * TaxTableExchange::ask wraps one question in a short-lived session, while a caller with many
 * questions keeps one session open. File paths are fixed when the session opens, so the current
 * folder must stay the same until its last question.
 */
#include "payrun/logic/TaxTableExchange.h"

#include "platform/core/Codec.h"
#include "platform/core/ExchangeFile.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/RegionalSettings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace payrun {

namespace {

// Leaves tax at 0 and note empty, so a caller must check the outcome before using tax: 0 can also
// be a real answer.
TaxAnswer failure(TaxAnswer::Outcome outcome, const QString &error)
{
    TaxAnswer answer;
    answer.outcome = outcome;
    answer.error = error;
    return answer;
}

// The executable's folder, never the current (payroll) folder.
QString programFolder()
{
    // applicationDirPath needs an application object; without one the running executable's link is
    // resolved instead, so a program in /opt/pay/bin gives /opt/pay/bin.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

} // namespace

TaxTableEntry taxTableEntry(const QString &belastingTabelle)
{
    if (belastingTabelle == QLatin1String("R.S.A."))
        return TaxTableEntry::BelastRSA;
    if (belastingTabelle == QLatin1String("Swaziland"))
        return TaxTableEntry::BelastSWAZ;
    return TaxTableEntry::BelastNAM;
}

const char *entryPointName(TaxTableEntry entry)
{
    // BelastNAM leaves the switch for the shared return, which also covers a value outside the
    // enumeration. The strings are looked up as symbols in the library, so they must match its
    // exports exactly.
    switch (entry) {
    case TaxTableEntry::BelastRSA:
        return "BelastRSA";
    case TaxTableEntry::BelastSWAZ:
        return "BelastSWAZ";
    case TaxTableEntry::BelastNAM:
        break;
    }
    return "BelastNAM";
}

QByteArray requestText(const TaxQuestion &question, QChar decimalSeparator)
{
    using platform::core::formatGeneral;
    // The lines carry no labels, so their order is the format: amount, age, periods per year, tax
    // year.
    return platform::core::encodeLines({formatGeneral(question.taxableAmount, decimalSeparator),
                                        formatGeneral(question.age, decimalSeparator),
                                        formatGeneral(question.periodsPerYear, decimalSeparator),
                                        QString::number(question.taxYear)});
}

bool ExchangeLock::acquire(const QString &path, int timeoutMs, QString *error)
{
    // Drops a lock this object already holds; otherwise its old descriptor would leak and, on the
    // same file, keep out the new request.
    release();
    const QByteArray name = QFile::encodeName(path);
    // A write lock needs a descriptor open for writing. O_CLOEXEC keeps a started program from
    // inheriting the descriptor, which would hold the lock after this object closed its own.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = QStringLiteral("%1 cannot be opened: %2")
                     .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // An open-file-description lock: it also keeps out a second holder within this process.
    struct flock whole = {};
    // Start and length stay 0, which covers the whole file however long it grows; the zeroed l_pid
    // is also required for this kind of lock.
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    // The lock is tried before the deadline is checked, so a timeout of 0 still makes one attempt;
    // -1 waits without limit.
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) {
            fd_ = fd;
            return true;
        }
        // Saved at once because close and the calls that build the message may change errno. A
        // lock held elsewhere or an interrupting signal is retried until the deadline; any other
        // error ends the wait immediately.
        const int failure = errno;
        if ((failure != EAGAIN && failure != EACCES && failure != EINTR) || deadline.hasExpired()) {
            ::close(fd);
            if (failure == EAGAIN || failure == EACCES || failure == EINTR) {
                *error = QStringLiteral("The tax-table exchange in %1 is in use by another workstation (%2)")
                             .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()),
                                  QFileInfo(path).fileName());
            } else {
                *error =
                    QStringLiteral("%1 cannot be locked: %2")
                        .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(failure)));
            }
            return false;
        }
        // F_OFD_SETLK returns at once instead of waiting, so the loop polls; the default 10000 ms
        // allows roughly 2000 attempts.
        QThread::msleep(5);
    }
}

void ExchangeLock::release()
{
    // Resetting to -1 makes a second release harmless: the number may by then belong to another
    // open file.
    if (fd_ >= 0) {
        ::close(fd_); // closing the description drops its lock
        fd_ = -1;
    }
}

TaxTableExchange::TaxTableExchange(const QString &libraryFile)
    : libraryPath_(platform::dynlib::resolveLibraryPath(libraryFile, programFolder()))
{
}

TaxAnswer TaxTableExchange::ask(const QString &belastingTabelle, const TaxQuestion &question) const
{
    return ask(belastingTabelle, question, platform::core::RegionalSettings::current().decimalSeparator);
}

TaxAnswer TaxTableExchange::ask(const QString &belastingTabelle, const TaxQuestion &question,
                                QChar decimalSeparator) const
{
    // The session's destructor gives back the lock and its hold on the library on either return.
    TaxTableSession session(*this, belastingTabelle);
    if (!session.isOpen())
        return session.openFailure();
    return session.ask(question, decimalSeparator);
}

// A failed load leaves bound_ empty, so the next session tries again; the error is dropped here
// because the session's own load reports it. Copies of an exchange share the bound library.
void TaxTableExchange::bind() const
{
    if (bound_)
        return;
    auto library = std::make_shared<platform::dynlib::Library>();
    if (library->load(libraryPath_))
        bound_ = std::move(library);
}

// entry_ is assigned last and isOpen() tests it, so each early return leaves a closed session with
// the reason in failure_.
TaxTableSession::TaxTableSession(const TaxTableExchange &exchange, const QString &belastingTabelle)
{
    exchange.bind();
    if (!library_.load(exchange.libraryPath())) {
        failure_ = failure(TaxAnswer::Outcome::LibraryNotLoaded, library_.errorString());
        return;
    }
    using Entry = void (*)();
    const auto entry = library_.resolveFunction<Entry>(entryPointName(taxTableEntry(belastingTabelle)));
    if (!entry) {
        failure_ = failure(TaxAnswer::Outcome::LibraryNotLoaded, library_.errorString());
        return;
    }
    // The lock comes after the library checks, so a missing library neither waits for another
    // workstation nor creates a lock file.
    const QDir folder = QDir::current();
    QString lockError;
    if (!lock_.acquire(folder.filePath(ExchangeLockFileName), exchange.lockTimeout(), &lockError)) {
        failure_ = failure(TaxAnswer::Outcome::Failed, lockError);
        return;
    }
    requestPath_ = folder.filePath(RequestFileName);
    answerPath_ = folder.filePath(AnswerFileName);
    entry_ = entry;
}

TaxAnswer TaxTableSession::ask(const TaxQuestion &question, QChar decimalSeparator)
{
    // A closed session repeats its opening failure for each question. A failure further down does
    // not close the session, so the next question can still be asked.
    if (!isOpen())
        return failure_;

    // An answer left by an earlier question must not pass for this one's: its first line becomes
    // empty. Both files are written over in place, with no file made, removed or emptied to
    // nothing (which some file systems flush to the disk when it is closed).
    if (const auto error = platform::core::blankFile(answerPath_)) {
        return failure(
            TaxAnswer::Outcome::Failed,
            QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(answerPath_), *error));
    }
    if (const auto error =
            platform::core::overwriteFile(requestPath_, requestText(question, decimalSeparator))) {
        return failure(
            TaxAnswer::Outcome::Failed,
            QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(requestPath_), *error));
    }

    // The entry returns nothing, so the answer file is the only sign of success; if it writes
    // nothing, the blanked first line is reported below as no answer.
    entry_();

    QString readError;
    const std::optional<QByteArray> answerBytes = platform::core::readExchangeFile(answerPath_, &readError);
    if (!answerBytes) {
        return failure(
            TaxAnswer::Outcome::Failed,
            QStringLiteral("%1 cannot be read: %2")
                .arg(QDir::toNativeSeparators(answerPath_),
                     QFileInfo::exists(answerPath_) ? readError : QStringLiteral("file not found")));
    }
    const QStringList lines = platform::core::decodeLines(*answerBytes);
    // value() gives an empty string for a line that is not there, so an empty file is handled like
    // a blank answer and a missing second line gives an empty note.
    const QString first = lines.value(0);
    const auto tax = platform::core::parseNumber(first, decimalSeparator);
    if (!tax) {
        return failure(TaxAnswer::Outcome::Failed,
                       first.trimmed().isEmpty()
                           ? QStringLiteral("%1 holds no answer").arg(AnswerFileName)
                           : QStringLiteral("'%1' in %2 is not a valid floating point value")
                                 .arg(first, AnswerFileName));
    }
    TaxAnswer answer;
    answer.outcome = TaxAnswer::Outcome::Answered;
    answer.tax = *tax;
    answer.note = lines.value(1);
    return answer;
}

} // namespace payrun
