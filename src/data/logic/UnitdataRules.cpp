// The binding of the data module's record rules to its table objects, and the small rules of
// tables several subsystems share: the periods (PERIODES), the company record (FIRMA), the
// transactions shown by period (Trsaksie) and the pay-sheet hours (BSure). The pay sheet's own
// rules are in UnitdataPaySheet.cpp, the employees' in UnitdataEmployees.cpp.

#include "data/logic/Unitdata.h"
#include "data/logic/RecordAccess.h"

using data::record::setText;
using platform::db::Dataset;

namespace {

// Cancels a record whose key field is empty and ends the post silently.
void dropWithoutKey(Dataset &d, const QString &keyField)
{
    if (d.fieldByName(keyField).asString().isEmpty()) {
        d.cancel();
        platform::db::abortSilently();
    }
}

} // namespace

void TFormdata::bindRules()
{
    Table16.onNewRecord = [this](Dataset &d) { Table16NewRecord(d); };
    Table16.afterEdit = [this](Dataset &d) { Table16AfterEdit(d); };
    Table16.beforePost = [this](Dataset &d) { Table16BeforePost(d); };
    Table16.beforeDelete = [this](Dataset &d) { Table16BeforeDelete(d); };
    Table16.beforeDeleteWrites = {Table12.tableName()};
    Table16.onCalcFields = [this](Dataset &d) { Table16CalcFields(d); };

    Table12.onNewRecord = [this](Dataset &d) { Table12NewRecord(d); };
    Table12.afterEdit = [this](Dataset &d) { Table12AfterEdit(d); };
    Table12.beforePost = [this](Dataset &d) {
        dropWithoutKey(d, QStringLiteral("Nommer"));
        Table12BeforePost(d);
    };
    Table12.afterPost = [this](Dataset &d) { Table12AfterPost(d); };
    Table12.beforeDelete = [this](Dataset &d) { Table12BeforeDelete(d); };
    Table12.beforeDeleteWrites = {Table17.tableName()};
    Table12.onCalcFields = [this](Dataset &d) { Table12CalcFields(d); };

    Table6.onNewRecord = [](Dataset &d) { setText(d, "Opdateer", "NEE"); };
    Table6.beforePost = [](Dataset &d) { dropWithoutKey(d, QStringLiteral("Periodenr")); };

    Tablemagt.beforePost = [](Dataset &d) {
        if (d.fieldByName(QStringLiteral("BelastingTabelle")).asString().isEmpty())
            setText(d, "BelastingTabelle", "R.S.A.");
    };

    Table30.afterPost = [this](Dataset &d) { Table30AfterPost(d); };
    Table54.beforeEdit = [this](Dataset &d) { Table54BeforeEdit(d); };

    Table24.onFilterRecord = [](Dataset &d) {
        const int period = d.fieldByName(QStringLiteral("Periode")).asInteger();
        return data::paySheetState.FilterBeginPeriod <= period &&
               period <= data::paySheetState.FilterEndPeriod;
    };
    Table24.setFiltered(true);

    TableBSUre.onNewRecord = [](Dataset &d) { d.fieldByName(QStringLiteral("Holiday")).setAsBoolean(false); };
}
