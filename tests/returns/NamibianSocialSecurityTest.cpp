#include "ReturnsFixture.h"

#include "InterfaceLanguage.h"

#include "returns/logic/NamibianSocialSecurity.h"

#include "support/FileSizeLimit.h"
#include "support/GoldenFile.h"

#include "platform/core/Codec.h"
#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using platform::ui::Answer;

const QString kFileName = QStringLiteral("12345678.001");
const QString kCopyName = QStringLiteral("SSExcelReport.csv");
const QString kWarnings = QStringLiteral("FOUTE.TXT");
const QString kSendData = QStringLiteral("SendData.inf");

const char *const kSuccessAf =
    "message: Lêer suksesvol gevalideer en sal deur WVF Kantoor aanvaar word. Sien egter die FOUTE bladsy "
    "vir waarskuwings wat reggestel moet word vir die volgende opgawe.";
const char *const kRejectedAf =
    "message: Lêer onsuksesvol gevalideer en sal deur WVF Kantoor verwerp word. Sien die FOUTE bladsy.";
const char *const kSuccessEn =
    "message: File validation successful and will be accepted by SS Office. However see ERROR page for "
    "WARNINGS that must be corrected for the next return.";
const char *const kRejectedEn =
    "message: File failed validation and shall be aborted by the SS Office. See page with ERRORS.";
// The warning of the golden payroll's second employee, who has no social-security number.
const char *const kNoNumberAf =
    "SS Nommer Employee - Verpligte veld is leeg of begin met 'n spasie/Van Wyk P/2";

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The payroll of the file written by hand in tests/fixtures/returns/ss-two.001: the company
// "12/3456-78", an active employee with a savings account, a terminated one, and two that are
// not registered exactly; February 2023, suffix "001".
class SocialSecurityFixture : public ReturnsFixture
{
protected:
    void company() const
    {
        setFirst(QStringLiteral("FIRMA.DB"),
                 {{QStringLiteral("WVFNommer"), QStringLiteral("12/3456-78")},
                  {QStringLiteral("LBSnommer"), 7123456789.0},
                  {QStringLiteral("Epos"), QStringLiteral("loon@plaas.example.na")},
                  {QStringLiteral("TBBB"), 18500.50},
                  {QStringLiteral("TBUIF"), 17500.50},
                  {QStringLiteral("TUIF2"), 315.01},
                  {QStringLiteral("Aantal"), 99}});
        setFirst(QStringLiteral("Skepper.db"),
                 {{QStringLiteral("Indikator"), QStringLiteral("LIVE")},
                  {QStringLiteral("Kontakpersoon"), QStringLiteral("Sanet Pretorius")},
                  {QStringLiteral("Telefoon"), QStringLiteral("061 234 5678")}});
    }

    // The active employee, with a bank branch the file takes.
    static Values shikongo()
    {
        return {{QStringLiteral("Nommer"), 1},
                {QStringLiteral("Van & voorletters"), QStringLiteral("Shikongo J")},
                {QStringLiteral("WVF"), QStringLiteral("Geregistreer")},
                {QStringLiteral("Magneetnr"), QStringLiteral("55012345")},
                {QStringLiteral("ID nommer"), QStringLiteral("85030510123")},
                {QStringLiteral("Paspoortno"), QString()},
                {QStringLiteral("Handelsnaam"), QStringLiteral("Shikongo")},
                {QStringLiteral("Volle voorname"), QStringLiteral("Johannes Ndapewa")},
                {QStringLiteral("Geboortedatum"), QDate(1985, 3, 5)},
                {QStringLiteral("Datum indiens"), QDate(2019, 2, 1)},
                {QStringLiteral("Datum ontslag"), QDate(2023, 3, 31)},
                {QStringLiteral("Aktief"), QStringLiteral("Aktief")},
                {QStringLiteral("Diensstatus"), QStringLiteral("01 = Aktief")},
                {QStringLiteral("UIFRedekode"), QStringLiteral("00 = Bydraer")},
                {QStringLiteral("BBB"), 12000.0},
                {QStringLiteral("BUIF"), 11000.0},
                {QStringLiteral("UIF2"), 198.0},
                {QStringLiteral("Taknommer"), QStringLiteral("483872")},
                {QStringLiteral("Bankrekeningnr"), QStringLiteral("62212345678")},
                {QStringLiteral("Tipe rekening"), QStringLiteral("Savings account")}};
    }

