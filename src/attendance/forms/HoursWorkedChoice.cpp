#include "attendance/forms/HoursWorkedChoice.h"

#include "platform/ui/Seam.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TFormHoursWorkedChoice::TFormHoursWorkedChoice(const QStringList &captions, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormHoursWorkedChoice"));
    // English in both interface languages.
    setWindowTitle(QStringLiteral("Select Accounts"));
    setMinimumWidth(320); // room for the title

    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Choose which accounts to combine."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);

    auto *group = new QGroupBox(QStringLiteral("Earnings accounts"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *boxes = new QGridLayout(group);
    for (int i = 0; i < 10; ++i) {
        auto *box = new QCheckBox(i < captions.size() ? captions[i] : QString(), group);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        boxes->addWidget(box, i % 5, i / 5);
        LineBoxes[size_t(i)] = box;
    }
    CheckBox11 = new QCheckBox(QStringLiteral("PieceWHrs"), group);
    CheckBox11->setObjectName(QStringLiteral("CheckBox11"));
    boxes->addWidget(CheckBox11, 5, 0);
    layout->addWidget(group);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn2 = new QPushButton(QStringLiteral("Combine"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setDefault(true);
    BitBtn1 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);

    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

attendance::AccountTicks TFormHoursWorkedChoice::ticks() const
{
    attendance::AccountTicks t;
    for (size_t i = 0; i < t.lines.size(); ++i)
        t.lines[i] = LineBoxes[i]->isChecked();
    t.pieceWork = CheckBox11->isChecked();
    return t;
}

namespace attendance {

std::optional<AccountTicks> chooseAccountHours(QWidget *parent, const QStringList &captions)
{
    auto form = std::make_unique<TFormHoursWorkedChoice>(captions, parent);
    if (platform::ui::showModal(*form) != QDialog::Accepted)
        return std::nullopt;
    return form->ticks();
}

} // namespace attendance
