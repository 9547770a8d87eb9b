// The returns dialog's page "Payment history": the posted history, unlocked for editing after a
// log-in, and its certificate codes set again from the pay-account setup.

#include "returns/forms/Joernl.h"

#include "returns/logic/HistoryRecode.h"

#include "data/logic/ShellState.h"
#include "data/logic/Unitdata.h"

#include "platform/core/Paths.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Language.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace platform::ui;
using platform::db::DataSource;

QWidget *TTabbedJoernaalDlg::historyPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    DataSource21 = new DataSource(&Formdata->Table21, this);
    DataSource21->setObjectName(QStringLiteral("DataSource21"));

    auto *top = new QHBoxLayout;
    DBNavigator2 = new DbNavigator(page);
    DBNavigator2->setObjectName(QStringLiteral("DBNavigator2"));
    DBNavigator2->setDataSource(DataSource21);
    DBNavigator2->setVisibleButtons({NavButton::First, NavButton::Prior, NavButton::Next, NavButton::Last});
    DBNavigator2->setHints({QStringLiteral("Eerste inskrywing"), QStringLiteral("Vorige inskrywing"),
                            QStringLiteral("Volgende inskrywing"), QStringLiteral("Laaste inskrywing")});
    top->addWidget(DBNavigator2);
    DBNavigator3 = new DbNavigator(page);
    DBNavigator3->setObjectName(QStringLiteral("DBNavigator3"));
    DBNavigator3->setDataSource(DataSource21);
    DBNavigator3->hide();
    top->addWidget(DBNavigator3);
    BitBtn2 = new QPushButton(QStringLiteral("Redigeer"), page);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setToolTip(QStringLiteral("Redigeer data wat reeds bygewerk is."));
    connect(BitBtn2, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn2Click);
    top->addWidget(BitBtn2);
    SpeedButton1 = new QPushButton(QStringLiteral("Herkodeer belastingkodes volgens OPSTELLING"), page);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    connect(SpeedButton1, &QPushButton::clicked, this, &TTabbedJoernaalDlg::SpeedButton1Click);
    top->addWidget(SpeedButton1);
    top->addStretch(1);
    layout->addLayout(top);

    DBGrid2 = new DbGrid(page);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataSource(DataSource21);
    DBGrid2->setColumns({{QStringLiteral("Periode"), QStringLiteral("Per"), 40},
                         {QStringLiteral("Klok"), QStringLiteral("No"), 50},
                         {QStringLiteral("Rekening"), QStringLiteral("Rek"), 40},
                         {QStringLiteral("Datum"), QStringLiteral("Datum"), 80},
                         {QStringLiteral("Verwysing"), QStringLiteral("Verw"), 80},
                         {QStringLiteral("Hoev"), QStringLiteral("Hoev"), 60},
                         {QStringLiteral("Tarief"), QStringLiteral("Tarief"), 70},
                         {QStringLiteral("Debiet"), QStringLiteral("Debiet"), 80},
                         {QStringLiteral("Krediet"), QStringLiteral("Krediet"), 80},
                         {QStringLiteral("Beskrywing"), QStringLiteral("Beskrywing"), 180},
                         {QStringLiteral("Bygewerk"), QStringLiteral("Bygewerk"), 90},
                         {QStringLiteral("Kode"), QStringLiteral("Kode"), 50},
                         {QStringLiteral("Ind"), QStringLiteral("Ind"), 35},
                         {QStringLiteral("Klaringno"), QStringLiteral("Klaringno"), 90}});
    layout->addWidget(DBGrid2, 1);
    setHistoryEditable(false);

    auto *bottom = new QHBoxLayout;
    Label75 = new QLabel(page);
    Label75->setObjectName(QStringLiteral("Label75"));
    Label75->setTextFormat(Qt::PlainText);
    bottom->addWidget(Label75);
    ProgressBar1 = new ProgressBar(page);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    bottom->addWidget(ProgressBar1, 1);
    layout->addLayout(bottom);
    return page;
}

void TTabbedJoernaalDlg::setHistoryColour(bool white)
{
    QPalette colours = DBGrid2->palette();
    colours.setColor(QPalette::Base, white ? QColor(Qt::white) : QColor(192, 192, 192));
    DBGrid2->setPalette(colours);
}

void TTabbedJoernaalDlg::setHistoryEditable(bool editable)
{
    DBGrid2->setReadOnly(!editable);
    DBNavigator2->setVisible(!editable);
    DBNavigator3->setVisible(editable);
    setHistoryColour(editable);
}

bool TTabbedJoernaalDlg::logInToEdit()
{
    if (!showLogIn || showLogIn(this) != 1)
        return false;
    // The dialog is opened at levels 3 and 5 only; a log-in may have changed the user.
    const int level = data::shellState.AccessLevel;
    if (level != 3 && level != 5) {
        error(lang(QStringLiteral("Access level too low"), QStringLiteral("Te lae wagwoord")));
        return false;
    }
    return true;
}

void TTabbedJoernaalDlg::BitBtn2Click()
{
    const bool unlocked = logInToEdit();
    if (unlocked)
        setHistoryEditable(true);
    setHistoryColour(true);
}

void TTabbedJoernaalDlg::SpeedButton1Click()
{
    if (ask({.kind = MessageKind::Warning,
             .text = lang(QStringLiteral("Tax codes is going to be edited - Are you sure ?"),
                          QStringLiteral("Belasting kodes word gewysig.  Is u seker ?")),
             .buttons = Buttons::YesNo}) != Answer::Yes)
        return;
    if (!logInToEdit())
        return;
    TFormdata &dm = *Formdata;
    handleErrors([&] {
        DataSource21->post();
        const std::map<int, returns::AccountCodes> codes = returns::payLineCodes(dm.Table1);
        const int rows = dm.Table21.recordCount();
        ProgressBar1->setRange(0, std::max(rows, 1));
        ProgressBar1->setValue(0);
        returns::recodeHistory(dm.Table21, codes, [&](int done) {
            ProgressBar1->setValue(std::min(done, ProgressBar1->maximum()));
            processPendingMessages();
        });
    });
    ProgressBar1->setValue(0);
}
