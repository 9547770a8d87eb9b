// The carried hours of the pay sheet's tab "Funksies": hours worked in earlier periods summed and
// carried into an earning line, and hours added to a line of the selected paid employees.

#include "PaySheetFixture.h"

#include "platform/ini/IniFile.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using platform::ui::Answer;

namespace {

// The transcript holds the kind of dialog, a colon and its text, followed by the answer. The tests
// append " -> Yes" or " -> No" themselves, so these constants end with the question and must match
// the program's wording to the letter.
const QString CarryQuestion = QStringLiteral("confirmation: Dra die opgehoopte ure gewerk oor na die "
                                             "geselekteerde verdienste rekening se hoeveelheid kolom?");
const QString AddQuestion =
    QStringLiteral("warning: Tel die ure by die betaande ure van die geselekteerde reknr - is u seker?");

} // namespace

// Works the buttons of the real form and reads the pay sheet afterwards. A test puts its choices
// in the members at the end of the class; the click calls the replaced showBSOpsies, and
// setRanges() then writes them to the company record and VERWERK.INI, where the form finds them.
// The messages of the click are kept in transcript, to be compared after run() returns.
class CarriedHours : public PaySheetTest
{
protected:
    void SetUp() override
    {
        PaySheetTest::SetUp();
        // Stands in for a dialog that would wait for a user. The lambda reads the members when it
        // is called, not when it is installed, so a test may change them up to the click. Each
        // SetUp installs it anew, which undoes a replacement made inside a test.
        TFormbstaat::showBSOpsies = [this](QWidget *parent) {
            ++optionsShown;
            setRanges();
            // Leaves the options dataset open on the form that asked, so that addHours() can check
            // that the form closes it.
            static_cast<TFormbstaat *>(parent)->CDS_BSOpsies.open();
            return int(QDialog::Accepted);
        };
    }

    // What the options dialog leaves: the company's ranges and [BETAALGROEP] of VERWERK.INI.
    void setRanges()
    {
        TFormdata &d = *dm;
        d.Tablemagt.edit();
        d.Tablemagt.fieldByName(QStringLiteral("BWspan")).setValue(fromWorkGroup);
        d.Tablemagt.fieldByName(QStringLiteral("EWspan")).setValue(toWorkGroup);
        // The employee range always begins at 1; only its end can be varied, through toEmployee.
        d.Tablemagt.fieldByName(QStringLiteral("BKlok")).setValue(1);
        d.Tablemagt.fieldByName(QStringLiteral("EKlok")).setValue(toEmployee);
        d.Tablemagt.post();
        platform::ini::IniFile ini(payrollFile(QStringLiteral("VERWERK.INI")));
        ini.writeString(QStringLiteral("BETAALGROEP"), QStringLiteral("GEBRUIK"),
                        payGroups ? QStringLiteral("1") : QStringLiteral("0"));
        // The bounds are written as plain text, which lets a test leave something like 2a for the
        // form to read.
        ini.writeString(QStringLiteral("BETAALGROEP"), QStringLiteral("BEGIN"), beginGroup);
        ini.writeString(QStringLiteral("BETAALGROEP"), QStringLiteral("EIND"), endGroup);
    }

    void addPosted(int periode, int nommer, double hours)
    {
        addRow(QStringLiteral("BSTAAT1.DB"), {{QStringLiteral("Periode"), periode},
                                              {QStringLiteral("Nommer"), nommer},
                                              {QStringLiteral("UreGewerk"), hours}});
    }

