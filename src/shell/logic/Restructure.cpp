// The file copier of the data upgrades and the restructuring of a table into a newer structure.

#include "shell/logic/Restructure.h"

#include "data/logic/TableSet.h"

#include "platform/core/Paths.h"
#include "platform/db/BatchMove.h"
#include "platform/db/Errors.h"
#include "platform/db/Table.h"
#include "platform/db/TableFiles.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <vector>

namespace shell {

namespace db = platform::db;
using platform::core::joinPath;

namespace {

constexpr qint64 kCopyBlock = 4096;

void showError(const CopyMessages &messages, const QString &text)
{
    // The handler may be empty. The text is then dropped, and the caller's false result is the
    // only sign of the failure.
    if (messages.error)
        messages.error(text);
}

// The operating system's text, a line feed and a carriage return, then the path.
QString fileMessage(const char *what, const QString &systemText, const QString &path)
{
    return QString::fromLatin1(what) + systemText + QStringLiteral("\n\r") + QDir::toNativeSeparators(path);
}

QString transferMessage(const CopyMessages &messages)
{
    return QStringLiteral("Daar is 'n fout met die oordra van leêrs.") + QStringLiteral("\n\r") +
           QStringLiteral("Skakel asb ") + messages.supportTelephone + QStringLiteral(" !");
}

// Where a file of this name is written: the existing entry of any letter case, else as spelt.
QString targetPath(const QString &path)
{
    const QFileInfo info(path);
    return platform::core::entryPath(info.absolutePath(), info.fileName());
}

// Describes one restructuring: what is read, in which order, onto which structure and under which
// name the result is stored. The pointers refer to string literals, so a Member can be copied and
// kept freely.
struct Member
{
    const char *line;
    const char *oldTable;
    const char *index; // order of the old table, when it has that index
    // Looked up in the home folder, whereas the old table and the target are in the payroll
    // folder.
    QString templateTable;
    // Differs from oldTable in letter case at most, so the finished table takes the place of the
    // one it was read from.
    const char *target;
    // Set for the company table alone, which ends up with exactly one record.
    bool firstRecordOnly;
};

// The catalogue's structure template of a table as of a data version.
QString structureFile(const char *table, const char *version)
{
    const data::TableDef *structure =
        data::structureTemplate(QString::fromLatin1(table), QString::fromLatin1(version));
    // A table and version that the catalogue does not know give an empty name.
    return structure ? structure->layout.fileName : QString();
}

Member memberOf(RestructureMember m)
{
    // Rows that call structureFile take the structure as of the named data version; the others
    // take the home folder's file of the table itself. An empty index means that no order is asked
    // for. There is no default label, so a compiler can warn about an enumerator without a row.
    switch (m) {
    case RestructureMember::Firma2014:
        return {"Firma", "Firma.DB", "", structureFile("FIRMA", "2014"), "FIRMA.DB", true};
    case RestructureMember::Firma2019d:
        return {"Firma", "Firma.db", "", structureFile("FIRMA", "2019d"), "FIRMA.DB", true};
    case RestructureMember::Aanstel2014:
        return {"Aanstel", "Aanstel.DB", "Numeries", QStringLiteral("Aanstel.DB"), "Aanstel.DB", false};
    case RestructureMember::Aanstel2016g:
        return {"Aanstel", "Aanstel.DB", "", QStringLiteral("Aanstel.DB"), "Aanstel.DB", false};
    case RestructureMember::Bstaat2014:
        return {"Bstaat", "Bstaat.DB", "Numeries", QStringLiteral("Bstaat.DB"), "BSTAAT.DB", false};
    case RestructureMember::Bstaat2015u:
        return {"Bstaat", "Bstaat.DB", "", QStringLiteral("Bstaat.DB"), "BSTAAT.DB", false};
    case RestructureMember::Bstaat2023a:
        return {"Bstaat", "Bstaat.DB", "", structureFile("BSTAAT", "2023a"), "BSTAAT.DB", false};
    case RestructureMember::Bstaat1_2014:
        return {"Bstaat1", "Bstaat1.DB", "PerNumeries", QStringLiteral("Bstaat1.DB"), "BSTAAT1.DB", false};
    case RestructureMember::Bstaat1_2023a:
        return {"Bstaat1", "Bstaat1.DB", "", QStringLiteral("Bstaat1.DB"), "BSTAAT1.DB", false};
    case RestructureMember::Aanstel2026a:
        return {"Aanstel", "Aanstel.DB", "", QStringLiteral("Aanstel.DB"), "Aanstel.DB", false};
    case RestructureMember::Skepper2026a:
        return {"Skepper", "Skepper.DB", "", QStringLiteral("SKEPPER.DB"), "SKEPPER.DB", false};
    case RestructureMember::Periodes2014:
        return {"Periodes", "Periodes.DB", "", QStringLiteral("Periodes.DB"), "PERIODES.DB", false};
    case RestructureMember::Rekening2014:
        return {"Rekening", "Rekening.DB", "numeries", QStringLiteral("Rekening.DB"), "Rekening.DB", false};
    case RestructureMember::Rekon:
        return {"Recon", "Rekon.DB", "", QStringLiteral("Rekon.DB"), "Rekon.DB", false};
    }
    return {"", "", "", QString(), "", false};
}

// For each field carried, the catalogue's conversion where the old table holds it under
// another type than the new structure; empty when no field needs one.
std::vector<const data::RetypedField *> conversions(const QString &target, const db::TableLayout &oldLayout,
                                                    const db::TableLayout &newLayout, int carried)
{
    const data::TableDef *current = data::findTable(target);
    // The result is either empty or has one entry per carried field, so it can be indexed by field
    // position. With three fields of which only the second changed type, it holds null, the
    // conversion, null.
    std::vector<const data::RetypedField *> convert(size_t(carried), nullptr);
    bool any = false;
    for (int i = 0; current && i < carried; ++i) {
        if (oldLayout.fields.at(i).type == newLayout.fields.at(i).type)
            continue;
        // Stays null when the catalogue has no conversion for the field; its value is then handed
        // on as it is.
        convert[size_t(i)] = data::retypedField(*current, newLayout.fields.at(i).name);
        any = any || convert[size_t(i)];
    }
    if (!any)
        convert.clear();
    return convert;
}

bool hasIndex(const db::TableLayout &layout, const QString &name)
{
    // The case is ignored because the members spell index names differently, such as "Numeries"
    // and "numeries".
    for (const db::IndexDef &index : layout.indexes)
        if (index.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// QSaveFile collects the copy in a temporary file and replaces the destination only on commit, so
// a failure on the way leaves an existing destination as it was.
bool CopyDataFile(const QString &source, const QString &destination, const CopyMessages &messages)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        showError(messages, fileMessage("READ: ", in.errorString(), source));
        return false;
    }
    QSaveFile out(targetPath(destination));
    // With the fallback on, QSaveFile could write straight into the destination where no temporary
    // file can be made, and a broken copy would then spoil the old file. Switched off, open()
    // fails instead.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) {
        showError(messages, fileMessage("WRITE: ", out.errorString(), destination));
        return false;
    }
    QByteArray block(int(kCopyBlock), Qt::Uninitialized);
    bool failed = false;
    for (;;) {
        // A negative count is an error and 0 is the end of the file. A file of 10000 bytes arrives
        // as 4096, 4096 and 1808 bytes, followed by 0.
        const qint64 got = in.read(block.data(), kCopyBlock);
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0)
            break;
        // Writing fewer bytes than were read counts as a failure, since going on would leave a gap
        // in the copy.
        if (out.write(block.constData(), got) != got) {
            failed = true;
            break;
        }
    }
    if (failed) {
        // After cancelWriting() the commit discards the temporary file and leaves the destination
        // alone. Its result is not needed, as the copy has already failed.
        out.cancelWriting();
        out.commit();
        showError(messages, transferMessage(messages));
        return false;
    }
    // Errors in flushing the data or renaming the file may show up only here, so the copy counts
    // as made only after this call succeeds.
    if (!out.commit()) {
        showError(messages, transferMessage(messages));
        return false;
    }
    return true;
}

