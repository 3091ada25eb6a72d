/*
 * Takes texts and paths apart by searching for a separator from the front or the back, and returns
 * new strings without changing the input. StrFileName builds on two of the others: it passes the
 * tail found by StrFileNameExt to StrBefore, so the short-string cut applies to that tail and not
 * to the whole path.
 */
#include "plan/StrUtils.h"

namespace {

bool isFolderSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

} // namespace

QString StrBefore(const QString& text, const QString& separator)
{
    return LStrBefore(text.left(ShortStringLength), separator);
}

QString StrAfter(const QString& text, const QString& separator)
{
    const QString shortText = text.left(ShortStringLength);
    const qsizetype at = shortText.indexOf(separator);
    if (at < 0)
        return {};
    return shortText.mid(at + separator.size());
}

QString LStrBefore(const QString& text, const QString& separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? text : text.left(at);
}

QString LastStrAfter(const QString& text, const QString& separator)
{
    const qsizetype at = text.lastIndexOf(separator);
    return at < 0 ? text : text.mid(at + separator.size());
}

QString StrName(const QString& text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

QString StrToName(const QString& text)
{
    return StrName(text);
}

QString StrFileNameExt(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isFolderSeparator(path.at(i)))
            return path.mid(i);
    }
    // Reached only without a folder separator: "C:plan.bmp" gives ":plan.bmp".
    const qsizetype colon = path.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? path : path.mid(colon);
}

QString StrFileName(const QString& path)
{
    const QString nameExt = StrFileNameExt(path);
    // The leading separator stays: "/home/a.b.txt" gives the tail "/a.b.txt" and the name "/a". A
    // tail such as ".cfg" has nothing before its dot and is returned whole.
    const QString name = StrBefore(nameExt, QStringLiteral("."));
    return name.isEmpty() ? nameExt : name;
}

// The dot itself is dropped: "plan.tar.gz" gives "tar.gz".
QString StrFileExt(const QString& path)
{
    return StrAfter(path, QStringLiteral("."));
}

QString StrFileDev(const QString& path)
{
    const QString shortPath = path.left(ShortStringLength);
    for (qsizetype i = 0; i < shortPath.size(); ++i) {
        if (isFolderSeparator(shortPath.at(i)))
            return shortPath.left(i);
    }
    return shortPath;
}

QString IntToStrEx(long long number, int width)
{
    const QString digits = QString::number(number);
    // A number is never cut: 12345 to width 3 stays "12345".
    if (digits.size() >= width)
        return digits;
    return QString(width - digits.size(), QLatin1Char('0')) + digits;
}

bool Even(long long number)
{
    return (number & 1) == 0;
}
