/*
 * Exercises the rules that the data module's tables apply to payroll records: defaults on append,
 * checks at post, deletes that carry over to notes, and calculated fields. A test puts rows into
 * the payroll files with addRow or through the module's own tables, then reads the outcome from
 * those tables or from a separate Table on the same file. Several rules depend on state outside
 * the record, namely dm->today, the language switch, employeeState and paySheetState, so it is set
 * before the post, refresh or open that uses it. A missing key number aborts the post and drops
 * the new record, while a malformed account or tax number raises a DbError and leaves the record
 * in edit.
 */
#include "support/PayrollFixture.h"

#include "platform/core/Language.h"

#include <QTime>

using platform::db::Abort;
using platform::db::DatasetState;

namespace {

// Stores one employee through the module's Table12, so its append and post rules run, unlike a row
// written with addRow. Table12 must already be open. The new record is still the current one
// afterwards, and callers read its calculated fields or edit it without searching for it first.
void appendEmployee(TFormdata &dm, int nommer, const QList<std::pair<QString, QVariant>> &values)
{
    dm.Table12.append();
    // The number has to be set before the post, because a post without it aborts and discards the
    // record.
    dm.Table12.fieldByName(QStringLiteral("Nommer")).setAsInteger(nommer);
    // These values are written after the append defaults, so a test can replace one, for example
    // the default Geboortedatum.
    for (const auto &[field, value] : values)
        dm.Table12.fieldByName(field).setValue(value);
    dm.Table12.post();
}

} // namespace

TEST_F(DataModuleTest, NewEmployeeDefaultsAndSilentDropWithoutNumber)
{
    // A fixed today makes the default birth date predictable.
    dm->today = [] { return QDate(2024, 3, 1); };
    dm->Table12.open();
    dm->Table12.append();
    const auto text = [this](const char *f) {
        return dm->Table12.fieldByName(QString::fromUtf8(f)).asString();
    };
    const auto flag = [this](const char *f) {
        return dm->Table12.fieldByName(QString::fromUtf8(f)).asBoolean();
    };
    EXPECT_EQ(text("LBS"), QStringLiteral("Ongeregistreer"));
    EXPECT_EQ(text("WVF"), QStringLiteral("Geregistreer"));
    EXPECT_EQ(text("Vakbond"), QStringLiteral("Ongeregistreer"));
    EXPECT_EQ(text("Betaalmetode"), QStringLiteral("Kontantuitbetaling"));
    EXPECT_EQ(text("Aktief"), QStringLiteral("Aktief"));
    EXPECT_EQ(text("Taalvoorkeur"), QStringLiteral("Afrikaans"));
    // The default birth date lies 7670 days, just under 21 years, before today: 1 March 2024 gives
    // 2 March 2003.
    EXPECT_EQ(dm->Table12.fieldByName(QStringLiteral("Geboortedatum")).asDate(),
              QDate(2024, 3, 1).addDays(-7670));
    EXPECT_TRUE(flag("Recruited") && flag("Equity"));
    EXPECT_FALSE(flag("Terminated") || flag("Promoted") || flag("Permanent") || flag("Trained") ||
                 flag("Disabled"));
    // Checked apart from the value, since a null flag could also read as false: the default must
    // really be stored in the field.
    EXPECT_FALSE(dm->Table12.fieldByName(QStringLiteral("Disabled")).isNull());

    // No Nommer was entered. The post ends in Abort, and the half-filled record is thrown away
    // instead of staying in edit, so the table is back in Browse with no rows.
    EXPECT_THROW(dm->Table12.post(), Abort);
    EXPECT_EQ(dm->Table12.state(), DatasetState::Browse);
    EXPECT_EQ(dm->Table12.recordCount(), 0);
}

