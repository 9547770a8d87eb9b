#pragma once

// The reports of the processing wizard's page "Verslae": the coin analysis, the pay-period
// summary and the payment lists per pay method. Their rows are read first as plain data, then
// laid out on A4 with 10 mm margins.
//
//   const payrun::reports::Company company = payrun::reports::readCompany(*Formdata);
//   const auto cash = payrun::reports::payees(*Formdata, payrun::reports::PayeeList::Cash);
//   PreviewWindow(payrun::reports::payeeListReport(PayeeList::Cash, name, company, cash)).exec();

#include "payrun/logic/PeriodSummary.h"

#include "platform/report/Document.h"
#include "platform/report/Engine.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class TFormdata;

namespace payrun::reports {

// The company record as the reports print it.
struct Company
{
    QString name, address1, address2, postalCode, telephone, fax;
    QString banker, bankAddress1, bankAddress2;
    QString firstGroup, lastGroup;
    QDate begin, end;                                                 // BPerDatum, EPerDatum
    std::array<double, 14> coins{};                                   // R200 ... 1c, in rand
    double coinTotal = 0;                                             // Kleingeldtotaal
    double cash = 0, cheque = 0, bank = 0, net = 0, cashEarnings = 0; // Gnote, Tjek, Bankoorp, Net, Knt
};
Company readCompany(TFormdata &dm);

enum class PayeeList
{
    EWallet, // "eWallet"
    Cheque,  // "Tjekbetaling"
    Cash,    // "Kontantuitbetaling"
};

struct Payee
{
    int number = 0;
    QString name, group;
    double amount = 0; // BSTAAT.Bedrag
};

// The paid payees of the pay method within FIRMA's employee-number and work-group ranges, from
// the data module's payee list (reopened).
QList<Payee> payees(TFormdata &dm, PayeeList list);

struct BankTransfer
{
    int number = 0;
    QString name, bank, branch, account, accountType;
    double amount = 0;
};

// The banks of Bank.db in the payroll folder, in table order; a missing table raises.
QStringList banks(const QString &payrollFolder);

// The paid bank-transfer payees within FIRMA's ranges whose employee's Bank is `bank`.
QList<BankTransfer> bankTransfers(TFormdata &dm, const QString &bank);

struct AccountLine
{
    QString description;
    double debit = 0, credit = 0;
};
// REKENING in its order.
QList<AccountLine> accountLines(TFormdata &dm);

// The figures of the summary's statutory lines, as text.
struct SummaryFigures
{
    QString teluif, telsdl, spayuif, spaysdl, slevuif, slevsdl;
};
SummaryFigures summaryFigures(); // from payrun::periodSummary

using platform::report::Document;
using Options = platform::report::RunOptions;

Document coinAnalysisReport(const QString &payrollName, const Company &company, const Options &options = {});
Document periodSummaryReport(const QString &payrollName, const Company &company,
                             const QList<AccountLine> &lines, const SummaryFigures &figures,
                             const Options &options = {});
Document payeeListReport(PayeeList list, const QString &payrollName, const Company &company,
                         const QList<Payee> &rows, const Options &options = {});
Document bankTransferReport(const QString &payrollName, const Company &company, const QString &bank,
                            const QList<BankTransfer> &rows, const Options &options = {});

// The history summaries of the period-summary window: REKENING's lines with their numbers.
struct NumberedLine
{
    int number = 0;
    QString description;
    double debit = 0, credit = 0;
};
QList<NumberedLine> numberedLines(TFormdata &dm);
Document mainSummaryReport(const QString &payrollName, const QString &companyName, const QDate &begin,
                           const QDate &end, const QList<NumberedLine> &lines, const Options &options = {});
Document employeeSummaryReport(const QString &payrollName, const QString &companyName, const QDate &begin,
                               const QDate &end, int employee, const QString &name,
                               const QList<NumberedLine> &lines, const Options &options = {});

// The six lines of the declaration under the cash list.
const QStringList &cashDeclaration();

// The boxes of page "Verslae".
struct Choices
{
    bool coins = true;      // "Kleingeld"
    bool summary = true;    // "Opsomming"
    bool eWallet = false;   // "eWallet"
    bool cheque = false;    // "Tjeklys"
    bool cash = true;       // "Kontantlys"
    bool transfers = false; // "Oorplasingslys"
};

struct Printer
{
    // Creates the coin-analysis window and shows it without waiting; the window lives as long
    // as what it returns.
    std::function<std::shared_ptr<void>()> coinAnalysis;
    // Shows a report in the preview and returns when it is closed.
    std::function<void(const Document &)> preview;
    SummaryProgress *progress = nullptr;
    Options options;
};

// The chosen reports in order, over the pay sheet as the wizard's selection filters it; the
// summary is computed in one unit of work over BSTAAT, REKENING and FIRMA. An error stops the
// remaining reports and is raised.
void printRunReports(TFormdata &dm, const QString &payrollName, const Choices &choices,
                     const Printer &printer);

} // namespace payrun::reports
