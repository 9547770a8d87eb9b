#pragma once

// Text files the installation step puts into the program folder beside its tables.

#include <QByteArray>
#include <QList>
#include <QString>

namespace data {

struct InstalledFile
{
    QString name;        // as it is made
    QByteArray contents; // the bytes, Windows-1252 with CR LF
};

// "IRP5.hlp": the help text of the returns dialog's procedure page; "Register.hlp": that of
// the attendance register.
QList<InstalledFile> programFolderFiles();

} // namespace data
