/*
 * Maintains the users, passwords and access levels of the open payroll and ties leaving the dialog
 * to a new log-in. The constructor opens the data module's users and levels tables and hooks a
 * password rule into the users table's beforePost. Navigator, lookup box and grid share that table
 * through DataSourceWagwd, so they follow the same current row. OK and reject both lead to
 * BitBtn1Click, which saves, makes sure of a level-5 user and asks for the log-in. The destructor
 * removes the hook and closes the two shared tables.
 */
#include "shell/forms/Wagw.h"

#include "shell/forms/Main.h"
#include "shell/forms/Password.h"
#include "shell/logic/Login.h"
#include "data/logic/TableSet.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/PasswordField.h"
#include "platform/ui/Seam.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Ten stars whatever is stored, so neither the length of a password nor an empty one shows.
const QString kMasked = QStringLiteral("**********");

// The constructor fills %1 through arg, so the marker must stay in the text.
const QString kHelp = QStringLiteral(
    "Toegangsvlakke:\n"
    "5 - Program opsteller (alle toegang)\n"
    "4 - Personeelbestuurder\n"
    "3 - Betaalmeester\n"
    "2 - Personeelklerk\n"
    "1 - Betaalklerk\n\n"
    "Die betaalmeester mag alles doen wat die betaalklerk mag, en die personeelbestuurder alles wat die "
    "personeelklerk mag, maar nie andersom nie.\n"
    "Enige aantal gebruikers mag dieselfde toegangsvlak he, maar gebruikers mag nie dieselfde wagwoord he "
    "nie.\n"
    "Indien die laaste wagwoord met vlak 5 per ongeluk verwyder word, word 'n nuwe een, %1 met die "
    "gebruikersnaam Gebruiker5 en vlak 5, outomaties geskep.");

// Typed passwords are hidden while they are typed, as stars like the column's mask.
class PasswordDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The length limit stops the typing at kPasswordLength, the same limit at which the column's
    // write function cuts the text.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(parent);
        platform::ui::hidePassword(*edit, QLatin1Char('*'));
        edit->setMaxLength(shell::kPasswordLength);
        return edit;
    }
    // The base class would load the cell's edit value here. Starting empty keeps both the mask and
    // the stored value out of the editor, so the user types a whole new password.
    void setEditorData(QWidget *editor, const QModelIndex &) const override
    {
        static_cast<QLineEdit *>(editor)->clear();
    }
};

} // namespace

