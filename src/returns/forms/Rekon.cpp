#include "returns/forms/Rekon.h"

#include "data/logic/Unitdata.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTextOption>
#include <QToolButton>
#include <QVBoxLayout>

using namespace platform::ui;

TFormRekon *FormRekon = nullptr;

namespace {

template <class W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QString tr8(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TFormRekon::TFormRekon(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormRekon"));
    setWindowTitle(QStringLiteral("IRP5 Rekonsiliasie"));

    DataSourceRekon = new platform::db::DataSource(&TableRekon, this);
    DataSourceRekon->setObjectName(QStringLiteral("DataSourceRekon"));
    DataSourcePeriodes = new platform::db::DataSource(&TablePeriodes, this);
    DataSourcePeriodes->setObjectName(QStringLiteral("DataSourcePeriodes"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);

    auto *top = new QHBoxLayout;
    const auto rangeBox = [&](QLabel *&label, const QString &caption, DbLookupComboBox *&box,
                              const QString &name, const QString &field) {
        auto *column = new QVBoxLayout;
        column->setSpacing(2);
        label = named(new QLabel(caption, this), QStringLiteral("Label") + name);
        column->addWidget(label);
        box = named(new DbLookupComboBox(this), QStringLiteral("DBLookup") + name);
        box->setListSource(DataSourcePeriodes);
        box->setKeyField(QStringLiteral("Periodenr"));
        box->setListFields(
            {QStringLiteral("Periodenr"), QStringLiteral("Begindatum"), QStringLiteral("Einddatum")});
        box->setDataSource(DataSourceRekon);
        box->setDataField(field);
        box->setMinimumWidth(160);
        column->addWidget(box);
        top->addLayout(column);
    };
    rangeBox(LabelBegin, QStringLiteral("Begin periode"), DBLookupBegin, QStringLiteral("Begin"),
             QStringLiteral("StartPer"));
    rangeBox(LabelEnd, QStringLiteral("Eind periode"), DBLookupEnd, QStringLiteral("End"),
             QStringLiteral("EndPer"));
    top->addSpacing(24);
    Button1 = named(new QPushButton(QStringLiteral("Vertoon name wat nie ingesluit word nie"), this),
                    QStringLiteral("Button1"));
    top->addWidget(Button1, 0, Qt::AlignBottom);
    top->addStretch(1);
    layout->addLayout(top);

    DBGrid1 = named(new DbGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DataSourceRekon);
    QList<GridColumn> columns{
        {.field = QStringLiteral("Month"), .title = QStringLiteral("Maand"), .readOnly = true},
        {.field = QStringLiteral("StartPer"), .title = QStringLiteral("Begin periode")},
        {.field = QStringLiteral("EndPer"), .title = QStringLiteral("Eind periode")},
        {.field = QStringLiteral("Rek11Tot"), .title = QStringLiteral("Rek11 Tot"), .readOnly = true}};
    for (const char *field : {"Tot4101", "Rek12Tot", "Tot4141", "Rek21Tot", "Tot4142", "Rek24Tot", "Tot4118"})
        columns << GridColumn{.field = QLatin1String(field)};
    columns[0].width = 90;
    for (int i = 1; i < columns.size(); ++i)
        columns[i].width = 78;
    DBGrid1->setColumns(columns);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = named(new QMenu(this), QStringLiteral("PopupMenu1"));
    ExporttoExcel1 = PopupMenu1->addAction(QStringLiteral("Export to Excel"));
    ExporttoExcel1->setObjectName(QStringLiteral("ExporttoExcel1"));
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    connect(ExporttoExcel1, &QAction::triggered, this, &TFormRekon::ExporttoExcel1Click);
    // Tall enough for the twelve months and the titles.
    DBGrid1->setFixedHeight(DBGrid1->horizontalHeader()->sizeHint().height() +
                            12 * DBGrid1->verticalHeader()->defaultSectionSize() + 2 * DBGrid1->frameWidth() +
                            2);
    layout->addWidget(DBGrid1);

    auto *figures = named(new QWidget(this), QStringLiteral("Figures"));
    buildFigures(figures);
    layout->addWidget(figures, 1);

    auto *bar = new QHBoxLayout;
    const auto picture = [&](const QString &name, QStyle::StandardPixmap icon) {
        auto *b = named(new QToolButton(this), name);
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(24, 24));
        bar->addWidget(b);
        return b;
    };
    SpeedButton1 = picture(QStringLiteral("SpeedButton1"), QStyle::SP_BrowserReload);
    SpeedButton2 = picture(QStringLiteral("SpeedButton2"), QStyle::SP_FileDialogDetailedView);
    BitBtn2 = picture(QStringLiteral("BitBtn2"), QStyle::SP_DialogSaveButton);
    bar->addSpacing(24);
    const auto check = [&](const QString &name, const QString &caption) {
        auto *b = named(new QPushButton(caption, this), name);
        b->setToolTip(QStringLiteral("SHOW RECON DIFFERENCES"));
        bar->addWidget(b);
        return b;
    };
    Button2 = check(QStringLiteral("Button2"), QStringLiteral("R1"));
    Button4 = check(QStringLiteral("Button4"), QStringLiteral("R2"));
    Button5 = check(QStringLiteral("Button5"), QStringLiteral("R3"));
    bar->addStretch(1);
    BitBtn1 = named(new QPushButton(QStringLiteral("&Uitgang"), this), QStringLiteral("BitBtn1"));
    bar->addWidget(BitBtn1);
    layout->addLayout(bar);

    // The list of names not included, over the grid when shown.
    Memo1 = named(new QPlainTextEdit(this), QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: aqua; }"));
    Memo1->hide();

    // The message panel of the checks.
    Panel2 = named(new QFrame(this), QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::NoFrame);
    Panel2->setAutoFillBackground(true);
    Memo3 = named(new QPlainTextEdit(Panel2), QStringLiteral("Memo3"));
    Memo3->setReadOnly(true);
    Memo3->setGeometry(0, 0, 425, 465);
    QFont big = Memo3->font();
    big.setPointSize(12);
    Memo3->setFont(big);
    Memo3->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: #FF3F3F; }"));
    QTextOption centred = Memo3->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo3->document()->setDefaultTextOption(centred);
    Button3 = named(new QPushButton(QStringLiteral("Okay"), Panel2), QStringLiteral("Button3"));
    Button3->setGeometry(341, 468, 75, 25);
    Panel2->hide();

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, &TFormRekon::SpeedButton2Click);
    connect(BitBtn2, &QToolButton::clicked, this, &TFormRekon::BitBtn2Click);
    connect(Button1, &QPushButton::clicked, this, &TFormRekon::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormRekon::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TFormRekon::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TFormRekon::Button5Click);
    connect(Button3, &QPushButton::clicked, this, &TFormRekon::Button3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(981, 655);
    centreOnScreen(*this);

    // The month rows, the periods and the incentive months on the payroll folder.
    TFormdata &dm = *Formdata;
    const QString folder = dm.payrollFolder();
    TableRekon.setDatabaseName(folder);
    TableRekon.setTableName(QStringLiteral("Rekon.db"));
    TablePeriodes.setDatabaseName(folder);
    TablePeriodes.setTableName(QStringLiteral("PERIODES.DB"));
    handleErrors([&] {
        if (!dm.Table_ETIsummary.active())
            dm.Table_ETIsummary.setDatabaseName(folder);
        for (platform::db::Dataset *table : {static_cast<platform::db::Dataset *>(&TableRekon),
                                             static_cast<platform::db::Dataset *>(&TablePeriodes),
                                             static_cast<platform::db::Dataset *>(&dm.Table_ETIsummary)})
            if (!table->active())
                table->open();
    });
}

TFormRekon::~TFormRekon()
{
    if (!closed_)
        FormClose();
}

void TFormRekon::buildFigures(QWidget *area)
{
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    const char *captions[] = {"Totaal van rekening 11",
                              "Totaal van PAYE gekodeer 4101",
                              "Totaal van IRP5 sertifikate se belasting",
                              "Aantal sertifikate",
                              "Totaal van SDL op rekening 21",
                              "Totaal van SDL kode 4142",
                              "Totaal van SDL kode 4142 op sertifikate",
                              "Totaal van UIF op rekening 12",
                              "Totaal van UIF kode 4141",
                              "Totaal van UIF kode 4141 op sertifikate",
                              "Totaal van ETI rekening 24",
                              "Totaal van ETI kode 4118",
                              "ETI totaal op sertifikate"};
    const int boxWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000000000.00")) + 12;
    for (int i = 0; i < 13; ++i) {
        const QString number = QString::number(i + 1);
        EditLabels[size_t(i)] =
            named(new QLabel(QLatin1String(captions[i]), area), QStringLiteral("LabelEdit") + number);
        QLineEdit *box = named(new QLineEdit(area), QStringLiteral("Edit") + number);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setFixedWidth(boxWidth);
        Edits[size_t(i)] = box;
        // PAYE and SDL on the left, UIF and incentive on the right.
        const int row = i < 7 ? i : i - 7;
        const int column = i < 7 ? 0 : 2;
        grid->addWidget(EditLabels[size_t(i)], row, column);
        grid->addWidget(box, row, column + 1);
    }
    grid->setColumnMinimumWidth(1, boxWidth + 8);
    const auto side = [&](const QString &name, const QString &text, int row) {
        QLabel *label = named(new QLabel(text, area), name);
        grid->addWidget(label, row, 4);
        return label;
    };
    Label20 = side(QStringLiteral("Label20"), QStringLiteral("Contribution employees only"), 0);
    Label21 = side(QStringLiteral("Label21"), QStringLiteral("Contribution employees only"), 1);
    Label22 = side(QStringLiteral("Label22"), QStringLiteral("Contribution of Employer + Employees"), 2);
    Memo2 = named(new QPlainTextEdit(area), QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: yellow; }"));
    Memo2->setPlainText(
        tr8("Die ETI syfers moet ook klop met die maand-vir-maand syfers (groen kolom) op die "
            "opsommingsblad van die ETI venster. Loop daar eers \"Prepare ETI\" en dan \"Summarize\" op "
            "die SUMMARY blad as dit nie tydens die normale ETI werk gedoen is nie."));
    grid->addWidget(Memo2, 3, 4, 4, 1);
    grid->setColumnStretch(4, 1);
}

void TFormRekon::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous() || shown_)
        return;
    shown_ = true;
    FormShow();
}

void TFormRekon::FormShow()
{
    Memo1->hide();
    Panel2->hide();
    if (SpeedButton1Click())
        showMessage(QStringLiteral("Done"));
}

void TFormRekon::done(int result)
{
    if (!closed_)
        FormClose();
    QDialog::done(result);
}

// A month range still being typed is stored; then the three tables close.
void TFormRekon::FormClose()
{
    closed_ = true;
    if (TableRekon.isEditing() && !handleErrors([this] { TableRekon.post(); }))
        TableRekon.cancel();
    for (platform::db::Dataset *table : {static_cast<platform::db::Dataset *>(&TableRekon),
                                         static_cast<platform::db::Dataset *>(&TablePeriodes),
                                         static_cast<platform::db::Dataset *>(&Formdata->Table_ETIsummary)})
        handleErrors([table] { table->close(); });
}
