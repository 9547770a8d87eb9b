#include "employees/logic/EmployeeMaster.h"

#include "platform/core/Paths.h"
#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"

namespace employees {

using platform::db::Dataset;
using platform::db::Table;

namespace {

// Bound controls stay as they are until it goes.
class ControlsHeld
{
public:
    explicit ControlsHeld(Dataset &d) : d_(d) { d_.disableControls(); }
    ~ControlsHeld() { d_.enableControls(); }
    ControlsHeld(const ControlsHeld &) = delete;
    ControlsHeld &operator=(const ControlsHeld &) = delete;

private:
    Dataset &d_;
};

QVariant value(Dataset &d, const char *field)
{
    return d.fieldByName(QString::fromUtf8(field)).value();
}

// Makes the employee's pay-sheet record current; false when there is none.
bool findPaySheet(Dataset &paySheet, const QVariant &nommer)
{
    if (nommer.isNull() || !paySheet.active())
        return false;
    // Opened from the pay sheet, the employee follows it: the record is already current.
    if (!paySheet.isEmpty() && value(paySheet, "Nommer") == nommer)
        return true;
    return paySheet.locate({QStringLiteral("Nommer")}, {nommer});
}

} // namespace

void writeFingerIni(const QString &homeFolder, const QString &payrollName)
{
    platform::ini::IniFile ini(platform::core::joinPath(homeFolder, QStringLiteral("Finger.ini")));
    ini.writeString(QStringLiteral("FIND"), QStringLiteral("DIR"), payrollName);
}

bool deleteFirstWithoutNumber(Dataset &employees)
{
    if (employees.isEmpty())
        return false;
    employees.first();
    if (!employees.fieldByName(QStringLiteral("Nommer")).asString().isEmpty())
        return false;
    employees.deleteRecord();
    return true;
}

bool refreshPayFile(Dataset &employee, Dataset &paySheet)
{
    if (!findPaySheet(paySheet, value(employee, "Nommer")))
        return false;
    paySheet.edit();
    paySheet.fieldByName(QStringLiteral("Alfanommer")).setValue(value(employee, "Alfanommer"));
    paySheet.fieldByName(QStringLiteral("Taal"))
        .setAsString(employee.fieldByName(QStringLiteral("Taalvoorkeur")).asString());
    paySheet.fieldByName(QStringLiteral("Naam"))
        .setAsString(employee.fieldByName(QStringLiteral("Van & voorletters")).asString().left(30));
    paySheet.post();
    return true;
}

bool findIdNumber(Dataset &employees, const QString &text)
{
    const QString wanted = text.toUpper();
    bool found = false;
    {
        ControlsHeld held(employees);
        for (employees.first(); !employees.eof(); employees.next()) {
            if (employees.fieldByName(QStringLiteral("ID nommer")).asString().toUpper().contains(wanted)) {
                found = true;
                break;
            }
        }
        if (!found)
            employees.first();
    }
    employees.refresh();
    return found;
}

void applyPositionTariff(Dataset &employee, Dataset &position, Dataset &paySheet)
{
    if (!employee.isEditing())
        employee.edit();
    employee.fieldByName(QStringLiteral("Werksure")).setValue(value(position, "Ure"));
    employee.fieldByName(QStringLiteral("Uurtarief")).setValue(value(position, "Uurtarief"));
    if (!findPaySheet(paySheet, value(employee, "Nommer")))
        return;
    paySheet.edit();
    paySheet.fieldByName(QStringLiteral("Tarief1")).setValue(value(employee, "Uurtarief"));
    paySheet.post();
}

void replaceDutiesAndBenefits(Table &employee, Dataset &position, Dataset &positionDuties,
                              Table &employeeDuties)
{
    position.refresh();
    platform::db::Transaction tx(employee.databaseName(), {employeeDuties.tableName(), employee.tableName()});
    while (!employeeDuties.isEmpty()) {
        employeeDuties.first();
        employeeDuties.deleteRecord();
    }
    for (positionDuties.first(); !positionDuties.eof(); positionDuties.next()) {
        employeeDuties.append();
        employeeDuties.fieldByName(QStringLiteral("Plig")).setValue(value(positionDuties, "Plig"));
        employeeDuties.post();
    }
    positionDuties.first();
    if (!employee.isEditing())
        employee.edit();
    employee.fieldByName(QStringLiteral("Voordele")).setValue(value(position, "Voordele"));
    employee.post();
    tx.commit();
}

} // namespace employees
