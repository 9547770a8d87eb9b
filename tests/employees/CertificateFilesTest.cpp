// The tax-number and certificate-data files: the three exports against hand-written golden
// files, the round trip through "Import IRP5 data", both IRP5 imports, the tax-number import
// from the revenue authority's file, and the commands on the employee master form.

#include "EmployeeFormFixture.h"
#include "data/logic/SharedState.h"

#include "employees/logic/CertificateFiles.h"

#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Filter.h"
#include "platform/db/Table.h"
#include "platform/ui/testing/LayoutCheck.h"
#include "support/GoldenFile.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QDir>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using employees::CertificateFileError;
using employees::Irp5Import;
using platform::core::RegionalSettings;
using platform::ui::Answer;

namespace {

// The literals hold letters such as "ë" as UTF-8. The import files are written as raw bytes
// instead, with \xEB for the same letter, so the two kinds of literal must not be mixed.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// The complete text as AardPersoon stores it. The import stores the column as it finds it: a line
// with a bare "A" leaves "A" in the field, not this text.
const QString NatureA = text("A = Individual with an identity or passport number");

// Leaves out the lines about the form itself but, unlike a read that empties the transcript, keeps
// everything. A second call returns the earlier lines too, unless clearTranscript() is called in
// between.
QStringList said(const platform::ui::ScriptedUi &ui)
{
    QStringList lines = ui.lines();
    lines.removeIf([](const QString &l) { return l.startsWith(text("form TFormIndiens ")); });
    return lines;
}

} // namespace

// The tests work on two levels. Most call the exports and imports directly on the employee table;
// the later ones trigger the same work from the form's menus and check the dialogue as well.
class CertificateFilesTest : public EmployeeFormTest
{
protected:
    void SetUp() override
    {
        EmployeeFormTest::SetUp();
        // Dates in the files follow the short date format, so it is set here and not taken from
        // the machine: "02/03/1970" has to be read as 2 March.
        RegionalSettings::setCurrent({.decimalSeparator = QLatin1Char(','),
                                      .shortDateFormat = text("dd/MM/yyyy"),
                                      .longTimeFormat = text("HH:mm:ss")});
    }
    void TearDown() override
    {
        // The settings are shared by the whole process, so they are put back for the tests that
        // follow.
        RegionalSettings::setCurrent(savedRegional);
        EmployeeFormTest::TearDown();
    }

    // The golden files' employees: a name with a comma and "ë"; one without bank details and
    // with the zero dismissal date; an inactive one whose tax number starts with 0.
    void addThree()
    {
        // The comma in the name forces quotes in the file, and "ë" shows which encoding is
        // written. This is also the record with every bank field filled, against which imports
        // that clear or keep fields are checked.
        addEmployee(1, text("Prinsloo, Hendrië"), text("Aktief"),
                    {{text("Handelsnaam"), text("Prinsloo")},
                     {text("Volle voorname"), text("Hendrië Maria")},
                     {text("Voorletters"), text("HM")},
                     {text("Huwelikstatus"), text("Getroud")},
                     {text("Geslag"), text("Vroulik")},
                     {text("Geboortedatum"), QDate(1980, 1, 1)},
                     {text("ID nommer"), text("8001010123081")},
                     {text("AardPersoon"), NatureA},
                     {text("Belasting nr"), text("1234567890")},
                     {text("Bank"), text("ABSA")},
                     {text("Taknommer"), text("632005")},
                     {text("Bankrekeningnr"), text("4051234567")},
                     {text("AccountType"), 1},
                     {text("AccountHolder"), text("HM Prinsloo")},
                     {text("Branchname"), text("Paarl")},
                     {text("HolderRelation"), 3},
                     {text("Posbenaming"), text("Klerk")},
                     {text("Datum indiens"), QDate(2010, 3, 1)},
                     {text("Permanent"), true},
                     {text("Designation"), text("White")},
                     {text("Disabled"), false}});
        // Has a passport number but no ID number, so the tax-number import, which matches on the
        // ID number, cannot find this employee.
        addEmployee(2, text("Dube L"), text("Aktief"),
                    {{text("Handelsnaam"), text("Dube")},
                     {text("Volle voorname"), text("Lindiwe")},
                     {text("Voorletters"), text("L")},
                     {text("Huwelikstatus"), text("Ongetroud")},
                     {text("Geslag"), text("Vroulik")},
                     {text("Geboortedatum"), QDate(1990, 11, 23)},
                     {text("Paspoortno"), text("P1234567")},
                     {text("AardPersoon"), NatureA},
                     {text("Belasting nr"), text("9876543210")},
                     {text("Posbenaming"), text("Arbeider")},
                     {text("Datum indiens"), QDate(2015, 1, 15)},
                     {text("Datum ontslag"), QDate(1899, 12, 30)},
                     {text("Permanent"), false},
                     {text("Designation"), text("African")},
                     {text("Disabled"), true}});
        // The tax number is kept as text with its leading 0. As an inactive employee he is also
        // the one who drops out when the list is filtered.
        addEmployee(3, text("Mokoena T"), text("Onaktief"),
                    {{text("Handelsnaam"), text("Mokoena")},
                     {text("Volle voorname"), text("Tavo Sipho")},
                     {text("Voorletters"), text("TS")},
                     {text("Huwelikstatus"), text("Getroud")},
                     {text("Geslag"), text("Manlik")},
                     {text("Geboortedatum"), QDate(1975, 7, 15)},
                     {text("ID nommer"), text("7507155800084")},
                     {text("AardPersoon"), NatureA},
                     {text("Belasting nr"), text("0123456789")},
                     {text("Bank"), text("Capitec")},
                     {text("Taknommer"), text("470010")},
                     {text("Bankrekeningnr"), text("1234567890")},
                     {text("AccountType"), 2},
                     {text("AccountHolder"), text("T Mokoena")},
                     {text("Branchname"), text("Durbanville")},
                     {text("HolderRelation"), 2},
                     {text("Posbenaming"), text("Drywer")},
                     {text("Datum indiens"), QDate(2005, 2, 1)},
                     {text("Datum ontslag"), QDate(2024, 6, 30)},
                     {text("Designation"), text("African")}});
    }