    void payroll() const
    {
        company();
        // Added out of number order: the file lists them by number.
        addRow(QStringLiteral("AANSTEL.DB"),
               {{QStringLiteral("Nommer"), 2},
                {QStringLiteral("Van & voorletters"), QStringLiteral("Van Wyk P")},
                {QStringLiteral("WVF"), QStringLiteral("Geregistreer")},
                {QStringLiteral("ID nommer"), QStringLiteral("900101-00456")},
                {QStringLiteral("Paspoortno"), QStringLiteral("P1234567")},
                {QStringLiteral("Handelsnaam"), QStringLiteral("Van Wyk")},
                {QStringLiteral("Volle voorname"), QStringLiteral("Pieter")},
                {QStringLiteral("Geboortedatum"), QDate(1990, 1, 1)},
                {QStringLiteral("Datum indiens"), QDate(2016, 6, 1)},
                {QStringLiteral("Datum ontslag"), QDate(2023, 2, 15)},
                {QStringLiteral("Aktief"), QStringLiteral("Onaktief")},
                {QStringLiteral("Diensstatus"), QStringLiteral("06 = Resigned")},
                {QStringLiteral("UIFRedekode"), QStringLiteral("00 = Bydraer")},
                {QStringLiteral("BBB"), 6500.50},
                {QStringLiteral("BUIF"), 6500.50},
                {QStringLiteral("UIF2"), 117.01},
                {QStringLiteral("Taknommer"), QStringLiteral("280172")},
                {QStringLiteral("Bankrekeningnr"), QStringLiteral("8001234567")},
                {QStringLiteral("Tipe rekening"), QStringLiteral("Current")}});
        Values first = shikongo();
        first.append({QStringLiteral("Taknommer"), QStringLiteral("483-872")});
        addRow(QStringLiteral("AANSTEL.DB"), first);
        for (const auto &[number, registration] :
             {std::pair{3, "geregistreer"}, std::pair{4, "Ongeregistreer"}, std::pair{5, "Geregistreer "}})
            addRow(QStringLiteral("AANSTEL.DB"),
                   {{QStringLiteral("Nommer"), number},
                    {QStringLiteral("Van & voorletters"), QStringLiteral("Ander %1").arg(number)},
                    {QStringLiteral("WVF"), text(registration)},
                    {QStringLiteral("Aktief"), QStringLiteral("Aktief")}});
    }

    returns::UifFileResult build(const QString &month = QStringLiteral("202302"),
                                 const QString &suffix = QStringLiteral("001")) const
    {
        return returns::writeSocialSecurityDeclaration(dm(), month, suffix);
    }

    QString payrollFile(const QString &name) const { return platform::core::joinPath(folder(), name); }
    QByteArray bytes(const QString &name) const { return testsupport::readFile(payrollFile(name)); }
    QStringList lines(const QString &name) const { return platform::core::decodeLines(bytes(name)); }
    QString homeFile(const QString &name) const { return platform::core::joinPath(open->home(), name); }

    int count() const
    {
        platform::db::Table t(folder(), QStringLiteral("FIRMA.DB"));
        t.open();
        t.first();
        return t.fieldByName(QStringLiteral("Aantal")).asInteger();
    }

    // Field `index` (0-based) of the first SSCC line.
    QString firstEmployeeField(int index) const
    {
        for (const QString &line : lines(kFileName))
            if (line.startsWith(QStringLiteral("\"SSCC\"")))
                return line.split(QLatin1Char('|')).value(index);
        return QStringLiteral("<no line>");
    }
};

class NamibianSocialSecurityFile : public SocialSecurityFixture
{
};

// The dialog on "WVF / UIF", "Elektroniese Deklarasie".
class NamibianSocialSecurityPage : public SocialSecurityFixture
{
protected:
    std::unique_ptr<TTabbedJoernaalDlg> page() const
    {
        auto dialog = showDialog(6);
        dialog->PageControl1->setCurrentWidget(dialog->TabSheet2);
        dialog->ComboBox2->setCurrentText(QStringLiteral("001"));
        ui->clearTranscript();
        return dialog;
    }

    // A month chosen in "Verslag maand" as the user chooses it.
    static void chooseMonth(TTabbedJoernaalDlg &dialog, const QString &month)
    {
        dialog.ComboBox1->setCurrentIndex(dialog.ComboBox1->findText(month));
        dialog.ComboBox1Click();
    }

    // "Namibia Social Security" answered Yes.
    void create(TTabbedJoernaalDlg &dialog) const
    {
        ui->answer(Answer::Yes);
        dialog.BitBtn22Click();
    }
};

} // namespace

