#pragma once
// An operator's command, as the command line chose it: `codeswap-service FAMILY VERB ARGUMENT`,
// run on the store in place of serving.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "service/operator/operator_log.h"
#include "service/operator/operator_store.h"

namespace codeswap {

// Where a command writes: its answer on `out`, what went wrong on `err`, and each change on
// `log`.
struct OperatorOutput {
  std::ostream& out;
  std::ostream& err;
  OperatorLog& log;
};

// The exit status of a command that could not do what it was asked.
inline constexpr int kOperatorFailed = 1;

struct OperatorCommand {
  // Runs the command and answers its exit status; empty when no command was given.
  std::function<int(const OperatorCommand& command, OperatorStore& store, OperatorOutput& output)>
      run;
  std::string text;         // an address or a file name
  std::int64_t number = 0;  // a game's or a code's id
};

}  // namespace codeswap