// Posting an employee calls the FormIndiens hook once. An exception from the hook must not reach
// the caller or undo the post, because the record counts as stored whatever the screen does.
TEST_F(DataModuleTest, EmployeePostRunsTheEmployeeScreenRefreshAndIgnoresItsError)
{
    int runs = 0;
    data::employeeState.FormIndiens = [&runs] {
        ++runs;
        throw std::runtime_error("refresh failed");
    };
    dm->Table12.open();
    EXPECT_NO_THROW(appendEmployee(*dm, 1, {}));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(dm->Table12.recordCount(), 1);
    // The hook holds a reference to the local counter and lives in shared state, so it is taken
    // out before the counter goes out of scope. The next post also shows that an empty hook is
    // accepted.
    data::employeeState.FormIndiens = nullptr;
    EXPECT_NO_THROW(appendEmployee(*dm, 2, {}));
}

TEST_F(DataModuleTest, DeletingAnEmployeeDeletesOnlyThatEmployeesNotes)
{
    // Employee 2 gets two notes, so a delete that stopped after the first match would show up as a
    // count of 1.
    for (int k : {1, 2, 2, 3})
        addRow(QStringLiteral("AANSTEL1.DB"),
               {{"Kloknr", k}, {"Onderwerp", QStringLiteral("Nota %1").arg(k)}});
    dm->Table12.open();
    appendEmployee(*dm, 1, {});
    appendEmployee(*dm, 2, {});
    appendEmployee(*dm, 3, {});
    // Counts through its own Table on the notes file, so the result depends neither on whether
    // Table17 is open nor on which records it shows. The comparison adds 1 for a match and 0
    // otherwise.
    const auto notesOf = [this](int k) {
        platform::db::Table t(payroll, QStringLiteral("AANSTEL1.DB"));
        t.open();
        int n = 0;
        for (t.first(); !t.eof(); t.next())
            n += t.fieldByName(QStringLiteral("Kloknr")).asInteger() == k;
        return n;
    };

    // Notes object closed.
    ASSERT_TRUE(dm->Table12.findKey({QStringLiteral("Aktief"), 2}));
    dm->Table12.deleteRecord();
    EXPECT_EQ(notesOf(2), 0);
    EXPECT_EQ(notesOf(1), 1);
    EXPECT_EQ(notesOf(3), 1);

    // Notes object open and in the middle of an edit.
    dm->Table17.open();
    // The key is the status followed by the number. The status matches because appendEmployee
    // leaves the default "Aktief" in place.
    ASSERT_TRUE(dm->Table12.findKey({QStringLiteral("Aktief"), 3}));
    // The unfinished edit must neither block the employee's delete nor be written back afterwards,
    // which would bring the note of employee 3 back.
    dm->Table17.edit();
    dm->Table17.fieldByName(QStringLiteral("Onderwerp")).setAsString(QStringLiteral("half-typed"));
    dm->Table12.deleteRecord();
    EXPECT_EQ(notesOf(3), 0);
    EXPECT_EQ(notesOf(1), 1);
    EXPECT_EQ(dm->Table12.recordCount(), 1);
}

// The notes may go only if the employee goes. If they were deleted first and the employee's delete
// was then refused, an employee would remain whose notes are lost.
TEST_F(DataModuleTest, AnEmployeeDeleteThatFailsKeepsTheNotes)
{
    addRow(QStringLiteral("AANSTEL1.DB"), {{"Kloknr", 2}, {"Onderwerp", QStringLiteral("Nota")}});
    dm->Table12.open();
    appendEmployee(*dm, 2, {});
    // Positions Table12 on the record before the other table changes it, so that the copy held
    // here is out of date when the delete is tried.
    ASSERT_TRUE(dm->Table12.findKey({QStringLiteral("Aktief"), 2}));
    {
        // Another workstation changes the employee after this one read it: the delete is refused.
        platform::db::Table other(payroll, QStringLiteral("AANSTEL.DB"));
        other.open();
        // With the index on Nommer alone, findKey takes just the number, without the status that
        // Table12's key starts with.
        other.setIndexFieldNames({QStringLiteral("Nommer")});
        ASSERT_TRUE(other.findKey({2}));
        other.edit();
        other.fieldByName(QStringLiteral("Werksure")).setAsFloat(40);
        other.post();
    }
    // The stored row no longer matches the one Table12 read, so the delete fails with
    // RecordChanged, and both the employee and the note must still be there.
    EXPECT_THROW(dm->Table12.deleteRecord(), platform::db::RecordChanged);
    platform::db::Table notes(payroll, QStringLiteral("AANSTEL1.DB"));
    notes.open();
    EXPECT_EQ(notes.recordCount(), 1);
    EXPECT_EQ(dm->Table12.recordCount(), 1);
}

