#pragma once

// Payrolls for the period posting: a monthly company in period 3 (April 2024) with periods 1 to
// 3 open, a logged-in paymaster, and the posting run through its command with a scripted user.

#include "PayRunFixture.h"

#include "payrun/logic/PeriodPosting.h"

#include <QVariantMap>

// Records what the posting shows on the screen.
struct RecordingScreen : payrun::PostingScreen
{
    void showProgress(int maximum) override { log << QStringLiteral("progress %1").arg(maximum); }
    void stepProgress() override { ++steps; }
    void hideProgress() override { log << QStringLiteral("progress hidden"); }
    void showStatus(const QString &text) override { log << QStringLiteral("status ") + text; }
    void hideStatus() override { log << QStringLiteral("status hidden"); }
    void suspendPhoto() override { ++suspended; }
    void restorePhoto() override { ++restored; }
    QStringList log;
    int steps = 0, suspended = 0, restored = 0;
};

class PeriodPostingRun : public PayRunFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    void addPeriod(int number, const QDate &begin, const QDate &end, const char *posted = "NEE",
                   const Row &more = {});
    void setPeriodPosted(int number, const char *posted);
    void removePeriodsAfter(int number);
    void removeEmployee(int nommer);
    // The posting through its command; the scripted answers are taken in order.
    payrun::PostingResult post(std::function<void()> beforeCommit = {});

    // Every row of a table as field -> value, stored values only.
    QList<QVariantMap> rows(const char *table) const;
    QList<QVariantMap> rowsOf(const char *table, const char *field, const QVariant &value) const;
    // The eight tables the posting writes, dumped.
    QStringList everything() const;

    RecordingScreen screen;
};
