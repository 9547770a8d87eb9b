#pragma once

// The field writers of the revenue authority's record files: each turns one field into its
// "code,value" fragment (no separator after it) and adds a line to the warnings it gathers for
// every problem it finds. The caller appends "," and writes the fragment, or only uses the checks.
//
//   returns::CodeFieldWriters writers;
//   writers.setEmployee(u"Anna Botha"_s, 7);             // who the employee fields' lines name
//   line += writers.VA(90, u"2010"_s, tradingName, true) + u',';
//   line += writers.VNPresies(10, u"2020"_s, u"7123456784"_s, true) + u',';
//   warnings.append(writers.lines());
//
// The messages are in the interface language (platform::core::english()).

#include <QString>
#include <QStringList>

namespace returns {

class CodeFieldWriters
{
public:
    // The pay-sheet row whose certificate is written: its Naam and Nommer end the lines of
    // employee fields (codes "3000" and up, compared as text).
    void setEmployee(const QString &name, int number)
    {
        name_ = name;
        number_ = number;
    }

    // An alphanumeric field, the value in double quotes and cut to `maximum` without a line.
    // Mandatory: missing when empty, " " or starting with two blanks (not trimmed). A double
    // quote in the value is left out and a character Windows-1252 lacks is kept (the file
    // writes "?"), each with a line.
    QString VA(int maximum, const QString &code, QString value, bool mandatory);
    // A numeric field of at most `maximum` digits: trimmed when mandatory; anything but digits
    // clears it; a longer one is cut with a line.
    QString VN(int maximum, const QString &code, QString value, bool mandatory);
    // A numeric field of exactly `length` digits: as VN, and a shorter value is reported and
    // written as it is, unpadded.
    QString VNPresies(int length, const QString &code, QString value, bool mandatory);

    // A line of the caller's own, in its place among the writers' lines.
    void note(const QString &line) { lines_.append(line); }
    // A line of the caller's own about a field: the code, " - ", the text, and whom it concerns.
    void note(const QString &code, const QString &text)
    {
        lines_.append(code + QStringLiteral(" - ") + text + suffix(code));
    }

    // A telephone number as the revenue authority takes it: blanks, dashes, brackets, full
    // stops and slashes left out, a leading "+" written as "00", any other character left out;
    // a line when the number changed, and one when it is not 10 to 15 digits beginning with 0.
    QString phone(const QString &code, const QString &value);

    const QStringList &lines() const { return lines_; }
    void clearLines() { lines_.clear(); }

private:
    QString suffix(const QString &code) const;
    QString nameSuffix() const { return QStringLiteral("/") + name_; }
    bool digitsOnly(const QString &value) const;

    QString name_;
    int number_ = 0;
    QStringList lines_;
};

} // namespace returns
