#pragma once

// CSV files for users and their spreadsheet program, and the bank CSVs.
//
//   #include "platform/sheet/CsvWriter.h"
//   using namespace platform::sheet;
//
//   CsvWriter csv(folder.filePath(u"Earnings.csv"_s));      // Windows-1252, CR LF, quoted when needed
//   csv.writeRecord({u"PAYSHEET EARNINGS"_s});
//   csv.writeRecord({u"Number"_s, u"Name"_s, u"Bedr1"_s});
//   csv.writeRecord({csvInteger(nommer), naam, csvNumber(bedr1)});
//   csv.commit();                                            // replaces the file whole
//
//   CsvWriter bank(path, {.quoting = Quoting::Never});       // a comma in a field throws
//
// Lines go through the house's CSV record and peer-file stream: a hidden temporary file beside
// the target, renamed over it by commit(). Without commit() an earlier file stays as it was.

#include "platform/peer/PeerFile.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace platform::sheet {

enum class Quoting
{
    WhenNeeded, // a field holding a comma, a double quote, CR or LF is quoted, inner quotes doubled
    Never,      // such a field throws std::invalid_argument: the peer format's writer decides
};

struct CsvOptions
{
    peer::Encoding encoding = peer::Encoding::Windows1252; // "?" for what it cannot hold
    peer::LineEnd lineEnd = peer::LineEnd::CrLf;           // after every line, the last too
    Quoting quoting = Quoting::WhenNeeded;
};

class CsvWriter
{
public:
    // Opens the temporary file; IoError naming `path` when it cannot.
    explicit CsvWriter(const QString &path, CsvOptions options = {});

    void writeRecord(const QStringList &fields);
    // A fixed line as given, quotes and commas included.
    void writeRawLine(const QString &text);
    // Renames the temporary file over the target; IoError naming it on failure.
    void commit();

    QString path() const { return m_stream.path(); }

private:
    CsvOptions m_options;
    peer::PeerFileStream m_stream;
};

// Field texts, the same in every export whatever the regional settings.
// The general number format with ".": 1250.5, 0.3, 3, 1E15.
QString csvNumber(double value);
// Fixed decimals with ".", right-aligned in `width` characters (formatFixed): 7.25 as 8:1 gives
// "     7.3".
QString csvFixed(double value, int decimals, int width = 0);
QString csvInteger(qint64 value);
// The regional short date ("2024/03/31"); empty for a null date.
QString csvDate(const QDate &date);

} // namespace platform::sheet
