/*
 * Builds the employer and employee records of a registration file from field tables, in which a
 * row pairs a code with its writer, its length and the functions that give its value and decide
 * whether it is mandatory and whether it is written. The older file's tables are derived from the
 * bundle's, so an edit to a bundle row also reaches the older file unless a change there overrides
 * or drops it. Both entry points ask for confirmation and hand their pair of tables to one shared
 * run. That run reads the payroll tables, builds the file in memory, gathers the notes in one
 * CodeFieldWriters, and passes file, warnings and table changes to a single commit call at the
 * end.
 */
#include "returns/logic/RegistrationFile.h"

#include "returns/logic/NumberChecks.h"
#include "returns/logic/ReturnsSettings.h"
#include "returns/logic/WarningsList.h"

#include "data/logic/Unitdata.h"

#include "platform/core/Codec.h"
#include "platform/core/Language.h"
#include "platform/core/Paths.h"
#include "platform/db/Table.h"
#include "platform/peer/PeerFile.h"

#include <QHash>

#include <algorithm>
#include <exception>
#include <unordered_map>

namespace returns {

using platform::core::lang;
using platform::db::Dataset;
using platform::db::Field;
using platform::db::Table;

namespace {

using Employer = RegistrationEmployer;
using Employee = RegistrationEmployee;

const QString kOldFileName = QStringLiteral("ITReg.txt");

bool present(const QString &value)
{
    return !value.isEmpty();
}

// Empty when the master record has no nature. natureIn is then false for any set of letters, while
// notN is true.
QString nature(const Employee &e)
{
    return e.master.nature.left(1);
}

// `letters` is a set of single letters, not a word: "ABC" accepts A, B or C. The size test has to
// come first, because n[0] may not be read on an empty nature.
bool natureIn(const Employee &e, const char *letters)
{
    const QString n = nature(e);
    return n.size() == 1 && QString::fromLatin1(letters).contains(n[0]);
}

QString employeeSuffix(const Employee &e)
{
    return QStringLiteral("/") + e.master.name + QStringLiteral("/") + QString::number(e.master.number);
}

// An unset date gives an empty text, so a rule such as mandatoryOrSet sees the field as not set. 5
// March 1980 gives "19800305".
QString dateDigits(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

// Never empty: an employee without an account type gets "0", which noAccount takes as the end of
// the record.
QString accountType(const Employee &e)
{
    return present(e.master.accountType) ? e.master.accountType.left(1) : QStringLiteral("0");
}

// The postal rows' conditions.
bool sameAsAbove(const Employee &e)
{
    return e.master.postalStructure == QLatin1String("X");
}
bool street(const Employee &e, const char *mark)
{
    return e.postalIsStreet == QLatin1String(mark);
}
// Only "Y" rules the box out, so an empty street mark counts as a box here and also satisfies
// postalLines. With "N" just this one holds, with "Y" just postalLines, and with "X" in the postal
// structure neither does.
bool postalBox(const Employee &e)
{
    return !sameAsAbove(e) && !street(e, "Y");
}
bool postalLines(const Employee &e)
{
    return !sameAsAbove(e) && !street(e, "N");
}

// The mandatory rules.
template <typename S> bool yes(const S &)
{
    return true;
}
// Not mandatory does not mean left out: a row's written rule decides that separately, and with
// `always` an optional field is still written when empty.
template <typename S> bool no(const S &)
{
    return false;
}
bool person(const Employee &e)
{
    return natureIn(e, "ABCN");
}
// Nature N counts only when first names are filled in, so an N record without them may leave out
// its initials and birth date. Natures A, B and C need them in any case.
bool personNamed(const Employee &e)
{
    return natureIn(e, "ABC") || (natureIn(e, "N") && present(e.master.firstNames));
}
bool notN(const Employee &e)
{
    return nature(e) != QLatin1String("N");
}

// The written rules.
template <typename S> bool always(const S &, const QString &, bool)
{
    return true;
}
// Looks at the raw value, not at the fragment the writer made from it, so an empty value keeps the
// code off the line altogether.
template <typename S> bool whenSet(const S &, const QString &value, bool)
{
    return present(value);
}
// For the first names (3040), nature A is a person, so the field is written even when empty.
// Nature D is not, so it appears only when there are names to write.
bool mandatoryOrSet(const Employee &, const QString &value, bool mandatory)
{
    return mandatory || present(value);
}
// "When written": the field is mandatory exactly where it is written.
bool whenMandatory(const Employee &, const QString &, bool mandatory)
{
    return mandatory;
}
bool whenNotN(const Employee &e, const QString &, bool)
{
    return notN(e);
}

// The run's own lines at their rows.
void referenceCheck(CodeFieldWriters &w, const Employer &c)
{
    if (!CheckReferenceNumber(c.reference))
        w.note(QStringLiteral("2020 - PAYE REFERENCE NUMBER OF EMPLOYER IS INVALID"));
}
void sdlCheck(CodeFieldWriters &w, const Employer &c)
{
    if (present(c.sdl) && !CheckReferenceNumber(c.sdl))
        w.note(QStringLiteral("2022 - SDL REFERENCE NUMBER OF EMPLOYER IS INVALID"));
}
void uifCheck(CodeFieldWriters &w, const Employer &c)
{
    if (present(c.uif) && !CheckReferenceNumber(c.uif))
        w.note(QStringLiteral("2024 - UIF REFERENCE NUMBER OF EMPLOYER IS INVALID"));
}
void idCheck(CodeFieldWriters &w, const Employee &e)
{
    if (!CheckIdNumber(e.master.idNumber))
        w.note(QStringLiteral("3060 - IDNo of employee is invalid") + employeeSuffix(e));
}
// Compares the date's digits with the first six characters of the identity number: "800305" agrees
// with a number that starts with 800305. An employee with a birth date but no identity number is
// noted as well, since the empty text cannot equal the digits.
void birthDateCheck(CodeFieldWriters &w, const Employee &e)
{
    // An unset birth date matches no identity number.
    const QString digits = birthDateDigits(e.master.birthDate);
    if (digits.isEmpty() || digits != e.master.idNumber.left(6))
        w.note(QStringLiteral("IDnommer korrespondeer nie met die geboortedatum nie /") + e.master.name +
               QStringLiteral(" / ") + QString::number(e.master.number));
}
// This note is the only trace of a missing tax number, because row 3100 is then left off the line.
// That row's written rule asks the master field and not the value, as padding turns an empty
// number into ten zeros, which whenSet would take as set.
void taxNumberCheck(CodeFieldWriters &w, const Employee &e)
{
    if (!present(e.master.taxNumber))
        w.note(QStringLiteral("3100 - LBSVERWYSINGSNOMMER IS NIE INGEVUL NIE") + employeeSuffix(e));
}
void periodsCheck(CodeFieldWriters &w, const Employee &e)
{
    if (e.periodsPerYear == 0)
        w.note(QStringLiteral("3200 - Betaal periodes is nie opgestel nie"));
}
// Equal first and last dates raise the note even when periods were worked, and two unset dates
// count as equal. The field itself is written either way.
void periodsWorkedCheck(CodeFieldWriters &w, const Employee &e)
{
    if (e.master.periodsWorked <= 0 || e.first == e.last)
        w.note(QStringLiteral("3210 - Betaalperiodes gewerk is nul of kleiner/") + e.master.name);
}
// Ends the employee record after row 3240 for types 0 and 7. The rows below it in the table, the
// account details and the closing country code, are then neither written nor checked.
bool noAccount(const Employee &e)
{
    const QString type = accountType(e);
    return type == QLatin1String("0") || type == QLatin1String("7");
}

using W = FieldWriter;
using EmployerRow = EmployerField;
using EmployeeRow = EmployeeField;

// Reads a field of the certificate master data only. The postal marks lie on the employee itself,
// outside `master`, and so need a lambda of their own in the table. Both macros are undefined
// after the last table.
#define FROM(member) [](const Employee &e) { return e.master.member; }
#define COMPANY(member) [](const Employer &c) { return c.member; }

// A change the older file makes to a row of the bundle's table.
template <typename S> struct FieldChange
{
    // Must equal the code of a bundle row exactly. A change whose code matches no row has no
    // effect and raises no error.
    const char *code;
    int maximum = 0; // 0: the bundle's
    // A null function here and below keeps the bundle's. The entries in the older tables name
    // their members, so they must follow this order of declaration.
    typename RegistrationField<S>::Value value = nullptr;
    typename RegistrationField<S>::Rule mandatory = nullptr;
    typename RegistrationField<S>::Written written = nullptr;
    // Removes the whole row with its hooks: without rows 3200 and 3210 the older file also makes
    // no notes about pay periods.
    bool dropped = false;
};

// Copies the bundle's rows in their order and lays the matching change over each copy, leaving the
// bundle's own table as it was. Should a code occur twice among the changes, the last one wins and
// the earlier one is ignored entirely. Changes cannot add or reorder rows.
template <typename S>
std::vector<RegistrationField<S>> withChanges(const std::vector<RegistrationField<S>> &fields,
                                              const std::vector<FieldChange<S>> &changes)
{
    std::vector<RegistrationField<S>> changed;
    for (RegistrationField<S> f : fields) {
        const FieldChange<S> *change = nullptr;
        for (const FieldChange<S> &c : changes)
            if (f.code == QLatin1String(c.code))
                change = &c;
        if (change) {
            if (change->dropped)
                continue;
            // Zero means no change, so a maximum can be replaced but not set to 0 from here.
            if (change->maximum)
                f.maximum = change->maximum;
            if (change->value)
                f.value = change->value;
            if (change->mandatory)
                f.mandatory = change->mandatory;
            if (change->written)
                f.written = change->written;
        }
        changed.push_back(f);
    }
    return changed;
}

// Walks the table once, so the order of the rows is the order of the fields on the line and of the
// notes. Per row the steps are fixed: first hook, value, mandatory rule, writer, written rule,
// second hook, and last the test for the end of the record.
template <typename S>
void writeRows(RecordLine &line, CodeFieldWriters &w, const std::vector<RegistrationField<S>> &fields,
               const S &source)
{
    for (const RegistrationField<S> &f : fields) {
        if (f.lineBefore)
            f.lineBefore(w, source);
        const QString value = f.value(source);
        const bool mandatory = f.mandatory(source);
        QString fragment;
        // The writer runs before the written rule is asked, so it also sees fields that stay off
        // the line. An empty 2066 goes to VA as mandatory with an empty value, and whenSet then
        // leaves its fragment out.
        switch (f.writer) {
        case W::Text:
            fragment = w.VA(f.maximum, f.code, value, mandatory);
            break;
        case W::Number:
            fragment = w.VN(f.maximum, f.code, value, mandatory);
            break;
        case W::ExactNumber:
            fragment = w.VNPresies(f.maximum, f.code, value, mandatory);
            break;
        // Skips the writers, so no length or mandatory rule applies and the maximum of 0 in these
        // rows is not used. Tax number 123456789 becomes "3100,0123456789".
        case W::Plain:
            fragment = f.code + QLatin1Char(',') + value;
            break;
        }
        if (f.written(source, value, mandatory))
            line.add(fragment);
        // Runs whether or not the field was written. The birth date check hangs on the passport
        // row and must also reach employees without a passport.
        if (f.lineAfter)
            f.lineAfter(w, source);
        // Asked after the row itself has been added, so the account type that ends the record is
        // still on the line.
        if (f.endsRecord && f.endsRecord(source))
            return;
    }
}

} // namespace

// A row lists code, writer, maximum, value, mandatory rule and written rule, then the optional
// hooks. The table is built at the first call and lives until the program ends, so callers may
// keep the reference.
const std::vector<EmployerField> &bundleEmployerFields()
{
    static const std::vector<EmployerRow> fields{
        {QStringLiteral("2010"), W::Text, 90, COMPANY(name), yes, always},
        {QStringLiteral("2015"), W::Text, 4, COMPANY(indicator), yes, always},
        {QStringLiteral("2020"), W::ExactNumber, 10, COMPANY(reference), yes, always, referenceCheck},
        {QStringLiteral("2022"), W::Text, 10, COMPANY(sdl), no, whenSet, sdlCheck},
        {QStringLiteral("2024"), W::Text, 10, COMPANY(uif), no, whenSet, uifCheck},
        {QStringLiteral("2025"), W::Text, 30, COMPANY(contact), yes, always},
        {QStringLiteral("2026"), W::Text, 11, COMPANY(telephone), yes, always},
        {QStringLiteral("2027"), W::Text, 70, COMPANY(email), no, whenSet},
        {QStringLiteral("2028"), W::Text, 12, [](const Employer &) { return QStringLiteral("Korvel Lone"); },
         no, always},
        {QStringLiteral("2082"), W::Text, 5, COMPANY(sic), yes, always},
        {QStringLiteral("2083"), W::Text, 3, [](const Employer &) { return QStringLiteral("ZAR"); }, yes,
         always},
        {QStringLiteral("2035"), W::Number, 4, COMPANY(tradeClass), yes, always},
        {QStringLiteral("2061"), W::Text, 8, COMPANY(complexNo), no, whenSet},
        {QStringLiteral("2062"), W::Text, 26, COMPANY(complex), no, whenSet},
        {QStringLiteral("2063"), W::Text, 8, COMPANY(addressLine[0]), no, whenSet},
        {QStringLiteral("2064"), W::Text, 26, COMPANY(addressLine[1]), yes, always},
        {QStringLiteral("2065"), W::Text, 33, COMPANY(addressLine[2]), no, whenSet},
        {QStringLiteral("2066"), W::Text, 21, COMPANY(addressLine[3]), yes, whenSet},
        {QStringLiteral("2080"), W::ExactNumber, 4, COMPANY(postalCode), yes, always},
    };
    return fields;
}

// Rows stand in the order of the record, not of their codes: 3262 comes before 3258, and 3240 must
// stay ahead of the bank rows because noAccount cuts the record there. Identity number and
// passport excuse each other for natures A and C: with a passport the identity number is optional
// and is written only when set, and with neither both are mandatory.
const std::vector<EmployeeField> &bundleEmployeeFields()
{
    static const std::vector<EmployeeRow> fields{
        {QStringLiteral("3015"), W::Text, 6, FROM(certificate), yes, always},
        {QStringLiteral("3020"), W::Text, 1, nature, yes, always},
        {QStringLiteral("3030"), W::Text, 120, FROM(tradingName), yes, always},
        {QStringLiteral("3040"), W::Text, 90, FROM(firstNames), person, mandatoryOrSet},
        {QStringLiteral("3050"), W::Text, 5, FROM(initials), personNamed, mandatoryOrSet},
        {QStringLiteral("3060"), W::ExactNumber, 13, FROM(idNumber),
         [](const Employee &e) { return natureIn(e, "AC") && !present(e.master.passport); }, mandatoryOrSet,
         idCheck},
        {QStringLiteral("3070"), W::Text, 18, FROM(passport),
         [](const Employee &e) { return natureIn(e, "AC") && !present(e.master.idNumber); }, mandatoryOrSet,
         nullptr, birthDateCheck},
        {QStringLiteral("3075"), W::Text, 3, FROM(passportCountry),
         [](const Employee &e) { return present(e.master.passport); }, whenMandatory},
        {QStringLiteral("3080"), W::ExactNumber, 8,
         [](const Employee &e) { return dateDigits(e.master.birthDate); }, personNamed, mandatoryOrSet},
        {QStringLiteral("3100"), W::Plain, 0,
         [](const Employee &e) { return e.master.taxNumber.rightJustified(10, QLatin1Char('0')); }, no,
         [](const Employee &e, const QString &, bool) { return present(e.master.taxNumber); },
         taxNumberCheck},
        {QStringLiteral("3125"), W::Text, 70, FROM(email), no, whenSet},
        {QStringLiteral("3135"), W::Text, 11, FROM(homePhone), no, whenSet},
        {QStringLiteral("3136"), W::Text, 11, FROM(workPhone), yes, whenSet},
        {QStringLiteral("3137"), W::Text, 11, FROM(fax), no, whenSet},
        {QStringLiteral("3138"), W::Text, 10, FROM(cell), no, whenSet},
        {QStringLiteral("3144"), W::Text, 8, FROM(busUnit), no, whenSet},
        {QStringLiteral("3145"), W::Text, 26, FROM(busComplex), no, whenSet},
        {QStringLiteral("3146"), W::Text, 6, FROM(busStreetNumber), no, whenSet},
        {QStringLiteral("3147"), W::Text, 26, FROM(busStreet), notN, whenNotN},
        {QStringLiteral("3148"), W::Text, 33, FROM(busSuburb), yes, whenNotN},
        {QStringLiteral("3149"), W::Text, 21, FROM(busCity), notN, whenNotN},
        {QStringLiteral("3150"), W::Text, 9, FROM(busPostal), yes, always},
        {QStringLiteral("3160"), W::Text, 25,
         [](const Employee &e) { return QString::number(e.master.number); },
         [](const Employee &e) { return natureIn(e, "BN"); }, always},
        {QStringLiteral("3170"), W::Number, 8,
         [](const Employee &e) { return dateDigits(dateEmployedFrom(e.master.employment, e.first, e.last)); },
         yes, always},
        {QStringLiteral("3180"), W::Number, 8,
         [](const Employee &e) { return dateDigits(dateEmployedTo(e.master.employment, e.last)); }, yes,
         always},
        {QStringLiteral("3200"), W::Plain, 0,
         [](const Employee &e) { return fourDecimals(e.periodsPerYear); }, no, always, periodsCheck},
        {QStringLiteral("3210"), W::Plain, 0,
         [](const Employee &e) { return fourDecimals(e.master.periodsWorked); }, no, always,
         periodsWorkedCheck},
        {QStringLiteral("3211"), W::Text, 8, FROM(resUnit), no, whenSet},
        {QStringLiteral("3212"), W::Text, 26, FROM(resComplex), no, whenSet},
        {QStringLiteral("3213"), W::Text, 8, FROM(resStreetNumber), no, whenSet},
        {QStringLiteral("3214"), W::Text, 26, FROM(resStreet), yes, whenSet},
        {QStringLiteral("3215"), W::Text, 33, FROM(resSuburb), no, whenSet},
        {QStringLiteral("3216"), W::Text, 21, FROM(resCity), yes, whenSet},
        {QStringLiteral("3217"), W::Text, 9, FROM(resPostal), yes, always},
        {QStringLiteral("3218"), W::Text, 1, FROM(postalStructure), sameAsAbove, whenMandatory},
        {QStringLiteral("3247"), W::Text, 1, [](const Employee &e) { return e.postalIsStreet; },
         [](const Employee &e) { return e.master.postalStructure.isEmpty(); }, whenMandatory},
        {QStringLiteral("3249"), W::Text, 1, [](const Employee &e) { return e.postalIsBox; },
         [](const Employee &e) { return postalBox(e) && present(e.postalIsBox); }, whenMandatory},
        {QStringLiteral("3250"), W::Text, 1, [](const Employee &e) { return e.postalIsBag; },
         [](const Employee &e) { return postalBox(e) && present(e.postalIsBag); }, whenMandatory},
        {QStringLiteral("3253"), W::Text, 22, FROM(postOfficeBranch),
         [](const Employee &e) { return street(e, "N") && !sameAsAbove(e); }, whenMandatory},
        {QStringLiteral("3254"), W::Text, 9, FROM(postalCode), postalBox, whenMandatory},
        {QStringLiteral("3262"), W::Text, 8, FROM(postalBoxNumber),
         [](const Employee &e) {
             // The box number needs an "X" in one of the two marks, while rows 3249 and 3250 write
             // any mark that is not empty.
             return (e.postalIsBox == QLatin1String("X") || e.postalIsBag == QLatin1String("X")) &&
                    postalBox(e) && present(e.master.postalBoxNumber);
         },
         whenMandatory},
        {QStringLiteral("3258"), W::Text, 26, FROM(postalLine[1]),
         [](const Employee &e) { return postalLines(e) && present(e.master.postalLine[1]); }, whenMandatory},
        {QStringLiteral("3259"), W::Text, 33, FROM(postalLine[2]),
         [](const Employee &e) { return postalLines(e) && present(e.master.postalLine[2]); }, whenMandatory},
        {QStringLiteral("3260"), W::Text, 21, FROM(postalLine[3]),
         [](const Employee &e) { return postalLines(e) && present(e.master.postalLine[3]); }, whenMandatory},
        {QStringLiteral("3261"), W::Text, 9, FROM(postalCode),
         [](const Employee &e) { return postalLines(e) && present(e.master.postalCode); }, whenMandatory},
        {QStringLiteral("3240"), W::Number, 1, accountType, yes, always, nullptr, nullptr, noAccount},
        {QStringLiteral("3241"), W::Number, 16, FROM(accountNumber), yes, always},
        {QStringLiteral("3242"), W::Number, 6, FROM(branchCode), yes, always},
        {QStringLiteral("3243"), W::Text, 50, FROM(bank), yes, always},
        {QStringLiteral("3244"), W::Text, 50, FROM(branchName), yes, always},
        {QStringLiteral("3245"), W::Text, 49, FROM(accountHolder), yes, always},
        {QStringLiteral("3246"), W::Number, 1, [](const Employee &) { return QStringLiteral("1"); }, yes,
         always},
        {QStringLiteral("3287"), W::Text, 3, [](const Employee &) { return QStringLiteral("ZAF"); },
         [](const Employee &e) { return street(e, "N"); }, whenMandatory},
    };
    return fields;
}

// Mostly other lengths. The reference, SDL and UIF rows are not changed, so their checks run for
// the older file as well.
const std::vector<EmployerField> &oldEmployerFields()
{
    static const std::vector<EmployerRow> fields = withChanges<Employer>(
        bundleEmployerFields(),
        {{.code = "2015", .value = [](const Employer &) { return QStringLiteral("LIVE"); }},
         {.code = "2082", .dropped = true},
         {.code = "2083", .dropped = true},
         {.code = "2061", .maximum = 5},
         {.code = "2062", .maximum = 25},
         {.code = "2063", .maximum = 5},
         {.code = "2064", .maximum = 25},
         {.code = "2065", .maximum = 34},
         {.code = "2066", .maximum = 23}});
    return fields;
}

// The street, suburb and city of the business address are written here when filled in, whatever
// the nature, where the bundle goes by nature alone. All rows on the postal address are dropped,
// and row 3240 stays and still ends the record for types 0 and 7.
const std::vector<EmployeeField> &oldEmployeeFields()
{
    static const std::vector<EmployeeRow> fields = withChanges<Employee>(
        bundleEmployeeFields(),
        {{.code = "3015", .value = [](const Employee &) { return QStringLiteral("ITREG"); }},
         {.code = "3070", .maximum = 13},
         {.code = "3075",
          .value =
              [](const Employee &e) {
                  // Nature B always gets this fixed code, even when the master record names a
                  // country. The mandatory rule below includes B for that reason, since the row
                  // keeps the bundle's whenMandatory and would otherwise be left out for a B
                  // employee without a passport.
                  return natureIn(e, "B") ? QStringLiteral("ZNC") : e.master.passportCountry;
              },
          .mandatory = [](const Employee &e) { return natureIn(e, "B") || present(e.master.passport); }},
         {.code = "3144", .maximum = 5},
         {.code = "3145", .maximum = 25},
         {.code = "3146", .maximum = 5},
         {.code = "3147", .maximum = 25, .mandatory = no<Employee>, .written = whenSet<Employee>},
         {.code = "3148", .maximum = 34, .written = whenSet<Employee>},
         {.code = "3149", .maximum = 23, .mandatory = no<Employee>, .written = whenSet<Employee>},
         {.code = "3170", .dropped = true},
         {.code = "3180", .dropped = true},
         {.code = "3200", .dropped = true},
         {.code = "3210", .dropped = true},
         {.code = "3211", .maximum = 5},
         {.code = "3212", .maximum = 25},
         {.code = "3213", .maximum = 5},
         {.code = "3214", .maximum = 25},
         {.code = "3215", .maximum = 34},
         {.code = "3216", .maximum = 23},
         {.code = "3218", .dropped = true},
         {.code = "3247", .dropped = true},
         {.code = "3249", .dropped = true},
         {.code = "3250", .dropped = true},
         {.code = "3253", .dropped = true},
         {.code = "3254", .dropped = true},
         {.code = "3262", .dropped = true},
         {.code = "3258", .dropped = true},
         {.code = "3259", .dropped = true},
         {.code = "3260", .dropped = true},
         {.code = "3261", .dropped = true},
         {.code = "3241", .maximum = 17},
         {.code = "3245", .maximum = 50},
         {.code = "3287", .dropped = true}});
    return fields;
}

#undef FROM
#undef COMPANY

void writeRegistrationRecord(RecordLine &line, CodeFieldWriters &w, const std::vector<EmployerField> &fields,
                             const RegistrationEmployer &source)
{
    writeRows(line, w, fields, source);
}

void writeRegistrationRecord(RecordLine &line, CodeFieldWriters &w, const std::vector<EmployeeField> &fields,
                             const RegistrationEmployee &source)
{
    writeRows(line, w, fields, source);
}

namespace {

// Holds references, not copies. That works because the four table functions return statics; a
// table built on the spot would be gone before run reads it.
struct Variant
{
    // Besides the tables this decides the line end after the last record, the bi-annual callback,
    // and whether certificate numbers and print lines are stored.
    bool bundle; // "Bundle Registration"; else "Bundle Old"
    const std::vector<EmployerField> &employerFields;
    const std::vector<EmployeeField> &employeeFields;
};

QString text(Dataset &d, const char *name)
{
    return d.fieldByName(QString::fromLatin1(name)).asString();
}

// Does the work for both files. `reconciliationPeriod` is empty for the older one. Refusals come
// back as a result, and a std::exception thrown inside the try becomes a Failed result, so callers
// need not catch those.
CertificateFileResult run(TFormdata &dm, const Variant &variant, const QString &reconciliationPeriod,
                          const QString &fileName, const RegistrationFileUi &ui)
{
    using Outcome = CertificateFileOutcome;
    const QString folder = dm.payrollFolder();
    const QString filePath = platform::core::entryPath(folder, fileName);
    try {
        // The company record as the dialog holds it.
        Table companyOwn(folder, dm.Tablemagt.tableName());
        // Points at the dialog's table when that is open, so its current record is used, and
        // otherwise at the first record of a table opened here. companyOwn is declared outside the
        // `if` because `company` may point to it until the end of the run.
        Dataset *company = &dm.Tablemagt;
        if (!dm.Tablemagt.active()) {
            companyOwn.open();
            companyOwn.first();
            company = &companyOwn;
        }
        const QString startNumber = text(*company, "IRP5NO");
        const std::vector<CertificateSheetRow> sheet = certificateSheet(dm, *company);
        // Only selected rows need a number. With 40 rows of which 12 are selected, the bundle asks
        // for room for 12.
        const int selectedCount = int(std::count_if(
            sheet.begin(), sheet.end(), [](const CertificateSheetRow &row) { return row.selected; }));
        // The older file gives out no numbers, but its start number must still read as one.
        const std::optional<int> firstRunning =
            certificateRunningNumber(startNumber, variant.bundle ? selectedCount : 0);
        if (!firstRunning)
            return {Outcome::Refused, startNumberRefusal(), {}, {}};

        // Characters five and six of the period are its month: "202408" gives "08" and calls the
        // window, "202402" does not. This comes after the start number test, so a refused run
        // never gets here, and the callback may be left unset.
        if (variant.bundle && reconciliationPeriod.mid(4, 2) == QLatin1String("08") && ui.biAnnualReturn)
            ui.biAnnualReturn();

        Table creator(folder, dm.Table45.tableName());
        creator.open();
        creator.first();
        const QDate first = creator.fieldByName(QStringLiteral("FindatumEerste")).asDate();
        const QDate last = creator.fieldByName(QStringLiteral("FindatumLaaste")).asDate();

        RegistrationEmployer employer;
        employer.name = text(*company, "FirmaNaam");
        employer.indicator = text(creator, "Indikator");
        employer.reference = wholeNumberText(company->fieldByName(QStringLiteral("LBSnommer")).value());
        employer.sdl = text(*company, "SDLRefNo");
        employer.uif = text(*company, "UIFRefNo");
        employer.contact = text(creator, "Kontakpersoon");
        employer.telephone = text(creator, "Telefoon");
        employer.email = text(*company, "Epos");
        employer.sic = text(*company, "SIC");
        // A null trade class stays an empty text instead of turning into "0000". A stored 35
        // becomes "0035".
        if (Field &trade = company->fieldByName(QStringLiteral("TradeClass")); !trade.isNull())
            employer.tradeClass = QString::number(trade.asInteger()).rightJustified(4, QLatin1Char('0'));
        employer.complexNo = text(*company, "ComplexNo");
        employer.complex = text(*company, "Complex");
        for (int i = 0; i < 4; ++i)
            employer.addressLine[size_t(i)] =
                company->fieldByName(QStringLiteral("Adreslyn%1").arg(i + 1)).asString();
        employer.postalCode = text(*company, "Poskode");
        const double periodsPerYear =
            payPeriodsPerYear(text(*company, "BetaalPeriode"), reconciliationPeriod);

        // One set of writers serves the employer, all employees and the trailer, so their notes
        // end up in one list in file order.
        CodeFieldWriters w;
        // Handed to each record line in turn and then to the trailer, so it has to outlive the
        // lines and must not be reset between records.
        qint64 codeTotal = 0;
        platform::peer::PeerFile file(
            {.endsWithLineEnd = variant.bundle, .unmappable = platform::peer::Unmappable::Replace});
        {
            RecordLine line{{}, codeTotal};
            writeRegistrationRecord(line, w, variant.employerFields, employer);
            file.add(line.end());
        }

        // The selected employees' master fields and employment records, each table read once.
        std::unordered_map<int, RegistrationEmployee> employees;
        {
            // Maps the selected numbers to the names on the sheet, so the pass over the master
            // table can skip everyone else and still has the sheet's name for certificateEmployee.
            QHash<int, QString> selectedNames;
            for (const CertificateSheetRow &row : sheet)
                if (row.selected)
                    selectedNames.insert(row.number, row.name);
            Table master(folder, dm.Table12.tableName());
            master.open();
            // The field is looked up once and read again after each next(), when it gives the
            // number of the record then current.
            Field &masterNumber = master.fieldByName(QStringLiteral("Nommer"));
            for (master.first(); !master.eof(); master.next()) {
                const int n = masterNumber.asInteger();
                const auto found = selectedNames.constFind(n);
                // When a number occurs twice in the master table, the first record is kept.
                if (found == selectedNames.cend() || employees.contains(n))
                    continue;
                RegistrationEmployee e;
                e.master = certificateEmployee(master, *found, n);
                e.postalIsStreet = text(master, "PostalisStreet");
                e.postalIsBox = text(master, "PostalisBox");
                e.postalIsBag = text(master, "PostalisBag");
                employees.emplace(n, std::move(e));
            }
        }
        std::unordered_map<int, std::vector<EmploymentSpell>> spells;
        {
            Table employment(folder, dm.TableOntslag.tableName());
            employment.open();
            spells = employmentSpells(employment);
        }

        // Starts at 1 for the employer record already in the file, so three selected employees
        // give the trailer a count of 4.
        int recordCount = 1;
        int running = *firstRunning;
        const QString prefix = startNumber.left(2);
        QHash<int, CertificateNumber> numbers;
        for (const CertificateSheetRow &row : sheet) {
            if (!row.selected)
                continue;
            w.setEmployee(row.name, row.number);
            RegistrationEmployee employee;
            const auto found = employees.find(row.number);
            if (found != employees.end()) {
                // A copy, so the dates and employment added below do not change the entry in the
                // map.
                employee = found->second;
            } else {
                // A pay-sheet row without its employee: empty fields, reported, nothing stored.
                employee.master.name = row.name;
                employee.master.number = row.number;
            }
            // An employee without employment records keeps the employment list the record already
            // had.
            if (const auto spell = spells.find(row.number); spell != spells.end())
                employee.master.employment = spell->second;
            employee.first = first;
            employee.last = last;
            employee.periodsPerYear = periodsPerYear;

            RecordLine line{{}, codeTotal};
            writeRegistrationRecord(line, w, variant.employeeFields, employee);
            file.add(line.end());
            // A number is the first two characters of the start number and the running number in
            // six digits: prefix "AB" and 57 give "AB000057". A selected row without a master
            // record gets no entry here, but the running number still moves on below, so the next
            // employee's number does not depend on it.
            if (variant.bundle && found != employees.end())
                numbers.insert(
                    row.number,
                    {prefix + QStringLiteral("%1").arg(running, 6, 10, QLatin1Char('0')), periodsPerYear});
            ++recordCount;
            ++running;
        }
        file.add(certificateTrailer(w, recordCount, codeTotal, 0));

        // Filled only after the trailer, which is also given `w`, so that notes made there are
        // included.
        WarningsList warnings(folder);
        for (const QString &line : w.lines())
            warnings.add(line);

        // For the older file both the numbers and the print lines stay empty. The bundle lists
        // every row of the sheet for printing, including those not selected, while `numbers` holds
        // selected employees only.
        CertificateRunChanges changes{ui.now().date(), numbers, {}};
        if (variant.bundle)
            for (const CertificateSheetRow &row : sheet)
                changes.printLinesOf.push_back(row.number);
        // Everything above only reads tables and builds in memory, so an exception before this
        // call leaves the file unwritten and no numbers stored.
        commitCertificateRun(dm, filePath, file, warnings, changes);

        // The text is decoded from the file's own bytes, so characters replaced in the encoding
        // show as they were written. The warnings are loaded from the folder again, which is why
        // this has to follow the commit.
        return {Outcome::Done,
                {},
                platform::core::decodeLines(file.toBytes()).join(QLatin1Char('\n')),
                WarningsList::load(folder)};
    } catch (const std::exception &e) {
        return {Outcome::Failed, notWrittenMessage(filePath, QString::fromUtf8(e.what())), {}, {}};
    }
}

} // namespace

// Asks first and checks afterwards, so a user who declines sees no refusal. `ui.confirm` is called
// without a test, here and for the older file, and must therefore be supplied, unlike
// biAnnualReturn.
CertificateFileResult writeRegistrationFile(TFormdata &dm, const QString &reconciliationPeriod,
                                            const RegistrationFileUi &ui)
{
    using Outcome = CertificateFileOutcome;
    if (!ui.confirm(QStringLiteral("Generate SARS file - Are you sure ?")))
        return {Outcome::Declined, {}, {}, {}};
    if (reconciliationPeriod.isEmpty())
        return {Outcome::Refused,
                QStringLiteral("No reconciliation period has been selected - see combobox above"),
                {},
                {}};
    const QString fileName = ReturnsSettings(dm.payrollFolder()).registrationFileName();
    // The name comes from the settings and is joined to the payroll folder in run, so it is tested
    // before any table is opened. The refusal names the setting to correct.
    if (!plainFileName(fileName))
        return {Outcome::Refused,
                fileNameRefusal(fileName, QStringLiteral("VERWERK.INI [IRP5] LEGGER15F")),
                {},
                {}};
    return run(dm, {true, bundleEmployerFields(), bundleEmployeeFields()}, reconciliationPeriod, fileName,
               ui);
}

// Needs no reconciliation period and reads no file name from the settings, so past the
// confirmation only the start number can lead to a refusal.
CertificateFileResult writeOldRegistrationFile(TFormdata &dm, const RegistrationFileUi &ui)
{
    if (!ui.confirm(QStringLiteral("Generate Registration file - Are you sure ?")))
        return {CertificateFileOutcome::Declined, {}, {}, {}};
    return run(dm, {false, oldEmployerFields(), oldEmployeeFields()}, {}, kOldFileName, ui);
}

} // namespace returns
