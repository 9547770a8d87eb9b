/*
 * Collects the payees of one pay method with their master details and writes them as a text file
 * whose lines the caller supplies. writeHolderFile() asks the question, checks the file name, then
 * runs walkHolders() inside BankFile::guarded(). During that walk readHolder() copies the fields
 * of the employee record that is current at each payee, so it depends on the walk having moved the
 * master there. The caller's function receives the complete list, not one holder at a time.
 */
#include "payslips/logic/bank/PayCardHolders.h"

#include "platform/peer/PeerFile.h"

namespace payslips::bank {

using platform::db::Dataset;

namespace {

QString text(Dataset &d, const char *field)
{
    return d.fieldByName(QString::fromUtf8(field)).asString();
}

PayCardHolder readHolder(Dataset &employee, int nommer)
{
    PayCardHolder h;
    // The number is set before the master record is checked, so a payee without one still yields a
    // holder with its number and otherwise empty fields.
    h.nommer = nommer;
    // Another employee's details must never stand in for a missing master record.
    if (!employee.active() || employee.isEmpty() || employee.eof() ||
        employee.fieldByName(QStringLiteral("Nommer")).asInteger() != nommer)
        return h;
    h.volleVoorname = text(employee, "Volle voorname");
    h.voorletters = text(employee, "Voorletters");
    h.handelsnaam = text(employee, "Handelsnaam");
    h.bankrekeningnr = text(employee, "Bankrekeningnr");
    h.posadreslyn1 = text(employee, "Posadreslyn1");
    h.posadreslyn2 = text(employee, "Posadreslyn2");
    h.resCity = text(employee, "ResCity");
    h.poskode = text(employee, "Poskode");
    h.epos = text(employee, "Epos");
    h.werktel = text(employee, "Werktel");
    h.cell = text(employee, "Cell");
    const platform::db::Field &birth = employee.fieldByName(QStringLiteral("Geboortedatum"));
    // A null field leaves geboortedatum a null QDate, which birthDateText() writes as an empty
    // text.
    if (!birth.isNull())
        h.geboortedatum = birth.asDate();
    h.idNommer = text(employee, "ID nommer");
    h.paspoortno = text(employee, "Paspoortno");
    h.passpCountry = text(employee, "PasspCountry");
    h.geslag = text(employee, "Geslag");
    h.designation = text(employee, "Designation");
    h.postalBoxNo = text(employee, "PostalBoxNo");
    h.poBranch = text(employee, "POBranch");
    h.busStreetnr = text(employee, "BusStreetnr");
    h.busStreet = text(employee, "BusStreet");
    h.busSuburb = text(employee, "BusSuburb");
    return h;
}

} // namespace

std::vector<PayCardHolder> walkHolders(PaySheetRecords &records, const QString &method)
{
    std::vector<PayCardHolder> holders;
    WalkObserver observer;
    // The walk can call this without a payee; such a visit adds no holder.
    observer.visited = [&](const BankPayee *payee) {
        if (payee)
            holders.push_back(readHolder(records.employee, payee->nommer));
    };
    walkPayees(records, method, observer);
    return holders;
}

bool writeHolderFile(PaySheetRecords &records, const BankFileTexts &texts, const QString &method,
                     BankFileUi &ui, const HolderLines &lines)
{
    if (!ui.askYesNo(texts.question))
        return false;
    // Just the file name is tested here; `texts.otherRequired` is not read by this function.
    if (!texts.missingMessage.isEmpty() && texts.fileName.isEmpty()) {
        ui.message(BankMessage::Plain, texts.missingMessage);
        return false;
    }
    return BankFile::guarded(ui, [&] {
        // Characters the file's code page lacks are replaced, so an unusual letter in a name does
        // not stop the whole file.
        platform::peer::PeerFile file({.unmappable = platform::peer::Unmappable::Replace});
        // The walk ends and the full list of lines exists before the first one is added. The
        // target path is used after that, so an error while reading employees comes before the
        // write.
        for (const QString &line : lines(walkHolders(records, method)))
            file.add(line);
        file.write(targetPath(records.payrollFolder, texts.fileName));
        if (!texts.completion.isEmpty())
            ui.message(BankMessage::Information, texts.completion);
        return true;
    });
}

} // namespace payslips::bank
