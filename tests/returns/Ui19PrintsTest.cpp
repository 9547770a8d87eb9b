#include "Ui19Fixture.h"

#include "support/PdfText.h"

#include "returns/logic/Ui19Reports.h"

#include "platform/core/RegionalSettings.h"
#include "platform/report/Render.h"
#include "platform/report/preview/PreviewWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Twelve monthly periods from March 2023 and their month rows, and a schedule the calculation
// made: 3 contributes every month at the ceiling with 160 hours; 5 never contributes, with a
// pensioner's reason until March and a temporary one from April; 8 contributes in March and has
// only a passport; 7 is not registered.
class Ui19Prints : public Ui19Fixture
{
protected:
    void SetUp() override
    {
        Ui19Fixture::SetUp();
        empty(QStringLiteral("PERIODES.DB"));
        const char *const months[] = {"March",     "April",   "May",      "June",     "July",    "August",
                                      "September", "October", "November", "December", "January", "February"};
        for (int period = 1; period <= 12; ++period) {
            const QDate begin = QDate(2023, 3, 1).addMonths(period - 1);
            this->period(period, begin, begin.addMonths(1).addDays(-1));
            monthRow(QString::fromLatin1(months[period - 1]), period, period);
        }
        deeltal(QStringLiteral("8"));
        setFirst(QStringLiteral("FIRMA.DB"),
                 {{QStringLiteral("FirmaNaam"), QStringLiteral("Kameeldoring Boerdery")},
                  {QStringLiteral("WVFNommer"), QStringLiteral("U123456789")},
                  {QStringLiteral("LBSnommer"), 7001234567.0},
                  {QStringLiteral("Adreslyn1"), QStringLiteral("12")},
                  {QStringLiteral("Adreslyn2"), QStringLiteral("Kerkstraat")},
                  {QStringLiteral("Adreslyn3"), QStringLiteral("Dorpshoek")},
                  {QStringLiteral("Adreslyn4"), QStringLiteral("Upington")},
                  {QStringLiteral("Poskode"), QStringLiteral("8801")},
                  {QStringLiteral("MaatskappyNo"), QStringLiteral("2001/012345/07")},
                  {QStringLiteral("Epos"), QStringLiteral("salaris@kameel.co.za")}});
        setFirst(QStringLiteral("SKEPPER.DB"),
                 {{QStringLiteral("Kontakpersoon"), QStringLiteral("Anna Visser")},
                  {QStringLiteral("Telefoon"), QStringLiteral("054 331 2200")},
                  {QStringLiteral("Adreslyn1"), QStringLiteral("Posbus 44")},
                  {QStringLiteral("Adreslyn2"), QStringLiteral("Upington")},
                  {QStringLiteral("Poskode"), QStringLiteral("8800")}});
        employee(3, QStringLiteral("Geregistreer"),
                 {{QStringLiteral("Handelsnaam"), QStringLiteral("Dlamini")},
                  {QStringLiteral("Voorletters"), QStringLiteral("TS")},
                  {QStringLiteral("ID nommer"), QStringLiteral("8001015009087")}});
        spell(3, QDate(2015, 1, 5), QDate(2024, 3, 31), QStringLiteral("04 = Dismissed\r\nLate"));
        employee(5, QStringLiteral("Geregistreer"),
                 {{QStringLiteral("Handelsnaam"), QStringLiteral("Ngubane")},
                  {QStringLiteral("ID nommer"), QStringLiteral("5501015009081")}});
        spell(5, QDate(2020, 1, 1), QDate(2023, 3, 31),
              QStringLiteral("06 = Resigned\r\n07 Employees in receipt of an Old Age Pension"));
        spell(5, QDate(2023, 4, 1), QDate(), QStringLiteral("01 = Temporary\r\n01 Temporary Employee"));
        employee(7, QStringLiteral("Ongeregistreer"),
                 {{QStringLiteral("Handelsnaam"), QStringLiteral("Zulu")}});
        employee(8, QStringLiteral("Geregistreer"),
                 {{QStringLiteral("Handelsnaam"), QStringLiteral("Mwale")},
                  {QStringLiteral("Voorletters"), QStringLiteral("J")},
                  {QStringLiteral("Paspoortno"), QStringLiteral("ZW1234567")}});
        spell(8, QDate(2022, 6, 1), QDate(), QStringLiteral("01 = Aktief"));
        for (int period = 1; period <= 12; ++period) {
            history(3, period, 1, 0, 20000);
            history(3, period, 12, 177.12, 0);
            posted(3, period, 20, 0);
            history(5, period, 1, 0, 900);
        }
        history(8, 1, 1, 0, 3000);
        history(8, 1, 12, 30, 0);
        dialog = calculate();
        ui->clearTranscript();
    }
    void TearDown() override
    {
        dialog.reset();
        Ui19Fixture::TearDown();
    }

