#pragma once
// A service running on a store of the test's own, on every engine, and the operator's commands
// run on that store as an operator runs them: the codeswap-service program, a process of its
// own, given the same --data-dir or --database-url, while the service keeps serving.

#include <string>
#include <vector>

#include "tests/service/service_fixture.h"

namespace codeswap {

class OperatorFixture : public OnEveryStore<> {
 protected:
  struct Outcome {
    int status = -1;  // the exit status
    std::string out;
    std::string err;
  };

  // Runs `codeswap-service ARGS... --data-dir|--database-url STORE`, the store flag last, as
  // it may follow the command.
  Outcome operate(const std::vector<std::string>& args);

  // The ids of a game's codes as ListFriendCodes answers them to an unregistered player, asked
  // of every instance (twice each, so that a second ask is answered from what is kept).
  std::vector<std::vector<std::int64_t>> listed_ids(const std::string& game);
};

}  // namespace codeswap
