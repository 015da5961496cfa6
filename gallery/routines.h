#pragma once
// The numbered routines the gallery's controls call: its row renderer for the extended list
// box. Numbers from 100 up, clear of any program's own.

namespace gallery {

constexpr int kCardRows = 100;  // row renderer: cards, taller every third row

void register_routines();

}  // namespace gallery
