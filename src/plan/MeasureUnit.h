#pragma once

// Measure units in which lengths and areas are shown. Lengths are held in
// metres everywhere; a unit only changes what is displayed.

#include <QString>

#include <cstdint>

enum MEASUREUNIT : std::uint8_t
{
    muMetres = 0,
    muYards = 1,
    muHalfMetres = 2
};

inline constexpr int MeasureUnitCount = 3;

// Units per metre, indexed by MEASUREUNIT.
inline constexpr double UnitFactors[MeasureUnitCount] = {1.0, 1.093613, 2.0};

inline QString UnitSymbol(MEASUREUNIT unit)
{
    static const char16_t* const symbols[MeasureUnitCount] = {u"m", u"y", u"hm"};
    return QString::fromUtf16(symbols[unit < MeasureUnitCount ? unit : muMetres]);
}

inline QString AreaSymbol(MEASUREUNIT unit)
{
    static const char16_t* const symbols[MeasureUnitCount] = {u"m\u00B2", u"y\u00B2", u"hm\u00B2"};
    return QString::fromUtf16(symbols[unit < MeasureUnitCount ? unit : muMetres]);
}

inline double UnitFactor(MEASUREUNIT unit)
{
    return UnitFactors[unit < MeasureUnitCount ? unit : muMetres];
}
