/*
 * Runs shell::UpgradeDataVersions on home folders built in a temporary directory and checks what
 * it leaves on disk. A home folder holds template tables and reset.ini, and its subfolders hold
 * payrolls. A payroll receives the versions whose marker file it lacks and gains the marker once a
 * version is through; the home folder's own conversions are recorded as keys in the UPGRADE
 * section instead. The tests lay out older tables and markers, run the upgrade and compare
 * structures, rows, markers, progress lines and messages.
 */
#include <gtest/gtest.h>

#include "UpgradeFixture.h"

#include "shell/logic/DataVersions.h"
#include "data/logic/TableSet.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/ini/IniFile.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

using namespace upgradetest;
using platform::core::joinPath;

namespace {

// Gives each test a fresh home folder, a recorder for progress and a list of the messages shown.
// An empty list means that the run had nothing to tell the user.
class DataVersionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        home = dir.path();
        makeHome(home);
    }

    // Runs the whole upgrade as one start of the program would. A test may call it again, and
    // versions already recorded are then passed over.
    void upgrade() { shell::UpgradeDataVersions(home, progress, messages); }

    QString folder(const QString &name) const { return joinPath(home, name); }

    // The full set of markers that a finished payroll must hold. Sorted, because tests compare it
    // as a list with markersIn, where order counts.
    QStringList allMarkers() const
    {
        QStringList m = data::markerMasters();
        m.sort();
        return m;
    }

    // Reads the section back as lines such as 2019d=1, in the order the ini file gives them, so
    // that names, values and order can be compared at once.
    QStringList upgradeKeys() const
    {
        platform::ini::IniFile ini(joinPath(home, QStringLiteral("reset.ini")));
        QStringList keys;
        for (const QString &k : ini.keys(QStringLiteral("UPGRADE")))
            keys << k + QLatin1Char('=') + ini.readString(QStringLiteral("UPGRADE"), k);
        return keys;
    }

    // Edits the record the table stands on after opening and writes it with post. The value serves
    // as a trace: a home-level part that ran again and emptied the field would be noticed.
    void setHomeSurname(const QString &value)
    {
        platform::db::Table t(home, QStringLiteral("FIRMA.DB"));
        t.open();
        t.edit();
        t.fieldByName(QStringLiteral("Surname")).setAsString(value);
        t.post();
    }

    QTemporaryDir dir;
    QString home;
    RecordingProgress progress;
    QStringList shown;
    shell::CopyMessages messages{[this](const QString &t) { shown << t; }, QStringLiteral("012 345 6789")};
};

TEST_F(DataVersionsTest, FolderWithoutMarkersReceivesEveryVersionAndEndsInTheNewestStructures)
{
    // Its path is longer than 50 characters; the whole path is used.
    const QString name = QStringLiteral("Plaas Een Boerdery met 'n baie lang naam (Edms) Bpk");
    makeOldPayroll(home, name, QStringLiteral("Plaas Een"));
    ASSERT_GT(folder(name).size(), 50);
    upgrade();

    const QString payroll = folder(name);
    EXPECT_EQ(markersIn(payroll), allMarkers());
    // Structures are compared with the home folder's tables after the same run, so no field names
    // have to be listed here.
    for (const char *table :
         {"AANSTEL.DB", "BSTAAT.DB", "BSTAAT1.DB", "PERIODES.DB", "REKENING.DB", "REKON.DB"})
        EXPECT_EQ(fieldNames(payroll, QString::fromLatin1(table)),
                  fieldNames(home, QString::fromLatin1(table)))
            << table;
    EXPECT_EQ(fieldNames(payroll, QStringLiteral("FIRMA.DB")), fieldNames(home, QStringLiteral("FIRMA3.DB")));
    EXPECT_EQ(column(payroll, QStringLiteral("FIRMA.DB"), QStringLiteral("Complex")),
              QVariantList{QStringLiteral("Eikehof")});
    // These rows cannot come from the home folder, whose employee table is empty, as checked at
    // the end; they are the payroll's own and came through the conversions.
    EXPECT_EQ(column(payroll, QStringLiteral("AANSTEL.DB"), QStringLiteral("Van & voorletters")),
              (QVariantList{QStringLiteral("Adams P"), QStringLiteral("Botha J")}));
    EXPECT_EQ(column(payroll, QStringLiteral("REKON.DB"), QStringLiteral("Rek11Tot")), QVariantList{1200.0});
    // Copied tables hold the templates' rows.
    EXPECT_EQ(column(payroll, QStringLiteral("KODES.DB"), QStringLiteral("Kode")),
              QVariantList{QStringLiteral("3601")});
    EXPECT_EQ(column(payroll, QStringLiteral("NamKodes.DB"), QStringLiteral("Empl")), QVariantList{42});
    EXPECT_EQ(shown, QStringList{});
    EXPECT_TRUE(progress.log.contains(QStringLiteral("payroll ") + QDir::toNativeSeparators(payroll)));
    // The templates hold no payroll's records.
    for (const char *table : {"AANSTEL.DB", "BSTAAT.DB", "REKENING.DB", "FIRMA2.DB", "FIRMA3.DB"})
        EXPECT_EQ(recordCount(home, QString::fromLatin1(table)), 0) << table;
}

