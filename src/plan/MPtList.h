#pragma once

// Outlines drawn on the measurement grid: the plant perimeter, the obstacles and
// the ruler. An outline (TGdPoints) is an owning list of vertices (TGdPoint)
// whose coordinates are grid indices, not pixels; operations that need pixels
// take the cell size and the grid origin. A closed outline keeps its polygon
// (the vertices followed by the first one again) and the pixel region inside it.
//
// Outline record (binary, little-endian, no padding):
//   count (int32) | count x (X int32, Y int32) | closed (1 byte)
// the repeated first vertex is not written. An obstacle (TBond) appends Reduce
// as an int32. A list of outlines is a count (int32) and that many records.

#include "plan/BinaryStream.h"
#include "plan/BsObj.h"
#include "plan/PixelRegion.h"

#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class TGdPoints;

// An outline holds at most this many vertices: its polygon has room for them
// plus the repeated first vertex.
constexpr int MaxOutlineVertices = 500;
constexpr int MaxPolygonPoints = MaxOutlineVertices + 1;
using TPolygonPoints = std::array<QPoint, MaxPolygonPoints>;

using TNotifyClosedArea = std::function<void(TGdPoints* gdPoints)>;

// One vertex: a grid crossing (column X, row Y).
class TGdPoint : public TBsObject
{
public:
    using TBsObject::TBsObject;

    int X() const { return FX; }
    int Y() const { return FY; }
    void SetX(int x) { FX = x; }
    void SetY(int y) { FY = y; }
    QPoint Pos() const { return {FX, FY}; }

    // Copies the identity and the position.
    void Assign(const TBsObject& source) override;

    // Moves this vertex of `owner` to (x, y) and rebuilds the owner's region.
    // Refused (false, nothing changed) when the owner already has a vertex there.
    bool MovePoint(int x, int y, TGdPoints& owner, int cellSize, int originX, int originY);

private:
    int FX = 0;
    int FY = 0;
};

// One outline. Positions passed to its operations are 0-based list positions.
class TGdPoints : public TBsObjectList
{
public:
    explicit TGdPoints(TBsObject* owner = nullptr);
    ~TGdPoints() override;

    // Raised when a click on the first vertex closes the outline.
    TNotifyClosedArea OnClosedArea;

    // Adds a vertex at a new position (open outlines only), selects the vertex
    // already there, or - on the first vertex of an outline of 3 or more -
    // closes the outline. Returns the ID of an existing vertex clicked, else -1.
    int AddPoint(int x, int y);
    // Closes an open outline through its first vertex; with discardShort an
    // outline of 1 or 2 vertices is emptied instead.
    void ClosePolygon(bool discardShort);
    // Removes the selected vertex; the outline is open afterwards.
    void DelPoint();
    // Undoes the last addition (open) or reopens the outline (closed).
    void Undo();

    using TBsObjectList::IndexOf;
    // The position of the first vertex at (x, y), or -1.
    int IndexOf(int x, int y) const;
    int IndexOf(const QPoint& point) const { return IndexOf(point.x(), point.y()); }
    // The vertex at (x, y), or none.
    TGdPoint* Owns(int x, int y) const;
    // The vertex at a position, or none out of range.
    TGdPoint* GetItems(int index) const;

    int SelPoint() const { return FSelPoint; }
    int OldPoint() const { return FOldPoint; }
    int SelPointID() const { return FSelPointID; }
    int OldPointID() const { return FOldPointID; }
    void SetSelPoint(int index);
    void SetOldPoint(int index);

    int Reduce() const { return FReduce; }
    // Values above 100 are ignored.
    void SetReduce(std::uint8_t value);

    double ConversionFactor() const { return FConversionFactor; }
    void SetConversionFactor(double value) { FConversionFactor = value; }
    const QString& MeasureUnitSymbol() const { return FMeasureUnitSymbol; }
    void SetMeasureUnitSymbol(const QString& symbol) { FMeasureUnitSymbol = symbol; }

    bool Closed() const { return FClosed; }
    bool IsPerimeter() const { return FIsPerimeter; }
    void SetIsPerimeter(bool value) { FIsPerimeter = value; }
    bool ShowLengths() const { return FShowLengths; }
    void SetShowLengths(bool value) { FShowLengths = value; }

    // The closed polygon and the number of its entries in use (vertex count
    // + 1), or -1 when there is none.
    const TPolygonPoints& Polygon() const { return FPolygon; }
    int PolygonCount() const { return FPolygonCount; }
    // Rebuilds the polygon of a closed outline of 3 or more vertices and
    // returns its entry count; -1 (nothing changed) otherwise. Callers store
    // the result in PolygonCount.
    int FindPolygonFromPoints();
    // Zeroes the destination's first 500 entries, copies PolygonCount entries
    // into it and returns PolygonCount.
    int GetPolygon(TPolygonPoints& destination) const;

    // The pixels inside the closed polygon at the cell size it was last built
    // with; none after Clear (and for a closed outline whose polygon could not
    // be built).
    const std::optional<PixelRegion>& Region() const { return FRegion; }
    // Rebuilds Region from the polygon (closed outlines only; nonzero winding).
    void ComputeRegion(int cellSize, int originX, int originY);

