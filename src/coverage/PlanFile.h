#pragma once

// The plan file (GRD): cell side, default rays, the editor's pens and brushes,
// grid colour, the plant grid's outlines and the station list, one record
// after the other with no header. TPlanModel::SaveToFile / ReadFromFile are
// the operations; this header holds what callers outside the model need.

#include <QByteArray>
#include <QString>

#include <stdexcept>

class TPlanModel;

// A plan file could not be written (the previous file, if any, is kept).
class PlanFileError : public std::runtime_error
{
public:
    explicit PlanFileError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// Limits on what a plan file may describe. A real plan is a few thousand
// pixels across; a file asking for more is refused rather than building
// regions and scroll ranges of absurd size.
constexpr int PlanMaxCellSide = 1000;
constexpr int PlanMaxPixels = 1 << 17;
// Each outline and each station becomes pixel regions of one band per pixel
// row it spans (a station's ellipse spans twice its outer ray). Every outline
// and station may lie within the limits above and yet, thousands of them in a
// file of a megabyte, ask for tens of gigabytes. A file whose outlines and
// stations span more rows than this in all is refused: a plant of 8000 x 8000
// pixels with 500 obstacles across it and 500 stations of 2000-pixel rays
// stays below it (about 6 million rows).
constexpr qint64 PlanMaxRegionRows = qint64(1) << 23;

// Reads a plan from bytes into the model, as ReadFromFile does with a file's
// contents (the entry point for fuzzing the reader).
bool ReadPlanFromBytes(TPlanModel& model, const QByteArray& bytes);