    // Add hours run on the screen: "Ure" and "Reknr" as given, Yes to the question.
    void addHours(const QString &hours, const QString &line)
    {
        // The answer must be ready beforehand, because the question is asked while click() is
        // still running.
        ui.answer(Answer::Yes);
        run([&](TFormbstaat &form) {
            form.Telurebybestaandeure1->trigger();
            EXPECT_TRUE(form.Panel1->isVisible());
            EXPECT_EQ(form.PageControl10->currentWidget(), form.AddHoursSheet);
            form.UreEdit->setText(hours);
            form.AddLineBox->setCurrentText(line);
            // Cleared directly before the click, so that transcript holds only what the button
            // itself caused.
            ui.clearTranscript();
            form.BitBtn50->click();
            transcript = ui.lines();
            // Checked on every path, also after a refused dialog and after an error: the options
            // may not stay open.
            EXPECT_FALSE(form.CDS_BSOpsies.active());
        });
    }
    std::string messages() const { return transcript.join(QLatin1Char('\n')).toStdString(); }
    double paySheet(int nommer, const char *field) const
    {
        return paySheetField(nommer, QString::fromUtf8(field)).toDouble();
    }

    // Four paid employees in work groups A, B, "O'Brien" and none; one unpaid; pay groups 1 to 4.
    void addStaff()
    {
        const struct
        {
            int nommer;
            const char *workGroup;
            int payGroup;
            const char *betaal;
        } staff[] = {{1, "A", 1, "Betaal"}, {2, "B", 2, "Betaal"},     {3, "O'Brien", 3, "Betaal"},
                     {4, "", 4, "Betaal"},  {5, "B", 2, "Betaal nie"}, {6, "Z", 2, "Betaal"}};
        for (const auto &s : staff)
            addEmployee(s.nommer, QStringLiteral("Werker"),
                        {{QStringLiteral("Werkspan"), QString::fromUtf8(s.workGroup)},
                         {QStringLiteral("BetaalGrp"), s.payGroup},
                         {QStringLiteral("Betaal"), QString::fromUtf8(s.betaal)},
                         {QStringLiteral("Hoev1"), 10.0}});
    }
    std::vector<double> hoev1() const
    {
        // The values are in order of employee number, so index 0 is employee 1.
        std::vector<double> values;
        for (int nommer = 1; nommer <= 6; ++nommer)
            values.push_back(paySheet(nommer, "Hoev1"));
        return values;
    }

    // Counts the calls of the replaced dialog, which shows whether a run got as far as the
    // options.
    int optionsShown = 0;
    // An empty begin takes in employees without a work group, and Z lies beyond P.
    QString fromWorkGroup = QStringLiteral(""), toWorkGroup = QStringLiteral("P");
    int toEmployee = 5;
    // The pay group bounds below count only when this is true.
    bool payGroups = false;
    QString beginGroup = QStringLiteral("-9999"), endGroup = QStringLiteral("9999");
    QStringList transcript;
};

TEST_F(CarriedHours, AccumulateSumsTheHoursWorkedOfThePeriodRange)
{
    // The 7 hours already there must be replaced, not added to. Employee 3 has no posted hours at
    // all, so his 7 has to become 0 instead of being left alone.
    addEmployee(1, QStringLiteral("Een"), {{QStringLiteral("UreOpgehoop"), 7.0}});
    addEmployee(2, QStringLiteral("Twee onbetaal"),
                {{QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}});
    addEmployee(3, QStringLiteral("Drie sonder ure"), {{QStringLiteral("UreOpgehoop"), 7.0}});
    // Periods 2 and 6 lie just outside 3 to 5, so a bound that is off by one adds 100 to the
    // total. Employee 2 gets half of each figure, and being unpaid does not keep him out.
    for (const auto &[periode, hours] : {std::pair{2, 100.0}, {3, 40.0}, {4, 38.0}, {5, 42.0}, {6, 100.0}}) {
        addPosted(periode, 1, hours);
        addPosted(periode, 2, hours / 2);
    }
    // Periods 3 to 5 give 40 + 38 + 42 = 120. A begin after the end selects nothing and writes 0
    // over the 120 of the case before. Equal bounds take that one period, 38.
    const struct
    {
        int begin, end;
        double een, twee;
    } cases[] = {{3, 5, 120, 60}, {5, 3, 0, 0}, {4, 4, 38, 19}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.begin);
        setCompany({{QStringLiteral("BPeriode"), c.begin}, {QStringLiteral("EPeriode"), c.end}});
        run([&](TFormbstaat &form) {
            form.Vorigegewerkteureoordranabetaallegger1->trigger();
            EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet39);
            EXPECT_EQ(form.PageControl10->currentWidget(), form.CarryHoursSheet);
            ui.clearTranscript();
            form.BitBtn48->click();
            EXPECT_EQ(ui.lines(), QStringList{});
            // After the run the pay sheet must stand on the first employee.
            EXPECT_EQ(dm->Table16.fieldByName(QStringLiteral("Nommer")).asInteger(), 1);
        });
        EXPECT_DOUBLE_EQ(paySheet(1, "UreOpgehoop"), c.een);
        EXPECT_DOUBLE_EQ(paySheet(2, "UreOpgehoop"), c.twee);
        EXPECT_EQ(paySheet(3, "UreOpgehoop"), 0.0);
    }
}

