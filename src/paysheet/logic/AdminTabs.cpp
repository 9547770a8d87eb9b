/*
 * Does the work behind the personnel admin tabs: finding which picture square was hit, counting
 * heads and costs, exporting evaluation scores, laying out a letter and reading two installation
 * settings. These jobs do not call one another. The statistics and the export both walk the pay
 * sheet and read the master dataset beside it, relying on master to follow the pay-sheet record,
 * and both leave the pay sheet on its first record. Only the statistics write to the tables.
 */
#include "paysheet/logic/AdminTabs.h"

#include "data/logic/InstallationSettings.h"

#include "platform/core/Paths.h"
#include "platform/core/RegionalSettings.h"
#include "platform/db/Dataset.h"
#include "platform/ini/IniFile.h"
#include "platform/sheet/CsvWriter.h"

#include <QHash>

#include <vector>

namespace paysheet {

namespace {

QString text(platform::db::Dataset &d, const char *field)
{
    return d.fieldByName(QString::fromUtf8(field)).asString();
}

double number(platform::db::Dataset &d, const char *field)
{
    return d.fieldByName(QString::fromUtf8(field)).asFloat();
}

bool inSquare(QPoint p, int left)
{
    // With left 0 the point (24, 359) is inside, while (25, 335) and (0, 360) are outside.
    return p.x() >= left && p.x() < left + 25 && p.y() >= 335 && p.y() < 360;
}

// The trimming makes a value of blanks count as unset, so clockProgram then falls back to its
// default.
QString installationSetting(const QString &programFolder, const char *section, const char *key)
{
    const platform::ini::IniFile ini(platform::core::joinPath(programFolder, data::InstallationSettingsFile));
    return ini.readString(QString::fromUtf8(section), QString::fromUtf8(key)).trimmed();
}

} // namespace

LetterSquare letterSquareAt(QPoint picturePoint)
{
    if (inSquare(picturePoint, 0))
        return LetterSquare::Previous;
    if (inSquare(picturePoint, 710))
        return LetterSquare::Next;
    return LetterSquare::None;
}

bool countsAsMan(const QString &gender)
{
    return gender == QLatin1String("Manlik") || gender == QLatin1String("Male");
}

// Works in two passes. The pay sheet is walked once and what is needed of each employee is kept in
// memory; each work group and department row is then compared with all of those people. The linked
// tables are thus not walked again for every row written.
HeadCount computeStatistics(platform::db::Dataset &paySheet, platform::db::Dataset &master,
                            platform::db::Dataset &workGroups, platform::db::Dataset &departments,
                            const std::function<void()> &step)
{
    struct Person
    {
        QString group;
        bool man = false;
        QString department;
        double planned = 0, actual = 0, hours = 0;
    };
    std::vector<Person> people;
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        Person p;
        p.group = text(paySheet, "Werkspan");
        p.actual = number(paySheet, "NKleing");
        p.hours = number(paySheet, "UreGewerk");
        // Master follows the pay sheet, so empty here means that this employee has no master
        // record. The defaults then stand: counted as a woman, no department, planned cost 0.
        // Otherwise planned cost is hours times rate, for example 45 x 30 = 1350.
        if (!master.isEmpty()) {
            p.man = countsAsMan(text(master, "Geslag"));
            p.department = text(master, "Departement");
            p.planned = number(master, "Werksure") * number(master, "Uurtarief");
        }
        people.push_back(p);
        // Runs once per pay-sheet record and not during the writing below. The test is needed
        // because calling an empty std::function throws.
        if (step)
            step();
    }
    paySheet.first();

    HeadCount total;
    // The totals grow from the group rows and not from the people: an employee whose Werkspan
    // matches no row is in no total, and a group name on two rows is counted twice.
    for (workGroups.first(); !workGroups.eof(); workGroups.next()) {
        const QString group = text(workGroups, "Werkspan");
        HeadCount count;
        for (const Person &p : people)
            if (p.group == group)
                ++(p.man ? count.men : count.women);
        // Every row is written, also one without employees, so figures from an earlier run are
        // replaced by 0.
        workGroups.edit();
        workGroups.fieldByName(QStringLiteral("Mans")).setAsInteger(count.men);
        workGroups.fieldByName(QStringLiteral("Vroue")).setAsInteger(count.women);
        workGroups.post();
        total.men += count.men;
        total.women += count.women;
    }

    // Same method as for the groups, but the department name comes from the master record while
    // the actual cost and hours come from the pay sheet. Nothing here enters the returned totals.
    for (departments.first(); !departments.eof(); departments.next()) {
        const QString name = text(departments, "Departement");
        int members = 0;
        double planned = 0, actual = 0, hours = 0;
        for (const Person &p : people)
            if (p.department == name) {
                ++members;
                planned += p.planned;
                actual += p.actual;
                hours += p.hours;
            }
        departments.edit();
        departments.fieldByName(QStringLiteral("WLede")).setAsInteger(members);
        departments.fieldByName(QStringLiteral("BKoste")).setAsFloat(planned);
        departments.fieldByName(QStringLiteral("WKoste")).setAsFloat(actual);
        departments.fieldByName(QStringLiteral("Hoev")).setAsFloat(hours);
        departments.post();
    }
    return total;
}

