#include "tests/service/operator/operator_fixture.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace codeswap {

OperatorFixture::Outcome OperatorFixture::operate(const std::vector<std::string>& args) {
  std::vector<std::string> words = {CODESWAP_SERVICE_PROGRAM};
  words.insert(words.end(), args.begin(), args.end());
  if (on_postgres()) {
    words.insert(words.end(), {"--database-url", config.database_url});
  } else {
    words.insert(words.end(), {"--data-dir", config.data_dir});
  }
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string out_file = (folder / "operator.out").string();
  const std::string err_file = (folder / "operator.err").string();

  const pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the tests
    const int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Outcome outcome;
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return outcome;
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = read_file(out_file);
  outcome.err = read_file(err_file);
  return outcome;
}

std::vector<std::vector<std::int64_t>> OperatorFixture::listed_ids(const std::string& game) {
  std::vector<std::vector<std::int64_t>> answers;
  const int asks = store_engine == StoreEngine::PostgresTwoInstances ? 4 : 2;
  for (int ask = 0; ask < asks; ++ask) {
    const Reply reply = list_codes("Email", "0", game);
    std::vector<std::int64_t> ids;
    if (reply.json.is_object()) {
      for (const auto& row : reply.json["data"]) ids.push_back(row["idd"].get<std::int64_t>());
    }
    answers.push_back(ids);
  }
  return answers;
}

}  // namespace codeswap
