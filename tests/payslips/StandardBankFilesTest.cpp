/*
 * Tests the payment files for Standard Bank: the CATS file, the Domestic file and a master batch
 * that gathers several payrolls in one file. The first two are written to the payroll folder from
 * the pay sheet records and a page of texts. The master batch lies in the home folder above its
 * payrolls and goes through Create, Add and Finalise, with the running count and total kept in
 * reset.ini between the steps. A step needs the lock file and counters that agree with the master
 * file. After a refusal the tests check that the earlier file is unchanged.
 */
#include "StandardBankPayroll.h"

#include "payslips/logic/bank/StandardBankCats.h"
#include "payslips/logic/bank/StandardBankDomestic.h"
#include "payslips/logic/bank/StandardBankMaster.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/Database.h"
#include "platform/db/TableFiles.h"
#include "platform/ini/IniFile.h"
#include "support/GoldenFile.h"
#include "support/QtPrint.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace payslips::bank;
using bankfixture::RecordingUi;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The expected questions are put together from a sentence about the file and this rule, so the
// same constant serves the CATS, Domestic and master tests.
const QString RuleAf =
    u"Slegs persone met betaalmetode \"Bankoorplasing\" en wat gemerk \"Betaal\" is, sal ingesluit word."_s;
const QString RuleEn = u"Only bank transfer employees marked \"paid\" (Betaal) will be included."_s;
const QString MissingAf = u"Plain: Die l\u00eaernaam of bankstaat beskrywings is leeg. Stel eers reg."_s;
const QString MissingEn =
    u"Plain: Filename and/or bankstatement descriptions is not completed. Please complete"_s;
// Expected under both language settings, unlike the questions.
const QString Created = u"Information: L\u00eaer suksesvol geskep"_s;

// The members are public because the lambdas of the misuse test call step() through a
// StandardBankFiles reference. C++ does not allow a derived test class to reach protected members
// that way.
class StandardBankFiles : public bankfixture::StandardBankPayroll
{
public:
    // Builds new records for the call, so that the export starts from the tables as the test has
    // just set them.
    bool cats(RecordingUi &ui, const CatsPageTexts &page = catsPage())
    {
        PaySheetRecords r = records();
        return CreateCatsFile(r, page, ui);
    }

    // A page whose texts all fit their fields, so a test can spoil one of them and know the cause
    // of the refusal. The space for RTGS is a valid choice, not a missing one.
    static DomesticPageTexts domesticPage()
    {
        return {.actionDate = bankfixture::today(),
                .batchDescription = u"January transfers"_s,
                .employeeReference = u"Salary / Wage"_s,
                .companyReference = u"KLEINPLAAS"_s,
                .fileName = u"Domestic.txt"_s,
                .companyCode = u"ABCD"_s,
                .entryClass = u"01"_s,
                .batchNumber = u"01"_s,
                .testLive = u"TEST"_s,
                .paymentMethod = u"1"_s,
                .rtgs = u" "_s,
                .accountType = u"1"_s};
    }
    bool domestic(RecordingUi &ui, const DomesticPageTexts &page = domesticPage())
    {
        PaySheetRecords r = records();
        return CreateDomesticFile(r, page, ui);
    }

    void notPaid(std::initializer_list<int> numbers)
    {
        for (int n : numbers)
            change(dm->Table16, n, u"Betaal"_s, u"Betaal nie"_s);
    }

    // makePayroll() fills in the folder and leaves the page empty; makeBatchPayrolls() sets the
    // page afterwards.
    struct Payroll
    {
        QString folder;
        CatsPageTexts page;
    };

