/*
 * Builds the menu's bulk corrections as data and runs any one of them over the employee list.
 * makeCommands() describes each as a BulkCommand holding either fields to copy or a function to
 * apply, sometimes with a filter or an advance check. runBulkCommand() reads the copied values
 * from the current record, lets the check refuse, then edits and posts record by record inside a
 * transaction. The source employee is whichever record the cursor is on at the call, so a caller
 * must not move it first. birthDateFromId() serves both the date-of-birth command and its check,
 * so the two agree on which numbers count.
 */
#include "employees/logic/BulkCorrections.h"

#include "employees/logic/EmployeeMaster.h"

#include "platform/db/ControlsDisabled.h"
#include "platform/db/Transaction.h"

#include <QVariant>

namespace employees {

using platform::db::Dataset;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Reads the record the cursor is on, so inside a command it follows the loop in runBulkCommand().
QString text(Dataset &d, const char *field)
{
    return d.fieldByName(s(field)).asString();
}

// Needs the record in edit state; runBulkCommand() calls edit() before it calls a fix.
void setText(Dataset &d, const char *field, const QString &value)
{
    d.fieldByName(s(field)).setAsString(value);
}

// Leaves `whole` false, so the fields are read and written as text and an empty value stays empty
// rather than turning into 0.
std::vector<CopiedField> texts(std::initializer_list<const char *> names)
{
    std::vector<CopiedField> fields;
    for (const char *n : names)
        fields.push_back({s(n)});
    return fields;
}

// The base of both kinds of command. The copied list and the three functions stay empty, which
// runBulkCommand() takes as nothing to copy, nothing to apply, no filter and no check.
BulkCommand command(BulkMenu menu, const char *caption, const char *question)
{
    BulkCommand c;
    c.menu = menu;
    c.caption = s(caption);
    c.question = s(question);
    return c;
}

BulkCommand copy(BulkMenu menu, const char *caption, const char *question, std::vector<CopiedField> fields)
{
    BulkCommand c = command(menu, caption, question);
    c.copied = std::move(fields);
    return c;
}

BulkCommand fixed(BulkMenu menu, const char *caption, const char *question,
                  std::function<void(Dataset &, const QDate &)> fix)
{
    BulkCommand c = command(menu, caption, question);
    c.fix = std::move(fix);
    return c;
}

// Gives a fix that writes one fixed text into several fields. The names are turned into strings
// here because the initializer list's array is gone by the time the fix runs; the closure owns its
// copies.
std::function<void(Dataset &, const QDate &)> setTo(std::initializer_list<const char *> fields,
                                                    const char *value)
{
    std::vector<QString> names;
    for (const char *f : fields)
        names.push_back(s(f));
    return [names, v = s(value)](Dataset &d, const QDate &) {
        for (const QString &n : names)
            d.fieldByName(n).setAsString(v);
    };
}

// Leaves out every character of `out`.
std::function<void(Dataset &, const QDate &)> without(const char *field, QStringView out)
{
    // The characters are copied into a string of the closure's own, so the fix does not depend on
    // the view it was given.
    return [name = s(field), out = out.toString()](Dataset &d, const QDate &) {
        QString value = d.fieldByName(name).asString();
        // Each pass drops one character wherever it occurs: with a space and a full stop as `out`,
        // "T. S." becomes "TS.S"-free text, that is "TS".
        for (const QChar c : out)
            value.remove(c);
        d.fieldByName(name).setAsString(value);
    };
}

// Refuses only a number of the right length whose first six characters are no date. An empty
// number, or one of another length, passes, because the command leaves such an employee alone.
QString noDateRefusal(Dataset &d, const QDate &today)
{
    const QString id = text(d, "ID nommer");
    const std::optional<QDate> born = birthDateFromId(id, today);
    if (!born || born->isValid())
        return {};
    return QStringLiteral("'%1' gives no valid date (employee %2)").arg(id, text(d, "Nommer"));
}

std::vector<BulkCommand> makeCommands()
{
    using M = BulkMenu;
    // The order of the pushes is the order within each menu, so a new entry goes where it should
    // appear.
    std::vector<BulkCommand> list;
    list.push_back(copy(M::CopyAddresses, "Work Address",
                        "Copy work address of current employee to all employees?",
                        texts({"BusUnitnr", "BusComplex", "BusStreetnr", "BusStreet", "BusSuburb",
                               "BusPostal", "BusCity", "CountryCode"})));
    list.push_back(copy(M::CopyAddresses, "Box or Bag Postal Address",
                        "Copy postal address of current employee to all employees?",
                        texts({"BoxOrBag", "PostalisBag", "Postal3251", "Postal3280", "POBranch", "Poskode",
                               "PostalBoxNo", "CCodePostal"})));
    list.push_back(copy(M::CopyAddresses, "Residential Address",
                        "Copy residential address of current employee to all employees?",
                        texts({"ResUnitnr", "ResComplex", "ResStreetnr", "ResStreet", "ResSuburb",
                               "ResPostal", "ResCity", "CCodeRes"})));
    list.push_back(copy(M::CopyAddresses, "WorkTelephone and Fax",
                        "Copy work telephone and fax of current employee to all employees?",
                        texts({"Werktel", "Fax"})));
    list.push_back(copy(
        M::CopyAddresses, "Postal Unstructured ",
        "Copy Unstructured postal address of current employee to all employees?",
        texts({"Posadreslyn1", "Posadreslyn2", "Posadreslyn3", "Posadreslyn4", "Poskode", "CCodePostal"})));
    list.push_back(copy(M::CopyAddresses, "Postal Physical",
                        "Copy Physical postal address of current employee to all employees?",
                        texts({"Posadreslyn1", "Posadreslyn2", "Posadreslyn3", "Posadreslyn4", "PoskodeRes",
                               "CCodePostal", "PostalUnitNo", "PostalComplex", "CCodeStreet"})));
    list.push_back(copy(M::CopyAddresses, "Postal Indicator",
                        "Copy postal address indicator of current employee to all employees?",
                        texts({"Postal3218"})));
    list.push_back(copy(M::CopyAddresses, "Postal Care of indicator",
                        "Copy postal address CARE OF indicator of current employee to all employees?",
                        texts({"PostalisCO", "CareOfPerson"})));
    list.push_back(copy(M::CopyBankingDetails, "Copy Bank Account Type",
                        "Copy bank account type of current employee to all employees?",
                        texts({"AccountType"})));
    // HolderRelation is marked whole, so an employee without a relation hands 0 to the others, not
    // an empty value.
    list.push_back(copy(M::CopyBankingDetails, "Copy Account Holder Relationship",
                        "Copy bank holder relationship of current employee to all employees?",
                        {{s("HolderRelation"), true}}));
    // Starts with the one whole-number field; the text fields are added behind it, since texts()
    // cannot mark a field as whole.
    std::vector<CopiedField> banking{{s("HolderRelation"), true}};
    for (CopiedField &f :
         texts({"AccountType", "AccountHolder", "Branchname", "Bankrekeningnr", "Taknommer", "Bank"}))
        banking.push_back(f);
    list.push_back(copy(M::CopyBankingDetails, "Copy All Banking Details",
                        "Copy banking details of current employee to all employees?", banking));
    // Although it sits in the copying menu, this works within each record and takes nothing from
    // the current employee: "TS" and "Mokoena" give "TS Mokoena".
    list.push_back(fixed(M::CopyBankingDetails, "Account Holder",
                         "Copy Initials and surname to account holder?", [](Dataset &d, const QDate &) {
                             setText(d, "AccountHolder",
                                     text(d, "Voorletters") + QLatin1Char(' ') + text(d, "Handelsnaam"));
                         }));
    list.push_back(
        copy(M::Group, "Copy SIC7 code", "Copy current SIC code to all other workers?", texts({"SIC"})));
    list.push_back(fixed(M::Group, "Set OVER DEDUCTION  and FIXED RATE",
                         "Set OVER DEDUCTION and FIXED RATE to NO for all?",
                         setTo({"Ooraftrekking", "Vastekoers"}, "Nee")));
    list.push_back(fixed(M::Group, "Reset Account type to \"0\" for all", "Set Account types to 0 for all?",
                         [](Dataset &d, const QDate &) { d.fieldByName(s("AccountType")).setAsInteger(0); }));
    list.push_back(fixed(M::Group, "Reset Reason code ", "Set reason code to 00 for all?",
                         setTo({"RedeKode"}, "00 - Not applicable")));
    list.push_back(fixed(M::Group, "Reset Certificate to ITReg", "Set certificate type to ITReg for all?",
                         setTo({"Certificate"}, "ITREG")));
    list.push_back(
        fixed(M::Group, "Remove spaces in ID numbers", "Remove spaces in IDnr?", without("ID nommer", u" ")));
    list.push_back(fixed(M::Group, "Remove spaces and fullstops in Initials", "Remove spaces in Initials?",
                         without("Voorletters", u" .")));
    // Either number is enough for A; only a record with both fields empty gets B. The contents are
    // not checked, just whether there is text.
    list.push_back(fixed(
        M::Group, "Set Nature of Person according to IDnrs and Passpnrs completed",
        "Set Nature of Person according to completed IDnrs/Passpnrs for all?", [](Dataset &d, const QDate &) {
            const bool numbered = !text(d, "ID nommer").isEmpty() || !text(d, "Paspoortno").isEmpty();
            setText(d, "AardPersoon",
                    numbered ? s("A = Individual with an identity or passport number")
                             : s("B = Individual without an identity or passport number"));
        }));
    BulkCommand dob =
        fixed(M::Group, "Enter DOB from IDno",
              "Enter DOB from ID number + ignore empty ID fields. Remove spaces in ID first. An "
              "option to do that is available. ?",
              [](Dataset &d, const QDate &today) {
                  // An identity number of another length, the empty one included, gives nullopt
                  // and the stored date stays as it is. An invalid date cannot get this far,
                  // because the refusal has already gone over the same records.
                  if (const std::optional<QDate> born = birthDateFromId(text(d, "ID nommer"), today))
                      d.fieldByName(s("Geboortedatum")).setAsDate(*born);
              });
    // Without this check, a number such as one with month 13 would hand an invalid date to the
    // field.
    dob.refusal = noDateRefusal;
    list.push_back(dob);
    BulkCommand noDob =
        fixed(M::Group, "Remove DOB - RSA ID not available", "Remove the DOB if no RSA ID is available. ?",
              [](Dataset &d, const QDate &) { d.fieldByName(s("Geboortedatum")).clear(); });
    // Limits the clearing to employees without an identity number; the others are not even put in
    // edit state.
    noDob.touches = [](Dataset &d) { return text(d, "ID nommer").isEmpty(); };
    list.push_back(noDob);
    return list;
}

} // namespace

