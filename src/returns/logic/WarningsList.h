#pragma once

// The warnings list of the returns: "FOUTE.TXT" in the payroll folder, one finding a line in
// Windows-1252 with CR LF ends, no header. Each run that writes it makes it anew, whole:
//
//   returns::WarningsList list(folder);
//   list.add(QStringLiteral("Indiens- en ontslagdatums buite finansiele jaar  /Jan / 7"));
//   list.write();                                   // replaces the file, also when empty
//   memo->setPlainText(returns::WarningsList::load(folder));

#include <QString>
#include <QStringList>

namespace returns {

inline const QString kWarningsFileName = QStringLiteral("FOUTE.TXT");

class WarningsList
{
public:
    explicit WarningsList(const QString &payrollFolder) : folder_(payrollFolder) {}

    // The file: the existing entry of that name in any letter case, else "FOUTE.TXT".
    QString path() const;

    void add(const QString &line) { lines_.append(line); }
    const QStringList &lines() const { return lines_; }
    bool isEmpty() const { return lines_.isEmpty(); }

    // Writes the lines gathered so far as the whole file (a character Windows-1252 lacks as
    // "?"); throws platform::core::IoError naming the file, which then stays as it was.
    void write() const;

    // The file's text as the "Warnings" page shows it; empty when there is none.
    static QString load(const QString &payrollFolder);

private:
    QString folder_;
    QStringList lines_;
};

} // namespace returns
