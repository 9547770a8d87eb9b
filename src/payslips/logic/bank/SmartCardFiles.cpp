/*
 * Writes the Smart Card export file and copies one employee's wallet choices to the others. For
 * the export, the observer of SmartCardExportFile gathers names, wallets and deductions into
 * m_read while the payees are walked, and lines() later turns m_read into text, so the walk has to
 * come first. The transfer goes through the pay sheet itself and changes the employee master. Both
 * depend on the master standing on the employee of the current pay-sheet record, which standsOn()
 * checks before its fields are used.
 */
#include "payslips/logic/bank/SmartCardFiles.h"

#include "payslips/logic/bank/PayCardFields.h"

#include "data/logic/Numeric.h"

#include "platform/db/Cleanup.h"
#include "platform/peer/Cents.h"
#include "platform/peer/RecordError.h"

#include <utility>

namespace payslips::bank {

using platform::db::Dataset;

namespace {

const QString Wallet = QStringLiteral("Wallet");

// `line` counts from 1: deduction 1 is "Verw11" and deduction 10 is "Verw20". Callers with an
// index from 0 add 1.
QString choiceField(int line)
{
    return QStringLiteral("Verw%1").arg(10 + line);
}

QString text(Dataset &d, const QString &field)
{
    return d.fieldByName(field).asString();
}

// Whether the employee master stands on the employee `nommer`.
bool standsOn(Dataset &employee, int nommer)
{
    return employee.active() && !employee.isEmpty() && !employee.eof() &&
           employee.fieldByName(QStringLiteral("Nommer")).asInteger() == nommer;
}

// Reads the pay sheet's current record, so the sheet has to stand on the employee `nommer`; the
// number itself serves just the error text.
qint64 deductionCents(Dataset &sheet, int line, int nommer)
{
    const QString field = QStringLiteral("Bedrag%1").arg(line);
    const double amount = sheet.fieldByName(field).asFloat();
    // The amount is rounded to two decimals before it becomes whole cents. A value that cannot be
    // held as cents ends the export with an error naming the field and the employee, instead of a
    // wrong amount in the file.
    const std::optional<qint64> cents = platform::peer::toCents(data::RoundTo2Decimals(amount));
    if (!cents)
        throw platform::peer::RecordError(
            field,
            QStringLiteral("%1 of employee %2 is not an amount a file can hold").arg(amount).arg(nommer));
    return *cents;
}

// The pay sheet's filter back and the sheet on its first record however the transfer ends.
class FirstRecordGuard
{
public:
    // The filter state is remembered here, so the guard has to be created before the filter is
    // switched off.
    explicit FirstRecordGuard(Dataset &sheet) : sheet_(sheet), filtered_(sheet.filtered()) {}
    ~FirstRecordGuard()
    {
        // The transfer's own error is the one to report; this one goes to the log.
        platform::db::cleanUp("the pay sheet after a Smart Card transfer", [this] {
            // The filter comes back before first(), so the sheet ends on the first record the
            // filter lets through.
            sheet_.setFiltered(filtered_);
            sheet_.first();
        });
    }
    // A copy would restore the filter and move the sheet a second time, so copying is ruled out.
    FirstRecordGuard(const FirstRecordGuard &) = delete;
    FirstRecordGuard &operator=(const FirstRecordGuard &) = delete;

private:
    Dataset &sheet_;
    bool filtered_;
};

} // namespace

const QStringList &walletNames()
{
    // The position in this list is the wallet number written to the file. Inserting or reordering
    // names would change the numbers of the wallets after them.
    static const QStringList names{
        QStringLiteral("Primary Wallet"),   QStringLiteral("Fuel Wallet"),
        QStringLiteral("Transport Wallet"), QStringLiteral("Hotel Wallet"),
        QStringLiteral("Canteen Wallet"),   QStringLiteral("Savings Wallet"),
        QStringLiteral("Water Wallet"),     QStringLiteral("Electricity Wallet"),
        QStringLiteral("Pension Wallet"),
    };
    return names;
}

bool isWallet(const QString &choice)
{
    // The ending alone decides, so a choice such as "Other Wallet" counts as a wallet though
    // walletNames() lacks it; KryWalletnr() then gives it "0".
    return choice.endsWith(Wallet, Qt::CaseSensitive);
}

QString KryWalletnr(const QString &wallet)
{
    const qsizetype number = walletNames().indexOf(wallet);
    return QString::number(number < 0 ? 0 : number);
}

QString shortestAmount(qint64 cents)
{
    const bool negative = cents < 0;
    // The sign is removed in unsigned arithmetic because the most negative qint64 has no positive
    // counterpart: -5 gives 5 without overflow at the limit.
    const quint64 size = negative ? quint64(0) - quint64(cents) : quint64(cents);
    QString out = (negative ? QStringLiteral("-") : QString()) + QString::number(size / 100);
    const quint64 fraction = size % 100;
    // The fraction is written in two digits and then loses a closing zero: 20050 gives "200.50",
    // then "200.5", while 105 gives "1.05". One chop is enough, since a fraction of 00 never gets
    // here.
    if (fraction != 0) {
        out += QLatin1Char('.') + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        if (out.endsWith(QLatin1Char('0')))
            out.chop(1);
    }
    return out;
}

QStringList smartCardLines(const SmartCardPayee &payee)
{
    const auto line = [&payee](qint64 cents, const QString &wallet) {
        return csvLine({QString::number(payee.nommer), shortestAmount(cents), csvField(payee.volleVoorname),
                        csvField(payee.handelsnaam), csvField(payee.card), wallet});
    };
    QStringList out;
    // An assigned deduction gets its line even when its amount is zero. With "Canteen Wallet" and
    // 20050 cents the line ends in wallet "4" and its amount is "200.5".
    for (int i = 0; i < DeductionLines; ++i)
        if (isWallet(payee.wallets[size_t(i)]))
            out << line(payee.deductionCents[size_t(i)], KryWalletnr(payee.wallets[size_t(i)]));
    out << line(payee.netCents, QStringLiteral("0"));
    return out;
}

WalkObserver SmartCardExportFile::observer() const
{
    WalkObserver o;
    // Clearing at the start keeps payees of an earlier walk out of the next file. The observer
    // holds `this`, so the format object has to outlive the walk.
    o.started = [this](int) { m_read.clear(); };
    o.visited = [this](const BankPayee *payee) {
        if (!payee)
            return;
        SmartCardPayee p;
        p.nommer = payee->nommer;
        p.netCents = payee->cents;
        p.card = payee->bankrekeningnr;
        Dataset &employee = m_records.employee;
        // A payee without a master record has no names and no wallets.
        if (standsOn(employee, p.nommer)) {
            p.volleVoorname = text(employee, QStringLiteral("Volle voorname"));
            p.handelsnaam = text(employee, QStringLiteral("Handelsnaam"));
            for (int i = 0; i < DeductionLines; ++i)
                p.wallets[size_t(i)] = text(employee, choiceField(i + 1));
        }
        // Amounts are read for assigned deductions alone, so an unusable amount on a line without
        // a wallet does not stop the export. Without a master record the wallets are empty and
        // nothing is read.
        for (int i = 0; i < DeductionLines; ++i)
            if (isWallet(p.wallets[size_t(i)]))
                p.deductionCents[size_t(i)] = deductionCents(m_records.paySheet, i + 1, p.nommer);
        m_read.push_back(std::move(p));
    };
    return o;
}

// The list passed in is not used: it lacks the wallets and deductions, which m_read holds in the
// order of the walk.
QStringList SmartCardExportFile::lines(const BankPayeeList &) const
{
    QStringList out;
    for (const SmartCardPayee &p : m_read)
        out << smartCardLines(p);
    return out;
}

bool CreateSmartCardFile(PaySheetRecords &records, const QString &fileName, BankFileUi &ui)
{
    // An empty name would write a file named ".csv".
    const BankFileTexts texts{.question = QStringLiteral("Create Smart Card export file?"),
                              .fileName = fileName.isEmpty() ? QString() : fileName + QStringLiteral(".csv"),
                              .otherRequired = {},
                              .missingMessage =
                                  QStringLiteral("Filename or some fields are empty. Please complete."),
                              .completion = QStringLiteral("L\u00eaer suksesvol geskep")};
    const SmartCardExportFile format(records);
    return BankFile(format, texts).write(records, ui);
}

int transferWalletSetup(PaySheetRecords &records)
{
    Dataset &sheet = records.paySheet;
    Dataset &employee = records.employee;
    // Open edits are saved first, so that the choices read below include what was just entered and
    // moving the sheet meets no unfinished record.
    for (Dataset *d : {&employee, &sheet})
        if (d->isEditing())
            d->post();
    const FirstRecordGuard guard(sheet);
    if (sheet.isEmpty())
        return 0;

    // The choices are read while the sheet is still on the current record, before first() moves
    // it. An empty entry means "leave this field alone", so a choice that is not a wallet is not
    // copied.
    std::array<QString, DeductionLines> chosen{};
    if (standsOn(employee, sheet.fieldByName(QStringLiteral("Nommer")).asInteger()))
        for (int i = 0; i < DeductionLines; ++i) {
            const QString choice = text(employee, choiceField(i + 1));
            if (isWallet(choice))
                chosen[size_t(i)] = choice;
        }

    int changed = 0;
    // Without the filter the loop also reaches employees the screen is hiding.
    sheet.setFiltered(false);
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        if (text(sheet, QStringLiteral("Betaalmetode")) != SmartCard ||
            !standsOn(employee, sheet.fieldByName(QStringLiteral("Nommer")).asInteger()))
            continue;
        // Records that already match are not edited or counted, which also passes over the
        // employee the choices came from. If just deduction 1 has a wallet, Verw11 alone is
        // compared and written.
        bool differs = false;
        for (int i = 0; i < DeductionLines; ++i)
            if (!chosen[size_t(i)].isEmpty() && text(employee, choiceField(i + 1)) != chosen[size_t(i)])
                differs = true;
        if (!differs)
            continue;
        employee.edit();
        for (int i = 0; i < DeductionLines; ++i)
            if (!chosen[size_t(i)].isEmpty())
                employee.fieldByName(choiceField(i + 1)).setAsString(chosen[size_t(i)]);
        employee.post();
        ++changed;
    }
    return changed;
}

} // namespace payslips::bank
