#pragma once

// Data-aware widgets reach a dataset through a platform::db::DataSource, as the data module's
// data sources:
//
//     auto *source = new platform::db::DataSource(this);  source->setDataSet(&Formdata->Tablewagwd);
//     auto *grid = new DbGrid(this);             grid->setDataSource(source);
//     grid->setColumns({{"Gebruiker", "User"}, {"Toegang", "Access"}});
//     auto *edit = new DbEdit(this);             edit->setDataSource(source); edit->setDataField("Naam");
//     auto *nav = new DbNavigator(this);         nav->setDataSource(source);
//
// A change typed into a widget puts the dataset into edit state and is written into the field;
// the post goes through the dataset, so its rules run. An error of the table engine or of a rule
// is shown as an error message; the silent abort shows nothing.

#include "platform/db/DataSource.h"

#include <QVariant>

#include <functional>
#include <vector>

namespace platform::ui {

// Runs an action of the user's; an exception is shown as an error message (the silent abort
// shows nothing). False when it failed or was aborted.
bool handleErrors(const std::function<void()> &action);

// Fields of every record in the dataset's current order, read without moving the cursor.
// Browse state only.
std::vector<std::vector<QVariant>> readAllRows(platform::db::Dataset &dataSet,
                                               const std::vector<int> &fields);

// A field's value as the user sees and types it: numbers with the regional decimal separator,
// dates in the short date format, money with two decimals when shown.
QString fieldText(const platform::db::FieldDef &def, const QVariant &value, bool forEditing = false);
// Writes typed text into a field; an empty text empties it. DbError when the text is no value
// of the field's type.
void setFieldText(platform::db::Field &field, const QString &text);

} // namespace platform::ui
