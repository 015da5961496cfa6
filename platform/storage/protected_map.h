#pragma once
// A small map of texts and numbers kept in a file that cannot be read or altered without the key
// (the app's settings file "tot.bin"). Encrypted and authenticated with libsodium; a file that is
// missing, cut short, altered or written with another key loads as no file, never as garbage.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

using StoredValue = std::variant<std::string, double>;
using StoredMap = std::map<std::string, StoredValue>;

class ProtectedMap {
 public:
  virtual ~ProtectedMap() = default;
  // Replaces the file with `map`, atomically. False (and logged) when it could not be written.
  virtual bool save(const std::filesystem::path& path, const StoredMap& map) = 0;
  // The map, or nullopt for a file that is missing or cannot be trusted (logged).
  virtual std::optional<StoredMap> load(const std::filesystem::path& path) = 0;
};

// File layout: "CSPM", a version byte, a 24-byte random nonce, then the XChaCha20-Poly1305
// ciphertext of the entries (header bytes authenticated too). The 32-byte key is the BLAKE2b hash
// of the key setting under a fixed context, so the setting may be any text; a long random one
// keeps the file private.
class SodiumProtectedMap final : public ProtectedMap {
 public:
  explicit SodiumProtectedMap(std::string_view key_setting);
  ~SodiumProtectedMap() override;
  SodiumProtectedMap(const SodiumProtectedMap&) = delete;
  SodiumProtectedMap& operator=(const SodiumProtectedMap&) = delete;

  bool save(const std::filesystem::path& path, const StoredMap& map) override;
  std::optional<StoredMap> load(const std::filesystem::path& path) override;

 private:
  bool ready_ = false;
  unsigned char key_[32] = {};
};

}  // namespace platform