TEST_F(CarriedHours, CarryPutsTheAccumulatedHoursIntoTheChosenLine)
{
    addEmployee(1, QStringLiteral("Een"),
                {{QStringLiteral("UreOpgehoop"), 120.0}, {QStringLiteral("Hoev6"), 5.0}});
    addEmployee(
        2, QStringLiteral("Twee onbetaal"),
        {{QStringLiteral("UreOpgehoop"), 60.0}, {QStringLiteral("Betaal"), QStringLiteral("Betaal nie")}});
    const struct
    {
        const char *line;
        Answer answer;
        double een, twee;
    } cases[] = {{"6", Answer::No, 5, 0}, {"", Answer::Yes, 5, 0}, {"6", Answer::Yes, 120, 60}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        ui.answer(c.answer);
        run([&](TFormbstaat &form) {
            form.CarryLineBox->setCurrentText(QString::fromUtf8(c.line));
            ui.clearTranscript();
            form.BitBtn49->click();
            EXPECT_EQ(ui.lines(),
                      QStringList{CarryQuestion + (c.answer == Answer::Yes ? QStringLiteral(" -> Yes")
                                                                           : QStringLiteral(" -> No"))});
        });
        EXPECT_EQ(paySheet(1, "Hoev6"), c.een);
        EXPECT_EQ(paySheet(2, "Hoev6"), c.twee);
        // The hours may not spill over into the line next to the chosen one.
        EXPECT_EQ(paySheet(1, "Hoev7"), 0.0);
    }
}

