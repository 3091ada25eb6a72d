#pragma once

// Small picture files whose headers claim a huge size, for the tests of the
// picture memory limit.

#include <QByteArray>
#include <QSize>

namespace testsupport {

// A 24-bit BMP header for a picture of the given size, followed by only a few
// bytes of pixels.
QByteArray BmpClaiming(QSize size);

// A real small JPEG (written by Qt) whose frame header is changed to claim
// the given size (each side at most 65535).
QByteArray JpegClaiming(QSize size);

} // namespace testsupport