    // The employee table as the employee list shows every employee.
    platform::db::Table &employeeList()
    {
        platform::db::Table &t = dm->Table12;
        // Tests may call this more than once; the table is opened the first time and then just put
        // in order again.
        if (!t.active())
            t.open();
        // The exports follow the order of the list and the golden files are in employee-number
        // order, so the index is set on every call.
        t.setIndexName(text("Numeries"));
        return t;
    }

    // Every AANSTEL record's fields of IRP5data.csv, read from the file.
    QList<QVariantList> irp5Fields()
    {
        // The outer list runs over the fields and each inner list holds that field for all
        // employees. Two snapshots are equal only if no field of any record differs.
        QList<QVariantList> rows;
        for (const QString &field : employees::Irp5DataFile::fields())
            rows << column(text("AANSTEL.DB"), field);
        return rows;
    }

    // Takes bytes and not a QString, so a test decides the exact encoding and line ends of the
    // file it imports.
    void writeIrp5File(const QByteArray &lines)
    {
        testsupport::writeFile(QDir(payroll).filePath(text("IRP5data.csv")), lines);
    }

    // Filled while the test object is constructed, which is before SetUp() puts its own settings
    // in place.
    RegionalSettings savedRegional = RegionalSettings::current();
};

// All three files are compared byte for byte with golden files, and the folder is checked for
// leftovers.
TEST_F(CertificateFilesTest, ExportsWriteTheGoldenFiles)
{
    addThree();
    platform::db::Table &list = employeeList();
    // Placed on the middle employee beforehand, so that a list left at its start or its end by an
    // export would be noticed.
    ASSERT_TRUE(list.locate({text("Nommer")}, {2}));
    // An earlier file spelt otherwise is the one replaced.
    testsupport::writeFile(QDir(payroll).filePath(text("taxnumbers.CSV")), "old\r\n");
    const struct
    {
        const char *golden;
        // The three exports share this signature, a list and a folder in, the path of the written
        // file out, so one loop can run them all.
        QString (*write)(platform::db::Dataset &, const QString &);
        // The name the file ends up with. Where a file with the same name in other letter case
        // exists, its spelling is kept: "taxnumbers.CSV" and not "TaxNumbers.csv".
        const char *written;
    } cases[] = {
        {"TaxNumbers.csv", &employees::TaxNumbersFile::write, "taxnumbers.CSV"},
        {"IRP5data.csv", &employees::Irp5DataFile::write, "IRP5data.csv"},
        {"General_equity.csv", &employees::GeneralEquityFile::write, "General_equity.csv"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        const QString path = c.write(list, payroll);
        EXPECT_EQ(path, QDir(payroll).filePath(text(c.written)));
        EXPECT_TRUE(
            testsupport::matchesGolden(testsupport::readFile(path), text("employees/") + text(c.golden)));
    }
    // Exactly three files: a second tax-number file beside the older one would show up here, since
    // the filter "*.csv" also matches ".CSV".
    EXPECT_EQ(QDir(payroll).entryList({text("*.csv")}, QDir::Files, QDir::Name),
              (QStringList{text("General_equity.csv"), text("IRP5data.csv"), text("taxnumbers.CSV")}));
    // The list stays on the employee it stood on.
    EXPECT_EQ(list.fieldByName(text("Nommer")).asInteger(), 2);
}

// First an empty table, then a filtered one. The golden files serve for both, because their first
// lines are the title, the header and then the employees by number.
TEST_F(CertificateFilesTest, ExportsFollowTheListAndWriteTitleAndHeaderAlone)
{
    const struct
    {
        const char *golden;
        QString (*write)(platform::db::Dataset &, const QString &);
    } files[] = {
        {"TaxNumbers.csv", &employees::TaxNumbersFile::write},
        {"IRP5data.csv", &employees::Irp5DataFile::write},
        {"General_equity.csv", &employees::GeneralEquityFile::write},
    };
    // Cuts a file into lines so that part of a golden file can be compared. The bytes end with a
    // line end, which leaves an empty piece after the last split; that piece is dropped so that
    // counting lines works.
    const auto lines = [](const QByteArray &bytes) {
        QList<QByteArray> l = bytes.split('\n');
        l.removeLast(); // after the last line end
        return l;
    };
    platform::db::Table &list = employeeList();
    for (const auto &f : files) {
        SCOPED_TRACE(f.golden);
        const QList<QByteArray> golden =
            lines(testsupport::readFile(testsupport::fixturePath(text("employees/") + text(f.golden))));
        // This loop has to run before addThree(), while the table is still empty. Two lines, the
        // title and the header, are then the whole file.
        EXPECT_EQ(lines(testsupport::readFile(f.write(list, payroll))), golden.mid(0, 2));
    }
    addThree();
    // The employees were added while the list was already open, so it has to read the file again.
    list.refresh();
    list.setFilter(platform::db::where(text("Aktief")) == text("Aktief"));
    list.setFiltered(true);
    for (const auto &f : files) {
        SCOPED_TRACE(f.golden);
        const QList<QByteArray> golden =
            lines(testsupport::readFile(testsupport::fixturePath(text("employees/") + text(f.golden))));
        EXPECT_EQ(lines(testsupport::readFile(f.write(list, payroll))), golden.mid(0, 4)); // not Mokoena
    }
}

TEST_F(CertificateFilesTest, AnExportThatCannotBeWrittenWritesNothing)
{
    addThree();
    const QString missing = QDir(payroll).filePath(text("Nowhere"));
    // The folder does not exist, so the error must come out as an IoError and the folder must not
    // be created on the way.
    EXPECT_THROW(employees::TaxNumbersFile::write(employeeList(), missing), platform::core::IoError);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// Exports, empties the exported fields and imports again. As the fields are empty in between,
// every value found at the end must have come through the file.
TEST_F(CertificateFilesTest, ExportThenImportLeavesEveryFieldAsItWas)
{
    addThree();
    const QList<QVariantList> before = irp5Fields();
    platform::db::Table &list = employeeList();
    employees::Irp5DataFile::write(list, payroll);
    {
        // Every exported field but the number emptied.
        platform::db::Table t(payroll, text("AANSTEL.DB"));
        t.open();
        // Goes through a separate table object; the block closes it before the list is read again.
        for (t.first(); !t.eof(); t.next()) {
            t.edit();
            // mid(1) leaves out the first field, the employee number. The import finds the
            // employee by it, so without it no line could be matched.
            for (const QString &field : employees::Irp5DataFile::fields().mid(1))
                t.fieldByName(field).clear();
            t.post();
        }
    }
    // Makes the list see the emptied fields before the import starts to edit the records.
    list.refresh();
    // The result counts the employees found and written, here all three.
    EXPECT_EQ(employees::importIrp5Data(list, dm->Table16, payroll, Irp5Import::AllFields), 3);
    EXPECT_EQ(irp5Fields(), before);
    // Names two values outright, so that the comparison above cannot pass on fields that were
    // empty from the start: the name with its comma and "ë", and the relationship, which is the
    // last column of a line.
    EXPECT_EQ(column(text("AANSTEL.DB"), text("Van & voorletters")).first().toString(),
              text("Prinsloo, Hendrië"));
    EXPECT_EQ(column(text("AANSTEL.DB"), text("HolderRelation")).first().toInt(), 3);
}

// Each case rebuilds the four employees, writes one file and runs one import. Cases with an error
// expect its exact text and no change at all; the others list the fields to look at.
TEST_F(CertificateFilesTest, Irp5Imports)
{
    // The import skips the first two lines whatever they hold, which is why this short header,
    // naming three of the nineteen columns, will do.
    const QByteArray header = "IRP5 DATA\r\nNumber,Name,Surname\r\n";
    // The first twelve columns of employee 1, up to the tax number and the comma after it. What a
    // case appends begins at column 13, the bank: appending ",632005" leaves the bank empty and
    // puts the branch code in column 14.
    const QByteArray prinsloo =
        "1,\"Prinsloo, Hendri\xEB\",Prinsloo,Hendri\xEB Maria,HM,Getroud,Vroulik,01/01/1980,"
        "8001010123081,,A,1234567890,";
    struct Expect
    {
        int nommer;
        const char *field;
        QVariant value;
    };
    const struct Case
    {
        const char *name;
        // AllFields takes the employee number alone as the key and writes every column, so an
        // empty or missing column empties its field. MatchingName also wants the name to be equal,
        // letter case included, and leaves a filled ID number or tax number as it is.
        Irp5Import variant;
        QByteArray file; // IRP5data.csv; empty: no file
        QString error;   // empty: none, and the expected values hold
        // Fields checked after the import. A null QVariant stands for an emptied field, as for
        // HolderRelation when a line stops before column 19.
        QList<Expect> expected;
    } cases[] = {
        {"an empty bank column clears Bank, a short line empties the missing columns",
         Irp5Import::AllFields,
         header + prinsloo + ",632005,4051234567,1,HM Prinsloo\r\n",
         {},
         {{1, "Bank", QVariant()},
          {1, "Taknommer", text("632005")},
          {1, "Branchname", QVariant()},
          {1, "HolderRelation", QVariant()},
          {1, "AardPersoon", text("A")}}},
        {"the second variant keeps a filled tax number and leaves an empty one empty",
         Irp5Import::MatchingName,
         header + "1,\"Prinsloo, Hendri\xEB\",Prinsloo,Hendri\xEB "
                  "Maria,HM,Getroud,Vroulik,01/01/1980,9999999999999,"
                  "P55,A,,Nedbank,1,2,3,4,5,6\r\n"
                  "4,Naidoo R,Naidoo,Ravi,R,Getroud,Manlik,02/03/1970,7003025009085,,A,,FNB,250655,62001,1,R "
                  "Naidoo,"
                  "Sandton,1\r\n",
         {},
         {{1, "Belasting nr", text("1234567890")},
          {1, "ID nommer", text("8001010123081")},
          {1, "Paspoortno", text("P55")},
          {1, "Bank", text("Nedbank")},
          {4, "Belasting nr", QVariant()},
          {4, "ID nommer", text("7003025009085")},
          {4, "Geboortedatum", QDate(1970, 3, 2)},
          {4, "Bank", text("FNB")}}},
        {"the second variant skips a name differing only in case",
         Irp5Import::MatchingName,
         header + "3,MOKOENA T,Mokoena,Tavo,T,Getroud,Manlik,,,,,,Nedbank\r\n",
         {},
         {{3, "Bank", text("Capitec")}, {3, "Volle voorname", text("Tavo Sipho")}}},
        {"the first two lines are never imported",
         Irp5Import::AllFields,
         "2,Dube L,Dube,,,,,,,,,,FNB\r\n3,Mokoena T,Mokoena,,,,,,,,,,FNB\r\n4,Naidoo "
         "R,Naidoo,,,,,,,,,,FNB\r\n",
         {},
         {{2, "Bank", QVariant()}, {3, "Bank", text("Capitec")}, {4, "Bank", text("FNB")}}},
        {"unknown employees are skipped, a quoted field holds its comma",
         Irp5Import::AllFields,
         header + "99,Nobody,,,,,,,,,,,FNB\r\n4,\"Naidoo, R\",Naidoo,,,,,,,,,,\"Bank \"\"Een\"\", Tak\"\r\n",
         {},
         {{4, "Van & voorletters", text("Naidoo, R")}, {4, "Bank", text("Bank \"Een\", Tak")}}},
        {"the file is found without regard to letter case",
         Irp5Import::AllFields,
         {},
         {},
         {{4, "Bank", text("Bidvest")}}},
        {"a bad employee number in line 7 changes nothing",
         Irp5Import::AllFields,
         header + "1,A,,,,,,,,,,,FNB\r\n2,B,,,,,,,,,,,FNB\r\n4,C,,,,,,,,,,,FNB\r\n\"1\",D,,,,,,,,,,,FNB\r\n"
                  "x7,E,,,,,,,,,,,FNB\r\n",
         text("Ongeldige werknemer nommer, prosedure eindig!\n7"),
         {}},
        {"an empty line is a bad employee number",
         Irp5Import::AllFields,
         header + "1,A,,,,,,,,,,,FNB\r\n\r\n2,B\r\n",
         text("Ongeldige werknemer nommer, prosedure eindig!\n4"),
         {}},
        {"a date its field cannot take names its line and column and changes nothing",
         Irp5Import::AllFields,
         header + "1,A,,,,,,01/01/1980\r\n2,B,,,,,,31/02/1990\r\n",
         text("'31/02/1990' is not a valid date (line 4, column 8)"),
         {}},
        {"text in a number column changes nothing",
         Irp5Import::MatchingName,
         header + "4,Naidoo R,,,,,,,,,,,,,,,,,een\r\n",
         text("'een' is not a valid integer (line 3, column 19)"),
         {}},
        {"a tax number an earlier export wrote without its leading zero gets it back",
         Irp5Import::AllFields,
         header + "4,Naidoo R,,,,,,,,,,123456789\r\n",
         {},
         {{4, "Belasting nr", text("0123456789")}}},
        {"a tax number of eleven digits changes nothing",
         Irp5Import::AllFields,
         header + "4,Naidoo R,,,,,,,,,,01234567890\r\n",
         text("'01234567890' is not a valid tax number (line 3, column 12)"),
         {}},
        {"an account number with a letter for a digit changes nothing",
         Irp5Import::AllFields,
         header + "4,Naidoo R,,,,,,,,,,,FNB,250655,62O12345678\r\n",
         text("Rekeningnommer mag slegs syfers bevat (line 3, column 15)"),
         {}},
        {"a missing file", Irp5Import::AllFields, {}, text("Import File not found!"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            platform::db::Table t(payroll, text("AANSTEL.DB"));
            t.open();
            // Every case starts from the same records, so whatever the last one left is deleted.
            // Going back to the first record until the table is empty does not depend on where the
            // list stands after a deletion.
            while (!t.isEmpty()) {
                t.first();
                t.deleteRecord();
            }
        }
        addThree();
        addEmployee(4, text("Naidoo R"), text("Aktief"));
        // Files of earlier cases would otherwise be found by later ones, above all by the case
        // that expects no file at all. The filter ignores letter case, so "irp5DATA.CSV" is
        // removed too.
        for (const QString &name : QDir(payroll).entryList({text("*.csv")}, QDir::Files))
            QFile::remove(QDir(payroll).filePath(name));
        // A case without contents and without an error gets the file under a different spelling,
        // to show that it is still found. A case without contents but with an error gets no file.
        if (!c.file.isEmpty())
            writeIrp5File(c.file);
        else if (c.error.isEmpty())
            testsupport::writeFile(QDir(payroll).filePath(text("irp5DATA.CSV")),
                                   header + "4,Naidoo R,,,,,,,,,,,Bidvest\r\n");
        platform::db::Table &list = employeeList();
        list.refresh();
        // Put in another order on purpose: the check after the import can then tell that the
        // import itself switched the list to "Numeries".
        list.setIndexName(text("Alfabeties"));
        const QList<QVariantList> before = irp5Fields();
        QString error;
        try {
            employees::importIrp5Data(list, dm->Table16, payroll, c.variant);
        } catch (const CertificateFileError &e) {
            error = e.text();
        }
        EXPECT_EQ(error, c.error);
        // Holds after a failed import as well, since this check runs for the cases with an error
        // too.
        EXPECT_EQ(list.indexName(), text("Numeries"));
        if (!c.error.isEmpty()) {
            // Several of the bad files have good lines before the bad one. Equal snapshots mean
            // that those lines were not written either.
            EXPECT_EQ(irp5Fields(), before);
        }
        // Compared as QVariants and not as text, so the type and an empty field count as well.
        for (const Expect &e : c.expected)
            EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), e.nommer, text(e.field)), e.value)
                << e.nommer << " " << e.field;
    }
}

