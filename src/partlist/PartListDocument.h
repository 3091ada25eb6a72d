#pragma once

// The part list as an HTML page ("Note.htm" in the Data folder): a heading
// with the project and the time, the table of lines with two blank columns
// for price and discount, and a block of important notes. The fragments are
// written one after another exactly as listed, each "\n" a line end.
//
// Texts that come from the catalogue or the project (codes, descriptions, the
// project folder, the table's file name) are escaped, so "<" or "&" in a
// description shows as written instead of becoming markup.

#include "partlist/Records.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

class TDataModule1;

inline const QString NoteDocumentFileName = QStringLiteral("Note.htm");
inline const QString UntitledProjectText = QStringLiteral("Untitled");

// The font of the data cells: face name and colour.
struct TCellFont
{
    QString Name = QStringLiteral("MS Sans Serif");
    QColor Color = QColor(0, 0, 0);
};

// The heading: title, then the project folder (or "Untitled" when empty) and
// the date and time in the system's short date and long time formats.
void BuildHeaderLines(QStringList& lines, const QString& projectFolder,
                      const QDateTime& now = QDateTime::currentDateTime());
// The fixed block of important notes.
void BuildNotesLines(QStringList& lines);

// Writes the document for the part-list table in `tableFile` (an SQLite file
// holding NoteTableName). False, and nothing written, when the table cannot be
// read; false when the document cannot be written.
bool WritePartListHtml(const QString& path, const QStringList& headerLines,
                       const QStringList& notesLines, const TCellFont& cellFont, bool border,
                       bool centre, bool titleBlock, const QString& tableFile,
                       QString* error = nullptr);

// The fields and lines of a part-list table in `tableFile`, in the order the
// document shows them. False with the reason when the table cannot be read.
bool ReadPartListTable(const QString& tableFile, QStringList& fields, QList<QStringList>& rows,
                       QString* error = nullptr);

// Reloads the devices of every product line from the catalogue, keeping the
// quantities of the devices that are still there (matched by code). When the
// catalogue cannot be read the list is left as it was and the result is false.
bool RefreshDevices(TDataModule1& data, TMyList& devices, const TMyList& productLines);

// The project's saved part-list table: <folder>/<last folder component>.DB.
QString ProjectPartListFile(const QString& projectFolder);
