// The employee master form's English captions.

#include "employees/forms/Indiens.h"

#include "platform/ui/Language.h"

// Passes toEnglish a table that pairs control names of this form with English texts. A key with a
// slash names a grid and one of its fields, as in DBGridOntslag/Ontslagdatum for "Dismissal date".
void TFormIndiens::ToEng()
{
    // The ampersand in "E&xit" marks x as the shortcut key, so it must stay before a letter.
    platform::ui::toEnglish(
        *this,
        {
            {QString(), QStringLiteral("EMPLOYEE PERSONAL DETAILS")},
            {QStringLiteral("ExitBtn"), QStringLiteral("E&xit")},
            {QStringLiteral("LabelPhotoNote"), QStringLiteral("Righthandclick menu to import/clear photo")},
            {QStringLiteral("LabelAgeNote"),
             QStringLiteral("Age is mandatory for tax calculation. Persons over 65 yrs falls in another tax "
                            "scale. Computer date must also be set correctly.")},
            {QStringLiteral("ImportPhoto1"), QStringLiteral("Import photo")},
            {QStringLiteral("RemovePhoto1"), QStringLiteral("Remove photo")},
            {QStringLiteral("DBGridOntslag/Indiensdatum"), QStringLiteral("Appointment date")},
            {QStringLiteral("DBGridOntslag/Ontslagdatum"), QStringLiteral("Dismissal date")},
        });
}