    // Three payroll folders under one home folder, each with its own company and payees.
    void makeBatchPayrolls()
    {
        // Has to be set first, since makePayroll() creates its folders under it.
        home = dir.path();
        // In cents the three payrolls come to 30050, 35801 and 100000. The running totals the
        // tests expect are therefore 30050, 65851 and 165851, for 2, 5 and 6 payees.
        payrollA = makePayroll(u"A"_s, u"Alfa Boerdery"_s, u"1111111111"_s, u"632005"_s,
                               {{1, u"ADAMS A"_s, 100.00, u"250655"_s, u"11112222"_s},
                                {2, u"BEKKER B"_s, 200.50, u"250655"_s, u"22223333"_s}});
        payrollB = makePayroll(u"B"_s, u"Bravo Bpk"_s, u"2222222222"_s, u"470010"_s,
                               {{1, u"CILLIERS C"_s, 300.00, u"470010"_s, u"33334444"_s},
                                {2, u"DU TOIT D"_s, 12.34, u"470010"_s, u"44445555"_s},
                                {3, u"ERASMUS E"_s, 45.67, u"470010"_s, u"55556666"_s}});
        payrollC = makePayroll(u"C"_s, u"Charlie Beleggings"_s, u"1234-5678-90"_s, u"051001"_s,
                               {{1, u"GOUWS G"_s, 1000.00, u"051001"_s, u"66667777"_s}});
        // The pages name Cats.txt although a master step must not write it; the batch test checks
        // that no such file appears.
        payrollA.page = {QDate(2024, 3, 25), u"Maart A"_s, u"Loon A"_s, u"Salarisse A"_s, u"Cats.txt"_s};
        payrollB.page = {QDate(2024, 3, 26), u"Maart B"_s, u"Loon B"_s, u"Salarisse B"_s, u"Cats.txt"_s};
        payrollC.page = {QDate(2024, 3, 27), u"Maart C"_s, u"Loon C"_s, u"Salarisse C"_s, u"Cats.txt"_s};
    }

    struct Payee
    {
        int nommer;
        QString name;
        double net;
        QString branch;
        QString account;
    };

    // Creates the folder with its tables, company and payees. It also points the `payroll` of the
    // fixture at the new folder, which stays in force until the next call or step().
    Payroll makePayroll(const QString &name, const QString &firma, const QString &bankrek,
                        const QString &banktak, const std::vector<Payee> &payees)
    {
        payroll = QDir(home).filePath(name);
        QDir().mkpath(payroll);
        // The tables have to be in the folder before setCompany() and addEmployee() can fill them.
        for (const char *table : {"FIRMA", "BSTAAT", "AANSTEL"})
            platform::db::TableFiles::copy(fixture::templateHome(), QString::fromLatin1(table) + u".db"_s,
                                           payroll);
        setCompany({{u"FirmaNaam"_s, firma},
                    {u"Afronding"_s, u"01c"_s},
                    {u"Afronding1"_s, u"Na Bo"_s},
                    {u"Bankrek"_s, bankrek},
                    {u"Banktak"_s, banktak}});
        for (const Payee &p : payees)
            addEmployee({p.nommer, p.name, u"Bankoorplasing"_s, u"Betaal"_s, p.net, p.branch, p.account,
                         QString(), u"Kantoor"_s});
        // A cash employee in every payroll, never in the batch.
        addEmployee({90, u"KONTANT K"_s, u"Kontantuitbetaling"_s, u"Betaal"_s, 99.00, u"632005"_s, u"1"_s,
                     QString(), u"Kantoor"_s});
        return {payroll, {}};
    }

    // Runs one step as if the user had just opened the payroll `in`. The tables are closed before
    // the folder changes and opened after it, so the records come from the new folder. The
    // MasterBatch lives for this one call, so what a step knows of the one before it comes from
    // the files in the home folder.
    bool step(MasterStep which, const Payroll &in, RecordingUi &ui)
    {
        dm->closeAll();
        dm->setPayrollFolder(in.folder);
        payroll = in.folder;
        openTables();
        PaySheetRecords r = records();
        return MasterBatch(home).run(which, r, in.page, ui);
    }

    QString masterFile() const { return QDir(home).filePath(u"BankTransfer.txt"_s); }
    // "unset" tells a missing key from a counter that stands at "0".
    QString counter(const QString &key) const
    {
        return platform::ini::IniFile(QDir(home).filePath(u"reset.ini"_s))
            .readString(u"OORPLASING"_s, key, u"unset"_s);
    }
    // Changes a counter without going through MasterBatch, as a person editing reset.ini would.
    void setCounter(const QString &key, const QString &value)
    {
        platform::ini::IniFile(QDir(home).filePath(u"reset.ini"_s)).writeString(u"OORPLASING"_s, key, value);
    }

    QString home;
    Payroll payrollA, payrollB, payrollC;
};

} // namespace

