/*
 * Builds the catalogue of the program's database tables and answers questions about it. Each table
 * is described through tableset::Table, whose chained calls fill one m_spec and return the same
 * object. Fields come as "name:type" strings; an entry that cannot be used is reported to a common
 * error list and skipped, not thrown. tableSet() joins the groups of tables on its first call,
 * findTable() searches the result, and the marker functions derive their file names from
 * dataVersions().
 */
#include "data/logic/TableSet.h"
#include "data/logic/TableSetBuilder.h"

namespace data {

namespace tableset {

namespace {
// A function-local list exists from its first use, so a report finds it whatever the order of
// static initialisation.
QStringList &errors()
{
    static QStringList list;
    return list;
}
} // namespace

// Only collects the message, so one build of the catalogue can bring out several faults.
void reportError(const QString &message)
{
    errors().append(message);
}

Table::Table(const char *fileName, const char *role)
{
    m_spec.layout.fileName = QString::fromUtf8(fileName);
    m_spec.role = QString::fromUtf8(role);
}

// Empty for an unknown type, after reporting it; callers then leave the field out.
std::optional<platform::db::FieldDef> Table::parse(const QString &name, const QString &type) const
{
    std::optional<platform::db::FieldDef> field = platform::db::parseFieldType(name, type);
    if (!field)
        reportError(
            QStringLiteral("%1: field %2 has unknown type %3").arg(m_spec.layout.fileName, name, type));
    return field;
}

std::optional<platform::db::FieldDef> Table::parseEntry(const char *entry) const
{
    const QString text = QString::fromUtf8(entry);
    // The last colon separates, so a name may itself hold one. "Hoev1:N" splits into "Hoev1" and
    // "N"; -1 (no colon) and 0 (no name) are both refused.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0) {
        reportError(QStringLiteral("%1: entry without type: %2").arg(m_spec.layout.fileName, text));
        return std::nullopt;
    }
    return parse(text.left(colon), text.mid(colon + 1));
}

void Table::add(const QString &name, const QString &type)
{
    if (std::optional<platform::db::FieldDef> field = parse(name, type))
        m_spec.layout.fields.append(*field);
}

Table &Table::fields(std::initializer_list<const char *> entries)
{
    for (const char *entry : entries) {
        if (std::optional<platform::db::FieldDef> field = parseEntry(entry))
            m_spec.layout.fields.append(*field);
    }
    return *this;
}

// Marks the point where a data version starts: with 12 fields so far, firstField is 12, and fields
// added afterwards belong to this version. Call it before the fields it introduces, and before
// widenedFrom or retypedFrom.
Table &Table::since(const char *version)
{
    m_spec.history.append({QString::fromUtf8(version), m_spec.layout.fields.size(), {}, {}});
    return *this;
}

// Checks definitions that fields had before the latest since() and returns the usable ones.
// Unusable entries are reported and passed over, so the others still count.
QList<platform::db::FieldDef> Table::earlierFields(std::initializer_list<const char *> earlierEntries,
                                                   const char *what, bool otherType) const
{
    QList<platform::db::FieldDef> found;
    // last() below needs at least one entry, so a call before any since() ends here.
    if (m_spec.history.isEmpty()) {
        reportError(QStringLiteral("%1: %2 fields without a data version")
                        .arg(m_spec.layout.fileName, QLatin1String(what)));
        return found;
    }
    const LayoutChange &change = m_spec.history.last();
    for (const char *entry : earlierEntries) {
        std::optional<platform::db::FieldDef> earlier = parseEntry(entry);
        if (!earlier)
            continue;
        const int at = m_spec.layout.fieldIndex(earlier->name);
        // With firstField 12 the field must be found at 0 to 11: -1 is an unknown name, and 12 or
        // more was added by this very version. For a retyped field the old type must also differ
        // from the present one.
        if (at < 0 || at >= change.firstField ||
            (otherType && m_spec.layout.fields.at(at).type == earlier->type)) {
            reportError(QStringLiteral("%1: %2 %3 by %4 is not an earlier field%5")
                            .arg(m_spec.layout.fileName, earlier->name, QLatin1String(what), change.version,
                                 otherType ? QStringLiteral(" of another type") : QString()));
            continue;
        }
        found.append(*earlier);
    }
    return found;
}

Table &Table::widenedFrom(std::initializer_list<const char *> earlierEntries)
{
    const QList<platform::db::FieldDef> earlier = earlierFields(earlierEntries, "widened", false);
    // earlierFields has already reported an empty history; this test only keeps last() from being
    // called on it.
    if (!m_spec.history.isEmpty())
        m_spec.history.last().widened += earlier;
    return *this;
}

Table &Table::retypedFrom(std::initializer_list<const char *> earlierEntries, int zeroFill)
{
    // No test for an empty history is needed: earlierFields then returns nothing and the body does
    // not run.
    for (const platform::db::FieldDef &earlier : earlierFields(earlierEntries, "retyped", true))
        m_spec.history.last().retyped.append({earlier, zeroFill});
    return *this;
}

// Adds one field for each number from from to to, both included; none when from is greater.
// Pattern "Hoev%1" with 1 to 10 gives Hoev1 to Hoev10, and a pad of 2 would give Hoev01 first.
Table &Table::numbered(const char *pattern, int from, int to, const char *type, int pad)
{
    for (int n = from; n <= to; ++n)
        add(QString::fromUtf8(pattern).arg(n, pad, 10, QLatin1Char('0')), QString::fromUtf8(type));
    return *this;
}

Table &Table::week(int week)
{
    // The same suffixes in the same order as kDaySuffix of the register fields; registerDayField()
    // finds these fields only while both agree.
    for (const char *day : {"M", "T", "W", "Th", "F", "S", "Su"})
        add(QString::number(week) + QString::fromUtf8(day), QStringLiteral("N"));
    return *this;
}

// Replaces the whole key rather than adding to it, so a table made by copyAs can be given another.
// The names are not compared with the fields.
Table &Table::key(std::initializer_list<const char *> fieldNames)
{
    m_spec.layout.primaryKey.clear();
    for (const char *name : fieldNames)
        m_spec.layout.primaryKey.append(QString::fromUtf8(name));
    return *this;
}

// Adds one more index at each call, its fields in the order given; their names are not checked
// against the layout.
Table &Table::index(const char *name, std::initializer_list<const char *> fieldNames, bool unique,
                    bool caseInsensitive)
{
    IndexDef index;
    index.name = QString::fromUtf8(name);
    for (const char *field : fieldNames)
        index.fields.append(QString::fromUtf8(field));
    index.unique = unique;
    index.caseInsensitive = caseInsensitive;
    m_spec.layout.indexes.append(index);
    return *this;
}

Table &Table::folder(TableFolder folder)
{
    m_spec.folder = folder;
    return *this;
}

Table &Table::origin(TableOrigin origin)
{
    m_spec.origin = origin;
    return *this;
}

Table &Table::alsoInProgramFolder()
{
    m_spec.alsoInProgramFolder = true;
    return *this;
}

// The copy takes over everything set so far, including history, key, indexes and folder, and only
// the file name and role change. Calls made on the source afterwards do not reach it, so finish
// the common part first.
Table Table::copyAs(const char *fileName, const char *role) const
{
    Table copy = *this;
    copy.m_spec.layout.fileName = QString::fromUtf8(fileName);
    copy.m_spec.role = QString::fromUtf8(role);
    return copy;
}

} // namespace tableset

