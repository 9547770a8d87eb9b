#pragma once

// The list of the birthdays window: employees whose birthday falls within the current period.

#include "platform/db/Dataset.h"

#include <QDate>
#include <QStringList>

namespace employees {

// That month and day in year; 29 February is kept on 28 February in a common year.
QDate birthdayIn(const QDate &birth, int year);

// One line per employee of aanstel (in its order) with a birthday in the period of periodes whose
// Periodenr is firma's Periode, or "NO BIRTHDAYS". aanstel gives Nommer, "Van & voorletters",
// Geboortedatum, Aktief and the calculated Ouderdom1. The datasets must be open.
QStringList birthdayLines(platform::db::Dataset &firma, platform::db::Dataset &aanstel,
                          platform::db::Dataset &periodes);

} // namespace employees
