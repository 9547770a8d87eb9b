/*
 * Lists eWallet holders with their personal, address and phone details as an import file of
 * comma-separated rows. CreateEwalletProFile() hands the page texts, the pay method and a callback
 * to writeHolderFile(), and the callback passes the holders it receives to ewalletProLines(). That
 * function needs no dataset or page control, so its output depends on the holders and page texts
 * alone.
 */
#include "payslips/logic/bank/EwalletProFile.h"

#include "payslips/logic/bank/PayCardFields.h"

namespace payslips::bank {

namespace {

// Ehtnic Group from Designation.
QString ethnicGroup(const QString &designation)
{
    // The position in the list is the code written to the file, so the order must not change:
    // "Coloured" gives 2. The match is exact, and an empty or different text gives 4.
    const QString groups[] = {QStringLiteral("White"), QStringLiteral("Indian"), QStringLiteral("Coloured"),
                              QStringLiteral("African")};
    for (int i = 0; i < 4; ++i)
        if (designation == groups[i])
            return QString::number(i);
    return QStringLiteral("4");
}

// "5 Main Road": the parts that are stored, one blank between them.
QString streetAddress(const PayCardHolder &h)
{
    QStringList parts;
    // Empty parts are left out before joining, so a street without a number gives "Main Road" with
    // no blank in front.
    for (const QString &part : {h.busStreetnr, h.busStreet})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QLatin1Char(' '));
}

} // namespace

QStringList ewalletProLines(const std::vector<PayCardHolder> &holders, const EwalletProTexts &page)
{
    // Three lines come before the holders; the adjacent literals join into a single line of 31
    // column names.
    QStringList out{
        QStringLiteral("Pay Wallet Import File"), QStringLiteral("Ver 1.0"),
        QStringLiteral(
            "Sequence Number,Pay Wallet Name,Title,Initials,First Name,Middle Name,Surname,Type of ID,"
            "ID Number / Passport Number,Country of Issue,Nationality,Date of Birth,Home Tel Number "
            "(code),Home Tel Number,Cellphone Number (code),Cellphone Number,C/O Building,Street "
            "Address/ PO Box,Suburb,Area code,Country,Ehtnic Group,Gender,Document Status,Access Pay "
            "Wallet via Cellphone,Access Pay Wallet via Card and Pin,Cellphone Number code,Cellphone "
            "Number,Pin number,Card Number,Pin Mailer Number")};
    const QString cellphone = csvField(page.payToCellphone);
    // The two ways of access exclude each other: exactly "Y" for the cellphone gives "N" for card
    // and pin, and anything else, an empty text included, gives "Y".
    const QString cardAndPin = cellphone == QLatin1String("Y") ? QStringLiteral("N") : QStringLiteral("Y");
    int sequence = 0;
    for (const PayCardHolder &h : holders) {
        // Decides both the title and the gender column, so the two agree. Any text other than
        // "Manlik", even an empty one, gives "Me" and "F".
        const bool male = h.geslag == QLatin1String("Manlik");
        // A holder without an ID number is listed by passport; the type and the number below
        // switch on this same flag, so they cannot disagree.
        const bool passport = h.idNommer.isEmpty();
        // Fills both the country of issue and the nationality, also for a holder with an ID
        // number.
        const QString country = h.passpCountry.isEmpty() ? QStringLiteral("ZA") : csvField(h.passpCountry);
        // A stored box number takes precedence over the street, and the suburb column follows the
        // same choice, so the two kinds of address are not mixed.
        const bool box = !h.postalBoxNo.isEmpty();
        const QString cellNumber = csvField(phoneNumber(h.cell));
        // Values are matched to the column names by position alone, 31 of each. The empty strings
        // hold the places of the middle name and the building; dropping one would shift every
        // later column.
        out << csvLine({QString::number(++sequence),
                        QString::number(h.nommer),
                        male ? QStringLiteral("Mr") : QStringLiteral("Me"),
                        csvField(h.voorletters),
                        csvField(h.volleVoorname),
                        QString(),
                        csvField(h.handelsnaam),
                        passport ? QStringLiteral("PASSPT") : QStringLiteral("RSAID"),
                        csvField(passport ? h.paspoortno : h.idNommer),
                        country,
                        country,
                        birthDateText(h.geboortedatum, QStringLiteral("yyyyMMdd")),
                        csvField(diallingCode(h.werktel, QStringLiteral("0"))),
                        csvField(phoneNumber(h.werktel)),
                        csvField(diallingCode(h.cell, QStringLiteral("0"))),
                        cellNumber,
                        QString(),
                        csvField(box ? QStringLiteral("PO BOX ") + h.postalBoxNo : streetAddress(h)),
                        csvField(box ? h.poBranch : h.busSuburb),
                        csvField(h.poskode),
                        QStringLiteral("ZA"),
                        ethnicGroup(h.designation),
                        male ? QStringLiteral("M") : QStringLiteral("F"),
                        QStringLiteral("X"),
                        cellphone,
                        cardAndPin,
                        csvField(diallingCode(h.cell, QStringLiteral("27"))),
                        cellNumber,
                        csvField(h.bankrekeningnr),
                        csvField(h.bankrekeningnr),
                        csvField(page.pinMailer)});
    }
    return out;
}

bool CreateEwalletProFile(PaySheetRecords &records, const EwalletProTexts &page, BankFileUi &ui)
{
    // The callback receives just the holders, so the lambda adds the page texts. It refers to page
    // without copying it, which holds as long as it runs during this call.
    return writeHolderFile(records,
                           {QStringLiteral("Create a eWallet Pro upload file - CSV format?. Only employees "
                                           "marked \"paid\" (Betaal) will be included."),
                            page.fileName,
                            {},
                            QString(),
                            QStringLiteral("eWallet Pro File info succesfully created")},
                           EWallet, ui, [&](const std::vector<PayCardHolder> &holders) {
                               return ewalletProLines(holders, page);
                           });
}

} // namespace payslips::bank
