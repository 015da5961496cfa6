#pragma once
// The head of a reply that is not kept (status line and header fields), written straight into
// a string the connection reuses: Beast's message and serializer cost a heap node per field and
// more time than the handler of a kept list. The bytes are Beast's for the same message.

#include <cstddef>
#include <string>

#include "service/http/service_reply.h"

namespace codeswap {

// Writes into `head` the status line and fields of `reply` as HTTP/`version` (10 or 11) sends
// it, with Connection as `keep_alive` asks and Content-Length `body_bytes` (none on a 304),
// ending in the blank line. False, and `head` left as it was, for fields this writer does not
// take (a name given twice, a Connection, Content-Length or Transfer-Encoding of its own, a
// value with blanks at its ends, any control byte); Beast writes those.
bool write_reply_head(std::string& head, const ServiceReply& reply, unsigned version,
                      bool keep_alive, std::size_t body_bytes);

}  // namespace codeswap
