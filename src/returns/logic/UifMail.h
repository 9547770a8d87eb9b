#pragma once

// "Send E-Mail" of the UIF declaration page: the declaration file mailed to the fund through the
// installation's mail method (Method.ini: Gmail or the own server of CoustomEmail.ini), to the
// UIF recipients of Emails.ini ([Mail] UIFAddress of the installation settings when it has
// none), "Declarations", "Please find UIF file attached", the file attached.
//
//   const returns::UifMailResult sent = returns::emailUifFile(programFolder, filePath);
//   showMessage(returns::uifMailText(sent.outcome));

#include <QString>
#include <QStringList>

namespace returns {

enum class UifMailOutcome
{
    Sent,
    NotSent,  // any failure on the way: nothing was delivered
    NoMethod, // Method.ini names neither Gmail nor an own server: nothing sent
};

struct UifMailResult
{
    UifMailOutcome outcome = UifMailOutcome::NotSent;
    QString reason; // why it was not sent, for the log; never holds a password
};

// The recipients of the UIF text: a comma-separated list, blanks around each address dropped.
QStringList uifRecipients(const QString &text);

// Sends the file; the passwords come from the protected mail settings of programFolder. An own
// server without CoustomEmail.ini has the host "Server" and the port "PortNumber", so nothing
// connects.
UifMailResult emailUifFile(const QString &programFolder, const QString &filePath);

// "Sent", "Didnt send." and "Please select an email Method in Company Information,".
QString uifMailText(UifMailOutcome outcome);

} // namespace returns
