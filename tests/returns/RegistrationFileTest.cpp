/*
 * Writes the registration file in its two forms, the bundle (IRP5.15F) and the older ITReg.txt,
 * from a small payroll and checks the bytes, the warnings and what is stored back. A test puts
 * employees on the pay sheet, sets company and employee fields and runs bundle() or old(), which
 * call the writers with a fixed clock and no dialog. A bundle run stores certificate numbers and
 * pay periods with the employees, refills the print tables and dates the creator record; an old
 * run leaves the employees alone. The last suite goes through the dialog's buttons instead.
 */
#include "CertificateFileFixture.h"

#include "returns/logic/RegistrationFile.h"

#include "support/FileSizeLimit.h"
#include "support/GoldenFile.h"

#include "platform/ini/IniFile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace returns;

namespace {

// The run's date, fixed so that the files can be compared byte for byte. After a run that succeeds
// it is also the creator record's Datum.
const QDateTime kNow(QDate(2023, 3, 15), QTime(10, 30));

// The two employees of the hand-written files: nature A with an identity number and a post-box
// postal address paid into a current account, and a pensioner with a passport whose postal
// address is the residential one, paid in cash.
using Values = QList<std::pair<QString, QVariant>>;

// The null values are there on purpose. employeeRecord() lays this list over the employee before
// each case, so a passport or a Postal3218 set by the case before is cleared again; a field that a
// case changes must therefore be listed here.
const Values kAnna{{QStringLiteral("Certificate"), QStringLiteral("IRP5")},
                   {QStringLiteral("AardPersoon"), QStringLiteral("A - Individual")},
                   {QStringLiteral("Handelsnaam"), QStringLiteral("Botha")},
                   {QStringLiteral("Volle voorname"), QStringLiteral("Anna Maria")},
                   {QStringLiteral("Voorletters"), QStringLiteral("AM")},
                   {QStringLiteral("ID nommer"), QStringLiteral("8001015009087")},
                   {QStringLiteral("Paspoortno"), QVariant()},
                   {QStringLiteral("PasspCountry"), QVariant()},
                   {QStringLiteral("Geboortedatum"), QDate(1980, 1, 1)},
                   {QStringLiteral("Belasting nr"), QStringLiteral("123456789")},
                   {QStringLiteral("Epos"), QStringLiteral("anna@boplaas.co.za")},
                   {QStringLiteral("Werktel"), QStringLiteral("0215550111")},
                   {QStringLiteral("Cell"), QStringLiteral("0825550112")},
                   {QStringLiteral("BusStreetnr"), QStringLiteral("1")},
                   {QStringLiteral("BusStreet"), QStringLiteral("Boplaasweg")},
                   {QStringLiteral("BusSuburb"), QStringLiteral("Wellington")},
                   {QStringLiteral("BusCity"), QStringLiteral("Wellington")},
                   {QStringLiteral("BusPostal"), QStringLiteral("7655")},
                   {QStringLiteral("ResStreetnr"), QStringLiteral("5")},
                   {QStringLiteral("ResStreet"), QStringLiteral("Kerkstraat")},
                   {QStringLiteral("ResSuburb"), QStringLiteral("Wellington")},
                   {QStringLiteral("ResCity"), QStringLiteral("Wellington")},
                   {QStringLiteral("ResPostal"), QStringLiteral("7655")},
                   {QStringLiteral("Postal3218"), QVariant()},
                   {QStringLiteral("PostalisStreet"), QStringLiteral("N")},
                   {QStringLiteral("PostalisBox"), QStringLiteral("X")},
                   {QStringLiteral("POBranch"), QStringLiteral("Wellington")},
                   {QStringLiteral("Poskode"), QStringLiteral("7654")},
                   {QStringLiteral("PostalBoxNo"), QStringLiteral("123")},
                   {QStringLiteral("Posadreslyn2"), QStringLiteral("Posbus 123")},
                   {QStringLiteral("Posadreslyn3"), QStringLiteral("Wellington")},
                   {QStringLiteral("AccountType"), 1},
                   {QStringLiteral("Bankrekeningnr"), QStringLiteral("62001234567")},
                   {QStringLiteral("Taknommer"), QStringLiteral("250655")},
                   {QStringLiteral("Bank"), QStringLiteral("FNB")},
                   {QStringLiteral("Branchname"), QStringLiteral("Wellington")},
                   {QStringLiteral("AccountHolder"), QStringLiteral("A M Botha")},
                   {QStringLiteral("Betaalpergewerk"), 12.0}};
// Much is left out to bring out warnings: there is no identity number, tax number, telephone,
// e-mail address or bank detail. The pay periods of 0.0 are a value to be replaced by the run, as
// kAnna's 12.0 is.
const Values kSipho{{QStringLiteral("Certificate"), QStringLiteral("IRP5")},
                    {QStringLiteral("AardPersoon"), QStringLiteral("N - Pensioner")},
                    {QStringLiteral("Handelsnaam"), QStringLiteral("Dlamini")},
                    {QStringLiteral("Volle voorname"), QStringLiteral("Sipho")},
                    {QStringLiteral("Voorletters"), QStringLiteral("S")},
                    {QStringLiteral("Paspoortno"), QStringLiteral("ZA123456789012345")},
                    {QStringLiteral("PasspCountry"), QStringLiteral("SWZ")},
                    {QStringLiteral("Geboortedatum"), QDate(1955, 7, 20)},
                    {QStringLiteral("BusStreet"), QStringLiteral("Hoofweg")},
                    {QStringLiteral("BusCity"), QStringLiteral("Paarl")},
                    {QStringLiteral("BusPostal"), QStringLiteral("7646")},
                    {QStringLiteral("ResStreet"), QStringLiteral("Hoofweg")},
                    {QStringLiteral("ResCity"), QStringLiteral("Paarl")},
                    {QStringLiteral("ResPostal"), QStringLiteral("7646")},
                    {QStringLiteral("Postal3218"), QStringLiteral("X")},
                    {QStringLiteral("Posadreslyn2"), QStringLiteral("Posbus 9")},
                    {QStringLiteral("AccountType"), 7},
                    {QStringLiteral("Betaalpergewerk"), 0.0}};

} // namespace

