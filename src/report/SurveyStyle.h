#pragma once

// The survey report's fonts and colours, shared by its layout (which measures
// text) and its painter (which draws it), so both wrap text alike.
//
// Font sizes are pixel sizes in points: the painter draws in points and
// scales to the device, so text scales with the page like everything else.

#include <QColor>
#include <QFont>

namespace survey {

enum class TFontRole
{
    Title,
    Subtitle,
    Heading,
    Body,
    Table,
    TableBold,
    Small,
    Marker
};

QFont Font(TFontRole role);

// Padding inside a table cell and the rules between rows.
inline constexpr double CellPadding = 3;
inline const QColor RuleColor = QColor(150, 150, 150);
inline const QColor HeaderFill = QColor(228, 232, 240);
inline const QColor AccentColor = QColor(20, 60, 120);
// A station's marker: the fill the tests look for, its outline and number.
inline const QColor MarkerFill = QColor(255, 214, 0);
inline const QColor MarkerLine = QColor(0, 0, 0);

} // namespace survey
