// The English captions of the employee master form's personnel and setup pages.

#include "employees/forms/Indiens.h"

#include "platform/ui/Language.h"

// Supplies the English texts for nine pages of the form in one call to toEnglish: tab captions,
// labels, grid headings and two report buttons. Nothing is computed or stored here; the table is
// the whole content. It runs page by page, each group starting with its tab's caption. Keys are
// plain strings that the compiler cannot check, so whoever renames a control or a grid field must
// change the matching key here as well.
void TFormIndiens::ToEngPages()
{
    // A key with a slash is a grid name and a field name, so a field shown in two grids needs two
    // entries: Plig stands under both DBGridPligVer and DBGridPosDet, each time as "Duties". Long
    // texts are split into adjacent literals, which the compiler joins without adding anything;
    // the space before the closing quote, as after "from", must stay or the words run together as
    // "fromPOSITION". The hints for benefits and duties send the user to the "POSITION page",
    // which is the tab captioned "Positions" further down, so a new caption there calls for new
    // wording in both hints.
    platform::ui::toEnglish(
        *this,
        {
            {QStringLiteral("TabSheetAnder"), QStringLiteral("Other")},
            {QStringLiteral("LabelBesonderhede"), QStringLiteral("Details")},
            {QStringLiteral("DBGridAnder/Onderwerp"), QStringLiteral("Subject")},
            {QStringLiteral("BitBtnSubjectsAll"), QStringLiteral("Print report for all")},
            {QStringLiteral("BitBtnSubjectsCurrent"), QStringLiteral("Print report for current person")},
            {QStringLiteral("TabSheetKontrakte"), QStringLiteral("Service Contracts")},
            {QStringLiteral("LabelVoordele"), QStringLiteral("Benefits")},
            {QStringLiteral("LabelPligte"), QStringLiteral("Duties")},
            {QStringLiteral("DBGridPligVer/Plig"), QStringLiteral("Duties")},
            {QStringLiteral("TabSheetBanks"), QStringLiteral("Bankers")},
            {QStringLiteral("LabelBanks1"), QStringLiteral("Setup Bankers")},
            {QStringLiteral("LabelBanks2"),
             QStringLiteral("Persons paid by BANK TRANSFER must be linked to a bank")},
            {QStringLiteral("TabSheetGradings"), QStringLiteral("Grading")},
            {QStringLiteral("LabelGradings1"), QStringLiteral("Optional field")},
            {QStringLiteral("LabelGradings2"),
             QStringLiteral("Employee grading. Example : Skilled , Semi-skilled , Unskilled ")},
            {QStringLiteral("DBGridGrad/Gradering"), QStringLiteral("Grading")},
            {QStringLiteral("DBGridGrad/Omskrywing"), QStringLiteral("Description")},
            {QStringLiteral("TabSheetDepartments"), QStringLiteral("Departments")},
            {QStringLiteral("LabelDepartments1"), QStringLiteral("Costing can be done by department")},
            {QStringLiteral("LabelDepartments2"),
             QStringLiteral("Example : Production, Finance, Technical, Workshop, etc.")},
            {QStringLiteral("LabelDepartments3"), QStringLiteral("Optional field")},
            {QStringLiteral("DBGridDept/Departement"), QStringLiteral("Department")},
            {QStringLiteral("TabSheetWorkGroups"), QStringLiteral("Workgroups")},
            {QStringLiteral("LabelWorkGroups1"),
             QStringLiteral("Every employee has to be linked to a workgroup.")},
            {QStringLiteral("LabelWorkGroups2"),
             QStringLiteral("Payslips and attendance registers will be printed per workgroup.")},
            {QStringLiteral("LabelWorkGroups3"),
             QStringLiteral("Coinage and costing can be done per workgroup")},
            {QStringLiteral("DBGridWspan/Werkspan"), QStringLiteral("Workgroup")},
            {QStringLiteral("TabSheetBenefits"), QStringLiteral("Benefits")},
            {QStringLiteral("LabelBenefits1"), QStringLiteral("Benefits")},
            {QStringLiteral("LabelBenefits2"),
             QStringLiteral("Benefits can be set up for each position. First select relative position from "
                            "POSITION page. Benefits below will be stated in the service contract.")},
            {QStringLiteral("TabSheetDuties"), QStringLiteral("Duties")},
            {QStringLiteral("LabelDuties1"),
             QStringLiteral("Duties can be set up for each position. First select relative position from "
                            "POSITION page. Duties below will be stated in the service contract.")},
            {QStringLiteral("DBGridPosDet/Plig"), QStringLiteral("Duties")},
            {QStringLiteral("TabSheetJobs"), QStringLiteral("Positions")},
            {QStringLiteral("LabelJobs1"), QStringLiteral("Enter the minimum tariff for each position.")},
            {QStringLiteral("DBGridPosnaam/Posbenaming"), QStringLiteral("Position")},
            {QStringLiteral("DBGridPosnaam/Ure"), QStringLiteral("Hours or Days in 1 pay period")},
            {QStringLiteral("DBGridPosnaam/Uurtarief"), QStringLiteral("Hour or Day Tariff")},
            {QStringLiteral("DBGridPosnaam/Omskrywing"), QStringLiteral("Description")},
        });
}
