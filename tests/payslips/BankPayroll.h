#pragma once

// The payroll of the ABSA golden files: five employees on the pay sheet, the data module's pay
// sheet open with the employee master following it, and recorders for the page.
//   1 MÜLLER J, bank, 1234.50, branch 250655, account "62 1234-5678", Verw20 REF-0001, Wingerd
//   2 DLAMINI S, cash, 500.00
//   3 NEL P, bank, "Betaal nie"
//   4 FOURIE K, bank, 0.00
//   5 SMITH A, bank, 10.00, branch 470010, account 1234567890, Kantoor

#include "payslips/logic/bank/AbsaFiles.h"
#include "payslips/logic/bank/BankFile.h"
#include "payslips/logic/bank/BankPayees.h"

#include "data/logic/PaySheetState.h"
#include "platform/core/Language.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "support/PayrollFixture.h"

#include <QDate>
#include <QDir>
#include <QStringList>

namespace bankfixture {

// Everything the writer asked and showed, one entry each: "question: ...", "Information: ...".
class RecordingUi : public payslips::bank::BankFileUi
{
public:
    bool askYesNo(const QString &question) override
    {
        shown << QStringLiteral("question: ") + question;
        return answer;
    }
    void message(payslips::bank::BankMessage kind, const QString &text) override
    {
        static const char *const names[] = {"Plain", "Information", "Warning", "Error"};
        shown << QString::fromLatin1(names[int(kind)]) + QStringLiteral(": ") + text;
    }
    void setResultBoxes(const QString &count, const QString &amountInCents) override
    {
        boxes = {count, amountInCents};
    }

    // The messages after the question.
    QStringList messages() const { return shown.mid(1); }

    bool answer = true;
    QStringList shown;
    QStringList boxes{QStringLiteral("old count"), QStringLiteral("old amount")};
};

// The memo, bar and marker boxes of the ABSA page as one transcript.
class RecordingOutput : public payslips::bank::AbsaCheckOutput
{
public:
    void clearMemo() override { log << QStringLiteral("clear"); }
    void appendToMemo(const QString &line) override { log << QStringLiteral("line ") + line; }
    void startProgress(int maximum) override { log << QStringLiteral("start %1").arg(maximum); }
    void stepProgress() override { log << QStringLiteral("step"); }
    void marker(const QString &text) override { log << QStringLiteral("box ") + text; }

    QStringList log;
};

inline QDate today()
{
    return QDate(2024, 3, 25);
}

class BankPayroll : public DataModuleTest
{
protected:
    // Only the three tables the writers read, copied from the template set: a whole payroll
    // takes half a second a test.
    void SetUp() override
    {
        data::resetSharedState();
        payroll = QDir(dir.path()).filePath(QStringLiteral("Payroll"));
        QDir().mkpath(payroll);
        for (const char *table : {"FIRMA", "BSTAAT", "AANSTEL"})
            platform::db::TableFiles::copy(fixture::templateHome(),
                                           QString::fromLatin1(table) + QStringLiteral(".db"), payroll);
        dm = std::make_unique<TFormdata>();
        dm->setPayrollFolder(payroll);
        platform::core::setEnglish(false);
        data::paySheetState.PayLineFlags[1].money = 1; // earning line 1 is paid in money
        setCompany({{QStringLiteral("FirmaNaam"), QStringLiteral("Kleinplaas Boerdery")},
                    {QStringLiteral("Afronding"), QStringLiteral("01c")},
                    {QStringLiteral("Afronding1"), QStringLiteral("Na Bo")},
                    {QStringLiteral("Bankrek"), QStringLiteral("4071234567")},
                    {QStringLiteral("Banktak"), QStringLiteral("632005")}});
        addEmployee({1, QStringLiteral("M\u00dcLLER J"), QStringLiteral("Bankoorplasing"),
                     QStringLiteral("Betaal"), 1234.50, QStringLiteral("250655"),
                     QStringLiteral("62 1234-5678"), QStringLiteral("REF-0001"), QStringLiteral("Wingerd")});
        addEmployee({2, QStringLiteral("DLAMINI S"), QStringLiteral("Kontantuitbetaling"),
                     QStringLiteral("Betaal"), 500.00, QStringLiteral("051001"), QStringLiteral("10203040"),
                     QString(), QStringLiteral("Wingerd")});
        addEmployee({3, QStringLiteral("NEL P"), QStringLiteral("Bankoorplasing"),
                     QStringLiteral("Betaal nie"), 800, QStringLiteral("632005"),
                     QStringLiteral("9876543210"), QString(), QStringLiteral("Wingerd")});
        addEmployee({4, QStringLiteral("FOURIE K"), QStringLiteral("Bankoorplasing"),
                     QStringLiteral("Betaal"), 0, QStringLiteral("632005"), QStringLiteral("1111111111"),
                     QString(), QStringLiteral("Wingerd")});
        addEmployee({5, QStringLiteral("SMITH A"), QStringLiteral("Bankoorplasing"), QStringLiteral("Betaal"),
                     10.00, QStringLiteral("470010"), QStringLiteral("1234567890"), QString(),
                     QStringLiteral("Kantoor")});
        openTables();
    }
    void TearDown() override
    {
        platform::core::setEnglish(false);
        DataModuleTest::TearDown();
    }

