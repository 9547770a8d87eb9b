#pragma once

#include <QString>
#include <QStringList>

// Reads a PDF back with poppler's command-line tools.
namespace pdftext {

// The text of every page, in page order ("-layout" keeps a line's columns together).
QStringList pages(const QString &pdfPath);

// The output of "pdfinfo" and of "pdfimages -list".
QString info(const QString &pdfPath);
QString imageList(const QString &pdfPath);

} // namespace pdftext
