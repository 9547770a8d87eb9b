// The employee master form's black-list commands, duplicate checks, clean-ups and fingerprint
// commands.

#include "employees/forms/Indiens.h"

#include "employees/logic/EmployeeChecks.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Codec.h"
#include "platform/core/Launcher.h"
#include "platform/core/Paths.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QPushButton>
#include <QSaveFile>

using platform::ui::handleErrors;

namespace {

// Connects the black-list, duplicate, clean-up and fingerprint commands to their handlers, which
// work on the employee list in Formdata->Table12 and on the fingerprint table. The black-list
// handlers read just the current employee, while the duplicate checks and clean-ups are connected
// through the all-employees wrappers. For a duplicate check, keyed collects one column, the logic
// module builds the report, and reportDuplicates saves and shows it. Both clean-ups get their pay
// sheet from withPaySheet. Dataset errors end in handleErrors, so the helpers simply let them
// pass.
QString text(platform::db::Dataset &d, const char *field)
{
    return d.fieldByName(QString::fromUtf8(field)).asString();
}

// The employees' numbers and one key field, in the list's current order and filter; the current
// employee stays current and bound controls stay as they are while it reads.
QList<employees::Keyed> keyed(platform::db::Dataset &list, const char *field)
{
    // Read before the loop moves the list; the locate at the end uses it to return to the same
    // employee.
    const QVariant current = list.fieldByName(QStringLiteral("Nommer")).value();
    list.disableControls();
    // The destructor switches the controls on again on every way out, also when a read throws. On
    // the normal way it runs after the locate, so the controls wake on the original employee.
    struct Enable
    {
        platform::db::Dataset &d;
        ~Enable() { d.enableControls(); }
    } enable{list};
    QList<employees::Keyed> out;
    for (list.first(); !list.eof(); list.next())
        out.push_back({int(list.fieldByName(QStringLiteral("Nommer")).asInteger()), text(list, field)});
    list.locate({QStringLiteral("Nommer")}, {current});
    return out;
}

// Writes the check file to the payroll folder, then shows each duplicate.
void reportDuplicates(const QString &fileName, const employees::DuplicateReport &report)
{
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an earlier check file as it was.
    QSaveFile file(platform::core::joinPath(Formdata->Table12.databaseName(), fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(platform::core::encodeLines(report.lines)) < 0 ||
        !file.commit()) {
        platform::ui::error(file.errorString());
        return;
    }
    // Reached only once the file is saved. A report without messages still writes its file but
    // shows nothing here.
    for (const QString &message : report.messages)
        platform::ui::showMessage(message);
}

// The pay sheet of the employee master's folder: the data module's when open, else one of its own.
template <class Work> void withPaySheet(Work work)
{
    TFormdata &dm = *Formdata;
    if (dm.Table16.active()) {
        work(dm.Table16);
        return;
    }
    // This table lives for this one call. An error from opening it goes to the caller's
    // handleErrors, and the work is then not started.
    platform::db::Table paySheet(dm.Table12.databaseName(), dm.Table16.tableName());
    paySheet.open();
    work(paySheet);
}

// Starts the program of the installation setting [Fingerprint] `key`, without waiting. Only an
// absolute path is run: never a program found in the payroll folder.
void startFingerprintProgram(const QString &key)
{
    const QString program = employees::fingerprintProgram(platform::core::programFolder(), key);
    QString error;
    // The empty setting is tested first, because an empty path is not absolute either and would
    // get the wrong message. A bare program name such as "enrol.exe" stops at the second test.
    // Only a successful start returns early; the other branches fall through to the error box.
    if (program.isEmpty())
        error =
            QStringLiteral("[Fingerprint] ") + key + QStringLiteral(" is nie in KorvelLone.ini opgestel nie");
    else if (!QDir::isAbsolutePath(program))
        error =
            program + QStringLiteral(": [Fingerprint] ") + key + QStringLiteral(" moet 'n volle pad wees");
    else if (!platform::core::launcher().startProgram(program, {}, {}, &error))
        error = program + QStringLiteral(": ") + error;
    else
        return;
    platform::ui::error(error);
}

} // namespace

void TFormIndiens::connectCheckCommands()
{
    // For commands on the current employee: these are connected directly, without the
    // all-employees wrapper. Several menu entries may share one handler.
    const auto on = [this](std::initializer_list<const char *> names, void (TFormIndiens::*handler)()) {
        for (const char *name : names) {
            QAction *a = action(QString::fromUtf8(name));
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, handler);
        }
    };
    on({"Blacklistcurrentemployee1", "Blacklistemployee1", "Blacklistemployee2"},
       &TFormIndiens::BlacklistEmployeeClick);
    on({"Checkifcurrentemployeeisblacklisted1", "Checkifblacklisted1", "Checkifblacklisted2"},
       &TFormIndiens::CheckBlacklistClick);
    onAllEmployees("ClearIDNumbers1", &TFormIndiens::ClearIdNumbersClick);
    onAllEmployees("RemoveCommasInName1", &TFormIndiens::RemoveCommasClick);
    onAllEmployees("RemoveCommas1", &TFormIndiens::RemoveCommasClick);