// The registration runs on an open payroll: the company of the hand-written files, everyone
// selected, a monthly payroll, the tax period 1 March 2022 to 28 February 2023.
class RegistrationFile : public CertificateFile
{
protected:
    // The creator's Datum starts at 2 January 2022, well before kNow. The tests use it as a
    // tell-tale: it still reads 2022-01-02 after a run that was refused or failed, and 2023-03-15
    // after one that was done.
    void SetUp() override
    {
        CertificateFile::SetUp();
        setRegistrationCompany({});
        setFirst(QStringLiteral("Skepper.db"),
                 {{QStringLiteral("Indikator"), QStringLiteral("TEST")},
                  {QStringLiteral("Kontakpersoon"), QStringLiteral("Anel Botha")},
                  {QStringLiteral("Telefoon"), QStringLiteral("0215550100")},
                  {QStringLiteral("Datum"), QDate(2022, 1, 2)},
                  {QStringLiteral("FindatumEerste"), QDate(2022, 3, 1)},
                  {QStringLiteral("FindatumLaaste"), QDate(2023, 2, 28)}});
    }

    void setRegistrationCompany(const Values &values) const
    {
        // A company that gives one warning in a bundle run, the 2066 line about the missing city.
        // employeeRecord() counts on that line being there and being the first.
        Values all{{QStringLiteral("FirmaNaam"), QStringLiteral("Boplaas Boerdery")},
                   {QStringLiteral("LBSnommer"), 7123456784.0},
                   {QStringLiteral("SDLRefNo"), QString()},
                   {QStringLiteral("UIFRefNo"), QString()},
                   {QStringLiteral("Epos"), QString()},
                   {QStringLiteral("SIC"), QStringLiteral("01110")},
                   {QStringLiteral("TradeClass"), 1},
                   {QStringLiteral("ComplexNo"), QString()},
                   {QStringLiteral("Complex"), QString()},
                   {QStringLiteral("Adreslyn1"), QString()},
                   {QStringLiteral("Adreslyn2"), QStringLiteral("Boplaasweg")},
                   {QStringLiteral("Adreslyn3"), QString()},
                   {QStringLiteral("Adreslyn4"), QString()},
                   {QStringLiteral("Poskode"), QStringLiteral("7646")},
                   {QStringLiteral("BetaalPeriode"), QStringLiteral("Maandeliks")},
                   {QStringLiteral("Belastingjaar"), 2023.0}};
        // The caller's values go last so that they win over a default of the same field: with
        // BetaalPeriode given as "Weekliks", the list holds "Maandeliks" first and "Weekliks"
        // after it.
        all.append(values);
        setCompany(all);
    }

    // The default period 202302 ends with the tax year set up above and gives whole-year pay
    // periods; an August period such as 202208 gives half of them.
    CertificateFileResult bundle(const QString &period = QStringLiteral("202302"))
    {
        return writeRegistrationFile(dm(), period, fixedClock());
    }
    // Takes no period, as the older file is written without one.
    CertificateFileResult old() { return writeOldRegistrationFile(dm(), fixedClock()); }

    static RegistrationFileUi fixedClock()
    {
        // Stands in for the dialog: a question is answered with yes, and the time is kNow. No
        // function is given for biAnnualReturn.
        return {.confirm = [](const QString &) { return true; },
                .biAnnualReturn = {},
                .now = [] { return kNow; }};
    }

    // The two employees of the hand-written files on the pay sheet.
    void placeTwo()
    {
        // The name on the pay sheet, "Botha A", is the one that the warning lines carry, not the
        // surname in the employee's own record.
        placeOnSheet(1, QStringLiteral("Botha A"));
        setEmployee(1, kAnna);
        addRow(QStringLiteral("Ontslag.db"),
               {{QStringLiteral("Nommer"), 1}, {QStringLiteral("Indiensdatum"), QDate(2019, 1, 10)}});
        // This employee's service lies wholly inside the tax year, from 15 June to 30 November
        // 2022, while the first one's began in 2019 and is still open.
        placeOnSheet(2, QStringLiteral("Dlamini S"));
        setEmployee(2, kSipho);
        addRow(QStringLiteral("Ontslag.db"), {{QStringLiteral("Nommer"), 2},
                                              {QStringLiteral("Indiensdatum"), QDate(2022, 6, 15)},
                                              {QStringLiteral("Ontslagdatum"), QDate(2022, 11, 30)}});
    }

    // The record of the one employee written, with its warning lines, for the values on top of
    // the nature-A employee's.
    struct Written
    {
        // One line of the file without its line end: the employee's fields as code and value
        // pairs, separated by commas.
        QString record;
        QStringList warnings;
    };
    // Needs exactly one employee in range on the pay sheet, placed there by the test, because it
    // reads a fixed line of the file. It works on employee 1 and leaves the case's values in the
    // table.
    Written employeeRecord(const Values &values, const QString &period = QStringLiteral("202302"))
    {
        // Two steps: the first puts the known employee back, the second lays the case's values
        // over it. Without the first, one case would leak into the next.
        setEmployee(1, kAnna);
        setEmployee(1, values);
        const CertificateFileResult result = bundle(period);
        EXPECT_EQ(result.outcome, CertificateFileOutcome::Done) << result.message.toStdString();
        const QStringList warnings = result.warningsText.split(QStringLiteral("\n"), Qt::SkipEmptyParts);
        return {result.fileText.split(QLatin1Char('\n')).value(1), warnings.mid(1)}; // after 2066's line
    }

