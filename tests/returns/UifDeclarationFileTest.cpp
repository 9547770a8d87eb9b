#include "ReturnsFixture.h"

#include "InterfaceLanguage.h"

#include "returns/logic/UifDeclarationFile.h"

#include "support/GoldenFile.h"

#include "platform/core/Codec.h"
#include "platform/core/Paths.h"
#include "platform/ini/IniFile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using platform::ui::Answer;
using returns::DeclarationFieldWriters;
using returns::DeclarationSeverity;

const QString kFileName = QStringLiteral("12345678.001");

const char *const kSuccessAf =
    "message: Lêer suksesvol gevalideer en sal deur WVF Kantoor aanvaar word. Sien "
    "egter die FOUTE bladsy vir waarskuwings wat reggestel moet word vir die "
    "volgende opgawe.";
const char *const kRejectedAf =
    "message: Lêer onsuksesvol gevalideer en sal deur WVF Kantoor verwerp word. Sien die FOUTE bladsy.";

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The payroll of the declaration written by hand in tests/fixtures/returns/uif: the company
// "U 1234-5678", four employees (the fourth not registered), January 2026, suffix "001".
class UifDeclarationFile : public ReturnsFixture
{
protected:
    void SetUp() override
    {
        ReturnsFixture::SetUp();
        // The month list runs to the month of today.
        TTabbedJoernaalDlg::today = [] { return QDate(2026, 2, 10); };
    }

    void company() const
    {
        setFirst(QStringLiteral("FIRMA.DB"), {{QStringLiteral("WVFNommer"), QStringLiteral("U 1234-5678")},
                                              {QStringLiteral("LBSnommer"), 7123456789.0},
                                              {QStringLiteral("Epos"), QStringLiteral("loon@plaas.example")},
                                              {QStringLiteral("TBBB"), 27500.50},
                                              {QStringLiteral("TBUIF"), 27500.50},
                                              {QStringLiteral("TUIF2"), 550.01},
                                              {QStringLiteral("Aantal"), 99}});
        setFirst(QStringLiteral("Skepper.db"),
                 {{QStringLiteral("Indikator"), QStringLiteral("LIVE")},
                  {QStringLiteral("Kontakpersoon"), QStringLiteral("Sanet Pretorius")},
                  {QStringLiteral("Telefoon"), QStringLiteral("0215551234")}});
    }

    static Values employee(int number, const char *name, const char *surname, const char *firstNames,
                           const char *active, const QDate &birth, const QDate &start, const char *status,
                           double bbb, double uif2, const char *branch, const char *account, const char *type)
    {
        return {{QStringLiteral("Nommer"), number},
                {QStringLiteral("Van & voorletters"), text(name)},
                {QStringLiteral("Handelsnaam"), text(surname)},
                {QStringLiteral("Volle voorname"), text(firstNames)},
                {QStringLiteral("WVF"), QStringLiteral("Geregistreer")},
                {QStringLiteral("Aktief"), text(active)},
                {QStringLiteral("Geboortedatum"), birth},
                {QStringLiteral("Datum indiens"), start},
                {QStringLiteral("Diensstatus"), text(status)},
                {QStringLiteral("UIFRedekode"), QStringLiteral("00 = Bydraer")},
                {QStringLiteral("BBB"), bbb},
                {QStringLiteral("BUIF"), bbb},
                {QStringLiteral("UIF2"), uif2},
                {QStringLiteral("Taknommer"), text(branch)},
                {QStringLiteral("Bankrekeningnr"), text(account)},
                {QStringLiteral("Tipe rekening"), text(type)}};
    }

    // The first employee as the declaration written by hand has it.
    static Values nel()
    {
        Values nel = employee(1, "Nel AM", "Nel", "Anél Maria", "Aktief", {1985, 3, 5}, {2020, 2, 1},
                              "01 = Aktief", 15000, 300, "250655", "62012345678", "Current account");
        nel << std::pair{QStringLiteral("ID nommer"), QVariant(QStringLiteral("8503055009083"))}
            << std::pair{QStringLiteral("Datum ontslag"), QVariant()};
        return nel;
    }

