#include "returns/logic/DeclarationParts.h"

#include "returns/logic/OldFile.h"
#include "returns/logic/WarningsList.h"

#include "platform/core/Language.h"
#include "platform/db/Table.h"
#include "platform/peer/CsvRecord.h"
#include "platform/peer/PeerFile.h"

#include <QDir>

namespace returns {

QString declarationDate(const QDate &date)
{
    if (!date.isValid() || date <= QDate(1899, 12, 30))
        return {};
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString declarationDate(platform::db::Field &field)
{
    return field.isNull() ? QString() : declarationDate(field.asDate());
}

QString declarationAmount(double rands)
{
    return platform::peer::CsvRecord().amount(rands).toString();
}

TableWalk::TableWalk(platform::db::Table &table) : table_(table)
{
    if (!table_.active())
        table_.open();
    table_.disableControls();
}

TableWalk::~TableWalk()
{
    try {
        table_.first();
    } catch (...) { // the walk's own error is the one reported
    }
    table_.enableControls();
}

void writeDeclarationFiles(platform::db::Table &company, const QString &folder, const QString &filePath,
                           const QString &copyPath, const platform::peer::PeerFile &file,
                           const QStringList &warnings, int count)
{
    WarningsList list(folder);
    for (const QString &line : warnings)
        list.add(line);
    // The three files each whole, then the count; a failure on the way puts the old files back.
    const OldFile oldFile = OldFile::of(filePath);
    const OldFile oldWarnings = OldFile::of(list.path());
    const OldFile oldCopy = OldFile::of(copyPath);
    file.write(filePath);
    try {
        list.write();
        file.write(copyPath);
        company.edit();
        company.fieldByName(QStringLiteral("Aantal")).setAsInteger(count);
        company.post();
    } catch (...) {
        if (company.isEditing())
            company.cancel();
        oldCopy.restore();
        oldWarnings.restore();
        oldFile.restore();
        throw;
    }
}

QString declarationFailedText(const QString &path, const QString &reason)
{
    return platform::core::lang(QStringLiteral("The file %1 was not written and nothing was changed: %2"),
                                QStringLiteral("Die lêer %1 is nie geskryf nie en niks is verander nie: %2"))
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace returns