TEST_F(NamibianSocialSecurityFile, WritesTheFileTheOfficeReads)
{
    payroll();
    const returns::UifFileResult result = build();

    ASSERT_EQ(result.outcome, returns::UifFileOutcome::Done) << result.message.toStdString();
    EXPECT_FALSE(result.rejected);
    EXPECT_EQ(result.employees, 2);
    EXPECT_TRUE(testsupport::matchesGolden(bytes(kFileName), QStringLiteral("returns/ss-two.001")));
    EXPECT_TRUE(testsupport::matchesGolden(bytes(kWarnings), QStringLiteral("returns/ss-two-foute.txt")));
    EXPECT_TRUE(testsupport::sameBytes(bytes(kFileName), bytes(kCopyName)));
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(platform::ini::IniFile(payrollFile(QStringLiteral("VERWERK.INI")))
                  .readString(QStringLiteral("WVF TEKSLEER"), QStringLiteral("AGTERVOEGSEL")),
              QStringLiteral("001"));
    EXPECT_EQ(result.filePath, QDir::toNativeSeparators(payrollFile(kFileName)));
    EXPECT_EQ(result.fileText, lines(kFileName).join(QLatin1Char('\n')));
    EXPECT_EQ(result.warningsText, lines(kWarnings).join(QLatin1Char('\n')));
    EXPECT_EQ(dm().Table12.fieldByName(QStringLiteral("Nommer")).asInteger(), 1);
}

TEST_F(NamibianSocialSecurityFile, NoOneRegistered)
{
    company();
    addRow(QStringLiteral("AANSTEL.DB"), {{QStringLiteral("Nommer"), 3},
                                          {QStringLiteral("Van & voorletters"), QStringLiteral("Ander 3")},
                                          {QStringLiteral("WVF"), QStringLiteral("geregistreer")}});
    const returns::UifFileResult result = build();
    ASSERT_EQ(result.outcome, returns::UifFileOutcome::Done);
    EXPECT_EQ(lines(kFileName),
              (QStringList{
                  "\"SSCR\"|\"S1\"|\"V01\"|012345678|\"LIVE\"|\"Sanet Pretorius\"|\"061 234 "
                  "5678\"|\"loon@plaas.example.na\"|202302",
                  "\"SSCM\"|\"12/3456-\"|7123456789|18500.50|17500.50|315.01|0|\"loon@plaas.example.na\""}));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(result.employees, 0);
    EXPECT_FALSE(result.rejected);
}

