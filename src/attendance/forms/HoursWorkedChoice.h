#pragma once

// The account-hours dialog "Select Accounts" of the speed entry's "Fill column with
// specific account hours": the user ticks earning lines 1 to 10 (captioned with the current pay-sheet
// record's Beskr1 to Beskr10) and "PieceWHrs" and presses "Combine". The dialog only collects the
// ticks; the speed-entry screen runs the pass (factor, question, UreGewerk) once it has closed.

#include <QDialog>
#include <QStringList>

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace attendance {

// The ticks: earning lines 1 to 10 and "PieceWHrs".
struct AccountTicks
{
    std::array<bool, 10> lines{};
    bool pieceWork = false;
};

} // namespace attendance

class TFormHoursWorkedChoice : public QDialog
{
    Q_OBJECT

public:
    // captions: the ten line boxes' captions (Beskr1 to Beskr10; missing ones are empty).
    explicit TFormHoursWorkedChoice(const QStringList &captions, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;                // "Choose which accounts to combine."
    std::array<QCheckBox *, 10> LineBoxes{}; // CheckBox1 to CheckBox10
    QCheckBox *CheckBox11 = nullptr;         // "PieceWHrs"
    QPushButton *BitBtn1 = nullptr;          // "Cancel" (Esc)
    QPushButton *BitBtn2 = nullptr;          // "Combine" (Enter)

    // The ticks as shown.
    attendance::AccountTicks ticks() const;
};

namespace attendance {

// The opener: the dialog shown modally and freed; the ticks after "Combine", nothing after Cancel
// or the title bar.
std::optional<AccountTicks> chooseAccountHours(QWidget *parent, const QStringList &captions);

} // namespace attendance
