// "Import from File" of the speed entry: day hours of weeks 1 to 6 from a CSV file into the
// pay-sheet records shown, the n-th data row into the n-th record.

#include "PaySheetFixture.h"
#include "SpeedFileDialogueRecorder.h"

#include "paysheet/logic/DayHourImport.h"

#include "platform/db/Errors.h"
#include "platform/db/Filter.h"

#include <QFile>

using platform::db::where;

namespace {

// In the order of the fixture's day index d, 0 for Monday to 6 for Sunday. With the week in front
// they are the field names: day(3, 2) is "3W".
const char *const kDays[7] = {"M", "T", "W", "Th", "F", "S", "Su"};

QString day(int week, int d)
{
    return QString::number(week) + QLatin1String(kDays[d]);
}

// Four heading rows, then the data as written.
QByteArray withHeadings(const QByteArray &data)
{
    // The two blank lines count as rows, so the data starts in row 5 and its first cell is A5. The
    // row numbers in the expected error messages depend on this.
    return QByteArray("Day hours\r\n\r\nNumber,Name,1M,1T\r\n\r\n") + data;
}

} // namespace

// Ten employees whose hours are set to known values, so that each test can tell a written field
// from an untouched one. A test chooses the records shown with select(), runs the import on the
// same table and reads the hours back by employee number. The dialogue records every message
// instead of showing it.
class DayHourImport : public PaySheetTest
{
protected:
    void SetUp() override
    {
        PaySheetTest::SetUp();
        // Names in the reverse of the numbers, so the alphabetical order differs; even numbers
        // in work group "Oos".
        for (int n = 1; n <= 10; ++n)
            addEmployee(
                n, QStringLiteral("Naam %1").arg(11 - n, 2, 10, QLatin1Char('0')),
                {{QStringLiteral("Werkspan"), n % 2 == 0 ? QStringLiteral("Oos") : QStringLiteral("Wes")}});
        // The tables have to be open first, as resetHours writes through the data module's pay
        // sheet.
        openTables();
        resetHours();
    }

    platform::db::Table &paySheet() { return dm->Table16; }

    // Every record: 7 hours in each day of weeks 1 to 6, 3 in weeks 7 and 8, week 1 total 40.
    void resetHours()
    {
        platform::db::Dataset &p = paySheet();
        // The filter and the order of an earlier case are removed first; otherwise the hidden
        // records would keep their imported hours.
        p.setFiltered(false);
        p.setIndexName(QStringLiteral("Numeries"));
        for (p.first(); !p.eof(); p.next()) {
            p.edit();
            for (int w = 1; w <= 8; ++w)
                for (int d = 0; d < 7; ++d)
                    p.fieldByName(day(w, d)).setAsFloat(w <= 6 ? 7 : 3);
            // Deliberately different from the 49 that seven days of 7 hours make, so a total
            // worked out again would show.
            p.fieldByName(QStringLiteral("W1tot")).setAsFloat(40);
            p.post();
        }
    }

    // An empty filter shows every record. Call it after resetHours, which takes the filter and the
    // order away again.
    void select(const platform::db::Filter &filter, const QString &index = QStringLiteral("Numeries"))
    {
        paySheet().setIndexName(index);
        paySheet().setFilter(filter);
        paySheet().setFiltered(true);
    }

    QString file(const QByteArray &bytes)
    {
        // The path is the same on each call, so a test can have one such file at a time.
        const QString path = dir.filePath(QStringLiteral("hours.csv"));
        testsupport::writeFile(path, bytes);
        return path;
    }

    double hours(int nommer, const QString &field) const { return paySheetField(nommer, field).toDouble(); }

    // Weeks 1 to 6 of the record hold 7 hours a day, as before the import.
    bool untouched(int nommer) const
    {
        // Comparing exactly is sound because 7 has an exact value as a double. Weeks 7 and 8 are
        // not looked at.
        for (int w = 1; w <= 6; ++w)
            for (int d = 0; d < 7; ++d)
                if (hours(nommer, day(w, d)) != 7)
                    return false;
        return true;
    }

    // Keeps the file choice, the messages and the errors in lines, in the order they came. chosen
    // is the path it gives as the user's choice; left empty, it stands for a cancel.
    RecordingDialogue dialogue;
};