    // The name used when the settings give no other; the test with VERWERK.INI shows how it
    // changes.
    QString bundlePath() const { return path(QStringLiteral("IRP5.15F")); }
    QString oldPath() const { return path(QStringLiteral("ITReg.txt")); }
};

TEST_F(RegistrationFile, APaySheetWithNoneInRangeGivesTheEmployerRecordAndTrailer)
{
    // Work group "Z" lies after the range's end "M" set on the next line, so the sheet is not
    // empty but selects no one.
    placeOnSheet(1, QStringLiteral("Een"), QStringLiteral("Z"));
    setRegistrationCompany({{QStringLiteral("EWspan"), QStringLiteral("M")}});
    const CertificateFileResult result = bundle();
    ASSERT_EQ(result.outcome, CertificateFileOutcome::Done) << result.message.toStdString();
    EXPECT_TRUE(
        testsupport::matchesGolden(bytesOf(bundlePath()), QStringLiteral("returns/registration-empty.15F")));
    // Compared whole, line end included: the employer's missing city is the only warning, and the
    // employee out of range adds none.
    EXPECT_EQ(bytesOf(open->file(QStringLiteral("FOUTE.TXT"))),
              QByteArray("2066 - Verpligte veldEmployer Physical Address: City / Town/Company or Employer "
                         "Information\r\n"));
    EXPECT_EQ(creatorDate(), QDate(2023, 3, 15));
    // No certificate number is given to an employee outside the range.
    EXPECT_EQ(field(QStringLiteral("AANSTEL.DB"), 1, QStringLiteral("IRP5")).toString(), QString());
}

TEST_F(RegistrationFile, TwoEmployeesGiveTheHandWrittenFileAndWarnings)
{
    placeTwo();
    // The second pass must give the same file and numbers as the first, although the employees now
    // hold the certificate numbers and pay periods stored by it.
    for (int pass = 0; pass < 2; ++pass) {
        const CertificateFileResult result = bundle();
        ASSERT_EQ(result.outcome, CertificateFileOutcome::Done) << result.message.toStdString();
        EXPECT_TRUE(
            testsupport::matchesGolden(bytesOf(bundlePath()), QStringLiteral("returns/registration-two.15F")))
            << "pass " << pass;
        EXPECT_TRUE(testsupport::matchesGolden(bytesOf(open->file(QStringLiteral("FOUTE.TXT"))),
                                               QStringLiteral("returns/registration-two-foute.txt")))
            << "pass " << pass;
        // The text handed back for the screen is the file's text with plain "\n" line ends and
        // without the last one, so both sides are brought to that form.
        EXPECT_EQ(result.fileText,
                  QString::fromLatin1(bytesOf(bundlePath())).trimmed().replace(u"\r\n"_qs, u"\n"_qs));
        EXPECT_EQ(field(QStringLiteral("AANSTEL.DB"), 1, QStringLiteral("IRP5")).toString(), u"01000001"_qs);
        EXPECT_EQ(field(QStringLiteral("AANSTEL.DB"), 2, QStringLiteral("IRP5")).toString(), u"01000002"_qs);
        // Twelve monthly pay periods for the whole tax year, stored with the employee.
        EXPECT_EQ(field(QStringLiteral("AANSTEL.DB"), 1, QStringLiteral("Betaalper")).toDouble(), 12.0);
    }
}

