#pragma once

// Small helpers for strings, file names and integers.
//
// The "short" helpers keep the limit of the short strings they were written
// for: their input is cut to 255 characters before it is searched, so their
// result never exceeds 255 characters either.
//
// File names may come from this machine ("/") or from projects made on Windows
// ("\"): both count as the folder separator.

#include <QString>

constexpr int ShortStringLength = 255;

// The part before the first separator; the whole text when it does not occur.
// Short.
QString StrBefore(const QString& text, const QString& separator);
// The part after the first separator; empty when it does not occur. Short.
QString StrAfter(const QString& text, const QString& separator);
// StrBefore for text of any length.
QString LStrBefore(const QString& text, const QString& separator);
// The part after the last separator; the whole text when it does not occur.
QString LastStrAfter(const QString& text, const QString& separator);
// First character upper case, the rest lower case.
QString StrName(const QString& text);
QString StrToName(const QString& text);
// The path from its last folder separator on (separator included); failing
// that, from its last ":" on (colon included); failing that, the whole path.
QString StrFileNameExt(const QString& path);
// The name without its extension (from StrFileNameExt up to the first "."),
// or StrFileNameExt itself when that part is empty.
QString StrFileName(const QString& path);
// Everything after the first "." of the path.
QString StrFileExt(const QString& path);
// The part of the path before its first folder separator (the drive).
QString StrFileDev(const QString& path);
// The number padded on the left with "0" to the width; a minus sign counts as
// a character and stands after the padding (-5 to width 4 gives "00-5").
QString IntToStrEx(long long number, int width);
// True when the lowest bit is 0.
bool Even(long long number);
