#pragma once

// A check of an employer reconciliation and certificate file against the revenue authority's
// published rules for the import file. It reads the file as written, record by record, and lists
// every breach it finds with the record and the certificate it concerns, in the interface
// language. It changes nothing.
//
//   for (const returns::CertificateFileBreach &b : returns::checkCertificateFile(bytes))
//       warnings.add(b.text());
//
// The rules: one employer record first, certificates, one trailer last; each record's first and
// last code; quoted and bare values; no comma or pipe inside a value; no zero amount unless the
// code allows it; no negative amount; cents only on the codes that carry them; the date
// formats; the allowed values of the coded fields; the composition of 3696, 3699, 4149, 4150,
// 4582, 4583 and 4118 (the sum of the 7004 lines); the codes a year no longer takes; the codes
// that depend on others; at most 20 income and 12 deduction codes a certificate; 6010 equal to
// the number of records.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace returns {

struct CertificateFileBreach
{
    int record = 0;      // the line of the file, from 1
    QString code;        // the field concerned, empty for the record as a whole
    QString certificate; // the record's 3010 value, empty outside a certificate
    QString employee;    // the record's 3160 value
    QString rule;        // what is wrong, in the interface language

    // The warnings line: code, what is wrong, and where.
    QString text() const;
};

// The file's bytes as written (Windows-1252, CR LF).
std::vector<CertificateFileBreach> checkCertificateFile(const QByteArray &bytes);
// The file's lines without their line ends.
std::vector<CertificateFileBreach> checkCertificateLines(const QStringList &lines);

} // namespace returns