    // The month picked as a double click on its row sets it.
    void pick(const QString &month) const
    {
        ASSERT_TRUE(dialog->Table2.locate({QStringLiteral("Month")}, {month}));
        dialog->DBGrid13DblClick();
    }

    // Every preview of `form` that `command` shows, exported and read back, one text per preview.
    QStringList previews(const QString &form, void (TTabbedJoernaalDlg::*command)()) const
    {
        QStringList texts;
        QTemporaryDir out;
        ui->onForm(form, [&](QDialog &shown) {
            const QString path = out.filePath(QStringLiteral("p%1.pdf").arg(texts.size()));
            const auto &doc = static_cast<platform::report::PreviewWindow &>(shown).document();
            texts << (platform::report::exportPdf(doc, path) ? pdftext::pages(path).join(QLatin1Char('\n'))
                                                             : QStringLiteral("<no pdf>"));
        });
        (dialog.get()->*command)();
        ui->onForm(form, {});
        return texts;
    }
    // The line of a text that holds `needle`, blanks folded.
    static QString lineWith(const QString &text, const QString &needle)
    {
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (line.contains(needle))
                return line.simplified();
        return QStringLiteral("<no line with ") + needle + QLatin1Char('>');
    }
    void expectUnrestricted() const
    {
        EXPECT_FALSE(dm().Table12.filtered());
        EXPECT_FALSE(dialog->TableSchedule.filtered());
        platform::db::Table all(folder(), QStringLiteral("AANSTEL.DB"));
        all.open();
        EXPECT_EQ(dm().Table12.recordCount(), all.recordCount());
    }

    std::unique_ptr<TTabbedJoernaalDlg> dialog;
};

