/*
 * Turns typed text into numbers and numbers into text, and works out the limits and messages that
 * go with them. The two readers write their output argument only on success, so a caller's value
 * survives bad input.
 */
#include "app/SettingsInput.h"

#include "plan/FormatFloat.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

bool ReadRealText(const QString& text, double& value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool ok = false;
    QLocale local;
    // Where the locale groups with points and has a decimal comma, "2.500" is refused here and the
    // C locale below reads it as 2.5; without this option it would become 2500. "1,000" in an
    // English locale fails both times.
    local.setNumberOptions(QLocale::RejectGroupSeparator);
    double read = local.toDouble(trimmed, &ok);
    if (!ok) {
        QLocale plain = QLocale::c();
        plain.setNumberOptions(QLocale::RejectGroupSeparator);
        read = plain.toDouble(trimmed, &ok);
    }
    if (!ok || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

bool ReadIntegerText(const QString& text, int& value)
{
    bool ok = false;
    const int read = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return false;
    value = read;
    return true;
}

QString GeneralText(double value)
{
    return FloatToStrGeneral(value);
}

double RayLowFor(MEASUREUNIT unit)
{
    // With a factor of 3.2808 the two ends are 32 and 164, cut from 32.808 and 164.04.
    return std::trunc(10.0 * UnitFactor(unit));
}

double RayHighFor(MEASUREUNIT unit)
{
    return std::trunc(50.0 * UnitFactor(unit));
}

QString RayRangeText(double rayLow, double rayHigh, MEASUREUNIT unit)
{
    const QString symbol = UnitSymbol(unit);
    return u" Choose ray value between "_s + GeneralText(rayLow) + u" "_s + symbol + u" and "_s +
           GeneralText(rayHigh) + u" "_s + symbol;
}

QString StepRangeText(double stepLow, double stepHigh, MEASUREUNIT unit)
{
    const QString symbol = UnitSymbol(unit);
    return u"Choose a grid step between "_s + GeneralText(stepLow) + u" "_s + symbol + u" and "_s +
           GeneralText(stepHigh) + u" "_s + symbol;
}

namespace {

// The power of ten of the third significant digit of a positive value.
double ThirdDigit(double value)
{
    // For 1234.5 the floor of the logarithm is 3, giving 10; for 0.0456 it is -2, giving 0.0001.
    // Zero has no logarithm, so callers filter it out first.
    return std::pow(10.0, std::floor(std::log10(value)) - 2);
}

} // namespace

double RoundRangeLow(double value)
{
    // Zero, negative, infinite and NaN values have no third digit to round and come back
    // unchanged.
    if (!(value > 0) || !std::isfinite(value))
        return value;
    // 1234.5 is 123.45 of these units, raised to 124, so the result is 1240; RoundRangeHigh gives
    // 1230.
    const double unit = ThirdDigit(value);
    // The division is not exact: a value already on a digit stays there.
    return std::ceil(value / unit * (1 - 1e-12)) * unit;
}

double RoundRangeHigh(double value)
{
    if (!(value > 0) || !std::isfinite(value))
        return value;
    const double unit = ThirdDigit(value);
    return std::floor(value / unit * (1 + 1e-12)) * unit;
}
