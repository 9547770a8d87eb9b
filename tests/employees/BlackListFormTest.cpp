/*
 * Drives the black list window through its buttons and checks the stored records, the exchange
 * files and the dialogs it raises. Every test works in a temporary folder with its own
 * Blacklist.db and FIRMA.DB, passed to TFormSwartlys as both of its folders. Answers and file
 * paths are queued on ScriptedUi before the click that needs them, and its transcript then shows
 * which dialogs came and in what order. Where stored results matter, the tables are opened again
 * apart from the form.
 */
#include "employees/forms/Swartlys.h"

#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/testing/LayoutCheck.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/PayrollFixture.h"
#include "support/TestSupport.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::ui::Answer;
using platform::ui::ScriptedUi;

namespace {

// A program folder holding the black list and, as home folder too, the template company record.
struct BlackListForm : public ::testing::Test
{
    void SetUp() override
    {
        platform::core::RegionalSettings::setCurrent({});
        folder = dir.path();
        // Copies keep the templates untouched, so records placed or deleted by one test cannot
        // reach the next.
        for (const char *table : {"Blacklist.db", "FIRMA.DB"})
            platform::db::TableFiles::copy(fixture::templateHome(), QLatin1String(table), folder);
        platform::db::Table firma(folder, QStringLiteral("FIRMA.DB"));
        firma.open();
        // The template may or may not hold a company record; either way one is left with known
        // values. The placing and export tests expect these four in the listed person's record.
        firma.isEmpty() ? firma.append() : firma.edit();
        firma.fieldByName(QStringLiteral("FirmaNaam")).setAsString(QStringLiteral("Acme Bpk"));
        firma.fieldByName(QStringLiteral("Telefoon")).setAsString(QStringLiteral("0219031234"));
        firma.fieldByName(QStringLiteral("Faks")).setAsString(QStringLiteral("0219031235"));
        firma.fieldByName(QStringLiteral("Epos")).setAsString(QStringLiteral("info@acme.co.za"));
        firma.post();
    }

    static void fillPerson(TFormSwartlys &form, const QString &id)
    {
        form.EditID->setText(id);
        form.EditVan->setText(QStringLiteral("Mokoena"));
        form.EditNaam->setText(QStringLiteral("Thabo"));
        form.EditAdres1->setText(QStringLiteral("12 Hoofweg"));
        form.EditPoskode->setText(QStringLiteral("1804"));
        form.EditRede->setText(QStringLiteral("Afwesig"));
        form.EditKontak->setText(QStringLiteral("M Smit"));
        form.EditSelfoon->setText(QStringLiteral("0821234567"));
    }

    int listed()
    {
        // Opens the table anew, so the count comes from the stored file and not from a form's own
        // dataset.
        platform::db::Table list(folder, QStringLiteral("Blacklist.db"));
        list.open();
        return list.recordCount();
    }

    QTemporaryDir dir;
    QString folder;
};

} // namespace

