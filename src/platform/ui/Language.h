#pragma once

#include "platform/core/Language.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

class QObject;
class QWidget;

namespace platform::ui {

// The one interface-language flag lives in platform core, so that code without widgets reads it.
using platform::core::english;
using platform::core::lang;
using platform::core::setEnglish;

// One replaced caption. name is a component's objectName, or empty for the window's own title;
// "Grid/Field" names the title of a data grid's column.
struct Caption
{
    QString name;
    QString text;
};

// A form's English step, one call in its constructor; does nothing in Afrikaans:
//     toEnglish(*this, {{"", "Select company to open"}, {"OKButton", "Open"}});
// Returns the names that were not found (also written to the log).
QStringList toEnglish(QWidget &form, std::initializer_list<Caption> captions);

// The same, whatever the language: for forms that show their English captions in both.
QStringList setCaptions(QWidget &form, std::initializer_list<Caption> captions);

// Sets one component's caption: window title, label, button, check box, group box, tab page,
// menu, action, or data-grid column. False when the component has no caption.
bool setCaption(QObject &component, const QString &text);

} // namespace platform::ui