TEST_F(DataVersionsTest, OnlyPayrollFoldersAreUpgraded)
{
    // These folders hold complete payrolls, so nothing but their names can keep them out.
    for (const char *name : {"dll", "Opg", "HelpFiles", ".verborge"})
        makeOldPayroll(home, QString::fromLatin1(name), QStringLiteral("Nie"));
    QDir().mkpath(folder(QStringLiteral("HalfPayroll")));
    // This one has an ordinary name but a single table, so it is left out for its contents.
    createTable(folder(QStringLiteral("HalfPayroll")), layoutOf(QStringLiteral("FIRMA2.DB")));
    makeOldPayroll(home, QStringLiteral("Plaas1"), QStringLiteral("Plaas Een"));

    // The work list is taken before the upgrade, while Plaas1 has no marker and so still lacks
    // 2014.
    EXPECT_EQ(shell::upgradeWorkList(home, QStringLiteral("2014")), QStringList{QStringLiteral("Plaas1")});
    upgrade();
    for (const char *name : {"dll", "Opg", "HelpFiles", ".verborge", "HalfPayroll"})
        EXPECT_EQ(markersIn(folder(QString::fromLatin1(name))), QStringList{}) << name;
    EXPECT_EQ(markersIn(folder(QStringLiteral("Plaas1"))), allMarkers());
}

TEST_F(DataVersionsTest, FolderMarkedUpTo2019ReceivesOnly2019dAnd2021d)
{
    // The set comes from the program's own list, and the assertion makes sure that it still
    // includes 2019; otherwise the older versions would be due as well.
    const QStringList upTo2019 = data::markersCopiedToNewPayroll();
    ASSERT_TRUE(upTo2019.contains(QStringLiteral("Ver2019.txt")));
    makeOldPayroll(home, QStringLiteral("Plaas1"), QStringLiteral("Plaas Een"), upTo2019);
    const QString payroll = folder(QStringLiteral("Plaas1"));
    const QStringList aanstelBefore = fieldNames(payroll, QStringLiteral("AANSTEL.DB"));

    upgrade();
    EXPECT_EQ(markersIn(payroll), allMarkers());
    // 2016g and 2016i did not run again: the payroll's own codes stay, the employees keep their structure.
    EXPECT_EQ(column(payroll, QStringLiteral("KODES.DB"), QStringLiteral("Kode")),
              QVariantList{QStringLiteral("own")});
    EXPECT_EQ(fieldNames(payroll, QStringLiteral("AANSTEL.DB")), aanstelBefore);
    EXPECT_FALSE(platform::db::TableFiles::exists(payroll, QStringLiteral("ETIReport.DB")));
    // 2019d and 2021d did.
    EXPECT_EQ(fieldNames(payroll, QStringLiteral("FIRMA.DB")), fieldNames(home, QStringLiteral("FIRMA3.DB")));
    EXPECT_EQ(column(payroll, QStringLiteral("NamKodes.DB"), QStringLiteral("Empl")), QVariantList{42});
    // A version that has payrolls to do reports their number, so two such lines mean that two
    // versions ran for this one payroll.
    EXPECT_EQ(progress.log.filter(QStringLiteral("payrolls 1")).size(), 2);
}

