// The blank attendance registers' data without a window: the settings file, the weekday names of
// the monthly register, the records each option lists and the heading values.

#include "attendance/logic/BlankRegisters.h"
#include "attendance/logic/ClockError.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Filter.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"

#include "support/PayrollFixture.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <QFile>

#include <optional>

using attendance::RegisterOption;
using attendance::RegisterRow;

namespace {

// Returns "<missing>" for a file that can't be opened, which keeps it apart from the empty file
// that one of the cases below writes.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Opening for writing empties a file that is there, and the file is closed on return, so the code
// under test reads just these bytes. The function returns void because ASSERT_TRUE needs that.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Five employees over two work groups and three pay groups, the current period 4 of May 2024.
class BlankRegisters : public DataModuleTest
{
protected:
    // The base class goes first, since the rows added here need the tables it sets up. The
    // regional settings are saved before being replaced by defaults.
    void SetUp() override
    {
        DataModuleTest::SetUp();
        saved_ = platform::core::RegionalSettings::current();
        platform::core::RegionalSettings::setCurrent({});
        // The names sort in another order than the numbers, so the two indexes give different
        // lists. The group is 0 for one employee and not set at all for another, which lets a test
        // show that both count as having no group.
        const struct
        {
            int nommer;
            const char *naam, *werkspan;
            std::optional<int> group;
        } people[] = {{1, "Zulu T", "Oes", 3},
                      {2, "O'Brien P", "O'Brien", 0},
                      {3, "Nel A", "O'Brien", 3},
                      {4, "Botha JP", "", std::nullopt},
                      {5, "Dlamini S", "Oes", 2}};
        for (const auto &p : people) {
            QList<std::pair<QString, QVariant>> row{
                {QStringLiteral("Nommer"), p.nommer},
                {QStringLiteral("Naam"), QString::fromUtf8(p.naam)},
                {QStringLiteral("Werkspan"), QString::fromUtf8(p.werkspan)}};
            // Without a value the field is left out of the row altogether, so it stays empty
            // instead of becoming 0.
            if (p.group)
                row.append({QStringLiteral("BetaalGrp"), *p.group});
            addRow(QStringLiteral("BSTAAT.DB"), row);
        }
        addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), 4},
                                               {QStringLiteral("Begindatum"), QDate(2024, 5, 1)},
                                               {QStringLiteral("Einddatum"), QDate(2024, 5, 31)}});
        setCompany({{QStringLiteral("FirmaNaam"), QStringLiteral("Kameeldoring [Edms] Bpk")},
                    {QStringLiteral("Periode"), 4},
                    {QStringLiteral("BWspan"), QStringLiteral("O'Brien")}});
    }
    // Undoes SetUp in reverse order: the settings first, the base class last.
    void TearDown() override
    {
        platform::core::RegionalSettings::setCurrent(saved_);
        DataModuleTest::TearDown();
    }

    QString settingsPath() const { return platform::core::joinPath(payroll, QStringLiteral("Begindag.ini")); }

    // Reduces the rows to their employee numbers and keeps their order, so one comparison checks
    // both the selection and the sorting.
    static std::vector<int> numbers(const std::vector<RegisterRow> &rows)
    {
        std::vector<int> out;
        for (const RegisterRow &r : rows)
            out.push_back(r.nommer);
        return out;
    }

private:
    platform::core::RegionalSettings saved_;
};

TEST_F(BlankRegisters, AMissingSettingsFileIsMadeWithTheNineDefaults)
{
    attendance::ensureRegisterSettings(payroll);
    const platform::ini::IniFile ini(settingsPath());
    // The keys are compared as lists, so a key too many fails as well as a missing one.
    EXPECT_EQ(ini.keys(QStringLiteral("WEEKSDAG")),
              (QStringList{QStringLiteral("DAG1"), QStringLiteral("DAG2"), QStringLiteral("DAG3"),
                           QStringLiteral("DAG4"), QStringLiteral("DAG5"), QStringLiteral("DAG6"),
                           QStringLiteral("DAG7")}));
    EXPECT_EQ(ini.keys(QStringLiteral("TYD")), (QStringList{QStringLiteral("AAN"), QStringLiteral("AF")}));
    const char *const days[] = {"Mon", "Tue", "Wen", "Thu", "Fri", "Sat", "Sun"};
    // Days count from 0 in the array and from 1 in the file: DAG1 is Monday and DAG7 is Sunday.
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(ini.readString(QStringLiteral("WEEKSDAG"), QStringLiteral("DAG%1").arg(d + 1)),
                  QLatin1String(days[d]));
    EXPECT_EQ(ini.readString(QStringLiteral("TYD"), QStringLiteral("AAN")), QStringLiteral("07h00 to 17h00"));
    EXPECT_EQ(ini.readString(QStringLiteral("TYD"), QStringLiteral("AF")), QStringLiteral("13h00 to 14h00"));
}