    void payroll() const
    {
        company();
        addRow(QStringLiteral("AANSTEL.DB"), nel());
        Values botha = employee(2, "Botha J", "Botha", "Jan", "", {1990, 1, 1}, {2018, 6, 1}, "06 = Resigned",
                                8000.50, 160.01, "198765", "1234567890", "Savings account");
        botha << std::pair{QStringLiteral("ID nommer"), QVariant(QStringLiteral("9001015800085"))}
              << std::pair{QStringLiteral("Datum ontslag"), QVariant(QDate(2026, 1, 15))};
        addRow(QStringLiteral("AANSTEL.DB"), botha);
        Values thabo = employee(3, "T Mokoena", "", "Thabo", "Aktief", {1995, 7, 20}, {2025, 11, 1},
                                "01 = Aktief", 4500, 90, "470010", "9876543210", "Bond account");
        thabo << std::pair{QStringLiteral("Paspoortno"), QVariant(QStringLiteral("AB1234567890123456XY"))};
        addRow(QStringLiteral("AANSTEL.DB"), thabo);
        addRow(QStringLiteral("AANSTEL.DB"),
               {{QStringLiteral("Nommer"), 4},
                {QStringLiteral("Van & voorletters"), QStringLiteral("Dlamini S")},
                {QStringLiteral("Handelsnaam"), QStringLiteral("Dlamini")},
                {QStringLiteral("WVF"), QStringLiteral("Ongeregistreer")},
                {QStringLiteral("Aktief"), QStringLiteral("Aktief")}});
    }

    // The dialog on "WVF / UIF" with the month chosen (none for an empty text) and the suffix.
    std::unique_ptr<TTabbedJoernaalDlg> declaration(const QString &month = QStringLiteral("202601"),
                                                    const QString &suffix = QStringLiteral("001")) const
    {
        auto dialog = showDialog(6);
        dialog->ComboBox1->setCurrentIndex(month.isEmpty() ? -1 : dialog->ComboBox1->findText(month));
        dialog->ComboBox2->setCurrentText(suffix);
        ui->clearTranscript();
        return dialog;
    }

    // "Bou UIF lêer" answered Yes.
    void build(TTabbedJoernaalDlg &dialog) const
    {
        ui->answer(Answer::Yes);
        dialog.BitBtn9Click();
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

    // Field `index` (0-based) of the UIWK line of the employee.
    QString uiwkField(int number, int index) const
    {
        for (const QString &line : lines(kFileName)) {
            const QStringList fields = line.split(QLatin1Char(','));
            if (fields.value(0) == QLatin1String("\"UIWK\"") &&
                fields.value(4) == QStringLiteral("\"%1\"").arg(number))
                return fields.value(index);
        }
        return QStringLiteral("<no line>");
    }
};

} // namespace