// An employee who turns 65 before the tax year ends is given the age at that year end, not
// today's. Born 10 March 1959, the employee is about 64.98 on 1 March 2024, yet the field shows
// 65.97. An age above 99 and a missing birth date both give 0.
TEST_F(DataModuleTest, EmployeeAgeCountsSixtyFiveForTheWholeTaxYear)
{
    dm->Table12.open();
    appendEmployee(*dm, 1, {{"Geboortedatum", QDate(1959, 3, 10)}});
    // In the last case the 99th birthday itself is already over the limit: 36160 days / 365.25 is
    // about 99.0007.
    const struct
    {
        QDate today;
        double age;
    } cases[] = {
        {QDate(2024, 3, 1), 24097 / 365.25}, // at 28 Feb 2025, about 65.97
        // The tax year ends 28 Feb 2024, before the 65th birthday: the age of today.
        {QDate(2024, 2, 1), QDate(1959, 3, 10).daysTo(QDate(2024, 2, 1)) / 365.25},
        {QDate(2058, 3, 10), 0}, // above 99
    };
    for (const auto &c : cases) {
        dm->today = [&c] { return c.today; };
        // The record itself does not change between cases, so the refresh is what makes Ouderdom1
        // be worked out again with the new today.
        dm->Table12.refresh();
        EXPECT_NEAR(dm->Table12.fieldByName(QStringLiteral("Ouderdom1")).asFloat(), c.age, 1e-9)
            << c.today.toString(Qt::ISODate).toStdString();
    }
    // Replaces the function that refers to an element of cases with one that captures nothing.
    dm->today = [] { return QDate(2024, 3, 1); };
    appendEmployee(*dm, 2, {});
    dm->Table12.edit();
    // Append fills in a birth date, so an empty one can only be had by clearing it in a later
    // edit.
    dm->Table12.fieldByName(QStringLiteral("Geboortedatum")).clear();
    dm->Table12.post();
    EXPECT_EQ(dm->Table12.fieldByName(QStringLiteral("Ouderdom1")).asFloat(), 0);
}

// The first six digits of the ID number are read as year, month and day: 590310 stands for 10
// March 1959. IDGebore stays empty when they agree with Geboortedatum and otherwise holds a
// message in the current language.
TEST_F(DataModuleTest, IdNumberAgainstDateOfBirthInBothLanguages)
{
    dm->Table12.open();
    appendEmployee(*dm, 1, {{"Geboortedatum", QDate(1959, 3, 10)}, {"ID nommer", "5903105009087"}});
    const struct
    {
        QDate birth;
        bool eng;
        const char *text;
    } cases[] = {
        {QDate(1959, 3, 10), false, ""},
        {QDate(1959, 3, 10), true, ""},
        {QDate(1959, 3, 11), false, "ID korrespondeer nie met die geboortedatum nie !"},
        {QDate(1959, 3, 11), true, "ID number does not correspond with date of birth !"},
        {QDate(2005, 1, 2), true, "ID number does not correspond with date of birth !"},
    };
    for (const auto &c : cases) {
        // The message text is made when the field is calculated, so the language is chosen before
        // the post.
        platform::core::setEnglish(c.eng);
        dm->Table12.edit();
        dm->Table12.fieldByName(QStringLiteral("Geboortedatum")).setAsDate(c.birth);
        dm->Table12.post();
        EXPECT_EQ(dm->Table12.fieldByName(QStringLiteral("IDGebore")).asString(), QString::fromUtf8(c.text))
            << c.birth.toString(Qt::ISODate).toStdString() << " " << c.eng;
    }
    // The birth date is still 2 January 2005 from the last case. The six digits 050102 match it,
    // which shows that the two-digit year 05 is accepted for 2005 and that the rest of the number
    // is not needed for the comparison.
    dm->Table12.edit();
    dm->Table12.fieldByName(QStringLiteral("ID nommer")).setAsString(QStringLiteral("050102"));
    dm->Table12.post();
    EXPECT_EQ(dm->Table12.fieldByName(QStringLiteral("IDGebore")).asString(), QString());
}

