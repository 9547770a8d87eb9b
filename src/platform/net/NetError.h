#pragma once

#include <QString>

#include <stdexcept>

namespace platform::net {

// A failed connection, log-in, transfer or send. what() says what failed and includes the
// server's last reply when there was one; it never holds a password.
class NetError : public std::runtime_error
{
public:
    NetError(const QString &message, int curlCode = 0, long responseCode = 0,
             const QString &serverReply = {});

    int curlCode() const { return curlCode_; }           // libcurl's result code, 0 when not from libcurl
    long responseCode() const { return responseCode_; }  // the server's last reply code, 0 when none
    QString serverReply() const { return serverReply_; } // the server's last reply line

private:
    int curlCode_;
    long responseCode_;
    QString serverReply_;
};

} // namespace platform::net
