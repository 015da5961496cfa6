/*
 * Builds a reply's status line and header fields by hand in two passes. Every name and value is
 * checked before the first byte is written, so a refusal leaves the caller's string untouched. The
 * second pass then only appends and has no way to fail halfway.
 */
#include "service/http/reply_head.h"

#include <boost/beast/http/status.hpp>
#include <charconv>
#include <string_view>

#include "service/http/field_spaces.h"

namespace codeswap {

namespace {

// A CR or LF inside a value would end its line early and start another field, so control bytes are
// refused. Tab passes, and so do bytes from 0x80 up.
bool plain_value(std::string_view value) {
  // Beast trims what it is given.
  if (without_field_spaces(value).size() != value.size()) return false;
  for (const char c : value) {
    // Without the cast, a byte such as 0xC3 is negative where char is signed and would count as a
    // control byte.
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) return false;
  }
  return true;
}

bool plain_name(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == ':' || c == 0x7f) return false;
  }
  // write_reply_head writes Connection, Content-Length and Content-Type itself, so one among the
  // headers would go out twice; a Transfer-Encoding would contradict the Content-Length.
  return !same_without_case(name, "Connection") && !same_without_case(name, "Content-Length") &&
         !same_without_case(name, "Transfer-Encoding") && !same_without_case(name, "Content-Type");
}

void append_number(std::string& out, std::size_t number) {
  // The largest 64-bit size has 20 digits, so to_chars always fits and its error code needs no
  // check.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

void append_field(std::string& out, std::string_view name, std::string_view value) {
  out.append(name).append(": ").append(value).append("\r\n");
}

}  // namespace

bool write_reply_head(std::string& head, const ServiceReply& reply, unsigned version,
                      bool keep_alive, std::size_t body_bytes) {
  if (!plain_value(reply.content_type) || reply.status < 100 || reply.status > 999) return false;
  for (std::size_t i = 0; i < reply.headers.size(); ++i) {
    const auto& [name, value] = reply.headers[i];
    if (!plain_name(name) || !plain_value(value)) return false;
    // Beast keeps only the last of fields set twice.
    for (std::size_t j = 0; j < i; ++j) {
      if (same_without_case(reply.headers[j].first, name)) return false;
    }
  }
  head.clear();
  head.append("HTTP/");
  // Version 11 gives "1", "." and "1"; version 10 ends in "0".
  append_number(head, version / 10);
  head.push_back('.');
  append_number(head, version % 10);
  head.push_back(' ');
  append_number(head, static_cast<std::size_t>(reply.status));
  head.push_back(' ');
  const auto reason =
      boost::beast::http::obsolete_reason(static_cast<boost::beast::http::status>(reply.status));
  head.append(reason.data(), reason.size());
  head.append("\r\n");
  append_field(head, "Content-Type", reply.content_type);
  for (const auto& [name, value] : reply.headers) append_field(head, name, value);
  // HTTP/1.1 keeps a connection open by default and HTTP/1.0 closes it, so only a departure from
  // the default is written.
  if (version >= 11 && !keep_alive) append_field(head, "Connection", "close");
  if (version < 11 && keep_alive) append_field(head, "Connection", "keep-alive");
  if (reply.status != 304) {
    head.append("Content-Length: ");
    append_number(head, body_bytes);
    head.append("\r\n");
  }
  head.append("\r\n");
  return true;
}

}  // namespace codeswap
