/*
 * Walks the widget tree of a shown form and reports what a user could not see whole: widgets
 * reaching out of their parent, siblings lying over each other, texts without enough room and
 * fields that are too small. checkLayout() makes a Checker, whose run() settles pending layouts,
 * checks the title bar and then lets visit() recurse from the form, carrying down the area that is
 * still visible. The text checks ask the widget's own style how much room it leaves and compare
 * that with the measured text, so results follow the style and fonts in use. Findings gather in
 * one list, which LayoutReport turns into lines.
 */
#include "platform/ui/testing/LayoutCheck.h"

#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QScrollArea>
#include <QSizeGrip>
#include <QSplitterHandle>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>

#include <cmath>
#include <optional>

namespace platform::ui {

namespace {

// Position then size, as in "(10,20 80x16)".
QString rectText(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString kindName(LayoutProblem::Kind kind)
{
    switch (kind) {
    case LayoutProblem::Kind::NotShown:
        return QStringLiteral("not shown");
    case LayoutProblem::Kind::Outside:
        return QStringLiteral("outside");
    case LayoutProblem::Kind::Overlap:
        return QStringLiteral("overlap");
    case LayoutProblem::Kind::Cut:
        return QStringLiteral("cut");
    case LayoutProblem::Kind::Squeezed:
        return QStringLiteral("squeezed");
    }
    return {};
}

// Qt gives the helper widgets it creates names such as "qt_scrollarea_viewport". They are left out
// of paths and overlap tests, but visit() still walks through them to reach the form's own
// widgets.
bool isInternal(const QWidget *w)
{
    return w->objectName().startsWith(QLatin1String("qt_"));
}

// Widgets whose children are Qt's own parts of them, not the form's.
bool isLeaf(const QWidget *w)
{
    // QScrollArea is itself a QAbstractScrollArea, so it must be ruled out before the test below:
    // its content belongs to the form and has to be visited.
    if (qobject_cast<const QScrollArea *>(w))
        return false;
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLabel *>(w) ||
           qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSlider *>(w) ||
           qobject_cast<const QProgressBar *>(w) || qobject_cast<const QTabBar *>(w) ||
           qobject_cast<const QMenuBar *>(w) || qobject_cast<const QAbstractScrollArea *>(w) ||
           qobject_cast<const QSizeGrip *>(w) || qobject_cast<const QRubberBand *>(w) ||
           qobject_cast<const QSplitterHandle *>(w) || qobject_cast<const QCalendarWidget *>(w);
}

// True for the viewport of a scroll area: what lies in it scrolls, so it may reach past it.
bool scrolls(const QWidget *w)
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget());
    return area && area->viewport() == w;
}

QString shownText(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (const auto *box = qobject_cast<const QGroupBox *>(w))
        return box->title();
    return {};
}

// Falls back on the class name and the start of the text, so that an unnamed widget can still be
// found: QLabel "Hours worked". Texts over 40 characters are shortened.
QString nameOf(const QWidget *w)
{
    if (!w->objectName().isEmpty() && !isInternal(w))
        return w->objectName();
    QString name = QString::fromLatin1(w->metaObject()->className());
    const QString text = shownText(w).simplified();
    if (!text.isEmpty())
        name += QStringLiteral(" \"") + (text.size() > 40 ? text.left(40) + QStringLiteral("...") : text) +
                QLatin1Char('"');
    return name;
}

// "PageControl1/TabSheet6/DBComboBox3": the way down from the form, without Qt's own parts.
QString pathOf(const QWidget *w, const QWidget *form)
{
    // Only the widget itself may show its text; ancestors appear by object name or class alone,
    // and the form is left out.
    QStringList parts;
    parts.prepend(nameOf(w));
    for (const QWidget *p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (!isInternal(p))
            parts.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                                    : p->objectName());
    return parts.join(QLatin1Char('/'));
}

// The style options of a widget, which each widget class fills in a protected member.
template <class Widget, class Option> Option optionOf(const Widget *w)
{
    // The derived struct exists only to name the protected member. The using-declaration leaves it
    // a member of Widget, so the pointer can be applied to a plain Widget without a cast.
    struct Access : Widget
    {
        using Widget::initStyleOption;
    };
    Option option;
    (w->*(&Access::initStyleOption))(&option);
    return option;
}

// Separate from optionOf() because the tab bar's initStyleOption() also takes the index of the
// tab.
QStyleOptionTab tabOption(const QTabBar *bar, int index)
{
    struct Access : QTabBar
    {
        using QTabBar::initStyleOption;
    };
    QStyleOptionTab option;
    (bar->*(&Access::initStyleOption))(&option, index);
    return option;
}

// An exact fit passes; one pixel too many in either direction fails.
bool fits(const QSize &need, const QRect &room)
{
    return need.width() <= room.width() && need.height() <= room.height();
}

// Serves a single run: problems_ is not cleared between runs, and the form and options are held by
// reference, so both must outlive the object.
class Checker
{
public:
    Checker(QWidget &form, const LayoutOptions &options) : form_(form), options_(options) {}

