#pragma once
// How the instances sharing a store tell each other of changes to what they keep. Not there for
// a store that one process owns.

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
};

}  // namespace codeswap
