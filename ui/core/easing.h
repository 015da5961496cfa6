#pragma once
// The numbered easing curves that animators run: the value at frame t of a curve that starts
// at b and changes by c over d frames. 0 linear; 1-4 quadratic, 5-8 cubic, 9-12 quartic,
// 13-16 quintic, 17-20 sine, 21-24 exponential, 25-28 circular, 29-32 elastic, 33-36 back
// (each in, out, in-out, out-in); 37 bounce out, 38 bounce in, 39 bounce in-out; 40 our own
// exponential out, which stops one unit short of the change (a change under one unit it
// covers). Other numbers are linear. A time outside 0 to d counts as the nearer end.

namespace ui {

double ease(int type, double t, double b, double c, double d);

}  // namespace ui