TEST_F(UifDeclarationFile, WritesTheDeclarationTheFundReads)
{
    payroll();
    auto dialog = declaration();
    dialog->BitBtn9->setEnabled(true);
    ui->answer(Answer::Yes);
    dialog->BitBtn9->click();

    EXPECT_EQ(ui->lines(),
              (QStringList{"confirmation: Genereer WVF Deklarasie verslag? -> Yes", text(kSuccessAf)}));
    EXPECT_EQ(ui->problems(), QStringList{});
    EXPECT_TRUE(testsupport::matchesGolden(bytes(kFileName), QStringLiteral("returns/uif/12345678.001")));
    EXPECT_TRUE(testsupport::matchesGolden(bytes(QStringLiteral("FOUTE.TXT")),
                                           QStringLiteral("returns/uif/foute-uif.txt")));
    EXPECT_TRUE(testsupport::sameBytes(bytes(kFileName), bytes(QStringLiteral("wvfverslag.csv"))));
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(platform::ini::IniFile(payrollFile(QStringLiteral("VERWERK.INI")))
                  .readString(QStringLiteral("WVF TEKSLEER"), QStringLiteral("AGTERVOEGSEL")),
              QStringLiteral("001"));

    const QString path = QDir::toNativeSeparators(payrollFile(kFileName));
    EXPECT_EQ(dialog->Edit1->text(), path);
    EXPECT_EQ(dialog->Edit3->text(), path);
    EXPECT_EQ(testsupport::readFile(homeFile(QStringLiteral("SendData.inf"))),
              platform::core::toWindows1252(QStringLiteral("UIF") + path + QStringLiteral("\r\n")));
    EXPECT_TRUE(dialog->BitBtn20->isEnabled());
    EXPECT_TRUE(dialog->BitBtn12->isEnabled());
    EXPECT_FALSE(dialog->BitBtn14->isEnabled());
    EXPECT_EQ(dialog->Memo1->toPlainText(),
              text("Van - Verpligte veld is leeg of begin met 'n spasie/T Mokoena/3"));
    EXPECT_EQ(dialog->Memo2->toPlainText(), lines(kFileName).join(QLatin1Char('\n')));
    EXPECT_EQ(Formdata->Table12.fieldByName(QStringLiteral("Nommer")).asInteger(), 1);
}

TEST_F(UifDeclarationFile, FieldWritersInBothLanguages)
{
    enum Writer
    {
        Text,
        Number,
    };
    const struct
    {
        const char *what;
        Writer writer;
        int maximum;
        const char *message, *value;
        bool mandatory;
        const char *result;
        const char *afrikaans, *english; // the one line, or empty
        DeclarationSeverity severity;
    } cases[] = {
        {"text quoted", Text, 5, "Van", "Nel", true, "\"Nel\"", "", "", DeclarationSeverity::Warning},
        {"mandatory text trimmed of blanks and controls", Text, 9, "Van", " \tNel\r ", true, "\"Nel\"", "",
         "", DeclarationSeverity::Warning},
        {"optional text kept as it is", Text, 9, "Paspoortnr", " A1 ", false, "\" A1 \"", "", "",
         DeclarationSeverity::Warning},
        {"longer text cut without a line", Text, 4, "Paspoortnr", "ABCDEFG", false, "\"ABCD\"", "", "",
         DeclarationSeverity::Warning},
        {"empty optional text", Text, 4, "Epos adres", "", false, "", "", "", DeclarationSeverity::Warning},
        {"empty mandatory text", Text, 30, "Kontakpersoon", "  ", true, "",
         "Kontakpersoon - Verpligte veld is leeg of begin met 'n spasie/Nel AM/7",
         "Kontakpersoon - Required field is empty or starts with a space/Nel AM/7",
         DeclarationSeverity::Warning},
        {"empty text that rejects", Text, 4, "Verwerp agv Indikator", "", true, "",
         "Verwerp agv Indikator - Verpligte veld is leeg of begin met 'n spasie/Nel AM/7",
         "Verwerp agv Indikator - Required field is empty or starts with a space/Nel AM/7",
         DeclarationSeverity::Reject},
        {"double quote left out", Text, 20, "Van", "Nel \"Sus\"", true, "\"Nel Sus\"",
         "Van - 'n Dubbele aanhalingsteken in die waarde is uitgelaat/Nel AM/7",
         "Van - A double quote in the value was left out/Nel AM/7", DeclarationSeverity::Warning},
        {"character outside Windows-1252", Text, 20, "Van", "Łukasz", true, "\"Łukasz\"",
         "Van - 'n Karakter wat die lêer nie kan hou nie, is as \"?\" geskryf/Nel AM/7",
         "Van - A character the file cannot hold is written as \"?\"/Nel AM/7", DeclarationSeverity::Warning},
        {"number bare", Number, 8, "Taknommer", "250655", false, "250655", "", "",
         DeclarationSeverity::Warning},
        {"empty optional number", Number, 8, "Taknommer", "", false, "", "", "",
         DeclarationSeverity::Warning},
        {"empty mandatory number", Number, 8, "Geboortedatum", " ", true, "",
         "Geboortedatum - Verpligte veld is leeg of begin met 'n spasie/Nel AM/7",
         "Geboortedatum - Required field is empty or starts with a space/Nel AM/7",
         DeclarationSeverity::Warning},
        {"empty number that rejects", Number, 8, "Verwerp agv Ontslagdatum", "", true, "",
         "Verwerp agv Ontslagdatum - Verpligte veld is leeg of begin met 'n spasie/Nel AM/7",
         "Verwerp agv Ontslagdatum - Required field is empty or starts with a space/Nel AM/7",
         DeclarationSeverity::Reject},
        {"letters in an optional number", Number, 16, "Bank rekeningnommer", "620-123", false, "",
         "Bank rekeningnommer - Numeriese veld maar bevat alfa karakters",
         "Bank rekeningnommer - Numeric field that has letters in it", DeclarationSeverity::Warning},
        {"letters in a mandatory number", Number, 2, "Diensstatus", "AB", true, "",
         "Verwerp agv alfakarakters - Diensstatus - Numeriese veld maar bevat alfa karakters/Nel AM",
         "Aborted - Diensstatus - Numeric field that has letters in it/Nel AM", DeclarationSeverity::Reject},
        {"longer number cut with a line", Number, 2, "Diensstatus", "123", true, "12",
         "Diensstatus - Getal is te lank. Stel reg/Nel AM",
         "Diensstatus - Value is too long.  Please correct/Nel AM", DeclarationSeverity::Warning},
    };
    for (const auto &c : cases)
        for (const bool english : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (english ? " (English)" : " (Afrikaans)"));
            const InterfaceLanguage language(english);
            DeclarationFieldWriters w;
            w.setEmployee(QStringLiteral("Nel AM"), 7);
            const QString result =
                c.writer == Text ? w.TEKSSTRING(c.maximum, 7, text(c.message), text(c.value), c.mandatory)
                                 : w.TEKSGETAL(c.maximum, text(c.message), text(c.value), c.mandatory);
            EXPECT_EQ(result, text(c.result));
            const QString line = text(english ? c.english : c.afrikaans);
            EXPECT_EQ(w.texts(), line.isEmpty() ? QStringList{} : QStringList{line});
            EXPECT_EQ(w.rejected(), c.severity == DeclarationSeverity::Reject);
        }
}