TEST_F(RegistrationFile, EmployeeFieldsFollowTheirRules)
{
    placeOnSheet(1, QStringLiteral("Botha A"));
    struct Case
    {
        // Names the case in the failure messages, since the cases share one loop.
        const char *what;
        Values values;
        // Pieces of the record that must or must not occur. A piece that spans neighbouring codes
        // also shows that nothing stands between them: ",3080,19800101,3125," leaves no place for
        // 3100.
        QStringList written, absent;
        QStringList warnings; // exactly, after the employer's line
        // The rows of service for the case. The default began before the tax year and is still
        // open, so it gives the whole year.
        QList<std::pair<QDate, QDate>> spells{{QDate(2019, 1, 10), QDate()}}; // engaged, left
    };
    // The messages end in the name and number from the pay sheet. They are shared by cases that
    // leave the identity number or the birth date out or make them disagree.
    const QString idShort = QStringLiteral("3060 - Getal is te kort. Stel reg/Identity number/Botha A/1");
    const QString idInvalid = QStringLiteral("3060 - IDNo of employee is invalid/Botha A/1");
    const QString noMatch =
        QStringLiteral("IDnommer korrespondeer nie met die geboortedatum nie /Botha A / 1");
    // Dates of service are held within the tax year. Open since 10 January 2019 gives 20220301 to
    // 20230228; 15 June to 30 November 2022 stays as it is; a spell that ended in 2021 is passed
    // over for the one from 1 July 2022. The birth date is compared with the identity number's
    // first six digits: 800101 agrees with 1 January 1980, and 2 January 1980 gives the warning.
    // With no identity number or no birth date the same warning comes, next to those for the empty
    // field.
    const QList<Case> cases{
        {"a passport without an identity number",
         {{QStringLiteral("ID nommer"), QString()},
          {QStringLiteral("Paspoortno"), QStringLiteral("P998877")},
          {QStringLiteral("PasspCountry"), QStringLiteral("ZWE")}},
         {u",3050,\"AM\",3070,\"P998877\",3075,\"ZWE\",3080,19800101,"_qs},
         {u"3060,"_qs},
         {idInvalid, idShort, noMatch}},
        {"a pensioner's business street, suburb and city",
         {{QStringLiteral("AardPersoon"), QStringLiteral("N")}},
         {u",3146,\"1\",3150,\"7655\",3160,\"1\","_qs},
         {u"3147,"_qs, u"3148,"_qs, u"3149,"_qs},
         {}},
        {"a tax number of 0",
         {{QStringLiteral("Belasting nr"), QStringLiteral("0")}},
         {u",3100,0000000000,"_qs},
         {},
         {}},
        {"no tax number",
         {{QStringLiteral("Belasting nr"), QString()}},
         {u",3080,19800101,3125,"_qs},
         {u"3100,"_qs},
         {QStringLiteral("3100 - LBSVERWYSINGSNOMMER IS NIE INGEVUL NIE/Botha A/1")}},
        {"a birth date that is not the identity number's",
         {{QStringLiteral("Geboortedatum"), QDate(1980, 1, 2)}},
         {u",3080,19800102,"_qs},
         {},
         {noMatch}},
        // Never the date zero: the empty field is reported.
        {"no birth date",
         {{QStringLiteral("Geboortedatum"), QVariant()}},
         {u",3060,8001015009087,3080,,3100,"_qs},
         {u"1899"_qs},
         {noMatch, u"3080 - Verpligte veldDate of birth/Botha A/1"_qs,
          u"3080 - Getal is te kort. Stel reg/Date of birth/Botha A/1"_qs}},
        {"one spell inside the year",
         {},
         {u",3170,20220615,3180,20221130,"_qs},
         {},
         {},
         {{QDate(2022, 6, 15), QDate(2022, 11, 30)}}},
        {"open since before the year", {}, {u",3170,20220301,3180,20230228,"_qs}, {}, {}},
        // Re-engaged in the year: from the spell the year holds, not from the one before it.
        {"re-engaged in the year",
         {},
         {u",3170,20220701,3180,20230228,"_qs},
         {},
         {},
         {{QDate(2015, 2, 1), QDate(2021, 5, 31)}, {QDate(2022, 7, 1), QDate()}}},
        {"no account",
         {{QStringLiteral("AccountType"), QVariant()}},
         {u",3262,\"123\",3240,0,9999"_qs},
         {},
         {}},
        {"the postal address the same as the residential",
         {{QStringLiteral("Postal3218"), QStringLiteral("X")}},
         {u",3217,\"7655\",3218,\"X\",3240,1,"_qs},
         {u"3247,"_qs, u"3249,"_qs, u"3253,"_qs, u"3254,"_qs, u"3262,"_qs},
         {}},
        {"a postal street address",
         {{QStringLiteral("PostalisStreet"), QStringLiteral("Y")},
          {QStringLiteral("PostalisBox"), QString()}},
         {u",3247,\"Y\",3258,\"Posbus 123\",3259,\"Wellington\",3261,\"7654\",3240,1,"_qs},
         {u"3287,"_qs, u"3254,"_qs},
         {}},
    };
    for (const Case &c : cases) {
        platform::db::Table spells(folder(), QStringLiteral("Ontslag.db"));
        spells.open();
        // There is no next() in this loop: deleteRecord has to bring the following row under the
        // cursor, and a next() as well would pass over rows and leave spells of the case before.
        for (spells.first(); !spells.eof();)
            spells.deleteRecord();
        // A spell without an end date goes in with a null Ontslagdatum, which means still
        // employed.
        for (const auto &[engaged, left] : c.spells)
            addRow(QStringLiteral("Ontslag.db"),
                   {{QStringLiteral("Nommer"), 1},
                    {QStringLiteral("Indiensdatum"), engaged},
                    {QStringLiteral("Ontslagdatum"), left.isValid() ? QVariant(left) : QVariant()}});
        const Written w = employeeRecord(c.values);
        for (const QString &text : c.written)
            EXPECT_TRUE(w.record.contains(text))
                << c.what << ": " << text.toStdString() << " in " << w.record.toStdString();
        for (const QString &text : c.absent)
            EXPECT_FALSE(w.record.contains(text)) << c.what << ": " << text.toStdString();
        // The whole list is compared, order included, so a warning too many fails the case as well
        // as one that is missing.
        EXPECT_EQ(w.warnings, c.warnings) << c.what;
    }
}

TEST_F(RegistrationFile, PayPeriodsByFrequencyHalvedForAugust)
{
    placeOnSheet(1, QStringLiteral("Botha A"));
    struct Case
    {
        // The period decides between the whole and the half: those ending in 02 take the full
        // number for the frequency, those ending in 08 half of it.
        const char *frequency, *period, *written;
        // The value kept in Betaalper, which is not rounded to the file's four decimals: 17.3333 /
        // 2 is stored as 8.66665 and written as 8.6667.
        double stored;
    };
    // Weekly pay counts 53 periods in a year and 26.5 up to August, three-weekly 17.3333, and
    // monthly 12, so 6 here. "Elke dag" is no known frequency and gives 0.
    for (const Case &c :
         {Case{"Weekliks", "202302", "3200,53.0000,", 53}, Case{"Weekliks", "202208", "3200,26.5000,", 26.5},
          Case{"Drie Weekliks", "202202", "3200,17.3333,", 17.3333},
          Case{"Drie Weekliks", "202208", "3200,8.6667,", 8.66665},
          Case{"Maandeliks", "202208", "3200,6.0000,", 6}, Case{"Elke dag", "202302", "3200,0.0000,", 0}}) {
        setRegistrationCompany({{QStringLiteral("BetaalPeriode"), QString::fromLatin1(c.frequency)}});
        const Written w = employeeRecord({}, QString::fromLatin1(c.period));
        EXPECT_TRUE(w.record.contains(QLatin1String(c.written)))
            << c.frequency << " " << c.period << ": " << w.record.toStdString();
        EXPECT_DOUBLE_EQ(field(QStringLiteral("AANSTEL.DB"), 1, QStringLiteral("Betaalper")).toDouble(),
                         c.stored)
            << c.frequency << " " << c.period;
        // Zero periods still let the file be written, but with a warning; the other frequencies
        // give none.
        EXPECT_EQ(w.warnings, c.stored == 0 ? QStringList{u"3200 - Betaal periodes is nie opgestel nie"_qs}
                                            : QStringList{})
            << c.frequency;
    }
}