// Five employees against one file: some match on their ID number, one has no ID number and one has
// a number the file does not give.
TEST_F(CertificateFilesTest, TaxNumbersFromTheRevenueAuthoritysFile)
{
    addThree();
    // Already has a tax number, which must stay, because no line of the file carries this ID
    // number.
    addEmployee(4, text("Naidoo R"), text("Aktief"),
                {{text("ID nommer"), text("6601015009084")}, {text("Belasting nr"), text("4444444444")}});
    // Starts without a tax number, so the import has to fill an empty field here and not just
    // replace an old value.
    addEmployee(5, text("Zulu S"), text("Aktief"), {{text("ID nommer"), text("9202025009084")}});
    platform::db::Table &list = employeeList();
    list.refresh();
    list.setIndexName(text("Alfabeties"));
    // Takes the contents of the file, not its path; reading it is left to the caller.
    const employees::TaxImportResult result = employees::importTaxNumbers(
        list, dm->Table16,
        testsupport::readFile(testsupport::fixturePath(text("employees/TaxCertificates.csv"))));
    // The three are employees 1, 3 and 5. The others keep what they had, and lines that cannot be
    // used are counted without stopping the import.
    EXPECT_EQ(result.updated, 3);
    EXPECT_EQ(result.skipped, 7);
    EXPECT_EQ(list.indexName(), text("Numeries"));
    // 1: codes in any order, "12,4" and a number "X1" skipped; 2: no ID of its own; 3: codes in
    // another order; 4: a different ID; 5: quoted values.
    EXPECT_EQ(column(text("AANSTEL.DB"), text("Belasting nr")),
              (QVariantList{text("5550001111"), text("9876543210"), text("5550003333"), text("4444444444"),
                            text("5550005555")}));
}

