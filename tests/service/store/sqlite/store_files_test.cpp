// The store's files hold every player's address: nobody but their owner may read them.

#include <sys/stat.h>

#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

class StoreFiles : public ServiceFixture {};

TEST_F(StoreFiles, AreTheOwnersOnlyWhateverTheFolderAndUmask) {
  namespace fs = std::filesystem;
  const fs::path store = fs::path(config.data_dir) / "codeswap.db";
  struct Case {
    const char* what;
    bool keep_store;  // else the service creates it
  };
  const Case cases[] = {{"a new store", false}, {"a store left readable by an older build", true}};
  for (const auto& c : cases) {
    stop();
    if (!c.keep_store) fs::remove(store);
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::error_code absent;
      fs::permissions(store.string() + suffix, fs::perms(0644), absent);
    }
    fs::permissions(config.data_dir, fs::perms(0755));  // a folder that was already there
    const mode_t before = umask(022);
    start();
    clock.advance_minutes(10);
    const Reply reply = check_email("reader@example.com");  // a write: -wal and -shm in use
    umask(before);
    ASSERT_EQ(reply.status, 200) << c.what << " " << reply.body;
    for (const char* suffix : {"", "-wal", "-shm"}) {
      const fs::path file = store.string() + suffix;
      ASSERT_TRUE(fs::exists(file)) << c.what << " " << file;
      const auto mode = static_cast<unsigned>(fs::status(file).permissions());
      EXPECT_EQ(mode & 077u, 0u) << c.what << " " << file << " is " << std::oct << mode;
    }
  }
}

}  // namespace
}  // namespace codeswap
