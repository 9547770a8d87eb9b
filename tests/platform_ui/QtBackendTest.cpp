/*
 * Runs the real Qt message and input boxes and checks what the user would see and what the caller
 * gets back. The functions that show a box block until it closes, so each test first queues an
 * action with whenShown; that action runs inside the box's own event loop, copies what it finds
 * into local variables and presses a button. The checks on those copies follow once the call has
 * returned.
 */
#include <gtest/gtest.h>

#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/LayoutCheck.h"
#include "support/QtPrint.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace platform::ui;

namespace {

// Acts on the modal window the real implementation shows, once its loop runs.
void whenShown(std::function<void(QWidget &)> act)
{
    // Must be queued before the blocking call, since nothing after that call runs until the box
    // closes. The action has to close the box, or the call does not return. Without an active
    // modal window the action is skipped.
    QTimer::singleShot(0, [act] {
        if (QWidget *modal = QApplication::activeModalWidget())
            act(*modal);
    });
}

} // namespace

TEST(QtBackend, MessageBoxShowsOutsideTextPlainWithItsButtonsAndDefault)
{
    QString text, caption;
    // Starts as the opposite of what is expected, so the later check passes only if the format was
    // really read from the box.
    Qt::TextFormat format = Qt::RichText;
    QStringList buttons;
    QString defaultButton;
    whenShown([&](QWidget &w) {
        auto &box = dynamic_cast<QMessageBox &>(w);
        text = box.text();
        caption = box.windowTitle();
        format = box.textFormat();
        for (QAbstractButton *b : box.buttons())
            buttons << b->text().remove('&');
        defaultButton = box.defaultButton()->text().remove('&');
        box.button(QMessageBox::No)->click();
    });
    const Answer answer = ask({.kind = MessageKind::Confirmation,
                               .text = "<b>O'Brien</b> ?",
                               .caption = "Bevestig",
                               .buttons = Buttons::YesNoCancel,
                               .defaultAnswer = Answer::No});
    EXPECT_EQ(answer, Answer::No);
    EXPECT_EQ(text, "<b>O'Brien</b> ?");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(caption, "Bevestig");
    // The order of the buttons in the box depends on the platform's style, so the names are sorted
    // before they are compared.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Cancel", "No", "Yes"}));
    EXPECT_EQ(defaultButton, "No");
}

// The result is optional: OK on an emptied field gives an empty string, while Cancel gives no
// value. A caller can therefore tell "cleared" from "changed my mind".
TEST(QtBackend, InputQuestionTellsCancelFromAnEmptyAnswer)
{
    QString prompt;
    whenShown([&](QWidget &w) {
        prompt = w.findChild<QLabel *>()->text();
        EXPECT_EQ(w.findChild<QLabel *>()->textFormat(), Qt::PlainText);
        // The default must already be in the field; it is then cleared, so that a returned "9.00"
        // would show the answer was ignored.
        EXPECT_EQ(w.findChild<QLineEdit *>()->text(), "9.00");
        w.findChild<QLineEdit *>()->setText("");
        w.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_EQ(inputQuery("Ure gewerk", "Lees die verlangde ure gewerk in", "9.00"), QString(""));
    EXPECT_EQ(prompt, "Lees die verlangde ure gewerk in");

    whenShown([](QWidget &w) {
        EXPECT_EQ(w.findChild<QLineEdit *>()->echoMode(), QLineEdit::Password);
        w.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(inputPassword("Input", "Enter Password"), std::nullopt);
}

TEST(QtBackend, BoxesAreWideEnoughForTheirCaptionAndText)
{
    // Short texts under the program's title were cut to "Korv... Lone" by the title bar.
    const struct
    {
        MessageKind kind;
        QString text;
        QString caption;
    } boxes[] = {
        {MessageKind::Plain, "Auto backup complete", "Korvel Lone"},
        {MessageKind::Error, "Invalid password", "Korvel Lone"},
        {MessageKind::Warning, "Geen firma naam is gespesifiseer nie - stel reg", "Korvel Lone"},
        {MessageKind::Information, "Done", "Skep van 'n nuwe loonstelsel"},
    };
    for (const auto &b : boxes) {
        QStringList problems;
        int width = 0;
        whenShown([&](QWidget &w) {
            width = w.width();
            // Measured before the click, while the box is still shown, because checkLayout reports
            // a hidden form as a problem.
            problems = checkLayout(w).lines();
            dynamic_cast<QMessageBox &>(w).button(QMessageBox::Ok)->click();
        });
        ask({.kind = b.kind, .text = b.text, .caption = b.caption});
        // The box must be at least as wide as its caption needs, even where the text is as short
        // as "Done".
        EXPECT_GE(width, titleBarWidth(b.caption)) << b.text.toStdString();
        EXPECT_EQ(problems, QStringList()) << b.text.toStdString();
    }

    int width = 0;
    // The input box has a layout of its own, so its width is checked separately, with a caption
    // much longer than its prompt.
    whenShown([&](QWidget &w) {
        width = w.width();
        w.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    });
    inputQuery("Firma naam van die nuwe loonstelsel", "Firma naam");
    EXPECT_GE(width, titleBarWidth("Firma naam van die nuwe loonstelsel"));
}

TEST(QtBackend, TitleBarRoomGrowsWithTheCaptionAndLeavesRoomForTheButtons)
{
    const int empty = titleBarWidth(QString());
    EXPECT_GE(empty, 100); // icon and buttons
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QString caption = "Korvel Lone";
    // The advance is taken in bold, the wider case. The total has to exceed the empty bar plus the
    // text, which leaves some space around the caption.
    EXPECT_GT(titleBarWidth(caption), empty + QFontMetrics(bold).horizontalAdvance(caption));
}
