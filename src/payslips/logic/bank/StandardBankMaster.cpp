/*
 * Carries out one step of a batch that grows over several runs, keeping a text file and two saved
 * counters in agreement. MasterBatch::run reads the counters, asks the user, takes the lock, and
 * compares the file with the counters before it builds on it. MasterFormat then supplies the
 * earlier lines plus the new records to BankFile, which writes them as a whole. The counters are
 * saved last, from the totals MasterFormat kept while the file was made. Create starts from zero
 * and ignores what was saved, while Add and Finalise depend on it.
 */
#include "payslips/logic/bank/StandardBankMaster.h"

#include "payslips/logic/bank/BankFieldHelpers.h"

#include "platform/core/Codec.h"
#include "platform/core/IoError.h"
#include "platform/core/Language.h"
#include "platform/core/Paths.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace payslips::bank {

using platform::core::lang;

namespace {

const QString Section = QStringLiteral("OORPLASING");
const QString CountKey = QStringLiteral("AANTAL");
const QString TotalKey = QStringLiteral("TOTAAL");

// Where an "SD" record's amount stands.
constexpr int AmountStart = 81;
// Counted from 0, the amount fills places 81 to 95 and so ends where DetailFrontLength, 96, says
// the reference starts. A change to the detail record's layout must be followed here, or the check
// of the file reads the wrong places.
constexpr int AmountWidth = 15;

// BankTransfer.lck held exclusively for one step. flock belongs to the open file, so a second
// holder in the same process waits like another workstation would.
class StepLock
{
public:
    StepLock(const QString &path, int waitMs)
    {
        const QByteArray name = QFile::encodeName(path);
        // O_CREAT makes the lock file on first use, and the mode lets other users open it as far
        // as the umask allows. O_CLOEXEC keeps a started program from inheriting the descriptor,
        // which would hold the lock after this object is gone.
        m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0)
            throw platform::core::IoError::fromErrno(errno, path);
        QElapsedTimer waited;
        waited.start();
        // Polls without blocking because flock itself has no time limit. The time is looked at
        // only after a failed try, so a wait of 0 still makes one attempt. With 120 ms the tries
        // come at about 0, 50, 100 and 150 ms, and the last one gives up.
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                // Kept before close, which may overwrite errno.
                const int error = errno;
                ::close(m_fd);
                m_fd = -1;
                throw platform::core::IoError::fromErrno(error, path);
            }
            if (waited.elapsed() >= waitMs) {
                ::close(m_fd);
                // Running out of time is no error: the object is built without a descriptor, and
                // the caller must ask held() before it goes on.
                m_fd = -1;
                return;
            }
            QThread::msleep(50);
        }
    }
    ~StepLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing lets the lock go
    }
    // A copy would close the same descriptor twice and let the lock go early.
    StepLock(const StepLock &) = delete;
    StepLock &operator=(const StepLock &) = delete;

    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The number of "SD" records and their sum, either as saved, as counted in the file, or as they
// will be after a step.
struct Counters
{
    qint64 count = 0;
    qint64 cents = 0;
};

// The lines of the file as it stands; the input/output error when it cannot be read.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::core::IoError::fromFile(file);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw platform::core::IoError::fromFile(file);
    return platform::core::decodeLines(bytes);
}

// The file's own count and total of "SD" records; nothing when one of their amounts is not a
// number or the file does not start with "SB".
std::optional<Counters> countedInFile(const QStringList &lines)
{
    // An empty file is refused here as well, since finalised() does not report it.
    if (lines.isEmpty() || !lines.first().startsWith(QLatin1String("SB")))
        return std::nullopt;
    Counters counted;
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1String("SD")))
            continue;
        bool ok = false;
        // Read in base 10, so leading zeros do no harm: "000000000149525" gives 149525. The full
        // line length is required too, because a record cut off behind its amount would still give
        // a number.
        const qint64 cents = line.mid(AmountStart, AmountWidth).toLongLong(&ok);
        if (!ok || line.size() != StdBankCatsFile::LineLength)
            return std::nullopt;
        ++counted.count;
        counted.cents += cents;
    }
    return counted;
}

