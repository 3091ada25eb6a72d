#pragma once

// The pictures of the settings dialogs, painted so that they need no files.

#include <QPixmap>

namespace settingsart {

// A few grid cells with the step measured across one of them.
QPixmap GridStepPicture(int side);
// A base station with its inner and outer coverage circles.
QPixmap RaysPicture(int side);
// The outer coverage of one station, to be squeezed by the deformation.
QPixmap DeformationPicture(int side);
// The auto-configure image list: 0 inner coverage, 1 outer coverage, 2 both
// (also "verbose"), 3 both outlined only ("quiet").
QPixmap AutoConfigurePicture(int index, int side);
inline constexpr int AutoConfigurePictureCount = 4;

} // namespace settingsart