TEST_F(Ui19Prints, TheDeclarationListsTheContributorsOfTheMonthInTheRange)
{
    pick(QStringLiteral("March"));
    dialog->Edit19->setText(QStringLiteral("7001015009087"));
    struct Case
    {
        const char *from, *to;
        QStringList present, absent;
    };
    const Case cases[] = {
        {"1",
         "999",
         {QStringLiteral("Dlamini"), QStringLiteral("Mwale")},
         {QStringLiteral("Ngubane"), QStringLiteral("Zulu")}},
        {"4", "999", {QStringLiteral("Mwale")}, {QStringLiteral("Dlamini"), QStringLiteral("Ngubane")}},
        {"1", "7", {QStringLiteral("Dlamini")}, {QStringLiteral("Mwale"), QStringLiteral("Ngubane")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from + std::string(" to ") + c.to);
        dialog->Edit17->setText(QString::fromLatin1(c.from));
        dialog->Edit18->setText(QString::fromLatin1(c.to));
        const QStringList shown = previews(QStringLiteral("FR_UI19"), &TTabbedJoernaalDlg::BitBtn40Click);
        ASSERT_EQ(shown.size(), 1);
        const QString &pdf = shown.first();
        EXPECT_TRUE(
            pdf.contains(QStringLiteral("EMPLOYERS DECLARATION OF EMPLOYEES FOR THE MONTH OF : 2023 March")))
            << pdf.toStdString();
        for (const QString &name : c.present)
            EXPECT_TRUE(pdf.contains(name)) << name.toStdString();
        for (const QString &name : c.absent)
            EXPECT_FALSE(pdf.contains(name)) << name.toStdString();
        expectUnrestricted();
    }
    EXPECT_EQ(ui->problems(), QStringList{});
}

TEST_F(Ui19Prints, TheDeclarationLineShowsTheFieldsOfItsColumns)
{
    pick(QStringLiteral("March"));
    dialog->Edit19->setText(QStringLiteral("7001015009087"));
    const QStringList shown = previews(QStringLiteral("FR_UI19"), &TTabbedJoernaalDlg::BitBtn40Click);
    ASSERT_EQ(shown.size(), 1);
    const QString &pdf = shown.first();
    // Surname, initials, ID, remuneration, hours, the two dates, the termination code, contributor.
    EXPECT_EQ(lineWith(pdf, QStringLiteral("Dlamini")),
              QStringLiteral("Dlamini TS 8001015009087 17712.00 160.0 2015/01/05 2024/03/31 04 YES"));
    // No ID: the passport; an open employment record: no termination date.
    EXPECT_EQ(lineWith(pdf, QStringLiteral("Mwale")),
              QStringLiteral("Mwale J ZW1234567 3000.00 0.0 2022/06/01 01 YES"));
    // The employer's details.
    EXPECT_EQ(lineWith(pdf, QStringLiteral("1.1 UIF")),
              QStringLiteral("1.1 UIF Employer Reference Nr U123456789 Branch Nr"));
    EXPECT_EQ(lineWith(pdf, QStringLiteral("1.2 PAYE")), QStringLiteral("1.2 PAYE Reference Nr 7001234567"));
    EXPECT_EQ(lineWith(pdf, QStringLiteral("1.3 Trading")),
              QStringLiteral("1.3 Trading name of Business Kameeldoring Boerdery"));
    EXPECT_EQ(lineWith(pdf, QStringLiteral("1.4 Physical")),
              QStringLiteral("1.4 Physical address 12, Kerkstraat, Dorpshoek, Upington, 8801"));
    EXPECT_EQ(lineWith(pdf, QStringLiteral("1.6 Postal")),
              QStringLiteral("1.6 Postal Address Posbus 44, Upington, 8800"));
    EXPECT_EQ(lineWith(pdf, QStringLiteral("1.7 Co.")),
              QStringLiteral("1.7 Co. Reg.Nr (CIPRO Nr) 2001/012345/07"));
    EXPECT_EQ(lineWith(pdf, QStringLiteral("1.8 Email")),
              QStringLiteral("1.8 Email address salaris@kameel.co.za"));
    EXPECT_EQ(lineWith(pdf, QStringLiteral("1.9 Fax")), QStringLiteral("1.9 Fax Nr"));
    EXPECT_EQ(lineWith(pdf, QStringLiteral("1.10 Phone")), QStringLiteral("1.10 Phone Nr 054 331 2200"));
    EXPECT_EQ(lineWith(pdf, QStringLiteral("1.11 Author")),
              QStringLiteral("1.11 Authorized Person Anna Visser"));
    EXPECT_TRUE(pdf.simplified().contains(QStringLiteral(
        "I, Anna Visser, ID Nr7001015009087, declare that the above information is true and correct.")))
        << pdf.toStdString();
}

TEST_F(Ui19Prints, TheDeclarationPrintsEveryFixedText)
{
    pick(QStringLiteral("March"));
    const QStringList shown = previews(QStringLiteral("FR_UI19"), &TTabbedJoernaalDlg::BitBtn40Click);
    ASSERT_EQ(shown.size(), 1);
    const QString pdf = shown.first().simplified();
    const char *const texts[] = {
        "UNEMPLOYMENT INSURANCE ACT 63 OF 2001",
        "An employer must by the seventh of each month inform the Commissioner of any changes arising during "
        "the "
        "previous month regarding the employer's details or employees renumeration details including new "
        "appointments and termination of service. The employer must forward this form to the Unempoyment "
        "insurance Fund.",
        "1. EMPLOYER DETAILS",
        "1.5 Address where employees are listed in item2 - if different to address in 1.4",
        "2. EMPLOYEE DETAILS",
        "Surname",
        "Initials",
        "C ID Number/",
        "Passport Nr",
        "D Monthly",
        "Renumeration",
        "Hours",
        "F Enployment",
        "G Termination",
        "H Termination",
        "Reason Code",
        "I Con-",
        "tributor",
        "Reason",
        "I understand that it is an affence to make a false statement.",
        "EMPLOYER SIGNATURE",
        "DATE",
        "2. Deceased",
        "3. Retired",
        "4. Dismissed",
        "5. Contract Expired",
        "6. Resigned",
        "7. Constructive Dismissel",
        "8. Insolvency / Lquidation",
        "9. Maternity / Adoption",
        "10. Illness/ Medical boarded",
        "11. Retrenced / Staff reduction",
        "12. Transfer to another branch",
        "13. Absconded",
        "14. Business closed",
        "15. Death of domestic employer",
        "16. Voluntary Serrverance Package",
        "1. Temporary Employee (Less than 24 hours per month)",
        "2. Learners in terms of Skills Development Act",
        "3. Employees in the National and Provincial spheres of Goverment",
        "4. Employees who are repatriated at the end of their contract of service",
        "5. Employees who earn commission only",
        "6. No income paid for payroll period",
        "7. Employees in receipt of an Old Age Pension from the state",
        "8. Employees who receive a pension payment from the Employer",
        "9. Above the ceiling (Old Act)"};
    for (const char *text : texts)
        EXPECT_TRUE(pdf.contains(QString::fromLatin1(text))) << text;
    EXPECT_EQ(pdf.count(QStringLiteral("REASON FOR TERMINATION CODES")), 2);
}

TEST_F(Ui19Prints, BeforeAMonthIsPickedTheDeclarationListsNobody)
{
    const QStringList shown = previews(QStringLiteral("FR_UI19"), &TTabbedJoernaalDlg::BitBtn40Click);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(
        QStringLiteral("EMPLOYERS DECLARATION OF EMPLOYEES FOR THE MONTH OF : YEAR MONTH")));
    for (const char *name : {"Dlamini", "Mwale", "Ngubane"})
        EXPECT_FALSE(shown.first().contains(QString::fromLatin1(name))) << name;
}