bool finalised(const QStringList &lines)
{
    // The last line alone decides, as Finalise puts the trailer at the end and nothing is added
    // after it.
    return !lines.isEmpty() && lines.last().startsWith(QLatin1String("ST"));
}

QString question(MasterStep step)
{
    switch (step) {
    case MasterStep::Create:
        return lang(QStringLiteral("Create a master batch file?. "),
                    QStringLiteral("Skep 'n meester teks betaall\u00eaer?. "));
    case MasterStep::Add:
        return lang(QStringLiteral("Add a company to the master batch file?. "),
                    QStringLiteral("Voeg 'n maatskappy by tot die meester teks betaall\u00eaer?. "));
    case MasterStep::Finalise:
        break;
    }
    return lang(QStringLiteral("Add a company and finalise master batch file?. "),
                QStringLiteral("Voeg 'n maatskappy by die meester teks betaall\u00eaer en finaliseer?. "));
}

QString completion(MasterStep step)
{
    switch (step) {
    case MasterStep::Create:
        return QStringLiteral("Master Batch file is created suc.");
    case MasterStep::Add:
        return QStringLiteral("The company has been added to the Master Batch file");
    case MasterStep::Finalise:
        break;
    }
    return QStringLiteral("The company has been added and the Master Batch file finalised");
}

// The new file: the earlier lines kept, this payroll's records after them.
class MasterFormat final : public BankFormat
{
public:
    MasterFormat(MasterStep step, const CatsPageTexts &page, QStringList earlier, Counters saved)
        : m_step(step), m_page(page), m_earlier(std::move(earlier)), m_saved(saved)
    {
    }

    // The company's account and branch are used only in the contra record, which Finalise alone
    // writes. The other steps give 0 for both widths.
    DigitFields digitFields() const override
    {
        const int company = m_step == MasterStep::Finalise ? StdBankCatsFile::AccountDigits : 0;
        const int companyBranch = m_step == MasterStep::Finalise ? StdBankCatsFile::BranchDigits : 0;
        return {StdBankCatsFile::AccountDigits, StdBankCatsFile::BranchDigits, company, companyBranch};
    }

    QStringList lines(const BankPayeeList &payees) const override
    {
        QStringList out = m_earlier;
        if (m_step == MasterStep::Create)
            out << StdBankCatsFile::batchHeader(m_page.actionDate, m_page.batchDescription);
        // Numbering goes on from the earlier payrolls: with 3 records saved and 2 payees now, the
        // new ones become 4 and 5, and a trailer would count 5.
        qint64 sequence = m_saved.count;
        for (const BankPayee &p : payees.payees)
            out << StdBankCatsFile::detail(++sequence, p, m_page.employeeReference);
        if (m_step == MasterStep::Finalise) {
            const Counters whole = after(payees);
            out << StdBankCatsFile::contra(payees.company, m_page.companyReference)
                << StdBankCatsFile::trailer(whole.count, whole.cents);
        }
        return out;
    }

    // Asked once the lines are built; the batch's counters are kept for the step to save.
    std::optional<ResultBoxes> resultBoxes(const BankPayeeList &payees) const override
    {
        m_batch = after(payees);
        return catsResultBoxes(m_batch->count, m_batch->cents);
    }

    // Empty until resultBoxes has been called, so it has a value only after the writing has got
    // that far.
    const std::optional<Counters> &batch() const { return m_batch; }

    // The whole batch with this payroll's payees.
    Counters after(const BankPayeeList &payees) const
    {
        return {m_saved.count + payees.count(), m_saved.cents + payees.totalCents};
    }

private:
    MasterStep m_step;
    CatsPageTexts m_page;
    QStringList m_earlier;
    Counters m_saved;
    mutable std::optional<Counters> m_batch;
};

} // namespace

QString MasterBatch::filePath() const
{
    return platform::core::entryPath(m_home, QStringLiteral("BankTransfer.txt"));
}

QString MasterBatch::lockPath() const
{
    return platform::core::entryPath(m_home, QStringLiteral("BankTransfer.lck"));
}

std::optional<qint64> MasterBatch::totalCents(const QString &saved)
{
    QString text = saved.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double rands = text.toDouble(&ok);
    if (!ok || !std::isfinite(rands) || std::fabs(rands) >= 1e13)
        return std::nullopt;
    // Rounded because a product can fall just short: 0.29 * 100 is slightly under 29 in a double,
    // and cutting it off would lose a cent.
    return std::llround(rands * 100);
}

