// The personnel admin tabs of the pay-sheet screen: messages, letters, evaluation and its export,
// statistics, photo, clocking program and help index.

#include "PaySheetFixture.h"

#include "paysheet/logic/AdminTabs.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/report/Engine.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/GoldenFile.h"

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using AdminTabs = PaySheetTest;
using platform::ui::Answer;

namespace {

// The marker returned for an unreadable file differs from empty content, so a missing export
// cannot pass for an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Counts through a table object of its own, which is not affected by the row or the employee the
// form's tables stand on.
int rowCount(const QString &folder, const QString &table)
{
    platform::db::Table t(folder, table);
    t.open();
    return t.recordCount();
}

// The installation settings of a program folder of its own, for the length of a test.
class ProgramFolder
{
public:
    // Writes the settings file into a temporary folder and makes that the program folder. The file
    // object is closed when the constructor ends, so the settings are on disk before a test can
    // read them.
    explicit ProgramFolder(const QByteArray &settings)
    {
        QFile ini(QDir(dir_.path()).filePath(QStringLiteral("KorvelLone.ini")));
        if (ini.open(QIODevice::WriteOnly))
            ini.write(settings);
        platform::core::setProgramFolder(dir_.path());
    }
    // The program folder is a setting of the whole process. It is reset here, before the member
    // dir_ removes the folder it points to.
    ~ProgramFolder() { platform::core::setProgramFolder(QString()); }
    // A copy would reset the program folder on its own destruction while the first object was
    // still in use.
    ProgramFolder(const ProgramFolder &) = delete;
    ProgramFolder &operator=(const ProgramFolder &) = delete;
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

} // namespace

TEST_F(AdminTabs, LetterSquaresHaveTheirLeftAndTopEdgesInside)
{
    using paysheet::LetterSquare;
    // Each square is 25 pixels wide and high. Previous covers x 0 to 24 and Next x 710 to 734,
    // both with y from 335 to 359. The points at x 25, x 735 and y 360 lie on the right and bottom
    // edges and therefore count as outside.
    const std::pair<QPoint, LetterSquare> cases[] = {
        {{0, 335}, LetterSquare::Previous}, {{24, 359}, LetterSquare::Previous},
        {{25, 340}, LetterSquare::None},    {{710, 335}, LetterSquare::Next},
        {{734, 359}, LetterSquare::Next},   {{735, 340}, LetterSquare::None},
        {{709, 340}, LetterSquare::None},   {{5, 334}, LetterSquare::None},
        {{720, 360}, LetterSquare::None},
    };
    for (const auto &[at, square] : cases)
        EXPECT_EQ(paysheet::letterSquareAt(at), square) << at.x() << "," << at.y();
}

TEST_F(AdminTabs, LetterSquaresBrowseTheEmployeesLettersAndAppendAfterTheLast)
{
    addEmployee(3, QStringLiteral("Drie"));
    addEmployee(5, QStringLiteral("Vyf"));
    // Employee 3 has two letters and employee 5 has one, which must not turn up while browsing
    // those of employee 3.
    for (const auto &[no, subject] : {std::pair{3, "Eerste"}, std::pair{3, "Tweede"}, std::pair{5, "Ander"}})
        addRow(QStringLiteral("Briewe.DB"),
               {{QStringLiteral("No"), no}, {QStringLiteral("Opskrif"), QString::fromUtf8(subject)}});
    QStringList subjects;
    run([&](TFormbstaat &form) {
        // The letters table follows the current employee, so the employee is chosen before the
        // first letter is looked for.
        ASSERT_TRUE(Formdata->Table16.locate({QStringLiteral("Nommer")}, {3}));
        platform::db::Table &letters = Formdata->Table57;
        letters.first();
        // Reads the subject of whichever letter is current, so calling it after each click records
        // where that click led.
        const auto subject = [&] { return letters.fieldByName(QStringLiteral("Opskrif")).asString(); };
        form.LetterPictureClick({0, 340}); // on the first: stays
        subjects << subject();
        // This is the last pixel inside the Next square, so it moves on to the second letter.
        form.LetterPictureClick({734, 359});
        subjects << subject();
        form.LetterPictureClick({25, 340}); // outside both squares
        subjects << subject();
        // One pixel above the square, so the letter stays the same.
        form.LetterPictureClick({720, 334});
        subjects << subject();
        form.LetterPictureClick({710, 335}); // past the last: a new empty letter
        subjects << subject();
        // The appended letter already carries the employee's number, which is what ties it to him.
        EXPECT_EQ(letters.fieldByName(QStringLiteral("No")).asInteger(), 3);
        // Going back leaves the new letter in place, although nothing was typed in it. It appears
        // below as the third, empty subject.
        form.LetterPictureClick({12, 340});
        subjects << subject();
        // "Vorige briewe": the employee's subjects, read as the list opens; a choice moves there.
        auto *previous = form.findChild<QComboBox *>(QStringLiteral("VorigeBriewe"));
        // The list is filled as it opens, so it has to be shown before its items are counted.
        previous->showPopup();
        QStringList listed;
        for (int i = 0; i < previous->count(); ++i)
            listed << previous->itemText(i);
        previous->hidePopup();
        EXPECT_EQ(listed, (QStringList{QStringLiteral("Eerste"), QStringLiteral("Tweede"), QString()}));
        // Opening and closing the list must not move the current letter.
        EXPECT_EQ(subject(), QStringLiteral("Tweede"));
        // The signal is sent directly, as if the user had picked the first subject.
        emit previous->activated(0);
        subjects << subject();
    });
    EXPECT_EQ(subjects, (QStringList{QStringLiteral("Eerste"), QStringLiteral("Tweede"),
                                     QStringLiteral("Tweede"), QStringLiteral("Tweede"), QString(),
                                     QStringLiteral("Tweede"), QStringLiteral("Eerste")}));
    // Three letters were added above and one was appended by browsing past the last, which makes
    // four.
    EXPECT_EQ(rowCount(payroll, QStringLiteral("Briewe.DB")), 4);
}

TEST_F(AdminTabs, MessageForEveryoneOnlyAfterYes)
{
    // Employee 1 starts with an old message and employee 2 with none, so the text "Oud|" proves
    // that No changed neither of them.
    addEmployee(1, QStringLiteral("Een"), {{QStringLiteral("Koevert_boodskap"), QStringLiteral("Oud")}});
    addEmployee(2, QStringLiteral("Twee"));
    addRow(QStringLiteral("BOODSK.DB"),
           {{QStringLiteral("Boodskap"), QStringLiteral("Dankie vir die werk")}});
    ui.answer(Answer::No).answer(Answer::Yes);
    QStringList messages;
    // Both employees' messages go into one string, read from the stored table after each click.
    const auto read = [&] {
        messages << paySheetField(1, QStringLiteral("Koevert_boodskap")).toString() + QLatin1Char('|') +
                        paySheetField(2, QStringLiteral("Koevert_boodskap")).toString();
    };
    run([&](TFormbstaat &form) {
        // The message handed out is the one the messages table stands on, so the table is placed
        // on its only row first.
        Formdata->Table5.first();
        form.BitBtn9->click(); // No
        read();
        form.BitBtn9->click(); // Yes
        read();
        // The progress bar shown during the work has to be hidden again by the end.
        EXPECT_FALSE(form.ProgressBar1->isVisible());
    });
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Oud|"),
                                     QStringLiteral("Dankie vir die werk|Dankie vir die werk")}));
    // The question is asked on every click, also on the one answered with No.
    EXPECT_EQ(ui.lines().filter(QStringLiteral("Gee vir alle persone die huidige boodskap?")).size(), 2);
    EXPECT_TRUE(ui.problems().isEmpty()) << ui.problems().join(QLatin1Char('\n')).toStdString();
}