TEST_F(DataVersionsTest, PaySheetsFromBefore2023aGainTheMedicalCreditField)
{
    // An installation and a payroll of 2021d: their pay sheets end at 8F.
    const platform::db::TableLayout before =
        *data::layoutBefore(QStringLiteral("BSTAAT.DB"), QStringLiteral("2023a"));
    // Guards the premise: the layout from before 2023a must end without the new field, or the
    // upgrade would have nothing to add.
    ASSERT_EQ(before.fields.last().name, QStringLiteral("8F"));
    // The home folder gets the older pay sheet too, so the upgrade has to convert the template as
    // well as the payroll.
    createTable(home, before);
    QStringList upTo2021d = data::markerMasters();
    // With only this marker left out, 2023a is the one version still due, whatever later versions
    // the list contains.
    upTo2021d.removeAll(QStringLiteral("Ver2023a.txt"));
    makeOldPayroll(home, QStringLiteral("Plaas1"), QStringLiteral("Plaas Een"), upTo2021d);
    const QString payroll = folder(QStringLiteral("Plaas1"));
    // The two rows fill different fields. A value that moved to a neighbouring field, or an empty
    // one turned into zero, would show in the columns compared below.
    createTable(
        payroll, before,
        {{{QStringLiteral("Nommer"), 4}, {QStringLiteral("Medcapped"), 364.0}, {QStringLiteral("8F"), 2.5}},
         {{QStringLiteral("Nommer"), 9}, {QStringLiteral("Bedrag1"), 183.75}}});

    upgrade();
    EXPECT_EQ(markersIn(payroll), allMarkers());
    EXPECT_EQ(progress.log.filter(QStringLiteral("payrolls 1")).size(), 1);
    const QStringList after = fieldNames(home, QStringLiteral("BSTAAT2.DB"));
    EXPECT_EQ(after.last(), QStringLiteral("MedCreditGranted"));
    EXPECT_EQ(fieldNames(payroll, QStringLiteral("BSTAAT.DB")), after);
    EXPECT_EQ(fieldNames(home, QStringLiteral("BSTAAT.DB")), after); // new payrolls copy the field too
    EXPECT_EQ(column(payroll, QStringLiteral("BSTAAT.DB"), QStringLiteral("Nommer")), (QVariantList{4, 9}));
    // QVariant() stands for an empty field: what was blank in a row must stay blank and not become
    // 0.
    EXPECT_EQ(column(payroll, QStringLiteral("BSTAAT.DB"), QStringLiteral("Medcapped")),
              (QVariantList{364.0, QVariant()}));
    EXPECT_EQ(column(payroll, QStringLiteral("BSTAAT.DB"), QStringLiteral("8F")),
              (QVariantList{2.5, QVariant()}));
    EXPECT_EQ(column(payroll, QStringLiteral("BSTAAT.DB"), QStringLiteral("Bedrag1")),
              (QVariantList{QVariant(), 183.75}));
    EXPECT_EQ(column(payroll, QStringLiteral("BSTAAT.DB"), QStringLiteral("MedCreditGranted")),
              (QVariantList{QVariant(), QVariant()}));
    EXPECT_EQ(recordCount(home, QStringLiteral("BSTAAT.DB")), 0);
}