    QList<LayoutProblem> run()
    {
        // Layouts are recalculated through posted events. Without this, a form changed just before
        // the check would be measured with its old geometry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The children of a hidden form are not visible either, so visit() would skip them and the
        // report would look free of problems. A hidden form therefore yields this one finding.
        if (!form_.isVisible()) {
            add({LayoutProblem::Kind::NotShown, nameOf(&form_), form_.rect(), {}, {}});
            return problems_;
        }
        checkCaption();
        visit(&form_, form_.rect());
        return problems_;
    }

private:
    void add(LayoutProblem problem) { problems_ << std::move(problem); }

    // Brings widgets at different depths into one coordinate system; mapTo() needs the form to be
    // an ancestor of w, or w itself.
    QRect inForm(const QWidget *w) const { return QRect(w->mapTo(&form_, QPoint(0, 0)), w->size()); }

    // Excuses Cut findings only, by object name. Squeezed, Outside and Overlap do not ask it.
    bool mayCut(const QWidget *w) const { return options_.mayCut.contains(w->objectName()); }

    bool mayOverlap(const QWidget *a, const QWidget *b) const
    {
        // A pair counts in either order, since visit() meets siblings in child order and not in
        // the order the options name them.
        for (const auto &[first, second] : options_.mayOverlap)
            if ((a->objectName() == first && b->objectName() == second) ||
                (a->objectName() == second && b->objectName() == first))
                return true;
        return false;
    }

    // Stores the text in `other` and the size it needs in the second rectangle, placed at the
    // widget's own corner. The exemption is tested here, so the callers need not do it.
    void cut(const QWidget *w, const QString &text, const QSize &need)
    {
        if (mayCut(w))
            return;
        const QRect at = inForm(w);
        add({LayoutProblem::Kind::Cut, pathOf(w, &form_), at, text, QRect(at.topLeft(), need)});
    }

    void checkCaption()
    {
        // Embedded widgets, frameless windows, splash screens, popups and tooltips have no title
        // bar to measure, and an empty caption needs no room.
        const Qt::WindowFlags flags = form_.windowFlags();
        const Qt::WindowType type = form_.windowType();
        if (!form_.isWindow() || form_.windowTitle().isEmpty() || flags.testFlag(Qt::FramelessWindowHint) ||
            type == Qt::SplashScreen || type == Qt::Popup || type == Qt::ToolTip)
            return;
        const int need = titleBarWidth(form_.windowTitle());
        // A caption 200 pixels wide needs 382, so a form 350 wide is reported and one of 382
        // passes.
        if (form_.width() < need && !mayCut(&form_))
            add({LayoutProblem::Kind::Cut, nameOf(&form_) + QStringLiteral(" (caption)"), form_.rect(),
                 form_.windowTitle(), QRect(0, 0, need, form_.height())});
    }