// The commands on the form.

TEST_F(CertificateFilesTest, ExportsFromTheMenusOpenTheirFiles)
{
    addThree();
    openAsMainWindow();
    // A folder in the way of the file: the file error, nothing opened.
    ASSERT_TRUE(QDir(payroll).mkdir(text("General_equity.csv")));
    showForm([&](TFormIndiens &form) {
        // Each export writes its file and then asks for it to be opened, so the transcript shows
        // one "open" line for each file that was written.
        form.action(text("ExportTaxnumbers1"))->trigger();
        form.action(text("ExportIRP5data1"))->trigger();
        form.action(text("GeneralReport1"))->trigger();
        // From here on opening a file fails. The last export still has to write its file and then
        // show the reason.
        ui.failLaunches(text("No program could open it"));
        form.action(text("ExportIRP5data1"))->trigger();
    });
    QStringList lines = said(ui);
    // Two files opened, one file error, then the failed opening with its message: five lines for
    // four commands. The folder that blocks the third export yields no "open" line.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], text("open ") + QDir(payroll).filePath(text("TaxNumbers.csv")));
    EXPECT_EQ(lines[1], text("open ") + QDir(payroll).filePath(text("IRP5data.csv")));
    // The rest of the message is left open, as the wording of a file error may depend on the
    // system.
    EXPECT_TRUE(lines[2].startsWith(text("error: "))) << lines[2].toStdString();
    EXPECT_EQ(lines[3], text("open ") + QDir(payroll).filePath(text("IRP5data.csv")) + text(" -> failed"));
    EXPECT_EQ(lines[4], text("error: No program could open it"));
    // The second export ran into the failed opening, yet the file it wrote is complete.
    EXPECT_TRUE(testsupport::matchesGolden(
        testsupport::readFile(QDir(payroll).filePath(text("IRP5data.csv"))), text("employees/IRP5data.csv")));
    EXPECT_EQ(ui.problems(), QStringList{});
}

