/*
 * Lists the ".bbs" files of the payroll folder, reads one back as text and writes a chosen part of
 * it out for printing. Names from reprintCopies go to readReprintCopy, and the part selected from
 * its text goes to writeSelectionFile. As temp.bbs has the same ending, reprintCopies lists it too
 * once it exists.
 */
#include "payslips/logic/Reprints.h"

#include "platform/core/Codec.h"
#include "platform/core/IoError.h"
#include "platform/core/Paths.h"
#include "platform/peer/PeerFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace payslips {

QStringList reprintCopies(const QString &payrollFolder)
{
    QStringList names;
    for (const QString &name : QDir(payrollFolder).entryList(QDir::Files | QDir::Hidden))
        if (name.endsWith(QLatin1String(".bbs"), Qt::CaseInsensitive))
            names << name;
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names that differ just in case get a fixed order here instead of counting as equal.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString readReprintCopy(const QString &payrollFolder, const QString &name)
{
    QFile file(platform::core::joinPath(payrollFolder, name));
    if (!file.open(QIODevice::ReadOnly))
        throw platform::core::IoError::fromFile(file);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw platform::core::IoError::fromFile(file);
    return platform::core::decodeLines(bytes).join(QLatin1Char('\n'));
}

QStringList selectionLines(const QString &selection)
{
    QString text = selection;
    // This pair goes first: replacing a lone "\r" earlier would turn one break into two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // One break is dropped, so "a\n\n" still gives "a" and an empty line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

QString writeSelectionFile(const QString &payrollFolder, const QString &selection)
{
    platform::peer::PeerFile file({.unmappable = platform::peer::Unmappable::Replace});
    for (const QString &line : selectionLines(selection))
        file.add(line);
    const QString path = platform::core::entryPath(payrollFolder, QStringLiteral("temp.bbs"));
    file.write(path);
    return path;
}

} // namespace payslips
