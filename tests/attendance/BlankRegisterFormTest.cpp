// The blank attendance registers as a clerk prints them: opened from the main window and the pay
// sheet, the settings file, the five commands' previews written to PDF and read back.

#include "HandScreenFixture.h"

#include "attendance/forms/BRegist.h"

#include "data/logic/Unitdata.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"
#include "platform/report/Render.h"
#include "platform/report/preview/PreviewWindow.h"
#include "platform/ui/DataControls.h"
#include "platform/core/Language.h"
#include "platform/ui/testing/LayoutCheck.h"

#include "support/PdfText.h"
#include "support/QtPrint.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

using platform::db::Table;
using platform::ui::Answer;

namespace {

// Every literal passes through here as UTF-8, so table, field and widget names and the expected
// texts are all compared as QStrings.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// A file that can't be opened yields "<missing>" instead of an empty array, so a comparison tells
// a file that is absent from one that is there but empty.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// One preview shown: its title, its pages as pdftotext reads them, and what pdfinfo says.
struct Preview
{
    QString title;
    QStringList pages;
    QString info;

    // Joins the pages with a form feed so that one search covers the whole print. A name counts as
    // listed whichever page it fell on, and as absent when no page has it.
    QString all() const { return pages.join(QLatin1Char('\f')); }
    // The page size in points, "Page size: 595.28 x 841.89 pts (A4)".
    QSizeF pageSize() const
    {
        // Reads the two numbers out of pdfinfo's text, so "595.28 x 841.89 pts" becomes a width of
        // 595.28 and a height of 841.89. Without a match the default QSizeF is returned, which is
        // -1 by -1, and landscape() is then false.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
        return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
    }
    // Relies on pdfinfo's own paper label instead of comparing sizes. The monthly test expects the
    // label on a landscape page too, so it says nothing about the orientation.
    bool isA4() const { return info.contains(QStringLiteral("(A4)")); }
    bool landscape() const { return pageSize().width() > pageSize().height(); }
};

// The line of a page text that holds `needle`, blanks folded.
QString lineWith(const QString &pageText, const QString &needle)
{
    // The first matching line wins, and the needle is compared with the folded line, so it must
    // itself have single blanks. Folding also trims the ends: " To " therefore matches a date line
    // with text on both sides, not a line that starts with "To".
    for (const QString &line : pageText.split(QLatin1Char('\n')))
        if (line.simplified().contains(needle))
            return line.simplified();
    // The fallback names the text that was looked for, so a failed comparison shows which line the
    // page lacked.
    return QStringLiteral("<no line with ") + needle + QLatin1Char('>');
}

} // namespace

// Beside the fixture's 1 "Botha JP" and 2 "Nel A" (no work group, no pay group): 3 "O'Brien K"
// of "O'Brien" in pay group 3, 4 "Dlamini S" of "Oes" in pay group 3, 5 "Mokoena T" of "O'Brien"
// in pay group 2. The company's work-group range starts at "Oes"; the print clock at
// 2023-03-01 10:15:00.
class BlankRegisterForm : public HandScreenTest
{
protected:
    // The command hook and the clock are statics that outlive a test, so their values are copied
    // in the initialisers, before the body replaces them.
    BlankRegisterForm() : savedCommand_(TFormbstaat::showAttendanceRegisters), savedNow_(TAboutBox::now)
    {
        savedRegional_ = platform::core::RegionalSettings::current();
        // Default regional settings pin the date format, so expected texts such as "2023/03/01"
        // don't depend on the machine or on a test that ran before.
        platform::core::RegionalSettings::setCurrent({});
        installAttendanceRegisters();
        shell::payrollScreenForms.reportCriteria = nullptr;
        // The fixed clock supplies both the day the pickers start at and the "Printed" stamp. 1
        // March 2023 is a Wednesday, which the monthly register's weekday row builds on.
        TAboutBox::now = [] { return QDateTime(QDate(2023, 3, 1), QTime(10, 15, 0)); };
        // Pay group 3 spans both work groups and the work group "O'Brien" spans two pay groups, so
        // a register that selects by the wrong field lists the wrong people.
        const struct
        {
            int nommer;
            const char *naam, *werkspan;
            int group;
        } people[] = {
            {3, "O'Brien K", "O'Brien", 3}, {4, "Dlamini S", "Oes", 3}, {5, "Mokoena T", "O'Brien", 2}};
        for (const auto &p : people)
            addRow(text("BSTAAT.DB"), {{text("Nommer"), p.nommer},
                                       {text("Naam"), text(p.naam)},
                                       {text("Werkspan"), text(p.werkspan)},
                                       {text("BetaalGrp"), p.group}});
        // These two rows are the two entries the layout test counts in the work-group list.
        for (const char *group : {"O'Brien", "Oes"})
            addRow(text("WSPAN.DB"), {{text("Werkspan"), text(group)}});
        // "Oes" in BWspan is the value the list starts at and the value the tests expect to find
        // again after another work group was chosen.
        setCompany({{text("FirmaNaam"), text("Kameeldoring Boerdery")}, {text("BWspan"), text("Oes")}});
        recordPreviews();
    }
    ~BlankRegisterForm() override
    {
        // Puts the statics back for the next test, whichever fixture that uses.
        TFormbstaat::showAttendanceRegisters = savedCommand_;
        TAboutBox::now = savedNow_;
        platform::core::RegionalSettings::setCurrent(savedRegional_);
    }

