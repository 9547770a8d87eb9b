#pragma once

// The speed-entry screen opened as the pay sheet opens it, for the tests that drive the real
// screen.

#include "PaySheetFixture.h"

#include "paysheet/forms/Bstate.h"
#include "paysheet/forms/Spoed.h"

#include "data/logic/Unitdata.h"

#include "platform/db/Table.h"
#include "platform/ui/testing/TestSeam.h"

#include <QDialog>
#include <QPushButton>

#include <functional>

class SpeedScreenTest : public PaySheetTest
{
protected:
    // The transcript without the forms shown.
    static QStringList messages(const platform::ui::ScriptedUi &ui)
    {
        QStringList lines = ui.lines();
        lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("form ")); });
        return lines;
    }

    void SetUp() override
    {
        PaySheetTest::SetUp();
        TFormbstaat::showSpeedEntry = [](TFormbstaat &screen) { paysheet::showSpeedEntry(&screen); };
        TSpoedForm::today = [] { return QDate(2024, 3, 15); };
    }
    void TearDown() override
    {
        TFormbstaat::showSpeedEntry = nullptr;
        TSpoedForm::today = [] { return QDate::currentDate(); };
        PaySheetTest::TearDown();
    }

    // The pay sheet opened, the speed entry opened from it by the opener named ("SpoedSpeed1",
    // "Spoedinskrywings1", "SpeedentriesandLeave1" or "EnterLeaveButton"), during run inside it,
    // then "&Uitgang"; afterThat runs on the pay sheet once the speed entry is gone.
    void speedEntry(const QString &opener, const std::function<void(TSpoedForm &)> &during,
                    const std::function<void(TFormbstaat &)> &afterThat = {})
    {
        ui.onForm(QStringLiteral("TSpoedForm"), [&during](QDialog &dialog) {
            auto &form = static_cast<TSpoedForm &>(dialog);
            if (during)
                during(form);
            platform::ui::click(form, QStringLiteral("UitgangButton"));
        });
        run([&](TFormbstaat &screen) {
            if (opener == QLatin1String("EnterLeaveButton"))
                screen.EnterLeaveButton->click();
            else
                EXPECT_TRUE(screen.runMenuItem(opener));
            if (afterThat)
                afterThat(screen);
        });
    }

    void setPeriod(const QDate &begin, const QDate &end)
    {
        platform::db::Table periods(payroll, QStringLiteral("PERIODES.DB"));
        periods.open();
        ASSERT_TRUE(periods.locate({QStringLiteral("Periodenr")}, {1}));
        periods.edit();
        periods.fieldByName(QStringLiteral("Begindatum")).setAsDate(begin);
        periods.fieldByName(QStringLiteral("Einddatum")).setAsDate(end);
        periods.post();
    }

    // Every row gone, for the next case of a table.
    void emptyTables(const QStringList &tables) const
    {
        for (const QString &table : tables) {
            platform::db::Table t(payroll, table);
            t.open();
            while (!t.isEmpty()) {
                t.first();
                t.deleteRecord();
            }
        }
    }

    // Volgnr of the employees, by number.
    QList<int> sequence(const QList<int> &numbers) const
    {
        QList<int> volgnr;
        for (int n : numbers)
            volgnr << paySheetField(n, QStringLiteral("Volgnr")).toInt();
        return volgnr;
    }
};