TEST_F(StandardBankFiles, CatsFileMatchesItsGoldenFileInEitherLanguage)
{
    const struct
    {
        bool english;
        QString question;
    } cases[] = {
        {false, u"question: Skep 'n teks betaall\u00eaer wat deur CATS gebruik kan word?. "_s + RuleAf},
        {true, u"question: Create a pay file that can be imported by CATS?. "_s + RuleEn},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.english);
        platform::core::setEnglish(c.english);
        // Starting at 6 shows that the export goes to the first record by itself, which is checked
        // at the end of the loop.
        goTo(6);
        RecordingUi ui;
        EXPECT_TRUE(cats(ui));
        EXPECT_TRUE(testsupport::matchesGolden(readFile(inPayroll(u"Cats.txt"_s)),
                                               u"payslips/bank/stdbank-cats.txt"_s));
        // The width without the line end. A field that is too long or too short would shift the
        // ones behind it, and the length gives that away.
        for (const QString &line : linesOf(inPayroll(u"Cats.txt"_s)))
            EXPECT_EQ(line.size(), 143) << line.toStdString();
        EXPECT_EQ(ui.shown, (QStringList{c.question, Created}));
        // The amount box shows the total without its decimal point: 1495.25 is "149525".
        EXPECT_EQ(ui.boxes, (QStringList{u"3"_s, u"149525"_s}));
        EXPECT_EQ(current(), 1);
    }
}

TEST_F(StandardBankFiles, CatsWithoutAPayeeHoldsHeaderContraAndAZeroTrailer)
{
    // These are the three payees that the golden file test counts, so none is left.
    notPaid({1, 5, 6});
    RecordingUi ui;
    EXPECT_TRUE(cats(ui));
    const QStringList lines = linesOf(inPayroll(u"Cats.txt"_s));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(u"SB20240325January transfers"_s));
    EXPECT_TRUE(lines[1].startsWith(u"SC001Salaries and Wages"_s));
    // The start of 19 characters, 30 zeros and 94 spaces make up the same 143 characters as the
    // other lines.
    EXPECT_EQ(lines[2], u"ST00000010000000001"_s + QString(30, u'0') + QString(94, u' '));
    // A total of 0.00 without its point is "000", while the count is a plain "0".
    EXPECT_EQ(ui.boxes, (QStringList{u"0"_s, u"000"_s}));
    EXPECT_EQ(ui.messages(), QStringList{Created});
}

