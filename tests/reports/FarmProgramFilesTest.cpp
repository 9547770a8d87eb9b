// The pay sheet's "Korvel Boer": the three files for the farm program, through the real screen's
// menu, against files written by hand.

#include "FarmProgramFixture.h"

#include "data/logic/Unitdata.h"
#include "paysheet/forms/Bstate.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"

#include "support/GoldenFile.h"
#include "support/QtPrint.h"
#include "support/RenameFault.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

using platform::ui::Answer;
using reports::testing::exportedAll;
using reports::testing::FarmPayroll;

namespace {

// In the order in which the export writes and reports them. Some tests pick files by index, so a
// change of order changes which files they check.
const QString kFiles[] = {QStringLiteral("Periods.kb2"), QStringLiteral("Workers.kb2"),
                          QStringLiteral("Workgroups.kb2")};

QString golden(const QString &name)
{
    return QStringLiteral("reports/kb2/") + name;
}

// Compares bytes, so line ends and the encoding count as well as the values.
void expectGolden(const FarmPayroll &p)
{
    for (const QString &name : kFiles)
        EXPECT_TRUE(testsupport::matchesGolden(p.bytes(name), golden(name))) << name.toStdString();
}

// The regional settings for one test.
class Regional
{
public:
    // The member is initialised before the body runs, so it holds the settings from before the
    // change. Swapping the two would save the new ones and restore nothing.
    explicit Regional(const platform::core::RegionalSettings &settings)
        : saved_(platform::core::RegionalSettings::current())
    {
        platform::core::RegionalSettings::setCurrent(settings);
    }
    ~Regional() { platform::core::RegionalSettings::setCurrent(saved_); }

private:
    platform::core::RegionalSettings saved_;
};

} // namespace

TEST(FarmProgramFiles, WritesTheThreeFilesAsTheFarmProgramReadsThem)
{
    FarmPayroll p;
    EXPECT_EQ(p.runExport(), exportedAll());
    expectGolden(p);
    EXPECT_EQ(p.f.ui.problems(), QStringList{});
}

// The first run's result is not checked, since its files matter only as something to be replaced.
// Appending would leave each record there twice.
TEST(FarmProgramFiles, ASecondRunReplacesTheFilesAndAppendsNothing)
{
    FarmPayroll p;
    p.runExport();
    EXPECT_EQ(p.runExport(), exportedAll());
    expectGolden(p);
}

TEST(FarmProgramFiles, CancelWritesAndShowsNothingFurther)
{
    FarmPayroll p;
    // The question is the whole transcript: after Cancel there is neither a message for a file nor
    // the closing "Done".
    EXPECT_EQ(p.runExport(Answer::Cancel),
              QStringList{QStringLiteral(
                  "confirmation: Are you sure you want to export files for Korvel Boer? -> Cancel")});
    for (const QString &name : kFiles)
        EXPECT_FALSE(QFileInfo::exists(p.path(name))) << name.toStdString();
}

TEST(FarmProgramFiles, EmptyTablesGiveEmptyFiles)
{
    FarmPayroll p;
    // The files are given contents first, so an empty file afterwards proves that the export
    // replaced it.
    for (const QString &name : kFiles)
        testsupport::writeFile(p.path(name), "earlier\r\n");
    const QStringList lines = p.onPaySheet([&](TFormbstaat &screen) {
        TFormdata &dm = *Formdata;
        // Emptied while the pay sheet is open, because the export reads these shared tables as
        // they stand when the menu item runs.
        for (platform::db::Table *shared : {&dm.Table6, &dm.Table16, &dm.Table4})
            p.empty(*shared);
        // The answer has to be ready before the menu item runs, since the question is asked inside
        // that call.
        p.f.ui.answer(Answer::Ok);
        EXPECT_TRUE(screen.runMenuItem(QStringLiteral("KorvelBoer1")));
    });
    EXPECT_EQ(lines, exportedAll());
    for (const QString &name : kFiles) {
        // Checked apart from the contents, so that a missing file is not taken for an empty one.
        EXPECT_TRUE(QFileInfo::exists(p.path(name))) << name.toStdString();
        EXPECT_EQ(p.bytes(name), QByteArray()) << name.toStdString();
    }
}

