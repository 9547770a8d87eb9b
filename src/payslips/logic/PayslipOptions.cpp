/*
 * Keeps the payslip options in VERWERK.INI and works out which pay-sheet records a payslip run
 * takes. readSelection gathers the bounds from the company and options records, and
 * selectionFilter turns them into one filter for the pay sheet. payLineMarks derives the ten
 * pay-line marks, which PayslipDatasets stores as a record in its in-memory datasets for the
 * report layouts to read. Those datasets belong to a screen and are reached through
 * PayslipDatasets::of.
 */
#include "payslips/logic/PayslipOptions.h"

#include "platform/core/Paths.h"
#include "platform/db/Dataset.h"
#include "platform/ini/IniFile.h"

namespace payslips {

using platform::db::Dataset;
using platform::db::FieldType;
using platform::db::Filter;
using platform::db::where;

namespace {

platform::ini::IniFile verwerk(const QString &folder)
{
    return platform::ini::IniFile(platform::core::joinPath(folder, QStringLiteral("VERWERK.INI")));
}

const QString kText = QStringLiteral("TEKSSTAAT");
const QString kA4 = QStringLiteral("A4STAAT");
const QString kGroups = QStringLiteral("BETAALGROEP");

// Booleans are read as whole numbers, any value but 0 meaning true.
bool readFlag(const platform::ini::IniFile &ini, const QString &section, const QString &key, bool fallback)
{
    return ini.readInteger(section, key, fallback ? 1 : 0) != 0;
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

VerwerkOptions readVerwerkOptions(const QString &folder)
{
    const platform::ini::IniFile ini = verwerk(folder);
    // A fresh VerwerkOptions supplies the fallbacks, so the defaults stand in one place, the
    // struct.
    VerwerkOptions o;
    o.metode = readFlag(ini, kText, QStringLiteral("METODE"), o.metode);
    o.balanse = readFlag(ini, kText, QStringLiteral("BALANSE"), o.balanse);
    o.delnetto = readFlag(ini, kText, QStringLiteral("DELNETTO"), o.delnetto);
    o.jtd = readFlag(ini, kText, QStringLiteral("JTD"), o.jtd);
    o.tweeOpA4 = ini.readString(kText, QStringLiteral("2OPA4"), o.tweeOpA4);
    o.signature = readFlag(ini, kA4, QStringLiteral("SIGNATURE"), o.signature);
    return o;
}

void writeVerwerkOptions(const QString &folder, const VerwerkOptions &options, const PayGroupKeys &groups)
{
    platform::ini::IniFile ini = verwerk(folder);
    ini.writeString(kText, QStringLiteral("METODE"), flag(options.metode));
    ini.writeString(kText, QStringLiteral("BALANSE"), flag(options.balanse));
    ini.writeString(kA4, QStringLiteral("SIGNATURE"), flag(options.signature));
    ini.writeString(kText, QStringLiteral("DELNETTO"), flag(options.delnetto));
    ini.writeString(kText, QStringLiteral("JTD"), flag(options.jtd));
    ini.writeString(kText, QStringLiteral("2OPA4"), options.tweeOpA4);
    ini.writeString(kGroups, QStringLiteral("GEBRUIK"), flag(groups.gebruik));
    ini.writeString(kGroups, QStringLiteral("BEGIN"), groups.begin);
    ini.writeString(kGroups, QStringLiteral("EIND"), groups.eind);
}

// Base 10 is fixed, so "010" gives 10 and "0x10" is refused. Empty text and numbers beyond the
// range of int also give no value.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

QString notAnIntegerMessage(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

void defineOptionsRecord(platform::db::MemDataset &record)
{
    for (const char *name : {"Een", "Twee", "Drie"})
        record.addField(QString::fromLatin1(name), FieldType::Logical);
    record.addField(QStringLiteral("BeginBetaalGroep"), FieldType::Integer);
    record.addField(QStringLiteral("EindBetaalGroep"), FieldType::Integer);
    record.addField(QStringLiteral("Fier"), FieldType::Logical);
}

Selection readSelection(Dataset &firma, Dataset &options)
{
    Selection s;
    s.fromWorkGroup = firma.fieldByName(QStringLiteral("BWspan")).asString().trimmed();
    s.toWorkGroup = firma.fieldByName(QStringLiteral("EWspan")).asString().trimmed();
    // Text that is not a whole number becomes 0 here, without an error.
    s.fromEmployee = firma.fieldByName(QStringLiteral("BKlok")).asString().trimmed().toInt();
    s.toEmployee = firma.fieldByName(QStringLiteral("EKlok")).asString().trimmed().toInt();
    // Without an options record both pay-group bounds stay 0. That is not kNoPayGroups, so
    // selectionFilter then still limits the run to pay group 0.
    if (options.active() && !options.isEmpty()) {
        s.fromPayGroup = options.fieldByName(QStringLiteral("BeginBetaalGroep")).asInteger();
        s.toPayGroup = options.fieldByName(QStringLiteral("EindBetaalGroep")).asInteger();
    }
    return s;
}

// Joins the work-group, employee, pay-group and Betaal conditions by AND. Work groups compare as
// text: with an upper bound of "B", "B1" falls outside because it sorts after "B".
Filter selectionFilter(const Selection &s)
{
    const auto group = where(QStringLiteral("Werkspan"));
    Filter workGroup = group >= s.fromWorkGroup && group <= s.toWorkGroup;
    // A null work group counts as the empty text, which lies in the range only when the lower
    // bound is empty too. From "" to "B" takes records without a group; from "A" to "B" leaves
    // them out.
    if (s.fromWorkGroup.isEmpty())
        workGroup = workGroup || group.isNull();
    Filter f = workGroup && where(QStringLiteral("Nommer")).between(s.fromEmployee, s.toEmployee);
    // The lower bound alone switches the range off; toPayGroup is then ignored.
    if (s.fromPayGroup != kNoPayGroups)
        f = f && where(QStringLiteral("BetaalGrp")).between(s.fromPayGroup, s.toPayGroup);
    return f && where(QStringLiteral("Betaal")) == QStringLiteral("Betaal");
}

// Moves the table's cursor and does not put it back. With six records, marks 0 to 5 are set and 6
// to 9 stay empty.
std::array<QString, 10> payLineMarks(Dataset &rekening)
{
    std::array<QString, 10> marks;
    rekening.first();
    for (std::size_t k = 0; k < marks.size() && !rekening.eof(); ++k, rekening.next())
        marks[k] = rekening.fieldByName(QStringLiteral("Natura")).asInteger() == 1 ? QStringLiteral(" ")
                                                                                   : QStringLiteral("#");
    return marks;
}

PayslipDatasets::PayslipDatasets(QObject *parent) : QObject(parent)
{
    // PayslipDatasets::of finds the object by this name, so the two must stay the same.
    setObjectName(QStringLiteral("PayslipDatasets"));
    CDS_PayrolNature.setObjectName(QStringLiteral("CDS_PayrolNature"));
    for (int k = 1; k <= 10; ++k)
        CDS_PayrolNature.addField(QStringLiteral("N%1").arg(k), FieldType::Alpha, 2);
    CDS_PrevPayslip.setObjectName(QStringLiteral("CDS_PrevPayslip"));
    for (int k = 18; k <= 27; ++k)
        CDS_PrevPayslip.addField(QStringLiteral("Label%1").arg(k), FieldType::Alpha, 20);
    CDS_SumEarnings.setObjectName(QStringLiteral("CDS_SumEarnings"));
    // The label numbers have gaps: 3 to 12, then 14 and 18, then 19 to 28, which makes 22 fields.
    QList<int> labels;
    for (int k = 3; k <= 12; ++k)
        labels << k;
    labels << 14 << 18;
    for (int k = 19; k <= 28; ++k)
        labels << k;
    for (int k : labels)
        CDS_SumEarnings.addField(QStringLiteral("Label%1").arg(k), FieldType::Alpha, 25);
    // Open while the screen exists.
    CDS_PayrolNature.open();
    CDS_PrevPayslip.open();
    CDS_SumEarnings.open();
}

// Looks among the screen's direct children only, so the datasets of a nested object are not picked
// up. A new object gets the screen as its parent, which deletes it; callers must not.
PayslipDatasets &PayslipDatasets::of(QObject &screen)
{
    auto *found =
        screen.findChild<PayslipDatasets *>(QStringLiteral("PayslipDatasets"), Qt::FindDirectChildrenOnly);
    return found ? *found : *new PayslipDatasets(&screen);
}

namespace {

// Writes mark k to the field numbered firstNumber + k: with "Label" and 18, marks[0] goes to
// Label18 and marks[9] to Label27. Earlier records are kept, so emptying the dataset is up to the
// caller.
void appendRecord(platform::db::MemDataset &cds, const QString &stem, int firstNumber,
                  const std::array<QString, 10> &marks)
{
    if (!cds.active())
        cds.open();
    cds.append();
    for (std::size_t k = 0; k < marks.size(); ++k)
        cds.fieldByName(stem + QString::number(firstNumber + int(k))).setAsString(marks[k]);
    cds.post();
}

} // namespace

void PayslipDatasets::appendMarks(const std::array<QString, 10> &marks)
{
    appendRecord(CDS_PayrolNature, QStringLiteral("N"), 1, marks);
}

void PayslipDatasets::appendPreviousMarks(const std::array<QString, 10> &marks)
{
    appendRecord(CDS_PrevPayslip, QStringLiteral("Label"), 18, marks);
}

} // namespace payslips
