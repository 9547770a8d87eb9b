/*
 * Builds the comma-separated card holder file of the "ProCard" payees and starts its creation from
 * the page's inputs. CreateProcardHolderFile() reads the regional short date format and hands
 * writeHolderFile() a function that calls procardHolderLines() once the holders are collected. The
 * columns are tied to their headings by position alone, so the heading text and the list of values
 * have to change together.
 */
#include "payslips/logic/bank/ProcardHolderFile.h"

#include "payslips/logic/bank/PayCardFields.h"

#include "platform/core/RegionalSettings.h"

namespace payslips::bank {

QStringList procardHolderLines(const std::vector<PayCardHolder> &holders, const QString &shortDateFormat)
{
    // The 26 headings stand in the same order as the values below. UDF1 to EMPID, CARDID and
    // PASSPORTEXP have headings but empty values, which keep the later columns in place.
    QStringList out{QStringLiteral(
        "UDF1,UDF2,UDF3,EMPID,KEYFIELD,TITLE,FIRSTNAME,INITIALS,SURNAME,CARDNUMBER,CARDID,ADDRESS,ADDRESS2,"
        "CITY,PROVINCE,POSTALCODE,EMAIL,PHONE,MOBILE,DOB,COUNTRY,GOVID,GOVIDTYPE,GOVIDISSUER,"
        "LANGUAGEINDICATOR,PASSPORTEXP")};
    // The regional format supplies the separator and nothing else; the order is day, month, year
    // throughout. With "yyyy/MM/dd", 5 March 1980 is written "05/03/1980".
    const QString separator(dateSeparator(shortDateFormat));
    const QString birthFormat =
        QStringLiteral("dd") + separator + QStringLiteral("MM") + separator + QStringLiteral("yyyy");
    for (const PayCardHolder &h : holders) {
        // The identity number wins when both are stored. This one flag chooses both GOVID and
        // GOVIDTYPE, so the number and its type agree; a holder with neither gets an empty GOVID
        // and the type "passport".
        const bool passport = h.idNommer.isEmpty();
        // Stored texts pass through csvField() because one comma in an address would shift all
        // columns after it. The employee number and the fixed texts contain none and go in
        // directly.
        out << csvLine({QString(),
                        QString(),
                        QString(),
                        QString(),
                        QString::number(h.nommer),
                        QStringLiteral("other"),
                        csvField(h.volleVoorname),
                        csvField(h.voorletters),
                        csvField(h.handelsnaam),
                        csvField(h.bankrekeningnr),
                        QString(),
                        csvField(h.posadreslyn1),
                        csvField(h.posadreslyn2),
                        csvField(h.resCity),
                        QStringLiteral("Western Cape"),
                        csvField(h.poskode),
                        csvField(h.epos),
                        csvField(h.werktel),
                        csvField(h.cell),
                        birthDateText(h.geboortedatum, birthFormat),
                        QStringLiteral("za"),
                        csvField(passport ? h.paspoortno : h.idNommer),
                        passport ? QStringLiteral("passport") : QStringLiteral("sai"),
                        h.passpCountry.isEmpty() ? QStringLiteral("South Africa") : csvField(h.passpCountry),
                        QStringLiteral("en"),
                        QString()});
    }
    return out;
}

bool CreateProcardHolderFile(PaySheetRecords &records, const ProcardPageTexts &page, BankFileUi &ui)
{
    const QString dateFormat = platform::core::RegionalSettings::current().shortDateFormat;
    // The missing message is not empty, so writeHolderFile() refuses an empty file name. The
    // page's description has no column in this file and is not passed on.
    return writeHolderFile(records,
                           {QStringLiteral("Create a CARD HOLDER upload file for PROCARD - CSV format?. Only "
                                           "ProCard employees marked \"paid\" (Betaal) will be included."),
                            page.fileName,
                            {},
                            procardMissingMessage(),
                            QStringLiteral("Card holder info succesfully created")},
                           ProCard, ui, [&](const std::vector<PayCardHolder> &holders) {
                               return procardHolderLines(holders, dateFormat);
                           });
}

} // namespace payslips::bank
