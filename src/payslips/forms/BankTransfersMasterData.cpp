// The bank tab's master-data pages: the current pay-sheet employee's banking details and the list
// of bank names.

#include "payslips/forms/BankTransfersTab.h"

#include "payslips/forms/BankTransfersWidgets.h"

#include "data/logic/Unitdata.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Language.h"

namespace payslips {

using namespace bankwidgets;
using platform::ui::DbComboBox;
using platform::ui::DbEdit;
using platform::ui::lang;
using platform::ui::NavButton;

namespace {

// Makes a box tied to one field of the source's current record, so it needs no click handler to
// load or read it. The parent owns the box; the source is only pointed to.
DbEdit *dbEdit(QWidget *parent, const QString &name, platform::db::DataSource *source, const QString &field,
               const QRect &rect)
{
    auto *e = named(new DbEdit(parent), name);
    e->setDataSource(source);
    e->setDataField(field);
    e->setGeometry(rect);
    return e;
}

// The items are added before the box is tied to its field, so the list is complete when the first
// value arrives.
DbComboBox *choice(QWidget *parent, const QString &name, platform::db::DataSource *source,
                   const QString &field, const QStringList &items, const QRect &rect)
{
    auto *c = named(new DbComboBox(parent), name);
    c->addItems(items);
    c->setDataSource(source);
    c->setDataField(field);
    c->setGeometry(rect);
    return c;
}

// Shows just the buttons listed. It works on the same source as the boxes beside it, so a move or
// a save through it concerns the record they show.
platform::ui::DbNavigator *navigator(QWidget *parent, const QString &name, platform::db::DataSource *source,
                                     std::initializer_list<NavButton> buttons, const QRect &rect)
{
    auto *n = named(new platform::ui::DbNavigator(parent), name);
    n->setDataSource(source);
    n->setVisibleButtons(buttons);
    n->setGeometry(rect);
    return n;
}

} // namespace

// The page works on two records: paySheet_ supplies the number, name and payment method, employee_
// the bank, account and branch. Tie a new box to the right one, since moving goes through the
// first and saving through the second.
void BankTransfersTab::buildBankDetails()
{
    QWidget *p = BankDetailsSheet;
    // Rows are 32 pixels apart from 12: row(0) is 12, row(3) is 108 and row(7) is 236. Captions
    // sit 2 pixels lower to line up with the text in the boxes.
    const auto row = [](int i) { return 12 + i * 32; };
    const int x = 260;

    label(p, QStringLiteral("Label223"), lang(QStringLiteral("Employee"), QStringLiteral("Werknemer")),
          {12, row(0) + 2, 240, 18});
    NommerEdit = dbEdit(p, QStringLiteral("DBEditBankNommer"), paySheet_, QStringLiteral("Nommer"),
                        {x, row(0), 70, 22});
    NaamEdit = dbEdit(p, QStringLiteral("DBEditBankNaam"), paySheet_, QStringLiteral("Naam"),
                      {x + 78, row(0), 262, 22});
    // These two only tell whose details are shown; being tied to the pay sheet, they would
    // otherwise let the user change its number or name from here.
    for (DbEdit *e : {NommerEdit, NaamEdit}) {
        e->setReadOnly(true);
        readOnlyBox(e);
    }
    // Moves through the pay sheet only; inserting and deleting lines is deliberately not offered
    // on this page.
    PaySheetNavigator = navigator(p, QStringLiteral("DBNavigatorBankPaySheet"), paySheet_,
                                  {NavButton::Prior, NavButton::Next}, {x + 350, row(0), 52, 24});
    // The hints go by position, so they must keep the order of the buttons above: Prior, then
    // Next.
    PaySheetNavigator->setHints(
        {lang(QStringLiteral("Previous employee"), QStringLiteral("Vorige werknemer")),
         lang(QStringLiteral("Next employee"), QStringLiteral("Volgende werknemer"))});

    // The payment method belongs to the pay-sheet record and not to the employee, so the Post and
    // Cancel buttons at the bottom, tied to employee_, do not act on it.
    label(p, QStringLiteral("Label224"),
          lang(QStringLiteral("Method of payment"), QStringLiteral("Betaalmetode")),
          {12, row(1) + 2, 240, 18});
    // Sorted as the list shows them.
    BetaalmetodeBox = choice(
        p, QStringLiteral("DBComboBoxBankBetaalmetode"), paySheet_, QStringLiteral("Betaalmetode"),
        {QStringLiteral("Bankoorplasing"), QStringLiteral("eWallet"), QStringLiteral("Kontantuitbetaling"),
         QStringLiteral("ProCard"), QStringLiteral("Smart Card"), QStringLiteral("Tjekbetaling")},
        {x, row(1), 220, 24});

    label(p, QStringLiteral("Label225"), QStringLiteral("Bank"), {12, row(2) + 2, 240, 18});
    // Data field, key and list field are all the bank's name, so the employee record holds the
    // name itself and no code. The choices come from DataSource7, the list that the page of bank
    // names edits.
    BankBox = named(new platform::ui::DbLookupComboBox(p), QStringLiteral("DBLookupComboBoxBank"));
    BankBox->setDataSource(employee_);
    BankBox->setDataField(QStringLiteral("Bank"));
    BankBox->setListSource(DataSource7);
    BankBox->setKeyField(QStringLiteral("Bank"));
    BankBox->setListFields({QStringLiteral("Bank")});
    BankBox->setGeometry(x, row(2), 260, 24);

    label(p, QStringLiteral("Label226"),
          lang(QStringLiteral("Account type"), QStringLiteral("Tipe rekening")), {12, row(3) + 2, 240, 18});
    // The field holds the chosen words, so both languages are listed whatever the screen language:
    // five pairs, such as Spaarrekening and Savings account, and Smart Card. The two names of a
    // pair are different stored values, and code comparing this field has to know both.
    TipeRekeningBox =
        choice(p, QStringLiteral("DBComboBoxTipeRekening"), employee_, QStringLiteral("Tipe rekening"),
               {QStringLiteral("Lopende rekening"), QStringLiteral("Current account"),
                QStringLiteral("Spaarrekening"), QStringLiteral("Savings account"),
                QStringLiteral("Transmissierekening"), QStringLiteral("Transmission account"),
                QStringLiteral("Verbandrekening"), QStringLiteral("Bond account"),
                QStringLiteral("Aandele rekening"), QStringLiteral("Subscription Share account"),
                QStringLiteral("Smart Card")},
               {x, row(3), 260, 24});

    label(p, QStringLiteral("Label227"),
          lang(QStringLiteral("Bank Account no/Smart Card no"),
               QStringLiteral("Bankrekeningnr / Smart Card nr")),
          {12, row(4) + 2, 240, 18});
    RekeningEdit = dbEdit(p, QStringLiteral("DBEditBankrekeningnr"), employee_,
                          QStringLiteral("Bankrekeningnr"), {x, row(4), 200, 22});
    label(p, QStringLiteral("Label228"), lang(QStringLiteral("Branch code"), QStringLiteral("Taknommer")),
          {12, row(5) + 2, 240, 18});
    TakEdit = dbEdit(p, QStringLiteral("DBEditTaknommer"), employee_, QStringLiteral("Taknommer"),
                     {x, row(5), 200, 22});
    label(p, QStringLiteral("Label230"), QStringLiteral("Business Online Integrator (Verw20)"),
          {12, row(6) + 2, 240, 18});
    // The PayAccSys page shows this same field under another caption, so a value entered for one
    // purpose also appears there.
    Verw20Edit =
        dbEdit(p, QStringLiteral("DBEditVerw20"), employee_, QStringLiteral("Verw20"), {x, row(6), 260, 22});

    // Has no move buttons, so the employee record cannot be stepped away from the pay-sheet line
    // shown at the top.
    EmployeeNavigator = navigator(p, QStringLiteral("DBNavigatorBankEmployee"), employee_,
                                  {NavButton::Post, NavButton::Cancel}, {x, row(7), 52, 24});
    EmployeeNavigator->setHints({lang(QStringLiteral("Save"), QStringLiteral("Stoor")),
                                 lang(QStringLiteral("Cancel"), QStringLiteral("Kanselleer"))});

    // Notes only: the writers take a bank payee with an empty bank as it is.
    note(p, QStringLiteral("Label231"),
         lang(QStringLiteral("If paid by bank transfer - person must be linked to a Bank"),
              QStringLiteral("Persone wat betaal word per BANKOORPLASING moet gekoppel word aan 'n bank.")),
         {560, row(1), 420, 40});
    note(p, QStringLiteral("Label229"),
         lang(QStringLiteral(
                  "If the pay method is either Bank transfer or Cheque, the field BANK is compulsory"),
              QStringLiteral("Die bank is 'n verpligte invul veld indien betaalmetode 'Bankoorplasing' of "
                             "'Tjekuitbetaling' is.")),
         {560, row(3), 420, 40});
}

// Grid and navigator share DataSource7 with the bank choice of the details page, so what is added
// or deleted here changes what can be chosen there.
void BankTransfersTab::buildBanks()
{
    QWidget *p = BanksSheet;
    BankGrid = named(new platform::ui::DbGrid(p), QStringLiteral("DBGridBank"));
    BankGrid->setDataSource(DataSource7);
    BankGrid->setColumns({{QStringLiteral("Bank"), QStringLiteral("Bank"), 260}});
    BankGrid->setGeometry(12, 44, 320, 420);
    // Unlike the navigators of the details page this one can insert and delete, because the list
    // of names is maintained here.
    BankNavigator = navigator(p, QStringLiteral("DBNavigatorBank"), DataSource7,
                              {NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last,
                               NavButton::Insert, NavButton::Delete, NavButton::Post, NavButton::Cancel},
                              {12, 12, 208, 24});
}

} // namespace payslips
