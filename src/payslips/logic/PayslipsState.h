#pragma once

// State the payslip commands share between their steps.

#include <QString>

namespace payslips {

struct PayslipsState
{
    QString printPort = QStringLiteral("LPT1"); // PrintPort: "LPT1" or "LPT2"
    int statementOnPage = 1;                    // StatementOnPage: A6 position 1 to 4
};

PayslipsState &payslipsState();

} // namespace payslips