TEST_F(DataVersionsTest, PostedPaySheetsFromBefore2023aGainTheMedicalCreditField)
{
    const platform::db::TableLayout before =
        *data::layoutBefore(QStringLiteral("BSTAAT1.DB"), QStringLiteral("2023a"));
    ASSERT_EQ(before.fields.last().name, QStringLiteral("ETI"));
    createTable(home, before);
    QStringList upTo2021d = data::markerMasters();
    upTo2021d.removeAll(QStringLiteral("Ver2023a.txt"));
    makeOldPayroll(home, QStringLiteral("Plaas1"), QStringLiteral("Plaas Een"), upTo2021d);
    const QString payroll = folder(QStringLiteral("Plaas1"));
    // Both rows are for number 4 and differ in period, so they must be kept apart by Periode and
    // not merged by Nommer.
    createTable(
        payroll, before,
        {{{QStringLiteral("Periode"), 3}, {QStringLiteral("Nommer"), 4}, {QStringLiteral("ETI"), 750.0}},
         {{QStringLiteral("Periode"), 4}, {QStringLiteral("Nommer"), 4}, {QStringLiteral("Netto"), 9.5}}});

    upgrade();
    EXPECT_EQ(markersIn(payroll), allMarkers());
    // Here the expected fields come from the catalogue, so payroll and home folder are each
    // measured against it and not just against each other.
    QStringList after;
    for (const platform::db::FieldDef &f : data::findTable(QStringLiteral("BSTAAT1.DB"))->layout.fields)
        after << f.name;
    EXPECT_EQ(after.last(), QStringLiteral("MedCreditGranted"));
    EXPECT_EQ(fieldNames(payroll, QStringLiteral("BSTAAT1.DB")), after);
    EXPECT_EQ(fieldNames(home, QStringLiteral("BSTAAT1.DB")), after); // new payrolls get the field too
    EXPECT_EQ(column(payroll, QStringLiteral("BSTAAT1.DB"), QStringLiteral("Periode")), (QVariantList{3, 4}));
    EXPECT_EQ(column(payroll, QStringLiteral("BSTAAT1.DB"), QStringLiteral("ETI")),
              (QVariantList{750.0, QVariant()}));
    EXPECT_EQ(column(payroll, QStringLiteral("BSTAAT1.DB"), QStringLiteral("Netto")),
              (QVariantList{QVariant(), 9.5}));
    EXPECT_EQ(column(payroll, QStringLiteral("BSTAAT1.DB"), QStringLiteral("MedCreditGranted")),
              (QVariantList{QVariant(), QVariant()}));
}

// Reads the type from the table file itself and not from the catalogue, so it shows what the
// upgrade wrote. The field must exist in the table, as its index goes straight into the field
// list.
platform::db::FieldType typeOf(const QString &folder, const QString &table, const QString &field)
{
    const platform::db::TableLayout layout = platform::db::TableFiles::readLayout(folder, table);
    return layout.fields.at(layout.fieldIndex(field)).type;
}