// One field of the first employee changed: its SSCC field, the line it adds to the warnings and
// the verdict.
TEST_F(NamibianSocialSecurityFile, EmployeeFieldsAndTheirFindings)
{
    const struct
    {
        const char *what;
        Values change;
        int field;
        const char *written;
        const char *line; // before the second employee's warning, or empty
        bool rejected;
    } cases[] = {
        {"the golden employee", {}, 6, "\"Johannes Ndapewa\"", "", false},
        {"a 40-character surname",
         {{QStringLiteral("Handelsnaam"), QStringLiteral("Abcdefghijklmnopqrstuvwxyz Abcdefghijkl")}},
         5,
         "\"Abcdefghijklmnopqrstuvwxyz Abc\"",
         "",
         false},
        {"a mandatory surname trimmed",
         {{QStringLiteral("Handelsnaam"), QStringLiteral("  Smit ")}},
         5,
         "\"Smit\"",
         "",
         false},
        {"a separator in the surname",
         {{QStringLiteral("Handelsnaam"), QStringLiteral("Smit|Jones")}},
         5,
         "\"SmitJones\"",
         "Van - 'n \"|\" in die waarde is uitgelaat/Shikongo J/1",
         false},
        {"a double quote in the first names",
         {{QStringLiteral("Volle voorname"), QStringLiteral("Johannes \"Jo\"")}},
         6,
         "\"Johannes Jo\"",
         "Eerste twee name - 'n Dubbele aanhalingsteken in die waarde is uitgelaat/Shikongo J/1",
         false},
        {"a character outside Windows-1252",
         {{QStringLiteral("Volle voorname"), text("Łukasz")}},
         6,
         "\"?ukasz\"",
         "Eerste twee name - 'n Karakter wat die lêer nie kan hou nie, is as \"?\" geskryf/Shikongo J/1",
         false},
        {"an ID number typed in groups",
         {{QStringLiteral("ID nommer"), QStringLiteral("800101 5009 087")}},
         3,
         "0008001015009087",
         "",
         false},
        {"no ID number", {{QStringLiteral("ID nommer"), QString()}}, 3, "0000000000000000", "", false},
        {"an optional passport kept untrimmed",
         {{QStringLiteral("Paspoortno"), QStringLiteral(" P 12 ")}},
         4,
         "\" P 12 \"",
         "",
         false},
        {"no social-security number",
         {{QStringLiteral("Magneetnr"), QString()}},
         2,
         "",
         "SS Nommer Employee - Verpligte veld is leeg of begin met 'n spasie/Shikongo J/1",
         false},
        {"no birth date",
         {{QStringLiteral("Geboortedatum"), QVariant()}},
         7,
         "",
         "Geboortedatum - Verpligte veld is leeg of begin met 'n spasie/Shikongo J/1",
         false},
        {"no employment date",
         {{QStringLiteral("Datum indiens"), QVariant()}},
         8,
         "",
         "Datum indiens - Verpligte veld is leeg of begin met 'n spasie/Shikongo J/1",
         false},
        {"active: no termination date whatever is stored", {}, 9, "", "", false},
        {"inactive with a termination date",
         {{QStringLiteral("Aktief"), QStringLiteral("Onaktief")}},
         9,
         "20230331",
         "",
         false},
        {"inactive without a termination date",
         {{QStringLiteral("Aktief"), QStringLiteral("Onaktief")},
          {QStringLiteral("Datum ontslag"), QVariant()}},
         9,
         "",
         "Verwerp agv Ontslagdatum - Verpligte veld is leeg of begin met 'n spasie/Shikongo J/1",
         true},
        {"service status 00",
         {{QStringLiteral("Diensstatus"), QStringLiteral("00 = Geen")}},
         10,
         "",
         "Diensstatus - Verpligte veld is leeg of begin met 'n spasie/Shikongo J/1",
         false},
        {"service status in words",
         {{QStringLiteral("Diensstatus"), QStringLiteral("Aktief")}},
         10,
         "",
         "Verwerp agv alfakarakters - Diensstatus - Numeriese veld maar bevat alfa karakters/Shikongo J",
         true},
        {"a contributor", {}, 11, "", "", false},
        {"no reason code",
         {{QStringLiteral("UIFRedekode"), QString()}},
         11,
         "",
         "UIF Redekode - Verpligte veld is leeg of begin met 'n spasie/Shikongo J/1",
         false},
        {"Namibian maternity leave",
         {{QStringLiteral("UIFRedekode"), QStringLiteral("09 = Namibia Maternity Leave")}},
         11,
         "09",
         "",
         false},
        {"Namibian sick leave",
         {{QStringLiteral("UIFRedekode"), QStringLiteral("10 = Namibia Sick Leave")}},
         11,
         "10",
         "",
         false},
        {"a negative contribution", {{QStringLiteral("UIF2"), -12.5}}, 14, "-12.50", "", false},
        {"gross with two decimals", {{QStringLiteral("BBB"), 1234.5}}, 12, "1234.50", "", false},
        {"account type Savings",
         {{QStringLiteral("Tipe rekening"), QStringLiteral("Savings")}},
         17,
         "02",
         "",
         false},
        {"account type Bond", {{QStringLiteral("Tipe rekening"), QStringLiteral("Bond")}}, 17, "", "", false},
        {"account type Bond account",
         {{QStringLiteral("Tipe rekening"), QStringLiteral("Bond account")}},
         17,
         "04",
         "",
         false},
        {"the word after position 5",
         {{QStringLiteral("Tipe rekening"), QStringLiteral("Tjek Lopende")}},
         17,
         "",
         "",
         false},
        {"account type Current",
         {{QStringLiteral("Tipe rekening"), QStringLiteral("Current")}},
         17,
         "01",
         "",
         false},
    };
    payroll();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setEmployee(1, shikongo());
        setEmployee(1, c.change);
        const returns::UifFileResult result = build();
        ASSERT_EQ(result.outcome, returns::UifFileOutcome::Done) << result.message.toStdString();
        EXPECT_EQ(firstEmployeeField(c.field), text(c.written));
        QStringList warnings{text(kNoNumberAf)};
        if (*c.line)
            warnings.prepend(text(c.line));
        EXPECT_EQ(lines(kWarnings), warnings);
        EXPECT_EQ(result.rejected, c.rejected);
        EXPECT_EQ(lines(kFileName).size(), 4);
    }
}