const std::vector<BulkCommand> &bulkCommands()
{
    // Built on the first call and kept for the life of the program, so references to the commands
    // stay valid.
    static const std::vector<BulkCommand> commands = makeCommands();
    return commands;
}

void runBulkCommand(const BulkCommand &command, platform::db::Table &list, const QString &paySheetTable,
                    const QDate &today)
{
    if (list.isEditing())
        list.post(); // the user's own edit, before the command's
    // Read before any loop moves the cursor: after first() the current employee is no longer the
    // record in hand. The values stand in the same order as `copied`, which the write loop relies
    // on.
    std::vector<QVariant> values;
    for (const CopiedField &f : command.copied) {
        platform::db::Field &field = list.fieldByName(f.name);
        values.push_back(f.whole ? QVariant(field.asInteger()) : QVariant(field.asString()));
    }
    {
        // Lives until the end of the inner block, so it covers the checking pass and the writing
        // pass but is gone before the final move to the last record.
        const platform::db::ControlsDisabled held(list);
        // A full pass of its own, ahead of the transaction, so one bad record stops the command
        // with nothing written. The cursor stays on the employee that was refused.
        if (command.refusal)
            for (list.first(); !list.eof(); list.next())
                if (const QString refused = command.refusal(list, today); !refused.isEmpty())
                    throw platform::db::DbError(refused);
        platform::db::Transaction tx(list.databaseName(), {list.tableName(), paySheetTable});
        try {
            for (list.first(); !list.eof(); list.next()) {
                if (command.touches && !command.touches(list))
                    continue;
                list.edit();
                // `values[i]` belongs to `copied[i]`; the flag that chose how to read the value
                // also chooses how to write it. The source employee is rewritten with its own
                // values.
                for (size_t i = 0; i < command.copied.size(); ++i) {
                    platform::db::Field &field = list.fieldByName(command.copied[i].name);
                    if (command.copied[i].whole)
                        field.setAsInteger(values[i].toInt());
                    else
                        field.setAsString(values[i].toString());
                }
                if (command.fix)
                    command.fix(list, today);
                list.post();
            }
        } catch (...) {
            // The half-edited record must be given up before the exception leaves and the
            // uncommitted transaction ends.
            if (list.isEditing())
                list.cancel();
            throw;
        }
        // Reached only when every record has been posted; an exception skips it.
        tx.commit();
    }
    list.last();
}

std::optional<QDate> birthDateFromId(const QString &id, const QDate &today)
{
    // Tells "no usable number" apart from "a number with a wrong date": callers skip the first and
    // refuse the second.
    if (id.size() != 13)
        return std::nullopt;
    int parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QChar tens = id.at(2 * i), ones = id.at(2 * i + 1);
        // Compares with the plain digits 0 to 9, so a letter or space among the first six gives an
        // invalid date. The last seven characters are not looked at.
        if (tens < u'0' || tens > u'9' || ones < u'0' || ones > u'9')
            return QDate();
        // The pairs land as year, month and day: "850412" gives 85, 4 and 12.
        parts[i] = (tens.unicode() - u'0') * 10 + (ones.unicode() - u'0');
    }
    // With today in 2024 the limit is 24: 85 becomes 1985, 25 becomes 1925, and 24 itself becomes
    // 2024.
    const int year = parts[0] > today.year() - 2000 ? 1900 + parts[0] : 2000 + parts[0];
    // QDate does the calendar check, so month 13 or 30 February comes back as an invalid date.
    return QDate(year, parts[1], parts[2]);
}

} // namespace employees
