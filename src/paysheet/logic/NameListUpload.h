#pragma once

// "Upload To Cloud" of the speed entry: the payroll's name list, then the upload log, into the
// customer's folder of the upload area.
//
//   paysheet::NameListUpload job{.programFolder = platform::core::programFolder(),
//                                .homeFolder = platform::core::homeFolder(),
//                                .payrollFolder = dm.payrollFolder()};
//   paysheet::uploadNameList(job, dialogue);
//
// The customer's folder is [Upload] Folder of Upload.ini in the program folder (the company
// setup writes it). The server is the installation's (data/logic/UploadSettings.h).

#include <QDateTime>
#include <QString>

namespace paysheet {

class SpeedFileDialogue;

// "<payroll folder's name>_NameList.csv".
QString nameListFileName(const QString &payrollFolder);

inline const QString NameListLogFile = QStringLiteral("NameListLogFile.txt");

// "<file>, <short date>, <long time>" in the regional formats.
QString nameListLogLine(const QString &fileName, const QDateTime &when);

// Adds line to the log file at path (made when missing): Windows-1252, CR LF, the whole file
// replaced through a temporary file. Throws platform::core::IoError.
void appendNameListLog(const QString &path, const QString &line);

struct NameListUpload
{
    QString programFolder;
    QString homeFolder;    // where the log is kept
    QString payrollFolder; // holds the name list
    QDateTime now = QDateTime::currentDateTime();
};

// The command. No customer folder, or one with a "." or ".." level or a backslash that would
// leave the upload area: "Please do the Upload Setup in Company information first.";
// no name list: "Right click on the table by week 1 and 2 and export the namelist first." (no
// connection in either case). The name list is stored under its own name; when that fails:
// "Error connecting to the server please try again." and no log line. Then the log line, and
// the log stored the same way (a failure there shows the same message and goes on), and
// "Uploaded". True when the name list arrived.
bool uploadNameList(const NameListUpload &job, SpeedFileDialogue &dialogue);

} // namespace paysheet