// Goes through every way out of the tax-number import and then through both IRP5 imports, with the
// dialogue checked as one list at the end.
TEST_F(CertificateFilesTest, ImportsFromTheMenus)
{
    addThree();
    const QString sars = QDir(home.path()).filePath(text("sars.csv"));
    // The import is given a copy in the test's own folder, so the shared file is not touched.
    QFile::copy(testsupport::fixturePath(text("employees/TaxCertificates.csv")), sars);
    openAsMainWindow();
    showForm([&](TFormIndiens &form) {
        // Answers are queued in front of the trigger they belong to. No ends the command before a
        // file is asked for; Yes followed by Cancel leads to "Invalid file!"; Yes with a path runs
        // the import.
        ui.answer(Answer::No);
        form.action(text("ImportTaxnumbers1"))->trigger();
        ui.answer(Answer::Yes).cancelPath();
        form.action(text("ImportTaxnumbers1"))->trigger();
        ui.answer(Answer::Yes).choosePath(sars);
        form.action(text("ImportTaxnumbers1"))->trigger();
        // The IRP5 imports ask nothing and take their file from the payroll folder. None is there
        // yet, so this one ends in an error.
        form.action(text("ImportIRP5data1"))->trigger();
        // Written after the failed import above, so that the second variant does find a file. Its
        // line gives employee 2's name exactly, as that variant requires.
        writeIrp5File("IRP5 DATA\r\nNumber\r\n2,Dube L,Dube,,,,,,,,,,FNB\r\n");
        form.action(text("ImportIRP5data21"))->trigger();
    });
    const QString ask = text("confirmation: Import Tax numbers form SARS csv file - are you sure? -> ");
    // The last line is the error of the first IRP5 import: the one that succeeds after it says
    // nothing. Two records are updated and not three, because the employee for the third matching
    // line is not in this test; that line counts as skipped, which makes eight.
    EXPECT_EQ(said(ui),
              (QStringList{ask + text("No"), ask + text("Yes"), text("open file  -> Cancel"),
                           text("message: Invalid file!"), ask + text("Yes"), text("open file  -> ") + sars,
                           text("message: Import complete\n2 records updated, 8 lines skipped"),
                           text("error: Import File not found!")}));
    EXPECT_EQ(column(text("AANSTEL.DB"), text("Belasting nr")),
              (QVariantList{text("5550001111"), text("9876543210"), text("5550003333")}));
    // The bank is the trace of the second IRP5 import, which left no message.
    EXPECT_EQ(valueOf(text("AANSTEL.DB"), text("Nommer"), 2, text("Bank")).toString(), text("FNB"));
    EXPECT_EQ(ui.problems(), QStringList{});
}