// The rows are matched by position in the current filter and order, not by the employee number in
// the file. In work group "Oos" the second record shown is employee 4, who gets row 2: 10 x 2 + 1
// + 0 = 21 hours on Monday of week 1.
TEST_F(DayHourImport, TheNthDataRowGoesToTheNthRecordShown)
{
    // The fixture's row n holds 10 n + w + d / 10 for week w, day d; rows 8 and 9 end the data.
    const struct
    {
        const char *selection;
        platform::db::Filter filter;
        QString index;
        std::vector<int> receivers; // in the order of the file's rows
    } cases[] = {
        {"every record in number order", {}, QStringLiteral("Numeries"), {1, 2, 3}},
        {"one work group",
         where(QStringLiteral("Werkspan")) == QStringLiteral("Oos"),
         QStringLiteral("Numeries"),
         {2, 4, 6}},
        {"alphabetical order", {}, QStringLiteral("Alfabeties"), {10, 9, 8}},
    };
    const QString path = testsupport::fixturePath(QStringLiteral("paysheet/DayHours.csv"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selection);
        // Before select, because it changes the filter and the order.
        resetHours();
        select(c.filter, c.index);
        dialogue.lines.clear();
        EXPECT_TRUE(paysheet::importDayHours(path, paySheet(), dialogue));
        EXPECT_EQ(dialogue.lines, QStringList{QStringLiteral("Done")});
        for (int n = 1; n <= 10; ++n) {
            const auto at = std::find(c.receivers.begin(), c.receivers.end(), n);
            if (at == c.receivers.end()) {
                EXPECT_TRUE(untouched(n)) << n;
                continue;
            }
            // The place in receivers, counted from 1, is the row of the file this employee should
            // have received.
            const int row = int(at - c.receivers.begin()) + 1;
            for (int w = 1; w <= 6; ++w)
                for (int d = 0; d < 7; ++d)
                    EXPECT_NEAR(hours(n, day(w, d)), 10 * row + w + d / 10.0, 1e-9)
                        << n << " " << day(w, d).toStdString();
            // Weeks 7 and 8 and the stored total are outside the import and keep their values even
            // in a record that received a row.
            for (int d = 0; d < 7; ++d) {
                EXPECT_EQ(hours(n, day(7, d)), 3);
                EXPECT_EQ(hours(n, day(8, d)), 3);
            }
            EXPECT_EQ(hours(n, QStringLiteral("W1tot")), 40);
        }
    }
}