// A file that is there is never rewritten, whatever it lacks and however its name is spelt; a
// missing key reads as its default.
TEST_F(BlankRegisters, AnExistingSettingsFileIsReadAsItIsWithDefaultsForMissingKeys)
{
    struct Case
    {
        const char *fileName;
        QByteArray content;
        QString day3, day7, work, rest;
    };
    // The second case has the file, section and key names in another letter case, and they must
    // still be found. Its "dag7=" is present but empty and reads as an empty text, not as "Sun": a
    // default stands in for a missing key, not for an empty one. The third file is empty, so all
    // its texts are defaults.
    const Case cases[] = {
        {"Begindag.ini", "[TYD]\r\nAAN=06h00 to 16h00\r\n", QStringLiteral("Wen"), QStringLiteral("Sun"),
         QStringLiteral("06h00 to 16h00"), QStringLiteral("13h00 to 14h00")},
        {"BEGINDAG.INI", "[weeksdag]\ndag3=Woe\ndag7=\n", QStringLiteral("Woe"), QString(),
         QStringLiteral("07h00 to 17h00"), QStringLiteral("13h00 to 14h00")},
        {"begindag.ini", "", QStringLiteral("Wen"), QStringLiteral("Sun"), QStringLiteral("07h00 to 17h00"),
         QStringLiteral("13h00 to 14h00")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileName);
        const QString path = platform::core::joinPath(payroll, QLatin1String(c.fileName));
        writeBytes(path, c.content);
        attendance::ensureRegisterSettings(payroll);
        // The bytes are compared right after ensureRegisterSettings, which shows that it neither
        // adds the missing keys nor makes a second file's worth of defaults in this one.
        EXPECT_EQ(bytesOf(path), c.content);
        const attendance::RegisterSettings s = attendance::readRegisterSettings(payroll);
        EXPECT_EQ(s.days[0], QStringLiteral("Mon"));
        EXPECT_EQ(s.days[2], c.day3);
        EXPECT_EQ(s.days[6], c.day7);
        EXPECT_EQ(s.workTime, c.work);
        EXPECT_EQ(s.breakTime, c.rest);
        // Removed so that the next spelling of the name is the sole settings file in the folder.
        QFile::remove(path);
    }
}

TEST_F(BlankRegisters, SavedTextsAreReadBackAndTheRestOfTheFileIsKept)
{
    // The comment, the extra section and the old work time let the test tell what a save replaces
    // from what it must leave alone.
    writeBytes(settingsPath(), "; kept\r\n[TYD]\r\nAAN=06h00 to 16h00\r\n[OTHER]\r\nX=1\r\n");
    attendance::RegisterSettings s;
    s.days = {QStringLiteral("Ma"), QStringLiteral("Di"), QStringLiteral("Wo"), QStringLiteral("Do"),
              QStringLiteral("Vr"), QStringLiteral("Sa"), QStringLiteral("So")};
    // An empty work time must come back empty. Were it treated as missing, the default hours would
    // return and the comparison of the whole struct would fail.
    s.workTime = QString();
    s.breakTime = QStringLiteral("12h30 to 13h00");
    attendance::writeRegisterSettings(payroll, s);
    EXPECT_EQ(attendance::readRegisterSettings(payroll), s);
    const platform::ini::IniFile ini(settingsPath());
    EXPECT_EQ(ini.readString(QStringLiteral("OTHER"), QStringLiteral("X")), QStringLiteral("1"));
    EXPECT_TRUE(bytesOf(settingsPath()).startsWith("; kept\r\n"));
}

TEST_F(BlankRegisters, ShortDayNameIsTheWeekdayOfTheStartPlusTheDayLessOne)
{
    // Day 1 is the start itself, so day n lies n - 1 days later. From Wednesday 1 March 2023, day
    // 5 is four days on, a Sunday, and day 31 is thirty days on, four weeks and two days, a
    // Friday. The count doesn't stop at the end of a month.
    const struct
    {
        int day;
        QDate start;
        const char *name;
    } cases[] = {
        {1, QDate(2023, 3, 1), "We"},  {5, QDate(2023, 3, 1), "Su"}, {6, QDate(2023, 3, 1), "Mo"},
        {31, QDate(2023, 3, 1), "Fr"}, {1, QDate(2023, 1, 1), "Su"}, {7, QDate(2023, 1, 1), "Sa"},
        {31, QDate(2023, 2, 1), "Fr"}, // past the end of February: 3 March
    };
    for (const auto &c : cases)
        EXPECT_EQ(attendance::ShortDayName(c.day, c.start), QLatin1String(c.name)) << c.day;
}

