#pragma once

// The tax adjustment's text report "Aanpassing.txt" in the payroll folder: created anew by each
// run, written line by line in Windows-1252 with CR LF, and read back only by the screen's view.
//
//   AdjustmentReport report;
//   if (!report.open(folder, &error)) ...     // empties the file, writes the line of asterisks
//   report.write(AdjustmentReport::employeeLine(12, name));
//   report.close();

#include <QChar>
#include <QFile>
#include <QString>
#include <QStringList>

namespace payrun {

class AdjustmentReport
{
public:
    static inline const QString FileName = QStringLiteral("Aanpassing.txt");

    AdjustmentReport() = default;
    ~AdjustmentReport() { close(); }
    AdjustmentReport(const AdjustmentReport &) = delete;
    AdjustmentReport &operator=(const AdjustmentReport &) = delete;

    // Creates or empties the report in the folder and writes its first line.
    bool open(const QString &folder, QString *error);
    // One line; false (with error() set) when it cannot be written.
    bool write(const QString &line);
    void close();
    bool isOpen() const { return file_.isOpen(); }
    QString error() const { return file_.errorString(); }

    // The line of 118 asterisks that opens the file and closes each block.
    static QString asterisks();
    static QString employeeLine(int nommer, const QString &naam);
    static QString countsLine(int daysInRange, int periodsInRange, int daysWorked, double periodsWorked);
    static QString factorLine();
    // Accounts 1 to 10 and 13 to 20; the shortened one for 11 and 12 ends after the percentage.
    static QString accountLine(int account, double jtd, double current, double percentage);
    static QString shortAccountLine(int account, double jtd, double current, double percentage);
    static QString taxableLine(double taxable, int taxYear, double age, double periodsPerYear,
                               const QString &country);
    static QString annualEquivalentLine();
    static QString taxLine(const QString &lbs, double tax, double taxPaid);
    static QStringList explanationLines();
    // After the block's asterisks, only for a pay sheet registered for tax; the new deduction in
    // the general format with the regional separator.
    static QString creditLine(double creditsBefore, double credit, double newTax, QChar decimalSeparator);

private:
    QFile file_;
};

} // namespace payrun
