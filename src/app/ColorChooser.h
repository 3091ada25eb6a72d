#pragma once

// The system colour dialog behind a replaceable function, so that the windows
// that ask for a colour (brush picker, colour commands) can be driven by tests
// without a modal box.

#include <QColor>

#include <functional>
#include <optional>

class QWidget;

// Shows a colour dialog starting at `initial`; the chosen colour, or nothing when
// the user cancels.
using TColorChooser = std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)>;

// The QColorDialog chooser.
TColorChooser systemColorChooser();