    // Edits the first record of FIRMA.DB through a Table of its own, not through the data
    // module's. All the values go in between one edit() and one post(), so they are stored
    // together.
    void setCompany(const QList<std::pair<QString, QVariant>> &values)
    {
        Table company(open.folder(), text("FIRMA.DB"));
        company.open();
        company.first();
        company.edit();
        for (const auto &[field, value] : values)
            company.fieldByName(field).setValue(value);
        company.post();
    }
    // Opens the table afresh on each call, so the result is what was stored in the file and not
    // the state of a table the program holds open.
    QString companyField(const char *field)
    {
        Table company(open.folder(), text("FIRMA.DB"));
        company.open();
        company.first();
        return company.fieldByName(text(field)).asString();
    }
    QString settingsPath() const { return open.file(text("Begindag.ini")); }

    // Opens the form from the main window's "Attendance Registers", runs `during` in it and
    // closes it with the close box; false when it was not shown.
    bool run(const std::function<void(TAboutBox &)> &during)
    {
        // The handler has to be registered before the menu command, because the form is shown and
        // closed inside that call. By the time the command returns, `during` has finished and
        // `shown` is settled.
        bool shown = false;
        ui.onForm(text("AboutBox"), [&](QDialog &form) {
            shown = true;
            during(static_cast<TAboutBox &>(form));
            // A callback that pressed "Done" may already have closed the form, so the close box is
            // used just when the form is still visible.
            if (form.isVisible())
                platform::ui::closeFromTitleBar(form);
        });
        open.main->PrintingofAttendanceRegisters1Click();
        return shown;
    }

    // Every preview shown, written to PDF and read back.
    void recordPreviews()
    {
        // The handler is registered once, in the constructor, and collects whatever the commands
        // of the test show. Files are numbered by the previews held, p0.pdf, p1.pdf and so on.
        // After previews.clear() the numbering restarts and p0.pdf is written again, which does no
        // harm as its text was already copied into a Preview.
        ui.onForm(text("PreviewWindow"), [this](QDialog &window) {
            const auto &doc = static_cast<platform::report::PreviewWindow &>(window).document();
            const QString path = out_.filePath(QStringLiteral("p%1.pdf").arg(previews.size()));
            Preview p;
            p.title = doc.title;
            // When the export fails the preview is still recorded, with its title but without
            // pages. The number of previews stays right and the checks on the page text fail
            // instead.
            if (platform::report::exportPdf(doc, path)) {
                p.pages = pdftext::pages(path);
                p.info = pdftext::info(path);
            }
            previews.push_back(p);
        });
    }

    // `option` is the object name of the radio button, such as "PerGroup", not its caption.
    static void choose(TAboutBox &form, const char *option)
    {
        platform::ui::setChecked(form, text(option), true);
    }
    static void chooseWorkgroup(TAboutBox &form, const QString &group)
    {
        // findText gives -1 for a group that isn't in the list. The ASSERT then leaves this helper
        // alone, not the calling test, which carries on with the failure recorded.
        const int i = form.WerkspanList->findText(group);
        ASSERT_GE(i, 0) << group.toStdString();
        form.WerkspanList->setCurrentIndex(i);
        // Qt emits activated() for a choice made by the user, not for setCurrentIndex(), so the
        // signal is sent by hand to make the form react as it would to a clerk.
        Q_EMIT form.WerkspanList->activated(i);
    }
    static void alternativeDates(TAboutBox &form, const QDate &from, const QDate &to)
    {
        // The box must be ticked before the dates are set: ticking puts today's date into the
        // first picker and would overwrite a date set earlier.
        form.CheckBox1->click();
        form.DateTimePicker1->setDate(from);
        form.DateTimePicker2->setDate(to);
    }

    // Previews in the order they were shown. Tests that loop over several runs clear the list
    // before each one.
    std::vector<Preview> previews;

private:
    TFormbstaat::Command savedCommand_;
    std::function<QDateTime()> savedNow_;
    platform::core::RegionalSettings savedRegional_;
    // Holds the exported PDFs and is deleted together with the fixture.
    QTemporaryDir out_;
};

