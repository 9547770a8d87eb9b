// The debt-account printouts of the pay sheet: the text statement RSTAAT.TXT.

#include "paysheet/logic/AccountStatement.h"

#include "platform/core/Language.h"
#include "platform/core/RegionalSettings.h"
#include "support/GoldenFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using paysheet::AccountStatement;
using paysheet::StatementEntry;
using paysheet::StatementHolder;

namespace {

// Two employees on account "Lening": a description of 30 characters, a name with an e circumflex
// and an amount of 11 characters.
AccountStatement twoHolders(bool all)
{
    AccountStatement s;
    s.firmaNaam = QStringLiteral("Korvel Boerdery (Edms) Bpk");
    s.account = QStringLiteral("Lening");
    s.allEmployees = all;
    StatementHolder jan{7, QStringLiteral("Jan Snoeisk\u00ear"), 250.0, {}};
    jan.entries << StatementEntry{{2024, 3, 5},
                                  QStringLiteral("LN001"),
                                  QStringLiteral("Lening vir dakherstel en verf!"),
                                  500.0,
                                  0}
                << StatementEntry{
                       {2024, 3, 20}, QStringLiteral("BET"), QStringLiteral("Paaiement"), 0, 250.0};
    s.holders << jan;
    if (all) {
        StatementHolder maria{12, QStringLiteral("Maria Botha"), 12345678.90, {}};
        maria.entries << StatementEntry{
            {2024, 3, 1}, QStringLiteral("OORGEDRA"), QStringLiteral("Oorgedra"), 12345678.90, 0};
        s.holders << maria;
    }
    return s;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class AccountPrintouts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = platform::core::RegionalSettings::current();
        platform::core::RegionalSettings dates;
        dates.shortDateFormat = QStringLiteral("dd/MM/yyyy");
        platform::core::RegionalSettings::setCurrent(dates);
        platform::core::setEnglish(false);
    }
    void TearDown() override
    {
        platform::core::RegionalSettings::setCurrent(saved);
        platform::core::setEnglish(false);
    }
    platform::core::RegionalSettings saved;
    QTemporaryDir dir;
};

TEST_F(AccountPrintouts, TextStatementMatchesTheHandWrittenFiles)
{
    const struct
    {
        bool all;
        const char *golden;
    } cases[] = {{true, "paysheet/RSTAAT-all.txt"}, {false, "paysheet/RSTAAT-one.txt"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        const QString path = paysheet::writeAccountStatement(dir.path(), twoHolders(c.all));
        EXPECT_TRUE(path.endsWith(QStringLiteral("/RSTAAT.TXT")));
        EXPECT_TRUE(testsupport::matchesGolden(readAll(path), QString::fromUtf8(c.golden)));
    }
}

TEST_F(AccountPrintouts, LedgerLinesAreSeventyCharactersWhenTheAmountsFit)
{
    const QStringList lines = paysheet::accountStatementLines(twoHolders(true));
    EXPECT_EQ(lines[7].size(), 70);
    EXPECT_EQ(lines[8].size(), 70);
    EXPECT_EQ(lines[13].size(), 71); // 12345678.90 takes one more
}

TEST_F(AccountPrintouts, EnglishInterfaceGivesEnglishHeadings)
{
    platform::core::setEnglish(true);
    const QStringList lines = paysheet::accountStatementLines(twoHolders(false));
    EXPECT_EQ(lines[5].toStdString(), "7 Jan Snoeisk\u00earBalance :       250.00");
    EXPECT_EQ(lines[6].toStdString(),
              "Date      Reference      Description                  Debit    Credit ");
}