// The header's fields from the creator record and the month, with their findings, which name
// no employee.
TEST_F(NamibianSocialSecurityFile, HeaderFieldsAndTheirFindings)
{
    const struct
    {
        const char *what;
        Values creator;
        const char *month;
        int field;
        const char *written;
        const char *line;
        bool rejected;
    } cases[] = {
        {"no indicator",
         {{QStringLiteral("Indikator"), QString()}},
         "202302",
         4,
         "",
         "Verwerp agv Indikator - Verpligte veld is leeg of begin met 'n spasie//0",
         true},
        {"no contact person",
         {{QStringLiteral("Kontakpersoon"), QStringLiteral(" ")}},
         "202302",
         5,
         "",
         "Kontakpersoon - Verpligte veld is leeg of begin met 'n spasie//0",
         false},
        {"no telephone",
         {{QStringLiteral("Telefoon"), QString()}},
         "202302",
         6,
         "",
         "Telefoon nommer - Verpligte veld is leeg of begin met 'n spasie//0",
         false},
        {"more than one month",
         {},
         "More than one month",
         8,
         "",
         "Verwerp agv alfakarakters - Verwerp agv Betaalmaand - Numeriese veld maar bevat alfa karakters/",
         true},
        {"no month",
         {},
         "",
         8,
         "",
         "Verwerp agv Betaalmaand - Verpligte veld is leeg of begin met 'n spasie//0",
         true},
        {"a month too long",
         {},
         "2023021",
         8,
         "202302",
         "Verwerp agv Betaalmaand - Getal is te lank. Stel reg/",
         true},
    };
    payroll();
    setEmployee(1, shikongo());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        company();
        setFirst(QStringLiteral("Skepper.db"), c.creator);
        const returns::UifFileResult result = build(text(c.month));
        ASSERT_EQ(result.outcome, returns::UifFileOutcome::Done) << result.message.toStdString();
        EXPECT_EQ(lines(kFileName).value(0).split(QLatin1Char('|')).value(c.field), text(c.written));
        EXPECT_EQ(lines(kWarnings), (QStringList{text(c.line), text(kNoNumberAf)}));
        EXPECT_EQ(result.rejected, c.rejected);
    }
}

TEST_F(NamibianSocialSecurityFile, FindingsInEnglish)
{
    payroll();
    setEmployee(1, {{QStringLiteral("Taknommer"), QStringLiteral("470-010")},
                    {QStringLiteral("Diensstatus"), QStringLiteral("Aktief")},
                    {QStringLiteral("Handelsnaam"), QStringLiteral("Smit|Jones")}});
    const InterfaceLanguage english(true);
    const returns::UifFileResult result = build();
    ASSERT_EQ(result.outcome, returns::UifFileOutcome::Done);
    EXPECT_EQ(firstEmployeeField(15), QString());
    EXPECT_EQ(
        lines(kWarnings),
        (QStringList{"Van - A \"|\" in the value was left out/Shikongo J/1",
                     "Aborted - Diensstatus - Numeric field that has letters in it/Shikongo J",
                     "Taknommer - Numeric field that has letters in it",
                     "SS Nommer Employee - Required field is empty or starts with a space/Van Wyk P/2"}));
    EXPECT_TRUE(result.rejected);
}

TEST_F(NamibianSocialSecurityFile, SuffixOfLettersAndDigitsOnly)
{
    payroll();
    for (const char *suffix : {"../x", "", "0 1", "a.b", "00é"}) {
        SCOPED_TRACE(suffix);
        const returns::UifFileResult result = build(QStringLiteral("202302"), text(suffix));
        EXPECT_EQ(result.outcome, returns::UifFileOutcome::Refused);
        EXPECT_EQ(
            result.message,
            text("Die agtervoegsel \"%1\" kan nie 'n WVF lêer benoem nie: gebruik net letters en syfers.")
                .arg(text(suffix)));
        EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("12345678*"), kCopyName, kWarnings}),
                  QStringList{});
        EXPECT_EQ(count(), 99);
    }
}

// The SS and UIF files share their name: with the same suffix the later build replaces the other.
TEST_F(NamibianSocialSecurityFile, ReplacesTheUifFileOfTheSameSuffix)
{
    payroll();
    ASSERT_EQ(returns::writeUifDeclaration(dm(), QStringLiteral("202302"), QStringLiteral("001")).outcome,
              returns::UifFileOutcome::Done);
    ASSERT_TRUE(lines(kFileName).value(0).startsWith(QStringLiteral("\"UICR\"")));
    ASSERT_EQ(build().outcome, returns::UifFileOutcome::Done);
    EXPECT_TRUE(testsupport::matchesGolden(bytes(kFileName), QStringLiteral("returns/ss-two.001")));
}

