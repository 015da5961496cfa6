#pragma once
// Object kinds form an inheritance tree; a kind is known by a small number and a name.
// C++ classes become kinds through kind_of<T>(), which reads T::kind_name and T's base kind.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Instance;

using KindId = int;
constexpr KindId no_kind = -1;

class KindRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Instance>()>;

  static KindRegistry& global();

  KindId add(std::string name, KindId parent, Factory factory);
  KindId find(std::string_view name) const;  // no_kind when unknown
  bool exists(KindId kind) const { return kind >= 0 && kind < static_cast<int>(kinds_.size()); }
  bool is_a(KindId kind, KindId ancestor) const;
  const std::string& name(KindId kind) const;
  KindId parent(KindId kind) const;
  std::unique_ptr<Instance> make(KindId kind) const;

 private:
  struct Entry {
    std::string name;
    KindId parent;
    Factory factory;
  };
  std::vector<Entry> kinds_;
};

// The kind of a class: `static constexpr std::string_view kind_name` names it, and
// `using Base = ...` its base class (Instance for a root kind).
template <class T>
KindId kind_of();

}  // namespace platform
