#pragma once

// What the UIF tests set and read on an open payroll: the pay lines' UIF percentages, history
// rows, employee and company fields, and rows marked on a grid.

#include "ReturnsFixture.h"

#include "platform/db/Table.h"
#include "platform/ui/DbGrid.h"

#include <QApplication>
#include <QDate>
#include <QMouseEvent>

class UifPayroll : public ReturnsFixture
{
protected:
    // A pay line of REKENING with its UIF percentage and ceiling, made when the line has none.
    void payLine(int line, double percent, double ceiling = 0) const
    {
        platform::db::Table t(folder(), QStringLiteral("REKENING.DB"));
        t.open();
        if (t.locate({QStringLiteral("No")}, {line}))
            t.edit();
        else {
            t.append();
            t.fieldByName(QStringLiteral("No")).setAsInteger(line);
        }
        t.fieldByName(QStringLiteral("WVF")).setAsFloat(percent);
        t.fieldByName(QStringLiteral("Plafon")).setAsFloat(ceiling);
        t.post();
    }

    void history(int klok, int period, int account, double debit, double credit) const
    {
        addRow(QStringLiteral("Trsaksie.DB"), {{QStringLiteral("Klok"), klok},
                                               {QStringLiteral("Periode"), period},
                                               {QStringLiteral("Rekening"), account},
                                               {QStringLiteral("Debiet"), debit},
                                               {QStringLiteral("Krediet"), credit}});
    }

    QVariant employeeField(int number, const QString &field) const
    {
        platform::db::Table t(folder(), QStringLiteral("AANSTEL.DB"));
        t.open();
        if (!t.locate({QStringLiteral("Nommer")}, {number}))
            return QStringLiteral("<no employee>");
        return t.fieldByName(field).value();
    }
    double money(int number, const QString &field) const { return employeeField(number, field).toDouble(); }
    QVariant companyField(const QString &field) const
    {
        platform::db::Table t(folder(), QStringLiteral("FIRMA.DB"));
        t.open();
        t.first();
        return t.fieldByName(field).value();
    }

    // Ctrl+clicks on rows of a grid.
    static void mark(platform::ui::DbGrid *grid, const QList<int> &rows)
    {
        QApplication::processEvents(); // the grid shown and laid out
        for (int row : rows) {
            const QPoint at = grid->visualRect(grid->datasetModel()->index(row, 1)).center();
            QWidget *view = grid->viewport();
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                  Qt::ControlModifier);
                QApplication::sendEvent(view, &event);
            }
            QApplication::processEvents();
        }
    }
};
