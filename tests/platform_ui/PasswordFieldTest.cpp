/*
 * Checks that hidePassword masks a line edit with a chosen or default character while its real
 * text stays readable, and that fields with the same character share one style object.
 */
#include <gtest/gtest.h>

#include "platform/ui/PasswordField.h"

#include <QLineEdit>
#include <QStyle>

#include <memory>

using platform::ui::hidePassword;

namespace {

// Asks the style for the mask character, with the field passed along.
int shownCharacter(const QLineEdit &edit)
{
    return edit.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &edit);
}

} // namespace

TEST(PasswordField, HidesWhatIsTypedBehindTheGivenCharacterOrTheDefault)
{
    QLineEdit plain, stars;
    hidePassword(plain);
    hidePassword(stars, QLatin1Char('*'));
    for (QLineEdit *edit : {&plain, &stars}) {
        edit->setText(QStringLiteral("geheim"));
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_EQ(edit->text(), QStringLiteral("geheim"));
    }
    // "geheim" has six letters, hence six mask characters.
    EXPECT_EQ(plain.displayText(), QStringLiteral("######"));
    EXPECT_EQ(stars.displayText(), QStringLiteral("******"));
    EXPECT_EQ(shownCharacter(plain), int(platform::ui::PasswordCharacter.unicode()));
}

TEST(PasswordField, FieldsOfOneCharacterShareAStyleThatOutlivesEachField)
{
    auto first = std::make_unique<QLineEdit>();
    QLineEdit second;
    hidePassword(*first, QLatin1Char('*'));
    hidePassword(second, QLatin1Char('*'));
    EXPECT_EQ(first->style(), second.style());
    // A widget does not own the style set on it, so a style that died with the first field would
    // leave the second with a dangling pointer.
    first.reset();
    EXPECT_EQ(shownCharacter(second), int('*'));

    QLineEdit later;
    hidePassword(later, QLatin1Char('*'));
    EXPECT_EQ(later.style(), second.style());
}