    const auto button = [this](const char *name, void (TFormIndiens::*handler)()) {
        // The lookup is by object name and the result is used at once, so a button of that name
        // must exist on the form.
        auto *b = findChild<QPushButton *>(QString::fromUtf8(name));
        b->setEnabled(true);
        connect(b, &QPushButton::clicked, this, handler);
    };
    // Differs from the helper above only in wrapping the handler with allEmployees, so that a
    // duplicate check reads more than the employees shown at the moment.
    const auto buttonOverAll = [this](const char *name, void (TFormIndiens::*handler)()) {
        auto *b = findChild<QPushButton *>(QString::fromUtf8(name));
        b->setEnabled(true);
        connect(b, &QPushButton::clicked, this, allEmployees(handler));
    };
    buttonOverAll("BitBtnDuplicateID1", &TFormIndiens::DuplicateIdsClick);
    buttonOverAll("BitBtnDuplicateID2", &TFormIndiens::DuplicateIdsClick);
    buttonOverAll("BitBtnDuplicateBank", &TFormIndiens::DuplicateBankClick);
    button("BitBtnAssign", &TFormIndiens::FingerprintAssignClick);
    button("BitBtnFind", &TFormIndiens::FingerprintFindClick);
    button("BitBtnClear", &TFormIndiens::FingerprintClearClick);
    button("BitBtnLoad", &TFormIndiens::FingerprintLoadClick);
}

void TFormIndiens::BlacklistEmployeeClick()
{
    platform::db::Table &employee = Formdata->Table12;
    if (!platform::ui::askYesNo(QStringLiteral("Plaas ") + text(employee, "Van & voorletters") +
                                QStringLiteral(" op die Swart lys ?")))
        return;
    handleErrors([&] {
        // The black list is kept in the program folder, whereas FIRMA.DB below is taken from the
        // employee table's own folder. Opening the list before asking for the reason means that a
        // list that cannot be opened fails before the user has typed anything.
        platform::db::Table list(platform::core::programFolder(), QStringLiteral("Blacklist.db"));
        list.open();
        const QString reason = platform::ui::inputBox(QStringLiteral("Swart lys rede"),
                                                      QStringLiteral("Rede vir Swartlys plasing? "));
        const QString id = text(employee, "ID nommer");
        // An empty refusal means that the person may be listed. Any other text is shown and ends
        // the command before a record is written.
        const QString refusal = employees::employeeListingRefusal(list, id, reason);
        if (!refusal.isEmpty()) {
            platform::ui::showMessage(refusal);
            return;
        }
        platform::db::Table firma(employee.databaseName(), QStringLiteral("FIRMA.DB"));
        firma.open();
        const employees::ListedEmployee listed{id,
                                               text(employee, "Van & voorletters"),
                                               text(employee, "Volle voorname"),
                                               text(employee, "Posadreslyn1"),
                                               text(employee, "Posadreslyn2"),
                                               text(employee, "Posadreslyn3"),
                                               text(employee, "Poskode")};
        const employees::ListingCompany company{text(firma, "FirmaNaam"), text(firma, "Telefoon"),
                                                text(firma, "Faks"), text(firma, "Epos")};
        employees::listEmployee(list, listed, company, data::shellState.Gebruiker, QDate::currentDate(),
                                reason);
        // Shown only if listEmployee did not throw, since an exception leaves the lambda before
        // this line.
        platform::ui::showMessage(QStringLiteral("Die persoon is gelys"));
    });
}