TEST_F(RegistrationFile, FourDecimalsRoundHalfUpOnTheDecimalValue)
{
    // A value such as 1.00005 has no exact binary form, so rounding the stored double could go
    // either way; the result must follow the decimal digits. 1.00004999 guards the other side: it
    // must not be rounded to 1.00005 first and then up to 1.0001.
    for (const auto &[value, text] :
         {std::pair{8.66665, "8.6667"}, std::pair{17.3333 / 2, "8.6667"}, std::pair{1.00005, "1.0001"},
          std::pair{1.00004999, "1.0000"}, std::pair{1.00135, "1.0014"}, std::pair{0.02225, "0.0223"},
          std::pair{53.0, "53.0000"}, std::pair{0.0, "0.0000"}, std::pair{-2.5, "-2.5000"}})
        EXPECT_EQ(fourDecimals(value), QLatin1String(text)) << value;
}

TEST_F(RegistrationFile, CertificateNumbersFollowTheStartNumberEveryRun)
{
    for (const int n : {1, 2, 3})
        placeOnSheet(n, QStringLiteral("Werker %1").arg(n));
    // Capitals sort before small letters here, so "a" is outside a range that ends at "M" and this
    // employee gets no number.
    placeOnSheet(4, QStringLiteral("Buite"), QStringLiteral("a")); // after "M" in the work groups
    setRegistrationCompany({{QStringLiteral("EWspan"), QStringLiteral("M")}});
    ASSERT_EQ(bundle().outcome, CertificateFileOutcome::Done);
    const QByteArray first = bytesOf(bundlePath());
    ASSERT_EQ(bundle().outcome, CertificateFileOutcome::Done);
    // The same bytes show that the numbers begin again at the start number; had they gone on, the
    // second file would begin at 01000004.
    EXPECT_EQ(bytesOf(bundlePath()), first);
    for (const auto &[number, certificate] :
         {std::pair{1, "01000001"}, std::pair{2, "01000002"}, std::pair{3, "01000003"}, std::pair{4, ""}})
        EXPECT_EQ(field(QStringLiteral("AANSTEL.DB"), number, QStringLiteral("IRP5")).toString(),
                  QLatin1String(certificate))
            << number;
    // The trailer counts 4 records: the employer's and those of the three employees in range.
    EXPECT_TRUE(first.contains("\r\n6010,4,6020,")) << first.toStdString();
    platform::db::Table company(folder(), QStringLiteral("FIRMA.DB"));
    company.open();
    company.first();
    // The company's start number is read and not moved on, which is what lets a run be repeated.
    EXPECT_EQ(company.fieldByName(QStringLiteral("IRP5NO")).asString(), QStringLiteral("01000001"));
}

TEST_F(RegistrationFile, TheRangesSelectByTextAndNumber)
{
    // Both ranges have to hold. Employee 1 (B) and 3 (C) are inside B to C and 1 to 3; employee 2
    // fails on the group "b", and employee 4 has group B but a number above 3.
    placeOnSheet(1, QStringLiteral("Een"), QStringLiteral("B"));
    placeOnSheet(2, QStringLiteral("Twee"), QStringLiteral("b")); // lower case sorts after "C"
    placeOnSheet(3, QStringLiteral("Drie"), QStringLiteral("C"));
    placeOnSheet(4, QStringLiteral("Vier"), QStringLiteral("B"));
    setRegistrationCompany({{QStringLiteral("BWspan"), QStringLiteral("B")},
                            {QStringLiteral("EWspan"), QStringLiteral("C")},
                            {QStringLiteral("BKlok"), 1},
                            {QStringLiteral("EKlok"), 3}});
    const CertificateFileResult result = bundle();
    ASSERT_EQ(result.outcome, CertificateFileOutcome::Done);
    const QStringList lines = result.fileText.split(QLatin1Char('\n'));
    // The employer, employees 1 and 3, and the trailer. Asserted, because the lines are then read
    // by index.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].contains(QStringLiteral(",3160,\"1\","))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral(",3160,\"3\","))) << lines[2].toStdString();
}