TEST_F(BlackListForm, PlacingAsksThenStoresWithTheCompanyAndEmptiesThePersonPanel)
{
    ScriptedUi ui;
    TFormSwartlys form(folder, folder);
    EXPECT_EQ(form.DateTimePicker1->date(), QDate::currentDate());
    fillPerson(form, QStringLiteral("7502025008086"));
    // A date other than today's, so the check on DatumGelys can tell the picked date from the
    // default.
    form.DateTimePicker1->setDate(QDate(2024, 3, 15));

    // The answer has to be queued before the click, because the question is asked and answered
    // inside it. "No" must store nothing and leave the boxes as typed.
    ui.answer(Answer::No);
    form.ButtonPlaas->click();
    EXPECT_EQ(form.Table1.recordCount(), 0);
    EXPECT_EQ(form.EditID->text(), QStringLiteral("7502025008086"));

    ui.answer(Answer::Yes);
    form.ButtonPlaas->click();
    ASSERT_EQ(form.Table1.recordCount(), 1);
    form.Table1.first();
    // Reads from the current record, hence the call to first() above.
    auto text = [&](const char *field) { return form.Table1.fieldByName(QLatin1String(field)).asString(); };
    EXPECT_EQ(text("IDNommer"), QStringLiteral("7502025008086"));
    EXPECT_EQ(text("LysMaatskappy"), QStringLiteral("Acme Bpk"));
    EXPECT_EQ(text("Faksimilie"), QStringLiteral("0219031235"));
    EXPECT_EQ(text("Epos"), QStringLiteral("info@acme.co.za"));
    EXPECT_EQ(text("Kontak"), QStringLiteral("M Smit"));
    EXPECT_EQ(text("Selfoon"), QStringLiteral("0821234567"));
    EXPECT_EQ(form.Table1.fieldByName(QStringLiteral("DatumGelys")).asDate(), QDate(2024, 3, 15));
    // Only the boxes about the person are emptied. The contact, cell number and date stay, so
    // several people can be placed in a row without typing them again.
    for (QLineEdit *e : {form.EditID, form.EditVan, form.EditNaam, form.EditAdres1, form.EditAdres2,
                         form.EditAdres3, form.EditPoskode, form.EditRede})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_EQ(form.EditKontak->text(), QStringLiteral("M Smit"));
    EXPECT_EQ(form.EditSelfoon->text(), QStringLiteral("0821234567"));
    EXPECT_EQ(form.DateTimePicker1->date(), QDate(2024, 3, 15));

    // The same person again is refused; the panel keeps what was typed.
    fillPerson(form, QStringLiteral("7502025008086"));
    // The question comes before the check for a person already listed, so a "Yes" is needed even
    // for this refused placing; the transcript below shows that order.
    ui.answer(Answer::Yes);
    form.ButtonPlaas->click();
    EXPECT_EQ(form.Table1.recordCount(), 1);
    EXPECT_EQ(form.EditVan->text(), QStringLiteral("Mokoena"));

    const QString question = QStringLiteral("Plaas bogenoemde persoon op die SWARTLYS - is u seker?");
    EXPECT_EQ(ui.lines(),
              (QStringList{QStringLiteral("confirmation: ") + question + QStringLiteral(" -> No"),
                           QStringLiteral("confirmation: ") + question + QStringLiteral(" -> Yes"),
                           QStringLiteral("confirmation: ") + question + QStringLiteral(" -> Yes"),
                           QStringLiteral("message: Die betrokke persoon is reeds gelys")}));
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST_F(BlackListForm, CheckPageLooksTheExactNumberUp)
{
    ScriptedUi ui;
    TFormSwartlys form(folder, folder);
    fillPerson(form, QStringLiteral("7502025008086"));
    ui.answer(Answer::Yes);
    form.ButtonPlaas->click();
    // The match is on the whole number: one digit fewer or one digit more is not listed, and
    // neither is an empty box.
    const struct
    {
        const char *id, *result;
    } cases[] = {{"7502025008086", "Persoon is gelys"},
                 {"750202500808", "Persoon is nie gelys nie"},
                 {"75020250080861", "Persoon is nie gelys nie"},
                 {"", "Persoon is nie gelys nie"}};
    for (const auto &c : cases) {
        form.EditToets->setText(QLatin1String(c.id));
        form.ButtonCheck->click();
        EXPECT_EQ(form.EditUitslag->text(), QLatin1String(c.result)) << c.id;
    }
}

TEST_F(BlackListForm, ExportsToBothFilesAndImportsTheChosenOne)
{
    // Lives through both windows, so its transcript is emptied at the points where a new sequence
    // starts.
    ScriptedUi ui;
    {
        TFormSwartlys form(folder, folder);
        fillPerson(form, QStringLiteral("7502025008086"));
        form.DateTimePicker1->setDate(QDate(2023, 11, 30));
        ui.answer(Answer::Yes);
        form.ButtonPlaas->click();
        // Drops the question asked while placing, so that the lines compared below come from the
        // two export buttons alone.
        ui.clearTranscript();

        form.ButtonUitvoer->click();
        form.ButtonExcel->click();
        const QString lys = platform::core::joinPath(folder, QStringLiteral("Afkeur.lys"));
        const QString csv = platform::core::joinPath(folder, QStringLiteral("Afkeur.csv"));
        const QByteArray line =
            "7502025008086,Mokoena,Thabo,12 Hoofweg,,,1804,Afwesig,Acme Bpk,M Smit,0219031234,"
            "0219031235,0821234567,info@acme.co.za,2023/11/30\r\n";
        EXPECT_EQ(testsupport::readFile(lys), line);
        EXPECT_EQ(testsupport::readFile(csv), line);
        EXPECT_EQ(ui.lines(), (QStringList{QStringLiteral("message: Lêer \"Afkeur.lys\" is suksesvol gebou"),
                                           QStringLiteral("open ") + csv}));
    }

    // Into an empty list: a bad second line stores nothing, then the good file goes in.
    {
        platform::db::Table list(folder, QStringLiteral("Blacklist.db"));
        list.open();
        // Deleting moves the cursor, so each pass goes back to the first record until none is
        // left.
        while (!list.isEmpty()) {
            list.first();
            list.deleteRecord();
        }
    }
    const QString good = dir.filePath(QStringLiteral("good.lys"));
    const QString bad = dir.filePath(QStringLiteral("bad.lys"));
    testsupport::writeFile(good,
                           "7502025008086,Mokoena,Thabo,,,,,Afwesig,Acme Bpk,M Smit,,,,,2023/11/30\r\n");
    testsupport::writeFile(bad, "7502025008086,Mokoena,Thabo,,,,,Afwesig,Acme Bpk,M Smit,,,,,2023/11/30\r\n"
                                "6001015009087,Du Toit,Jan,,,,,Diefstal,Acme Bpk,M Smit,,,,,\r\n");
    ui.clearTranscript();
    {
        TFormSwartlys form(folder, folder);
        // The three clicks use three prepared replies: cancel, the bad file, then the good one. A
        // cancelled choice adds nothing but its own line to the transcript.
        ui.cancelPath();
        form.ButtonInvoer->click();
        ui.choosePath(bad);
        form.ButtonInvoer->click();
        // This check has to come before the good import. Both files hold the same person, so a
        // record wrongly kept from the bad file would still give a count of 1 afterwards.
        EXPECT_EQ(form.Table1.recordCount(), 0);
        ui.choosePath(good);
        form.ButtonInvoer->click();
        EXPECT_EQ(form.Table1.recordCount(), 1);
        ASSERT_FALSE(ui.fileQuestions().isEmpty());
        // The first question is the one that was cancelled, so it shows the dialog's settings
        // before any file had been chosen. It starts in the list's folder with no file name filled
        // in.
        const platform::ui::FileQuestion &q = ui.fileQuestions().first();
        EXPECT_EQ(q.title, QStringLiteral("Locate Black list = Afkeur.lys"));
        EXPECT_EQ(q.filter, QStringLiteral("Teksfiles (*.lys)|*.lys|Excel import files (*.csv)|*.csv"));
        EXPECT_EQ(q.defaultExtension, QStringLiteral("lys"));
        EXPECT_EQ(q.initialDir, folder);
        EXPECT_TRUE(q.fileName.isEmpty());
    }
    EXPECT_EQ(ui.lines(), (QStringList{QStringLiteral("open file Locate Black list = Afkeur.lys -> Cancel"),
                                       QStringLiteral("open file Locate Black list = Afkeur.lys -> ") + bad,
                                       QStringLiteral("error: File I/O error.\nReël 2"),
                                       QStringLiteral("open file Locate Black list = Afkeur.lys -> ") + good,
                                       QStringLiteral("message: Invoer voltooi")}));
    // Counted after the window is gone, which shows that the import reached the file.
    EXPECT_EQ(listed(), 1);
}

TEST_F(BlackListForm, LeavingPostsTheCompanyBoxesAndAnyClosingClosesBothTables)
{
    ScriptedUi ui;
    {
        TFormSwartlys form(folder, folder);
        // Shown first, since a widget can take keyboard focus only in a visible window.
        form.show();
        form.DBEditFirma->setFocus();
        form.DBEditFirma->selectAll();
        // With the old text selected, insert() replaces it as typing would.
        form.DBEditFirma->insert(QStringLiteral("Nuwe Naam Bpk"));
        ASSERT_TRUE(form.DBEditFirma->commit());
        form.ButtonUitgang->click();
        EXPECT_FALSE(form.Table1.active());
        EXPECT_FALSE(form.Table2.active());
    }
    // A separate Table reads the record back, so the new name must have been stored and not just
    // held in the form's edit buffer.
    platform::db::Table firma(folder, QStringLiteral("FIRMA.DB"));
    firma.open();
    EXPECT_EQ(firma.fieldByName(QStringLiteral("FirmaNaam")).asString(), QStringLiteral("Nuwe Naam Bpk"));
    {
        TFormSwartlys form(folder, folder);
        form.show();
        // The title bar bypasses the exit button, yet both tables must end up closed here as well.
        EXPECT_TRUE(platform::ui::closeFromTitleBar(form));
        EXPECT_FALSE(form.Table1.active());
        EXPECT_FALSE(form.Table2.active());
    }
}

TEST_F(BlackListForm, ThreePagesPassTheLayoutCheck)
{
    ScriptedUi ui;
    TFormSwartlys form(folder, folder);
    form.show();
    for (int page = 0; page < form.PageControl1->count(); ++page) {
        // A tab widget shows one page at a time, so each page is brought to the front before its
        // layout is checked.
        form.PageControl1->setCurrentIndex(page);
        EXPECT_EQ(platform::ui::checkLayout(form).lines(), QStringList{}) << page;
    }
}
