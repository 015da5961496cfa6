#pragma once
// How the processes sharing a store learn of each other's changes to what they keep: on
// PostgreSQL the changes are announced to every instance, on SQLite each process looks for them
// before it serves what it keeps (an operator's command may have changed the file).

#include <string>

#include "service/store/store_connection.h"

namespace codeswap {

class ChangeFeed {
 public:
  virtual ~ChangeFeed() = default;
  // A name for a change of this instance's.
  virtual std::string name_change() = 0;
  // After the change's commit: returns once the other instances have heard of it.
  virtual void wait_until_heard(const std::string& change, StoreConnection& connection) = 0;
  // True while this instance hears every change the others announce; while it is not, their
  // changes go by unheard and nothing this instance keeps can be trusted.
  virtual bool in_step() const = 0;
  // Before kept rows are served: where changes are not announced, looks whether another
  // connection committed one, and if so tells what is kept.
  virtual void catch_up() {}
};

}  // namespace codeswap
