#pragma once

#include <QString>

#include <stdexcept>

namespace platform::net {

// A failed connection, log-in, transfer or send. what() says what failed and, when the server
// refused the command that failed, quotes its reply; it never holds a password.
class NetError : public std::runtime_error
{
public:
    NetError(const QString &message, int curlCode = 0, long responseCode = 0,
             const QString &serverReply = {});

    int curlCode() const { return curlCode_; }           // libcurl's result code, 0 when not from libcurl
    long responseCode() const { return responseCode_; }  // the code of serverReply(), 0 when none
    QString serverReply() const { return serverReply_; } // the refusal (4xx, 5xx) of the failed command

private:
    int curlCode_;
    long responseCode_;
    QString serverReply_;
};

} // namespace platform::net