// The bank files carry the account and branch digit by digit and the certificate files the ten
// digits of the tax number: a letter for a digit, or a tax number that lost its leading zero,
// is refused when the record is stored, and the record stays in edit with what was typed.
TEST_F(DataModuleTest, AccountBranchAndTaxNumbersAreCheckedWhenStored)
{
    dm->Table12.open();
    appendEmployee(*dm, 1, {});
    // Several refused values hold the capital letter O or S in place of 0 or 5. In an account
    // number a space or hyphen between digits is accepted, but a leading hyphen or a slash is not.
    // A tax number may be empty, but otherwise needs exactly ten digits, so 9 and 11 digits both
    // fail.
    const struct
    {
        const char *field;
        const char *value;
        bool eng;
        const char *refusal; // empty: stored
    } cases[] = {
        {"Bankrekeningnr", "62012345678", false, ""},
        {"Bankrekeningnr", "62 1234-5678", false, ""},
        {"Bankrekeningnr", "62O12345678", false, "Rekeningnommer mag slegs syfers bevat"},
        {"Bankrekeningnr", "62O12345678", true, "Account number may contain digits only"},
        {"Bankrekeningnr", "-6212345678", true, "Account number may contain digits only"},
        {"Bankrekeningnr", "62/1234", true, "Account number may contain digits only"},
        {"Taknommer", "632005", false, ""},
        {"Taknommer", "63200S", false, "Taknommer mag slegs syfers bevat"},
        {"Taknommer", "63200S", true, "Branch code may contain digits only"},
        {"Belasting nr", "0123456789", false, ""},
        {"Belasting nr", "123456789", false, "Belastingnommer moet tien syfers wees"},
        {"Belasting nr", "01234567890", true, "Tax number must be ten digits"},
        {"Belasting nr", "012345678O", true, "Tax number must be ten digits"},
        {"Belasting nr", "", true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        platform::core::setEnglish(c.eng);
        const QString field = QString::fromUtf8(c.field);
        // Kept so that the cancel at the end can be shown to bring back the last stored value,
        // which may come from an earlier case.
        const QString before = dm->Table12.fieldByName(field).asString();
        dm->Table12.edit();
        dm->Table12.fieldByName(field).setAsString(QString::fromUtf8(c.value));
        if (*c.refusal == 0) {
            EXPECT_NO_THROW(dm->Table12.post());
            continue;
        }
        // Caught by hand because the message has to be compared too: it must name the right field
        // in the right language.
        try {
            dm->Table12.post();
            ADD_FAILURE() << "stored";
        } catch (const platform::db::DbError &e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.refusal));
        }
        // Unlike a post without an employee number, this refusal keeps the record open with the
        // typed text, so the user can correct it.
        EXPECT_EQ(dm->Table12.state(), DatasetState::Edit);
        EXPECT_EQ(dm->Table12.fieldByName(field).asString(), QString::fromUtf8(c.value));
        dm->Table12.cancel();
        EXPECT_EQ(dm->Table12.fieldByName(field).asString(), before);
    }
    platform::core::setEnglish(false);
    // A new employee is checked too; a value stored before the check is refused only once changed.
    dm->Table12.append();
    dm->Table12.fieldByName(QStringLiteral("Nommer")).setAsInteger(2);
    dm->Table12.fieldByName(QStringLiteral("Bankrekeningnr")).setAsString(QStringLiteral("4O51"));
    EXPECT_THROW(dm->Table12.post(), platform::db::DbError);
    dm->Table12.cancel();
    // Written straight to the file, this account number does not pass through Table12's check,
    // just like one stored before the check existed.
    addRow(QStringLiteral("AANSTEL.DB"), {{"Nommer", 3}, {"Bankrekeningnr", QStringLiteral("4O51")}});
    dm->Table12.refresh();
    // Searches by number alone, because this row was given no Aktief value for the usual key.
    ASSERT_TRUE(dm->Table12.locate({QStringLiteral("Nommer")}, {3}));
    dm->Table12.edit();
    // Only the name changes, so the faulty account number is left alone and the post goes through.
    // Otherwise an old record could not be edited at all until its number was corrected.
    dm->Table12.fieldByName(QStringLiteral("Van & voorletters")).setAsString(QStringLiteral("Dube L"));
    EXPECT_NO_THROW(dm->Table12.post());
}

