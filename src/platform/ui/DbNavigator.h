#pragma once

#include "platform/ui/DataAware.h"

#include <QWidget>

#include <array>

class QToolButton;

namespace platform::ui {

// The buttons of a navigator; each button's objectName is its enumerator's name ("nbPost").
enum class NavButton
{
    First,
    Prior,
    Next,
    Last,
    Insert,
    Delete,
    Edit,
    Post,
    Cancel,
    Refresh,
};

// A row of buttons that move through and edit its data source's dataset. Each button can be
// hidden; buttons that cannot act are disabled. Delete asks "Delete record?" unless told not to.
// Insert hands the new record to a shown grid of the same data source in the window, for typing.
class DbNavigator : public QWidget
{
    Q_OBJECT

public:
    explicit DbNavigator(QWidget *parent = nullptr);

    void setDataSource(platform::db::DataSource *source);
    platform::db::DataSource *dataSource() const { return source_; }

    void setVisibleButtons(std::initializer_list<NavButton> buttons);
    void setButtonVisible(NavButton button, bool visible);
    void setHints(const QStringList &hints); // in button order, as many as given
    void setConfirmDelete(bool on) { confirmDelete_ = on; }
    QToolButton *button(NavButton which) const { return buttons_[size_t(which)]; }

    // What a click on the button does.
    void click(NavButton which);

private:
    void updateButtons();
    // Insert was pressed: a grid of the data source takes the new row for typing.
    void focusInsertedRow();

    QPointer<platform::db::DataSource> source_;
    std::vector<QMetaObject::Connection> connections_;
    std::array<QToolButton *, 10> buttons_{};
    bool confirmDelete_ = true;
};

} // namespace platform::ui