    // `area`: what of w can be seen, in the form's coordinates.
    void visit(QWidget *w, const QRect &area)
    {
        // The widget's own text is checked before the leaf test, so that leaves such as labels and
        // buttons are measured too.
        checkTexts(w);
        // The form itself is walked even if its class counts as a leaf. Tables and trees are
        // leaves as well, and their column titles are checked here because the descent ends.
        if (isLeaf(w) && w != &form_) {
            checkHeaders(w);
            return;
        }
        QList<QWidget *> shown;
        for (QObject *o : w->children()) {
            auto *child = qobject_cast<QWidget *>(o);
            // A child window has its own place on the screen and is no part of this layout. Hidden
            // children are skipped, so of a tab widget only the page in front is checked; a caller
            // must bring up the others in turn.
            if (!child || child->isWindow() || !child->isVisible())
                continue;
            shown << child;
        }
        const bool scrolled = scrolls(w);
        for (QWidget *child : shown) {
            const QRect at = inForm(child);
            // A widget without area shows nothing that could be lost, so it is not reported.
            if (!scrolled && !at.isEmpty() && !area.contains(at))
                add({LayoutProblem::Kind::Outside, pathOf(child, &form_), at, pathOf(w, &form_), area});
            // Below a viewport the child's whole rectangle becomes the new area, because the user
            // can scroll to it. Elsewhere the area shrinks: in a 400x300 form, a child at (350,10)
            // sized 100x20 is reported and passes on (350,10 50x20), so its own children are
            // judged by the part that shows.
            visit(child, scrolled ? at : at.intersected(area));
        }
        // Each pair of siblings is compared once. Widgets with different parents are not compared
        // with each other.
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QWidget *a = shown.at(i);
            if (isInternal(a))
                continue;
            for (qsizetype j = i + 1; j < shown.size(); ++j) {
                const QWidget *b = shown.at(j);
                // geometry() is relative to the shared parent, so siblings compare directly.
                // Touching edges are no overlap: with x 0 and width 100, the last pixel is 99, and
                // a neighbour may start at 100.
                if (isInternal(b) || !a->geometry().intersects(b->geometry()) || mayOverlap(a, b))
                    continue;
                add({LayoutProblem::Kind::Overlap, pathOf(a, &form_), inForm(a), pathOf(b, &form_),
                     inForm(b)});
            }
        }
    }

    void checkTexts(const QWidget *w)
    {
        // These classes do not derive from one another, so at most one branch applies and their
        // order does not matter. Other widgets have no text check.
        if (const auto *label = qobject_cast<const QLabel *>(w))
            checkLabel(label);
        else if (const auto *push = qobject_cast<const QPushButton *>(w))
            checkButton(push, optionOf<QPushButton, QStyleOptionButton>(push), QStyle::SE_PushButtonContents);
        else if (const auto *check = qobject_cast<const QCheckBox *>(w))
            checkButton(check, optionOf<QCheckBox, QStyleOptionButton>(check), QStyle::SE_CheckBoxContents);
        else if (const auto *radio = qobject_cast<const QRadioButton *>(w))
            checkButton(radio, optionOf<QRadioButton, QStyleOptionButton>(radio),
                        QStyle::SE_RadioButtonContents);
        else if (const auto *tool = qobject_cast<const QToolButton *>(w))
            checkToolButton(tool);
        else if (const auto *bar = qobject_cast<const QTabBar *>(w))
            checkTabs(bar);
        else if (const auto *box = qobject_cast<const QGroupBox *>(w))
            checkGroupBox(box);
        else if (const auto *combo = qobject_cast<const QComboBox *>(w))
            checkCombo(combo);
        // A list box narrower than its longest item is cut, above; a field must at least be tall
        // enough for its font, and an edit or spin box wide enough for what it must show.
        const bool field = qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
        if ((field || qobject_cast<const QComboBox *>(w)) && !isInternal(w)) {
            // The minimum size hint comes from the widget itself and so reflects its font, frame
            // and style.
            const QSize need = w->minimumSizeHint();
            if ((field && w->width() < need.width()) || w->height() < need.height()) {
                const QRect at = inForm(w);
                add({LayoutProblem::Kind::Squeezed, pathOf(w, &form_), at, {}, QRect(at.topLeft(), need)});
            }
        }
    }

