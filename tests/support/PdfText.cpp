/*
 * Runs poppler's tools as separate processes and returns what they print as text.
 */
#include "support/PdfText.h"

#include <QProcess>

namespace pdftext {

namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // A tool that cannot start, takes over 60 seconds or exits with an error yields a "<...
    // failed: ...>" text in place of its output.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QStringList pages(const QString &pdfPath)
{
    QStringList out =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")})
            .split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last
    // one empty.
    if (!out.isEmpty() && out.last().trimmed().isEmpty())
        out.removeLast();
    return out;
}

QString info(const QString &pdfPath)
{
    return run(QStringLiteral("pdfinfo"), {pdfPath});
}

QString imageList(const QString &pdfPath)
{
    return run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfPath});
}

} // namespace pdftext
