#pragma once

// The incentive window as "Monthly ETI" on the payroll screen opens it, with helpers that set up
// the pay lines.

#include "ReturnsFixture.h"

#include "returns/forms/ETI.h"

#include "shell/forms/PayrollScreenForms.h"

#include "platform/ui/testing/LayoutCheck.h"

#include <QApplication>

#include <sqlite3.h>

#include <functional>

// An employment record (ONTSLAG); a null date is left empty.
struct Employment
{
    QDate start, end;
};

class EtiFixture : public ReturnsFixture
{
protected:
    void SetUp() override
    {
        ReturnsFixture::SetUp();
        savedForms_ = shell::payrollScreenForms;
        shell::payrollScreenForms.monthlyEti = [](QWidget *parent) { showMonthlyEti(parent); };
    }

    void TearDown() override
    {
        shell::payrollScreenForms = savedForms_;
        ReturnsFixture::TearDown();
    }

    // Presses "Monthly ETI"; `look` runs while the window is shown, which is then closed from its
    // title bar.
    void showEti(const std::function<void(TFormETI &)> &look) const
    {
        bool shown = false;
        ui->onForm(QStringLiteral("FormETI"), [&](QDialog &d) {
            shown = true;
            auto &window = static_cast<TFormETI &>(d);
            look(window);
            platform::ui::closeFromTitleBar(window);
        });
        ASSERT_TRUE(platform::ui::click(*open->main, QStringLiteral("SpeedButton7")));
        ASSERT_TRUE(shown);
    }

    // The ETI value of a pay line's REKENING record, made when the line has none.
    void setAccount(int line, int eti) const
    {
        platform::db::Table t(folder(), QStringLiteral("REKENING.DB"));
        t.open();
        if (t.locate({QStringLiteral("No")}, {line}))
            t.edit();
        else {
            t.append();
            t.fieldByName(QStringLiteral("No")).setAsInteger(line);
        }
        t.fieldByName(QStringLiteral("ETI")).setAsInteger(eti);
        t.post();
    }

    // An employment record of an employee, added after the employee's others.
    void addEmployment(int number, const Employment &e) const
    {
        Values values{{QStringLiteral("Nommer"), number}};
        if (e.start.isValid())
            values.append({QStringLiteral("Indiensdatum"), e.start});
        if (e.end.isValid())
            values.append({QStringLiteral("Ontslagdatum"), e.end});
        addRow(QStringLiteral("Ontslag.db"), values);
    }

    // Pay periods 1 to `count`, period k ending on `firstEnd` + 7(k - 1) days; the first
    // `posted` of them posted.
    void addWeeklyPeriods(int count, int posted, const QDate &firstEnd) const
    {
        for (int k = 1; k <= count; ++k)
            addRow(
                QStringLiteral("PERIODES.DB"),
                {{QStringLiteral("Periodenr"), k},
                 {QStringLiteral("Begindatum"), firstEnd.addDays(7 * (k - 1) - 6)},
                 {QStringLiteral("Einddatum"), firstEnd.addDays(7 * (k - 1))},
                 {QStringLiteral("Opdateer"), k <= posted ? QStringLiteral("JA") : QStringLiteral("NEE")}});
    }

    // The messages of the run, without the window's own showing.
    QStringList messages() const
    {
        QStringList lines;
        for (const QString &line : ui->lines())
            if (!line.startsWith(QLatin1String("form ")))
                lines << line;
        return lines;
    }

    // Every row of a table, in its record order, its fields' texts joined by "|".
    QStringList dump(const QString &table) const
    {
        platform::db::Table t(folder(), table);
        t.open();
        QStringList rows;
        for (t.first(); !t.eof(); t.next()) {
            QStringList values;
            for (int i = 0; i < t.fieldCount(); ++i)
                values << t.field(i).asString();
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }

    void removeAccount(int line) const
    {
        platform::db::Table t(folder(), QStringLiteral("REKENING.DB"));
        t.open();
        while (t.locate({QStringLiteral("No")}, {line}))
            t.deleteRecord();
    }

    // From now on every `change` ("INSERT" or "UPDATE") of the table's records whose `field` is
    // `value` fails, as a table engine error.
    void refuseChanges(const QString &table, const char *change, const QString &field, int value) const
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2(open->file(table).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
        const QByteArray sql =
            QStringLiteral("CREATE TRIGGER refused%1 BEFORE %1 ON records WHEN new.\"%2\" = %3 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(QString::fromLatin1(change), field)
                .arg(value)
                .toUtf8();
        const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
    }

private:
    shell::PayrollScreenForms savedForms_;
};
