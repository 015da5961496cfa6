#pragma once
// The six salts of the request digests. The app and the service must hold the same values;
// both start from these compiled-in defaults and may override each one by a setting.

#include <string>

namespace codeswap {

struct DigestSalts {
  // Prefixes are 8 characters, suffixes 9.
  std::string action_prefix = "fMEMfqJJ";
  std::string action_suffix = "YxVQgmTIR";
  std::string read_prefix = "3yTIXjwN";
  std::string read_suffix = "xQz5rhwNm";
  std::string write_prefix = "lD3U2a4I";
  std::string write_suffix = "TDLkzJNQ1";
};

}  // namespace codeswap
