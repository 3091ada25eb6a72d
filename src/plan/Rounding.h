#pragma once

// The two ways a real becomes an integer anywhere in the program:
//   Round - to the nearest integer, halves to the even neighbour (2.5 -> 2,
//           3.5 -> 4, -2.5 -> -2);
//   Trunc - toward zero (2.9 -> 2, -2.9 -> -2).
// Values beyond the target range saturate at its ends and NaN gives 0, so a
// hostile or degenerate number never turns into undefined behaviour.

#include <cstdint>

std::int64_t Round(double value);
std::int64_t Trunc(double value);

// The same, for the many places that hold the result in an int.
int RoundToInt(double value);
int TruncToInt(double value);