// Follows one employee's calculated fields through three situations: zero Werksure, normal
// Werksure, and an open pay sheet to compare with.
TEST_F(DataModuleTest, EmployeeFiguresAndPayDifferenceWhileThePaySheetIsOpen)
{
    dm->Table12.open();
    appendEmployee(*dm, 1,
                   {{"Werksure", 0.0},
                    {"Benutting", 5.0},
                    {"Verlofopgehoop", 20.0},
                    {"BV", 3.0},
                    {"Verlofinkrement", 1.25},
                    {"Uurtarief", 10.0},
                    {"Datum indiens", QDate(2013, 10, 1)},
                    {"Bekwaamheid", 11},
                    {"Betroubaar", 22}});
    const auto value = [this](const char *f) {
        return dm->Table12.fieldByName(QString::fromUtf8(f)).asFloat();
    };
    // Werksure is 0 here, and Pers must still come out as a finite number.
    EXPECT_NEAR(value("Pers"), 500000, 1e-6);
    // Verlofopgehoop 20 less BV 3 leaves 17. Verlofbal adds the Verlofinkrement of 1.25 to that
    // and gives 18.25.
    EXPECT_DOUBLE_EQ(value("Beskikb"), 17);
    EXPECT_DOUBLE_EQ(value("Verlofbal"), 18.25);
    EXPECT_DOUBLE_EQ(value("evalpunt"), 3);
    // Employment from 1 October 2013 qualifies. The edit below moves the date one day back, to 30
    // September, and the flag turns false.
    EXPECT_TRUE(dm->Table12.fieldByName(QStringLiteral("ETICandidate")).asBoolean());
    // With no pay sheet open there is nothing to compare with, so the difference is null and not
    // 0, which would mean equal pay.
    EXPECT_TRUE(dm->Table12.fieldByName(QStringLiteral("Totaal")).isNull());

    dm->Table12.edit();
    dm->Table12.fieldByName(QStringLiteral("Werksure")).setAsFloat(160);
    dm->Table12.fieldByName(QStringLiteral("Datum indiens")).setAsDate(QDate(2013, 9, 30));
    dm->Table12.post();
    // Werksure 160 times Uurtarief 10.
    EXPECT_DOUBLE_EQ(value("Tot"), 1600);
    EXPECT_FALSE(dm->Table12.fieldByName(QStringLiteral("ETICandidate")).asBoolean());

    data::paySheetState.PayLineFlags[1].money = 1;
    dm->Table16.open();
    dm->Table16.append();
    dm->Table16.fieldByName(QStringLiteral("Nommer")).setAsInteger(1);
    dm->Table16.fieldByName(QStringLiteral("Hoev1")).setAsFloat(170);
    dm->Table16.fieldByName(QStringLiteral("Tarief1")).setAsFloat(10);
    dm->Table16.post();
    data::paySheetState.PaySheetOpen = true;
    dm->Table12.refresh();
    // The pay sheet gives 170 * 10 = 1700 and the employee record 160 * 10 = 1600, a difference of
    // 100. PaySheetOpen has to be set before the refresh for Totaal to be filled.
    EXPECT_DOUBLE_EQ(value("Totaal"), 100);
}