TEST_F(RegistrationFile, StartNumbersThatDoNotReadAreRefusedBeforeAnythingIsWritten)
{
    // Two employees are needed for the last start number below: one certificate would still fit at
    // 01999999, the second would not.
    placeOnSheet(1, QStringLiteral("Een"));
    placeOnSheet(2, QStringLiteral("Twee"));
    {
        // In a block of its own, so that the file is closed and its text on disk before the runs.
        QFile list(open->file(QStringLiteral("FOUTE.TXT")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("old list\r\n");
    }
    // Zero, nothing, letters among the digits, and a number that reads well but leaves no room to
    // count on for two employees. All four get the same message.
    for (const char *start : {"00000000", "", "01abc", "01999999"}) {
        setRegistrationCompany({{QStringLiteral("IRP5NO"), QString::fromLatin1(start)}});
        const CertificateFileResult result = bundle();
        EXPECT_EQ(result.outcome, CertificateFileOutcome::Refused) << start;
        EXPECT_EQ(result.message, QStringLiteral("Die nommer MOET uit 8 syfers bestaan, bv 00000001"))
            << start;
        EXPECT_FALSE(QFile::exists(bundlePath())) << start;
        // The old warnings are still there, so the start number is checked before the list is
        // begun anew.
        EXPECT_EQ(bytesOf(open->file(QStringLiteral("FOUTE.TXT"))), QByteArray("old list\r\n")) << start;
        EXPECT_EQ(field(QStringLiteral("AANSTEL.DB"), 1, QStringLiteral("IRP5")).toString(), QString())
            << start;
        EXPECT_EQ(creatorDate(), QDate(2022, 1, 2)) << start;
    }
}

TEST_F(RegistrationFile, NoPeriodWritesNothing)
{
    // Refused even before the warning list is made: neither FOUTE.TXT nor the registration file
    // exists afterwards.
    const CertificateFileResult result = bundle(QString());
    EXPECT_EQ(result.outcome, CertificateFileOutcome::Refused);
    EXPECT_EQ(result.message,
              QStringLiteral("No reconciliation period has been selected - see combobox above"));
    EXPECT_FALSE(QFile::exists(open->file(QStringLiteral("FOUTE.TXT"))));
    EXPECT_FALSE(QFile::exists(bundlePath()));
}

TEST_F(RegistrationFile, TheFileNameComesFromTheSettingsAndMustBePlain)
{
    const QString settings = open->file(QStringLiteral("VERWERK.INI"));
    // The key LEGGER15F in the section IRP5 gives the file's name, and the file still goes into
    // the payroll's folder.
    platform::ini::IniFile(settings).writeString(u"IRP5"_qs, u"LEGGER15F"_qs, u"REG.15F"_qs);
    ASSERT_EQ(bundle().outcome, CertificateFileOutcome::Done);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("REG.15F"))));
    // A name with a folder in it, a name made of dots only and an empty name are refused.
    // Otherwise the first one would put the file outside the payroll's folder.
    for (const char *name : {"../x.15F", "sub/x.15F", "..", ".", ""}) {
        platform::ini::IniFile(settings).writeString(u"IRP5"_qs, u"LEGGER15F"_qs, QString::fromLatin1(name));
        const CertificateFileResult result = bundle();
        EXPECT_EQ(result.outcome, CertificateFileOutcome::Refused) << name;
        EXPECT_TRUE(result.message.contains(QStringLiteral("LEGGER15F"))) << result.message.toStdString();
        // The date cannot tell one refused run from another, as the first run has set it already;
        // the outcome and the message do that.
        EXPECT_EQ(creatorDate(), QDate(2023, 3, 15)) << name; // from the first run only
    }
    EXPECT_FALSE(QFile::exists(QDir(folder()).absoluteFilePath(QStringLiteral("../x.15F"))));
}

TEST_F(RegistrationFile, APaySheetRowWithoutEmployeeIsWrittenEmptyAndNothingStored)
{
    // A row on the pay sheet with no record in AANSTEL.DB to go with it.
    addRow(QStringLiteral("BSTAAT.DB"),
           {{QStringLiteral("Nommer"), 5}, {QStringLiteral("Naam"), QStringLiteral("Los")}});
    const CertificateFileResult result = bundle();
    ASSERT_EQ(result.outcome, CertificateFileOutcome::Done) << result.message.toStdString();
    // The record is not left out: its fields are empty, and the number 5 in 3160 comes from the
    // pay sheet.
    EXPECT_TRUE(
        result.fileText.contains(QStringLiteral("\n3015,,3020,,3030,,3147,,3148,,3149,,3150,,3160,\"5\",")))
        << result.fileText.toStdString();
    EXPECT_TRUE(
        result.warningsText.contains(QStringLiteral("3015 - Verpligte veldType of certificate/Los/5")));
    platform::db::Table master(folder(), QStringLiteral("AANSTEL.DB"));
    master.open();
    // Storing the certificate number and pay periods must not create an employee where there was
    // none.
    EXPECT_TRUE(master.isEmpty());
}

TEST_F(RegistrationFile, PrintTablesAreRefilledByGroupFromEveryPaySheetEmployee)
{
    placeOnSheet(1, QStringLiteral("Een"));
    placeOnSheet(2, QStringLiteral("Twee"), QStringLiteral("Z")); // outside the range, still copied
    setRegistrationCompany({{QStringLiteral("EWspan"), QStringLiteral("M")}});
    // A row from an earlier run, for an employee who is not on the pay sheet. The refill has to
    // remove it, so "7:1" is missing from the list expected below.
    addRow(QStringLiteral("Tax1.DB"), {{QStringLiteral("Nommer"), 7}, {QStringLiteral("Grp"), 1}});
    // Group 1 goes to Tax1, 5 to Tax2, 6 to Tax3, and 7 and 8 together to Tax4. Group 9 is there
    // to show that it ends up in none of them.
    for (const int number : {1, 2})
        for (const int group : {1, 5, 6, 7, 8, 9})
            addRow(QStringLiteral("Tax.db"), {{QStringLiteral("Nommer"), number},
                                              {QStringLiteral("Grp"), group},
                                              {QStringLiteral("Kode"), u"3601"_qs}});
    ASSERT_EQ(bundle().outcome, CertificateFileOutcome::Done);
    EXPECT_EQ(printLines(QStringLiteral("Tax1.DB")), (QStringList{u"1:1"_qs, u"2:1"_qs}));
    EXPECT_EQ(printLines(QStringLiteral("Tax2.DB")), (QStringList{u"1:5"_qs, u"2:5"_qs}));
    EXPECT_EQ(printLines(QStringLiteral("Tax3.DB")), (QStringList{u"1:6"_qs, u"2:6"_qs}));
    EXPECT_EQ(printLines(QStringLiteral("Tax4.DB")),
              (QStringList{u"1:7"_qs, u"1:8"_qs, u"2:7"_qs, u"2:8"_qs}));

    // The old run empties the four print tables and does not fill them again, although the rows in
    // Tax.db are still there.
    ASSERT_EQ(old().outcome, CertificateFileOutcome::Done);
    for (const char *table : {"Tax1.DB", "Tax2.DB", "Tax3.DB", "Tax4.DB"})
        EXPECT_EQ(printLines(QString::fromLatin1(table)), QStringList{}) << table;
}