TEST_F(UifDeclarationFile, RejectionWordsInAnyLetterCase)
{
    const struct
    {
        const char *message;
        bool textRejects, numberRejects;
    } cases[] = {
        {"verwerp agv Nommer", true, true}, {"VerWerp", true, true},  {"Abort now", false, true},
        {"aborted", false, true},           {"Verwer", false, false}, {"Abor", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        DeclarationFieldWriters text, number;
        text.TEKSSTRING(4, 1, QString::fromLatin1(c.message), {}, true);
        number.TEKSGETAL(4, QString::fromLatin1(c.message), {}, true);
        EXPECT_EQ(text.rejected(), c.textRejects);
        EXPECT_EQ(number.rejected(), c.numberRejects);
    }
}

TEST_F(UifDeclarationFile, AccountTypeCodes)
{
    const struct
    {
        const char *type, *code;
    } cases[] = {
        {"Current account", "01"},
        {"Lopende rekening", "01"},
        {"Savings account", "02"},
        {"Spaarrekening", "02"},
        {"Transmission", "03"},
        {"Bond account", "04"},
        {"Verband", "04"},
        {"Bond", ""},
        {"Cheque", ""},
        {"Aandele", "06"},
        {"Share account", "06"},
        {"", ""},
        // From start positions 1 to 5 only, a later match winning.
        {"1234Savings", "02"},
        {"12345Savings", ""},
        {"Transpaar", "02"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(returns::uifAccountTypeCode(QString::fromLatin1(c.type)), QString::fromLatin1(c.code));
    }
}

// One field of the first employee changed, its UIWK field, the warnings and the verdict.
TEST_F(UifDeclarationFile, EmployeeFieldsAndTheVerdict)
{
    const struct
    {
        const char *what;
        Values change;
        int field;
        const char *written;
        const char *warning; // the line after the Van line of employee 3, or empty
        bool rejected;
    } cases[] = {
        {"reason code",
         {{QStringLiteral("UIFRedekode"), text("01 = Tydelike werknemer (minder as 24 uur per maand)")}},
         11,
         "01",
         "",
         false},
        {"no reason code",
         {{QStringLiteral("UIFRedekode"), QString()}},
         11,
         "",
         "UIF Redekode - Verpligte veld is leeg of begin met 'n spasie/Nel AM/1",
         false},
        {"status 00",
         {{QStringLiteral("Diensstatus"), QStringLiteral("00 = Geen")}},
         10,
         "",
         "Diensstatus - Verpligte veld is leeg of begin met 'n spasie/Nel AM/1",
         false},
        {"status with letters",
         {{QStringLiteral("Diensstatus"), QStringLiteral("AB")}},
         10,
         "",
         "Verwerp agv alfakarakters - Diensstatus - Numeriese veld maar bevat alfa karakters/Nel AM",
         true},
        {"account number with a hyphen",
         {{QStringLiteral("Bankrekeningnr"), QStringLiteral("620-123")}},
         16,
         "",
         "Bank rekeningnommer - Numeriese veld maar bevat alfa karakters",
         false},
        {"no birth date",
         {{QStringLiteral("Geboortedatum"), QVariant()}},
         7,
         "",
         "Geboortedatum - Verpligte veld is leeg of begin met 'n spasie/Nel AM/1",
         false},
        {"no start date",
         {{QStringLiteral("Datum indiens"), QVariant()}},
         8,
         "",
         "Datum indiens - Verpligte veld is leeg of begin met 'n spasie/Nel AM/1",
         false},
        {"active with an end date",
         {{QStringLiteral("Datum ontslag"), QDate(2026, 1, 31)}},
         9,
         "",
         "",
         false},
        {"terminated without an end date",
         {{QStringLiteral("Aktief"), QString()}},
         9,
         "",
         "Verwerp agv Ontslagdatum - Verpligte veld is leeg of begin met 'n spasie/Nel AM/1",
         true},
        {"terminated",
         {{QStringLiteral("Aktief"), QString()}, {QStringLiteral("Datum ontslag"), QDate(2026, 1, 31)}},
         9,
         "20260131",
         "",
         false},
        {"no ID number", {{QStringLiteral("ID nommer"), QString()}}, 2, "0000000000000", "", false},
        {"a negative amount", {{QStringLiteral("BBB"), -12.5}}, 12, "-12.50", "", false},
        {"a double quote in the names",
         {{QStringLiteral("Volle voorname"), text("Anél \"Sus\"")}},
         6,
         "\"Anél Sus\"",
         "Eerste twee name - 'n Dubbele aanhalingsteken in die waarde is uitgelaat/Nel AM/1",
         false},
    };
    payroll();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setEmployee(1, nel());
        setEmployee(1, c.change);
        QFile::remove(homeFile(QStringLiteral("SendData.inf")));
        auto dialog = declaration();
        build(*dialog);
        EXPECT_EQ(uiwkField(1, c.field), text(c.written));
        QStringList warnings{text("Van - Verpligte veld is leeg of begin met 'n spasie/T Mokoena/3")};
        if (*c.warning)
            warnings.prepend(text(c.warning));
        EXPECT_EQ(lines(QStringLiteral("FOUTE.TXT")), warnings);
        EXPECT_EQ(dialog->session.UifFileRejected, c.rejected);
        EXPECT_EQ(ui->lines().value(1), text(c.rejected ? kRejectedAf : kSuccessAf));
        EXPECT_EQ(QFile::exists(homeFile(QStringLiteral("SendData.inf"))), !c.rejected);
        EXPECT_EQ(dialog->BitBtn20->isEnabled(), !c.rejected);
        EXPECT_TRUE(dialog->BitBtn12->isEnabled());
    }
}

TEST_F(UifDeclarationFile, VerdictsInEnglish)
{
    const struct
    {
        const char *status;
        const char *verdict, *firstWarning;
        bool passed;
    } cases[] = {
        {"AB",
         "message: File failed validation and shall be aborted by the UIF Office. See page with ERRORS.",
         "Aborted - Diensstatus - Numeric field that has letters in it/Nel AM", false},
        {"01 = Aktief",
         "message: File validation successful and will be accepted by UIF Office. However see ERROR page for "
         "WARNINGS that must be corrected for the next return.",
         "Van - Required field is empty or starts with a space/T Mokoena/3", true},
    };
    payroll();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        setEmployee(1, {{QStringLiteral("Diensstatus"), text(c.status)}});
        QFile::remove(homeFile(QStringLiteral("SendData.inf")));
        auto dialog = declaration();
        const InterfaceLanguage english(true);
        build(*dialog);
        EXPECT_EQ(ui->lines(),
                  (QStringList{"confirmation: Create UIF Declaration report? -> Yes", text(c.verdict)}));
        EXPECT_EQ(lines(QStringLiteral("FOUTE.TXT")).value(0), text(c.firstWarning));
        EXPECT_EQ(QFile::exists(homeFile(QStringLiteral("SendData.inf"))), c.passed);
        EXPECT_EQ(dialog->BitBtn20->isEnabled(), c.passed);
    }
}