    // Raises x and y to the largest vertex column and row; larger values stay.
    void GetRightBottomCorner(int& x, int& y) const;

    int InitialX() const { return FInitialX; }
    int InitialY() const { return FInitialY; }
    // Where a drag of the whole outline starts (grid position).
    void StoreInitialPosition(int x, int y);
    // Drags the whole outline so that the drag position follows (x, y); true
    // when it moved (and, before any drag position, without moving anything).
    bool MoveTo(int x, int y, int cellSize, int originX, int originY);

    // Draws with the painter's current pen: markers, crosses, segments, length
    // labels, and when tracking an open outline the rubber band to the cursor
    // (cursor in pixels).
    void DrawPolygon(QPainter& canvas, int cellSize, int originX, int originY, bool tracking,
                     int cursorX, int cursorY) const;
    // The length label of a segment between two pixel positions.
    QString LengthLabel(const QPoint& from, const QPoint& to) const;

    // Empties the outline: vertices, selection, polygon, closed flag and region.
    // Identity, Reduce, IsPerimeter, ShowLengths, the drag position, the event
    // and the label settings are kept.
    void Clear() override;

    virtual void SaveToFile(BinaryWriter& writer) const;
    // Throws StreamError on a short record, a negative count or one above
    // 500; the outline keeps what was read before the error.
    virtual void ReadFromFile(BinaryReader& reader);
    // The fewest bytes a record of this class takes.
    virtual int MinRecordSize() const { return 5; }

private:
    double FConversionFactor = 0.0;
    QString FMeasureUnitSymbol;
    bool FClosed = false;
    int FSelPoint = -1;
    int FOldPoint = -1;
    TPolygonPoints FPolygon{};
    int FPolygonCount = 0;
    std::uint8_t FReduce = 100;
    int FInitialX = -1;
    int FInitialY = -1;
    bool FIsPerimeter = false;
    int FSelPointID = -1;
    int FOldPointID = -1;
    std::optional<PixelRegion> FRegion = PixelRegion();
    bool FShowLengths = false;
};

// The plant perimeter.
class TPerimeter : public TGdPoints
{
public:
    using TGdPoints::TGdPoints;
};

// An obstacle: its record carries Reduce.
class TBond : public TGdPoints
{
public:
    using TGdPoints::TGdPoints;

    void SaveToFile(BinaryWriter& writer) const override;
    void ReadFromFile(BinaryReader& reader) override;
    int MinRecordSize() const override { return TGdPoints::MinRecordSize() + 4; }
};

// An owning list of outlines. IDs are given out from LastID, which is never
// reset, so they stay unique for the life of the list.
class TLisTGdPoints
{
public:
    TLisTGdPoints() = default;
    virtual ~TLisTGdPoints();

    TLisTGdPoints(const TLisTGdPoints&) = delete;
    TLisTGdPoints& operator=(const TLisTGdPoints&) = delete;

    // Creates an outline of the list's class with the next ID and the list's
    // conversion factor and unit symbol, appends it and returns it.
    TGdPoints* Add();
    int GetCount() const { return static_cast<int>(FItems.size()); }
    // The outline at a position, or none out of range.
    TGdPoints* GetItems(int index) const;
    int IndexFromID(int id) const;
    // Destroys the outline with that ID; nothing when absent.
    void Delete(int id);
    // Destroys every outline; LastID is kept.
    void Clear();
    // The vertex at (x, y) in any outline (the last outline holding one wins)
    // and its outline; both none when no outline has a vertex there.
    TGdPoint* Owns(int x, int y, TGdPoints** owner = nullptr) const;
    void ComputeAllRegionsAndAreas(int cellSize, int originX, int originY);
    void GetRightBottomCorner(int& x, int& y) const;

    double ConversionFactor() const { return FConversionFactor; }
    // For outlines created later only.
    void SetConversionFactor(double value) { FConversionFactor = value; }
    const QString& MeasureUnitSymbol() const { return FMeasureUnitSymbol; }
    // The list's and every outline's.
    void SetMeasureUnitSymbol(const QString& symbol);
    int LastID() const { return FLastID; }

    virtual void SaveToFile(BinaryWriter& writer) const;
    // Replaces the outlines by those of the record, each with a fresh ID.
    // Throws StreamError on a malformed record; the outlines read before the
    // error stay in the list.
    virtual void ReadFromFile(BinaryReader& reader);

protected:
    // The outline class of the list.
    virtual std::unique_ptr<TGdPoints> CreateOutline() const;

private:
    double FConversionFactor = 0.0;
    QString FMeasureUnitSymbol;
    std::vector<std::unique_ptr<TGdPoints>> FItems;
    int FLastID = 0;
};

// The obstacles.
class TBonds : public TLisTGdPoints
{
public:
    TBond* Add() { return static_cast<TBond*>(TLisTGdPoints::Add()); }
    TBond* GetItems(int index) const { return static_cast<TBond*>(TLisTGdPoints::GetItems(index)); }

protected:
    std::unique_ptr<TGdPoints> CreateOutline() const override;
};

// A list of perimeters; the plan holds a single perimeter, so none is made.
class TPerimeters : public TLisTGdPoints
{
};
