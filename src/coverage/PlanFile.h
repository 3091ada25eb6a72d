#pragma once

// The plan file (GRD): cell side, default rays, the editor's pens and brushes,
// grid colour, the plant grid's outlines and the station list, one record
// after the other with no header. TPlanModel::SaveToFile / ReadFromFile are
// the operations; this header holds what callers outside the model need.

#include "plan/PlanLimits.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

class TMyBaseStationList;
class TPlanModel;
class TPlantGrid;

// A plan file could not be written (the previous file, if any, is kept).
class PlanFileError : public std::runtime_error
{
public:
    explicit PlanFileError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// Why the model's plan lies beyond the plan's limits (plan/PlanLimits.h), as
// a sentence for the planner, or empty. The writer refuses such a plan (the
// reader would refuse the file), so whatever is saved reads back.
QString PlanLimitError(const TPlanModel& model);

// The checks the reader and the writer share. Both throw StreamError naming
// the first limit broken; PlanOutlineRows returns the pixel rows of the
// outlines' regions.
void CheckPlanLimits(int cellSide, int innerRay, int outerRay, const TPlantGrid& grid,
                     const TMyBaseStationList& stations);
qint64 PlanOutlineRows(const TPlantGrid& grid, int cellSide);

// Reads a plan from bytes into the model, as ReadFromFile does with a file's
// contents (the entry point for fuzzing the reader).
bool ReadPlanFromBytes(TPlanModel& model, const QByteArray& bytes);