TEST_F(StandardBankFiles, CatsRefusesOnNoOrAnEmptyRequiredTextAndKeepsTheEarlierFile)
{
    // Content that no export would write, so a file that was touched at all shows up in the
    // comparison.
    writeFile(inPayroll(u"Cats.txt"_s), "earlier");
    // Takes a pointer to the member to clear, so a case names the one text that is missing from an
    // otherwise complete page.
    const auto without = [](QString CatsPageTexts::*field) {
        CatsPageTexts page = catsPage();
        page.*field = QString();
        return page;
    };
    const struct
    {
        const char *what;
        bool answer;
        bool english;
        CatsPageTexts page;
        // Empty for the case "No", where the user has refused and gets no further message.
        QStringList messages;
    } cases[] = {
        {"No", false, false, catsPage(), {}},
        {"batch description", true, false, without(&CatsPageTexts::batchDescription), {MissingAf}},
        {"employee reference", true, false, without(&CatsPageTexts::employeeReference), {MissingAf}},
        {"company reference", true, true, without(&CatsPageTexts::companyReference), {MissingEn}},
        {"file name", true, true, without(&CatsPageTexts::fileName), {MissingEn}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        platform::core::setEnglish(c.english);
        RecordingUi ui;
        ui.answer = c.answer;
        EXPECT_FALSE(cats(ui, c.page));
        EXPECT_EQ(ui.messages(), c.messages);
        // A refusal leaves the count and amount of an earlier export on the screen.
        EXPECT_EQ(ui.boxes, (QStringList{u"old count"_s, u"old amount"_s}));
        EXPECT_EQ(readFile(inPayroll(u"Cats.txt"_s)), "earlier");
    }
}

TEST_F(StandardBankFiles, AccountsAreCheckedAgainstEachFilesOwnWidth)
{
    // 14 digits fit the Domestic file's 19 but not the CATS file's 13.
    change(dm->Table12, 6, u"Bankrekeningnr"_s, u"1234 5678 9012 34"_s);
    RecordingUi catsUi;
    EXPECT_FALSE(cats(catsUi));
    ASSERT_EQ(catsUi.messages().size(), 1);
    // The warning names the employee by number and name, so that the user can find the account to
    // correct.
    EXPECT_TRUE(catsUi.messages()[0].startsWith(u"Warning: "_s));
    EXPECT_TRUE(catsUi.messages()[0].contains(u"6 VAN WYK L"_s));
    EXPECT_FALSE(QFile::exists(inPayroll(u"Cats.txt"_s)));

    RecordingUi domesticUi;
    EXPECT_TRUE(domestic(domesticUi));
    // The spaces are gone, and the 14 digits have five zeros in front to fill the 19 positions.
    EXPECT_EQ(linesOf(inPayroll(u"Domestic.txt"_s))[3].mid(18, 19), u"0000012345678901234"_s);
}

TEST_F(StandardBankFiles, DomesticFileMatchesItsGoldenFileInEitherLanguage)
{
    const struct
    {
        bool english;
        QString question;
    } cases[] = {
        {false,
         u"question: Skep 'n teks betaall\u00eaer wat deur Standard Bank Domestic gebruik kan word?. "_s +
             RuleAf},
        {true, u"question: Create a pay file that can be imported by Business Online Domestic Banking?. "_s +
                   RuleEn},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.english);
        platform::core::setEnglish(c.english);
        RecordingUi ui;
        EXPECT_TRUE(domestic(ui));
        EXPECT_TRUE(testsupport::matchesGolden(readFile(inPayroll(u"Domestic.txt"_s)),
                                               u"payslips/bank/stdbank-domestic.txt"_s));
        // Domestic lines have their own width of 96, against 143 for CATS.
        for (const QString &line : linesOf(inPayroll(u"Domestic.txt"_s)))
            EXPECT_EQ(line.size(), 96) << line.toStdString();
        EXPECT_EQ(ui.shown, (QStringList{c.question, Created}));
        EXPECT_EQ(ui.boxes, (QStringList{u"3"_s, u"149525"_s}));
    }
}

TEST_F(StandardBankFiles, DomesticDetailCarriesTheEmployeeNumberInSevenDigits)
{
    // detail() is static and works from the payee and the page alone, so a payee filled in by hand
    // is enough.
    BankPayee p;
    p.nommer = 57;
    p.taknommer = u"250655"_s;
    p.bankrekeningnr = u"62 1234-5678"_s;
    p.vanVoorletters = u"A NAME LONGER THAN TWENTY"_s;
    p.cents = 5;
    const QString line = StdBankDomesticFile::detail(p, domesticPage());
    EXPECT_EQ(line.size(), 96);
    // Numbers are filled with zeros on the left: employee 57 takes seven digits and 5 cents take
    // eleven. The name is cut after 20 characters, in the middle of "TWENTY".
    EXPECT_EQ(line.mid(11, 7), u"0000057"_s);
    EXPECT_EQ(line.mid(39, 11), u"00000000005"_s);
    EXPECT_EQ(line.mid(50, 20), u"A NAME LONGER THAN T"_s);
}

