// The employee master form's keyboard navigation: arrow keys and Enter move the focus to a fixed
// neighbour of the control, Page Up and Page Down move to the previous and next employee. The key
// is not consumed, so the control still gets its own effect of it.

#include "employees/forms/Indiens.h"

#include "data/logic/Unitdata.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DataAware.h"

#include <QKeyEvent>
#include <QTabWidget>

#include <array>

namespace {

// Which of Page Up and Page Down a control handles.
enum class Paging
{
    // A control with this value ignores both page keys. DownOnly, further on, is used by a10
    // alone: there Page Down steps to the next employee and Page Up does nothing.
    None,
    Both,
    DownOnly,
};

// A control's neighbours for Left, Up, Right, Down and Enter; null is not handled.
struct Rule
{
    // The Qt object name given to the control where its page is built. Renaming a control there
    // without changing it here silently drops its navigation, both as a source and as a target.
    const char *control;
    // The slots pair by index with moveKeys. For a3 the entry reads Left a2, Up a13, Right a14,
    // Down a5 and Enter a5. Reordering one array means reordering the other.
    std::array<const char *, 5> targets;
    Paging paging;
};

// Fills a slot whose key must leave the focus alone. It is a null pointer and not an empty name,
// because act() tests the slot for null.
constexpr const char *none = nullptr;

// clang-format off
const Rule rules[] = {
    {"DBEditNaam",   {none, none, none, none, none}, Paging::Both},
    {"DBEditNommer", {none, none, none, none, none}, Paging::Both},
    {"a2",          {"a14", "a13", "a3", "a5", "a3"}, Paging::Both},
    {"a3",          {"a2", "a13", "a14", "a5", "a5"}, Paging::Both},
    {"a5",          {"a14", "a2", "a14", "a8", "a8"}, Paging::Both},
    {"a13",         {none, "a11", "a14", "a14", "a14"}, Paging::Both},
    {"DBEdit42",    {"DBEdit2", "a10", "DBEdit2", "a13", "DBEdit2"}, Paging::Both},
    {"DBEdit41",    {"DBEdit2", "a10", "DBEdit2", "a13", "DBEdit2"}, Paging::Both},
    {"a11",         {"DBEdit2", "a10", "DBEdit2", "a13", "DBEdit2"}, Paging::Both},
    {"a10",         {none, none, none, none, none}, Paging::DownOnly},
    {"a8",          {"a14", "a5", "a9", "a10", "a9"}, Paging::Both},
    {"a6",          {"a9", none, "a14", none, none}, Paging::None},
    {"a9",          {"a8", none, "a6", none, none}, Paging::None},
    {"a14",         {"a3", "a13", "a2", "a10", "a2"}, Paging::Both},
    {"b2",          {"b1", none, "b12", none, none}, Paging::None},
    {"b12",         {"b2", none, "b13", none, none}, Paging::None},
    {"b13",         {"b12", none, "b1", none, none}, Paging::None},
    {"b9",          {"b8", none, "b6", none, none}, Paging::None},
    {"b11",         {"b9", "b6", "DBEdit6", "DBEdit6", "DBEdit6"}, Paging::Both},
    {"DBEdit6",     {"b11", "b11", "DBEdit1", "DBEdit1", "DBEdit1"}, Paging::Both},
    {"DBEdit1",     {"DBEdit6", "DBEdit6", "e1", "DBComboBox1", "DBComboBox1"}, Paging::Both},
    {"DBComboBox1", {"DBEdit1", none, "e2", none, none}, Paging::None},
    {"b3",          {"DBComboBox1", "DBComboBox1", "e2", "b4", "b4"}, Paging::Both},
    {"b4",          {"b3", "b3", "b2", "e1", "e1"}, Paging::Both},
    {"b1",          {"b13", none, "b2", none, none}, Paging::None},
    {"b6",          {"b9", none, "b7", none, none}, Paging::None},
    {"DBEdit2",     {"a11", none, "a11", "a13", "a13"}, Paging::Both},
    {"b7",          {"b6", none, "b8", none, none}, Paging::None},
    {"b8",          {"b7", none, "b9", none, none}, Paging::None},
    {"e1",          {"DBEdit1", none, "e5", none, none}, Paging::None},
    {"c1",          {"d5", none, "c2", none, none}, Paging::None},
    {"c2",          {"c1", none, "c3", none, none}, Paging::None},
    {"c3",          {"c2", "c2", "c4", "c6", "c4"}, Paging::Both},
    {"c4",          {"c3", "c2", "c5", "c6", "c6"}, Paging::Both},
    {"c5",          {"c4", "c2", "c6", "c6", "c6"}, Paging::Both},
    {"c6",          {"c7", none, "c7", none, none}, Paging::None},
    {"c7",          {"c6", none, "c6", none, none}, Paging::None},
    {"e4",          {"b4", none, "b4", none, none}, Paging::None},
    {"e3",          {"e2", "e5", "e4", "e4", "e4"}, Paging::Both},
    {"e2",          {"DBComboBox1", none, "e3", none, none}, Paging::None},
    {"e5",          {"e1", "b9", "DBEdit1", "e3", "e2"}, Paging::Both},
    {"DBEdit4",     {"d6", "c5", "d1", "DBEdit5", "d2"}, Paging::Both},
    {"DBEdit5",     {"d7", "DBEdit4", "d2", "d4", "d3"}, Paging::Both},
    {"d6",          {"d1", "c7", "DBEdit4", "d7", "DBEdit4"}, Paging::Both},
    {"d7",          {"d2", "d6", "DBEdit5", "d8", "DBEdit5"}, Paging::Both},
    {"d8",          {"d3", "d7", "d4", "c4", "d4"}, Paging::Both},
    {"DBEdit44",    {"d8", "DBEdit5", "d5", "c5", "d5"}, Paging::Both},
    {"DBEdit45",    {"d4", "DBEdit5", "d3", "c1", "c1"}, Paging::Both},
    {"d1",          {"c6", "c6", "d6", "d2", "d6"}, Paging::Both},
    {"d2",          {"DBEdit5", "d1", "d7", "d3", "d7"}, Paging::Both},
    {"d3",          {"d5", "d2", "d8", "c1", "d8"}, Paging::Both},
    {"d4",          {"d8", "DBEdit5", "d5", "c5", "d5"}, Paging::Both},
    {"d5",          {"d4", "DBEdit5", "d3", "c1", "c1"}, Paging::Both},
    {"DBEdit46",    {"d4", "DBEdit5", "d3", "c1", "c1"}, Paging::Both},
    {"DBEdit48",    {"c6", "c6", "d6", "d2", "d6"}, Paging::Both},
    {"DBEdit49",    {"DBEdit5", "d1", "d7", "d3", "d7"}, Paging::Both},
    {"DBEdit50",    {"d5", "d2", "d8", "c1", "d8"}, Paging::Both},
    {"DBEdit51",    {"d4", "DBEdit5", "d3", "c1", "c1"}, Paging::Both},
    {"DBEdit52",    {"d4", "DBEdit5", "d3", "c1", "c1"}, Paging::Both},
    {"DBEdit53",    {"d5", "d2", "d8", "c1", "d8"}, Paging::Both},
    {"f1",          {"f2", "f3", "f2", "f3", "f2"}, Paging::Both},
    {"f2",          {"f1", "f4", "f1", "f4", "f3"}, Paging::Both},
    {"f3",          {"f4", "f1", "f4", "f1", "f4"}, Paging::Both},
    {"f4",          {"f3", "f2", "f3", "f2", "f1"}, Paging::Both},
};
// clang-format on

// The keys of a rule's targets, in the order they are compared.
constexpr std::array<int, 5> moveKeys{Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return};

// One filter object serves all listed controls: the constructor maps each control to its rule,
// eventFilter looks the rule up, and act() turns the key into a focus move or a step through the
// employee table.
class KeyNavigation : public QObject
{
public:
    // The form becomes the parent and so deletes this object. The controls must already exist,
    // since they are searched for by name once, here; a control created later gets no filter.
    explicit KeyNavigation(TFormIndiens &form) : QObject(&form), form_(form)
    {
        setObjectName(QStringLiteral("KeyNavigation"));
        for (const Rule &rule : rules) {
            QWidget *control = form.findChild<QWidget *>(QString::fromUtf8(rule.control));
            // A name with no matching control is skipped, so the table may list more names than
            // the form has.
            if (!control)
                continue;
            // Points into the static rules array, which outlives the form, so nothing is copied or
            // freed.
            rules_.insert(control, &rule);
            control->installEventFilter(this);
            // ClickFocus lets the mouse give the control the focus, and with it the key presses,
            // without making it a stop in the Tab order.
            if (control->focusPolicy() == Qt::NoFocus)
                control->setFocusPolicy(Qt::ClickFocus);
        }
    }

protected:
    // Runs before the control sees the event. A watched object without a rule yields a null
    // pointer from the hash and is ignored.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            if (const Rule *rule = rules_.value(watched))
                act(*rule, static_cast<QKeyEvent *>(event)->key());
        // False passes the event on to the control. Returning true would stop typing, since every
        // event of the control comes through here.
        return false;
    }

private:
    void act(const Rule &rule, int key)
    {
        // Qt reports the keypad's Enter as Key_Enter and the main one as Key_Return. Only the
        // latter is in moveKeys, so both are made to use the fifth slot.
        if (key == Qt::Key_Enter)
            key = Qt::Key_Return;
        // For Down on a5, the match is at index 3, and targets[3] sends the focus to a8.
        for (std::size_t i = 0; i < moveKeys.size(); ++i) {
            if (key != moveKeys[i])
                continue;
            if (rule.targets[i])
                moveFocus(QString::fromUtf8(rule.targets[i]));
            return;
        }
        if (key == Qt::Key_PageUp && rule.paging == Paging::Both)
            step(false);
        else if (key == Qt::Key_PageDown && rule.paging != Paging::None)
            step(true);
    }

