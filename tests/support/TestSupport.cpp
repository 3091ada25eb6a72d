#include "support/TestSupport.h"

#include <QDir>
#include <QtGlobal>

namespace testsupport {

QString sourceDir()
{
    const QString fromEnv = qEnvironmentVariable("KESTA_SOURCE_DIR");
    return fromEnv.isEmpty() ? QDir::currentPath() : fromEnv;
}

QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace testsupport
