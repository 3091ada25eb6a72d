#pragma once

// A small chart beside the performance figures: the base-station load and the
// reaction time against the number of devices (1 ... 2000, logarithmic), the
// saturated range shaded, and the network being evaluated marked, so that a
// planner sees how far the network is from saturation. The drawing is
// PaintPerformancePlot's (the survey report prints the same chart).

#include "performance/PerformancePlotPainter.h"

#include <QWidget>

#include <optional>

class TPerformancePlot : public QWidget
{
    Q_OBJECT

public:
    explicit TPerformancePlot(QWidget* parent = nullptr);

    void SetSweep(TPerformanceSweep sweep);
    const TPerformanceSweep& Sweep() const { return FSweep; }

    // The evaluated network: its device count, load and (when computed) its
    // reaction time. Devices 0 shows no mark.
    void SetCurrent(int devices, std::int64_t load, std::optional<double> reactionTime);
    int CurrentDevices() const { return FCurrentDevices; }
    std::int64_t CurrentLoad() const { return FCurrentLoad; }
    std::optional<double> CurrentReaction() const { return FCurrentReaction; }

    // Draws the chart into `area` of any painter (screen, image).
    void Paint(QPainter& painter, const QRectF& area) const;

    static const QColor LoadColor;
    static const QColor ReactionColor;

    QSize sizeHint() const override { return {300, 260}; }
    QSize minimumSizeHint() const override { return {200, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPerformanceSweep FSweep;
    int FCurrentDevices = 0;
    std::int64_t FCurrentLoad = 0;
    std::optional<double> FCurrentReaction;
};
