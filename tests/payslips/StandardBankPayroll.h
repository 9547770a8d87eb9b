#pragma once

// The payroll of the Standard Bank and NAMPAY golden files: the five employees of the ABSA
// payroll and two more.
//   6 VAN WYK L, bank, 250.75, branch 051001, account "1234 567 8901"
//   7 BOTHA T, cash, 300.00
// Its bank payees are 1, 5 and 6: 1234.50 + 10.00 + 250.75 = 1495.25.

#include "BankPayroll.h"

#include "payslips/logic/bank/StandardBankCats.h"

#include "platform/core/Codec.h"
#include "support/TestSupport.h"

#include <QDir>

namespace bankfixture {

class StandardBankPayroll : public BankPayroll
{
protected:
    void SetUp() override
    {
        BankPayroll::SetUp();
        addEmployee({6, QStringLiteral("VAN WYK L"), QStringLiteral("Bankoorplasing"),
                     QStringLiteral("Betaal"), 250.75, QStringLiteral("051001"),
                     QStringLiteral("1234 567 8901"), QString(), QStringLiteral("Kantoor")});
        addEmployee({7, QStringLiteral("BOTHA T"), QStringLiteral("Kontantuitbetaling"),
                     QStringLiteral("Betaal"), 300.00, QStringLiteral("632005"), QStringLiteral("5555555555"),
                     QString(), QStringLiteral("Kantoor")});
        openTables();
    }

    static payslips::bank::CatsPageTexts catsPage()
    {
        return {today(), QStringLiteral("January transfers"), QStringLiteral("Salary / Wage"),
                QStringLiteral("KLEINPLAAS SALARIS"), QStringLiteral("Cats.txt")};
    }

    QString inPayroll(const QString &name) const { return QDir(payroll).filePath(name); }

    // The file's lines, each checked to end in CR LF.
    static QStringList linesOf(const QString &path)
    {
        const QByteArray bytes = testsupport::readFile(path);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << "every line ends in CR LF";
        return platform::core::decodeLines(bytes);
    }
};

} // namespace bankfixture
