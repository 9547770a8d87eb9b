// The CSV clock file and the HX2600 facial scanner's export and update files read into the punch
// table, and the screen's commands that import them.

#include "ClockImportFixture.h"
#include "ClockScreenFixture.h"

#include "attendance/logic/ClockError.h"
#include "attendance/logic/PunchImports.h"

#include "support/QtPrint.h"

#include <QAction>
#include <QDialog>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using attendance::ClockError;
using attendance::PunchFileKind;
using attendance::testing::clockFixture;
using attendance::testing::storedPunches;
using platform::ui::Answer;

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

class PunchImports : public ClockTest
{
protected:
    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(text("import.txt"));
        testsupport::writeFile(path, bytes);
        return path;
    }
};

// ---- the fixture files ----

struct FileCase
{
    const char *name;
    const char *file;
    PunchFileKind kind;
    QStringList punches;
};

class PunchImportFiles : public PunchImports, public ::testing::WithParamInterface<FileCase>
{
};

TEST_P(PunchImportFiles, StoreEveryPunchOnceEvenWhenReadTwice)
{
    const FileCase c = GetParam();
    const QString path = clockFixture(text(c.file));
    EXPECT_EQ(attendance::ImportPunchFile(*punches, path, c.kind), c.punches.size());
    EXPECT_EQ(storedPunches(home), c.punches);
    EXPECT_EQ(attendance::ImportPunchFile(*punches, path, c.kind), 0);
    EXPECT_EQ(storedPunches(home), c.punches);
}

INSTANTIATE_TEST_SUITE_P(PunchImports, PunchImportFiles,
                         ::testing::Values(FileCase{"Csv",
                                                    "clock.csv",
                                                    PunchFileKind::Csv,
                                                    {text("101|2023-01-01|06:08:52|Tavo||||"),
                                                     text("101|2023-01-01|17:02:10|Tavo||||"),
                                                     text("42|2023-01-02|07:00:00|Lindiwe||||")}},
                                           FileCase{"Hx2600Export",
                                                    "hx2600-export.txt",
                                                    PunchFileKind::Hx2600Export,
                                                    {text("105|2023-01-01|06:08:52|||||"),
                                                     text("       105|2023-01-01|17:01:00|||||"),
                                                     text("42|2023-01-02|07:15:30|||||")}},
                                           FileCase{"Hx2600Update",
                                                    "hx2600-update.txt",
                                                    PunchFileKind::Hx2600Update,
                                                    {text("00042|2023-01-02|07:15:30|||||"),
                                                     text("105|2023-01-02|16:40:05|||||")}}),
                         [](const auto &param) { return std::string(param.param.name); });

// ---- one CSV line at a time ----

struct CsvLine
{
    const char *name;
    const char *line;
    const char *punch; // none stored when empty
};

class CsvLines : public ::testing::TestWithParam<CsvLine>
{
};

