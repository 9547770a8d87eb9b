/*
 * Puts the process, the shared state and the clock into a known payroll situation, then builds the
 * pay-sheet screen and drives it through its modal loop. Test rows go in before openTables or
 * create, because the screen's constructor already reads and numbers them. run rests on create and
 * create on openTables, so a test picks the level it needs. The field readers use table objects of
 * their own and leave the data module's record positions alone.
 */
#include "PaySheetFixture.h"

#include "data/logic/SharedState.h"

#include "platform/core/Paths.h"
#include "platform/db/Table.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

void PaySheetTest::SetUp()
{
    DataModuleTest::SetUp();
    // A borrowed pointer: dm keeps the ownership, and TearDown clears Formdata before the base
    // class tears down.
    Formdata = dm.get();
    platform::core::setHomeFolder(QFileInfo(payroll).absolutePath());
    ASSERT_TRUE(QDir::setCurrent(payroll));
    data::shellState.Stelsel = QStringLiteral("Payroll");
    data::shellState.AccessLevel = 3;
    // 15 March lies between the period's 1 and 31 March, so the date warning stays away until a
    // test moves the clock.
    TFormbstaat::now = [] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); };
    setCompany({{QStringLiteral("Periode"), 1},
                {QStringLiteral("BPerDatum"), periodBegin},
                {QStringLiteral("EPerDatum"), periodEnd}});
    addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), 1},
                                           {QStringLiteral("Begindatum"), periodBegin},
                                           {QStringLiteral("Einddatum"), periodEnd},
                                           {QStringLiteral("Opdateer"), QStringLiteral("NEE")}});
}

void PaySheetTest::TearDown()
{
    // The hooks are static and outlive the form, so a lambda left here would reach into the next
    // test with references to locals that are gone.
    TFormbstaat::now = [] { return QDateTime::currentDateTime(); };
    TFormbstaat::showBSOpsies = nullptr;
    Formdata = nullptr;
    DataModuleTest::TearDown();
}

void PaySheetTest::addEmployee(int nommer, const QString &name, const Values &paySheet, bool withMaster,
                               const Values &master)
{
    Values sheet{{QStringLiteral("Nommer"), nommer},
                 {QStringLiteral("Naam"), name},
                 {QStringLiteral("Betaal"), QStringLiteral("Betaal")}};
    addRow(QStringLiteral("BSTAAT.DB"), sheet + paySheet);
    if (withMaster)
        addRow(QStringLiteral("AANSTEL.DB"), Values{{QStringLiteral("Nommer"), nommer},
                                                    {QStringLiteral("Van & voorletters"), name},
                                                    {QStringLiteral("Aktief"), QStringLiteral("Aktief")}} +
                                                 master);
}

void PaySheetTest::openTables()
{
    TFormdata &d = *dm;
    d.Tablemagt.open();
    d.Tablemagt.first();
    d.Table6.open();
    d.Table16.open();
    for (platform::db::Table *t :
         {&d.Table27, &d.Table28, &d.Table39, &d.Table41, &d.Table42, &d.Table29, &d.Table12,
          &d.Table43, &d.Table34, &d.Table38, &d.Table36, &d.Table4,  &d.Table5,  &d.Table7,
          &d.Table8,  &d.Table9,  &d.Table10, &d.Table1,  &d.Table18, &d.Table19, &d.Table57})
        t->open();
    d.Table12.setIndexName(QStringLiteral("SNumeries"));
}

std::unique_ptr<TFormbstaat> PaySheetTest::create()
{
    openTables();
    auto form = std::make_unique<TFormbstaat>();
    form->Edit51->setText(QStringLiteral("Payroll"));
    return form;
}

void PaySheetTest::run(const std::function<void(TFormbstaat &)> &during)
{
    auto form = create();
    ui.onForm(QStringLiteral("TFormbstaat"), [&during](QDialog &dialog) {
        auto &screen = static_cast<TFormbstaat &>(dialog);
        if (during)
            during(screen);
        // Ends the modal loop. A failed ASSERT inside during returns from that callback only, so
        // this click still happens and showModal can return.
        platform::ui::click(screen, QStringLiteral("BitBtn1"));
    });
    platform::ui::showModal(*form);
}

QString PaySheetTest::payrollFile(const QString &name) const
{
    return QDir(payroll).filePath(name);
}

namespace {

QVariant fieldOf(const QString &folder, const QString &table, const char *index, int nommer,
                 const QString &field)
{
    platform::db::Table t(folder, table);
    t.setIndexName(QString::fromUtf8(index));
    t.open();
    // A missing record yields a marker text, not an exception. Tests compare with it directly, and
    // toInt() on it gives 0.
    if (!t.locate({QStringLiteral("Nommer")}, {nommer}))
        return QStringLiteral("<no record>");
    return t.fieldByName(field).value();
}

} // namespace

QVariant PaySheetTest::paySheetField(int nommer, const QString &field) const
{
    return fieldOf(payroll, QStringLiteral("BSTAAT.DB"), "Numeries", nommer, field);
}

QVariant PaySheetTest::masterField(int nommer, const QString &field) const
{
    return fieldOf(payroll, QStringLiteral("AANSTEL.DB"), "Snumeries", nommer, field);
}
