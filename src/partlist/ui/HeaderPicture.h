#pragma once

// The 32 x 32 pictures the wizard pages (part list and new project) show in
// the wizard's header, drawn rather than shipped.

#include <QImage>

enum class THeaderPicture
{
    hpConnection,
    hpDevices,
    hpCradle,
    hpNetworkType,
    hpDeviceModels
};

QImage MakeHeaderPicture(THeaderPicture kind);