TEST_F(Ui19Prints, ABoundThatIsNoWholeNumberShowsTheMessageAndNoPreview)
{
    pick(QStringLiteral("March"));
    struct Case
    {
        const char *from, *to, *message;
    };
    const Case cases[] = {{"x", "999", "message: 'x' is not a valid integer value"},
                          {"1", "9.5", "message: '9.5' is not a valid integer value"},
                          {"", "999", "message: '' is not a valid integer value"}};
    for (const Case &c : cases)
        for (auto command : {&TTabbedJoernaalDlg::BitBtn40Click, &TTabbedJoernaalDlg::BitBtn42Click}) {
            SCOPED_TRACE(c.message);
            dialog->Edit17->setText(QString::fromLatin1(c.from));
            dialog->Edit18->setText(QString::fromLatin1(c.to));
            ui->clearTranscript();
            (dialog.get()->*command)();
            EXPECT_EQ(ui->lines(), QStringList{QString::fromLatin1(c.message)});
            expectUnrestricted();
        }
}

TEST_F(Ui19Prints, EachEmployeeOfTheRangeGetsAWorkScheduleInNumberOrder)
{
    dialog->Edit17->setText(QStringLiteral("3"));
    dialog->Edit18->setText(QStringLiteral("8"));
    const QStringList shown = previews(QStringLiteral("FR_WorkSched"), &TTabbedJoernaalDlg::BitBtn42Click);
    ASSERT_EQ(shown.size(), 4);
    QStringList forms;
    for (const auto &s : ui->shown())
        forms << s.text;
    EXPECT_EQ(forms, QStringList(4, QStringLiteral("FR_WorkSched")));
    const int numbers[] = {3, 5, 7, 8};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(numbers[i]);
        EXPECT_TRUE(shown[i].contains(
            QStringLiteral("WORK SCHEDULE FOR INDIVIDUAL EMPLOYEES WITH FLUCTUATING SALARY AND HOURS")));
        EXPECT_TRUE(
            shown[i].simplified().contains(QStringLiteral("Employee Name : Werker %1").arg(numbers[i])));
    }
    // 3: twelve months at the ceiling with 160 hours, each a contributor.
    const QString &first = shown[0];
    EXPECT_EQ(lineWith(first, QStringLiteral("Employer Name :")),
              QStringLiteral("Employer Name : Kameeldoring Boerdery Employer UIF Ref Nr : U123456789"));
    EXPECT_EQ(lineWith(first, QStringLiteral("Contact Person :")),
              QStringLiteral("Contact Person : Anna Visser Contact Number : 054 331 2200"));
    EXPECT_EQ(lineWith(first, QStringLiteral("Email Address :")),
              QStringLiteral("Email Address : salaris@kameel.co.za Employee ID Nr : 8001015009087"));
    EXPECT_EQ(lineWith(first, QStringLiteral("Employee Name :")),
              QStringLiteral("Employee Name : Werker 3 Employee Passport Nr :"));
    EXPECT_EQ(first.count(QStringLiteral("17712.00")), 12);
    EXPECT_EQ(lineWith(first, QStringLiteral("March")), QStringLiteral("2023 March 17712.00 160.0 YES"));
    EXPECT_EQ(lineWith(first, QStringLiteral("February")),
              QStringLiteral("2024 February 17712.00 160.0 YES"));
    // 5: each line its own row's non-contributing code.
    EXPECT_EQ(lineWith(shown[1], QStringLiteral("March")), QStringLiteral("2023 March 900.00 0.0 NO 07"));
    EXPECT_EQ(lineWith(shown[1], QStringLiteral("April")), QStringLiteral("2023 April 900.00 0.0 NO 01"));
    // 7, not registered: the headings, no line.
    for (const char *month : {"March", "April", "February"})
        EXPECT_FALSE(shown[2].contains(QString::fromLatin1(month))) << month;
    EXPECT_TRUE(shown[2].contains(QStringLiteral("Hours Worked")));
    EXPECT_TRUE(shown[2].contains(QStringLiteral("Non Contributing")));
    // 8: the passport, the March line.
    EXPECT_TRUE(lineWith(shown[3], QStringLiteral("Employee Name :")).endsWith(QStringLiteral("ZW1234567")));
    EXPECT_EQ(lineWith(shown[3], QStringLiteral("March")), QStringLiteral("2023 March 3000.00 0.0 YES"));
    for (const QString &s : shown) {
        EXPECT_TRUE(s.contains(QStringLiteral("Date :")));
        EXPECT_TRUE(s.contains(QStringLiteral("Signature :")));
    }
    expectUnrestricted();
    EXPECT_EQ(ui->problems(), QStringList{});
}