    void checkLabel(const QLabel *label)
    {
        const QString text = label->text();
        // A label shows either a picture or a text; only the text is measured.
        if (text.isEmpty() || !label->pixmap().isNull())
            return;
        // Works out the room as QLabel does when painting: contents rectangle, less the margin on
        // all sides, less the indent on the edge the text is aligned to.
        QRect room = label->contentsRect();
        const int margin = label->margin();
        room.adjust(margin, margin, -margin, -margin);
        int indent = label->indent();
        // A negative indent means automatic: a label with a frame then gets half the width of an
        // "x" less the margin. With an "x" of 7 and no margin that is 3.
        if (indent < 0 && label->frameWidth())
            indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
        if (indent > 0) {
            // Left and right swap in a right-to-left layout, so the alignment is resolved before
            // choosing the edge that loses the indent.
            const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
            if (align & Qt::AlignLeft)
                room.setLeft(room.left() + indent);
            if (align & Qt::AlignRight)
                room.setRight(room.right() - indent);
            if (align & Qt::AlignTop)
                room.setTop(room.top() + indent);
            if (align & Qt::AlignBottom)
                room.setBottom(room.bottom() - indent);
        }
        const bool wrap = label->wordWrap();
        // In AutoText mode the label guesses from the text whether it is HTML; the same guess is
        // needed here, or tags would be measured as visible characters.
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        QSize need;
        if (rich) {
            QTextDocument document;
            document.setDefaultFont(label->font());
            // The default document margin would be counted as needed space and make fitting labels
            // look cut.
            document.setDocumentMargin(0);
            document.setHtml(text);
            // With the width fixed to the room, longer text grows in height, and the ideal width
            // exceeds the room only where something cannot be broken.
            if (wrap)
                document.setTextWidth(room.width());
            need = QSize(int(std::ceil(document.idealWidth())), int(std::ceil(document.size().height())));
        } else {
            // An ampersand marks a shortcut only in a label with a buddy; without one it is drawn
            // and takes up width.
            const int flags = Qt::TextExpandTabs | (wrap ? Qt::TextWordWrap : 0) |
                              (label->buddy() ? Qt::TextShowMnemonic : 0);
            // Without wrapping, 100000 stands for unlimited width, so the text's natural size
            // results. With wrapping, the lines break at the room's width: two lines of 16 pixels
            // need 32 and fail in a room 20 high. At least 1 is passed because margins and indent
            // can use up the whole width.
            need = label->fontMetrics()
                       .boundingRect(QRect(0, 0, wrap ? qMax(room.width(), 1) : 100000, 100000), flags, text)
                       .size();
        }
        if (!fits(need, room))
            cut(label, text, need);
    }

