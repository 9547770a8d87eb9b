#include "employees/logic/EmployeeTables.h"

#include "platform/core/Language.h"

namespace employees {

const std::vector<EmployeeTable> &employeeTables()
{
    static const std::vector<EmployeeTable> tables = [] {
        const auto row = [](const char *table, const char *field, const char *afrikaans,
                            const char *english) {
            return EmployeeTable{QString::fromUtf8(table), QString::fromUtf8(field),
                                 QString::fromUtf8(afrikaans), QString::fromUtf8(english)};
        };
        return std::vector<EmployeeTable>{
            row("BSTAAT.DB", "Nommer", "Betaalstaat", "Paysheet"),
            row("BSTAAT1.DB", "Nommer", "Betaalstaat Geskiedenis", "Paysheet History"),
            row("Ontslag.db", "Nommer", "Ontslag", "Dismissal"),
            row("LEAVE.DB", "KlokNr", "Verlof", "Leave"),
            row("Briewe.DB", "No", "Briewe", "Letters"),
            row("PLIGTE.DB", "KlokNr", "Benutting", "Utilisation"),
            row("KURSUSSE.DB", "KlokNr", "Kursusse", "Courses"),
            row("VORDER.DB", "KlokNr", "Bevorderings", "Promotions"),
            row("SKULD1.DB", "Klok", "Skuldrekeninge", "Accounts"),
            row("SKULD2.DB", "Klok", "Skuldrekeninge", "Accounts"),
            row("WAARSKU.DB", "KlokNr", "Waarskuwings", "Warnings"),
            row("AANPRYS.DB", "KlokNr", "Waarskuwings", "Warnings"),
            row("PERSOPM.DB", "KlokNr", "Waarskuwings", "Warnings"),
            row("PROJEKTE.DB", "Persoon", "Evaluerings", "Evaluations"),
            row("EIENSKAP.DB", "Persoon", "Evaluerings", "Evaluations"),
            row("TRSAKSIE.DB", "Klok", "Betaalgeskiedenis", "History"),
            row("PligVer.DB", "No", "Pligte", "Duties"),
            row("Fingerprints.DB", "No", "Vingerafdrukke", "Fingerprints"),
            row("AANSTEL1.DB", "Kloknr", "Personeellêer", "Personal file"),
            row("AANSTEL.DB", "Nommer", "Personeellêer", "Personal file"),
        };
    }();
    return tables;
}

QString stepName(const EmployeeTable &table)
{
    return platform::core::lang(table.stepEnglish, table.stepAfrikaans);
}

} // namespace employees
