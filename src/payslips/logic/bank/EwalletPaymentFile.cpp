/*
 * Writes the eWallet payees as comma-separated rows below three single-value lines and a row of
 * column names. CreateEwalletPaymentFile() asks its question itself and then enters the shared
 * export at writeConfirmed(), which calls back into lines() with the payees found. All digit
 * widths of this format are 0, so account and branch numbers pass without the digit check.
 */
#include "payslips/logic/bank/EwalletPaymentFile.h"

#include "payslips/logic/bank/PayCardFields.h"

namespace payslips::bank {

namespace {

QString columnNames()
{
    QStringList names{QStringLiteral("RECIPIENT NAME"),
                      QStringLiteral("RECIPIENT ACCOUNT"),
                      QStringLiteral("RECIPIENT ACCOUNT TYPE"),
                      QStringLiteral("BRANCHCODE"),
                      QStringLiteral("AMOUNT"),
                      QStringLiteral("OWN REFERENCE"),
                      QStringLiteral("RECIPIENT REFERENCE")};
    // The number is the outer loop, so the three columns of EMAIL 1 stand together before those of
    // EMAIL 2. With the 7 names above, these 15 and the 16 for fax and SMS make 38.
    for (int i = 1; i <= 5; ++i)
        for (const char *what : {"NOTIFY", "ADDRESS", "SUBJECT"})
            names << QStringLiteral("EMAIL %1 ").arg(i) + QLatin1String(what);
    for (const char *kind : {"FAX", "SMS"})
        for (int i = 1; i <= 2; ++i)
            for (const char *what : {"NOTIFY", "CODE", "NUMBER", "SUBJECT"})
                names << QLatin1String(kind) + QStringLiteral(" %1 ").arg(i) + QLatin1String(what);
    return csvLine(names);
}

} // namespace

QStringList EwalletPaymentFile::lines(const BankPayeeList &payees) const
{
    // The first three entries are whole lines of their own; csvLine() is used from the column
    // names on.
    QStringList out{QStringLiteral("BinSol - U ver 1.00"), dayNumberText(m_today),
                    csvField(payees.company.bankrek), columnNames()};
    for (const BankPayee &p : payees.payees) {
        // The order must follow the first seven column names. The amount comes from the rounded
        // cents, not from the raw pay, so 123456 cents is passed on as 1234.56.
        QStringList fields{csvField(p.vanVoorletters),
                           csvField(p.bankrekeningnr),
                           QStringLiteral("D"),
                           csvField(p.taknommer),
                           blankFilledAmount(double(p.cents) / 100.0),
                           csvField(m_page.companyReference),
                           csvField(m_page.recipientReference)};
        // Eighteen empty fields bring the row to 25; they stand for no value but still add their
        // separators.
        for (int i = 0; i < 18; ++i)
            fields << QString();
        out << csvLine(fields);
    }
    return out;
}

bool CreateEwalletPaymentFile(PaySheetRecords &records, const EwalletPaymentTexts &page, BankFileUi &ui,
                              const Clock &today)
{
    if (!ui.askYesNo(
            QStringLiteral("Create a eWallet Payment upload file - CSV format?. Only employees marked "
                           "\"paid\" (Betaal) will be included.")))
        return false;
    // The clock is read once, after the Yes, so every line of a run rests on the same date.
    const EwalletPaymentFile format(page, today());
    // The question and the missing-text message stay empty because writeConfirmed() reads neither;
    // it takes the file name and the completion text.
    return BankFile(format, {QString(),
                             page.fileName,
                             {},
                             QString(),
                             QStringLiteral("eWallet Payment File info succesfully created")})
        .writeConfirmed(records, ui);
}

} // namespace payslips::bank