    struct Employee
    {
        int nommer;
        QString name;
        QString method;
        QString betaal;
        double net;
        QString branch;
        QString account;
        QString verw20;
        QString workGroup;
    };

    // A pay-sheet record whose net pay is `net` and its employee master record.
    void addEmployee(const Employee &e, bool master = true)
    {
        addRow(QStringLiteral("BSTAAT.DB"), {{QStringLiteral("Nommer"), e.nommer},
                                             {QStringLiteral("Naam"), e.name},
                                             {QStringLiteral("Werkspan"), e.workGroup},
                                             {QStringLiteral("Betaal"), e.betaal},
                                             {QStringLiteral("Betaalmetode"), e.method},
                                             {QStringLiteral("Hoev1"), 1.0},
                                             {QStringLiteral("Tarief1"), e.net}});
        if (master)
            addRow(QStringLiteral("AANSTEL.DB"),
                   {{QStringLiteral("Nommer"), e.nommer},
                    {QStringLiteral("Van & voorletters"), e.name},
                    {QStringLiteral("Betaalmetode"), e.method},
                    {QStringLiteral("Taknommer"), e.branch},
                    {QStringLiteral("Bankrekeningnr"), e.account},
                    {QStringLiteral("Tipe rekening"), QStringLiteral("Lopende rekening")},
                    {QStringLiteral("Bank"), QStringLiteral("ABSA")},
                    {QStringLiteral("Verw20"), e.verw20}});
    }

    // The company record, the pay sheet and the employee master following it, as the pay-sheet
    // screen keeps them.
    void openTables()
    {
        dm->closeAll();
        dm->Tablemagt.open();
        dm->Table16.open();
        dm->Table12.setMasterLink(&dm->Table16, {QStringLiteral("Nommer")}, {QStringLiteral("Nommer")});
        dm->Table12.open();
    }

    // Sets one field of the pay-sheet or master record of an employee.
    void change(platform::db::Dataset &table, int nommer, const QString &field, const QVariant &value)
    {
        dm->Table16.setFiltered(false);
        ASSERT_TRUE(dm->Table16.locate({QStringLiteral("Nommer")}, {nommer}));
        table.edit();
        table.fieldByName(field).setValue(value);
        table.post();
    }

    // Sets an employee master field in the table file, past the data module's record rules, as a
    // release before their number checks could have stored it.
    void storeEarlier(int nommer, const QString &field, const QVariant &value)
    {
        {
            platform::db::Table t(payroll, QStringLiteral("AANSTEL.DB"));
            t.open();
            ASSERT_TRUE(t.locate({QStringLiteral("Nommer")}, {nommer}));
            t.edit();
            t.fieldByName(field).setValue(value);
            t.post();
        }
        dm->Table12.refresh();
    }

    void goTo(int nommer) { ASSERT_TRUE(dm->Table16.locate({QStringLiteral("Nommer")}, {nommer})); }
    int current() { return dm->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(); }

    payslips::bank::PaySheetRecords records() { return payslips::bank::bankRecords(*dm); }
};

} // namespace bankfixture
