/*
 * Masks a line edit by switching it to password echo and giving it a proxy style that answers Qt's
 * query for the mask character.
 */
#include "platform/ui/PasswordField.h"

#include <QCoreApplication>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>

namespace platform::ui {

namespace {

class PasswordCharacterStyle : public QProxyStyle
{
public:
    explicit PasswordCharacterStyle(QChar shown) : shown_(shown) {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return shown_.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar shown_;
};

QStyle *styleShowing(QChar shown)
{
    // One style per character, made on first use. QPointer becomes null once a style is deleted,
    // so a later call makes a new one.
    static QHash<char16_t, QPointer<QStyle>> styles;
    QPointer<QStyle> &style = styles[shown.unicode()];
    if (!style) {
        style = new PasswordCharacterStyle(shown);
        // QWidget::setStyle() does not take ownership, so the application object is made the
        // owner.
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace

void hidePassword(QLineEdit &edit, QChar shown)
{
    edit.setEchoMode(QLineEdit::Password);
    edit.setStyle(styleShowing(shown));
}

} // namespace platform::ui
