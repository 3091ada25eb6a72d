#pragma once

// The program's pictures (splash, start dialog, about box, window icon),
// painted rather than shipped so that they scale and need no image plugin.

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace kestaart {

// A plant floor with base stations and their inner, outer and overlapping coverage.
QPixmap CoveragePicture(QSize size);
// A sheet with a plus sign: a new project.
QPixmap NewProjectPicture(int side);
// An open folder: an existing project.
QPixmap OpenProjectPicture(int side);
// A mast with radio waves.
QPixmap MastPicture(int side);
QIcon ApplicationIcon();

// The display face of the product name, with fall-backs where it is missing.
QFont DisplayFont(int pixelSize, bool bold = false);

} // namespace kestaart