TEST_F(StandardBankFiles, DomesticPageTextsThatDoNotFitTheirFieldsWriteNothing)
{
    writeFile(inPayroll(u"Domestic.txt"_s), "earlier");
    // Returns a valid page with one text replaced. The check after the loop uses it as well, for a
    // value that is allowed.
    const auto with = [](QString DomesticPageTexts::*field, const QString &value) {
        DomesticPageTexts page = domesticPage();
        page.*field = value;
        return page;
    };
    // The fields want an exact length, so a company code of 2 characters is refused like one of 5.
    // The entry class must also consist of digits, which "1A" does not.
    const struct
    {
        const char *what;
        bool english;
        DomesticPageTexts page;
        QString message;
    } cases[] = {
        {"company code AB", true, with(&DomesticPageTexts::companyCode, u"AB"_s),
         u"Company Code: 4 characters needed"_s},
        {"company code ABCDE", false, with(&DomesticPageTexts::companyCode, u"ABCDE"_s),
         u"Company Code: 4 karakters nodig"_s},
        {"entry class 1", true, with(&DomesticPageTexts::entryClass, u"1"_s),
         u"Entry Class: 2 digits needed"_s},
        {"entry class 1A", false, with(&DomesticPageTexts::entryClass, u"1A"_s),
         u"Entry Class: 2 syfers nodig"_s},
        {"batch number 1", true, with(&DomesticPageTexts::batchNumber, u"1"_s),
         u"Batch number: 2 characters needed"_s},
        {"no TEST/LIVE", true, with(&DomesticPageTexts::testLive, QString()),
         u"TEST / LIVE: choose TEST or LIVE"_s},
        {"payment method empty", true, with(&DomesticPageTexts::paymentMethod, QString()),
         u"Payment method: 1 character needed"_s},
        {"RTGS N", false, with(&DomesticPageTexts::rtgs, u"N"_s), u"RTGS indicator: 'n spasie of Y nodig"_s},
        {"account type 12", true, with(&DomesticPageTexts::accountType, u"12"_s),
         u"Account Type: 1 character needed"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        platform::core::setEnglish(c.english);
        RecordingUi ui;
        EXPECT_FALSE(domestic(ui, c.page));
        // The label before the colon stays in English under both settings; the requirement after
        // it follows the language.
        EXPECT_EQ(ui.messages(), QStringList{u"Warning: "_s + c.message});
        EXPECT_EQ(readFile(inPayroll(u"Domestic.txt"_s)), "earlier");
        EXPECT_EQ(ui.boxes, (QStringList{u"old count"_s, u"old amount"_s}));
    }

    // "Y" is the other allowed RTGS indicator.
    RecordingUi ui;
    EXPECT_TRUE(domestic(ui, with(&DomesticPageTexts::rtgs, u"Y"_s)));
    // The indicator is the last character of the second line.
    EXPECT_EQ(linesOf(inPayroll(u"Domestic.txt"_s))[1].right(1), u"Y"_s);
}

TEST_F(StandardBankFiles, MasterBatchOfThreePayrollsEndsWithTheCountersAtZero)
{
    makeBatchPayrolls();
    // The rows are steps of one batch and have to run in this order, since each later one
    // continues from the file and the counters of the row before. `count` and `total` are the
    // values expected in reset.ini after the step.
    const struct
    {
        MasterStep which;
        const Payroll *in;
        QString question;
        QString done;
        QStringList boxes;
        QString count, total;
    } steps[] = {
        {MasterStep::Create,
         &payrollA,
         u"question: Skep 'n meester teks betaall\u00eaer?. "_s + RuleAf,
         u"Information: Master Batch file is created suc."_s,
         {u"2"_s, u"30050"_s},
         u"2"_s,
         u"300.5"_s},
        {MasterStep::Add,
         &payrollB,
         u"question: Voeg 'n maatskappy by tot die meester teks betaall\u00eaer?. "_s + RuleAf,
         u"Information: The company has been added to the Master Batch file"_s,
         {u"5"_s, u"65851"_s},
         u"5"_s,
         u"658.51"_s},
        {MasterStep::Finalise,
         &payrollC,
         u"question: Voeg 'n maatskappy by die meester teks betaall\u00eaer en finaliseer?. "_s + RuleAf,
         u"Information: The company has been added and the Master Batch file finalised"_s,
         {u"6"_s, u"165851"_s},
         u"0"_s,
         u"0"_s},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.done.toStdString());
        RecordingUi ui;
        EXPECT_TRUE(step(s.which, *s.in, ui));
        EXPECT_EQ(ui.shown, (QStringList{s.question, s.done}));
        // After Finalise the boxes still show the whole batch, 6 payees and 165851 cents, although
        // the counters are back at "0".
        EXPECT_EQ(ui.boxes, s.boxes);
        EXPECT_EQ(counter(u"AANTAL"_s), s.count);
        EXPECT_EQ(counter(u"TOTAAL"_s), s.total);
        EXPECT_FALSE(QFile::exists(QDir(s.in->folder).filePath(u"Cats.txt"_s))) << "Edit21 names no file";
    }
    EXPECT_TRUE(testsupport::matchesGolden(readFile(masterFile()), u"payslips/bank/stdbank-master.txt"_s));
    // The patterns take in text files and hidden files, so a temporary file of either kind would
    // be listed. reset.ini and BankTransfer.lck match neither pattern.
    EXPECT_EQ(QDir(home).entryList({u"*.txt"_s, u".*"_s}, QDir::Files | QDir::Hidden),
              QStringList{u"BankTransfer.txt"_s})
        << "no temporary file is left";
}

