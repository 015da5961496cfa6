#include "ui/core/routine_table.h"

namespace ui {

RoutineTable& routines() {
  static RoutineTable table;
  return table;
}

}  // namespace ui
