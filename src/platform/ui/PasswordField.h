#pragma once

#include <QChar>

class QLineEdit;

namespace platform::ui {

// The character a password field shows in place of each typed character.
inline constexpr QChar PasswordCharacter = QLatin1Char('#');

// Makes edit a password field: each typed character shows as `shown`. The styles that draw the
// characters are shared by every field and live as long as the application.
void hidePassword(QLineEdit &edit, QChar shown = PasswordCharacter);

} // namespace platform::ui