    // A target on another page shows that page first; a hidden one leaves the focus where it is.
    void moveFocus(const QString &name)
    {
        // Looked up afresh at each key press, so a target that does not exist simply leaves the
        // focus where it is.
        QWidget *target = form_.findChild<QWidget *>(name);
        if (!target)
            return;
        QWidget *page = target->parentWidget();
        // Climbs from the target until an ancestor is a page of the tab control; indexOf gives -1
        // for anything else. A control outside the tabs ends with a null page and cannot be a
        // target.
        while (page && form_.PageControl1->indexOf(page) < 0)
            page = page->parentWidget();
        // isVisibleTo asks whether the target would show if its page did. Plain isVisible would be
        // false for each control on a page that is not current, and moves between pages would
        // fail.
        if (!page || !target->isVisibleTo(page))
            return;
        // The page comes first so that the target is showing when it receives the focus. Right on
        // DBEdit5, for example, leads to d2 and so switches from "Address and Contact" to
        // "Postal".
        form_.PageControl1->setCurrentWidget(page);
        target->setFocus(Qt::OtherFocusReason);
    }

    // The previous or next employee in the current order and filter; a pending edit is posted.
    void step(bool forward)
    {
        platform::db::Table &employees = Formdata->Table12;
        platform::ui::handleErrors([&] {
            if (!employees.active())
                return;
            // Posted before the move, so that if the post throws, neither next nor prior runs and
            // the employee being edited stays current.
            form_.DataSource12->post();
            if (forward)
                employees.next();
            else
                employees.prior();
        });
    }

    TFormIndiens &form_;
    // Keyed by QObject because that is the type eventFilter receives.
    QHash<QObject *, const Rule *> rules_;
};

} // namespace

// FormCreate calls this once, after the pages are built. A second call would add a second filter,
// and one Page Down would then move two employees on.
void TFormIndiens::installKeyNavigation()
{
    new KeyNavigation(*this);
}
