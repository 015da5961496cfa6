#pragma once
// Every action of the protocol, once: its name, whether it may wait on something slow (the mail
// server, the store's writer), so that it is answered off the event loops, and its handler. The work endpoint's
// routing, the action digests and the metrics' action labels (the names) are all made from it,
// so an action is added with one line in action_table.cpp.

#include <span>
#include <string_view>

namespace codeswap {

struct ServiceContext;
struct ActionRequest;
struct ServiceReply;

struct ActionEntry {
  std::string_view name;
  bool may_wait = false;
  ServiceReply (*handler)(ServiceContext&, const ActionRequest&) = nullptr;
};

std::span<const ActionEntry> action_table();
// The entry of that name, or null.
const ActionEntry* find_action(std::string_view name);

}  // namespace codeswap