TEST_F(CarriedHours, AddHoursReachesThePaidEmployeesInTheRanges)
{
    addStaff();
    const struct
    {
        const char *what;
        QString fromWorkGroup, toWorkGroup;
        bool payGroups;
        const char *begin, *end;
        std::vector<double> after;
    } cases[] = {
        // Work groups "" to "P" and employees 1 to 5: 6 is outside both, 5 is unpaid.
        {"no pay groups", QStringLiteral(""), QStringLiteral("P"), false, "2", "3", {18, 18, 18, 18, 10, 10}},
        {"pay groups 2 to 3",
         QStringLiteral(""),
         QStringLiteral("P"),
         true,
         "2",
         "3",
         {10, 18, 18, 10, 10, 10}},
        {"an empty end work group",
         QStringLiteral(""),
         QStringLiteral(""),
         false,
         "",
         "",
         {10, 10, 10, 18, 10, 10}},
        {"O'Brien alone",
         QStringLiteral("O'Brien"),
         QStringLiteral("O'Brien"),
         false,
         "",
         "",
         {10, 10, 18, 10, 10, 10}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setCompany({{QStringLiteral("BWspan"), QString()}});
        {
            platform::db::Table t(payroll, QStringLiteral("BSTAAT.DB"));
            t.open();
            for (t.first(); !t.eof(); t.next()) {
                t.edit();
                t.fieldByName(QStringLiteral("Hoev1")).setAsFloat(10);
                t.post();
            }
        }
        // These are only kept here; setRanges() writes them during the click.
        fromWorkGroup = c.fromWorkGroup;
        toWorkGroup = c.toWorkGroup;
        payGroups = c.payGroups;
        beginGroup = QString::fromUtf8(c.begin);
        endGroup = QString::fromUtf8(c.end);
        addHours(QStringLiteral("8"), QStringLiteral("1"));
        EXPECT_EQ(messages(), (AddQuestion + QStringLiteral(" -> Yes\nmessage: Done")).toStdString());
        EXPECT_EQ(hoev1(), c.after);
    }
}

TEST_F(CarriedHours, AddHoursTwiceAddsTwiceAndWithoutALineChangesNothing)
{
    addStaff();
    addHours(QStringLiteral("8"), QStringLiteral("1"));
    addHours(QStringLiteral("8"), QStringLiteral("1"));
    // The second run builds on the first: 10 + 8 + 8 = 26.
    EXPECT_EQ(hoev1(), (std::vector<double>{26, 26, 26, 26, 10, 10}));
    // Without a line the form still goes through the question, the options and Done, which
    // accounts for the third call counted below; only the adding is left out.
    addHours(QStringLiteral("8"), QString());
    EXPECT_EQ(messages(), (AddQuestion + QStringLiteral(" -> Yes\nmessage: Done")).toStdString());
    EXPECT_EQ(hoev1(), (std::vector<double>{26, 26, 26, 26, 10, 10}));
    EXPECT_EQ(optionsShown, 3);
}

TEST_F(CarriedHours, AddHoursAddsNothingWhenTheOptionsAreNotAccepted)
{
    addStaff();
    // Closed without "Accept", and closed with choices that could not be stored.
    for (const int result : {int(QDialog::Rejected), data::PayslipOptionsNotStored}) {
        SCOPED_TRACE(result);
        // The ranges are written and the options opened just as on acceptance, so the returned
        // result alone has to stop the run.
        TFormbstaat::showBSOpsies = [this, result](QWidget *parent) {
            ++optionsShown;
            setRanges();
            static_cast<TFormbstaat *>(parent)->CDS_BSOpsies.open();
            return result;
        };
        optionsShown = 0;
        addHours(QStringLiteral("8"), QStringLiteral("1"));
        EXPECT_EQ(optionsShown, 1);
        // The transcript ends with the answer: neither Done nor an error follows.
        EXPECT_EQ(messages(), (AddQuestion + QStringLiteral(" -> Yes")).toStdString());
        // The round brackets matter: they give six values of 10, where braces would give the two
        // values 6 and 10.
        EXPECT_EQ(hoev1(), (std::vector<double>(6, 10)));
    }
}

TEST_F(CarriedHours, AddHoursStopsOnHoursOrPayGroupsThatAreNoNumbers)
{
    addStaff();
    // The expected count tells how far a run came. The hours are converted before the options are
    // shown, so abc leaves it at 0; the pay groups are read afterwards, so 2a gives 1.
    const struct
    {
        const char *hours, *begin;
        int options;
        const char *message;
    } cases[] = {{"abc", "2", 0, "error: 'abc' is not a valid floating point value"},
                 {"8", "2a", 1, "error: '2a' is not a valid integer value"}};
    // Pay groups must be in use for the bounds to be read, and the end bound is a good number, so
    // the error concerns the begin bound.
    payGroups = true;
    endGroup = QStringLiteral("3");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hours);
        optionsShown = 0;
        beginGroup = QString::fromUtf8(c.begin);
        addHours(QString::fromUtf8(c.hours), QStringLiteral("1"));
        EXPECT_EQ(messages(),
                  (AddQuestion + QStringLiteral(" -> Yes\n") + QString::fromUtf8(c.message)).toStdString());
        EXPECT_EQ(optionsShown, c.options);
        EXPECT_EQ(hoev1(), (std::vector<double>(6, 10)));
    }

    // addHours() always answers Yes, so the refusal is played out by hand, with valid hours and a
    // line filled in.
    ui.answer(Answer::No);
    run([&](TFormbstaat &form) {
        form.UreEdit->setText(QStringLiteral("8"));
        form.AddLineBox->setCurrentText(QStringLiteral("1"));
        form.BitBtn50->click();
    });
    EXPECT_EQ(hoev1(), (std::vector<double>(6, 10)));
}
