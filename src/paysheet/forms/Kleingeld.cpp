/*
 * Shows a row of count boxes, one per denomination, over a read-only grid of the analysed rows.
 * The constructor builds the controls and then runs the analysis itself, so the results are there
 * before the caller shows the window. The grid reads Table2 of the data module through
 * DataSource1, while the boxes are filled from the totals that runCoinAnalysis returns.
 */
#include "paysheet/forms/Kleingeld.h"

#include "paysheet/forms/BstateWidgets.h"

#include "data/logic/Unitdata.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace paysheet::widgets;

namespace {

constexpr int kWidth = 760;
constexpr int kHeight = 420;
constexpr int kColumn = 52; // one denomination's width

// Handed to runCoinAnalysis as its way to process waiting events. Other event handlers can
// therefore run in the middle of an analysis.
struct LetThrough : paysheet::PendingMessages
{
    void letThrough() override { QCoreApplication::processEvents(); }
};

} // namespace

TKleingeldform::TKleingeldform(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Kleingeldform"));
    setWindowTitle(QStringLiteral("Kleingeld"));
    setFixedSize(kWidth, kHeight);

    const auto &list = paysheet::denominations();
    for (int i = 0; i < paysheet::kDenominations; ++i) {
        const QString caption = QString::fromLatin1(list[size_t(i)].caption);
        // The third denomination (i = 2) starts at 10 + 2 * 52 = 114 and is 48 wide, which leaves
        // a gap of 4. Its widgets are named Label3 and Edit3 but stored at index 2.
        const int x = 10 + i * kColumn;
        Captions[size_t(i)] = label(this, QStringLiteral("Label%1").arg(i + 1), caption,
                                    QRect(x, 10, kColumn - 4, 18), Qt::AlignHCenter | Qt::AlignVCenter);
        QLineEdit *box = lineEdit(this, QStringLiteral("Edit%1").arg(i + 1), QRect(x, 30, kColumn - 4, 22));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        Counts[size_t(i)] = box;
    }

    DataSource1 = named(new platform::db::DataSource(this), QStringLiteral("DataSource1"));
    DataSource1->setDataSet(&Formdata->Table2);
    DBGrid1 = named(new platform::ui::DbGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DataSource1);
    QList<platform::ui::GridColumn> columns{{QStringLiteral("Bedrag"), QStringLiteral("Bedrag"), 80}};
    for (const paysheet::Denomination &d : list)
        columns << platform::ui::GridColumn{QString::fromLatin1(d.column), QString::fromLatin1(d.caption),
                                            44};
    DBGrid1->setColumns(columns);
    DBGrid1->setReadOnly(true);
    DBGrid1->setGeometry(10, 62, kWidth - 20, kHeight - 72);

    SpeedButton1 =
        toolButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("="), QRect(10, 10, 24, 24));
    SpeedButton1->setToolTip(QStringLiteral("Bereken kleingeld ontleding"));
    // Hidden, yet still connected, as is OKButton below.
    SpeedButton1->hide();
    OKButton = button(this, QStringLiteral("OKButton"), QStringLiteral("OK"), QRect(kWidth - 90, 10, 80, 26));
    OKButton->hide();
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { platform::ui::handleErrors([this] { SpeedButton1Click(); }); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Must come last, since it writes into the Counts boxes made above.
    SpeedButton1Click();
}

TKleingeldform::~TKleingeldform()
{
    // An exception that left the destructor would end the program, so a failing close is
    // swallowed.
    try {
        Formdata->Table2.close();
    } catch (...) {
    }
}

void TKleingeldform::SpeedButton1Click()
{
    LetThrough messages;
    paysheet::CoinTotals totals;
    try {
        totals = paysheet::runCoinAnalysis(*Formdata, messages);
    } catch (...) {
        // The rows written until the error stay; the window shows no message of its own.
        return;
    }
    // Reached only after a complete analysis; after an error the boxes keep the text they had.
    for (int i = 0; i < paysheet::kDenominations; ++i)
        Counts[size_t(i)]->setText(paysheet::countText(totals.counts[size_t(i)]));
}
