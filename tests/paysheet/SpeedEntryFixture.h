#pragma once

#include "PaySheetFixture.h"

#include "paysheet/logic/SpeedEntryDialogue.h"
#include "paysheet/logic/SpeedEntryFilters.h"

#include <QList>

class QProgressBar;

// The passes' questions and messages through the house's user-interface seam, as the speed-entry
// screen answers them, so that the ScriptedUi's transcript holds what they showed; the progress
// calls move the bar given.
class SeamDialogue final : public paysheet::SpeedEntryDialogue
{
public:
    explicit SeamDialogue(QProgressBar *progress = nullptr) : progress_(progress) {}

    void tell(paysheet::SpeedMessage kind, const QString &text) override;
    bool askYesNo(paysheet::SpeedMessage kind, const QString &text) override;
    QString inputBox(const QString &caption, const QString &prompt, const QString &defaultText) override;
    void showProgress(int maximum) override;
    void stepProgress() override;
    void hideProgress() override;

private:
    QProgressBar *progress_;
};

// The pay sheet's tables open and linked as the speed-entry screen finds them, without the
// screens; the passes ask through a SeamDialogue.
class SpeedEntryTest : public PaySheetTest
{
protected:
    // Five employees: 1 Anna (A, paid, Vroulik), 2 Ben (A, unpaid, Manlik), 3 Carl (B, paid,
    // Manlik), 4 Dawid (A, unpaid, Manlik), 5 Eben (O'Brien, paid, Manlik); every Volgnr 99.
    void addStaff();
    // The tables open, the master following the pay sheet, the termination rows open.
    void open();

    // Nommer of every pay-sheet record shown, in the current order, and their Volgnr.
    QList<int> shown();
    QList<int> shownVolgnr();
    // Nommer of every master record shown.
    QList<int> masterShown();

    bool filter(const paysheet::SpeedFilterBoxes &boxes)
    {
        return paysheet::applySpeedFilter(dm->Table16, dm->Table12, boxes, dialogue);
    }

    SeamDialogue dialogue;
};