TEST_F(NamibianSocialSecurityPage, TheStepsUnlockOneAnother)
{
    payroll();
    // February 2023 as period 1 of the history, with the employment spells the processing reads.
    setFirst(QStringLiteral("FIRMA.DB"), {{QStringLiteral("BPeriode"), 1}, {QStringLiteral("EPeriode"), 1}});
    addRow(QStringLiteral("Ontslag.db"),
           {{QStringLiteral("Nommer"), 1}, {QStringLiteral("Indiensdatum"), QDate(2019, 2, 1)}});
    addRow(QStringLiteral("Ontslag.db"), {{QStringLiteral("Nommer"), 2},
                                          {QStringLiteral("Indiensdatum"), QDate(2016, 6, 1)},
                                          {QStringLiteral("Ontslagdatum"), QDate(2023, 2, 15)}});
    for (const auto &[klok, gross, contribution] :
         {std::tuple{1, 9000.0, 81.0}, std::tuple{2, 4000.25, 36.0}}) {
        addRow(QStringLiteral("Trsaksie.DB"), {{QStringLiteral("Klok"), klok},
                                               {QStringLiteral("Periode"), 1},
                                               {QStringLiteral("Rekening"), 1},
                                               {QStringLiteral("Krediet"), gross}});
        addRow(QStringLiteral("Trsaksie.DB"), {{QStringLiteral("Klok"), klok},
                                               {QStringLiteral("Periode"), 1},
                                               {QStringLiteral("Rekening"), 12},
                                               {QStringLiteral("Debiet"), contribution}});
    }
    auto dialog = page();
    EXPECT_FALSE(dialog->BitBtn24->isEnabled());
    EXPECT_FALSE(dialog->BitBtn22->isEnabled());
    EXPECT_FALSE(dialog->BitBtn25->isEnabled());
    EXPECT_FALSE(dialog->BitBtn20->isEnabled());
    EXPECT_FALSE(dialog->BitBtn23->isVisible());
    EXPECT_TRUE(dialog->BitBtn22->isVisible());
    EXPECT_EQ(dialog->BitBtn22->text(), QStringLiteral("Namibia Social Security"));
    EXPECT_EQ(dialog->BitBtn25->text(), QStringLiteral("Show Namibia SS Report"));
    EXPECT_EQ(dialog->BitBtn24->toolTip(), QStringLiteral("Die periodes hierbo moet eers ingevul wees"));
    EXPECT_EQ(dialog->BitBtn22->toolTip(),
              QStringLiteral("Die VERSLAG MAAND hierbo moet eers ingevul wees."));

    chooseMonth(*dialog, QStringLiteral("Meer as een maand"));
    EXPECT_FALSE(dialog->BitBtn24->isEnabled());
    chooseMonth(*dialog, QStringLiteral("202302"));
    EXPECT_TRUE(dialog->BitBtn24->isEnabled());
    chooseMonth(*dialog, QStringLiteral("More than one month"));
    EXPECT_FALSE(dialog->BitBtn24->isEnabled());
    chooseMonth(*dialog, QStringLiteral("202302"));

    // Step 1, declined and then accepted: the processing stores this month's figures.
    ui->answer(Answer::No);
    dialog->BitBtn24->click();
    EXPECT_FALSE(dialog->BitBtn22->isEnabled());
    ui->answer(Answer::Yes);
    dialog->BitBtn24->click();
    EXPECT_EQ(ui->lines(),
              (QStringList{"confirmation: Process Namibia Social Security declaration ? -> No",
                           "confirmation: Process Namibia Social Security declaration ? -> Yes"}));
    EXPECT_TRUE(dialog->BitBtn22->isEnabled());

    // Step 2 over the stored figures.
    ui->clearTranscript();
    ui->answer(Answer::Yes);
    dialog->BitBtn22->click();
    EXPECT_EQ(ui->lines(), (QStringList{"confirmation: Create the Social Security Submission File? -> Yes",
                                        text(kSuccessAf)}));
    const QString path = QDir::toNativeSeparators(payrollFile(kFileName));
    EXPECT_EQ(dialog->Edit1->text(), path);
    EXPECT_EQ(dialog->Edit3->text(), path);
    EXPECT_EQ(testsupport::readFile(homeFile(kSendData)),
              platform::core::toWindows1252(QStringLiteral("SS") + path + QStringLiteral("\r\n")));
    EXPECT_TRUE(dialog->BitBtn20->isEnabled());
    EXPECT_TRUE(dialog->BitBtn25->isEnabled());
    EXPECT_EQ(dialog->Memo1->toPlainText(), lines(kWarnings).join(QLatin1Char('\n')));
    EXPECT_EQ(dialog->Memo2->toPlainText(), lines(kFileName).join(QLatin1Char('\n')));
    // The figures of that processing: gross and both contributions.
    const QStringList file = lines(kFileName);
    ASSERT_EQ(file.size(), 4);
    EXPECT_EQ(file[1].split(QLatin1Char('|')).value(12), QStringLiteral("9000.00"));
    EXPECT_EQ(file[1].split(QLatin1Char('|')).value(14), QStringLiteral("162.00"));
    EXPECT_EQ(file[2].split(QLatin1Char('|')).value(9), QStringLiteral("20230215"));
    EXPECT_EQ(file[2].split(QLatin1Char('|')).value(12), QStringLiteral("4000.25"));
    EXPECT_EQ(file[2].split(QLatin1Char('|')).value(14), QStringLiteral("72.00"));
    EXPECT_EQ(file[3].split(QLatin1Char('|')).value(3), QStringLiteral("13000.25"));
    EXPECT_EQ(file[3].split(QLatin1Char('|')).value(5), QStringLiteral("234.00"));
    EXPECT_TRUE(testsupport::sameBytes(bytes(kFileName), bytes(kCopyName)));

    // Step 3.
    ui->clearTranscript();
    dialog->BitBtn25->click();
    EXPECT_EQ(ui->lines(), QStringList{QStringLiteral("open ") + payrollFile(kCopyName)});
}

