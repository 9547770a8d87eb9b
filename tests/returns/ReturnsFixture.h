#pragma once

// The returns dialog on an open payroll: the log-in as the program installs it, today fixed at
// 27 December 2025, and small helpers that put rows into the payroll's tables.

#include "support/OpenPayrollFixture.h"
#include "support/TestSupport.h"

#include "returns/forms/Joernl.h"

#include "StartUp.h"

#include "data/logic/TableSet.h"
#include "data/logic/Unitdata.h"
#include "shell/forms/Main.h"
#include "shell/logic/Login.h"

#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/secret/PasswordHash.h"
#include "platform/ui/testing/TestSeam.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTabWidget>

#include <memory>
#include <ostream>
#include <tuple>
#include <utility>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

class ReturnsFixture : public ::testing::Test
{
protected:
    using Values = QList<std::pair<QString, QVariant>>;

    virtual fixture::OpenPayrollOptions options() const { return {}; }

    void SetUp() override
    {
        open = std::make_unique<fixture::OpenPayroll>(options());
        // The Namibian values table, as the data upgrades give every payroll.
        platform::db::TableFiles::copy(open->home(), QStringLiteral("NamKodes.DB"), folder());
        ui = std::make_unique<platform::ui::ScriptedUi>();
        TTabbedJoernaalDlg::today = [] { return QDate(2025, 12, 27); };
        installReturnsLogIn();
    }

    void TearDown() override
    {
        TTabbedJoernaalDlg::showLogIn = nullptr;
        TTabbedJoernaalDlg::today = [] { return QDate::currentDate(); };
        ui.reset();
        open.reset();
    }

    QString folder() const { return open->folder(); }
    TFormdata &dm() const { return *open->data; }

    // Appends a row to a table of the payroll through a table object of its own.
    void addRow(const QString &table, const Values &values) const
    {
        platform::db::Table t(folder(), table);
        t.open();
        t.append();
        for (const auto &[field, value] : values)
            t.fieldByName(field).setValue(value);
        t.post();
    }

    // Sets fields of the first record of a table.
    void setFirst(const QString &table, const Values &values) const
    {
        platform::db::Table t(folder(), table);
        t.open();
        t.first();
        if (t.isEmpty())
            t.append();
        else
            t.edit();
        for (const auto &[field, value] : values)
            t.fieldByName(field).setValue(value);
        t.post();
    }

    // Fields of an employee-master record changed.
    void setEmployee(int number, const Values &values) const
    {
        platform::db::Table t(folder(), QStringLiteral("AANSTEL.DB"));
        t.open();
        ASSERT_TRUE(t.locate({QStringLiteral("Nommer")}, {number}));
        t.edit();
        for (const auto &[field, value] : values)
            t.fieldByName(field).setValue(value);
        t.post();
    }

    // An employment record of an employee; the end and the fields of more only where given.
    void addSpell(int number, const QDate &start, const QDate &end = {}, const Values &more = {}) const
    {
        Values values{{QStringLiteral("Nommer"), number}, {QStringLiteral("Indiensdatum"), start}};
        if (end.isValid())
            values.append({QStringLiteral("Ontslagdatum"), end});
        values << more;
        addRow(QStringLiteral("Ontslag.db"), values);
    }

    // An employee in the employee master and on the pay sheet.
    void addEmployee(int number, const QString &name) const
    {
        addRow(QStringLiteral("AANSTEL.DB"),
               {{QStringLiteral("Nommer"), number}, {QStringLiteral("Van & voorletters"), name}});
        addRow(QStringLiteral("BSTAAT.DB"),
               {{QStringLiteral("Nommer"), number}, {QStringLiteral("Naam"), name}});
    }

    // The users of the payroll, each with a password of its own.
    void setUsers(const QList<std::tuple<QString, QString, int>> &users) const
    {
        platform::db::Table t(folder(), QStringLiteral("WAGWOORD.DB"));
        t.open();
        while (!t.isEmpty()) {
            t.first();
            t.deleteRecord();
        }
        for (const auto &[name, password, level] : users) {
            t.append();
            t.fieldByName(QStringLiteral("Gebruiker")).setAsString(name);
            t.fieldByName(QStringLiteral("Toegang")).setAsInteger(level);
            t.fieldByName(data::PasswordHashField)
                .setAsString(platform::secret::hashPassword(password, shell::kLoginHashIterations));
            t.post();
        }
    }

    // The log-in dialog answered with the password, or cancelled when it is empty.
    void logInWith(const QString &password) const
    {
        ui->onForm(QStringLiteral("TPasswordDlg"), [password](QDialog &d) {
            if (password.isEmpty()) {
                platform::ui::click(d, QStringLiteral("CancelBtn"));
                return;
            }
            platform::ui::setText(d, QStringLiteral("Wagwoord"), password);
            platform::ui::click(d, QStringLiteral("OKBtn"));
        });
    }

    // The dialog as a command creates and shows it, on the page given.
    std::unique_ptr<TTabbedJoernaalDlg> showDialog(int page = 2) const
    {
        auto dialog = std::make_unique<TTabbedJoernaalDlg>(open->main.get());
        dialog->PageControl3->setCurrentIndex(page);
        dialog->show();
        return dialog;
    }

    std::unique_ptr<fixture::OpenPayroll> open;
    std::unique_ptr<platform::ui::ScriptedUi> ui;
};