TEST_F(BlankRegisters, GroupIsReadAsARegionalNumberAndAnythingElseStops)
{
    const struct
    {
        const char *text;
        QChar separator;
        // Empty for two reasons: an empty entry is accepted and means no group, while the entries
        // with an error give no value at all.
        std::optional<double> value;
        const char *error;
    } cases[] = {
        {"3", u'.', 3, nullptr},
        {"", u'.', std::nullopt, nullptr},
        {" 4 ", u'.', 4, nullptr},
        {"2,5", u',', 2.5, nullptr},
        {"x", u'.', std::nullopt, "'x' is not a valid floating point value"},
        {"3a", u'.', std::nullopt, "'3a' is not a valid floating point value"},
        {"2,5", u'.', std::nullopt, "'2,5' is not a valid floating point value"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        platform::core::RegionalSettings regional;
        // The separator decides the same text both ways: "2,5" is 2.5 with a comma set and an
        // error with a point.
        regional.decimalSeparator = c.separator;
        platform::core::RegionalSettings::setCurrent(regional);
        try {
            EXPECT_EQ(attendance::readPayGroup(QString::fromUtf8(c.text)), c.value);
            // Reached when no exception came, so a case that expects an error fails here. In the
            // catch block "<no error>" makes a case fail that should have been accepted.
            EXPECT_EQ(c.error, nullptr);
        } catch (const attendance::ClockError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.error ? c.error : "<no error>"));
        }
    }
}

// The records of each option, as typed comparisons, in the table's current order; the table back
// on the record it was on.
TEST_F(BlankRegisters, EachOptionListsItsRecordsInThePaySheetsOrder)
{
    const struct
    {
        const char *index;
        RegisterOption option;
        const char *workgroup;
        std::optional<double> group;
        std::vector<int> numbers;
    } cases[] = {
        {"Numeries", RegisterOption::Everyone, "", std::nullopt, {1, 2, 3, 4, 5}},
        {"Alfabeties", RegisterOption::Everyone, "", std::nullopt, {4, 5, 3, 2, 1}},
        {"Numeries", RegisterOption::PerWorkgroup, "O'Brien", std::nullopt, {2, 3}},
        {"Alfabeties", RegisterOption::PerWorkgroup, "O'Brien", std::nullopt, {3, 2}},
        {"Numeries", RegisterOption::PerWorkgroup, "", std::nullopt, {4}},
        {"Numeries", RegisterOption::PerWorkgroup, "o'brien", std::nullopt, {}},
        {"Numeries", RegisterOption::PerGroup, "O'Brien", 3, {1, 3}},
        {"Numeries", RegisterOption::PerGroup, "", 2, {5}},
        {"Numeries", RegisterOption::PerGroup, "", std::nullopt, {2, 4}}, // 0 and empty
        {"Numeries", RegisterOption::PerGroup, "", 7, {}},
    };
    platform::db::Table &sheet = dm->Table16;
    sheet.open();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.index) + " " + c.workgroup + " " + std::to_string(int(c.option)));
        sheet.setIndexName(QLatin1String(c.index));
        // The table is put on its second record, so a listing that left it at the first or last
        // one would be noticed below.
        sheet.first();
        sheet.next(); // on the second record
        const int at = sheet.fieldByName(QStringLiteral("Nommer")).asInteger();
        const std::vector<RegisterRow> rows =
            attendance::registerRows(sheet, {c.option, QString::fromUtf8(c.workgroup), c.group});
        EXPECT_EQ(numbers(rows), c.numbers);
        EXPECT_EQ(sheet.fieldByName(QStringLiteral("Nommer")).asInteger(), at);
    }
    sheet.setIndexName(QStringLiteral("Numeries"));
    // An empty selection lists all five, so the default option is Everyone. The whole row is
    // compared once here, as the cases above look at the numbers alone.
    const std::vector<RegisterRow> all = attendance::registerRows(sheet, {});
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[1], (RegisterRow{2, QStringLiteral("O'Brien P")}));
}

TEST_F(BlankRegisters, TheRecordsAreThoseThePaySheetsFilterAdmits)
{
    platform::db::Table &sheet = dm->Table16;
    sheet.open();
    // The filter admits employees 1 and 5, and pay group 3 holds 1 and 3, so 1 alone is in both.
    // The filter must still be switched on afterwards.
    sheet.setFilter(platform::db::where(QStringLiteral("Werkspan")) == QStringLiteral("Oes"));
    sheet.setFiltered(true);
    EXPECT_EQ(numbers(attendance::registerRows(sheet, {RegisterOption::PerGroup, {}, 3})),
              (std::vector<int>{1}));
    EXPECT_TRUE(sheet.filtered());
}