// The income-tax number and the creator record's postal code were number fields, which dropped
// a leading zero: they become text, each stored number its digits with the zeros put back.
TEST_F(DataVersionsTest, TaxNumbersAndPostalCodesBecomeTextWithTheirLeadingZeros)
{
    using platform::db::FieldType;
    const QString tax = QStringLiteral("Belasting nr");
    const QString postal = QStringLiteral("Poskode");
    // An installation and a payroll of 2023a.
    const platform::db::TableLayout employees =
        *data::layoutBefore(QStringLiteral("AANSTEL.DB"), QStringLiteral("2026a"));
    const platform::db::TableLayout creator =
        *data::layoutBefore(QStringLiteral("SKEPPER.DB"), QStringLiteral("2026a"));
    // The test means something only if both fields were numbers before 2026a.
    ASSERT_EQ(employees.fields.at(employees.fieldIndex(tax)).type, FieldType::Number);
    ASSERT_EQ(creator.fields.at(creator.fieldIndex(postal)).type, FieldType::Number);
    createTable(home, employees);
    createTable(home, creator, {{{QStringLiteral("Skepper"), QStringLiteral("Sjabloon")}, {postal, 8001.0}}});
    QStringList upTo2023a = data::markerMasters();
    upTo2023a.removeAll(QStringLiteral("Ver2026a.txt"));
    makeOldPayroll(home, QStringLiteral("Plaas1"), QStringLiteral("Plaas Een"), upTo2023a);
    const QString payroll = folder(QStringLiteral("Plaas1"));
    // Three cases: nine digits, which need one zero in front; ten digits, which need none; and no
    // number at all. PoskodeRes is text already and must keep its zero.
    createTable(
        payroll, employees,
        {{{QStringLiteral("Nommer"), 1},
          {QStringLiteral("Van & voorletters"), QStringLiteral("Adams P")},
          {tax, 123456789.0},
          {QStringLiteral("PoskodeRes"), QStringLiteral("0456")}},
         {{QStringLiteral("Nommer"), 2},
          {QStringLiteral("Van & voorletters"), QStringLiteral("Botha J")},
          {tax, 9876543210.0}},
         {{QStringLiteral("Nommer"), 3}, {QStringLiteral("Van & voorletters"), QStringLiteral("Cele T")}}});
    createTable(payroll, creator,
                {{{QStringLiteral("Skepper"), QStringLiteral("Plaas Een")},
                  {postal, 123.0},
                  {QStringLiteral("Generasie"), 4.0}}});
    // A payroll from before the first version, with a tax number of its own.
    makeOldPayroll(home, QStringLiteral("Plaas2"), QStringLiteral("Plaas Twee"));
    const QString old = folder(QStringLiteral("Plaas2"));
    platform::db::Table oldEmployees(old, QStringLiteral("AANSTEL.DB"));
    oldEmployees.open();
    oldEmployees.edit();
    // Eight digits need two zeros. This payroll has no markers, so the number has to survive the
    // earlier versions before it is turned into text.
    oldEmployees.fieldByName(tax).setValue(12345678.0);
    oldEmployees.post();
    oldEmployees.close();

    upgrade();
    EXPECT_EQ(markersIn(payroll), allMarkers());
    EXPECT_EQ(markersIn(old), allMarkers());
    EXPECT_EQ(shown, QStringList{});
    // Each field keeps its place and takes the catalogue's type.
    for (const QString &where : {payroll, home}) {
        SCOPED_TRACE(where.toStdString());
        EXPECT_EQ(fieldNames(where, QStringLiteral("AANSTEL.DB")),
                  fieldNames(payroll, QStringLiteral("AANSTEL.DB")));
        EXPECT_EQ(typeOf(where, QStringLiteral("AANSTEL.DB"), tax), FieldType::Alpha);
        EXPECT_EQ(typeOf(where, QStringLiteral("SKEPPER.DB"), postal), FieldType::Alpha);
        // Position is checked as well as type: a field converted by dropping it and appending a
        // new one would land at the end.
        EXPECT_EQ(fieldNames(where, QStringLiteral("SKEPPER.DB")).indexOf(postal),
                  creator.fieldIndex(postal));
    }
    EXPECT_EQ(fieldNames(payroll, QStringLiteral("AANSTEL.DB")).indexOf(tax), employees.fieldIndex(tax));
    // Padded to ten digits: 123456789 becomes 0123456789, and 9876543210 stays as it is. The
    // employee without a number keeps an empty field and does not get ten zeros.
    EXPECT_EQ(column(payroll, QStringLiteral("AANSTEL.DB"), tax),
              (QVariantList{QStringLiteral("0123456789"), QStringLiteral("9876543210"), QVariant()}));
    EXPECT_EQ(column(payroll, QStringLiteral("AANSTEL.DB"), QStringLiteral("Van & voorletters")),
              (QVariantList{QStringLiteral("Adams P"), QStringLiteral("Botha J"), QStringLiteral("Cele T")}));
    EXPECT_EQ(column(payroll, QStringLiteral("AANSTEL.DB"), QStringLiteral("PoskodeRes")),
              (QVariantList{QStringLiteral("0456"), QVariant(), QVariant()}));
    // Postal codes are padded to four digits, so 123 becomes 0123.
    EXPECT_EQ(column(payroll, QStringLiteral("SKEPPER.DB"), postal), QVariantList{QStringLiteral("0123")});
    EXPECT_EQ(column(payroll, QStringLiteral("SKEPPER.DB"), QStringLiteral("Generasie")), QVariantList{4.0});
    EXPECT_EQ(column(old, QStringLiteral("AANSTEL.DB"), tax).first(), QVariant(QStringLiteral("0012345678")));
    // The home's template creator record is converted too; its employee master stays empty.
    EXPECT_EQ(column(home, QStringLiteral("SKEPPER.DB"), postal), QVariantList{QStringLiteral("8001")});
    EXPECT_EQ(recordCount(home, QStringLiteral("AANSTEL.DB")), 0);

    // A second start changes nothing more: text stays as it is.
    upgrade();
    EXPECT_EQ(column(payroll, QStringLiteral("AANSTEL.DB"), tax).first(),
              QVariant(QStringLiteral("0123456789")));
}