TEST_F(DataModuleTest, PeriodAndCompanyRules)
{
    dm->Table6.open();
    dm->Table6.append();
    EXPECT_EQ(dm->Table6.fieldByName(QStringLiteral("Opdateer")).asString(), QStringLiteral("NEE"));
    // A period without Periodenr is dropped like an employee without a number, which is why a
    // second append follows.
    EXPECT_THROW(dm->Table6.post(), Abort);
    EXPECT_EQ(dm->Table6.recordCount(), 0);
    dm->Table6.append();
    dm->Table6.fieldByName(QStringLiteral("Periodenr")).setAsInteger(1);
    dm->Table6.fieldByName(QStringLiteral("PayableUIF")).setAsFloat(0.1);
    dm->Table6.fieldByName(QStringLiteral("PayableSDL")).setAsFloat(0.2);
    dm->Table6.fieldByName(QStringLiteral("PAYE")).setAsFloat(1234.5678);
    dm->Table6.post();
    // Compared exactly, not approximately: the sum must be the double nearest to 1234.8678, with
    // no trace of the binary error that 0.1 + 0.2 brings in.
    EXPECT_EQ(dm->Table6.fieldByName(QStringLiteral("Total")).asFloat(), 1234.8678);

    dm->Tablemagt.open();
    dm->Tablemagt.first();
    // The company table may or may not hold a row already. Either branch leaves a record open for
    // the assignments below.
    if (dm->Tablemagt.isEmpty())
        dm->Tablemagt.append();
    else
        dm->Tablemagt.edit();
    // An empty tax table name is replaced by "R.S.A." at the post, while a name that was filled
    // in, such as "Namibia", is kept.
    dm->Tablemagt.fieldByName(QStringLiteral("BelastingTabelle")).clear();
    dm->Tablemagt.post();
    EXPECT_EQ(dm->Tablemagt.fieldByName(QStringLiteral("BelastingTabelle")).asString(),
              QStringLiteral("R.S.A."));
    dm->Tablemagt.edit();
    dm->Tablemagt.fieldByName(QStringLiteral("BelastingTabelle")).setAsString(QStringLiteral("Namibia"));
    dm->Tablemagt.post();
    EXPECT_EQ(dm->Tablemagt.fieldByName(QStringLiteral("BelastingTabelle")).asString(),
              QStringLiteral("Namibia"));
}

// Storing a new contract type creates its language rows in DKTaal.DB. Storing the same type again
// must not add another set.
TEST_F(DataModuleTest, ContractTypesGetTheirThreeLanguagesOnce)
{
    QStringList shown;
    dm->showMessage = [&shown](const QString &m) { shown << m; };
    dm->Table30.open();
    dm->Table54.open();
    for (const char *type : {"Permanent", "Tydelik"}) {
        dm->Table30.append();
        dm->Table30.fieldByName(QStringLiteral("SoortDK")).setAsString(QString::fromUtf8(type));
        dm->Table30.post();
    }
    // Posts "Tydelik" a second time without a change. A repeated set of languages would make the
    // total below 9 instead of 6.
    dm->Table30.edit();
    dm->Table30.post();
    // "Tydelik" is still current after the loop. Moving to "Permanent" makes Table54 list that
    // type's three rows.
    ASSERT_TRUE(dm->Table30.locate({QStringLiteral("SoortDK")}, {QStringLiteral("Permanent")}));
    QStringList languages;
    for (dm->Table54.first(); !dm->Table54.eof(); dm->Table54.next())
        languages << dm->Table54.fieldByName(QStringLiteral("Taal")).asString();
    EXPECT_EQ(languages, (QStringList{"Afrikaans", "Engels", "Tswana"}));
    // A separate table sees the rows of both types together: 2 types * 3 languages = 6.
    platform::db::Table all(payroll, QStringLiteral("DKTaal.DB"));
    all.open();
    EXPECT_EQ(all.recordCount(), 6);

    // The Afrikaans and English rows keep their language.
    dm->Table54.first();
    // The refusal comes at edit, before anything can be typed. It gives its reason through
    // showMessage and then aborts, so the table stays in Browse.
    EXPECT_THROW(dm->Table54.edit(), Abort);
    EXPECT_EQ(dm->Table54.state(), DatasetState::Browse);
    dm->Table54.next();
    EXPECT_THROW(dm->Table54.edit(), Abort);
    dm->Table54.next();
    // The Tswana row can be edited, and it adds no third message to the list.
    EXPECT_NO_THROW(dm->Table54.edit());
    dm->Table54.cancel();
    EXPECT_EQ(shown, (QStringList{"Die Afrikaanse dienskontrak se taal kan nie verander word nie",
                                  "Die Engelse dienskontrak se taal kan nie verander word nie"}));
}

