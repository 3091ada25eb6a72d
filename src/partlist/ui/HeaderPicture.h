#pragma once

// The 32 x 32 pictures the part-list pages show in the wizard's header,
// drawn rather than shipped.

#include <QImage>

enum class THeaderPicture
{
    hpConnection,
    hpDevices,
    hpCradle
};

QImage MakeHeaderPicture(THeaderPicture kind);
