#pragma once

// Reading and writing the numbers of the settings dialogs: what the planner
// types (the locale's decimal separator or a point, blanks around ignored,
// no thousands separators) and the general decimal text the edits are filled
// with.

#include "plan/MeasureUnit.h"

#include <QString>

// A finite real number, or false. "inf" and "nan" are not lengths.
bool ReadRealText(const QString& text, double& value);
// A whole number in the range of a 32-bit integer, or false.
bool ReadIntegerText(const QString& text, int& value);
// The general decimal text of a value ("5", "2.5", "54.68065").
QString GeneralText(double value);

// The allowed radius range in `unit`: trunc(10 x f) ... trunc(50 x f).
double RayLowFor(MEASUREUNIT unit);
double RayHighFor(MEASUREUNIT unit);

// The message naming the allowed radius range, as both settings dialogs show it.
QString RayRangeText(double rayLow, double rayHigh, MEASUREUNIT unit);
// The message naming the allowed grid-step range.
QString StepRangeText(double stepLow, double stepHigh, MEASUREUNIT unit);
// A range's ends for the planner: three significant digits, the low end
// rounded up and the high end down, so that every value shown is inside.
double RoundRangeLow(double value);
double RoundRangeHigh(double value);