TEST_F(AdminTabs, StatisticsCountMenAndWomenPerWorkGroupAndCostsPerDepartment)
{
    struct Person
    {
        int nommer;
        const char *gender, *group, *department;
        double hours, tariff, worked;
    };
    // Only "Manlik" and "Male" count as men. Every other value here, including an empty one and
    // "male" in lower case, is counted with the women, which gives 2 men and 4 women.
    static constexpr Person people[] = {
        {1, "Manlik", "Span A", "Werkswinkel", 40, 50, 38.5},
        {2, "Male", "Span A", "Werkswinkel", 45, 20, 41},
        {3, "Vroulik", "Span A", "Onbekend", 10, 10, 10},
        {4, "Female", "Span B", "", 0, 0, 0},
        {5, "", "Span B", "", 0, 0, 0},
        {6, "male", "Span B", "", 0, 0, 0},
    };
    // Work group and hours worked go to the pay sheet. Gender, department, normal hours and hourly
    // tariff go to the employee master.
    for (const Person &p : people)
        addEmployee(p.nommer, QStringLiteral("Werker %1").arg(p.nommer),
                    {{QStringLiteral("Werkspan"), QString::fromUtf8(p.group)},
                     {QStringLiteral("UreGewerk"), p.worked}},
                    true,
                    {{QStringLiteral("Geslag"), QString::fromUtf8(p.gender)},
                     {QStringLiteral("Departement"), QString::fromUtf8(p.department)},
                     {QStringLiteral("Werksure"), p.hours},
                     {QStringLiteral("Uurtarief"), p.tariff}});
    // Span C has no members. It is listed to show that an empty group gets zeros instead of
    // blanks.
    for (const char *group : {"Span A", "Span B", "Span C"})
        addRow(QStringLiteral("Wspan.DB"), {{QStringLiteral("Werkspan"), QString::fromUtf8(group)}});
    // The member count starts at a wrong 9, so the test fails if old figures are kept or added to.
    // Werkswinkel has to end at 2 and Kantoor at 0.
    for (const char *department : {"Werkswinkel", "Kantoor"})
        addRow(QStringLiteral("DEPT.DB"), {{QStringLiteral("Departement"), QString::fromUtf8(department)},
                                           {QStringLiteral("WLede"), 9}});
    double netOfWorkshop = 0;
    run([&](TFormbstaat &form) {
        for (int nommer : {1, 2}) {
            ASSERT_TRUE(Formdata->Table16.locate({QStringLiteral("Nommer")}, {nommer}));
            // The net amounts are read from the sheet beforehand, so the expected wage cost rests
            // on the stored values and not on a second calculation here.
            netOfWorkshop += Formdata->Table16.fieldByName(QStringLiteral("NKleing")).asFloat();
        }
        EXPECT_TRUE(form.runMenuItem(QStringLiteral("Statistics1")));
        // The menu item also opens the panel and turns to the statistics tab, so the figures are
        // in view at once.
        EXPECT_TRUE(form.Panel1->isVisible());
        EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet10);
        EXPECT_EQ(form.MansEdit->text(), QStringLiteral("2"));
        EXPECT_EQ(form.VroueEdit->text(), QStringLiteral("4"));
        EXPECT_EQ(form.TotalEdit->text(), QStringLiteral("6"));
    });

    platform::db::Table groups(payroll, QStringLiteral("Wspan.DB"));
    groups.open();
    QStringList counts;
    for (groups.first(); !groups.eof(); groups.next())
        counts << groups.fieldByName(QStringLiteral("Werkspan")).asString() + QLatin1Char(':') +
                      groups.fieldByName(QStringLiteral("Mans")).asString() + QLatin1Char('/') +
                      groups.fieldByName(QStringLiteral("Vroue")).asString();
    // Span A has employees 1 and 2 as men and 3 as a woman. Span B has 4, 5 and 6, all counted as
    // women.
    EXPECT_EQ(counts, (QStringList{QStringLiteral("Span A:2/1"), QStringLiteral("Span B:0/3"),
                                   QStringLiteral("Span C:0/0")}));

    platform::db::Table departments(payroll, QStringLiteral("DEPT.DB"));
    departments.open();
    ASSERT_TRUE(departments.locate({QStringLiteral("Departement")}, {QStringLiteral("Werkswinkel")}));
    EXPECT_EQ(departments.fieldByName(QStringLiteral("WLede")).asInteger(), 2);
    // The basic cost is normal hours times hourly tariff for each member: 40 x 50 + 45 x 20 =
    // 2900. The hours actually worked are added up separately, 38.5 + 41 = 79.5.
    EXPECT_DOUBLE_EQ(departments.fieldByName(QStringLiteral("BKoste")).asFloat(), 40 * 50 + 45 * 20);
    EXPECT_DOUBLE_EQ(departments.fieldByName(QStringLiteral("WKoste")).asFloat(), netOfWorkshop);
    EXPECT_DOUBLE_EQ(departments.fieldByName(QStringLiteral("Hoev")).asFloat(), 38.5 + 41);
    // Nobody of "Onbekend" reaches a listed department.
    ASSERT_TRUE(departments.locate({QStringLiteral("Departement")}, {QStringLiteral("Kantoor")}));
    EXPECT_EQ(departments.fieldByName(QStringLiteral("WLede")).asInteger(), 0);
    EXPECT_DOUBLE_EQ(departments.fieldByName(QStringLiteral("BKoste")).asFloat(), 0);
    EXPECT_DOUBLE_EQ(departments.fieldByName(QStringLiteral("Hoev")).asFloat(), 0);
}