    void checkButton(const QAbstractButton *button, const QStyleOptionButton &option,
                     QStyle::SubElement contents)
    {
        if (button->text().isEmpty())
            return;
        // The style knows what its bevel, check mark or radio circle takes, so the rectangle holds
        // only what is left for icon and text.
        QRect room = button->style()->subElementRect(contents, &option, button);
        // A button with a menu also draws an arrow, whose width is lost to the text.
        if (const auto *push = qobject_cast<const QPushButton *>(button); push && push->menu())
            room.setWidth(room.width() -
                          button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button));
        // The flag hides the shortcut marker, so "&Save" is measured as "Save".
        QSize need = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        // The icon stands beside the text with a gap of 4: a text of 40x14 and an icon of 16x16
        // need 60x16.
        if (!button->icon().isNull()) {
            need.rwidth() += button->iconSize().width() + 4;
            need.setHeight(qMax(need.height(), button->iconSize().height()));
        }
        if (!fits(need, room))
            cut(button, button->text(), need);
    }

    void checkToolButton(const QToolButton *button)
    {
        if (button->text().isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        const QStyleOptionToolButton option = optionOf<QToolButton, QStyleOptionToolButton>(button);
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        QRect room =
            button->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, button);
        // The subcontrol rectangle still includes the frame, which is taken off on all four sides.
        room.adjust(frame, frame, -frame, -frame);
        QSize need = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        // The icon adds to the direction it is placed in: a text of 40x14 with a 16x16 icon needs
        // 60x14 beside it, or 40x34 with the text under it.
        if (!button->icon().isNull() && button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
            need.rwidth() += button->iconSize().width() + 4;
        if (!button->icon().isNull() && button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
            need.rheight() += button->iconSize().height() + 4;
        if (!fits(need, room))
            cut(button, button->text(), need);
    }

    void checkTabs(const QTabBar *bar)
    {
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            const QStyleOptionTab option = tabOption(bar, i);
            const QFontMetrics metrics = bar->fontMetrics();
            // Adds up the contents of the tab from text, style spacing, icon and side buttons, and
            // lets the style turn them into a full tab size. The tab's present width cannot serve
            // as the need, as it may already be squeezed.
            int contents = metrics.size(Qt::TextShowMnemonic, bar->tabText(i)).width() +
                           bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, bar);
            if (!bar->tabIcon(i).isNull())
                contents += bar->iconSize().width() + 4;
            for (QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide})
                if (const QWidget *extra = bar->tabButton(i, side))
                    contents += extra->sizeHint().width();
            const QSize need = bar->style()->sizeFromContents(QStyle::CT_TabBarTab, &option,
                                                              QSize(contents, metrics.height()), bar);
            const QRect tab = bar->tabRect(i);
            // A tab can be wide enough and still be scrolled or pushed out of the bar, so its
            // position counts too. Findings name the bar, and the text tells which tab; an
            // exemption for the bar covers all its tabs.
            if (tab.width() < need.width() || !bar->rect().contains(tab))
                cut(bar, bar->tabText(i), need);
        }
    }

    void checkGroupBox(const QGroupBox *box)
    {
        if (box->title().isEmpty())
            return;
        const QStyleOptionGroupBox option = optionOf<QGroupBox, QStyleOptionGroupBox>(box);
        const QRect label =
            box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        // The style places the title inside the box, so a label rectangle reaching past the box
        // means that part of the title is lost.
        if (!box->rect().contains(label))
            cut(box, box->title(), label.size());
    }

    void checkCombo(const QComboBox *combo)
    {
        // An editable box shows its text in a line edit, where the user can move through it; only
        // its height is checked, in checkTexts().
        if (combo->isEditable())
            return;
        const QStyleOptionComboBox option = optionOf<QComboBox, QStyleOptionComboBox>(combo);
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        // One finding per box is enough, so only the widest item that does not fit is kept. With a
        // field of 80 and needs of 90 and 120, the second is reported; on a tie the first stays.
        std::optional<int> widest;
        int widestNeed = 0;
        for (int i = 0; i < combo->count(); ++i) {
            int need = combo->fontMetrics().horizontalAdvance(combo->itemText(i)) + 2;
            if (!combo->itemIcon(i).isNull())
                need += combo->iconSize().width() + 4;
            if (need > field.width() && need > widestNeed) {
                widest = i;
                widestNeed = need;
            }
        }
        if (widest)
            cut(combo, combo->itemText(*widest), QSize(widestNeed, field.height()));
    }

    void checkHeaders(const QWidget *w)
    {
        const QHeaderView *header = nullptr;
        if (const auto *tree = qobject_cast<const QTreeView *>(w))
            header = tree->header();
        else if (const auto *table = qobject_cast<const QTableView *>(w))
            header = table->horizontalHeader();
        // Without a visible header or a model there are no titles to measure. For a table only the
        // horizontal header is considered, not the row titles.
        if (!header || header->isHidden() || !header->model())
            return;
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section) || header->sectionSize(section) == 0)
                continue;
            const QString text =
                header->model()->headerData(section, header->orientation(), Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            QStyleOptionHeader option;
            option.initFrom(header);
            // The current column's title is shown bold: every title must fit so.
            QFont font = header->font();
            // A font supplied by the model for this column takes the place of the header's own, so
            // the measurement must start from it.
            const QVariant own = header->model()->headerData(section, header->orientation(), Qt::FontRole);
            if (own.canConvert<QFont>())
                font = qvariant_cast<QFont>(own);
            if (header->highlightSections())
                font.setBold(true);
            // The style measures the title with the metrics in the option, so setting the font on
            // its own would have no effect.
            option.fontMetrics = QFontMetrics(font);
            option.section = section;
            option.text = text;
            option.orientation = header->orientation();
            option.textAlignment = header->defaultAlignment();
            option.iconAlignment = Qt::AlignVCenter;
            // The sort arrow takes room only in the column that is sorted, and only while it is
            // shown.
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
                option.sortIndicator = QStyleOptionHeader::SortDown;
            const QSize need =
                header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header);
            // Only the width is compared. The exemption goes by the name of the view, since the
            // header is one of its inner parts.
            if (need.width() > header->sectionSize(section) && !mayCut(w)) {
                const QRect at = inForm(header);
                // sectionViewportPosition() allows for horizontal scrolling, so the rectangle lies
                // where the column stands now. Columns are numbered from 0 by their place in the
                // model, even if the user has moved them.
                add({LayoutProblem::Kind::Cut,
                     pathOf(w, &form_) + QStringLiteral(" column ") + QString::number(section),
                     QRect(at.x() + header->sectionViewportPosition(section), at.y(),
                           header->sectionSize(section), at.height()),
                     text, QRect(at.topLeft(), need)});
            }
        }
    }

    QWidget &form_;
    const LayoutOptions &options_;
    QList<LayoutProblem> problems_;
};

} // namespace