QString MasterBatch::savedTotal(qint64 cents)
{
    // The format drops trailing zeros, so 149550 gives "1495.5" and 149500 gives "1495";
    // totalCents reads both back to the same cents.
    return QString::number(double(cents) / 100, 'g', 15);
}

bool MasterBatch::run(MasterStep step, PaySheetRecords &records, const CatsPageTexts &page,
                      BankFileUi &ui) const
{
    platform::ini::IniFile counters(platform::core::joinPath(m_home, QStringLiteral("reset.ini")));
    Counters saved;
    if (step != MasterStep::Create) {
        // Read as text and not as a number, so that a comma is understood and a bad value can be
        // shown to the user as it stands.
        const QString total = counters.readString(Section, TotalKey, QStringLiteral("0"));
        const std::optional<qint64> cents = totalCents(total);
        if (!cents) {
            ui.message(BankMessage::Error,
                       QStringLiteral("'%1' is not a valid floating point value").arg(total));
            return false;
        }
        saved = {counters.readInteger(Section, CountKey, 0), *cents};
    }

    const BankFileTexts texts = catsTexts(question(step) + catsPaidRule(), page);
    // Serves the question only and so gets no earlier lines. Asking before the lock is taken keeps
    // other workstations from waiting while the user decides.
    const MasterFormat asking(step, page, {}, saved);
    if (!BankFile(asking, texts).confirm(ui))
        return false;

    // Taking the lock and reading the file can throw an IoError, so both happen inside guarded.
    // The lock lives until the end of this function body and covers reading, writing and saving
    // the counters.
    return BankFile::guarded(ui, [&] {
        const StepLock lock(lockPath(), platform::db::Database::lockWait());
        if (!lock.held()) {
            ui.message(BankMessage::Warning,
                       lang(QStringLiteral(
                                "The master batch file is in use on another workstation - try again later"),
                            QStringLiteral(
                                "Die meesterl\u00eaer is in gebruik op 'n ander werkstasie - probeer later "
                                "weer")));
            return false;
        }
        const QString path = filePath();
        QStringList earlier;
        if (step != MasterStep::Create) {
            earlier = readLines(path);
            // Tested before the counts, because Finalise sets the saved counters to zero and a
            // closed file would otherwise be reported as a mismatch.
            if (finalised(earlier)) {
                ui.message(
                    BankMessage::Warning,
                    lang(QStringLiteral("The master batch file is already finalised - create a new one"),
                         QStringLiteral("Die meesterl\u00eaer is reeds gefinaliseer - skep 'n nuwe een")));
                return false;
            }
            const std::optional<Counters> counted = countedInFile(earlier);
            // Both values must agree: the count decides the next sequence number and the cents go
            // into the trailer's total.
            if (!counted || counted->count != saved.count || counted->cents != saved.cents) {
                ui.message(
                    BankMessage::Warning,
                    lang(QStringLiteral("The master batch file does not match its saved count and total - "
                                        "create it again"),
                         QStringLiteral("Die meesterl\u00eaer klop nie met sy gestoorde aantal en totaal nie "
                                        "- skep dit weer")));
                return false;
            }
        }

        const MasterFormat format(step, page, earlier, saved);
        BankFileTexts writing = texts;
        writing.fileName = path;
        // The completion text is emptied so that success is announced below, once the counters are
        // saved as well.
        writing.completion.clear();
        if (!BankFile(format, writing).writeConfirmed(records, ui))
            return false;

        // A closed batch leaves zeros behind; the other steps save the totals that belong to the
        // lines just written.
        const Counters next = step == MasterStep::Finalise ? Counters{} : format.batch().value_or(Counters{});
        // Saved after the file. Should the run break off between the two after adding payees, the
        // next Add finds more records than were saved and refuses to go on.
        counters.writeInteger(Section, CountKey, int(next.count));
        counters.writeString(Section, TotalKey, savedTotal(next.cents));
        ui.message(BankMessage::Information, completion(step));
        return true;
    });
}

} // namespace payslips::bank