TEST_F(DataModuleTest, TransactionsWithinTheFilterPeriods)
{
    addRow(QStringLiteral("REPDET1.DB"), {{"Nommer", 4}});
    addRow(QStringLiteral("REPDET2.DB"), {{"Nommer", 4}, {"Rekening", 11}});
    for (int period : {1, 2, 3, 4})
        addRow(QStringLiteral("TRSAKSIE.DB"), {{"Klok", 4}, {"Rekening", 11}, {"Periode", period}});
    // Inside the period range but for another employee. If it slipped through, the result would be
    // 2, 2, 3.
    addRow(QStringLiteral("TRSAKSIE.DB"), {{"Klok", 5}, {"Rekening", 11}, {"Periode", 2}});
    // Both bounds are inclusive: periods 2 and 3 are kept, 1 and 4 left out. They are set before
    // the tables are opened.
    data::paySheetState.FilterBeginPeriod = 2;
    data::paySheetState.FilterEndPeriod = 3;
    dm->Table22.open();
    dm->Table23.open();
    dm->Table24.open();
    QList<int> periods;
    for (dm->Table24.first(); !dm->Table24.eof(); dm->Table24.next())
        periods << dm->Table24.fieldByName(QStringLiteral("Periode")).asInteger();
    // The test is about which rows pass, not their order, so the periods are sorted before the
    // comparison.
    std::sort(periods.begin(), periods.end());
    EXPECT_EQ(periods, (QList<int>{2, 3}));
}