TEST_F(BlankRegisterForm, OpensWithItsTextsAndLayoutInBothLanguages)
{
    for (bool english : {false, true}) {
        SCOPED_TRACE(english);
        // The expected texts are the same in both rounds: the Afrikaans title and the English
        // captions stay as they are whichever language is set.
        platform::core::setEnglish(english);
        ASSERT_TRUE(run([&](TAboutBox &form) {
            EXPECT_EQ(form.windowTitle(), text("Bywoningsregisters"));
            EXPECT_EQ(form.Opsies->title(), text(" Options"));
            EXPECT_TRUE(form.Everyone->isChecked());
            EXPECT_EQ(form.SpeedButton1->text(), text("Register with Comments"));
            EXPECT_EQ(form.Button3->text(), text("Done"));
            EXPECT_FALSE(form.Button1->isVisible());
            EXPECT_FALSE(form.DateTimePicker1->isEnabled());
            EXPECT_FALSE(form.DateTimePicker2->isEnabled());
            // The pickers are disabled at first but already hold the print clock's day, which the
            // monthly register uses even when the dates aren't ticked.
            EXPECT_EQ(form.DateTimePicker1->date(), QDate(2023, 3, 1));
            EXPECT_EQ(form.WerkspanList->currentText(), text("Oes"));
            EXPECT_EQ(form.WerkspanList->count(), 2);
            // An empty list means the layout check found nothing to report about the form.
            EXPECT_EQ(platform::ui::checkLayout(form).lines(), QStringList{});
        }));
    }
}

// Only "Done" writes the boxes into Begindag.ini; the close box leaves the file as it was. Opening
// makes a missing file with the nine defaults and never rewrites one that is there.
TEST_F(BlankRegisterForm, OpeningMakesTheSettingsFileAndOnlyDoneWritesIt)
{
    // The fixture must not have made the file already, or the check inside the form would prove
    // nothing.
    ASSERT_FALSE(QFile::exists(settingsPath()));
    ASSERT_TRUE(run([&](TAboutBox &form) {
        // Checked while the form is still open, which shows that opening makes the file and not
        // closing.
        EXPECT_TRUE(QFile::exists(settingsPath()));
        const QStringList expected{text("Mon"), text("Tue"), text("Wen"), text("Thu"),
                                   text("Fri"), text("Sat"), text("Sun")};
        QLineEdit *const boxes[] = {form.Edit1, form.Edit2, form.Edit3, form.Edit4,
                                    form.Edit5, form.Edit6, form.Edit7};
        for (int d = 0; d < 7; ++d)
            EXPECT_EQ(boxes[d]->text(), expected[d]);
        EXPECT_EQ(form.Edit8->text(), text("07h00 to 17h00"));
        EXPECT_EQ(form.Edit9->text(), text("13h00 to 14h00"));
    }));
    // The bytes after the first run are the baseline for the second, which types new texts and
    // leaves through run()'s close box.
    const QByteArray made = bytesOf(settingsPath());

    ASSERT_TRUE(run([&](TAboutBox &form) {
        platform::ui::setText(form, text("Edit1"), text("Ma"));
        platform::ui::setText(form, text("Edit8"), text("06h00 to 16h00"));
    }));
    EXPECT_EQ(bytesOf(settingsPath()), made);

    bool closed = false;
    ASSERT_TRUE(run([&](TAboutBox &form) {
        // "Mon" shows that the "Ma" typed in the run before was dropped with the form.
        EXPECT_EQ(form.Edit1->text(), text("Mon"));
        platform::ui::setText(form, text("Edit1"), text("Ma"));
        platform::ui::setText(form, text("Edit8"), text("06h00 to 16h00"));
        platform::ui::click(form, text("Button3"));
        closed = !form.isVisible();
    }));
    EXPECT_TRUE(closed);
    // Reads the file back through the program's own reader: the two texts that were changed are
    // there, and an untouched day such as the third still has its default.
    const attendance::RegisterSettings saved = attendance::readRegisterSettings(open.folder());
    EXPECT_EQ(saved.days[0], text("Ma"));
    EXPECT_EQ(saved.days[2], text("Wen"));
    EXPECT_EQ(saved.workTime, text("06h00 to 16h00"));

    QFile::remove(settingsPath());
    {
        // The inner scope closes the file before the form is opened, so the text is on disk when
        // the form reads it.
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[TYD]\r\nAAN=05h00 to 15h00\r\n");
    }
    ASSERT_TRUE(run([&](TAboutBox &form) {
        // The file holds a single key. That one fills its box, while the other boxes show
        // defaults, and the comparison of bytes below shows that those defaults weren't added to
        // the file.
        EXPECT_EQ(form.Edit8->text(), text("05h00 to 15h00"));
        EXPECT_EQ(form.Edit9->text(), text("13h00 to 14h00"));
        EXPECT_EQ(form.Edit7->text(), text("Sun"));
    }));
    EXPECT_EQ(bytesOf(settingsPath()), QByteArray("[TYD]\r\nAAN=05h00 to 15h00\r\n"));
}