void writeEvaluationCsv(const QString &path, platform::db::Dataset &paySheet, platform::db::Dataset &master,
                        const EvaluationRange &range)
{
    // The order must match the headings written below, as nothing else ties a score to its column.
    // Two headings differ from their field names: Geestes is headed "Geestes toestand" and
    // Betroubaar "Betroubaarheid".
    static const char *const kScores[11] = {"Bekwaamheid", "Kwaliteit", "Werktempo", "Netheid",
                                            "Teenwoordig", "Gedrag",    "Houding",   "Lojaliteit",
                                            "Fisiek",      "Geestes",   "Betroubaar"};
    platform::sheet::CsvWriter csv(path);
    csv.writeRecord({QStringLiteral("Nommer"), QStringLiteral("Naam"), QStringLiteral("Bekwaamheid"),
                     QStringLiteral("Kwaliteit"), QStringLiteral("Werktempo"), QStringLiteral("Netheid"),
                     QStringLiteral("Teenwoordig"), QStringLiteral("Gedrag"), QStringLiteral("Houding"),
                     QStringLiteral("Lojaliteit"), QStringLiteral("Fisiek"),
                     QStringLiteral("Geestes toestand"), QStringLiteral("Betroubaarheid")});
    for (paySheet.first(); !paySheet.eof(); paySheet.next()) {
        const QString group = text(paySheet, "Werkspan");
        const int nommer = paySheet.fieldByName(QStringLiteral("Nommer")).asInteger();
        // Groups are compared as text: "10" comes before "2", so a range from "2" to "9" leaves it
        // out. Unlike in the account summary, an empty bound is not ignored: an empty endGroup
        // shuts out every named group, and an endNumber of 0 every positive number.
        if (group < range.beginGroup || group > range.endGroup || nommer < range.beginNumber ||
            nommer > range.endNumber)
            continue;
        QStringList line{platform::sheet::csvInteger(nommer), text(paySheet, "Naam")};
        // Without a master record eleven empty fields are written, which keeps each line at 13
        // fields like the heading.
        for (const char *score : kScores)
            line << (master.isEmpty() ? QString() : text(master, score));
        csv.writeRecord(line);
    }
    paySheet.first();
    // Reached only after the last record, so an export broken off by an exception is never
    // committed.
    csv.commit();
}

platform::report::Report letterReport(const Letter &letter)
{
    using platform::report::Font;
    using platform::report::HAlign;
    platform::report::Report report;
    report.title = letter.subject;
    const Font plain = Font{}.withSize(11);
    const Font bold = plain.withBold();

    report.pageHeader.addText({0, 0, 190, 9}, letter.company, Font{}.withBold().withSize(14), HAlign::Center);
    report.pageHeader.addLine({0, 10}, {190, 10});
    report.pageHeader.height = 12;

    platform::report::Band &body = report.reportSummary;
    // The running height at which the next block is placed; each block advances it, so the order
    // of the statements is the order on paper. With four address lines, "Ref No:" stands at 2, the
    // address at 8 to 26, "Tel No:" at 32, the date at 48, the subject at 68 and the text at 78.
    double y = 2;
    const auto line = [&](const QString &caption, const QString &value) {
        body.addText({0, y, 30, 6}, caption, bold);
        body.addText({30, y, 160, 6}, value, plain);
        y += 6;
    };
    line(QStringLiteral("Ref No:"), letter.reference);
    // An empty address line takes no room: two of them move everything below up by 12.
    for (const QString &address : letter.address)
        if (!address.isEmpty()) {
            body.addText({0, y, 190, 6}, address, plain);
            y += 6;
        }
    line(QStringLiteral("Tel No:"), letter.telephone);
    line(QStringLiteral("Fax No:"), letter.fax);
    y += 4;
    body.addText({0, y, 190, 6}, platform::core::formatShortDate(letter.date), plain);
    y += 10;
    line(QStringLiteral("Mr / Me"), letter.employee);
    y += 4;
    body.addText({0, y, 190, 6}, letter.subject, bold.withSize(12));
    y += 10;
    // The text starts as one line of 6 and grows with its wrapped content. The band has to stretch
    // as well to make room for it; its height is only the starting size, 84 in the example above.
    platform::report::TextObject &text = body.addText({0, y, 190, 6}, letter.text, plain);
    text.wordWrap = true;
    text.stretch = true;
    body.stretch = true;
    body.height = y + 6;

    // Placed in the page footer, the closing and signature lines keep their place at the bottom
    // however long the text is.
    report.pageFooter.addText({0, 0, 190, 6}, QStringLiteral("Sincerely"), plain);
    report.pageFooter.addLine({0, 22}, {70, 22});
    report.pageFooter.addLine({100, 22}, {170, 22});
    report.pageFooter.height = 26;
    return report;
}

QString clockProgram(const QString &programFolder)
{
    const QString program = installationSetting(programFolder, "Fingerprint", "ClockProgram");
    return program.isEmpty() ? QStringLiteral("WendroC.exe") : program;
}

QString helpIndexPage(const QString &programFolder)
{
    return installationSetting(programFolder, "Links", "HelpIndex");
}

} // namespace paysheet