bool CopyTableFile(const QString &sourceFolder, const QString &tableName, const QString &destinationFolder,
                   const CopyMessages &messages)
{
    const QString source = db::TableFiles::find(sourceFolder, tableName);
    if (source.isEmpty()) {
        showError(messages, fileMessage("READ: ", QStringLiteral("No such file or directory"),
                                        joinPath(sourceFolder, tableName)));
        return false;
    }
    // Checked before anything is copied, so a damaged source is reported as a read error and does
    // not reach the destination folder.
    try {
        db::TableFiles::check(sourceFolder, tableName);
    } catch (const db::DbError &e) {
        showError(messages, fileMessage("READ: ", e.message(), source));
        return false;
    }
    // Catches more than the check above, because copying can also fail outside the table engine. A
    // DbError brings its own message; for other exceptions what() is used.
    try {
        db::TableFiles::copy(sourceFolder, tableName, destinationFolder, tableName);
    } catch (const std::exception &e) {
        const auto *dbError = dynamic_cast<const db::DbError *>(&e);
        showError(messages, fileMessage("WRITE: ", dbError ? dbError->message() : QString::fromUtf8(e.what()),
                                        joinPath(destinationFolder, tableName)));
        return false;
    }
    return true;
}

QString restructureLine(RestructureMember member)
{
    return QString::fromLatin1(memberOf(member).line);
}

