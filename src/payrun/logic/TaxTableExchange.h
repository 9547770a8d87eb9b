#pragma once

#include "platform/dynlib/Library.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <memory>

namespace payrun {

// The tax-table exchange: one question to the tax-table library, one answer, through the
// request file "Vraag.txt" and the answer file "Antwoord.txt" in the current folder (the
// payroll folder while a payroll is open). Used by the pay run's tax step and the tax
// adjustment.

inline const QString RequestFileName = QStringLiteral("Vraag.txt");
inline const QString AnswerFileName = QStringLiteral("Antwoord.txt");
// Locked exclusively in the current folder from writing the request to reading the answer, so
// two workstations on one payroll folder never read each other's answers.
inline const QString ExchangeLockFileName = QStringLiteral("Taxtables.lck");

// The library's file name; a relative name is taken in the program's own folder.
#if defined(_WIN32)
inline const QString TaxTablesLibraryFileName = QStringLiteral("Taxtables.dll");
#elif defined(__APPLE__)
inline const QString TaxTablesLibraryFileName = QStringLiteral("Taxtables.dylib");
#else
inline const QString TaxTablesLibraryFileName = QStringLiteral("Taxtables.so");
#endif

// The library's entry points; each takes no arguments and returns nothing.
enum class TaxTableEntry
{
    BelastRSA,
    BelastNAM,
    BelastSWAZ,
};

// The entry for FIRMA.BelastingTabelle: exactly "R.S.A." gives BelastRSA, exactly "Swaziland"
// BelastSWAZ, every other value (also "Namibia" and an empty one) BelastNAM.
TaxTableEntry taxTableEntry(const QString &belastingTabelle);
const char *entryPointName(TaxTableEntry entry);

// The question: the four request lines.
struct TaxQuestion
{
    double taxableAmount = 0;  // of one period, unrounded
    double age = 0;            // whole years on the last day of the tax year (data::taxAge)
    double periodsPerYear = 0; // pay periods per year, or the tax adjustment's annual equivalent
    int taxYear = 0;           // FIRMA.Belastingjaar as a whole number
};

// The request file's bytes: four lines ended by CR LF, Windows-1252; the numbers in the general
// number format with the decimal separator, the tax year in decimal digits.
QByteArray requestText(const TaxQuestion &question, QChar decimalSeparator);

// An exclusive lock on a file, held by this object until release() or destruction. The file
// is created when missing and left in place; the operating system drops the lock when the
// holder ends, so a workstation that crashed leaves no stale lock behind.
class ExchangeLock
{
public:
    ExchangeLock() = default;
    ~ExchangeLock() { release(); }
    ExchangeLock(const ExchangeLock &) = delete;
    ExchangeLock &operator=(const ExchangeLock &) = delete;

    // Waits up to timeoutMs for the lock; false with *error set when it is not had by then.
    bool acquire(const QString &path, int timeoutMs, QString *error);
    void release();
    bool isHeld() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

struct TaxAnswer
{
    enum class Outcome
    {
        Answered,         // tax holds the answer
        LibraryNotLoaded, // the library or its entry point could not be loaded: no exchange took place
        Failed,           // a file or conversion error, or the exchange is held by another workstation
    };

    Outcome outcome = Outcome::Failed;
    double tax = 0; // the first answer line as read, unrounded
    QString note;   // a second answer line, where the library gives why it answered as it did
    QString error;  // what went wrong, for the caller to show, unless Answered

    bool answered() const { return outcome == Outcome::Answered; }
};

class TaxTableExchange
{
public:
    // libraryFile: the configured file name; a relative one is taken in the program folder
    // (the executable's folder).
    explicit TaxTableExchange(const QString &libraryFile = TaxTablesLibraryFileName);

    // How long to wait for another workstation's exchange to finish, in milliseconds.
    void setLockTimeout(int milliseconds) { lockTimeout_ = milliseconds; }

    QString libraryPath() const { return libraryPath_; }

    int lockTimeout() const { return lockTimeout_; }

    // One exchange in the current folder, with the regional decimal separator: load the
    // library, choose the entry by the tax-table country, take the lock, overwrite an old
    // answer with an empty line, write the request, call, read the answer, and release the
    // library and the lock whatever happened.
    TaxAnswer ask(const QString &belastingTabelle, const TaxQuestion &question) const;
    TaxAnswer ask(const QString &belastingTabelle, const TaxQuestion &question, QChar decimalSeparator) const;

private:
    friend class TaxTableSession;
    void bind() const;

    QString libraryPath_;
    int lockTimeout_ = 10000;
    // The library held from the first exchange on, as the program binds its entry points at its
    // start: each exchange still loads and releases it, and the tables it read stay in memory.
    mutable std::shared_ptr<platform::dynlib::Library> bound_;
};

// The exchange held open for a run of questions in the current folder: the library loaded,
// the country's entry resolved and the lock taken once, all released when the session ends.
// Each question still overwrites an old answer, writes the request and reads the answer.
//
//   TaxTableSession session(exchange, firma.BelastingTabelle);
//   if (!session.isOpen()) return session.openFailure().error;
//   for (...) { TaxAnswer a = session.ask(question, separator); ... }
class TaxTableSession
{
public:
    TaxTableSession(const TaxTableExchange &exchange, const QString &belastingTabelle);
    TaxTableSession(const TaxTableSession &) = delete;
    TaxTableSession &operator=(const TaxTableSession &) = delete;

    bool isOpen() const { return entry_ != nullptr; }
    // Why the session did not open: LibraryNotLoaded (no exchange can take place) or Failed
    // (the exchange is held by another workstation), with the error.
    const TaxAnswer &openFailure() const { return failure_; }

    TaxAnswer ask(const TaxQuestion &question, QChar decimalSeparator);

private:
    platform::dynlib::Library library_;
    void (*entry_)() = nullptr;
    ExchangeLock lock_;
    QString requestPath_, answerPath_;
    TaxAnswer failure_;
};

} // namespace payrun
