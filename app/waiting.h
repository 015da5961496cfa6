#pragma once
// The spinner shown while a request waits for its reply.

#include "platform/scene/instance.h"

namespace codeswap {

class waiting : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "waiting";
  void on_create() override;
  void on_step() override { angle += 5; }
};

// Ends every spinner on the screen, each with a puff of rising smoke where it stood.
void end_spinners();

}  // namespace codeswap
