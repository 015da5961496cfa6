#pragma once
// The settings file "tot.bin": the ten stored fields of the app's state, kept in the protected
// map file of the data folder.

#include "app/app.h"

namespace codeswap {

inline constexpr const char* settings_file_name = "tot.bin";

// Writes the ten keys from the current state, replacing the file; false when it could not.
bool save_settings();

// Takes the stored fields from the file when it holds "global.userid"; returns whether it did.
// A stored key that is missing leaves its field as it is.
bool load_settings(AppState& state);

}  // namespace codeswap