TEST_F(StandardBankFiles, MasterTotalIsSavedWithAPointAndReadInEitherForm)
{
    makeBatchPayrolls();
    // Shared by the whole process, so the settings are put back once the two steps are done.
    const platform::core::RegionalSettings saved = platform::core::RegionalSettings::current();
    platform::core::RegionalSettings comma = saved;
    comma.decimalSeparator = u',';
    platform::core::RegionalSettings::setCurrent(comma);
    RecordingUi create;
    EXPECT_TRUE(step(MasterStep::Create, payrollA, create));
    // Saved with a point although the decimal separator is a comma, so the value does not depend
    // on the settings of the workstation that wrote it.
    EXPECT_EQ(counter(u"TOTAAL"_s), u"300.5"_s);
    // The same total with a comma, which the next step has to read as 300.50: adding 358.01 then
    // gives 658.51.
    setCounter(u"TOTAAL"_s, u"300,50"_s);
    RecordingUi add;
    EXPECT_TRUE(step(MasterStep::Add, payrollB, add));
    EXPECT_EQ(add.boxes, (QStringList{u"5"_s, u"65851"_s}));
    EXPECT_EQ(counter(u"TOTAAL"_s), u"658.51"_s);
    platform::core::RegionalSettings::setCurrent(saved);

    // An unreadable or empty text gives no value, which is not the same as the 0 of a finalised
    // batch. Spaces around the number are ignored.
    EXPECT_EQ(MasterBatch::totalCents(u"0"_s), 0);
    EXPECT_EQ(MasterBatch::totalCents(u" 1495.25 "_s), 149525);
    EXPECT_EQ(MasterBatch::totalCents(u"abc"_s), std::nullopt);
    EXPECT_EQ(MasterBatch::totalCents(QString()), std::nullopt);
    EXPECT_EQ(MasterBatch::savedTotal(100000), u"1000"_s);
}

