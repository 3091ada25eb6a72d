#pragma once

// Small helpers shared by the test programs.

#include <QByteArray>
#include <QString>

namespace testsupport {

// The source tree, for tests that read a file the project ships (data/...).
QString sourceDir();

// Bytes as "0D 0A 00" for readable QCOMPARE failures on binary records.
QString hex(const QByteArray& bytes);

} // namespace testsupport