// "Done" that cannot write the file says so and stays open, so the names typed are not lost.
TEST_F(BlankRegisterForm, DoneThatCannotWriteTheFileSaysSoAndStaysOpen)
{
    ASSERT_TRUE(QDir().mkdir(settingsPath())); // a folder where the file belongs
    // The trailing underscore keeps this flag apart from the fixture's member `open`, which run()
    // and settingsPath() use.
    bool open_ = false;
    ASSERT_TRUE(run([&](TAboutBox &form) {
        platform::ui::setText(form, text("Edit1"), text("Ma"));
        platform::ui::click(form, text("Button3"));
        open_ = form.isVisible();
        EXPECT_EQ(form.Edit1->text(), text("Ma"));
    }));
    EXPECT_TRUE(open_);
    const QStringList lines = ui.lines();
    // The transcript puts the form's own line first, although the form closes after the error was
    // shown, so the error is the second entry. The weekly cases expect the same order.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(text("error: "))) << lines[1].toStdString();
}

TEST_F(BlankRegisterForm, AlternativeDatesEnableThePickersAtTodayAndKeepTheirDatesWhenUnticked)
{
    ASSERT_TRUE(run([&](TAboutBox &form) {
        // A date other than today is set first, so the check after ticking shows that ticking
        // replaces it: 1 July 2022 becomes 1 March 2023.
        form.DateTimePicker1->setDate(QDate(2022, 7, 1));
        form.CheckBox1->click();
        EXPECT_TRUE(form.DateTimePicker1->isEnabled());
        EXPECT_TRUE(form.DateTimePicker2->isEnabled());
        EXPECT_EQ(form.DateTimePicker1->date(), QDate(2023, 3, 1));
        form.DateTimePicker2->setDate(QDate(2023, 3, 15));
        form.CheckBox1->click();
        EXPECT_FALSE(form.DateTimePicker1->isEnabled());
        // Unticking disables the pickers but doesn't reset them; the 15th is still there.
        EXPECT_EQ(form.DateTimePicker2->date(), QDate(2023, 3, 15));
    }));
}

// The monthly register's weekday row follows the first picker, ticked or not (it starts at
// today); the message comes first.
TEST_F(BlankRegisterForm, MonthlyPrintsThirtyOneWeekdaysFromTheFirstPicker)
{
    // The 31 names are four full weeks from Wednesday, 28 days, followed by We Th Fr for the 29th
    // to the 31st.
    const QString march2023 = text("We Th Fr Sa Su Mo Tu We Th Fr Sa Su Mo Tu We Th Fr Sa Su Mo Tu "
                                   "We Th Fr Sa Su Mo Tu We Th Fr");
    for (bool ticked : {true, false}) {
        SCOPED_TRACE(ticked);
        // Previews and transcript pile up over the runs of one test. Without clearing them the
        // second round would find two previews, and the first round's message could satisfy its
        // check.
        previews.clear();
        ui.clearTranscript();
        ASSERT_TRUE(run([&](TAboutBox &form) {
            if (ticked)
                alternativeDates(form, QDate(2023, 3, 1), QDate(2023, 3, 31));
            platform::ui::click(form, text("Button2"));
        }));
        ASSERT_EQ(previews.size(), 1u);
        const Preview &p = previews[0];
        EXPECT_EQ(p.title, text("FR_Maandliks"));
        EXPECT_TRUE(p.isA4()) << p.info.toStdString();
        EXPECT_TRUE(p.landscape()) << p.info.toStdString();
        ASSERT_FALSE(p.pages.isEmpty());
        const QString page = p.pages[0];
        EXPECT_EQ(lineWith(page, text("We Th")), march2023) << page.toStdString();
        EXPECT_EQ(
            lineWith(page, text("29 30 31")),
            text("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31"));
        EXPECT_TRUE(page.contains(text("VolNr"))) << page.toStdString();
        // Ticked, the date line shows the pickers' dates; unticked, it shows the current period's
        // from 2024. The weekday row is that of March 2023 in both rounds, so the two lines have
        // different sources.
        EXPECT_EQ(lineWith(page, text(" To ")),
                  ticked ? text("2023/03/01 To 2023/03/31") : text("2024/03/01 To 2024/03/31"));
        EXPECT_TRUE(lineWith(page, text("Botha JP")).startsWith(text("1 Botha JP")));
        EXPECT_TRUE(lineWith(page, text("Mokoena T")).endsWith(text(" 5")));
        EXPECT_EQ(lineWith(page, text("Printed")), text("Printed : 2023/03/01 10:15:00"));
        const QStringList lines = ui.lines();
        const QString message =
            text("message: The monthly list only works correctly if the first alternative "
                 "date is selected from the first day of the relevant month!");
        ASSERT_TRUE(lines.contains(message)) << lines.join(u'\n').toStdString();
        // If the preview's line were missing, its index would be -1 and this comparison would
        // fail, so the check covers both the presence of the preview and the order.
        EXPECT_LT(lines.indexOf(message),
                  lines.indexOf(text("form platform::report::PreviewWindow -> rejected")))
            << lines.join(u'\n').toStdString();
    }
}

