#pragma once
// What the gallery heard from its controls: every notification, in order, with the control's
// kind and name and what its owner would read from it. The log outlives the pages, so a script
// or a test can look back over a whole run.

#include <string>
#include <vector>

namespace platform {
class Instance;
}

namespace gallery {

struct Notice {
  std::string kind;     // the control's kind, e.g. "ui_combobox"
  std::string control;  // its uiControlName
  std::string what;     // what the owner reads, e.g. "chose 3: Violet"
  long long frame = 0;
};

// What a notifying control tells its owner, read the way an owner reads it.
Notice describe(const platform::Instance& from);

// One line for the status bar: kind "name": what.
std::string summary(const Notice& n);

std::vector<Notice>& notices();

}  // namespace gallery
