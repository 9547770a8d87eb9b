#pragma once

#include <QString>

namespace platform::core {

// The interface language: Afrikaans unless the main window set English at its creation. One
// flag for the whole program; the user-interface layer and the logic read the same.
void setEnglish(bool english);
bool english();

// The text of the interface language, picked where a message is shown:
//     error(lang("Invalid password", "Ongeldige wagwoord"));
QString lang(const QString &englishText, const QString &afrikaansText);

} // namespace platform::core