TEST_F(AdminTabs, EvaluationExportOfTheRangeOpensInTheSpreadsheet)
{
    // Pairs the scores with the master fields by position, so their order matters and at most
    // eleven values may be given. The export puts its columns in another order, with the quality
    // score second.
    const auto scores = [](std::initializer_list<int> values) {
        static const char *const fields[11] = {"Bekwaamheid", "Gedrag",      "Houding",   "Lojaliteit",
                                               "Fisiek",      "Geestes",     "Kwaliteit", "Werktempo",
                                               "Netheid",     "Teenwoordig", "Betroubaar"};
        Values v;
        int i = 0;
        for (int s : values)
            v.append({QString::fromUtf8(fields[i++]), s});
        return v;
    };
    // The comma in this name is also the separator of the export, so the expected file fixes how
    // such a name is written.
    addEmployee(1, QStringLiteral("Botha, JP"), {{QStringLiteral("Werkspan"), QStringLiteral("B")}}, true,
                scores({5, 4, 3, 2, 1, 0, 5, 4, 3, 2, 1}));
    addEmployee(2, QStringLiteral("Smit P"), {{QStringLiteral("Werkspan"), QStringLiteral("C")}}, true,
                scores({1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 0}));
    // This employee is in work group D, outside the range A to C, and must not be exported.
    addEmployee(3, QStringLiteral("Venter"), {{QStringLiteral("Werkspan"), QStringLiteral("D")}}, true,
                scores({3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
    const QString file = payrollFile(QStringLiteral("Evaluasie.csv"));
    struct Case
    {
        const char *begin, *end;
        QByteArray expected;
    };
    // The range A to C takes in groups B and C. The range X to Y matches nobody and leaves a file
    // with just the heading line, which also shows that the rows of the first case were
    // overwritten.
    const Case cases[] = {
        {"A", "C", fileBytes(testsupport::fixturePath(QStringLiteral("paysheet/Evaluasie.csv")))},
        {"X", "Y",
         "Nommer,Naam,Bekwaamheid,Kwaliteit,Werktempo,Netheid,Teenwoordig,Gedrag,Houding,Lojaliteit,Fisiek,"
         "Geestes "
         "toestand,Betroubaarheid\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.begin);
        // Numbers 1 to 10 take in all three employees, so the work group alone decides who is
        // exported.
        setCompany({{QStringLiteral("BWspan"), QString::fromUtf8(c.begin)},
                    {QStringLiteral("EWspan"), QString::fromUtf8(c.end)},
                    {QStringLiteral("BKlok"), 1},
                    {QStringLiteral("EKlok"), 10}});
        ui.clearTranscript();
        run([](TFormbstaat &form) { form.EvaluationExcel->click(); });
        EXPECT_TRUE(testsupport::sameBytes(c.expected, fileBytes(file)));
        // The file is opened in both cases, even when it holds only the headings.
        EXPECT_TRUE(ui.lines().contains(QStringLiteral("open ") + file))
            << ui.lines().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(AdminTabs, EvaluationListsAreLockedExceptBetweenEditAndLeavingTheTab)
{
    addEmployee(1, QStringLiteral("Een"));
    run([](TFormbstaat &form) {
        // The panel is shown and the evaluation tab made current first, because the locking
        // depends on entering and leaving that tab.
        form.Panel1->show();
        form.PageControl1->setCurrentWidget(form.TabSheet22);
        QListWidget *quality = form.EvaluationLists[6]; // "Kwaliteit werk"
        EXPECT_FALSE(quality->isEnabled());
        // Locked, the lists read in the text colours of a read-only list, not greyed out.
        const auto readable = [](const QListWidget *list) {
            const QPalette &p = list->palette();
            for (QPalette::ColorRole role : {QPalette::Text, QPalette::Highlight, QPalette::HighlightedText})
                if (p.color(QPalette::Disabled, role) != p.color(QPalette::Active, role))
                    return false;
            return true;
        };
        for (const QListWidget *list : form.EvaluationLists)
            EXPECT_TRUE(readable(list)) << list->objectName().toStdString();
        // The background tells the two states apart: grey while locked and white while the scores
        // can be changed.
        EXPECT_EQ(quality->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
        form.EvaluationEdit->click();
        EXPECT_TRUE(quality->isEnabled());
        EXPECT_EQ(quality->palette().color(QPalette::Base), QColor(Qt::white));
        // The first number is the list and the second the score. The lists follow the field order
        // used in the export test, so list 6 is Kwaliteit and list 0 is Bekwaamheid.
        form.EvaluationChosen(6, 3);
        form.EvaluationChosen(0, 5);
        // Turning to another tab is enough to lock the lists again, with no separate button.
        form.PageControl1->setCurrentWidget(form.TabSheet10);
        EXPECT_FALSE(quality->isEnabled());
        EXPECT_EQ(quality->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
        EXPECT_TRUE(readable(quality));
    });
    // Read from the master table after the form has gone, so the scores were stored and not merely
    // shown.
    EXPECT_EQ(masterField(1, QStringLiteral("Kwaliteit")).toInt(), 3);
    EXPECT_EQ(masterField(1, QStringLiteral("Bekwaamheid")).toInt(), 5);
}

TEST_F(AdminTabs, PhotoIsLoadedFromTheChosenBitmapAndRemovedAgain)
{
    addEmployee(1, QStringLiteral("Een"));
    // Empty settings are enough here. The folder itself matters, because the file dialog has to
    // start in it.
    const ProgramFolder program("");
    const QString bitmap = testsupport::fixturePath(QStringLiteral("paysheet/Foto.bmp"));
    // The path answers the file dialog and the two answers go to the two removals, first refused
    // and then confirmed.
    ui.choosePath(bitmap).answer(Answer::No).answer(Answer::Yes);
    addEmployee(2, QStringLiteral("Twee"));
    QList<bool> stored;
    QList<int> steps;
    run([&](TFormbstaat &form) {
        // PgDn and PgUp on the photo step through the employees.
        ASSERT_TRUE(Formdata->Table16.locate({QStringLiteral("Nommer")}, {1}));
        // Page Down goes from employee 1 to 2 and Page Up back to 1, so the picture that follows
        // is loaded for employee 1.
        for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(form.FotoImage, &press);
            steps << Formdata->Table16.fieldByName(QStringLiteral("Nommer")).asInteger();
        }
        form.findChild<QAction *>(QStringLiteral("Voernuwebeeldin1"))->trigger();
        // The bitmap is stored byte for byte, without conversion.
        EXPECT_EQ(Formdata->Table12.fieldByName(QStringLiteral("FotoKlein")).asBytes(), fileBytes(bitmap));
        form.findChild<QAction *>(QStringLiteral("Verwyderhuidigebeeld1"))->trigger(); // No
        stored << !Formdata->Table12.fieldByName(QStringLiteral("FotoKlein")).isNull();
        form.findChild<QAction *>(QStringLiteral("Verwyderhuidigebeeld1"))->trigger(); // Yes
        stored << !Formdata->Table12.fieldByName(QStringLiteral("FotoKlein")).isNull();
    });
    // After No the picture is still there, and after Yes the field is null.
    EXPECT_EQ(stored, (QList<bool>{true, false}));
    EXPECT_EQ(steps, (QList<int>{2, 1}));
    EXPECT_TRUE(masterField(1, QStringLiteral("FotoKlein")).isNull());
    // The file dialog appears once, for loading. Removing a picture asks only for confirmation.
    ASSERT_EQ(ui.fileQuestions().size(), 1);
    const platform::ui::FileQuestion &q = ui.fileQuestions().first();
    EXPECT_EQ(q.title, QStringLiteral("Selekteer die beeld wat u wil invoer..."));
    EXPECT_EQ(q.filter, QStringLiteral("Bitmaps (*.bmp)|*.bmp"));
    EXPECT_EQ(q.defaultExtension, QStringLiteral("BMP"));
    EXPECT_EQ(q.initialDir, program.path());
    EXPECT_TRUE(q.fileName.isEmpty());
}

TEST_F(AdminTabs, ClockingProgramStartsFromItsSettingAfterYes)
{
    addEmployee(1, QStringLiteral("Een"));
    struct Case
    {
        QByteArray settings;
        Answer answer;
        QString started; // empty: nothing started
    };
    // The first case uses the configured path, the second has no setting and falls back to the
    // default program name, and the third is answered with No and starts nothing.
    const Case cases[] = {
        {"[Fingerprint]\nClockProgram=/opt/wendro/WendroC\n", Answer::Yes,
         QStringLiteral("start /opt/wendro/WendroC")},
        {"", Answer::Yes, QStringLiteral("start WendroC.exe")},
        {"[Fingerprint]\nClockProgram=/opt/wendro/WendroC\n", Answer::No, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings.toStdString());
        // The folder object has to live until the end of the turn, because the form reads the
        // setting while it runs.
        const ProgramFolder program(c.settings);
        ui.clearTranscript();
        ui.answer(c.answer);
        run([](TFormbstaat &form) { EXPECT_TRUE(form.runMenuItem(QStringLiteral("Opsie31"))); });
        QStringList starts;
        // The transcript also holds the question, so only the lines that record a started program
        // are compared.
        for (const QString &line : ui.lines())
            if (line.startsWith(QStringLiteral("start ")))
                starts << line;
        EXPECT_EQ(starts, c.started.isEmpty() ? QStringList{} : QStringList{c.started});
        EXPECT_TRUE(ui.lines().join(QLatin1Char('\n')).contains(QStringLiteral("Clock the workers ?")));
    }
}

TEST_F(AdminTabs, ClockingProgramThatCannotStartShowsTheReason)
{
    addEmployee(1, QStringLiteral("Een"));
    const ProgramFolder program("[Fingerprint]\nClockProgram=/opt/wendro/WendroC\n");
    // The launch fails with this reason, which has to appear in a message to the user and must not
    // be swallowed.
    ui.failLaunches(QStringLiteral("/opt/wendro/WendroC was not found"));
    ui.answer(Answer::Yes);
    // Here the program is started with the button, while the test above takes the menu item.
    run([](TFormbstaat &form) { form.ClockingButton->click(); });
    EXPECT_TRUE(
        ui.lines().join(QLatin1Char('\n')).contains(QStringLiteral("/opt/wendro/WendroC was not found")));
}

TEST_F(AdminTabs, HelpIndexOpensTheConfiguredPageOnly)
{
    addEmployee(1, QStringLiteral("Een"));
    // Without a configured link a click opens nothing. With one, exactly that address is opened.
    for (const QByteArray &settings :
         {QByteArray(""), QByteArray("[Links]\nHelpIndex=https://help.example/index\n")}) {
        SCOPED_TRACE(settings.toStdString());
        const ProgramFolder program(settings);
        ui.clearTranscript();
        run([](TFormbstaat &form) { form.HelpIndexClick(); });
        QStringList opened;
        for (const QString &line : ui.lines())
            if (line.startsWith(QStringLiteral("open ")))
                opened << line;
        EXPECT_EQ(opened, settings.isEmpty()
                              ? QStringList{}
                              : QStringList{QStringLiteral("open https://help.example/index")});
    }
}

TEST_F(AdminTabs, PrintLetterPreviewsTheLetterWithTheLetterheadAndSignature)
{
    // The employee's name on the pay sheet and the one in the master differ on purpose, and the
    // letter below is addressed with the master's form.
    addEmployee(3, QStringLiteral("Drie"), {}, true,
                {{QStringLiteral("Van & voorletters"), QStringLiteral("Botha JP")}});
    setCompany({{QStringLiteral("FirmaNaam"), QStringLiteral("Plaas Boerdery")},
                {QStringLiteral("Adreslyn1"), QStringLiteral("Posbus 12")},
                {QStringLiteral("Adreslyn2"), QStringLiteral("Worcester")},
                {QStringLiteral("Telefoon"), QStringLiteral("023 555 1234")},
                {QStringLiteral("Faks"), QStringLiteral("023 555 4321")}});
    // The letter is tied to the employee through No, so it is the one the tab shows when the
    // button is pressed.
    addRow(QStringLiteral("Briewe.DB"),
           {{QStringLiteral("No"), 3},
            {QStringLiteral("Verwysing"), QStringLiteral("HR/7")},
            {QStringLiteral("Datum"), QDate(2024, 3, 15)},
            {QStringLiteral("Opskrif"), QStringLiteral("Verlof in Desember")},
            {QStringLiteral("Brief"), QStringLiteral("Die werkswinkel sluit.")}});
    bool previewed = false;
    // The handler notes only that the preview form appeared. What the letter contains is checked
    // on the report built below.
    ui.onForm(QStringLiteral("FR_Brief"), [&](QDialog &) { previewed = true; });
    run([](TFormbstaat &form) { form.SpeedButton39->click(); });
    EXPECT_TRUE(previewed);

    // The report itself, page by page.
    paysheet::Letter letter;
    // The letter is filled by hand with the values from the tables, so the layout can be tested
    // without the form.
    letter.company = QStringLiteral("Plaas Boerdery");
    letter.reference = QStringLiteral("HR/7");
    // There are four address lines, and the two empty ones leave no text in the result: the
    // telephone label follows directly after Worcester.
    letter.address = {QStringLiteral("Posbus 12"), QStringLiteral("Worcester"), QString(), QString()};
    letter.telephone = QStringLiteral("023 555 1234");
    letter.fax = QStringLiteral("023 555 4321");
    letter.date = QDate(2024, 3, 15);
    letter.employee = QStringLiteral("Botha JP");
    letter.subject = QStringLiteral("Verlof in Desember");
    letter.text = QStringLiteral("Die werkswinkel sluit.");
    const platform::report::Document doc =
        platform::report::prepare(paysheet::letterReport(letter), platform::report::Sources{});
    ASSERT_EQ(doc.pageCount(), 1);
    // The order is that of the printed page: letterhead, date, addressee, subject, text and
    // closing. The date is written year first.
    EXPECT_EQ(
        doc.pages[0].textLines(),
        (QStringList{QStringLiteral("Plaas Boerdery"), QStringLiteral("Ref No:"), QStringLiteral("HR/7"),
                     QStringLiteral("Posbus 12"), QStringLiteral("Worcester"), QStringLiteral("Tel No:"),
                     QStringLiteral("023 555 1234"), QStringLiteral("Fax No:"),
                     QStringLiteral("023 555 4321"), QStringLiteral("2024/03/15"), QStringLiteral("Mr / Me"),
                     QStringLiteral("Botha JP"), QStringLiteral("Verlof in Desember"),
                     QStringLiteral("Die werkswinkel sluit."), QStringLiteral("Sincerely")}));
}