TEST_F(DataVersionsTest, HomeLevelPartsRunOncePerHomeFolder)
{
    upgrade();
    QStringList expected;
    // The list follows dataVersions, so each version must leave its key, and in that order, even
    // though this home has no payroll.
    for (const QString &v : shell::dataVersions())
        expected << v + QStringLiteral("=1");
    EXPECT_EQ(upgradeKeys(), expected);
    EXPECT_EQ(fieldNames(home, QStringLiteral("FIRMA.DB")), fieldNames(home, QStringLiteral("FIRMA3.DB")));
    EXPECT_EQ(column(home, QStringLiteral("FIRMA.DB"), QStringLiteral("FirmaNaam")),
              QVariantList{QStringLiteral("Sjabloon")});
    // No payroll lacks a marker: the window is never shown.
    EXPECT_FALSE(progress.log.contains(QStringLiteral("window shown")));

    // A second start leaves the template record alone; the 2014 part would have emptied Surname.
    setHomeSurname(QStringLiteral("Dlamini"));
    upgrade();
    EXPECT_EQ(column(home, QStringLiteral("FIRMA.DB"), QStringLiteral("Surname")),
              QVariantList{QStringLiteral("Dlamini")});
    EXPECT_EQ(upgradeKeys(), expected);

    // Without its key, 2019d converts the home record once more, keeping it.
    platform::ini::IniFile(joinPath(home, QStringLiteral("reset.ini")))
        .eraseKey(QStringLiteral("UPGRADE"), QStringLiteral("2019d"));
    // The second row shows what the conversion does with more than one record: only the first,
    // Sjabloon, is there afterwards.
    addRows(home, QStringLiteral("FIRMA.DB"), {{{QStringLiteral("FirmaNaam"), QStringLiteral("Tweede")}}});
    // Emptied so that the two lines expected below are the whole report of this run; another
    // version reporting progress would add lines.
    progress.log.clear();
    upgrade();
    EXPECT_EQ(progress.log, (QStringList{QStringLiteral("table Firma 2"), QStringLiteral("records 1")}));
    EXPECT_EQ(column(home, QStringLiteral("FIRMA.DB"), QStringLiteral("FirmaNaam")),
              QVariantList{QStringLiteral("Sjabloon")});
    EXPECT_EQ(column(home, QStringLiteral("FIRMA.DB"), QStringLiteral("Surname")),
              QVariantList{QStringLiteral("Dlamini")});
    EXPECT_TRUE(upgradeKeys().contains(QStringLiteral("2019d=1")));
}

TEST_F(DataVersionsTest, VersionThatFailedPartWayRunsAgainFromItsFirstStep)
{
    makeOldPayroll(home, QStringLiteral("Plaas1"), QStringLiteral("Plaas Een"));
    const QString payroll = folder(QStringLiteral("Plaas1"));
    platform::db::TableLayout noKey =
        platform::db::TableFiles::readLayout(payroll, QStringLiteral("BSTAAT.DB"));
    // Without a key the table takes two rows with the same number. The conversion into a keyed
    // table then meets a duplicate and throws.
    noKey.primaryKey.clear();
    noKey.indexes.clear();
    createTable(payroll, noKey, {{{QStringLiteral("Nommer"), 5}}, {{QStringLiteral("Nommer"), 5}}});

    EXPECT_THROW(upgrade(), platform::db::DbError);
    // The marker is written only after a version is through, so a failure leaves none and the
    // version is due again.
    EXPECT_EQ(markersIn(payroll), QStringList{});
    EXPECT_EQ(recordCount(payroll, QStringLiteral("BSTAAT.DB")), 2);
    // The window is hidden on the way out even when the upgrade throws.
    EXPECT_EQ(progress.log.last(), QStringLiteral("window hidden"));

    // Mended, the next start applies 2014 again and then the rest.
    createTable(payroll, noKey, {{{QStringLiteral("Nommer"), 5}}});
    upgrade();
    EXPECT_EQ(markersIn(payroll), allMarkers());
    // One row with number 5 is left after the mending, and the repeated run neither loses nor
    // doubles it.
    EXPECT_EQ(column(payroll, QStringLiteral("BSTAAT.DB"), QStringLiteral("Nommer")), QVariantList{5});
}

} // namespace