// Opened from the pay sheet the form shows the pay sheet's employee alone, yet its files cover
// every employee and its imports find every employee; so they do under the active-only list,
// inactive employees included. Afterwards the form and the pay sheet are on that employee again.
TEST_F(CertificateFilesTest, FilesAndImportsCoverEveryEmployeeWhateverTheListShows)
{
    addThree();
    for (int n : {1, 2, 3})
        addPaySheet(n);
    const QString sars = QDir(home.path()).filePath(text("sars.csv"));
    QFile::copy(testsupport::fixturePath(text("employees/TaxCertificates.csv")), sars);
    // Returns the employee numbers in the exported file: title and header are skipped and the text
    // up to the first comma is taken. The number comes before the name, so a comma inside a quoted
    // name does no harm.
    const auto exported = [&] {
        QStringList numbers;
        const QStringList lines =
            QString::fromLatin1(testsupport::readFile(QDir(payroll).filePath(text("TaxNumbers.csv"))))
                .split(text("\r\n"), Qt::SkipEmptyParts);
        for (const QString &line : lines.mid(2))
            numbers << line.section(QLatin1Char(','), 0, 0);
        return numbers;
    };

    openAsPaySheet(2);
    data::paySheetState.PaySheetOpen = true;
    // Filled while the form is open and checked after it has closed.
    QVariantList shownBefore, shownAfter;
    // Only registers what is to be done on the form. It runs when showEmployeeMasterFromPaySheet()
    // opens the form below, so it must be in place before that call.
    ui.onForm(text("TFormIndiens"), [&](QDialog &dialog) {
        auto &form = static_cast<TFormIndiens &>(dialog);
        // Lets events still waiting from the opening of the form run before the list is read.
        QApplication::processEvents();
        shownBefore = listed(form);
        form.action(text("ExportTaxnumbers1"))->trigger();
        ui.answer(Answer::Yes).choosePath(sars);
        form.action(text("ImportTaxnumbers1"))->trigger();
        shownAfter = listed(form);
        // This link is what limits the list to the pay sheet's employee. The files need every
        // employee, so after them it must be in place again, or the form would go on showing all
        // of them.
        EXPECT_EQ(dm->Table12.master(), &dm->Table16);
    });
    showEmployeeMasterFromPaySheet(nullptr);
    EXPECT_EQ(shownBefore, QVariantList{2});
    EXPECT_EQ(shownAfter, QVariantList{2});
    // The pay sheet's own table has to be back on its employee too, not just the list that follows
    // it.
    EXPECT_EQ(dm->Table16.fieldByName(text("Nommer")).asInteger(), 2);
    // The list showed employee 2 alone while this file was written.
    EXPECT_EQ(exported(), (QStringList{text("1"), text("2"), text("3")}));
    EXPECT_TRUE(said(ui).contains(text("message: Import complete\n2 records updated, 8 lines skipped")));
    EXPECT_EQ(column(text("AANSTEL.DB"), text("Belasting nr")),
              (QVariantList{5550001111.0, 9876543210.0, 5550003333.0}));

    // From the main window, the list of active employees only: employee 3 is inactive.
    dm->closeAll();
    // The first import already stored the right numbers, so a second one would change nothing that
    // could be seen. Employees 1 and 3 get a wrong number first; employee 2 is not in the file and
    // keeps his.
    for (const int n : {1, 3}) {
        platform::db::Table t(payroll, text("AANSTEL.DB"));
        t.open();
        ASSERT_TRUE(t.locate({text("Nommer")}, {n}));
        t.edit();
        t.fieldByName(text("Belasting nr")).setAsFloat(1.0);
        t.post();
    }
    openAsMainWindow();
    ui.clearTranscript();
    showForm([&](TFormIndiens &form) {
        // Narrows the list to employees 1 and 2, so employee 3 is out of sight when the import
        // runs.
        form.CheckBox1->click();
        EXPECT_EQ(listed(form), (QVariantList{1, 2}));
        ui.answer(Answer::Yes).choosePath(sars);
        form.action(text("ImportTaxnumbers1"))->trigger();
        // The filter must be back after the import, which had to look past it to reach employee 3.
        EXPECT_EQ(listed(form), (QVariantList{1, 2}));
        // Clears the check box again, so the form closes with the whole list as it opened.
        form.CheckBox1->click();
    });
    // Employee 3 has his number back although the list did not show him.
    EXPECT_EQ(column(text("AANSTEL.DB"), text("Belasting nr")),
              (QVariantList{5550001111.0, 9876543210.0, 5550003333.0}));
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(CertificateFilesTest, TheFormatInfoBoxAndTheCountryCodes)
{
    openAsMainWindow();
    // Spelt differently from the name in the form's message, to show that the file is found
    // without regard to letter case. The contents do not matter, as the test records the opening
    // without a viewer.
    testsupport::writeFile(QDir(home.path()).filePath(text("countryofissue.PDF")), "%PDF-1.4\n");
    // The neighbouring literals join into one text with line breaks at each \n alone. It is
    // compared to the character, odd spellings and trailing spaces included, so a change to the
    // text on the form has to be made here as well.
    const QString expected = text(
        "This is an info box that shows you what information will be exported and imported when you select "
        "one "
        "of the export or import options in the group menu.\n"
        "\n"
        "The File must be plain text\n"
        "Each text line represents one record\n"
        "Each field in a record must be separated by a comma\n"
        "Thie Fields itself must not contain a comma\n"
        "The last field should not be followed by a comma\n"
        "Do not put spaces between lines\n"
        "----------------------------------------------------------------------\n"
        "Menu option : Export Tax Numbers\n"
        "Example File:\n"
        "1,Tavo Mokoena,8504125009086,1234567890\n"
        "2,Lindiwe Dube,9011230123085,9876543210\n"
        "Exports the Employee's Number, Name, ID Number and Tax Number. ( Must be separated by a comma )\n"
        "----------------------------------------------------------------------\n"
        "Menu option : Export IRP5 Data\n"
        "Example : 1,Mokoena T,Mokoena,Tavo Sipho,TS,Getroud,Manlik,12/04/1985,8504125009086,,A = Individual "
        "with "
        "an identity or passport number,1234567890,Kopano Bank,632005,4051234567,1,T Mokoena,Paarl,1 ( If a "
        "field "
        "is empty it wil still place a comma to separate the fields )\n"
        "Exports the Employee's Number, Name, Surname, First two names, Initials, Martial status, Gender, "
        "Date of "
        "birth, ID number, Passport number, Nature of person, Tax number, \n"
        "Bank name, Branch code, Account number, Account type, Account holder, Branch name and Account "
        "holder.\n"
        "----------------------------------------------------------------------\n"
        "Menu option : Import IRP5 Tax Numbers\n"
        "Imports the Employee's ID number and Tax number.\n"
        "----------------------------------------------------------------------\n"
        "Menu option : Import IRP5 Data\n"
        "Imports the Employee's Full name, Surname, First two names, Initials, Martial status, Gender, Date "
        "of "
        "birth, ID number, Passport number, Nature of person, Tax number, Bank \n"
        "name, Branch number, Account number, Account type, Account holder, Branch name and Account "
        "relation.\n"
        "----------------------------------------------------------------------\n"
        "Menu option : Import IRP5 Data 2 \n"
        "Imports the information as IRP5 Data but will not overwrite existing employees information");
    showForm([&](TFormIndiens &form) {
        EXPECT_FALSE(form.PanelInfo->isVisible());
        // The info panel and the pages take turns: showing the one hides the other, and the button
        // on the panel turns it round again. Both sides are checked each time, so that neither can
        // stay covered or both be hidden.
        form.action(text("ImportExportFormat1"))->trigger();
        EXPECT_TRUE(form.PanelInfo->isVisible());
        EXPECT_FALSE(form.PageControl1->isVisible());
        EXPECT_TRUE(form.MemoInfo->isReadOnly());
        EXPECT_EQ(form.MemoInfo->toPlainText(), expected);
        // Laid out while the panel is visible, since a hidden one need not have its final size
        // yet.
        EXPECT_EQ(platform::ui::checkLayout(*form.PanelInfo).lines(), QStringList{});
        EXPECT_TRUE(platform::ui::click(form, text("BitBtnInfoOkay")));
        EXPECT_FALSE(form.PanelInfo->isVisible());
        EXPECT_TRUE(form.PageControl1->isVisible());

        // The button for the country codes is on this page, so the page is brought to the front
        // before the click.
        form.PageControl1->setCurrentWidget(form.TabSheet2); // "Personal Info"
        EXPECT_TRUE(platform::ui::click(form, text("BitBtnCountryCodes")));
        // The reason is supplied by the test; the form has to pass it on as an error message after
        // the failed opening.
        ui.failLaunches(text("File not found: CountryOfIssue.pdf"));
        EXPECT_TRUE(platform::ui::click(form, text("BitBtnCountryCodes")));
    });
    // The path carries the spelling found on disk. The panel and its button add no line of their
    // own to the transcript.
    EXPECT_EQ(said(ui), (QStringList{text("open ") + QDir(home.path()).filePath(text("countryofissue.PDF")),
                                     text("open ") + QDir(home.path()).filePath(text("countryofissue.PDF")) +
                                         text(" -> failed"),
                                     text("error: File not found: CountryOfIssue.pdf")}));
    EXPECT_EQ(ui.problems(), QStringList{});
}