TEST_F(RegistrationFile, AWriteThatFailsLeavesTheOldFileEmployeesAndPrintTables)
{
    placeTwo();
    // A print row that a successful run would throw away, so its survival shows that the refill
    // was not done.
    addRow(QStringLiteral("Tax1.DB"), {{QStringLiteral("Nommer"), 7}, {QStringLiteral("Grp"), 1}});
    {
        QFile file(bundlePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old file\r\n");
    }
    // Declared outside the block so that the limit is lifted before the tables and files are
    // looked at.
    CertificateFileResult result;
    {
        const testsupport::FileSizeLimit limit(300); // the file has more than 1000 bytes
        result = bundle();
    }
    EXPECT_EQ(result.outcome, CertificateFileOutcome::Failed);
    EXPECT_TRUE(result.message.contains(QStringLiteral("IRP5.15F"))) << result.message.toStdString();
    EXPECT_EQ(bytesOf(bundlePath()), QByteArray("old file\r\n"));
    // Only the old file carries that name: no half-written or temporary file is left beside it,
    // hidden ones included.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("IRP5.15F")),
              QStringList{QStringLiteral("IRP5.15F")});
    EXPECT_FALSE(QFile::exists(open->file(QStringLiteral("FOUTE.TXT"))));
    // A file that could not be written leaves no trace in the payroll: no certificate number, no
    // pay periods, the old print row and the old creator date. Numbers stored without a file would
    // name certificates that were never handed out.
    EXPECT_EQ(field(QStringLiteral("AANSTEL.DB"), 1, QStringLiteral("IRP5")).toString(), QString());
    EXPECT_TRUE(field(QStringLiteral("AANSTEL.DB"), 1, QStringLiteral("Betaalper")).isNull());
    EXPECT_EQ(printLines(QStringLiteral("Tax1.DB")), QStringList{u"7:1"_qs});
    EXPECT_EQ(creatorDate(), QDate(2022, 1, 2));
}

TEST_F(RegistrationFile, TheWritersMendsHold)
{
    placeOnSheet(1, QStringLiteral("Botha A"));
    setEmployee(1, kAnna);
    // The quote and the comma would break the record's own quoting and separators, so they are
    // dropped. The two letters outside the file's character set become a question mark each, which
    // turns Łoś into "?o?".
    setEmployee(1, {{QStringLiteral("Handelsnaam"), QStringLiteral("Bo\"tha, Łoś")}});
    ASSERT_EQ(bundle().outcome, CertificateFileOutcome::Done);
    EXPECT_TRUE(bytesOf(bundlePath()).contains("\r\n3015,\"IRP5\",3020,\"A\",3030,\"Botha ?o?\",3040,"));
}

// The same payroll and company under a suite name of its own, for the tests of the older file.
class RegistrationFileOld : public RegistrationFile
{
};

TEST_F(RegistrationFileOld, APaySheetWithNoneInRangeGivesTheEmployerRecordAndTrailer)
{
    // The pay sheet is empty here, and the employer's record and the trailer are still written.
    const CertificateFileResult result = old();
    ASSERT_EQ(result.outcome, CertificateFileOutcome::Done) << result.message.toStdString();
    EXPECT_TRUE(testsupport::matchesGolden(bytesOf(oldPath()), QStringLiteral("returns/itreg-empty.txt")));
    EXPECT_EQ(creatorDate(), QDate(2023, 3, 15));
}

TEST_F(RegistrationFileOld, TwoEmployeesGiveTheHandWrittenFileAndNoEmployeeChanges)
{
    placeTwo();
    const CertificateFileResult result = old();
    ASSERT_EQ(result.outcome, CertificateFileOutcome::Done) << result.message.toStdString();
    EXPECT_TRUE(testsupport::matchesGolden(bytesOf(oldPath()), QStringLiteral("returns/itreg-two.txt")));
    // The warnings differ between the two forms: there is none for 3210 here, while 3148 is asked
    // for.
    EXPECT_FALSE(result.warningsText.contains(QStringLiteral("3210"))) << result.warningsText.toStdString();
    EXPECT_TRUE(result.warningsText.contains(QStringLiteral("3148 - Verpligte veld")));
    // The older file gives no certificate numbers and counts no pay periods, so both fields stay
    // as they were before the run.
    for (const int number : {1, 2}) {
        EXPECT_EQ(field(QStringLiteral("AANSTEL.DB"), number, QStringLiteral("IRP5")).toString(), QString());
        EXPECT_TRUE(field(QStringLiteral("AANSTEL.DB"), number, QStringLiteral("Betaalper")).isNull());
    }
    EXPECT_FALSE(QFile::exists(bundlePath()));
}

TEST_F(RegistrationFileOld, NatureBWithoutPassportGetsTheFixedCountry)
{
    placeOnSheet(1, QStringLiteral("Botha A"));
    setEmployee(1, kAnna);
    // Only the nature changes; the passport and its country stay null from kAnna, so the country
    // in the file cannot come from the employee.
    setEmployee(1, {{QStringLiteral("AardPersoon"), QStringLiteral("B")}});
    ASSERT_EQ(old().outcome, CertificateFileOutcome::Done);
    const QByteArray bytes = bytesOf(oldPath());
    // 3075 follows straight on 3060: the country is written although there is no passport number
    // under 3070.
    EXPECT_TRUE(bytes.contains(",3060,8001015009087,3075,\"ZNC\",3080,19800101,")) << bytes.toStdString();
    // Asserted before back(), which must not be called on an empty array.
    ASSERT_FALSE(bytes.isEmpty());
    // The file ends with the trailer's last digit and has no line end after it.
    EXPECT_EQ(bytes.back(), '9');
}

