/*
 * Writes the "ProCard" payroll file, a heading and one line of employee number, amount and
 * description per payee. CreateProcardPayrollFile() gives BankFile the format object and the
 * page's texts, and BankFile gets the lines from lines().
 */
#include "payslips/logic/bank/ProcardPayrollFile.h"

#include "payslips/logic/bank/BankFieldHelpers.h"
#include "payslips/logic/bank/PayCardFields.h"

namespace payslips::bank {

QStringList ProcardPayrollFile::lines(const BankPayeeList &payees) const
{
    QStringList out{QStringLiteral("keyfield,net,description")};
    // The description is the same for all payees, so it is prepared once. Each comma becomes one
    // blank before the text is padded to 30.
    const QString description = PadToWidth(30, csvField(m_description));
    for (const BankPayee &p : payees.payees)
        out << csvLine({QString::number(p.nommer),
                        AmountTextInField(p.cents, 16, QLatin1Char('0'), BankField::Amount, payeeLabel(p)),
                        description});
    return out;
}

QString procardMissingMessage()
{
    return QStringLiteral("Filename or some fields are empty. Please complete.");
}

bool CreateProcardPayrollFile(PaySheetRecords &records, const ProcardPageTexts &page, BankFileUi &ui)
{
    const ProcardPayrollFile format(page.description);
    // The empty list means that no text besides the file name is named as required, so the
    // description is not among them.
    return BankFile(format, {QStringLiteral(
                                 "Create a pay file for PROCARD CSV format?. Only ProCard marked employees "
                                 "and employees marked \"paid\" (Betaal) will be included."),
                             page.fileName,
                             {},
                             procardMissingMessage(),
                             QStringLiteral("Inligting suksesvol uitgevoer")})
        .write(records, ui);
}

} // namespace payslips::bank