TEST_F(NamibianSocialSecurityPage, ARejectedFileIsNotAnnounced)
{
    payroll();
    setFirst(QStringLiteral("Skepper.db"), {{QStringLiteral("Indikator"), QString()}});
    testsupport::writeFile(homeFile(kSendData), "UIF/old/file\r\n");
    auto dialog = page();
    chooseMonth(*dialog, QStringLiteral("202302"));
    dialog->BitBtn20->setEnabled(true); // from an earlier UIF file
    create(*dialog);
    EXPECT_EQ(ui->lines(), (QStringList{"confirmation: Create the Social Security Submission File? -> Yes",
                                        text(kRejectedAf)}));
    EXPECT_TRUE(dialog->session.UifFileRejected);
    EXPECT_EQ(lines(kFileName).value(0).split(QLatin1Char('|')).value(4), QString());
    EXPECT_EQ(lines(kWarnings).value(0),
              text("Verwerp agv Indikator - Verpligte veld is leeg of begin met 'n spasie//0"));
    EXPECT_EQ(testsupport::readFile(homeFile(kSendData)), QByteArray("UIF/old/file\r\n"));
    EXPECT_FALSE(dialog->BitBtn20->isEnabled());
    EXPECT_TRUE(dialog->BitBtn25->isEnabled());
}

TEST_F(NamibianSocialSecurityPage, VerdictsInEnglish)
{
    const struct
    {
        const char *indicator;
        const char *verdict;
        bool announced;
    } cases[] = {{"", kRejectedEn, false}, {"TEST", kSuccessEn, true}};
    payroll();
    // An empty contact person is a warning only.
    setFirst(QStringLiteral("Skepper.db"), {{QStringLiteral("Kontakpersoon"), QString()}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.indicator);
        setFirst(QStringLiteral("Skepper.db"), {{QStringLiteral("Indikator"), text(c.indicator)}});
        QFile::remove(homeFile(kSendData));
        auto dialog = page();
        const InterfaceLanguage english(true);
        chooseMonth(*dialog, QStringLiteral("202302"));
        create(*dialog);
        EXPECT_EQ(ui->lines(),
                  (QStringList{"confirmation: Create the Social Security Submission File? -> Yes",
                               text(c.verdict)}));
        EXPECT_EQ(testsupport::readFile(homeFile(kSendData)),
                  c.announced ? platform::core::toWindows1252(QStringLiteral("SS") + dialog->Edit1->text() +
                                                              QStringLiteral("\r\n"))
                              : QByteArray());
        EXPECT_EQ(dialog->BitBtn20->isEnabled(), c.announced);
        EXPECT_TRUE(lines(kWarnings).contains(
            QStringLiteral("Kontakpersoon - Required field is empty or starts with a space//0")));
    }
}

