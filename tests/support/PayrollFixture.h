#pragma once

#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace fixture {

// The home folder's template set, made once by the installation step.
QString templateHome();

// A payroll folder copied from the template set, in a temporary folder of its own.
QString makePayroll(const QTemporaryDir &dir);

} // namespace fixture

// A data module pointed at a fresh payroll folder.
class DataModuleTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Appends one row to a table of the payroll through a table object of its own.
    void addRow(const QString &table, const QList<std::pair<QString, QVariant>> &values);

    // Sets fields of the company record (the first record, made when there is none).
    void setCompany(const QList<std::pair<QString, QVariant>> &values);

    QTemporaryDir dir;
    QString payroll;
    std::unique_ptr<TFormdata> dm;
};