// The heading values of a command: the period's dates or the pickers', the time lines, the work
// group of the company record for Per Workgroup only, the weekday names from the first picker.
TEST_F(BlankRegisters, TheHeadingsFollowTheChoicesAndTheCompanyRecord)
{
    // The dates are in the wrong order on purpose. Unticked, they leave the date line alone, which
    // comes from period 4, but `from` still sets the weekday names.
    attendance::RegisterChoices everyone;
    everyone.from = QDate(2023, 3, 1);
    everyone.to = QDate(2023, 2, 1);
    attendance::RegisterRun run = attendance::readRegister(*dm, everyone);
    EXPECT_EQ(run.headings.company, QStringLiteral("Kameeldoring [Edms] Bpk"));
    EXPECT_EQ(run.headings.dateLine, QStringLiteral("2024/05/01 To 2024/05/31"));
    EXPECT_EQ(run.headings.workTime, QStringLiteral("Time Worked : 07h00 to 17h00"));
    EXPECT_EQ(run.headings.breakTime, QStringLiteral("Time Off : 13h00 to 14h00"));
    // The company record holds "O'Brien", yet the heading stays empty because the option is
    // Everyone.
    EXPECT_EQ(run.headings.workgroup, QString());
    EXPECT_EQ(run.headings.days[2], QStringLiteral("Wen"));
    // Unticked, the weekdays still follow the first picker.
    EXPECT_EQ(run.headings.monthDays[0], QStringLiteral("We"));
    // Index 30 is day 31, thirty days after Wednesday 1 March 2023, a Friday.
    EXPECT_EQ(run.headings.monthDays[30], QStringLiteral("Fr"));
    EXPECT_EQ(run.headings.commentHeadings,
              (std::array<QString, 15>{QStringLiteral("Mon"), QStringLiteral("A"), QStringLiteral("B"),
                                       QStringLiteral("Tue"), QStringLiteral("A"), QStringLiteral("B"),
                                       QStringLiteral("Wen"), QStringLiteral("A"), QStringLiteral("B"),
                                       QStringLiteral("Thu"), QStringLiteral("A"), QStringLiteral("B"),
                                       QStringLiteral("Fri"), QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(numbers(run.rows), (std::vector<int>{1, 2, 3, 4, 5}));

    // Ticked, To before From, printed as chosen, in the regional short date format.
    platform::core::RegionalSettings regional;
    regional.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    platform::core::RegionalSettings::setCurrent(regional);
    // A copy of the first choices with the dates ticked, so the same two dates now reach the date
    // line.
    attendance::RegisterChoices group = everyone;
    group.alternativeDates = true;
    group.option = RegisterOption::PerWorkgroup;
    // An empty time gives an empty heading, without the "Time Worked : " that goes before a filled
    // one.
    group.texts.workTime.clear();
    run = attendance::readRegister(*dm, group);
    EXPECT_EQ(run.headings.dateLine, QStringLiteral("01/03/2023 To 01/02/2023"));
    EXPECT_EQ(run.headings.workTime, QString());
    EXPECT_EQ(run.headings.workgroup, QStringLiteral("Workgroup : O'Brien"));
    EXPECT_EQ(numbers(run.rows), (std::vector<int>{2, 3}));

    // The period missing: no date line.
    setCompany({{QStringLiteral("Periode"), 9}});
    // Closing the company table makes the next readRegister open it again and find the period just
    // stored.
    dm->Tablemagt.close();
    attendance::RegisterChoices payGroup = everyone;
    payGroup.option = RegisterOption::PerGroup;
    payGroup.payGroup = QStringLiteral("3");
    payGroup.texts.breakTime.clear();
    run = attendance::readRegister(*dm, payGroup);
    // With no dates for period 9 the whole line is empty, not a " To " with nothing on either
    // side.
    EXPECT_EQ(run.headings.dateLine, QString());
    EXPECT_EQ(run.headings.breakTime, QString());
    EXPECT_EQ(run.headings.workgroup, QString());
    // The group arrives as the text "3" and selects the same employees as the number does in the
    // test of registerRows.
    EXPECT_EQ(numbers(run.rows), (std::vector<int>{1, 3}));
}

// A group that is no number stops every command, whatever the option, before a table is read.
TEST_F(BlankRegisters, AGroupThatIsNoNumberStopsBeforeAnythingIsRead)
{
    // Run for all three options, as Everyone and PerWorkgroup don't need the group for their
    // selection but must refuse a bad one too.
    for (RegisterOption option :
         {RegisterOption::Everyone, RegisterOption::PerWorkgroup, RegisterOption::PerGroup}) {
        attendance::RegisterChoices c;
        c.option = option;
        c.payGroup = QStringLiteral("x");
        EXPECT_THROW(attendance::readRegister(*dm, c), attendance::ClockError);
        // Both tables are still closed after the exception, so the group is read before either of
        // them is opened.
        EXPECT_FALSE(dm->Tablemagt.active());
        EXPECT_FALSE(dm->Table16.active());
    }
}