QString LayoutProblem::line() const
{
    // What `other` and `otherRect` hold depends on the kind: the parent and its visible area for
    // Outside, the second sibling for Overlap, the text and its needed size for Cut. Squeezed uses
    // only the size. An example: cut: Label1 (10,20 80x16) cannot show "Hours worked", which needs
    // 96x16.
    switch (kind) {
    case Kind::NotShown:
        return QStringLiteral("not shown: the form must be shown before its layout is checked");
    case Kind::Outside:
        return QStringLiteral("outside: ") + widget + QLatin1Char(' ') + rectText(rect) +
               QStringLiteral(" beyond what can be seen of ") + other + QLatin1Char(' ') +
               rectText(otherRect);
    case Kind::Overlap:
        return QStringLiteral("overlap: ") + widget + QLatin1Char(' ') + rectText(rect) +
               QStringLiteral(" with ") + other + QLatin1Char(' ') + rectText(otherRect);
    case Kind::Cut:
        return QStringLiteral("cut: ") + widget + QLatin1Char(' ') + rectText(rect) +
               QStringLiteral(" cannot show \"") + other + QStringLiteral("\", which needs ") +
               QString::number(otherRect.width()) + QLatin1Char('x') + QString::number(otherRect.height());
    case Kind::Squeezed:
        return QStringLiteral("squeezed: ") + widget + QLatin1Char(' ') + rectText(rect) +
               QStringLiteral(", needs ") + QString::number(otherRect.width()) + QLatin1Char('x') +
               QString::number(otherRect.height());
    }
    return kindName(kind);
}

QStringList LayoutReport::lines() const
{
    QStringList result;
    // The form and its size are repeated on every line, so that lines from several forms can be
    // joined and still be told apart. No problems give an empty list.
    const QString head = form + QLatin1Char(' ') + QString::number(size.width()) + QLatin1Char('x') +
                         QString::number(size.height()) + QStringLiteral(": ");
    for (const LayoutProblem &problem : problems)
        result << head + problem.line();
    return result;
}

LayoutReport checkLayout(QWidget &form, const LayoutOptions &options)
{
    LayoutReport report;
    report.form =
        form.objectName().isEmpty() ? QString::fromLatin1(form.metaObject()->className()) : form.objectName();
    report.size = form.size();
    // The Checker is a temporary, so the options need to live only as long as this call; the
    // report keeps its own list and texts.
    report.problems = Checker(form, options).run();
    return report;
}

} // namespace platform::ui
