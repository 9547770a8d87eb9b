#pragma once

// The UIF declaration file: the creator record UICR, a UIWK line per registered employee and the
// employer record UIEM, comma-separated, each field checked by its writer on the way; the
// findings go to the warnings list FOUTE.TXT, and a finding of the rejecting kind marks the file
// as one the fund will reject. The copy wvfverslag.csv holds the same bytes.
//
//   returns::DeclarationFieldWriters w;                    // also the Namibian file's writers
//   w.setEmployee(u"Nel A"_s, 1);
//   line += w.TEKSSTRING(120, 1, u"Van"_s, surname, true) + u',';
//   line += w.TEKSGETAL(8, u"Geboortedatum"_s, u"19800305"_s, true);
//   if (w.rejected()) ...
//
//   const auto result = returns::writeUifDeclaration(*Formdata, u"202601"_s, u"001"_s);
//   if (result.outcome == returns::UifFileOutcome::Done && !result.rejected) ...
//
// The messages are in the interface language (platform::core::english()).

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

class TFormdata;

namespace returns {

enum class DeclarationSeverity
{
    Warning, // listed; the file still passes
    Reject,  // the fund rejects the file
};

struct DeclarationLine
{
    QString text;
    DeclarationSeverity severity = DeclarationSeverity::Warning;
};

// TEKSSTRING and TEKSGETAL of the declaration files. A line is of the rejecting kind when its
// first seven characters are "VERWERP" in any letter case, or, for TEKSGETAL, its first five
// "ABORT"; the lines the writers add for values they mend are warnings.
class DeclarationFieldWriters
{
public:
    // The employee whose fields are written: its Van & voorletters ends the lines and its
    // Nommer ends TEKSGETAL's required-field line. Empty and 0 for the company's records.
    void setEmployee(const QString &name, int number)
    {
        name_ = name;
        number_ = number;
    }

    // The character a file separates its fields with when a text value cannot hold it (the
    // format has no escape): it is left out of the value with a warning. None by default.
    void setSeparator(QChar separator) { separator_ = separator; }

    // A text field: the value between double quotes, cut to `maximum` without a line; empty
    // for an empty value. A mandatory value is trimmed of blanks and control characters first
    // and reported when that leaves nothing (`number` ends that line); another is taken as it
    // is. A double quote inside the value is left out and a character Windows-1252 lacks is
    // written "?", each with a warning.
    QString TEKSSTRING(int maximum, int number, const QString &message, QString value, bool mandatory);
    // A number field: the bare value. A mandatory value is trimmed and reported when empty;
    // anything but the digits 0 to 9 clears it with a line (of the rejecting kind for a
    // mandatory field); a value longer than `maximum` is cut with a line.
    QString TEKSGETAL(int maximum, const QString &message, QString value, bool mandatory);

    const QList<DeclarationLine> &lines() const { return lines_; }
    QStringList texts() const;
    bool rejected() const;
    void clear() { lines_.clear(); }

private:
    void add(const QString &text, bool abortRejects);
    void warn(const QString &text) { lines_.append({text, DeclarationSeverity::Warning}); }
    QString nameEnd() const { return QStringLiteral("/") + name_; }

    QString name_;
    int number_ = 0;
    QChar separator_;
    QList<DeclarationLine> lines_;
};

// The account-type code of Tipe rekening: the five characters from each start position 1 to 5,
// in upper case, against the keywords ("LOPEN"/"CURRE" 01, "SPAAR"/"SAVIN" 02, "TRANS" 03,
// "VERBA"/"BOND " 04, "AANDE"/"SHARE" 06), a later match winning; empty when none matches.
QString uifAccountTypeCode(const QString &accountType);

// A suffix the declaration file may carry: one or more ASCII letters and digits, so the file
// stays in the payroll folder under a name the fund reads.
bool uifSuffixAllowed(const QString &suffix);
// The refusal of any other suffix.
QString uifSuffixRefusedText(const QString &suffix);

inline const QString kUifReportCopyName = QStringLiteral("wvfverslag.csv");

enum class UifFileOutcome
{
    Refused, // message: nothing written or changed
    Failed,  // message naming the file: the old files and FIRMA as they were
    Done,
};

struct UifFileResult
{
    UifFileOutcome outcome = UifFileOutcome::Done;
    QString message;
    QString filePath; // the declaration file
    bool rejected = false;
    int employees = 0;    // UIWK lines, also FIRMA Aantal
    QString fileText;     // the file as written, lines joined by "\n"
    QString warningsText; // FOUTE.TXT as written
};

// The build over the data module's tables of the open payroll: the declared month (CCYYMM) and
// the file-name suffix. AANSTEL (Table12) is walked in its current order and ends on its first
// record; the suffix is written to VERWERK.INI AGTERVOEGSEL. The declaration file, FOUTE.TXT
// and wvfverslag.csv are each written whole, and FIRMA Aantal is posted after them; a failure
// leaves all of them as they were.
UifFileResult writeUifDeclaration(TFormdata &dm, const QString &month, const QString &suffix);

// The uploader that "Send UIF File" starts: [SendData] Program of the installation settings in
// programFolder (an absolute path or a name on PATH); empty when unset.
QString uifUploaderProgram(const QString &programFolder);

} // namespace returns