namespace {

// Drops a ".db" ending in any letter case: "TAX.DB" and "TAX" both give "TAX". Other endings stay.
QString baseName(const QString &name)
{
    QString base = name;
    if (base.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive))
        base.chop(3);
    return base;
}

} // namespace

const QList<TableDef> &tableSet()
{
    // Built once and constant from then on, so the pointers findTable() gives out stay valid while
    // the program runs.
    static const QList<TableDef> set = [] {
        QList<TableDef> all;
        all += tableset::sharedTables();
        all += tableset::personnelTables();
        all += tableset::paySheetTables();
        all += tableset::returnsTables();
        all += tableset::attendanceTables();
        all += tableset::reportTables();
        return all;
    }();
    return set;
}

// Finds a table by file name, with or without ".db" and in any letter case. Null when there is
// none; of two equal names the earlier in the catalogue wins.
const TableDef *findTable(const QString &name)
{
    const QString wanted = baseName(name);
    for (const TableDef &tableDef : tableSet()) {
        if (baseName(tableDef.layout.fileName).compare(wanted, Qt::CaseInsensitive) == 0)
            return &tableDef;
    }
    return nullptr;
}

// clang-format off
QStringList templateCopyOrder()
{
    // A list kept by hand, apart from tableSet(): a table added to the catalogue does not appear
    // here by itself. The names carry no extension, which findTable() accepts.
    return {
        QStringLiteral("ETImaand"),    QStringLiteral("ETI_split"),    QStringLiteral("ETIReport1"),
        QStringLiteral("ETIReport"),   QStringLiteral("klokdetail"),   QStringLiteral("register"),
        QStringLiteral("name"),        QStringLiteral("name1"),        QStringLiteral("name2"),
        QStringLiteral("name3"),       QStringLiteral("name4"),        QStringLiteral("Fingerprints"),
        QStringLiteral("REKON"),       QStringLiteral("SKEPPER"),      QStringLiteral("KODES"),
        QStringLiteral("TAX"),         QStringLiteral("TAX1"),         QStringLiteral("TAX2"),
        QStringLiteral("TAX3"),        QStringLiteral("TAX4"),         QStringLiteral("POSBESK"),
        QStringLiteral("KOEVERT"),     QStringLiteral("WAGWOORD"),     QStringLiteral("TOEGANG"),
        QStringLiteral("BSTAAT"),      QStringLiteral("BSTAAT1"),      QStringLiteral("REKENING"),
        QStringLiteral("AANSTEL"),     QStringLiteral("AANSTEL1"),     QStringLiteral("POSNAAM"),
        QStringLiteral("GRAD"),        QStringLiteral("DEPT"),         QStringLiteral("BANK"),
        QStringLiteral("WSPAN"),       QStringLiteral("DKTIPES"),      QStringLiteral("DKONTR"),
        QStringLiteral("PERIODES"),    QStringLiteral("FIRMA"),        QStringLiteral("BOODSK"),
        QStringLiteral("AKTIWIT"),     QStringLiteral("VRAELYS"),      QStringLiteral("PLIGTE"),
        QStringLiteral("VORDER"),      QStringLiteral("KURSUSSE"),     QStringLiteral("LEAVE"),
        QStringLiteral("WAARSKU"),     QStringLiteral("AANPRYS"),      QStringLiteral("PERSOPM"),
        QStringLiteral("JOERNAAL"),    QStringLiteral("TRSAKSIE"),     QStringLiteral("EIENSLYS"),
        QStringLiteral("EIENSKAP"),    QStringLiteral("PROJEKTE"),     QStringLiteral("REPDET1"),
        QStringLiteral("REPDET2"),     QStringLiteral("PROJLYS"),      QStringLiteral("SKULD1"),
        QStringLiteral("SKULD2"),      QStringLiteral("KLEING"),       QStringLiteral("ATAktiw"),
        QStringLiteral("ATProjek"),    QStringLiteral("MToedeel"),     QStringLiteral("ToeDet"),
        QStringLiteral("DKTaal"),      QStringLiteral("DKPara"),       QStringLiteral("PligVer"),
        QStringLiteral("Briewe"),      QStringLiteral("PosDet"),       QStringLiteral("BuiteBondel"),
        QStringLiteral("Ure"),         QStringLiteral("UreOpstel"),    QStringLiteral("Bydraes"),
        QStringLiteral("RegInlees"),   QStringLiteral("RegPeriode"),   QStringLiteral("RegWeek"),
        QStringLiteral("Ontslag"),     QStringLiteral("BSUre"),        QStringLiteral("Klokdetail1"),
        QStringLiteral("Register1"),   QStringLiteral("UI19_schedule"),
    };
}
// clang-format on

QString markerFileName(const QString &version)
{
    return QStringLiteral("Ver") + version + QStringLiteral(".txt");
}

// Follows the order of dataVersions(), with Ver2015i.txt placed directly before Ver2015ii.txt.
QStringList markerMasters()
{
    QStringList markers;
    for (const QString &version : dataVersions()) {
        // 2015ii copies the marker of 2015i, a version that was never applied on its own.
        if (version == QLatin1String("2015ii"))
            markers << markerFileName(QStringLiteral("2015i"));
        markers << markerFileName(version);
    }
    return markers;
}

QStringList markersCopiedToNewPayroll()
{
    // Starts from the full list, so a new data version is included without a change here.
    // removeAll compares exactly, so the two literals must be spelt as markerFileName() spells
    // them.
    QStringList markers = markerMasters();
    markers.removeAll(QStringLiteral("Ver2019d.txt"));
    markers.removeAll(QStringLiteral("Ver2021d.txt"));
    return markers;
}

QStringList tableSetErrors()
{
    tableSet(); // the catalogue reports while it is built
    // Returns a copy. Asking again does not repeat the messages, as the catalogue is built only
    // once.
    return tableset::errors();
}

} // namespace data
