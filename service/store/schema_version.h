#pragma once
// The version of the store's tables that this build writes, the same for every engine: each
// engine's schema steps move a database up one version at a time.

namespace codeswap {

inline constexpr int kStoreSchemaVersion = 8;

}  // namespace codeswap
