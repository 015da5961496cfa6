/*
 * Keeps the actions in one constant table, which action_table() hands out as a view and
 * find_action() searches in order by exact name. The array lives as long as the program, so the
 * span and the entry pointers stay valid and need no freeing.
 */
#include "service/actions/action_table.h"

#include <array>

#include "service/actions/add_friend_code_action.h"
#include "service/actions/check_email_action.h"
#include "service/actions/get_list_action.h"
#include "service/actions/list_friend_codes_action.h"
#include "service/actions/post_your_key_action.h"

namespace codeswap {

namespace {

constexpr std::array<ActionEntry, 5> kActions = {{
    {"GetList", false, &get_list_action},
    {"ListFriendCodes", false, &list_friend_codes_action},
    {"CheckEmail", true, &check_email_action},
    {"PostYourKey", true, &post_your_key_action},  // the store's writer
    {"AddFriendCode", true, &add_friend_code_action},
}};

}  // namespace

std::span<const ActionEntry> action_table() { return kActions; }

const ActionEntry* find_action(std::string_view name) {
  for (const ActionEntry& action : kActions)
    if (action.name == name) return &action;
  return nullptr;
}

}  // namespace codeswap
