#pragma once
// One HTTP request as the routes see it, independent of the server that read it.

#include <chrono>
#include <string>

namespace codeswap {

struct HttpRequest {
  std::string method;  // as sent: "GET", "POST", ...
  std::string path;    // the target without its query
  std::string query;   // after "?", still encoded
  std::string body;
  std::string client;  // the player's address: the peer, or the address a trusted proxy forwards
  std::string if_none_match;    // the entity tags of a conditional GET, as sent
  std::string accept_encoding;  // the content codings the client takes, as sent
  std::string origin;           // the Origin field: the page a browser sent the request from
  std::string sec_fetch_site;   // the Sec-Fetch-Site field: "same-origin", "cross-site", ...
  // When the server had read it all: a request that waits (on the mail server) counts from here.
  std::chrono::steady_clock::time_point received = std::chrono::steady_clock::now();
};

}  // namespace codeswap