TEST_F(NamibianSocialSecurityPage, WithoutAMonthOrAnsweredNoNothingIsWritten)
{
    payroll();
    auto dialog = page();
    create(*dialog);
    ui->answer(Answer::No);
    dialog->BitBtn22Click();
    EXPECT_EQ(ui->lines(), (QStringList{"confirmation: Create the Social Security Submission File? -> Yes",
                                        "message: First select the month",
                                        "confirmation: Create the Social Security Submission File? -> No"}));
    EXPECT_FALSE(QFile::exists(payrollFile(kFileName)));
    EXPECT_FALSE(QFile::exists(payrollFile(kCopyName)));
    EXPECT_FALSE(dialog->BitBtn25->isEnabled());
    EXPECT_EQ(count(), 99);
}

// "More than one month" after the processing, then the build: the pay month rejects the file.
TEST_F(NamibianSocialSecurityPage, MoreThanOneMonthRejectsThePayMonth)
{
    payroll();
    auto dialog = page();
    chooseMonth(*dialog, QStringLiteral("202302"));
    ui->answer(Answer::Yes);
    dialog->BitBtn24Click();
    chooseMonth(*dialog, QStringLiteral("More than one month"));
    ui->clearTranscript();
    create(*dialog);
    EXPECT_EQ(ui->lines().value(1), text(kRejectedAf));
    EXPECT_EQ(lines(kFileName).value(0).split(QLatin1Char('|')).value(8), QString());
    EXPECT_EQ(lines(kWarnings).value(0),
              text("Verwerp agv alfakarakters - Verwerp agv Betaalmaand - Numeriese veld maar bevat alfa "
                   "karakters/"));
    EXPECT_FALSE(QFile::exists(homeFile(kSendData)));
}

TEST_F(NamibianSocialSecurityPage, AFailedWriteLeavesTheOldFiles)
{
    payroll();
    // Enough employees for the file to be the largest the build writes.
    for (int number = 10; number < 30; ++number) {
        Values more = shikongo();
        more.append({QStringLiteral("Nommer"), number});
        addRow(QStringLiteral("AANSTEL.DB"), more);
    }
    auto dialog = page();
    chooseMonth(*dialog, QStringLiteral("202302"));
    create(*dialog);
    ASSERT_EQ(ui->lines().value(1), text(kSuccessAf));
    const qint64 fileSize = QFileInfo(payrollFile(kFileName)).size();
    const qint64 iniSize = QFileInfo(payrollFile(QStringLiteral("VERWERK.INI"))).size();
    ASSERT_LT(iniSize + 64, fileSize);
    for (const QString &name : {kFileName, kCopyName, kWarnings})
        testsupport::writeFile(payrollFile(name), "old\r\n");
    testsupport::writeFile(homeFile(kSendData), "UIF/old/file\r\n");
    dialog->BitBtn25->setEnabled(false);

    ui->clearTranscript();
    {
        const testsupport::FileSizeLimit limit(iniSize + 64);
        create(*dialog);
    }
    ASSERT_EQ(ui->lines().size(), 2);
    EXPECT_TRUE(
        ui->lines()[1].startsWith(text("error: Die lêer %1 is nie geskryf nie en niks is verander nie: ")
                                      .arg(QDir::toNativeSeparators(payrollFile(kFileName)))))
        << ui->lines()[1].toStdString();
    for (const QString &name : {kFileName, kCopyName, kWarnings})
        EXPECT_EQ(bytes(name), QByteArray("old\r\n")) << name.toStdString();
    EXPECT_EQ(testsupport::readFile(homeFile(kSendData)), QByteArray("UIF/old/file\r\n"));
    EXPECT_EQ(count(), 22);
    EXPECT_FALSE(dialog->BitBtn25->isEnabled());
}

// The announcement is written before the verdict: when it cannot be, the verdict is not shown.
TEST_F(NamibianSocialSecurityPage, AnAnnouncementThatCannotBeWrittenIsNoSuccess)
{
    payroll();
    // SendData.inf cannot be replaced where a folder stands.
    ASSERT_TRUE(QDir(open->home()).mkdir(kSendData));
    auto dialog = page();
    chooseMonth(*dialog, QStringLiteral("202302"));
    create(*dialog);
    ASSERT_EQ(ui->lines().size(), 2);
    EXPECT_TRUE(ui->lines()[1].startsWith(QStringLiteral("error: "))) << ui->lines()[1].toStdString();
    EXPECT_FALSE(dialog->BitBtn20->isEnabled());
    EXPECT_TRUE(dialog->BitBtn25->isEnabled());
}
