#pragma once

// Payrolls for the pay-run tests: a fresh payroll folder made current, the data module on it,
// the company paying monthly for the 2025 tax year in South Africa, and employees added with
// their pay sheet, master record and leave rows.

#include "payrun/logic/PayRun.h"
#include "support/PayrollFixture.h"

#include "platform/core/RegionalSettings.h"

#include <QDate>
#include <QVariant>

#include <map>

using Row = QList<std::pair<QString, QVariant>>;

// Records what the run shows on its bars.
struct RecordingBars : payrun::RunProgress
{
    void start(int max) override
    {
        maximum = max;
        ++starts;
    }
    void letMessagesThrough() override { ++painted; }
    void step(payrun::RunBar bar) override { ++steps[bar]; }
    int count(payrun::RunBar bar) const
    {
        const auto it = steps.find(bar);
        return it == steps.end() ? 0 : it->second;
    }

    int maximum = -1;
    int starts = 0;
    int painted = 0;
    std::map<payrun::RunBar, int> steps;
};

class PayRunFixture : public DataModuleTest
{
protected:
    // The day the tests run on: in the 2025 tax year, eight days before its end.
    static inline const QDate Today{2025, 2, 20};

    void SetUp() override;
    void TearDown() override;

    // A paid employee in work group "A": pay-sheet fields, master fields, and an age in years
    // on Today (the master's Ouderdom1).
    void addEmployee(int nommer, const Row &sheet = {}, const Row &master = {}, double age = 40);
    void addLeave(int nommer, const Row &values);
    // Changes fields of the pay-line definition of account no.
    void setAccount(int no, const Row &values);

    // The run over every paid employee, as the wizard's selection of the whole range leaves it.
    payrun::RunResult run(const payrun::RunOptions &options = {});
    payrun::RunResult run(const payrun::RunOptions &options, const payrun::TaxTableExchange &exchange);

    // Stored values, read afresh from the tables.
    double sheet(int nommer, const char *field) const;
    QVariant sheetValue(int nommer, const char *field) const;
    QString sheetText(int nommer, const char *field) const;
    double master(int nommer, const char *field) const;
    // Every stored value of every record, for comparing a table before and after.
    QStringList dump(const char *table) const;

    // The tax-table library the program ships, and the probe that answers what Probe.answer holds.
    static payrun::TaxTableExchange shipped();
    static payrun::TaxTableExchange probe();
    void probeAnswers(const QByteArray &bytes) const;
    QByteArray fileInPayroll(const char *name) const;

    RecordingBars bars;

private:
    QString previousFolder_;
    platform::core::RegionalSettings previousSettings_;
};