void TFormIndiens::CheckBlacklistClick()
{
    handleErrors([] {
        platform::db::Table list(platform::core::programFolder(), QStringLiteral("Blacklist.db"));
        list.open();
        // Looks up the current employee by ID number alone; the name plays no part.
        platform::ui::showMessage(employees::blacklist::isListed(list, text(Formdata->Table12, "ID nommer"))
                                      ? QStringLiteral("Persoon is gelys")
                                      : QStringLiteral("Persoon is nie gelys nie"));
    });
}

void TFormIndiens::DuplicateIdsClick()
{
    handleErrors([] {
        // The ID check and the bank check have separate file names, so one does not overwrite the
        // result of the other.
        reportDuplicates(QStringLiteral("IDCheck.txt"),
                         employees::duplicateIds(keyed(Formdata->Table12, "ID nommer")));
    });
}

void TFormIndiens::DuplicateBankClick()
{
    handleErrors([] {
        reportDuplicates(QStringLiteral("BankCheck.txt"),
                         employees::duplicateAccounts(keyed(Formdata->Table12, "Bankrekeningnr")));
    });
}

void TFormIndiens::ClearIdNumbersClick()
{
    // The second question comes only after a yes to the first, and both need a yes before anything
    // is cleared.
    if (!platform::ui::askYesNo(QStringLiteral("Clear ID Numbers?")) ||
        !platform::ui::askYesNo(QStringLiteral("Are you sure?")))
        return;
    handleErrors([] {
        withPaySheet(
            [](platform::db::Table &paySheet) { employees::clearIdNumbers(Formdata->Table12, paySheet); });
    });
}

void TFormIndiens::RemoveCommasClick()
{
    if (!platform::ui::askYesNo(QStringLiteral("Remove commas in names?")))
        return;
    handleErrors([] {
        // The names are corrected in the employee list and the pay sheet in one call, so both
        // tables must be at hand.
        withPaySheet([](platform::db::Table &paySheet) {
            employees::removeCommasInNames(Formdata->Table12, paySheet);
        });
    });
}

void TFormIndiens::FingerprintAssignClick()
{
    // A no to either question ends the command. This method deletes no fingerprints itself; after
    // two confirmations it just starts the enrolment program.
    for (const char *question :
         {"Die bestaande vingerafdrukke word verwyder en gaan vervang word met nuwe afdrukke - is u seker?",
          "LAASTE WAARSKUWING : Die bestaande vingerafdrukke word verwyder en gaan vervang word met nuwe "
          "afdrukke - "
          "is u seker?"})
        if (!platform::ui::askYesNo(QString::fromUtf8(question)))
            return;
    startFingerprintProgram(QStringLiteral("EnrolProgram"));
}

void TFormIndiens::FingerprintFindClick()
{
    startFingerprintProgram(QStringLiteral("FindProgram"));
}

void TFormIndiens::FingerprintClearClick()
{
    for (const char *question :
         {"Die bestaande vingerafdrukke word verwyder - is u seker?",
          "LAASTE WAARSKUWING : Die bestaande vingerafdrukke word permanent verwyder - is u "
          "seker?"})
        if (!platform::ui::askYesNo(QString::fromUtf8(question)))
            return;
    // Unlike assigning, clearing starts no outside program: it works directly on the fingerprint
    // table of the data module.
    handleErrors([] { employees::clearFingerprints(Formdata->TableFPrints); });
}

void TFormIndiens::FingerprintLoadClick()
{
    handleErrors([] {
        // The source table is in the home folder, not in the payroll folder; its prints are loaded
        // into the data module's fingerprint table.
        platform::db::Table enrolled(platform::core::homeFolder(), QStringLiteral("fingerprint.DB"));
        enrolled.open();
        // A false result is not an exception, so it needs its own message, which names the source
        // table as holding no fingerprints.
        if (!employees::loadFingerprints(enrolled, Formdata->TableFPrints))
            platform::ui::error(enrolled.tableName() + QStringLiteral(" hou geen vingerafdrukke nie"));
    });
}
