#pragma once

// Pen and brush records of the binary files: the colour as 4 bytes little-endian
// (0x00BBGGRR, red in the lowest byte), then the style ordinal as 1 byte.
// Widths are not stored: reading a record sets the colour and style of an
// existing pen or brush and keeps its width.
//
// Pen styles:   0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 clear,
//               6 inside-frame.
// Brush styles: 0 solid, 1 clear, 2 horizontal, 3 vertical, 4 forward diagonal,
//               5 backward diagonal, 6 cross, 7 diagonal cross.

#include "plan/BinaryStream.h"

#include <QBrush>
#include <QColor>
#include <QPen>

#include <cstdint>

// A stored colour. Values with a non-zero top byte name a system colour (by
// its index in the low byte) rather than an RGB value.
using TColor = std::uint32_t;

QColor ColorFromTColor(TColor color);
// Plain 0x00BBGGRR; alpha is not stored.
TColor TColorFromColor(const QColor& color);

// Style ordinals <-> Qt styles, through one table each way. Qt has no
// inside-frame pen: ordinal 6 reads as a solid pen (what it draws for the thin
// pens used here) and is written back as 0. Ordinals outside the tables read as
// solid.
Qt::PenStyle PenStyleFromOrdinal(std::uint8_t ordinal);
std::uint8_t PenStyleToOrdinal(Qt::PenStyle style);
Qt::BrushStyle BrushStyleFromOrdinal(std::uint8_t ordinal);
std::uint8_t BrushStyleToOrdinal(Qt::BrushStyle style);

void WritePenRecord(BinaryWriter& writer, const QPen& pen);
// Sets colour and style of `pen`; throws StreamError on a short record.
void ReadPenRecord(BinaryReader& reader, QPen& pen);
void WriteBrushRecord(BinaryWriter& writer, const QBrush& brush);
// Sets colour and style of `brush`; throws StreamError on a short record.
void ReadBrushRecord(BinaryReader& reader, QBrush& brush);

constexpr int PenRecordSize = 5;
constexpr int BrushRecordSize = 5;
