/*
 * Builds the exception that carries a failure's message as UTF-8, with libcurl's code and the
 * server's reply.
 */
#include "platform/net/NetError.h"

namespace platform::net {

NetError::NetError(const QString &message, int curlCode, long responseCode, const QString &serverReply)
    : std::runtime_error(message.toStdString()), curlCode_(curlCode), responseCode_(responseCode),
      serverReply_(serverReply)
{
}

} // namespace platform::net