TEST_F(RegistrationFileOld, TheStartNumberMustReadButNeedsNoRoom)
{
    placeOnSheet(1, QStringLiteral("Een"));
    placeOnSheet(2, QStringLiteral("Twee"));
    // The same start number is refused for the bundle when two employees are on the sheet. No
    // numbers are handed out here, so it only has to read as one.
    setRegistrationCompany({{QStringLiteral("IRP5NO"), QStringLiteral("01999999")}});
    EXPECT_EQ(old().outcome, CertificateFileOutcome::Done);
    // Takes away the file of the run that succeeded, so that the check in the loop speaks of the
    // refused runs only.
    QFile::remove(oldPath());
    for (const char *start : {"00000000", "", "01abc"}) {
        setRegistrationCompany({{QStringLiteral("IRP5NO"), QString::fromLatin1(start)}});
        const CertificateFileResult result = old();
        EXPECT_EQ(result.outcome, CertificateFileOutcome::Refused) << start;
        EXPECT_EQ(result.message, QStringLiteral("Die nommer MOET uit 8 syfers bestaan, bv 00000001"))
            << start;
        EXPECT_FALSE(QFile::exists(oldPath())) << start;
    }
}

// For the tests that start the run from the dialog's buttons, with its questions, messages and
// text boxes.
class RegistrationFileCommand : public RegistrationFile
{
};

TEST_F(RegistrationFileCommand, BundleRegistrationTranscripts)
{
    placeTwo();
    const QString question = QStringLiteral("confirmation: Generate SARS file - Are you sure ?");
    // The clock is a static member shared by the dialogs, so it is set back to the real time after
    // the block.
    TTabbedJoernaalDlg::now = [] { return kNow; };
    {
        auto d = showDialog(5);
        ASSERT_NE(d->BitBtn30, nullptr);
        EXPECT_TRUE(d->BitBtn30->isVisible());
        EXPECT_EQ(d->BitBtn30->text(), QStringLiteral("Bundle Registration"));
        EXPECT_FALSE(d->Button6->isVisible());
        // No period chosen. The question still comes first, and the missing period is only
        // reported after a yes.
        d->ComboBox3->setCurrentIndex(-1);
        ui->clearTranscript();
        ui->answer(platform::ui::Answer::No);
        d->BitBtn30Click();
        // A no ends the command at once: the question is the only line, without a word about the
        // period.
        EXPECT_EQ(ui->lines(), QStringList{question + QStringLiteral(" -> No")});
        ui->answer(platform::ui::Answer::Yes);
        ui->clearTranscript();
        d->BitBtn30Click();
        EXPECT_EQ(ui->lines(),
                  (QStringList{question + QStringLiteral(" -> Yes"),
                               QStringLiteral("information: No reconciliation period has been selected - see "
                                              "combobox above")}));
        EXPECT_FALSE(QFile::exists(open->file(QStringLiteral("FOUTE.TXT"))));

        // Monthly pay up to August gives 12 / 2 = 6, seen as 6.0000 in the text box below.
        d->ComboBox3->setCurrentText(QStringLiteral("202208"));
        ui->clearTranscript();
        ui->answer(platform::ui::Answer::Yes);
        d->BitBtn30Click();
        EXPECT_EQ(ui->lines(),
                  (QStringList{question + QStringLiteral(" -> Yes"), QStringLiteral("information: Done")}));
        EXPECT_TRUE(d->Memo2->toPlainText().contains(QStringLiteral(",3200,6.0000,")));
        EXPECT_TRUE(d->Memo1->toPlainText().startsWith(QStringLiteral("2066 - ")));
        EXPECT_EQ(ui->problems(), QStringList{});
    }
    TTabbedJoernaalDlg::now = [] { return QDateTime::currentDateTime(); };
    platform::db::Table creator(folder(), QStringLiteral("Skepper.db"));
    creator.open();
    creator.first();
    // The period 202208 has moved the end date to the last day of August 2022; SetUp had put it at
    // 28 February 2023.
    EXPECT_EQ(creator.fieldByName(QStringLiteral("FindatumLaaste")).asDate(), QDate(2022, 8, 31));
    EXPECT_EQ(creator.fieldByName(QStringLiteral("Datum")).asDate(), QDate(2023, 3, 15));
}

TEST_F(RegistrationFileCommand, BundleOldShowsNoClosingMessage)
{
    placeTwo();
    auto d = showDialog(5);
    ui->clearTranscript();
    ui->answer(platform::ui::Answer::Yes);
    // The handler is called directly, as Button6 is not visible on the dialog and could not be
    // clicked by a user.
    d->Button6Click();
    // The question is the only line: unlike the bundle, a finished run does not close with
    // "information: Done".
    EXPECT_EQ(ui->lines(), QStringList{QStringLiteral(
                               "confirmation: Generate Registration file - Are you sure ? -> Yes")});
    // The text boxes are the sign of success here, the record in Memo2 and the warnings in Memo1.
    EXPECT_TRUE(
        d->Memo2->toPlainText().startsWith(QStringLiteral("2010,\"Boplaas Boerdery\",2015,\"LIVE\",")));
    EXPECT_TRUE(d->Memo1->toPlainText().contains(QStringLiteral("3148 - ")));
    EXPECT_TRUE(QFile::exists(oldPath()));
}