QString restructureTemplate(RestructureMember member)
{
    return memberOf(member).templateTable;
}

// Builds the new table under a work name in the payroll folder, fills it from the old one and
// moves it over the target as the last step. Until that move the old table is only read, so a
// failure on the way leaves the payroll's data as it was.
void RestructureTable(RestructureMember member, const QString &homeFolder, const QString &payrollFolder,
                      UpgradeProgress &progress)
{
    const Member m = memberOf(member);
    const QString target = QString::fromLatin1(m.target);
    const QString oldName = QString::fromLatin1(m.oldTable);
    const QString work = QStringLiteral("~restructure.") + target;

    // The new structure is a private copy of the template, so the template is never touched.
    db::TableFiles::copy(homeFolder, m.templateTable, payrollFolder, work);
    // From here on the work table exists, so any failure must pass through the handler below,
    // which removes it.
    try {
        // The template may hold records of its own; only its structure is wanted.
        db::TableFiles::empty(payrollFolder, work);
        const db::TableLayout oldLayout = db::TableFiles::readLayout(payrollFolder, oldName);
        const db::TableLayout newLayout = db::TableFiles::readLayout(payrollFolder, work);
        // Fields are matched by position and not by name. From 40 old fields to 43 new ones, the
        // first 40 are carried and the last three get nothing from the old table. A new structure
        // may therefore add fields only at the end; one inserted earlier would shift the values
        // after it into the wrong fields.
        const int carried = int(std::min(oldLayout.fields.size(), newLayout.fields.size()));
        {
            db::Transaction tx(payrollFolder, {work});
            db::Table neu(payrollFolder, work);
            neu.open();
            db::Table old(payrollFolder, oldName);
            // Older data may lack the index, and the records are then read in the table's default
            // order instead of the upgrade failing.
            if (*m.index && hasIndex(oldLayout, QString::fromLatin1(m.index)))
                old.setIndexName(QString::fromLatin1(m.index));
            old.open();

            progress.startTable(QString::fromLatin1(m.line), old.recordCount());
            progress.processMessages();
            const std::vector<const data::RetypedField *> convert =
                conversions(target, oldLayout, newLayout, carried);
            db::BatchMove::Convert converted;
            // Left empty when no field changed type. The function holds convert by reference,
            // which is sound because appendRecords has finished with it before this block ends.
            if (!convert.empty())
                converted = [&convert](int field, const QVariant &value) {
                    const data::RetypedField *retyped = convert[size_t(field)];
                    return retyped ? retyped->converted(value) : value;
                };
            // A company table passes on one record at most; for the other tables -1 sets no limit.
            const int copied =
                db::BatchMove::appendRecords(old, neu,
                                             {.fields = carried,
                                              .records = m.firstRecordOnly ? 1 : -1,
                                              .progress = [&progress](int) { progress.stepRecord(); },
                                              .convert = converted});
            // The old company table was empty. A blank record is added, so that code reading the
            // first record still finds one.
            if (m.firstRecordOnly && copied == 0) {
                neu.append();
                progress.stepRecord();
                neu.post();
            }
            progress.endTable();
            progress.processMessages();
            // Commit, closing both tables and the end of this block all come before the move, so
            // neither table is still open here when the file is replaced.
            tx.commit();
            neu.close();
            old.close();
        }
        db::TableFiles::move(payrollFolder, work, payrollFolder, target);
    } catch (...) {
        // This can be a second call, when the move failed, or one without startTable, when reading
        // a layout failed. An UpgradeProgress has to accept both.
        progress.endTable();
        // A failure to remove the work table is swallowed, so that the caller gets the exception
        // that stopped the upgrade and not one from the tidying up.
        try {
            db::TableFiles::remove(payrollFolder, work);
        } catch (...) {
        }
        throw;
    }
}

} // namespace shell