TEST_F(UifDeclarationFile, WithoutAMonthNothingIsWritten)
{
    payroll();
    auto dialog = declaration(QString());
    build(*dialog);
    EXPECT_EQ(ui->lines(), (QStringList{"confirmation: Genereer WVF Deklarasie verslag? -> Yes",
                                        "message: Kies eers die betrokke maand"}));
    EXPECT_FALSE(QFile::exists(payrollFile(kFileName)));
    EXPECT_FALSE(QFile::exists(payrollFile(QStringLiteral("wvfverslag.csv"))));
    EXPECT_EQ(count(), 99);
}

TEST_F(UifDeclarationFile, AnsweredNoNothingIsWritten)
{
    payroll();
    auto dialog = declaration();
    ui->answer(Answer::No);
    dialog->BitBtn9Click();
    EXPECT_EQ(ui->lines(), QStringList{"confirmation: Genereer WVF Deklarasie verslag? -> No"});
    EXPECT_FALSE(QFile::exists(payrollFile(kFileName)));
}

TEST_F(UifDeclarationFile, MultiMonthRunBuildsWithoutAVerdict)
{
    payroll();
    // The processing sums the history of every employee, registered or not.
    setFirst(QStringLiteral("FIRMA.DB"), {{QStringLiteral("BPeriode"), 1}, {QStringLiteral("EPeriode"), 3}});
    for (const auto &[klok, contribution] : {std::pair{1, 150.0}, std::pair{2, 80.0}, std::pair{4, 20.0}})
        addRow(QStringLiteral("Trsaksie.DB"), {{QStringLiteral("Klok"), klok},
                                               {QStringLiteral("Periode"), 2},
                                               {QStringLiteral("Rekening"), 12},
                                               {QStringLiteral("Debiet"), contribution}});
    auto dialog = declaration(QString());
    dialog->ComboBox1->setCurrentIndex(0);
    dialog->ComboBox1Click();
    ASSERT_TRUE(dialog->BitBtn13->isEnabled());
    dialog->BitBtn13->click();

    EXPECT_EQ(ui->lines(), QStringList{});
    EXPECT_TRUE(dialog->session.UifFileRejected);
    EXPECT_TRUE(dialog->BitBtn14->isEnabled());
    EXPECT_FALSE(dialog->BitBtn20->isEnabled());
    EXPECT_FALSE(QFile::exists(homeFile(QStringLiteral("SendData.inf"))));
    const QStringList file = lines(kFileName);
    ASSERT_EQ(file.size(), 5);
    EXPECT_TRUE(file[0].endsWith(QStringLiteral("\"loon@plaas.example\",")));
    // UIF2 = both contributions of all four employees; the lines only for the three registered.
    EXPECT_EQ(file[4],
              QStringLiteral("\"UIEM\",012345678,7123456789,0.00,25000.00,500.00,3,\"loon@plaas.example\""));
    EXPECT_EQ(lines(QStringLiteral("FOUTE.TXT")).value(0),
              text("Verwerp agv alfakarakters - Verwerp agv Betaalmaand - Numeriese veld maar bevat alfa "
                   "karakters/"));
}

