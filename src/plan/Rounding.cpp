#include "plan/Rounding.h"

#include <cmath>
#include <limits>

namespace {

template <typename Int> Int saturate(double whole)
{
    if (std::isnan(whole))
        return 0;
    // The largest Int is not exactly representable as a double for 64 bits:
    // compare against 2^63 (its successor), which is.
    constexpr double upper = -static_cast<double>(std::numeric_limits<Int>::min());
    if (whole >= upper)
        return std::numeric_limits<Int>::max();
    if (whole < static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(whole);
}

double roundHalfEven(double value)
{
    const double whole = std::round(value); // halves away from zero
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return whole;
}

} // namespace

std::int64_t Round(double value)
{
    return saturate<std::int64_t>(roundHalfEven(value));
}

std::int64_t Trunc(double value)
{
    return saturate<std::int64_t>(std::trunc(value));
}

int RoundToInt(double value)
{
    return saturate<int>(roundHalfEven(value));
}

int TruncToInt(double value)
{
    return saturate<int>(std::trunc(value));
}
