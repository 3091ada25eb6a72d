#pragma once

// PixelRegion: an exact set of plan pixels.
//
// Representation. The set is stored as y-x bands, the way X11 and pixman
// store regions: a band is a run of rows [y1, y2) that all hold the same
// sorted list of disjoint, non-touching half-open spans [x1, x2). Bands are
// sorted by y, never empty, never overlap, and two bands that touch
// vertically never hold equal span lists (they are coalesced). That makes the
// form canonical: two regions hold the same pixels exactly when their band and
// span arrays are equal. All spans live in one contiguous vector and the bands
// index into it, so a region is two allocations whatever its shape.
//
// Why hand-written. Outlines, coverage circles and the measured areas are
// regions, and the coverage of the station under the mouse is recombined on
// every mouse move, while automatic placement measures after every step.
// QRegion has no exact ellipse (it rasterises a polygon approximation) and
// allocates per operation; here an ellipse is computed row by row from the
// ellipse inequality, and the set operations merge span lists band by band
// into reused buffers. The area is a sum over spans, never a pixel walk.
//
// Pixel conventions. A pixel (x, y) is the unit square [x, x+1) x [y, y+1).
// A shape covers a pixel when the pixel's centre (x + 0.5, y + 0.5) lies
// inside the shape, so right and bottom edges are excluded: the rectangle and
// the polygon with corners (0, 0) and (200, 200) both hold 200 x 200 pixels.
// Polygons use the nonzero-winding rule; a centre lying exactly on a slanted
// edge belongs to the pixel on the edge's right-hand (larger x) side, the same
// rule that excludes the right edge.

#include <QPoint>
#include <QPolygon>
#include <QRect>

#include <cstdint>
#include <vector>

class QBrush;
class QPainter;
class QRegion;

class PixelRegion
{
public:
    // A half-open run of pixels [x1, x2) on every row of its band. Span and
    // Band are trivial types (no member initialisers) so that copies of span
    // arrays compile to memmove.
    struct Span
    {
        int x1;
        int x2;
        friend bool operator==(const Span&, const Span&) = default;
    };

    // Rows [y1, y2) holding the spans [spanBegin, spanEnd) of spans().
    struct Band
    {
        int y1;
        int y2;
        std::uint32_t spanBegin;
        std::uint32_t spanEnd;
        friend bool operator==(const Band&, const Band&) = default;
    };

    PixelRegion() = default;
    // The pixels of a QRect (QRect's own pixel set: left .. right() inclusive).
    explicit PixelRegion(const QRect& rect);

    // Rectangle [left, right) x [top, bottom); a swapped pair is put in order.
    static PixelRegion fromRect(int left, int top, int right, int bottom);
    static PixelRegion fromRect(const QRect& rect) { return PixelRegion(rect); }

    // Closed polygon of plan pixels (the last point joins the first),
    // nonzero-winding rule, pixel-centre sampling. Self-intersecting polygons
    // are fine; fewer than 3 points or zero area give the empty region.
    static PixelRegion fromPolygon(const QPoint* points, qsizetype count);
    static PixelRegion fromPolygon(const QPolygon& polygon);
    static PixelRegion fromPolygon(const std::vector<QPoint>& points);

    // Ellipse inscribed in the box [left, right) x [top, bottom): a pixel is
    // in when its centre satisfies the ellipse inequality strictly. A swapped
    // pair is put in order; an empty box gives the empty region.
    static PixelRegion fromEllipse(int left, int top, int right, int bottom);
    // Ellipse inscribed in a QRect (box [x, x + width) x [y, y + height)).
    static PixelRegion fromEllipse(const QRect& box);

    // A region made of the pixels of the given rectangles (any order,
    // overlaps allowed). Empty rectangles are ignored.
    static PixelRegion fromRects(const std::vector<QRect>& rects);

    bool isEmpty() const { return m_bands.empty(); }
    void clear();
    void swap(PixelRegion& other) noexcept;