TEST_F(UifDeclarationFile, NoRegisteredEmployee)
{
    company();
    addRow(QStringLiteral("AANSTEL.DB"), {{QStringLiteral("Nommer"), 4},
                                          {QStringLiteral("Van & voorletters"), QStringLiteral("Dlamini S")},
                                          {QStringLiteral("WVF"), QStringLiteral("Ongeregistreer")}});
    auto dialog = declaration();
    build(*dialog);
    EXPECT_EQ(
        lines(kFileName),
        (QStringList{"\"UICR\",\"U2\",\"E03\",012345678,\"LIVE\",\"Sanet Pretorius\",\"0215551234\",\"loon@"
                     "plaas.example\",202601",
                     "\"UIEM\",012345678,7123456789,27500.50,27500.50,550.01,0,\"loon@plaas.example\""}));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(ui->lines().value(1), text(kSuccessAf));
}

TEST_F(UifDeclarationFile, SuffixOfLettersAndDigitsOnly)
{
    payroll();
    for (const char *suffix : {"../x", "", "0 1", "a.b", "00é"}) {
        SCOPED_TRACE(suffix);
        auto dialog = declaration(QStringLiteral("202601"), text(suffix));
        build(*dialog);
        EXPECT_EQ(
            ui->lines().value(1),
            text("error: Die agtervoegsel \"%1\" kan nie 'n WVF lêer benoem nie: gebruik net letters en "
                 "syfers.")
                .arg(text(suffix)));
        EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("12345678*"), QStringLiteral("wvfverslag.csv")}),
                  QStringList{});
        EXPECT_FALSE(QDir(folder()).exists(QStringLiteral("12345678..")));
        EXPECT_FALSE(dialog->BitBtn12->isEnabled());
    }
    auto dialog = declaration(QStringLiteral("202601"), QStringLiteral("X1"));
    build(*dialog);
    EXPECT_TRUE(QFile::exists(payrollFile(QStringLiteral("12345678.X1"))));
}