TEST_P(CsvLines, GiveThePunchOfTheirFields)
{
    const CsvLine c = GetParam();
    const QList<attendance::FilePunch> read = attendance::convertCsvPunches({text(c.line)});
    QStringList got;
    for (const attendance::FilePunch &p : read)
        got << p.magneetnr + QLatin1Char('|') + p.datum.toString(Qt::ISODate) + QLatin1Char('|') +
                   p.tyd.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('|') + p.naam + QLatin1Char('|') +
                   p.status;
    EXPECT_EQ(got, *c.punch ? QStringList{text(c.punch)} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    PunchImports, CsvLines,
    ::testing::Values(
        CsvLine{"TheExample", "2023/01/01,06:08:52,1,101,Tavo,101,User", "101|2023-01-01|06:08:52|Tavo|"},
        CsvLine{"DashedDate", "2023-01-01,06:08:52,1,101,Tavo,101,User", "101|2023-01-01|06:08:52|Tavo|"},
        CsvLine{"LeadingZerosOfTheId", "2023/01/01,06:08:52,1,101,Tavo,0042,User",
                "42|2023-01-01|06:08:52|Tavo|"},
        CsvLine{"FieldsAfterTheTwelfthIgnored", "2023/01/01,7:05:00,1,9,Sipho,9,User,8,9,10,11,12,13",
                "9|2023-01-01|07:05:00|Sipho|"},
        CsvLine{"Heading", "Date,Time,Terminal,User,Name,ID,Class", ""}),
    [](const auto &param) { return std::string(param.param.name); });

struct BadFile
{
    const char *name;
    PunchFileKind kind;
    const char *bytes;
    const char *error;
};

class BadImportFiles : public PunchImports, public ::testing::WithParamInterface<BadFile>
{
};

TEST_P(BadImportFiles, NameTheLineAndStoreNothing)
{
    const BadFile c = GetParam();
    try {
        attendance::ImportPunchFile(*punches, write(c.bytes), c.kind);
        ADD_FAILURE() << "imported";
    } catch (const ClockError &e) {
        EXPECT_EQ(e.message(), text(c.error));
    }
    EXPECT_EQ(storedPunches(home), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    PunchImports, BadImportFiles,
    ::testing::Values(
        BadFile{"CsvHeadingInCapitals", PunchFileKind::Csv,
                "DATE,TIME,T,U,NAME,ID,CLASS\r\n2023/01/01,06:08:52,1,101,Tavo,101,User\r\n",
                "Line 1 (DATE,TIME,T,U,NAME,ID,CLASS): 'DATE' is not a valid date"},
        BadFile{"CsvIdNotANumber", PunchFileKind::Csv,
                "2023/01/01,06:08:52,1,101,Tavo,101,User\r\n2023/01/01,06:09:00,1,7,Smit, J,7,User\r\n",
                "Line 2 (2023/01/01,06:09:00,1,7,Smit, J,7,User): ' J' is not a valid integer value"},
        BadFile{"CsvBadTime", PunchFileKind::Csv, "2023/01/01,25:00:00,1,101,Tavo,101,User\r\n",
                "Line 1 (2023/01/01,25:00:00,1,101,Tavo,101,User): '25:00:00' is not a valid time"},
        BadFile{
            "Hx2600ExportBadDate", PunchFileKind::Hx2600Export,
            "heading\r\n1        0000000105Face user                 2023/13/01  06:08:52\r\n",
            "Line 2 (1        0000000105Face user                 2023/13/01  06:08:52): '2023/13/01' is not "
            "a valid date"},
        BadFile{"Hx2600UpdateShortLine", PunchFileKind::Hx2600Update, "heading\r\n1\tHX2600\t42\r\n",
                "Line 2 (1\tHX2600\t42): '' is not a valid date"}),
    [](const auto &param) { return std::string(param.param.name); });

// ---- the screen's commands ----

namespace {

const QString kForm = text("form TForm3800P -> rejected");
const QString kSure = text("confirmation: Import clock data to Korvel Lone - are you sure? -> ");

struct ImportScreen : attendance::testing::ClockScreen
{
    ImportScreen()
    {
        addEmployee(7, text("Botha JP"), text("101"));
        setPeriod(1, QDate(2023, 1, 1), QDate(2023, 1, 31));
    }
    void trigger(const char *item)
    {
        ASSERT_TRUE(run([&](TForm3800P &form) { form.findChild<QAction *>(text(item))->trigger(); }));
    }
};

} // namespace

TEST(PunchImportsScreen, CsvImportAsksStoresFillsTheNamesAndSaysDone)
{
    ImportScreen f;
    const QString file = clockFixture(text("clock.csv"));
    f.ui.answer(Answer::Yes).choosePath(file).answer(Answer::Yes);
    f.trigger("CSVImport1");
    EXPECT_EQ(f.ui.lines(),
              (QStringList{kForm, kSure + text("Yes"), text("open file Open -> ") + file,
                           text("information: Fill in the names? -> Yes"), text("message: Done")}));
    ASSERT_EQ(f.ui.fileQuestions().size(), 1);
    EXPECT_EQ(f.ui.fileQuestions().front().filter, text("CSVFiles|*.csv"));
    EXPECT_EQ(storedPunches(f.open.home()), (QStringList{text("101|2023-01-01|06:08:52|Botha JP||||"),
                                                         text("101|2023-01-01|17:02:10|Botha JP||||"),
                                                         text("42|2023-01-02|07:00:00|Lindiwe||||")}));
    EXPECT_EQ(f.ui.problems(), QStringList());
}

TEST(PunchImportsScreen, ACsvFileWithABadLineIsReportedWithoutDone)
{
    ImportScreen f;
    const QString file = QDir(f.open.folder()).filePath(text("clock.csv"));
    testsupport::writeFile(file,
                           "DATE,TIME,T,U,NAME,ID,CLASS\r\n2023/01/01,06:08:52,1,101,Tavo,101,User\r\n");
    f.ui.answer(Answer::Yes).choosePath(file);
    f.trigger("CSVImport1");
    EXPECT_EQ(f.ui.lines(), (QStringList{kForm, kSure + text("Yes"), text("open file Open -> ") + file,
                                         text("error: Line 1 (DATE,TIME,T,U,NAME,ID,CLASS): 'DATE' is not a "
                                              "valid date")}));
    EXPECT_EQ(storedPunches(f.open.home()), QStringList());
}

struct CommandCase
{
    const char *name;
    const char *item;
    const char *file;
    const char *filter;
    int punches;
};

class PunchImportCommands : public ::testing::TestWithParam<CommandCase>
{
};

TEST_P(PunchImportCommands, HX2600ImportsSayDoneWithoutTheNameFill)
{
    const CommandCase c = GetParam();
    ImportScreen f;
    const QString file = clockFixture(text(c.file));
    f.ui.answer(Answer::Yes).choosePath(file);
    f.trigger(c.item);
    EXPECT_EQ(f.ui.lines(), (QStringList{kForm, kSure + text("Yes"), text("open file Open -> ") + file,
                                         text("message: Done")}));
    ASSERT_EQ(f.ui.fileQuestions().size(), 1);
    EXPECT_EQ(f.ui.fileQuestions().front().filter, text(c.filter));
    EXPECT_EQ(storedPunches(f.open.home()).size(), c.punches);
}

INSTANTIATE_TEST_SUITE_P(PunchImports, PunchImportCommands,
                         ::testing::Values(CommandCase{"Export", "ImportHX26001", "hx2600-export.txt",
                                                       "Text Files|*.txt", 3},
                                           CommandCase{"Update", "ImportHX2600Update1", "hx2600-update.txt",
                                                       "Text Files|*.txt", 2}),
                         [](const auto &param) { return std::string(param.param.name); });

TEST(PunchImportsScreen, NoToTheQuestionOrACancelledDialogStoresNothing)
{
    for (const char *item : {"CSVImport1", "ImportHX26001", "ImportHX2600Update1"}) {
        ImportScreen f;
        f.ui.answer(Answer::No);
        f.trigger(item);
        EXPECT_EQ(f.ui.lines(), (QStringList{kForm, kSure + text("No")})) << item;
        ImportScreen g;
        g.ui.answer(Answer::Yes).cancelPath();
        g.trigger(item);
        EXPECT_EQ(g.ui.lines(), (QStringList{kForm, kSure + text("Yes"), text("open file Open -> Cancel")}))
            << item;
        EXPECT_EQ(storedPunches(g.open.home()), QStringList()) << item;
    }
}

TEST(PunchImportsScreen, TheCsvFormatBoxShowsTheFormatReadOnlyAndCloses)
{
    ImportScreen f;
    QStringList shown;
    bool readOnly = false;
    f.ui.onForm(text("TFormImportFormatForm3800P"), [&](QDialog &box) {
        auto *memo = box.findChild<QPlainTextEdit *>(text("Memo1"));
        ASSERT_NE(memo, nullptr);
        shown = memo->toPlainText().split(QLatin1Char('\n'));
        readOnly = memo->isReadOnly();
        EXPECT_EQ(box.windowTitle(), text("Import Format"));
        platform::ui::click(box, text("CloseButton"));
    });
    f.trigger("ImportCSVFileFormat1");
    EXPECT_EQ(f.ui.lines(), (QStringList{kForm, text("form TFormImportFormatForm3800P -> accepted")}));
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(
        shown,
        (QStringList{
            text("This InfoBox shows the format of the import and export files."),
            text("1. The file must be plain text.  2. Each line represents one record  3. Each "),
            text("field in a record must be seperated with a comma 4. The Fields itself must "),
            text("not contain a comma  5. The last field should not be followed by a comma  "),
            text("6. Do not put spaces between the lines"),
            text("------------------------------------------------------------------------------------"
                 "------------------------"),
            text("CSV Import"), text("File Exaple :"), text("2023/01/01,06:08:52,1,101,Tavo,101,User"),
            QString(), text("First Record :"), text("2023/01/01 = Clock Date"), text("06:08:52 = Clock Time"),
            text("1 = Terminal Id"), text("101 = User Id"), text("Tavo = Employee Name"),
            text("101 = Employee ID"), text("User = Class (Type of User)")}));
}
