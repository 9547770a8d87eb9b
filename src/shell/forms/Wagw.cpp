#include "shell/forms/Wagw.h"

#include "shell/forms/Main.h"
#include "shell/forms/Password.h"
#include "shell/logic/Login.h"
#include "shell/logic/TableSet.h"
#include "shell/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/ui/Seam.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kMasked = QStringLiteral("**********");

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
    "Indien die laaste wagwoord met vlak 5 per ongeluk verwyder word, word 'n nuwe een, Kyv met die "
    "gebruikersnaam Gebruiker5 en vlak 5, outomaties geskep.");

// Typed passwords are hidden while they are typed.
class PasswordDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(shell::kPasswordLength);
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &) const override
    {
        static_cast<QLineEdit *>(editor)->clear();
    }
};

platform::db::Table &users()
{
    return Formdata->Tablewagwd;
}

bool hasPassword(platform::db::Dataset &row)
{
    const platform::db::Field *hash = row.findField(shell::PasswordHashField);
    return (hash && !hash->asString().isEmpty()) ||
           !row.fieldByName(QStringLiteral("Wagwoord")).asString().isEmpty();
}

} // namespace

TFormwagw::TFormwagw(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formwagw"));
    setWindowTitle(QStringLiteral("User access levels"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setToolTip(QStringLiteral("Die hoogste toegangsvlak is 5 en die laagste is 1."));
    auto *layout = new QVBoxLayout(this);

    DBNavigator1 = new QWidget(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto *nav = new QHBoxLayout(DBNavigator1);
    nav->setContentsMargins(0, 0, 0, 0);
    const QList<std::pair<QString, QString>> buttons = {{"First", "|<"},    {"Prior", "<"},  {"Next", ">"},
                                                        {"Last", ">|"},     {"Insert", "+"}, {"Delete", "-"},
                                                        {"Post", "\u2713"}, {"Cancel", "x"}};
    for (const auto &[name, glyph] : buttons) {
        auto *b = new QPushButton(glyph, DBNavigator1);
        b->setObjectName(QStringLiteral("nb") + name);
        b->setToolTip(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, name] { navigate(name); });
        nav->addWidget(b);
    }
    layout->addWidget(DBNavigator1);

    Label1 = new QLabel(QStringLiteral("Zoom to access levels"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);
    DBLookupComboBox1 = new QComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(300);
    layout->addWidget(DBLookupComboBox1);

    DBGrid1 = new QTableWidget(0, 3, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("User"), QStringLiteral("Password"), QStringLiteral("Access")});
    DBGrid1->setItemDelegateForColumn(1, new PasswordDelegate(DBGrid1));
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(DBGrid1);

    Memo1 = new QPlainTextEdit(kHelp, this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->hide();
    layout->addWidget(Memo1);

    auto *bottom = new QHBoxLayout;
    BitBtn2 = new QPushButton(QStringLiteral("Help"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    bottom->addWidget(BitBtn2);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    layout->addLayout(bottom);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormwagw::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormwagw::BitBtn2Click);
    connect(DBGrid1, &QTableWidget::cellChanged, this, &TFormwagw::cellEdited);
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous)
            rowChosen(row);
    });
    connect(DBLookupComboBox1, &QComboBox::activated, this, &TFormwagw::lookupChosen);

    users().open();
    Formdata->Tabletoegangd.open();
    others_.setDatabaseName(users().databaseName());
    others_.setTableName(users().tableName());
    others_.open();
    users().beforePost = [this](platform::db::Dataset &d) {
        others_.refresh();
        shell::protectPasswordOnSave(d, others_,
                                     d.state() == platform::db::DatasetState::Insert ? 0 : d.recNo());
    };

    for (Formdata->Tabletoegangd.first(); !Formdata->Tabletoegangd.eof(); Formdata->Tabletoegangd.next()) {
        const int level = Formdata->Tabletoegangd.fieldByName(QStringLiteral("Toegangsvlak")).asInteger();
        DBLookupComboBox1->addItem(
            QString::number(level) + QStringLiteral("  ") +
                Formdata->Tabletoegangd.fieldByName(QStringLiteral("Beskrywing")).asString(),
            level);
    }
    DBLookupComboBox1->setCurrentIndex(-1);
    refreshGrid();
}

TFormwagw::~TFormwagw()
{
    if (!Formdata)
        return;
    users().beforePost = nullptr;
    if (users().isEditing())
        users().cancel();
    users().close();
    Formdata->Tabletoegangd.close();
}

void TFormwagw::refreshGrid()
{
    platform::db::Table &t = users();
    if (t.isEditing())
        return;
    syncing_ = true;
    const int current = t.recNo();
    DBGrid1->setRowCount(0);
    for (t.first(); !t.eof(); t.next()) {
        const int r = DBGrid1->rowCount();
        DBGrid1->insertRow(r);
        DBGrid1->setItem(r, 0, new QTableWidgetItem(t.fieldByName(QStringLiteral("Gebruiker")).asString()));
        DBGrid1->setItem(r, 1, new QTableWidgetItem(hasPassword(t) ? kMasked : QString()));
        DBGrid1->setItem(r, 2, new QTableWidgetItem(t.fieldByName(QStringLiteral("Toegang")).asString()));
    }
    if (current > 0) {
        t.first();
        t.moveBy(current - 1);
        DBGrid1->setCurrentCell(t.recNo() - 1, 0);
    }
    syncing_ = false;
}

// The grid's row for the dataset's record: the record's position, or the row after the last
// for a record being inserted.
void TFormwagw::rowChosen(int row)
{
    if (syncing_ || row < 0)
        return;
    platform::db::Table &t = users();
    if (t.state() == platform::db::DatasetState::Insert && row == DBGrid1->rowCount() - 1)
        return;
    if (t.isEditing() && !postPending())
        return;
    t.first();
    t.moveBy(row);
    refreshGrid();
}

void TFormwagw::cellEdited(int row, int column)
{
    if (syncing_)
        return;
    platform::db::Table &t = users();
    const bool insertRow = t.state() == platform::db::DatasetState::Insert && row == DBGrid1->rowCount() - 1;
    if (!insertRow) {
        if (t.isEditing() && t.recNo() != row + 1 && !postPending())
            return;
        if (!t.isEditing()) {
            t.first();
            t.moveBy(row);
            t.edit();
        }
    }
    const QString text = DBGrid1->item(row, column)->text();
    syncing_ = true;
    switch (column) {
    case 0:
        t.fieldByName(QStringLiteral("Gebruiker")).setAsString(text);
        break;
    case 1:
        t.fieldByName(QStringLiteral("Wagwoord")).setAsString(text.left(shell::kPasswordLength));
        DBGrid1->item(row, 1)->setText(text.isEmpty() ? QString() : kMasked);
        break;
    default:
        t.fieldByName(QStringLiteral("Toegang")).setAsString(text);
        break;
    }
    syncing_ = false;
}

void TFormwagw::lookupChosen(int index)
{
    const int row = DBGrid1->currentRow();
    if (index < 0 || row < 0)
        return;
    DBGrid1->item(row, 2)->setText(DBLookupComboBox1->itemData(index).toString());
}

bool TFormwagw::postPending()
{
    platform::db::Table &t = users();
    if (!t.isEditing())
        return true;
    try {
        t.post();
    } catch (const shell::PasswordInUse &) {
        platform::ui::error(
            QStringLiteral("This password is already used by another user - choose another password"));
        return false;
    } catch (const platform::db::Abort &) {
        return false;
    } catch (const std::exception &e) {
        platform::ui::error(QString::fromUtf8(e.what()));
        return false;
    }
    refreshGrid();
    return true;
}

void TFormwagw::navigate(const QString &button)
{
    platform::db::Table &t = users();
    if (button == QLatin1String("Cancel")) {
        if (t.isEditing())
            t.cancel();
        refreshGrid();
        return;
    }
    if (!postPending())
        return;
    if (button == QLatin1String("First"))
        t.first();
    else if (button == QLatin1String("Prior"))
        t.prior();
    else if (button == QLatin1String("Next"))
        t.next();
    else if (button == QLatin1String("Last"))
        t.last();
    else if (button == QLatin1String("Insert")) {
        t.append();
        syncing_ = true;
        const int r = DBGrid1->rowCount();
        DBGrid1->insertRow(r);
        for (int c = 0; c < 3; ++c)
            DBGrid1->setItem(r, c, new QTableWidgetItem());
        DBGrid1->setCurrentCell(r, 0);
        syncing_ = false;
        return;
    } else if (button == QLatin1String("Delete")) {
        if (t.isEmpty() || !platform::ui::askYesNo(QStringLiteral("Delete record?")))
            return;
        t.deleteRecord();
    }
    refreshGrid();
}

void TFormwagw::BitBtn2Click()
{
    Memo1->setVisible(!Memo1->isVisible());
    DBGrid1->setVisible(!Memo1->isVisible());
}

void TFormwagw::BitBtn1Click()
{
    if (!postPending())
        return;
    const shell::LoginCheck check(platform::core::programFolder());
    shell::ensureLevel5User(users(), check.defaultPassword());
    refreshGrid();
    {
        TPasswordDlg dlg(this);
        platform::ui::showModal(dlg);
        if (dlg.Tag != 1 && MainForm)
            MainForm->ClosePayroll1Click();
    }
    accept();
}
