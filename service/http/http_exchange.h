#pragma once
// One HTTP request as the routes see it, independent of the server that read it.

#include <string>

namespace codeswap {

struct HttpRequest {
  std::string method;  // as sent: "GET", "POST", ...
  std::string path;    // the target without its query
  std::string query;   // after "?", still encoded
  std::string body;
  std::string client;  // the player's address: the peer, or the address a trusted proxy forwards
  std::string if_none_match;  // the entity tags of a conditional GET, as sent
  std::string accept_encoding;  // the codings the client takes, as sent
};

}  // namespace codeswap
