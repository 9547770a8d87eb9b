#include <gtest/gtest.h>

#include "platform/ui/Seam.h"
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
    QTimer::singleShot(0, [act] {
        if (QWidget *modal = QApplication::activeModalWidget())
            act(*modal);
    });
}

} // namespace

TEST(QtBackend, MessageBoxShowsOutsideTextPlainWithItsButtonsAndDefault)
{
    QString text, caption;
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
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Cancel", "No", "Yes"}));
    EXPECT_EQ(defaultButton, "No");
}

TEST(QtBackend, InputQuestionTellsCancelFromAnEmptyAnswer)
{
    QString prompt;
    whenShown([&](QWidget &w) {
        prompt = w.findChild<QLabel *>()->text();
        EXPECT_EQ(w.findChild<QLabel *>()->textFormat(), Qt::PlainText);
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
