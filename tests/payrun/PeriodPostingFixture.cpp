/*
 * Prepares a company, three periods and a logged-in user for posting tests, runs the posting
 * through its command, and reads the tables back for comparison. SetUp and TearDown both reset the
 * shared shell state, so no test sees the access level or flags of another. The helpers that
 * change or read tables open their own Table on the payroll folder and do not use the data
 * module's cursors, so the checks see what is stored. A test changes its payroll first, then calls
 * post(), then compares rows() or everything().
 */
#include "PeriodPostingFixture.h"

#include "payrun/forms/PeriodPostingCommand.h"

#include "data/logic/PaySheetState.h"
#include "data/logic/ShellState.h"

#include "platform/db/Table.h"

void PeriodPostingRun::SetUp()
{
    PayRunFixture::SetUp();
    data::shellState.reset();
    // Level 3 is the one that gets through; the refusal test expects levels 1, 2 and 4 to be
    // turned away.
    data::shellState.AccessLevel = 3;
    data::shellState.Gebruiker = QStringLiteral("Betaalmeester");
    data::loadPayLineFlags(payroll); // as the pay-sheet screen does when it opens
    setCompany({{QStringLiteral("Periode"), 3},
                {QStringLiteral("BPerDatum"), QDate(2024, 4, 1)},
                {QStringLiteral("EPerDatum"), QDate(2024, 4, 30)}});
    addPeriod(1, QDate(2024, 2, 1), QDate(2024, 2, 29), "JA");
    addPeriod(2, QDate(2024, 3, 1), QDate(2024, 3, 31), "JA");
    // The mark is left at its default "NEE", so period 3 is still to be posted while 1 and 2 are
    // marked "JA".
    addPeriod(3, QDate(2024, 4, 1), QDate(2024, 4, 30));
}

void PeriodPostingRun::TearDown()
{
    data::shellState.reset();
    PayRunFixture::TearDown();
}

void PeriodPostingRun::addPeriod(int number, const QDate &begin, const QDate &end, const char *posted,
                                 const Row &more)
{
    addRow(QStringLiteral("PERIODES.DB"), Row{{QStringLiteral("Periodenr"), number},
                                              {QStringLiteral("Begindatum"), begin},
                                              {QStringLiteral("Einddatum"), end},
                                              {QStringLiteral("Opdateer"), QString::fromLatin1(posted)}} +
                                              more);
}

void PeriodPostingRun::setPeriodPosted(int number, const char *posted)
{
    platform::db::Table t(payroll, QStringLiteral("PERIODES.DB"));
    t.open();
    // The row must exist. A failed ASSERT ends this helper but not the test that called it.
    ASSERT_TRUE(t.locate({QStringLiteral("Periodenr")}, {number}));
    t.edit();
    t.fieldByName(QStringLiteral("Opdateer")).setAsString(QString::fromLatin1(posted));
    t.post();
}

void PeriodPostingRun::removePeriodsAfter(int number)
{
    platform::db::Table t(payroll, QStringLiteral("PERIODES.DB"));
    t.open();
    // next() runs only for a row that is kept. After a delete the loop looks at the current record
    // again, so neighbouring rows that both have to go are both seen.
    for (t.first(); !t.eof();) {
        if (t.fieldByName(QStringLiteral("Periodenr")).asInteger() > number)
            t.deleteRecord();
        else
            t.next();
    }
}

void PeriodPostingRun::removeEmployee(int nommer)
{
    for (const char *table : {"BSTAAT.DB", "AANSTEL.DB"}) {
        platform::db::Table t(payroll, QString::fromLatin1(table));
        t.open();
        // Repeats until no row matches, so it also does nothing quietly for a number that is not
        // there; the refusal test relies on that after each case.
        while (t.locate({QStringLiteral("Nommer")}, {nommer}))
            t.deleteRecord();
    }
}

// Builds a new command for each call, but the recording screen belongs to the fixture and keeps
// adding up, so a test that counts over several postings has to reset it.
payrun::PostingResult PeriodPostingRun::post(std::function<void()> beforeCommit)
{
    payrun::PeriodPostingCommand command(*dm, screen);
    command.beforeCommit = std::move(beforeCommit);
    return command.run();
}

// Values stay as QVariant, so a test can still tell a null field from a stored 0. The map is
// ordered by field name, not by column.
QList<QVariantMap> PeriodPostingRun::rows(const char *table) const
{
    platform::db::Table t(payroll, QString::fromLatin1(table));
    t.open();
    QList<QVariantMap> all;
    for (t.first(); !t.eof(); t.next()) {
        QVariantMap row;
        for (int i = 0; i < t.fieldCount(); ++i)
            row.insert(t.field(i).name(), t.field(i).value());
        all << row;
    }
    return all;
}

// No match gives an empty list; value(0) on that is an empty map whose fields read as "" or 0.
QList<QVariantMap> PeriodPostingRun::rowsOf(const char *table, const char *field, const QVariant &value) const
{
    QList<QVariantMap> found;
    for (const QVariantMap &row : rows(table))
        if (row.value(QString::fromLatin1(field)) == value)
            found << row;
    return found;
}

QStringList PeriodPostingRun::everything() const
{
    QStringList all;
    // AANSTEL.DB is part of the posting's unit but is left out of this comparison.
    for (const char *table : {"BSTAAT.DB", "REKENING.DB", "FIRMA.DB", "PERIODES.DB", "TRSAKSIE.DB",
                              "SKULD2.DB", "LEAVE.DB", "BSTAAT1.DB"}) {
        all << QString::fromLatin1(table);
        all += dump(table);
    }
    return all;
}