TEST(FarmProgramFiles, DatesFollowTheRegionalFormatAndTariffsKeepThePoint)
{
    // Declared before the payroll, so the settings are in force when it opens and are restored
    // only after it has gone.
    const Regional regional(
        {.decimalSeparator = QLatin1Char(','), .shortDateFormat = QStringLiteral("dd/MM/yyyy")});
    FarmPayroll p;
    p.runExport();
    EXPECT_TRUE(testsupport::sameBytes("1,01/03/2023,31/03/2023,True\r\n2,01/04/2023,30/04/2023,False\r\n"
                                       "3,01/05/2023,31/05/2023,False\r\n",
                                       p.bytes(QStringLiteral("Periods.kb2"))));
    // The same golden file as under a decimal point. The comma separates the fields, so a tariff
    // of 45.5 written as "45,5" would become two fields.
    EXPECT_TRUE(testsupport::matchesGolden(p.bytes(QStringLiteral("Workers.kb2")),
                                           golden(QStringLiteral("Workers.kb2"))));
}

TEST(FarmProgramFiles, AFailedFileIsSaidAndTheOthersAreWritten)
{
    FarmPayroll p;
    // A folder under the file's name makes this one file impossible to write and leaves its
    // neighbours alone. It is the middle one, so the test also shows that the export goes on after
    // a failure.
    ASSERT_TRUE(QDir(p.folder()).mkdir(QStringLiteral("Workers.kb2")));
    EXPECT_EQ(
        p.runExport(),
        (QStringList{
            QStringLiteral("confirmation: Are you sure you want to export files for Korvel Boer? -> OK"),
            QStringLiteral("message: Exported Periods.kb2"),
            QStringLiteral("message: Error while exporting Workers.kb2"),
            QStringLiteral("message: Exported Workgroups.kb2"), QStringLiteral("message: Done")}));
    EXPECT_TRUE(QFileInfo(p.path(QStringLiteral("Workers.kb2"))).isDir());
    for (const QString &name : {kFiles[0], kFiles[2]})
        EXPECT_TRUE(testsupport::matchesGolden(p.bytes(name), golden(name))) << name.toStdString();
}

TEST(FarmProgramFiles, AFolderThatRefusesEveryFileKeepsTheEarlierFilesWhole)
{
    FarmPayroll p;
    for (const QString &name : kFiles)
        testsupport::writeFile(p.path(name), "earlier\r\n");
    const testsupport::RenameFault refused(QStringList{kFiles[0], kFiles[1], kFiles[2]}, 3);
    EXPECT_EQ(p.runExport(),
              (QStringList{QStringLiteral(
                               "confirmation: Are you sure you want to export files for Korvel Boer? -> OK"),
                           QStringLiteral("message: Error while exporting Periods.kb2"),
                           QStringLiteral("message: Error while exporting Workers.kb2"),
                           QStringLiteral("message: Error while exporting Workgroups.kb2"),
                           QStringLiteral("message: Done")}));
    // A file that cannot be replaced must keep its old contents, so the export may not empty or
    // overwrite it before the new one is ready.
    for (const QString &name : kFiles)
        EXPECT_EQ(p.bytes(name), QByteArray("earlier\r\n")) << name.toStdString();
    // The patterns also match longer and hidden names built on "kb2", so a temporary file left
    // behind would show up beside the three.
    EXPECT_EQ(
        QDir(p.folder())
            .entryList({QStringLiteral("*.kb2*"), QStringLiteral(".*kb2*")}, QDir::Files | QDir::Hidden),
        (QStringList{kFiles[0], kFiles[1], kFiles[2]}));
}

TEST(FarmProgramFiles, ThePaySheetEndsOnItsLastEmployeeWithTheEditSaved)
{
    FarmPayroll p;
    int shown = 0;
    p.runExport(Answer::Ok, [&](TFormbstaat &) {
        shown = Formdata->Table16.fieldByName(QStringLiteral("Nommer")).asInteger();
    });
    // The export leaves the shared pay sheet on its last record, and the screen shows that
    // employee afterwards.
    EXPECT_EQ(shown, 104);

    // A name being typed is saved before the file is written; a comma in it is a blank, a
    // character the code page cannot hold a "?".
    p.onPaySheet([&](TFormbstaat &screen) {
        platform::db::Table &sheet = Formdata->Table16;
        // Goes to employee 101, whose line comes first in the file.
        sheet.first();
        sheet.edit();
        sheet.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("\u0141ukasz, A"));
        p.f.ui.answer(Answer::Ok);
        EXPECT_TRUE(screen.runMenuItem(QStringLiteral("KorvelBoer1")));
        EXPECT_FALSE(sheet.isEditing());
    });
    // The comma becomes a blank beside the one already there, hence two blanks between "?ukasz"
    // and "A". Matching on to "102," shows that the record still has its four fields and ends
    // where it should.
    EXPECT_TRUE(p.bytes(QStringLiteral("Workers.kb2")).startsWith("101,?ukasz  A,Span A,45.5\r\n102,"));
}
