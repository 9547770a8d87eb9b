#pragma once

#include <QString>
#include <QStringList>

namespace platform::ini {

// A settings file in the INI form, read and written as the Windows profile functions do.
//
// - Sections and keys are found without regard to letter case; the first of several equal
//   sections or keys counts. Lines starting with ";" are comments.
// - A value is the text after "=", without surrounding blanks and without one pair of
//   enclosing quotes.
// - The file is read afresh by every call. A missing or unreadable file reads as all
//   defaults; the first write creates it. The file name is found without regard to case; a
//   new file gets the spelling given here.
// - A write changes only the line of its key (or adds one) and keeps every other byte of the
//   file: comments, order, blank lines, encoding (Windows-1252 or UTF-8, with or without a
//   byte order mark) and line ends (CR LF or LF). A new file is Windows-1252 with CR LF.
//   Files are replaced whole through a temporary file, so a reader never sees half a file.
// - Write failures throw platform::core::IoError.
class IniFile
{
public:
    explicit IniFile(const QString &fileName);

    // The name as given.
    QString fileName() const { return m_fileName; }
    // The file that is read and written: the existing entry found without regard to case,
    // else the name as given.
    QString resolvedPath() const;

    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;
    // A whole decimal number (optionally signed) or hexadecimal "$1F" / "0x1F"; anything else
    // gives the default.
    int readInteger(const QString &section, const QString &key, int defaultValue = 0) const;
    // A number in the current regional settings' format; an empty or invalid value gives
    // the default.
    double readFloat(const QString &section, const QString &key, double defaultValue = 0.0) const;
    // An integer, any value but 0 meaning true; a value that is not an integer gives the
    // default.
    bool readBool(const QString &section, const QString &key, bool defaultValue = false) const;

    // Line breaks in a value are written as blanks: a value is one line.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    // In the general number format of the current regional settings.
    void writeFloat(const QString &section, const QString &key, double value);
    // "1" or "0".
    void writeBool(const QString &section, const QString &key, bool value);

    void eraseKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);

    // Section names and the key names of a section, in file order, as spelt in the file.
    QStringList sections() const;
    QStringList keys(const QString &section) const;
    bool sectionExists(const QString &section) const;
    bool keyExists(const QString &section, const QString &key) const;

private:
    QString m_fileName;
};

} // namespace platform::ini