// The first column must hold a whole number, or the data ends there without an error; its value
// need not match the record. A bad day cell refuses the whole file, so the good row before it is
// not written either. Such a cell counts even in a row that has no record to go to: 43 commas
// after the 4 put TRUE in the 44th column, AR, the Sunday of week 6.
TEST_F(DayHourImport, WhatIsWrittenWhereAndWhatIsNot)
{
    enum Shown
    {
        All,
        FirstThree,
        Nobody
    };
    const struct
    {
        const char *what;
        QByteArray data; // from row 5
        Shown shown;
        // Pairs of employee number and hours; records not named here are not checked.
        std::vector<std::pair<int, double>> monday1; // "1M" of records afterwards
        QString message;
    } cases[] = {
        {"an employee number that is not the record's",
         "1,,1\r\n2,,2\r\n3,,3\r\n99,,4\r\n",
         All,
         {{3, 3}, {4, 4}, {5, 7}},
         QStringLiteral("Done")},
        {"an empty cell over an old value", "1,Een,,5\r\n", All, {{1, 0}, {2, 7}}, QStringLiteral("Done")},
        {"a fraction in A5 ends the data at once",
         "12.5,,1\r\n2,,2\r\n",
         All,
         {{1, 7}, {2, 7}},
         QStringLiteral("Done")},
        {"text in A5 ends the data at once", "Nommer,,1\r\n", All, {{1, 7}}, QStringLiteral("Done")},
        {"rows beyond the last record shown",
         "1,,1\r\n2,,2\r\n3,,3\r\n4,,4\r\n5,,5\r\n",
         FirstThree,
         {{1, 1}, {2, 2}, {3, 3}, {4, 7}, {5, 7}},
         QStringLiteral("Done")},
        {"no record shown", "1,,1\r\n", Nobody, {{1, 7}}, QStringLiteral("Done")},
        {"quoted cells and LF line ends",
         "1,\"Een, \"\"A\"\"\",\"8.5\",2.25\n",
         All,
         {{1, 8.5}, {2, 7}},
         QStringLiteral("Done")},
        {"a day cell that is not a number",
         "1,,1\r\n2,,2,x\r\n",
         All,
         {{1, 7}, {2, 7}},
         QStringLiteral("error: 'x' is not a valid floating point value (row 6, column D)")},
        {"a bad cell in a row beyond the last record shown",
         "1,,1\r\n2,,2\r\n3,,3\r\n4" + QByteArray(43, ',') + "TRUE\r\n",
         FirstThree,
         {{1, 7}, {3, 7}},
         QStringLiteral("error: 'TRUE' is not a valid floating point value (row 8, column AR)")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        resetHours();
        // The case All needs no select, since resetHours has left every record showing in number
        // order.
        if (c.shown == FirstThree)
            select(where(QStringLiteral("Nommer")) <= 3);
        if (c.shown == Nobody)
            select(where(QStringLiteral("Werkspan")) == QStringLiteral("Noord"));
        dialogue.lines.clear();
        paysheet::importDayHours(file(withHeadings(c.data)), paySheet(), dialogue);
        EXPECT_EQ(dialogue.lines, QStringList{c.message});
        for (const auto &[nommer, value] : c.monday1)
            EXPECT_EQ(hours(nommer, QStringLiteral("1M")), value) << nommer;
    }
}

// The row stops at column D, yet the cells it lacks are written as 0 just like the empty one in
// column C. Week 7 keeps its 3 hours.
TEST_F(DayHourImport, TheRestOfARowWithOneValueIsZero)
{
    paysheet::importDayHours(file(withHeadings("1,Een,,5\r\n")), paySheet(), dialogue);
    EXPECT_EQ(hours(1, QStringLiteral("1T")), 5);
    for (const char *field : {"1M", "1W", "3W", "6Su"})
        EXPECT_EQ(hours(1, QString::fromUtf8(field)), 0) << field;
    EXPECT_EQ(hours(1, QStringLiteral("7M")), 3);
}

// The failure comes back as false with one error line that names the file, not as an exception.
TEST_F(DayHourImport, AFileThatCannotBeReadShowsItsErrorAndChangesNothing)
{
    const QString missing = dir.filePath(QStringLiteral("none.csv"));
    EXPECT_FALSE(paysheet::importDayHours(missing, paySheet(), dialogue));
    // Has to stop the test here, because the next lines read the first entry.
    ASSERT_EQ(dialogue.lines.size(), 1);
    EXPECT_TRUE(dialogue.lines[0].startsWith(QStringLiteral("error: "))) << dialogue.lines[0].toStdString();
    EXPECT_TRUE(dialogue.lines[0].contains(QStringLiteral("none.csv")));
    EXPECT_TRUE(untouched(1));
}

// The first call has no chosen file: it asks, returns false and does not report "Done". The second
// one gets the fixture file and imports it.
TEST_F(DayHourImport, TheFileDialogOffersCsvFilesAndACancelDoesNothing)
{
    EXPECT_FALSE(paysheet::runDayHourImport(paySheet(), dialogue));
    EXPECT_EQ(dialogue.lines, QStringList{QStringLiteral("choose csvonly|*.csv")});
    EXPECT_TRUE(untouched(1));

    dialogue.lines.clear();
    dialogue.chosen = testsupport::fixturePath(QStringLiteral("paysheet/DayHours.csv"));
    EXPECT_TRUE(paysheet::runDayHourImport(paySheet(), dialogue));
    EXPECT_EQ(dialogue.lines, (QStringList{QStringLiteral("choose csvonly|*.csv"), QStringLiteral("Done")}));
    // Row 1, week 1, Monday: 10 + 1 + 0.
    EXPECT_EQ(hours(1, QStringLiteral("1M")), 11);
}

TEST_F(DayHourImport, ARecordThatCannotBePostedLeavesEveryRecordAsItWas)
{
    // The third record's post fails after the first two went through.
    const platform::db::Dataset::Event rule = paySheet().afterPost;
    // The rule already in place still runs, so the posts behave as usual up to the error. The
    // handler refers to the local variable rule and must be taken off before this test ends.
    paySheet().afterPost = [&rule](platform::db::Dataset &d) {
        if (rule)
            rule(d);
        if (d.fieldByName(QStringLiteral("Nommer")).asInteger() == 3)
            throw platform::db::DbError(QStringLiteral("Disk full"), QStringLiteral("BSTAAT.DB"));
    };
    select({});
    EXPECT_FALSE(paysheet::importDayHours(testsupport::fixturePath(QStringLiteral("paysheet/DayHours.csv")),
                                          paySheet(), dialogue));
    paySheet().afterPost = rule;
    ASSERT_EQ(dialogue.lines.size(), 1);
    EXPECT_TRUE(dialogue.lines[0].startsWith(QStringLiteral("error: "))) << dialogue.lines[0].toStdString();
    EXPECT_TRUE(dialogue.lines[0].contains(QStringLiteral("Disk full")));
    // Records 1 and 2 had been posted before the error, so their old hours show that the import
    // took them back.
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(untouched(n)) << n;
    // The table must also be usable afterwards: no edit left open, and back on the first record.
    EXPECT_FALSE(paySheet().isEditing());
    EXPECT_EQ(paySheet().fieldByName(QStringLiteral("Nommer")).asInteger(), 1) << "on the first record";
}
