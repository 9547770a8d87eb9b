// The tab "Rekening uitdrukke" of the pay-sheet screen (account detail and summary printouts)
// and the self-test and repair of the employee-account ledger SKULD2.

#include "paysheet/forms/Bstate.h"

#include "data/logic/Unitdata.h"
#include "paysheet/logic/LedgerRepair.h"

#include "platform/core/Paths.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/Seam.h"
#include "platform/ui/Window.h"

#include <QDir>

#include <exception>

void TFormbstaat::Button6Click()
{
    TFormdata &dm = *Formdata;
    dm.Table1.close();
    dm.Table18.close();
    dm.Table19.close();
    const QString payroll = dm.payrollFolder();
    if (!paysheet::ledgerAcceptsWrites(payroll)) {
        platform::ui::showMessage(QStringLiteral("Foute op SKULD2.DB l\u00eaer gevind. Korvel Lone gaan die "
                                                 "fout outomaties probeer herstel"));
        QString failure;
        {
            platform::ui::WaitCursor busy;
            try {
                paysheet::rebuildLedger(payroll, platform::core::homeFolder());
            } catch (const std::exception &e) {
                failure = QString::fromUtf8(e.what());
            }
        }
        if (failure.isEmpty())
            platform::ui::showMessage(QStringLiteral("Die fout is suksesvol herstel"));
        else
            platform::ui::error(QStringLiteral("Die fout kon nie herstel word nie: ") + failure);
    }
    // Each by itself: a ledger that cannot be opened leaves the other two open.
    for (platform::db::Table *t : {&dm.Table1, &dm.Table18, &dm.Table19})
        platform::ui::handleErrors([t] { t->open(); });
}
