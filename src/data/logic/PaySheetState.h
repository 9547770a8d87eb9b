#pragma once

// State of the pay sheet shared by the screens of every subsystem and the data module.
// One thread reads and writes it, as the screens do.

#include <QString>

#include <array>
#include <stdexcept>

namespace data {

// Per pay-sheet line 1 to 20 (1-10 earnings, 11-20 deductions), from the line's account.
struct PayLineFlag
{
    int money = 0; // 1 when paid in money (Natura 1), else 0 (in kind or employer contribution)
    int fixed = 0; // Vaste of the account
};

struct PayLineText
{
    QString description; // Beskrywing
    QString unit;        // Eenh
    QString code;        // Kode, the certificate code
};

// Twenty entries addressed by line number 1 to 20.
template <typename T> class PayLineArray
{
public:
    T &operator[](int line) { return items_.at(index(line)); }
    const T &operator[](int line) const { return items_.at(index(line)); }
    void reset() { items_.fill(T{}); }

private:
    static size_t index(int line)
    {
        if (line < 1 || line > 20)
            throw std::out_of_range("pay line out of range");
        return size_t(line - 1);
    }
    std::array<T, 20> items_{};
};

struct PaySheetState
{
    // True while the pay-sheet screen exists.
    bool PaySheetOpen = false;
    // Period bounds of the transaction filter of the detail report's transactions.
    int FilterBeginPeriod = 0;
    int FilterEndPeriod = 0;
    // Bits 1, 2, 4 and 8 choose the leave-hour base of the pay-sheet record (0: hours worked).
    int PieceWorkOptions = 0;
    // True while the labour-costing screen is open; its ten earning-line tick boxes.
    bool LabourCosting = false;
    std::array<bool, 10> LabourCostingLines{};
    // Per pay line, from the line's account (loadPayLineFlags).
    PayLineArray<PayLineFlag> PayLineFlags;
    PayLineArray<PayLineText> PayLineTexts;

    void reset() { *this = PaySheetState{}; }
};

inline PaySheetState paySheetState;

// Fills PayLineFlags and PayLineTexts of paySheetState from accounts 1 to 20 of REKENING in the
// payroll folder; a line whose account is missing gets no money flag and empty texts.
void loadPayLineFlags(const QString &payrollFolder);

} // namespace data