TFormwagw::TFormwagw(QWidget *parent) : QDialog(parent)
{
    using namespace platform::ui;
    using platform::db::DataSource;
    setObjectName(QStringLiteral("Formwagw"));
    setWindowTitle(QStringLiteral("User access levels"));
    // CustomizeWindowHint with only the title hint leaves out the system menu and the close
    // button, so the dialog is left through OK or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setToolTip(QStringLiteral("Die hoogste toegangsvlak is 5 en die laagste is 1."));

    // The data module must exist before this dialog is constructed, since Formdata is used without
    // a test.
    platform::db::Table &users = Formdata->Tablewagwd;
    users.open();
    Formdata->Tabletoegangd.open();
    // A second table object on the same data, with its own position, so the password rule can go
    // through the other rows without moving the row being edited.
    others_.setDatabaseName(users.databaseName());
    others_.setTableName(users.tableName());
    others_.open();
    // Runs before each save of a user. The refresh comes first so that the rule sees rows posted
    // earlier in this dialog. The last argument tells it which stored row is the one being saved:
    // editing record 3 passes 3, while a new row has no record of its own yet and passes 0.
    users.beforePost = [this](platform::db::Dataset &d) {
        others_.refresh();
        shell::protectPasswordOnSave(d, others_,
                                     d.state() == platform::db::DatasetState::Insert ? 0 : d.recNo());
    };

    DataSourceWagwd = new DataSource(this);
    DataSourceWagwd->setObjectName(QStringLiteral("DataSourceWagwd"));
    DataSourceWagwd->setDataSet(&users);
    DataSourceToegangd = new DataSource(this);
    DataSourceToegangd->setObjectName(QStringLiteral("DataSourceToegangd"));
    DataSourceToegangd->setDataSet(&Formdata->Tabletoegangd);

    auto *layout = new QVBoxLayout(this);
    DBNavigator1 = new DbNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setDataSource(DataSourceWagwd);
    DBNavigator1->setVisibleButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                                     NavButton::Insert, NavButton::Delete, NavButton::Post,
                                     NavButton::Cancel});
    layout->addWidget(DBNavigator1);

    Label1 = new QLabel(QStringLiteral("Zoom to access levels"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    DBLookupComboBox1 = new DbLookupComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(300);
    DBLookupComboBox1->setDataSource(DataSourceWagwd);
    // The user's Toegang holds the level and matches Toegangsvlak in the levels table, so picking
    // a list row changes the level of the current user.
    DBLookupComboBox1->setDataField(QStringLiteral("Toegang"));
    DBLookupComboBox1->setListSource(DataSourceToegangd);
    DBLookupComboBox1->setKeyField(QStringLiteral("Toegangsvlak"));
    DBLookupComboBox1->setListFields({QStringLiteral("Toegangsvlak"), QStringLiteral("Beskrywing")});
    DBLookupComboBox1->setShowAllListFields(true); // the level with its name
    layout->addWidget(DBLookupComboBox1);

    DBGrid1 = new DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DataSourceWagwd);
    GridColumn password{QStringLiteral("Wagwoord"), QStringLiteral("Password")};
    // Every row shows the same mask, so the grid tells nothing of a stored password.
    password.display = [](const QVariant &) { return kMasked; };
    // Puts the typed text in the field, cut to the limit; the password rule follows only when the
    // row is posted.
    password.write = [](platform::db::Field &field, const QString &typed) {
        field.setAsString(typed.left(shell::kPasswordLength));
    };
    DBGrid1->setColumns({{QStringLiteral("Gebruiker"), QStringLiteral("User")},
                         password,
                         {QStringLiteral("Toegang"), QStringLiteral("Access")}});
    // Column 1 is the password, counted from 0 in the order given to setColumns. If that order
    // changes, this number must change too, or typed passwords would show.
    DBGrid1->setItemDelegateForColumn(1, new PasswordDelegate(DBGrid1));
    // The three columns side by side, without scrolling.
    DBGrid1->setMinimumWidth(DBGrid1->horizontalHeader()->length() +
                             DBGrid1->verticalHeader()->sizeHint().width() + 2 * DBGrid1->frameWidth() +
                             DBGrid1->verticalScrollBar()->sizeHint().width());
    layout->addWidget(DBGrid1);

    // Names the installation's initial password, the one the leaving rule gives Gebruiker5.
    Memo1 = new QPlainTextEdit(
        kHelp.arg(shell::LoginCheck(platform::core::programFolder()).defaultPassword()), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Starts hidden; BitBtn2Click swaps it with the grid.
    Memo1->hide();
    layout->addWidget(Memo1);

    auto *bottom = new QHBoxLayout;
    BitBtn2 = new QPushButton(QStringLiteral("Help"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Push buttons in a QDialog are auto-default; switching that off here keeps Enter from
    // pressing Help.
    BitBtn2->setAutoDefault(false);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    bottom->addWidget(BitBtn2);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    layout->addLayout(bottom);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormwagw::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormwagw::BitBtn2Click);
}

TFormwagw::~TFormwagw()
{
    // Without the data module there are no shared tables left to release.
    if (!Formdata)
        return;
    platform::db::Table &users = Formdata->Tablewagwd;
    // The hook captures this dialog. The table belongs to the data module and outlives the dialog,
    // so a later post would otherwise call into a destroyed object.
    users.beforePost = nullptr;
    // An edit still open at this point is dropped, not saved, before the table closes.
    if (users.isEditing())
        users.cancel();
    users.close();
    Formdata->Tabletoegangd.close();
}

// The second line reads the memo's new state, so one of the two is shown and the other hidden.
// This holds while the dialog is on screen, since isVisible is false for a child of a hidden
// window.
void TFormwagw::BitBtn2Click()
{
    Memo1->setVisible(!Memo1->isVisible());
    DBGrid1->setVisible(!Memo1->isVisible());
}

// Escape arrives here. The base class version is not called, so the dialog ends through accept or
// stays open.
void TFormwagw::reject()
{
    // No way out skips the level-5 user and the log-in.
    BitBtn1Click();
}

// Saves, secures a level-5 user, then asks for the log-in. The order matters: the level-5 check
// must see the last edit, and the log-in must find the users as they now stand. A failure in
// either of the first two steps returns and leaves the dialog open.
void TFormwagw::BitBtn1Click()
{
    // A pending row that cannot be saved keeps the user here to correct or cancel it.
    if (!platform::ui::handleErrors([this] { DataSourceWagwd->post(); }))
        return;
    const shell::LoginCheck check(platform::core::programFolder());
    // If the last level-5 user was removed, this adds one with the default password before the
    // log-in is asked for, so somebody with full access can still get in.
    if (!platform::ui::handleErrors(
            [&] { shell::ensureLevel5User(Formdata->Tablewagwd, check.defaultPassword()); }))
        return;
    {
        TPasswordDlg dlg(this);
        platform::ui::showModal(dlg);
        // A failed or cancelled log-in does not hold the dialog open. It closes the payroll, and
        // accept follows in both cases, so the dialog's result does not tell whether the log-in
        // succeeded.
        if (dlg.Tag != 1 && MainForm)
            MainForm->ClosePayroll1Click();
    }
    accept();
}
