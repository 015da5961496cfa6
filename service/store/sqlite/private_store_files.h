#pragma once
// The store holds every player's address, so its files are the owner's alone (0600), whatever
// the folder they are in and the umask.

#include <string>

namespace codeswap {

// Creates the store file 0600 if it is missing and takes group and other access away from the
// store and its -wal and -shm files where they exist. SQLite creates -wal and -shm files with
// the store file's mode, so these stay private too. Throws std::runtime_error on failure.
void make_store_files_private(const std::string& db_path);

}  // namespace codeswap
