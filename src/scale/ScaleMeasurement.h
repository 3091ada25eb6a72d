#pragma once

// The measurement behind the scale window: the two ends of a segment clicked
// on a picture, the length the planner says the segment represents, and the
// scale that follows (picture pixels per length unit). No widgets here: the
// window turns clicks and typed text into these calls and shows the results.

#include "plan/MeasureUnit.h"

#include <QPoint>
#include <QString>

#include <array>

// One end of the segment: where the click landed in the shown picture, and the
// shown size / picture size at that time (1 and 1 for an unstretched picture).
struct TSegmentPoint
{
    QPoint pos;
    double ratioX = 1.0;
    double ratioY = 1.0;
};

class TScaleMeasurement
{
public:
    enum class TLengthResult
    {
        Accepted,         // the scale is defined
        NotANumber,       // "numeric format required"
        InvalidParameters // "invalid parameters : check the values you entered"
    };

    static constexpr int MarkerRadius = 4;
    static constexpr int CrossExtension = 2;

    // Discards the points, the length and the scale; the picture is there to
    // be measured (or not).
    void Reset(bool imageLoaded);
    // A picture whose scale its file tells (a DXF drawing with a unit), in
    // picture pixels per length unit: the scale is defined without a
    // segment; drawing one and typing its length replaces it.
    void SetKnownScale(double pixelsPerUnit);
    // The window closed without its OK: nothing may be handed back.
    void Abandon();

    // Records an end while a picture is loaded and fewer than two are set;
    // false when the click adds nothing.
    bool AddPoint(QPoint pos, double ratioX, double ratioY);
    int PointCount() const { return FCount; }
    const TSegmentPoint& Point(int i) const { return FPoints[size_t(i)]; }

    // Where end i is drawn now: in picture pixels, times the current ratios
    // while the picture is stretched.
    QPoint DisplayPosition(int i, bool stretched, double ratioX, double ratioY) const;

    // The segment's extent in picture pixels, each direction truncated.
    int SegmentDx() const;
    int SegmentDy() const;

    // Takes the typed length and computes the scale from the two ends.
    TLengthResult EnterLength(const QString& text);

    bool ImageLoaded() const { return FImageLoaded; }
    bool LengthEntered() const { return FLengthEntered; }
    bool ScaleDefined() const { return FScaleDefined; }
    double SegmentLength() const { return FSegmentLength; }
    // Picture pixels per length unit; -1 while no scale is defined.
    double ComputedScale() const { return FComputedScale; }

    // The length field's text when the length window opens: the last length
    // typed as a number, or empty.
    QString LengthEditText() const;

private:
    std::array<TSegmentPoint, 2> FPoints{};
    int FCount = 0;
    bool FImageLoaded = false;
    bool FLengthEntered = false;
    bool FScaleDefined = false;
    double FSegmentLength = 0.0;
    double FComputedScale = -1.0;
};

// A typed length as a number: the C form ("12.5") or the user's locale
// ("12,5"); blanks around it are allowed. False for anything else.
bool ParseLengthText(const QString& text, double* value);

// "%10.2f": right-aligned in ten characters, two decimals.
QString FormatScaleValue(double value);

// The texts of the window's scale label.
QString NoScaleText();                                    // "   Currently no scale selected    "
QString CurrentScaleText(double scale, MEASUREUNIT unit); // "Current scale is : ..."

// The unit's name beside the length field ("meters", "yards", "halfmetres").
QString MeasureUnitName(MEASUREUNIT unit);
