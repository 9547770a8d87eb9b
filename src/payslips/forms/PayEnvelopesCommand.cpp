/*
 * Runs the envelope print command as a chain of gates: the options dialog, a check of two
 * whole-number bounds in VERWERK.INI, a yes/no question and then a choice of port or printer. The
 * payroll tables are closed, reopened and relinked after the last gate, and a text format then
 * goes to PrintTextStatements. envelopeFormatFor picks the format from the company record's
 * Koevert text, while the port is left in payslipsState().printPort instead of being passed as an
 * argument. printPayEnvelopes wraps the run so that the options dataset is closed on return and on
 * an exception.
 */
#include "payslips/forms/PayEnvelopesCommand.h"

#include "payslips/forms/ReportPayslipCommands.h"
#include "payslips/logic/PayslipOptions.h"
#include "payslips/logic/PayslipsState.h"
#include "payslips/logic/TextStatementRuns.h"

#include "data/forms/PaySheetContext.h"
#include "data/logic/PaySheetState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Language.h"
#include "platform/core/Paths.h"
#include "platform/db/MemDataset.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Seam.h"

#include <QPrintDialog>
#include <QPrinter>

namespace payslips {

using platform::core::lang;

namespace {

// VERWERK.INI [BETAALGROEP]: the message of a bound that is no whole number, else empty.
QString payGroupRangeFailure(const QString &payrollFolder)
{
    const platform::ini::IniFile ini(platform::core::joinPath(payrollFolder, QStringLiteral("VERWERK.INI")));
    const QString section = QStringLiteral("BETAALGROEP");
    // With GEBRUIK off or absent the bounds are not looked at, so a bad BEGIN or EIND does not
    // stop the command.
    if (!ini.readBool(section, QStringLiteral("GEBRUIK"), false))
        return QString();
    // BEGIN is tested before EIND, so when both are wrong the message names the BEGIN text.
    for (const auto &[key, fallback] : {std::pair{"BEGIN", "-9999"}, std::pair{"EIND", "9999"}}) {
        const QString text = ini.readString(section, QString::fromLatin1(key), QString::fromLatin1(fallback));
        if (!wholeNumber(text))
            return notAnIntegerMessage(text);
    }
    return QString();
}

// The tables read afresh, closed and opened in the orders the run expects.
void reopenTables(TFormdata &dm)
{
    // Both lists hold the same thirteen datasets in different orders. A table added to one belongs
    // in the other too, or it stays closed for the run or is not read afresh.
    for (platform::db::Dataset *d : std::initializer_list<platform::db::Dataset *>{
             &dm.Table1, &dm.Table18, &dm.Table29, &dm.Table38, &dm.Table19, &dm.Table16, &dm.Table4,
             &dm.Table12, &dm.Table6, &dm.Table5, &dm.Tablemagt, &dm.Query2, &dm.Query3})
        d->close();
    for (platform::db::Dataset *d : std::initializer_list<platform::db::Dataset *>{
             &dm.Table16, &dm.Table29, &dm.Table38, &dm.Table4, &dm.Table12, &dm.Table5, &dm.Table6,
             &dm.Tablemagt, &dm.Table1, &dm.Table18, &dm.Table19, &dm.Query2, &dm.Query3})
        d->open();
    // The link is set again after the opening, and Table12 and Table16 are refreshed after that.
    dm.linkEmployeeMasterToPaySheet();
    dm.Table12.refresh();
    dm.Table16.refresh();
}

// Pay lines 1 to 20 described by the REKENING records in order, cut to 20 characters.
void Beginwaardesopstel22(TFormdata &dm)
{
    // PayLineTexts is filled from index 1: the third record goes to PayLineTexts[3]. With fewer
    // than 20 records the remaining lines keep the description they had.
    int line = 1;
    for (dm.Table1.first(); !dm.Table1.eof() && line <= 20; dm.Table1.next(), ++line)
        data::paySheetState.PayLineTexts[line].description =
            dm.Table1.fieldByName(QStringLiteral("Beskrywing")).asString().left(20);
}

void run(PayslipScreen &screen)
{
    TFormdata &dm = *Formdata;
    // This one result ends the command without a message; other results go on to the range check.
    if (showOptions(screen) == data::PayslipOptionsNotStored)
        return;
    const QString failure = payGroupRangeFailure(dm.payrollFolder());
    if (!failure.isEmpty()) {
        platform::ui::error(failure);
        return;
    }
    if (!platform::ui::askYesNo(
            lang(QStringLiteral("Print pay sheets ?"), QStringLiteral("Druk betaalstate ?"))))
        return;

    // Copied before reopenTables closes and reopens Tablemagt, so the later comparisons use the
    // same text the format was chosen from.
    const QString koevert = dm.Tablemagt.fieldByName(QStringLiteral("Koevert")).asString();
    const EnvelopeFormat format = envelopeFormatFor(koevert);
    if (format == EnvelopeFormat::Text) {
        QString &port = payslipsState().printPort;
        // Cleared first, so a port from an earlier run cannot remain when both questions are
        // answered with no.
        port.clear();
        if (platform::ui::askYesNo(lang(QStringLiteral("Print to LPT1 ?"), QStringLiteral("Druk na LPT1 ?"))))
            port = QStringLiteral("LPT1");
        else if (platform::ui::askYesNo(
                     lang(QStringLiteral("Print to LPT2 ?"), QStringLiteral("Druk na LPT2 ?"))))
            port = QStringLiteral("LPT2");
        else {
            platform::ui::error(lang(QStringLiteral("Printing is only allowed on LPT1 and LPT2"),
                                     QStringLiteral("Daar word slegs vir LPT1 en LPT2 voorsiening gemaak.")));
            return;
        }
    } else {
        QPrinter printer;
        QPrintDialog dialog(&printer, screen.window);
        dialog.setObjectName(QStringLiteral("PrintDialog"));
        if (platform::ui::showModal(dialog) != QDialog::Accepted)
            return;
    }

    reopenTables(dm);
    if (format == EnvelopeFormat::Text) {
        // An empty text means the run succeeded; otherwise it is the message to show.
        const QString runFailure = PrintTextStatements(dataModuleRun(dm, platform::core::english()));
        if (!runFailure.isEmpty())
            platform::ui::error(runFailure);
        return;
    }
    if (format == EnvelopeFormat::Form) {
        if (koevert == QLatin1String("2Koeverte op A4"))
            Beginwaardesopstel22(dm);
        platform::ui::information(lang(QStringLiteral("No pay envelope form is printed for %1."),
                                       QStringLiteral("Geen loonkoevert vorm word vir %1 gedruk nie."))
                                      .arg(koevert));
    }
}

} // namespace

EnvelopeFormat envelopeFormatFor(const QString &koevert)
{
    // The upper-cased copy serves two names alone: "urb formaat" gives Text, while "a5 teksstaat"
    // matches nothing and gives Other.
    const QString upper = koevert.toUpper();
    if (koevert == QLatin1String("A5 Teksstaat") || upper == QLatin1String("URB FORMAAT") ||
        upper == QLatin1String("A5 URE KOEVERT") || koevert == QLatin1String("A6 Teksstaat"))
        return EnvelopeFormat::Text;
    for (const char *form : {"A4 Betaalstaat", "A4 Loonstaat", "A4 Loonkoevert", "A4 Stoorkoevert",
                             "A5 Loonkoevert", "2Koeverte op A4"})
        if (koevert == QLatin1String(form))
            return EnvelopeFormat::Form;
    // Reached for an empty or unknown Koevert too; run sends Other through the printer dialog, as
    // it does Form.
    return EnvelopeFormat::Other;
}

void printPayEnvelopes(PayslipScreen &screen)
{
    // The options record is closed however the command ends.
    struct CloseOptions
    {
        // Held by reference, so screen.options must be set and outlive the command.
        platform::db::MemDataset &options;
        ~CloseOptions() { options.close(); }
    } closeOptions{*screen.options};
    run(screen);
}

} // namespace payslips
