/*
 * Holds the program's single routine table, built on first use; lookups return pointers into it,
 * or null.
 */
#include "ui/core/routine_table.h"

namespace ui {

RoutineTable& routines() {
  static RoutineTable table;
  return table;
}

const BackgroundRoutine* background_routine(int number) {
  auto& table = routines().background_routines;
  auto it = table.find(number);
  return it == table.end() || !it->second ? nullptr : &it->second;
}

}  // namespace ui
