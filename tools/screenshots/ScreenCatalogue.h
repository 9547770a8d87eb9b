#pragma once

// Every landed form, in each of its states and pages, shown as a clerk sees it: the pictures of
// korvel-screenshots and the layout test over all forms both walk this list. A new form adds its
// screens here, so that it is pictured and checked with the rest.
//
//     screens::showEveryScreen(/*english=*/false, [](const screens::Screen &s) {
//         s.window.grab().save(s.name + ".png");
//     });

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace screens {

struct Screen
{
    QString name;    // the picture's name: "SkepDlg-6-Periodes"
    QWidget &window; // shown, at its own size
    // The size the form is given, 0 for a side that is the form's own choice.
    QSize specified;
    // What the form cuts or draws over something else on purpose (object names).
    QStringList mayCut;
    QList<QPair<QString, QString>> mayOverlap;
};

// Shows each screen in turn in the language given and calls `look` while it is shown. The screens
// run in a home folder of their own, also the program folder, made by the installation step and
// holding the payrolls LONE2026 ("Plaas Een (Edms) Bpk", user Anna) and NUUT (a fresh copy of the
// template set): nothing of an installation is read or changed. The home folder, program folder,
// current folder, MainForm and Formdata are put back afterwards; the interface language stays as
// asked. A message that a form shows unasked is answered by its first button and returned, with
// the screen it came from.
QStringList showEveryScreen(bool english, const std::function<void(const Screen &)> &look);

} // namespace screens