TEST_F(UifDeclarationFile, AFailedWriteLeavesTheOldFiles)
{
    payroll();
    testsupport::writeFile(payrollFile(kFileName), "old file\r\n");
    testsupport::writeFile(payrollFile(QStringLiteral("FOUTE.TXT")), "old warnings\r\n");
    // The copy cannot be written where a folder stands.
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("wvfverslag.csv")));
    auto dialog = declaration();
    build(*dialog);
    ASSERT_EQ(ui->lines().size(), 2);
    EXPECT_TRUE(
        ui->lines()[1].startsWith(text("error: Die lêer %1 is nie geskryf nie en niks is verander nie: ")
                                      .arg(QDir::toNativeSeparators(payrollFile(kFileName)))))
        << ui->lines()[1].toStdString();
    EXPECT_EQ(bytes(kFileName), QByteArray("old file\r\n"));
    EXPECT_EQ(bytes(QStringLiteral("FOUTE.TXT")), QByteArray("old warnings\r\n"));
    EXPECT_EQ(count(), 99);
    EXPECT_FALSE(QFile::exists(homeFile(QStringLiteral("SendData.inf"))));
    EXPECT_FALSE(dialog->BitBtn20->isEnabled());
    EXPECT_FALSE(dialog->BitBtn12->isEnabled());
}