TEST_F(DataModuleTest, OtherCalculatedFields)
{
    addRow(QStringLiteral("KODES.DB"), {{"Grp", 99}, {"Kode", "3601"}});
    addRow(QStringLiteral("KODES.DB"), {{"Grp", 99}, {"Kode", "36A1"}});
    dm->Table43.open();
    // Looks at group 99 alone, so other codes in the file do not matter. Code 3601 gives 3651,
    // which is 50 higher, and 36A1 is not a number and gives an empty text.
    QStringList outside;
    for (dm->Table43.first(); !dm->Table43.eof(); dm->Table43.next())
        if (dm->Table43.fieldByName(QStringLiteral("Grp")).asInteger() == 99)
            outside << dm->Table43.fieldByName(QStringLiteral("BuiteKode")).asString();
    EXPECT_EQ(outside, (QStringList{"3651", ""}));

    addRow(QStringLiteral("POSNAAM.DB"),
           {{"Posbenaming", "A"}, {"BManure", 25.0}, {"Ure", 10.0}, {"Uurtarief", 3.0}});
    addRow(QStringLiteral("POSNAAM.DB"), {{"Posbenaming", "B"}, {"BManure", 35.0}, {"Ure", 10.0}});
    dm->Table10.open();
    ASSERT_TRUE(dm->Table10.findKey({QStringLiteral("A")}));
    EXPECT_EQ(dm->Table10.fieldByName(QStringLiteral("BLede")).asFloat(), 2); // 2.5 to even
    // The cost uses the rounded figure: 2 * 10 hours * 3.0 = 60, where the unrounded 2.5 would
    // give 75.
    EXPECT_EQ(dm->Table10.fieldByName(QStringLiteral("BKoste")).asFloat(), 60);
    ASSERT_TRUE(dm->Table10.findKey({QStringLiteral("B")}));
    EXPECT_EQ(dm->Table10.fieldByName(QStringLiteral("BLede")).asFloat(), 4); // 3.5 to even

    addRow(QStringLiteral("register.db"), {{"No", 1},
                                           {"Date", QDate(2024, 3, 1)},
                                           {"In0", QTime(7, 0)},
                                           {"Out0", QTime(12, 30)},
                                           {"In1", QTime(13, 0)},
                                           {"Out1", QTime(12, 0)},
                                           {"In2", QTime(14, 0)}});
    dm->Table16.open();
    dm->Table16.append();
    dm->Table16.fieldByName(QStringLiteral("Nommer")).setAsInteger(1);
    dm->Table16.post();
    dm->TableRegister.open();
    ASSERT_EQ(dm->TableRegister.recordCount(), 1);
    // The first pair gives 5.5 hours. The second ends an hour before it starts and counts as -1,
    // which leaves 4.5. In2 has no matching out time and adds nothing.
    EXPECT_DOUBLE_EQ(dm->TableRegister.fieldByName(QStringLiteral("Ure")).asFloat(), 4.5);

    addRow(QStringLiteral("ETImaand.DB"), {{"Nommer", 99}, {"ETI_per", 1000.10}, {"ETI_m", 0.2}});
    dm->Table_ETIsummary.open();
    ASSERT_TRUE(dm->Table_ETIsummary.findKey({99}));
    // 1000.10 less 0.2, compared exactly, so no binary remainder may be left in the result.
    EXPECT_EQ(dm->Table_ETIsummary.fieldByName(QStringLiteral("Difference")).asFloat(), 999.9);

    dm->TableBSUre.open();
    dm->TableBSUre.append();
    EXPECT_FALSE(dm->TableBSUre.fieldByName(QStringLiteral("Holiday")).isNull());
    EXPECT_FALSE(dm->TableBSUre.fieldByName(QStringLiteral("Holiday")).asBoolean());
    dm->TableBSUre.cancel();

    dm->CDS_StelselNaam.open();
    dm->CDS_StelselNaam.append();
    dm->CDS_StelselNaam.fieldByName(QStringLiteral("StelselNaam")).setAsString(QString(60, QLatin1Char('x')));
    dm->CDS_StelselNaam.post();
    // A name of 60 characters is cut to 50 when stored, without an error.
    EXPECT_EQ(dm->CDS_StelselNaam.fieldByName(QStringLiteral("StelselNaam")).asString().size(), 50);

    addRow(QStringLiteral("PLIGTE.DB"), {{"KlokNr", 1}, {"Freq", 4.0}, {"Minute", 15.0}});
    // Table35 shows the duties of the current employee, so employee 1 must exist and be current
    // before it is opened. Freq 4 * Minute 15 gives 60.
    dm->Table12.open();
    appendEmployee(*dm, 1, {});
    dm->Table35.open();
    EXPECT_DOUBLE_EQ(dm->Table35.fieldByName(QStringLiteral("Subtot")).asFloat(), 60);

    addRow(QStringLiteral("PERIODES.DB"), {{"Periodenr", 1}});
    addRow(QStringLiteral("BSTAAT1.DB"),
           {{"Periode", 1}, {"Nommer", 1}, {"Totverd", 1000.0}, {"UreGewerk", 160.0}});
    addRow(QStringLiteral("BSTAAT1.DB"), {{"Periode", 1}, {"Nommer", 2}, {"Totverd", 1000.0}});
    dm->Table6.open();
    dm->Table3.open();
    ASSERT_EQ(dm->Table3.recordCount(), 2);
    dm->Table3.first();
    // Totverd 1000 / UreGewerk 160 = 6.25. The next row has no hours, and its rate is null instead
    // of the result of a division by zero.
    EXPECT_DOUBLE_EQ(dm->Table3.fieldByName(QStringLiteral("FinalTariff")).asFloat(), 6.25);
    dm->Table3.next();
    EXPECT_TRUE(dm->Table3.fieldByName(QStringLiteral("FinalTariff")).isNull());

    addRow(QStringLiteral("ETIReport.DB"), {{"No", 1}, {"Month", 3}, {"ETI", 750.0}, {"ETI_m", 0.25}});
    dm->TableETI_pers.open();
    ASSERT_EQ(dm->TableETI_pers.recordCount(), 1);
    EXPECT_EQ(dm->TableETI_pers.fieldByName(QStringLiteral("Difference")).asFloat(), 749.75);

    addRow(QStringLiteral("AKTIWIT.DB"), {{"Aktiwiteit", "Pluk"}, {"Hoev", 3.0}, {"Tydsduur", 1.5}});
    dm->Table11.open();
    // Hoev 3 * Tydsduur 1.5 = 4.5.
    EXPECT_DOUBLE_EQ(dm->Table11.fieldByName(QStringLiteral("Manuur")).asFloat(), 4.5);
}