TEST_F(Ui19Prints, TheWorkScheduleUsesTheRegionalSeparatorAndShortDate)
{
    const platform::core::RegionalSettings saved = platform::core::RegionalSettings::current();
    platform::core::RegionalSettings regional = saved;
    regional.decimalSeparator = QLatin1Char(',');
    regional.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    platform::core::RegionalSettings::setCurrent(regional);
    TTabbedJoernaalDlg::now = [] { return QDateTime(QDate(2024, 4, 9), QTime(10, 0)); };
    dialog->Edit17->setText(QStringLiteral("3"));
    dialog->Edit18->setText(QStringLiteral("3"));
    const QStringList shown = previews(QStringLiteral("FR_WorkSched"), &TTabbedJoernaalDlg::BitBtn42Click);
    TTabbedJoernaalDlg::now = [] { return QDateTime::currentDateTime(); };
    platform::core::RegionalSettings::setCurrent(saved);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(lineWith(shown.first(), QStringLiteral("Printed : ")), QStringLiteral("Printed : 09/04/2024"));
    EXPECT_EQ(lineWith(shown.first(), QStringLiteral("March")),
              QStringLiteral("2023 March 17712,00 160,0 YES"));
}

TEST(Ui19Codes, TheTerminationAndNonContributingCodesComeFromTheirSideOfTheHash)
{
    struct Case
    {
        const char *reasonCode, *termination, *nonContributing;
    };
    const Case cases[] = {
        {"04 = Dismissed#", "04", ""},
        {"06 = Resigned#07 Employees in receipt of an Old Age Pension", "06", "07"},
        {"#01 Temporary Employee", "", "01"},
        {"#", "", ""},
        {"05 = Contract expired#7", "05", "7"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reasonCode);
        const QString code = QString::fromLatin1(c.reasonCode);
        EXPECT_EQ(returns::ui19TerminationCode(code), QString::fromLatin1(c.termination));
        EXPECT_EQ(returns::ui19NonContributingCode(code), QString::fromLatin1(c.nonContributing));
    }
}

} // namespace
