#include "coverage/WriteDebug.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

QString FormatDebugLine(const QString& message)
{
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral("  ") +
           locale.toString(now.time(), QLocale::LongFormat) + QStringLiteral(" : ") + message;
}

bool WriteDebug(const QString& message, const QString& fileName, bool createNew)
{
    if (fileName.isEmpty())
        return false;
    QFile file(fileName);
    if (!createNew && !file.exists())
        return false;
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Text |
                                     (createNew ? QIODevice::Truncate : QIODevice::Append);
    if (!file.open(mode))
        return false;
    const QByteArray line = (FormatDebugLine(message) + QLatin1Char('\n')).toLocal8Bit();
    const bool written = file.write(line) == line.size();
    return file.flush() && written;
}
