/*
 * Prints payslips from the posted pay sheets: it asks, shows a small dialog bound to the company
 * record, and reads the type and the employee range back from that record before building the
 * preview. The dialog hands nothing over directly; its choices travel through Tablemagt, which its
 * done() posts. Two guard objects surround the printout, one returning the posted table to its
 * record, the other linking the employee master to that table for the time of the preview. Both
 * are locals, so their destructors undo the work in reverse order, also after an exception.
 */
#include "payslips/forms/PreviousPayslipCommand.h"

#include "payslips/forms/ReportPreview.h"
#include "payslips/logic/PayslipOptions.h"
#include "payslips/logic/PreviousPayslips.h"

#include "data/logic/Unitdata.h"

#include "platform/db/MemDataset.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Seam.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace payslips {

using platform::ui::DbComboBox;
using platform::ui::DbLookupComboBox;

TFormKoev::TFormKoev(platform::db::DataSource &posted, QWidget *parent)
    : QDialog(parent), company_(&Formdata->Tablemagt)
{
    setObjectName(QStringLiteral("FormKoev"));
    Formdata->Tablemagt.first();
    auto *grid = new QGridLayout(this);
    DBComboBox1 = new DbComboBox(this);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->addItems(previousPayslipTypes());
    DBComboBox1->setDataSource(&company_);
    DBComboBox1->setDataField(QStringLiteral("Koevert"));
    grid->addWidget(DBComboBox1, 0, 0, 1, 4);

    // Puts a label in the given column and its box in the next: 0 fills columns 0 and 1, 2 fills 2
    // and 3, which is why the type box above spans four. The list comes from the posted pay
    // sheets, and the chosen Nommer is written to the named field of the company record.
    const auto range = [&](const char *name, const char *caption, const char *field, int column) {
        auto *label = new QLabel(QString::fromLatin1(caption), this);
        label->setObjectName(QStringLiteral("Label") + QString::fromLatin1(field));
        grid->addWidget(label, 1, column);
        auto *box = new DbLookupComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setListSource(&posted);
        box->setKeyField(QStringLiteral("Nommer"));
        box->setListFields({QStringLiteral("Nommer"), QStringLiteral("Naam")});
        box->setDataSource(&company_);
        box->setDataField(QString::fromLatin1(field));
        box->setMinimumWidth(180);
        grid->addWidget(box, 1, column + 1);
        return box;
    };
    DBLookupComboBox1 = range("DBLookupComboBox1", "From", "BKlok", 0);
    DBLookupComboBox2 = range("DBLookupComboBox2", "to", "EKlok", 2);

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    grid->addWidget(BitBtn1, 2, 3, Qt::AlignRight);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { accept(); });
}

void TFormKoev::done(int result)
{
    // A failing post is dealt with by handleErrors, and the dialog closes all the same.
    platform::ui::handleErrors([] {
        if (Formdata->Tablemagt.isEditing())
            Formdata->Tablemagt.post();
    });
    QDialog::done(result);
}

namespace {

// The employee master on the posted record for the printout; afterwards linked, open or closed
// as it was.
class EmployeeMasterOnPosted
{
public:
    // The old master and the open state are noted in the initialisers, before the body changes
    // either.
    explicit EmployeeMasterOnPosted(platform::db::Dataset &posted)
        : master_(Formdata->Table12), savedMaster_(master_.master()), wasOpen_(master_.active())
    {
        if (savedMaster_ != &posted)
            master_.setMasterLink(&posted, {QStringLiteral("Nommer")}, {QStringLiteral("Nommer")});
        if (!wasOpen_)
            master_.open();
    }
    ~EmployeeMasterOnPosted()
    {
        // The errors are handled inside, because an exception leaving a destructor ends the
        // program.
        platform::ui::handleErrors([this] {
            if (!wasOpen_)
                master_.close();
            if (master_.master() == savedMaster_)
                return;
            // The old link is rebuilt on Nommer at both sides, so this fits a master that was
            // linked by that field. A null savedMaster_ means there was no link, and it is cleared
            // again.
            if (savedMaster_)
                master_.setMasterLink(savedMaster_, {QStringLiteral("Nommer")}, {QStringLiteral("Nommer")});
            else
                master_.clearMasterLink();
        });
    }
    // A copy would undo the link a second time.
    EmployeeMasterOnPosted(const EmployeeMasterOnPosted &) = delete;
    EmployeeMasterOnPosted &operator=(const EmployeeMasterOnPosted &) = delete;

private:
    // Must stay declared first: members are initialised in this order, and the two below read
    // their values through master_.
    platform::db::Dataset &master_;
    platform::db::Dataset *savedMaster_;
    bool wasOpen_;
};

// Back on the posted record that was shown once the printout has walked the table.
class ShownRecord
{
public:
    explicit ShownRecord(platform::db::Dataset &posted) : posted_(posted)
    {
        // On an empty table nommer_ stays invalid, and the destructor then does not search.
        if (!posted.isEmpty())
            nommer_ = posted.fieldByName(QStringLiteral("Nommer")).value();
    }
    ~ShownRecord()
    {
        // Searches by Nommer alone, which identifies a record as long as the table shows a single
        // period.
        if (nommer_.isValid())
            platform::ui::handleErrors([this] { posted_.locate({QStringLiteral("Nommer")}, {nommer_}); });
    }
    ShownRecord(const ShownRecord &) = delete;
    ShownRecord &operator=(const ShownRecord &) = delete;

private:
    platform::db::Dataset &posted_;
    QVariant nommer_;
};

} // namespace

void printPreviousPayslips(PreviousPayslipScreen &screen)
{
    if (!platform::ui::askYesNo(QStringLiteral("Print paysheet?")))
        return;
    {
        // The inner block destroys the dialog and its bound controls before the fields are read
        // below; done() has tried to post the record by then.
        TFormKoev dialog(*screen.posted, screen.window);
        platform::ui::showModal(dialog);
    }
    TFormdata &dm = *Formdata;
    platform::db::Dataset &posted = *screen.posted->dataSet();
    const QString koevert = dm.Tablemagt.fieldByName(QStringLiteral("Koevert")).asString();
    const int from = dm.Tablemagt.fieldByName(QStringLiteral("BKlok")).asInteger();
    const int to = dm.Tablemagt.fieldByName(QStringLiteral("EKlok")).asInteger();

    // Created before the printout, so the record is noted before that object gets the table and is
    // looked up again after it is destroyed.
    const ShownRecord shown(posted);
    const PreviousPrintout printout(posted, dm.Table6, dm.Table1, screen.datasets->CDS_PrevPayslip, koevert,
                                    from, to);
    if (!printout.valid()) {
        platform::ui::showMessage(invalidPeriodMessage());
        return;
    }
    const EmployeeMasterOnPosted master(posted);
    const platform::report::Report report = previousPayslipLayout(printout.type().layout);
    // Must live until previewReport returns, since the open preview can prepare the report again
    // from these sources.
    const PreviousPayslipSources sources(dm, *screen.datasets, printout.dates());
    previewReport(report, sources.sources(), posted, screen.window);
}

void printPreviousPayslips(QWidget &window, platform::db::DataSource &posted)
{
    // A named object is needed, as the other overload takes a non-const reference.
    PreviousPayslipScreen screen{&window, &posted, &PayslipDatasets::of(window)};
    printPreviousPayslips(screen);
}

} // namespace payslips
