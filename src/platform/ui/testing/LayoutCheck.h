#pragma once

// The layout check: what a clerk would see as a broken screen, found on a shown form.
//
//     form.show();                                   // at its own size, on the offscreen platform
//     EXPECT_EQ(platform::ui::checkLayout(form).lines(), QStringList{});
//     checkLayout(dlg, {.mayOverlap = {{"Memo1", "DBGrid1"}}});   // drawn over the grid on purpose
//
// Every visible widget below the form is looked at:
// - outside: a widget that does not lie wholly inside its parent's visible area (content that
//   scrolls is measured against the widget it scrolls in);
// - overlap: two visible sibling widgets that share a pixel (a label beside its field, never on it);
// - cut: a caption, button text, label, tab title, column title (measured bold, as the current
//   column shows it) or fixed-list item that the widget's font cannot show whole in the room the
//   widget gives it (an elided text is cut), and a window caption wider than its title bar can
//   show (titleBarWidth());
// - squeezed: an edit field, list box or spin box smaller than its font needs.
// Qt's own parts of a widget (names starting "qt_") are not compared with each other, but what
// they show is measured. Rectangles are in the form's coordinates.

#include <QList>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform::ui {

struct LayoutProblem
{
    enum class Kind
    {
        NotShown,
        Outside,
        Overlap,
        Cut,
        Squeezed,
    };
    Kind kind = Kind::NotShown;
    QString widget; // path of object names below the form, a class name and its text for unnamed ones
    QRect rect;
    QString other; // outside: the parent; overlap: the sibling; cut: the text
    QRect
        otherRect; // outside: the parent's visible area; overlap: the sibling; cut, squeezed: the room needed

    // "overlap: TabSheet6/QLabel "Betaalperiode" (9,9 180x20) with TabSheet6/DBComboBox3 (9,9 300x26)"
    QString line() const;
};

struct LayoutOptions
{
    QStringList mayCut;                        // object names whose text the form cuts on purpose
    QList<QPair<QString, QString>> mayOverlap; // object names of siblings drawn over one another
};

struct LayoutReport
{
    QString form; // its object name, else its class name
    QSize size;
    QList<LayoutProblem> problems;

    bool clean() const { return problems.isEmpty(); }
    // One line a problem, each starting with the form and its size: "SkepDlg 560x460: cut: ...".
    QStringList lines() const;
};

LayoutReport checkLayout(QWidget &form, const LayoutOptions &options = {});

} // namespace platform::ui
