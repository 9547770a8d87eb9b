// A workstation that posts a payroll's current period, for the crash tests:
//   payrun_posting_worker <payroll folder>
// posts as a paymaster answering Yes to every question, with 2025-02-20 as today, and prints
// "go" just before the posting begins. The pay sheets are reset inside the posting's unit, as
// the close does, without the clock card. Exits 0 once the period is posted.

#include "payrun/logic/PaySheetReset.h"
#include "payrun/logic/PeriodPosting.h"

#include "data/logic/PaySheetState.h"
#include "data/logic/SharedState.h"
#include "data/logic/Unitdata.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

struct Quiet : payrun::PostingScreen
{
    void showProgress(int) override {}
    void stepProgress() override {}
    void hideProgress() override {}
    void showStatus(const QString &) override {}
    void hideStatus() override {}
    void suspendPhoto() override {}
    void restorePhoto() override {}
};

struct NoProgress : payrun::ResetProgress
{
    void start(int, const QString &) override {}
    void step() override {}
    void finish() override {}
};

struct AlwaysYes : payrun::PostingDialogue
{
    void tell(payrun::PostingMessage, const QString &text) override
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
    bool askYesNo(payrun::PostingMessage, const QString &) override { return true; }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 2)
        return 2;
    try {
        data::resetSharedState();
        TFormdata dm;
        dm.setPayrollFolder(a[1]);
        dm.today = [] { return QDate(2025, 2, 20); };
        data::loadPayLineFlags(a[1]);
        Quiet screen;
        AlwaysYes dialogue;
        std::puts("go");
        std::fflush(stdout);
        NoProgress progress;
        const payrun::PostingOptions options{
            .accessLevel = 5, .user = QStringLiteral("Werker"), .beforeCommit = [&] {
                payrun::ResetPaySheetsForNewPeriod(dm, progress, false);
            }};
        const payrun::PostingResult result = payrun::postPeriod(dm, options, screen, dialogue);
        return result.outcome == payrun::PostingOutcome::Posted ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
