#pragma once
// Dialogs for headless runs and tests: nothing is shown, and each waits in the pending list
// until a script or a test answers it through the calls every front end shares.

#include "platform/dialogs/dialogs.h"

namespace platform {

class ScriptedDialogs : public Dialogs {
 public:
  explicit ScriptedDialogs(Scene& scene) : Dialogs(scene) {}
};

}  // namespace platform