    // Number of pixels; time proportional to the number of spans.
    std::int64_t area() const;
    // Number of pixels inside clip (QRect pixel set), e.g. the plan bitmap.
    std::int64_t areaWithin(const QRect& clip) const;
    // Number of pixels of this ∩ other, without building the intersection.
    std::int64_t intersectedArea(const PixelRegion& other) const;

    bool contains(int x, int y) const;
    bool contains(const QPoint& p) const { return contains(p.x(), p.y()); }

    // Smallest rectangle holding every pixel; a null QRect when empty.
    QRect boundingRect() const;

    void translate(int dx, int dy);
    void translate(const QPoint& d) { translate(d.x(), d.y()); }
    PixelRegion translated(int dx, int dy) const;
    PixelRegion translated(const QPoint& d) const { return translated(d.x(), d.y()); }

    PixelRegion united(const PixelRegion& other) const;
    PixelRegion intersected(const PixelRegion& other) const;
    PixelRegion subtracted(const PixelRegion& other) const;
    PixelRegion xored(const PixelRegion& other) const;
    bool intersects(const PixelRegion& other) const;

    PixelRegion operator|(const PixelRegion& o) const { return united(o); }
    PixelRegion operator&(const PixelRegion& o) const { return intersected(o); }
    PixelRegion operator-(const PixelRegion& o) const { return subtracted(o); }
    PixelRegion operator^(const PixelRegion& o) const { return xored(o); }
    // In-place forms reuse an internal buffer, so repeated combination does
    // not allocate once the buffers have grown. Self-operands are fine.
    PixelRegion& operator|=(const PixelRegion& o);
    PixelRegion& operator&=(const PixelRegion& o);
    PixelRegion& operator-=(const PixelRegion& o);
    PixelRegion& operator^=(const PixelRegion& o);

    friend bool operator==(const PixelRegion& a, const PixelRegion& b)
    {
        return a.m_bands == b.m_bands && a.m_spans == b.m_spans;
    }

    // The pixels on the inside border of the region: those that lie within
    // w columns or h rows of a pixel outside it (what a frame of a w x h
    // brush around the region paints).
    PixelRegion frameRegion(int w, int h) const;

    // Fills the region's pixels with brush. Patterned brushes are anchored
    // at the painter's brush origin; the overload sets it for this fill, so a
    // hatch drawn from plan pixels onto a scrolled view can stay fixed to the
    // plan (pass the plan's origin in the painter's coordinates).
    void fill(QPainter& painter, const QBrush& brush) const;
    void fill(QPainter& painter, const QBrush& brush, const QPoint& brushOrigin) const;
    // Paints the w x h border of frameRegion() with brush.
    void frame(QPainter& painter, const QBrush& brush, int w, int h) const;

    // Raw access, for painting and for other libraries.
    const std::vector<Band>& bands() const { return m_bands; }
    const std::vector<Span>& spans() const { return m_spans; }
    std::size_t bandCount() const { return m_bands.size(); }
    std::size_t spanCount() const { return m_spans.size(); }

    // Calls f(QRect) for every (span, band) rectangle, top to bottom, left to
    // right; the rectangles are y-x banded as QRegion::setRects and pixman
    // expect.
    template <typename F> void forEachRect(F&& f) const
    {
        for (const Band& b : m_bands)
            for (std::uint32_t i = b.spanBegin; i < b.spanEnd; ++i)
                f(QRect(m_spans[i].x1, b.y1, m_spans[i].x2 - m_spans[i].x1, b.y2 - b.y1));
    }
    std::vector<QRect> rects() const;
    QRegion toQRegion() const;

private:
    friend class PixelRegionBuilder;
    enum class Op
    {
        Union,
        Intersect,
        Subtract,
        Xor
    };
    static void combine(const PixelRegion& a, const PixelRegion& b, Op op, PixelRegion& out);
    PixelRegion& combineInPlace(const PixelRegion& o, Op op);

    std::vector<Band> m_bands;
    std::vector<Span> m_spans;
};

inline void swap(PixelRegion& a, PixelRegion& b) noexcept
{
    a.swap(b);
}
