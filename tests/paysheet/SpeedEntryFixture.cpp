/*
 * Carries the questions of the speed-entry passes to the scripted user interface and prepares the
 * tables those passes work on. A pass calls the dialogue, which turns the call into a request to
 * the seam and hands the answer back; progress goes to a bar only when one was given. A test adds
 * its employees first, then opens and links the tables, and reads the result as lists of field
 * values in the order shown.
 */
#include "SpeedEntryFixture.h"

#include "platform/ui/Seam.h"

#include <QProgressBar>

#include <algorithm>

namespace {

// Follows the dataset's present filter and order. It ends on the first record and not where it
// began, so a caller that cares about the current record must set it again.
QList<int> numbers(platform::db::Dataset &d, const char *field)
{
    QList<int> out;
    for (d.first(); !d.eof(); d.next())
        out << d.fieldByName(QString::fromUtf8(field)).asInteger();
    d.first();
    return out;
}

// The two lists of message kinds name the same kinds in the same order.
platform::ui::MessageKind kindOf(paysheet::SpeedMessage kind)
{
    // The cast is right only while both enumerations give a kind the same value; the build stops
    // if Confirmation differs between them.
    static_assert(int(paysheet::SpeedMessage::Confirmation) == int(platform::ui::MessageKind::Confirmation));
    return static_cast<platform::ui::MessageKind>(kind);
}

} // namespace

void SeamDialogue::tell(paysheet::SpeedMessage kind, const QString &text)
{
    platform::ui::ask({.kind = kindOf(kind), .text = text});
}

// Whatever answer is not Yes counts as a refusal.
bool SeamDialogue::askYesNo(paysheet::SpeedMessage kind, const QString &text)
{
    return platform::ui::ask({.kind = kindOf(kind), .text = text, .buttons = platform::ui::Buttons::YesNo}) ==
           platform::ui::Answer::Yes;
}

QString SeamDialogue::inputBox(const QString &caption, const QString &prompt, const QString &defaultText)
{
    return platform::ui::inputBox(caption, prompt, defaultText);
}

void SeamDialogue::showProgress(int maximum)
{
    if (!progress_)
        return;
    progress_->setRange(0, maximum);
    progress_->setValue(0);
    progress_->show();
}

void SeamDialogue::stepProgress()
{
    // Held at the maximum, so extra steps leave the bar full.
    if (progress_)
        progress_->setValue(std::min(progress_->value() + 1, progress_->maximum()));
}

void SeamDialogue::hideProgress()
{
    if (progress_)
        progress_->hide();
}

void SpeedEntryTest::addStaff()
{
    // O'Brien puts an apostrophe in a value to filter on. Volgnr 99 lies beyond what numbering
    // five records can give, so a record that was not renumbered stands out.
    const struct
    {
        int nommer;
        const char *naam, *werkspan, *betaal, *geslag;
    } staff[] = {{1, "Anna", "A", "Betaal", "Vroulik"},
                 {2, "Ben", "A", "Betaal nie", "Manlik"},
                 {3, "Carl", "B", "Betaal", "Manlik"},
                 {4, "Dawid", "A", "Betaal nie", "Manlik"},
                 {5, "Eben", "O'Brien", "Betaal", "Manlik"}};
    for (const auto &s : staff) {
        const QString werkspan = QString::fromUtf8(s.werkspan), geslag = QString::fromUtf8(s.geslag);
        addEmployee(s.nommer, QString::fromUtf8(s.naam),
                    {{QStringLiteral("Werkspan"), werkspan},
                     {QStringLiteral("Betaal"), QString::fromUtf8(s.betaal)},
                     {QStringLiteral("Geslag"), geslag},
                     {QStringLiteral("Volgnr"), 99}},
                    true, {{QStringLiteral("Werkspan"), werkspan}, {QStringLiteral("Geslag"), geslag}});
    }
}

void SpeedEntryTest::open()
{
    openTables();
    // The link needs both tables open, so it follows openTables; going to the first record comes
    // last, when the master can already follow.
    dm->linkEmployeeMasterToPaySheet();
    dm->TableOntslag.open();
    dm->Table16.first();
}

QList<int> SpeedEntryTest::shown()
{
    return numbers(dm->Table16, "Nommer");
}

QList<int> SpeedEntryTest::shownVolgnr()
{
    return numbers(dm->Table16, "Volgnr");
}

QList<int> SpeedEntryTest::masterShown()
{
    return numbers(dm->Table12, "Nommer");
}