TEST_F(UifDeclarationFile, ReportCopyOpensInTheSpreadsheetProgram)
{
    payroll();
    auto dialog = declaration();
    build(*dialog);
    ui->clearTranscript();
    dialog->BitBtn12->click();
    dialog->BitBtn14Click();
    const QString opened = QStringLiteral("open ") + payrollFile(QStringLiteral("wvfverslag.csv"));
    EXPECT_EQ(ui->lines(), (QStringList{opened, opened}));
}

TEST_F(UifDeclarationFile, Viewers)
{
    payroll();
    testsupport::writeFile(payrollFile(QStringLiteral("IRP5.26F")), "2010,\"Pla\xe9s\"\r\n9999\r\n");
    auto dialog = declaration();
    build(*dialog);
    dialog->Memo2->clear();
    dialog->Edit3->clear();

    dialog->BitBtn10->click();
    EXPECT_EQ(dialog->Memo2->toPlainText(), lines(kFileName).join(QLatin1Char('\n')));
    EXPECT_EQ(dialog->Edit3->text(), dialog->Edit1->text());

    dialog->Edit3->setText(QStringLiteral("IRP5.26F"));
    dialog->BitBtn8->click();
    EXPECT_EQ(dialog->Memo2->toPlainText(), text("2010,\"Plaés\"\n9999"));

    ui->clearTranscript();
    dialog->Edit3->setText(QStringLiteral("IRP5.25F"));
    dialog->BitBtn8->click();
    EXPECT_EQ(ui->lines(),
              QStringList{text("error: Die lêer %1 kan nie gelees word nie.")
                              .arg(QDir::toNativeSeparators(payrollFile(QStringLiteral("IRP5.25F"))))});
    EXPECT_EQ(dialog->Memo2->toPlainText(), text("2010,\"Plaés\"\n9999"));

    ui->clearTranscript();
    QFile::remove(payrollFile(kFileName));
    dialog->BitBtn10->click();
    EXPECT_EQ(ui->lines(),
              QStringList{text("error: Die lêer %1 kan nie gelees word nie.").arg(dialog->Edit1->text())});
    EXPECT_EQ(dialog->Edit3->text(), QStringLiteral("IRP5.25F"));
}

TEST_F(UifDeclarationFile, Uploader)
{
    auto dialog = declaration();
    dialog->BitBtn20Click();
    EXPECT_EQ(ui->lines(), QStringList{"message: SendData.exe file not found!"});

    platform::ini::IniFile(homeFile(QStringLiteral("KorvelLone.ini")))
        .writeString(QStringLiteral("SendData"), QStringLiteral("Program"),
                     QStringLiteral("/opt/uif/senddata"));
    ui->clearTranscript();
    dialog->BitBtn20Click();
    EXPECT_EQ(ui->lines(), QStringList{"start /opt/uif/senddata"});
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].caption, open->home());

    ui->clearTranscript();
    ui->failLaunches(QStringLiteral("No such file"));
    dialog->BitBtn20Click();
    EXPECT_EQ(ui->lines(),
              (QStringList{"start /opt/uif/senddata -> failed", "message: SendData.exe file not found!"}));
}

// The build from the logic alone, with the employee master not yet open.
TEST_F(UifDeclarationFile, BuildsWithTheEmployeeMasterClosed)
{
    payroll();
    dm().Table12.close();
    const returns::UifFileResult result =
        returns::writeUifDeclaration(dm(), QStringLiteral("202601"), QStringLiteral("001"));
    ASSERT_EQ(result.outcome, returns::UifFileOutcome::Done) << result.message.toStdString();
    EXPECT_EQ(result.employees, 3);
    EXPECT_EQ(lines(kFileName).size(), 5);
}
