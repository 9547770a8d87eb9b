#pragma once

#include "UifPayrollFixture.h"

#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Window.h"

#include <QDate>

// A payroll with twelve monthly periods from March 2022, no month rows, and the pay lines: line 1
// subject to UIF, line 2 not, line 12 with the ceiling 17712.
class Ui19Fixture : public UifPayroll
{
protected:
    void SetUp() override
    {
        UifPayroll::SetUp();
        empty(QStringLiteral("PERIODES.DB"));
        for (int period = 1; period <= 12; ++period) {
            const QDate begin = QDate(2022, 3, 1).addMonths(period - 1);
            this->period(period, begin, begin.addMonths(1).addDays(-1));
        }
        empty(QStringLiteral("Rekon.db"));
        for (int line = 1; line <= 10; ++line)
            payLine(line, line == 1 ? 1 : 0);
        payLine(12, 0, 17712);
    }

    void empty(const QString &table) const
    {
        platform::db::Table t(folder(), table);
        t.open();
        t.deleteWhere(platform::db::Filter());
    }
    void period(int number, const QDate &begin, const QDate &end) const
    {
        addRow(QStringLiteral("PERIODES.DB"), {{QStringLiteral("Periodenr"), number},
                                               {QStringLiteral("Begindatum"), begin},
                                               {QStringLiteral("Einddatum"), end}});
    }
    void monthRow(const QString &month, int start, int end) const
    {
        addRow(QStringLiteral("Rekon.db"), {{QStringLiteral("Month"), month},
                                            {QStringLiteral("StartPer"), start},
                                            {QStringLiteral("EndPer"), end}});
    }
    void employee(int number, const QString &registration = QStringLiteral("Geregistreer"),
                  const Values &more = {}) const
    {
        Values values{{QStringLiteral("Nommer"), number},
                      {QStringLiteral("Van & voorletters"), QStringLiteral("Werker %1").arg(number)},
                      {QStringLiteral("WVF"), registration},
                      {QStringLiteral("Aktief"), QStringLiteral("Aktief")}};
        values << more;
        addRow(QStringLiteral("AANSTEL.DB"), values);
    }
    void posted(int number, int period, double days, double hours) const
    {
        addRow(QStringLiteral("Bstaat1.DB"), {{QStringLiteral("Nommer"), number},
                                              {QStringLiteral("Periode"), period},
                                              {QStringLiteral("Hoev1"), days},
                                              {QStringLiteral("UreGewerk"), hours}});
    }
    void spell(int number, const QDate &start, const QDate &end, const QString &reasons) const
    {
        addSpell(number, start, end, {{QStringLiteral("RedeVirOntslag"), reasons}});
    }
    void deeltal(const QString &value) const
    {
        platform::ini::IniFile(open->file(QStringLiteral("RESET.INI")))
            .writeString(QStringLiteral("RESET"), QStringLiteral("DEELTAL"), value);
    }

    // The dialog on "New UI19 Report".
    std::unique_ptr<TTabbedJoernaalDlg> ui19Dialog() const
    {
        auto dialog = showDialog(6);
        dialog->PageControl1->setCurrentWidget(dialog->TabSheet6);
        return dialog;
    }
    // "CALC" on a new dialog; the dialog stays for what the test reads of it.
    std::unique_ptr<TTabbedJoernaalDlg> calculate() const
    {
        auto dialog = ui19Dialog();
        dialog->BitBtn39Click();
        return dialog;
    }

    struct Row
    {
        int number, year;
        QString month;
        double remuneration, hours;
        QString contributor, reasonCode;
        bool operator==(const Row &) const = default;
        friend void PrintTo(const Row &r, std::ostream *out)
        {
            *out << r.number << " " << r.year << " " << r.month.toStdString() << " " << r.remuneration << " "
                 << r.hours << " " << r.contributor.toStdString() << " '" << r.reasonCode.toStdString()
                 << "'";
        }
    };
    // The schedule in the order it was written.
    QList<Row> schedule() const
    {
        platform::db::Table t(folder(), QStringLiteral("UI19_schedule.db"));
        t.open();
        QList<Row> rows;
        for (t.first(); !t.eof(); t.next())
            rows << Row{t.fieldByName(QStringLiteral("KL_Nom")).asInteger(),
                        t.fieldByName(QStringLiteral("Year")).asInteger(),
                        t.fieldByName(QStringLiteral("Month")).asString(),
                        t.fieldByName(QStringLiteral("Renumeration")).asFloat(),
                        t.fieldByName(QStringLiteral("Hours")).asFloat(),
                        t.fieldByName(QStringLiteral("Contributor")).asString(),
                        t.fieldByName(QStringLiteral("ReasonCode")).asString()};
        return rows;
    }
    // Every record of a table, every field as text.
    QStringList dump(const QString &table) const
    {
        platform::db::Table t(folder(), table);
        t.open();
        QStringList lines;
        for (t.first(); !t.eof(); t.next()) {
            QStringList values;
            for (int field = 0; field < t.fieldCount(); ++field)
                values << t.field(field).asString();
            lines << values.join(QLatin1Char('|'));
        }
        return lines;
    }
    QList<QStringList> dumps() const
    {
        return {dump(QStringLiteral("UI19_schedule.db")), dump(QStringLiteral("AANSTEL.DB")),
                dump(QStringLiteral("FIRMA.DB"))};
    }
};
