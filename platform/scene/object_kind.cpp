/*
 * Holds the table of kinds, where a kind's id is its index. Entries are only appended, so an id
 * stays good once given out, and parent links between entries form the inheritance tree.
 */
#include "platform/scene/object_kind.h"

#include "platform/scene/instance.h"

namespace platform {

KindRegistry& KindRegistry::global() {
  static KindRegistry registry;
  return registry;
}

KindId KindRegistry::add(std::string name, KindId parent, Factory factory) {
  // Adding a known name returns its first id and ignores the new parent and factory.
  const KindId existing = find(name);
  if (existing != no_kind) return existing;
  kinds_.push_back(Entry{std::move(name), parent, std::move(factory)});
  return static_cast<KindId>(kinds_.size() - 1);
}

KindId KindRegistry::find(std::string_view name) const {
  for (size_t i = 0; i < kinds_.size(); ++i)
    if (kinds_[i].name == name) return static_cast<KindId>(i);
  return no_kind;
}

bool KindRegistry::is_a(KindId kind, KindId ancestor) const {
  // A kind counts as its own ancestor. The walk stops at the first id outside the table, such as a
  // root's no_kind parent.
  for (KindId k = kind; exists(k); k = kinds_[k].parent)
    if (k == ancestor) return true;
  return false;
}

const std::string& KindRegistry::name(KindId kind) const {
  static const std::string none;
  return exists(kind) ? kinds_[kind].name : none;
}

KindId KindRegistry::parent(KindId kind) const { return exists(kind) ? kinds_[kind].parent : no_kind; }

std::unique_ptr<Instance> KindRegistry::make(KindId kind) const {
  // Kinds registered without a factory, such as abstract classes, give null.
  if (!exists(kind) || !kinds_[kind].factory) return nullptr;
  return kinds_[kind].factory();
}

}  // namespace platform