// One row of the weekly table: what is set in the form, then what the preview or the error must
// be. When `error` is set, the members about the printed page aren't looked at.
struct WeeklyCase
{
    const char *name;
    // Object name of the radio button, as choose() takes it.
    const char *option;
    const char *workgroup; // chosen in the list, when set
    const char *group;     // "Group"
    // The answer to "Print Landscape?". It is empty for the cases that stop before the question is
    // asked.
    std::optional<Answer> landscape;
    const char *title;
    // Employee names that must be somewhere in the print, and names that must be nowhere in it.
    QStringList listed, absent;
    const char *workgroupLine; // nullptr: none
    const char *error;         // nullptr: none
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages in place of a dump of the struct's bytes.
void PrintTo(const WeeklyCase &c, std::ostream *os)
{
    *os << c.name;
}

// BlankRegisterForm already derives from GoogleTest's Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class BlankRegisterWeekly : public BlankRegisterForm, public ::testing::WithParamInterface<WeeklyCase>
{
};

TEST_P(BlankRegisterWeekly, PrintsTheDefinitionAndRecordsOfTheOption)
{
    const WeeklyCase &c = GetParam();
    // The answer is queued in advance, since the question comes up and must be answered inside the
    // click on SpeedButton3.
    if (c.landscape)
        ui.answer(*c.landscape);
    ASSERT_TRUE(run([&](TAboutBox &form) {
        choose(form, c.option);
        if (c.workgroup)
            chooseWorkgroup(form, text(c.workgroup));
        // The group is typed in for all options, not just "PerGroup", because an entry that is no
        // number stops the command even under "Everyone".
        platform::ui::setText(form, text("Edit10"), text(c.group));
        platform::ui::click(form, text("SpeedButton3"));
    }));
    EXPECT_EQ(ui.problems(), QStringList{});
    if (c.error) {
        EXPECT_TRUE(previews.empty());
        // The whole transcript is compared. There is no confirmation line in it, so the group is
        // checked before the landscape question is asked.
        EXPECT_EQ(ui.lines(),
                  (QStringList{text("form TAboutBox -> rejected"), text("error: ") + text(c.error)}));
        return;
    }
    ASSERT_EQ(previews.size(), 1u);
    const Preview &p = previews[0];
    EXPECT_EQ(p.title, text(c.title));
    EXPECT_TRUE(p.isA4());
    // An optional compares equal to Answer::Yes just when it holds that value, so "No" expects a
    // portrait page.
    EXPECT_EQ(p.landscape(), c.landscape == Answer::Yes) << p.info.toStdString();
    EXPECT_TRUE(ui.lines().contains(text("confirmation: Print Landscape? -> ") +
                                    text(c.landscape == Answer::Yes ? "Yes" : "No")));
    const QString all = p.all();
    for (const QString &name : c.listed)
        EXPECT_TRUE(all.contains(name)) << name.toStdString();
    for (const QString &name : c.absent)
        EXPECT_FALSE(all.contains(name)) << name.toStdString();
    // The heading belongs to the "PerWorkgroup" option; the other options must not print it, even
    // when a work group was chosen in the list.
    if (c.workgroupLine)
        EXPECT_TRUE(all.contains(text(c.workgroupLine)));
    else
        EXPECT_FALSE(all.contains(text("Workgroup :")));
    const QString page = p.pages.value(0);
    EXPECT_EQ(lineWith(page, text("ATTENDANCE")), text("ATTENDANCE REGISTER"));
    // The alternative dates are never ticked here, so the line shows the dates of the company's
    // current period, not the print clock's year.
    EXPECT_EQ(lineWith(page, text(" To ")), text("2024/03/01 To 2024/03/31"));
    EXPECT_EQ(lineWith(page, text("Signature")),
              text("Nr Name Mon Tue Wen Thu Fri Sat Sun Comment Signature Insp FolNr"));
    // The time stands at the right end of the line that begins with the company's name, hence the
    // check of the end alone.
    EXPECT_TRUE(lineWith(page, text("Kameeldoring")).endsWith(text("Time Worked : 07h00 to 17h00")));
    EXPECT_TRUE(lineWith(page, text("Time Off")).endsWith(text("Time Off : 13h00 to 14h00")));
    // This footer has a comma between date and time where the monthly one has a blank.
    EXPECT_EQ(lineWith(page, text("Page nr")), text("Page nr : 1 Printed : 2023/03/01,10:15:00"));
    // The work group chosen served the register only.
    EXPECT_EQ(companyField("BWspan"), text("Oes"));
}

// The titles end in "L" for landscape, and the part before it follows the option.
// "PerWorkgroupLandscape" chooses no work group, so the company's "Oes" applies and one person is
// listed. "PerGroup3" does choose "O'Brien", yet group 3 lists people from both work groups, so
// that choice has no effect there. An empty group lists the two employees without a pay group. The
// last two cases stop with an error, one of them under "Everyone", where the group isn't needed
// for selecting.
INSTANTIATE_TEST_SUITE_P(
    Options, BlankRegisterWeekly,
    ::testing::Values(WeeklyCase{"EveryonePortrait",
                                 "Everyone",
                                 nullptr,
                                 "",
                                 Answer::No,
                                 "FR_WeeklyReg2",
                                 {text("Botha JP"), text("Nel A"), text("O'Brien K"), text("Dlamini S"),
                                  text("Mokoena T")},
                                 {},
                                 nullptr,
                                 nullptr},
                      WeeklyCase{"EveryoneLandscape",
                                 "Everyone",
                                 nullptr,
                                 "",
                                 Answer::Yes,
                                 "FR_WeeklyReg2L",
                                 {text("Botha JP"), text("Mokoena T")},
                                 {},
                                 nullptr,
                                 nullptr},
                      WeeklyCase{"PerWorkgroup",
                                 "PerWorkgroup",
                                 "O'Brien",
                                 "",
                                 Answer::No,
                                 "FR_WeeklyReg",
                                 {text("O'Brien K"), text("Mokoena T")},
                                 {text("Botha JP"), text("Nel A"), text("Dlamini S")},
                                 "Workgroup : O'Brien",
                                 nullptr},
                      WeeklyCase{"PerWorkgroupLandscape",
                                 "PerWorkgroup",
                                 nullptr,
                                 "",
                                 Answer::Yes,
                                 "FR_WeeklyRegL",
                                 {text("Dlamini S")},
                                 {text("O'Brien K"), text("Botha JP")},
                                 "Workgroup : Oes",
                                 nullptr},
                      WeeklyCase{"PerGroup3",
                                 "PerGroup",
                                 "O'Brien",
                                 "3",
                                 Answer::No,
                                 "FR_WeeklyReg3",
                                 {text("O'Brien K"), text("Dlamini S")},
                                 {text("Botha JP"), text("Nel A"), text("Mokoena T")},
                                 nullptr,
                                 nullptr},
                      WeeklyCase{"PerGroupEmpty",
                                 "PerGroup",
                                 nullptr,
                                 "",
                                 Answer::Yes,
                                 "FR_WeeklyReg3L",
                                 {text("Botha JP"), text("Nel A")},
                                 {text("O'Brien K"), text("Dlamini S"), text("Mokoena T")},
                                 nullptr,
                                 nullptr},
                      WeeklyCase{"PerGroupNotANumber",
                                 "PerGroup",
                                 nullptr,
                                 "x",
                                 std::nullopt,
                                 nullptr,
                                 {},
                                 {},
                                 nullptr,
                                 "'x' is not a valid floating point value"},
                      WeeklyCase{"EveryoneWithGroupNotANumber",
                                 "Everyone",
                                 nullptr,
                                 "3x",
                                 std::nullopt,
                                 nullptr,
                                 {},
                                 {},
                                 nullptr,
                                 "'3x' is not a valid floating point value"}),
    [](const ::testing::TestParamInfo<WeeklyCase> &param) { return std::string(param.param.name); });

// The two-weekly register's headings and key under the choices the Part leaves as they are: an
// empty time box prints no line, a period not in the period table no date line, dates in the
// wrong order as chosen, and nobody matching the headings and a total of 0.
TEST_F(BlankRegisterForm, TwoWeeklyPrintsWhatIsChosenAsItStands)
{
    // The last two members have defaults, so a case names a title or period just when it departs
    // from them.
    struct Case
    {
        const char *name;
        std::function<void(TAboutBox &)> choose;
        QStringList present, absent;
        const char *title = "FR_TwoWeekly";
        // Period number stored in the company record. Number 1 has dates in the period table, 9
        // has none.
        int period = 1;
    };
    // Expected texts are written with single blanks, as they are compared with folded lines. Those
    // containing a line break also fix the order: the date line must stand directly under the
    // title.
    const Case cases[] = {
        {"defaults",
         [](TAboutBox &) {},
         {text("ATTENDANCE REGISTER\n2024/03/01 To 2024/03/31"), text("Time Worked : 07h00 to 17h00"),
          text("Time Off : 13h00 to 14h00"),
          text("Nr FolNr Name Mon Tue Wen Thu Fri Sat Sun Mon Tue Wen Thu Fri Sat Sun"),
          text("5 5 Mokoena T"), text("Total number of people : 5"), text("Page : 1"),
          text("Key: Doctor - DR, Sick Leave - SL, Paid Leave - PL, Unpaid Leave - UL, Humanity Leave - HU"),
          text("Printed : 2023/03/01 10:15:00")},
         {text("Workgroup :")}},
        {"empty time worked",
         [](TAboutBox &form) { platform::ui::setText(form, text("Edit8"), QString()); },
         {text("Time Off : 13h00 to 14h00")},
         {text("Time Worked")}},
        {"period not in the period table",
         [](TAboutBox &) {},
         {text("ATTENDANCE REGISTER"), text("Total number of people : 5")},
         {text(" To ")},
         "FR_TwoWeekly",
         9},
        {"to before from",
         [](TAboutBox &form) { alternativeDates(form, QDate(2024, 5, 31), QDate(2024, 5, 1)); },
         {text("ATTENDANCE REGISTER\n2024/05/31 To 2024/05/01")},
         {}},
        {"nobody",
         [](TAboutBox &form) {
             // No employee is in pay group 7, so the print has its headings and a total but no
             // rows.
             choose(form, "PerGroup");
             platform::ui::setText(form, text("Edit10"), text("7"));
         },
         {text("Nr FolNr Name"), text("Total number of people : 0")},
         {text("Botha JP")},
         "FR_TwoWeekly3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        previews.clear();
        // The period is stored anew for each case, so the 9 of the third case doesn't reach the
        // fourth.
        setCompany({{text("Periode"), c.period}});
        ASSERT_TRUE(run([&](TAboutBox &form) {
            c.choose(form);
            platform::ui::click(form, text("SpeedButton4"));
        }));
        ASSERT_EQ(previews.size(), 1u);
        EXPECT_EQ(previews[0].title, text(c.title));
        EXPECT_FALSE(previews[0].landscape());
        // Each line is folded on its own and the line breaks are kept, which lets an expected text
        // run over two neighbouring lines.
        QString folded;
        for (const QString &line : previews[0].all().split(QLatin1Char('\n')))
            folded += line.simplified() + QLatin1Char('\n');
        for (const QString &s : c.present)
            EXPECT_TRUE(folded.contains(s)) << s.toStdString() << "\n" << folded.toStdString();
        for (const QString &s : c.absent)
            EXPECT_FALSE(folded.contains(s)) << s.toStdString();
    }
}

// The register with comments heads its fifteen columns with days 1 to 5, each followed by "A"
// and "B", on A4 landscape.
TEST_F(BlankRegisterForm, RegisterWithCommentsHeadsFifteenColumnsFromTheFirstFiveDays)
{
    ASSERT_TRUE(run([&](TAboutBox &form) {
        choose(form, "PerWorkgroup");
        chooseWorkgroup(form, text("O'Brien"));
        // The name is typed but "Done" is never pressed. "Di" in the printed heading shows that
        // the commands take the texts from the boxes, not from the settings file.
        platform::ui::setText(form, text("Edit2"), text("Di"));
        platform::ui::click(form, text("SpeedButton1"));
    }));
    ASSERT_EQ(previews.size(), 1u);
    const Preview &p = previews[0];
    EXPECT_EQ(p.title, text("FR_RegWCom2"));
    EXPECT_TRUE(p.landscape());
    const QString page = p.pages.value(0);
    // Five days with three columns each make the fifteen: the day's name, then "A" and "B".
    EXPECT_EQ(lineWith(page, text("Name")), text("Nr Name Mon A B Di A B Wen A B Thu A B Fri A B"));
    EXPECT_EQ(lineWith(page, text("Workgroup")), text("Workgroup : O'Brien"));
    EXPECT_EQ(lineWith(page, text("Total number")), text("Total number of people : 2"));
    // The chosen work group served the print, and the company record has its own value again
    // afterwards.
    EXPECT_EQ(companyField("BWspan"), text("Oes"));
}

// A name list over several pages: each page's foot counts its own rows, the line numbers run on
// from page to page.
TEST_F(BlankRegisterForm, NameListCountsEachPagesRowsAndNumbersTheLinesThrough)
{
    // Numbers 6 to 60 add 55 employees to the five already there, enough for a second page.
    for (int n = 6; n <= 60; ++n)
        addRow(text("BSTAAT.DB"), {{text("Nommer"), n}, {text("Naam"), QStringLiteral("Werker %1").arg(n)}});
    ASSERT_TRUE(run([&](TAboutBox &form) { platform::ui::click(form, text("SpeedButton5")); }));
    ASSERT_EQ(previews.size(), 1u);
    const Preview &p = previews[0];
    EXPECT_EQ(p.title, text("FR_Naamlys"));
    EXPECT_FALSE(p.landscape());
    // An ASSERT, because the headings of the second page are read by index further down.
    ASSERT_GE(p.pages.size(), 2);
    // A row is a number, a name and a second number, with nothing after it. For "12 Werker 12 12"
    // the name takes "Werker 12" and the last group takes the final 12, the line number. The date
    // line doesn't match, because a slash follows its first digits, and neither do the headings or
    // the foot.
    const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+(\\S.*\\S)\\s+(\\d+)\\s*$"));
    const QRegularExpression total(QStringLiteral("Total number of people : (\\d+)"));
    QList<int> lineNumbers;
    int sum = 0;
    for (int page = 0; page < p.pages.size(); ++page) {
        SCOPED_TRACE(page);
        int rows = 0;
        for (const QString &line : p.pages[page].split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = row.match(line);
            if (!m.hasMatch())
                continue;
            ++rows;
            lineNumbers << m.captured(3).toInt();
        }
        const QRegularExpressionMatch t = total.match(p.pages[page]);
        ASSERT_TRUE(t.hasMatch());
        // The foot's total is compared with the rows counted on the same page, not with a running
        // total.
        EXPECT_EQ(t.captured(1).toInt(), rows);
        sum += rows;
        EXPECT_EQ(lineWith(p.pages[page], text("Page :")),
                  QStringLiteral("Page : %1 Total number of people : %2 Printed : 2023/03/01 10:15:00")
                      .arg(page + 1)
                      .arg(rows));
    }
    // The pages together hold all 60 people, so none is lost or doubled at a page break.
    EXPECT_EQ(sum, 60);
    QList<int> expected;
    for (int i = 1; i <= 60; ++i)
        expected << i;
    // The collected line numbers must be 1 to 60 without a gap, which fails if numbering restarts
    // on a new page.
    EXPECT_EQ(lineNumbers, expected);
    EXPECT_EQ(lineWith(p.pages[0], text("NAME LIST")), text("NAME LIST"));
    EXPECT_EQ(lineWith(p.pages[0], text(" To ")), text("2024/03/01 To 2024/03/31"));
    // The column headings are repeated on the second page.
    EXPECT_EQ(lineWith(p.pages[1], text("FolNr")), text("Nr Name FolNr"));
}

// The pay sheet's item reopens its four tables after the form; the main window's leaves the pay
// sheet and the work groups closed. The work group chosen goes back either way.
TEST_F(BlankRegisterForm, TheOpenersLeaveTheTablesAsTheirCommandsSay)
{
    TFormdata &dm = *open.data;
    bool ran = false;
    // Both handlers are registered before the click on LoneButton, as the forms nest: the click
    // opens the pay sheet, whose handler runs the menu item, which in turn opens the register
    // form.
    ui.onForm(text("AboutBox"), [&](QDialog &form) {
        auto &box = static_cast<TAboutBox &>(form);
        choose(box, "PerWorkgroup");
        chooseWorkgroup(box, text("O'Brien"));
        // Choosing a work group changes the company record at once, while the form is open. That
        // is why it has to be put back when the form closes.
        EXPECT_EQ(dm.Tablemagt.fieldByName(text("BWspan")).asString(), text("O'Brien"));
        platform::ui::closeFromTitleBar(form);
    });
    ui.onForm(text("TFormbstaat"), [&](QDialog &screen) {
        // The flag is read after the outer click and shows that the pay sheet opened and its menu
        // item ran.
        ran = static_cast<TFormbstaat &>(screen).runMenuItem(text("Bywoningsregister1"));
        for (Table *t : {&dm.Tablemagt, &dm.Table6, &dm.Table16, &dm.Table4})
            EXPECT_TRUE(t->active()) << t->tableName().toStdString();
        // Read from the data module's open table, so the pay sheet itself sees the old work group
        // again; the check after the click reads the file.
        EXPECT_EQ(dm.Tablemagt.fieldByName(text("BWspan")).asString(), text("Oes"));
        platform::ui::click(screen, text("BitBtn1"));
    });
    ASSERT_TRUE(platform::ui::click(*open.main, text("LoneButton")));
    EXPECT_TRUE(ran);
    EXPECT_EQ(companyField("BWspan"), text("Oes"));

    ASSERT_TRUE(run([&](TAboutBox &form) {
        choose(form, "PerWorkgroup");
        chooseWorkgroup(form, text("O'Brien"));
    }));
    // The same choice made from the main window: these two tables stay closed, where the pay
    // sheet's route had them open.
    EXPECT_FALSE(dm.Table16.active());
    EXPECT_FALSE(dm.Table4.active());
    EXPECT_EQ(companyField("BWspan"), text("Oes"));
}

// The report commands but the main summary make a missing Begindag.ini, as their unshown form does.
TEST_F(BlankRegisterForm, TheReportCommandsMakeAMissingSettingsFile)
{
    // Pairs each command with whether it must leave a settings file behind.
    const struct
    {
        void (TMainForm::*command)();
        bool makes;
    } cases[] = {{&TMainForm::MainSummary1Click, false},
                 {&TMainForm::SummaryperEmployee1Click, true},
                 {&TMainForm::Determin1Click, true}};
    for (const auto &c : cases) {
        // The file is removed before each command, so one made by an earlier command can't pass
        // for this one's.
        QFile::remove(settingsPath());
        (open.main.get()->*c.command)();
        EXPECT_EQ(QFile::exists(settingsPath()), c.makes);
    }
    // The file left by the last command reads back equal to a default RegisterSettings, so it was
    // made with the default texts.
    EXPECT_EQ(attendance::readRegisterSettings(open.folder()), attendance::RegisterSettings{});
}