TEST_F(StandardBankFiles, MasterMisuseIsRefusedAndLeavesTheEarlierFileAsItWas)
{
    makeBatchPayrolls();
    const QString finalised = u"Warning: Die meesterl\u00eaer is reeds gefinaliseer - skep 'n nuwe een"_s;
    const QString mismatch =
        u"Warning: Die meesterl\u00eaer klop nie met sy gestoorde aantal en totaal nie - skep dit weer"_s;
    const struct
    {
        const char *what;
        // Brings the batch into the state to be refused. It gets the fixture as a parameter, so
        // the lambdas need no capture.
        std::function<void(StandardBankFiles &)> before;
        MasterStep which;
        // False where the refusal comes before the question: a total that cannot be read stops the
        // step at once.
        bool asked;
        QString message; // the start of the one message after the question, if asked
    } cases[] = {
        {"add after finalise",
         [](StandardBankFiles &t) {
             RecordingUi ui;
             t.step(MasterStep::Create, t.payrollA, ui);
             t.step(MasterStep::Finalise, t.payrollC, ui);
         },
         MasterStep::Add, true, finalised},
        {"finalise after finalise",
         [](StandardBankFiles &t) {
             RecordingUi ui;
             t.step(MasterStep::Create, t.payrollA, ui);
             t.step(MasterStep::Finalise, t.payrollC, ui);
         },
         MasterStep::Finalise, true, finalised},
        {"count changed by hand",
         [](StandardBankFiles &t) {
             RecordingUi ui;
             t.step(MasterStep::Create, t.payrollA, ui);
             // Payroll A has two payees, so a count of 1 no longer agrees with the file.
             t.setCounter(u"AANTAL"_s, u"1"_s);
         },
         MasterStep::Add, true, mismatch},
        {"total changed by hand",
         [](StandardBankFiles &t) {
             RecordingUi ui;
             t.step(MasterStep::Create, t.payrollA, ui);
             // One cent more than the 300.50 in the file is enough for a refusal.
             t.setCounter(u"TOTAAL"_s, u"300.51"_s);
         },
         MasterStep::Finalise, true, mismatch},
        {"total not a number",
         [](StandardBankFiles &t) {
             RecordingUi ui;
             t.step(MasterStep::Create, t.payrollA, ui);
             t.setCounter(u"TOTAAL"_s, u"drie"_s);
         },
         MasterStep::Add, false, u"Error: 'drie' is not a valid floating point value"_s},
        {"add without the file", [](StandardBankFiles &) {}, MasterStep::Add, true, u"Error: "_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both files go, so that a case starts without a batch and sees nothing of the case
        // before.
        QFile::remove(masterFile());
        QFile::remove(QDir(home).filePath(u"reset.ini"_s));
        c.before(*this);
        // Stays empty if there is no master file; the checks below take that to mean that none may
        // be created either.
        const QByteArray earlier = QFile::exists(masterFile()) ? readFile(masterFile()) : QByteArray();
        // Read after `before`, so a counter changed by hand is expected to stay as changed, and a
        // missing one to stay "unset".
        const QString count = counter(u"AANTAL"_s), total = counter(u"TOTAAL"_s);
        RecordingUi ui;
        EXPECT_FALSE(step(c.which, payrollB, ui));
        // messages() leaves out the question. Without a question the one entry of `shown` is the
        // refusal itself.
        const QStringList after = c.asked ? ui.messages() : ui.shown;
        ASSERT_EQ(after.size(), 1) << ui.shown.join(u'|').toStdString();
        EXPECT_TRUE(after[0].startsWith(c.message)) << after[0].toStdString();
        EXPECT_EQ(ui.shown.size(), c.asked ? 2 : 1);
        EXPECT_EQ(QFile::exists(masterFile()), !earlier.isEmpty());
        if (!earlier.isEmpty()) {
            EXPECT_EQ(readFile(masterFile()), earlier);
        }
        EXPECT_EQ(counter(u"AANTAL"_s), count);
        EXPECT_EQ(counter(u"TOTAAL"_s), total);
        EXPECT_EQ(ui.boxes, (QStringList{u"old count"_s, u"old amount"_s}));
    }
    // The missing file is named in the input/output error.
    RecordingUi ui;
    // The last case removed the master file and refused to make a new one, so this step finds none
    // again.
    step(MasterStep::Add, payrollB, ui);
    EXPECT_TRUE(ui.messages().value(0).contains(u"BankTransfer.txt"_s)) << ui.shown.join(u'|').toStdString();
}

TEST_F(StandardBankFiles, MasterStepWaitsForTheLockThenSaysTheFileIsInUse)
{
    makeBatchPayrolls();
    RecordingUi create;
    ASSERT_TRUE(step(MasterStep::Create, payrollA, create));
    const QByteArray earlier = readFile(masterFile());

    // Another workstation holds the lock file for its own step.
    const QByteArray lockName = QFile::encodeName(QDir(home).filePath(u"BankTransfer.lck"_s));
    // A lock made with flock() belongs to the open file, not to the process, so this second
    // descriptor blocks the step just as another workstation would.
    const int other = ::open(lockName.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(other, 0);
    // With LOCK_NB a lock that is already taken fails the test at once instead of leaving it
    // waiting.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    // The wait is a setting for the whole process; it is kept here and put back at the end of the
    // test.
    const int savedWait = platform::db::Database::lockWait();
    platform::db::Database::setLockWait(200);
    RecordingUi ui;
    EXPECT_FALSE(step(MasterStep::Add, payrollB, ui));
    EXPECT_EQ(
        ui.messages(),
        QStringList{
            u"Warning: Die meesterl\u00eaer is in gebruik op 'n ander werkstasie - probeer later weer"_s});
    EXPECT_EQ(readFile(masterFile()), earlier);
    // Still the two payees of payroll A: a step that does not get the lock leaves the counters
    // alone too.
    EXPECT_EQ(counter(u"AANTAL"_s), u"2"_s);

    // Once it is let go, the step goes through.
    ::close(other);
    // Closing the descriptor has released the lock. The three payees of B now join the two of A,
    // which gives 5 and shows that the refused attempt added nothing.
    RecordingUi again;
    EXPECT_TRUE(step(MasterStep::Add, payrollB, again));
    EXPECT_EQ(counter(u"AANTAL"_s), u"5"_s);
    platform::db::Database::setLockWait(savedWait);
}
