#pragma once

// Writes ASCII DXF drawings with the entities the floor-plan import reads:
// the sample floor plans shipped in Samples/, the fuzzers' seeds and the
// tests' drawings are made with it. Groups are written as CAD programs
// write them (code right-aligned in three columns, CR LF line ends).
//
//     TDxfWriter dxf(dxfunit::Millimetres);
//     dxf.Layer("WALLS");
//     dxf.BeginBlock("COLUMN", {0, 0});  dxf.Circle({0, 0}, 225);  dxf.EndBlock();
//     dxf.BeginEntities();
//     dxf.LwPolyline({{0, 0}, {50000, 0}, {50000, 30000}}, true, "WALLS");
//     QByteArray bytes = dxf.Finish();
//
// Layers must be declared before the first block; blocks before the
// entities. Numbers are written with 17 significant digits, so a drawing
// reads back to the same doubles.

#include "floorplan/DxfDrawing.h"

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

class TDxfWriter
{
public:
    // `unit` < 0 writes no $INSUNITS (a drawing without a unit).
    explicit TDxfWriter(int unit = dxfunit::Metres);

    void Layer(const QString& name, bool shown = true, bool frozen = false);

    void BeginBlock(const QString& name, QPointF base);
    void EndBlock();
    void BeginEntities();
    QByteArray Finish();

    void Line(QPointF from, QPointF to, const QString& layer = QStringLiteral("0"));
    // Bulges per vertex (of the segment that starts there); empty for none.
    void LwPolyline(const std::vector<QPointF>& points, bool closed,
                    const QString& layer = QStringLiteral("0"),
                    const std::vector<double>& bulges = {});
    void Circle(QPointF centre, double radius, const QString& layer = QStringLiteral("0"));
    void Arc(QPointF centre, double radius, double startDegrees, double endDegrees,
             const QString& layer = QStringLiteral("0"));
    void Ellipse(QPointF centre, QPointF majorAxis, double ratio, double startParameter,
                 double endParameter, const QString& layer = QStringLiteral("0"));
    struct TInsert
    {
        QPointF Scale{1.0, 1.0};
        double Rotation = 0.0;
        int Columns = 1, Rows = 1;
        QPointF Spacing;
        bool Mirrored = false;
    };
    void Insert(const QString& block, QPointF at, const QString& layer = QStringLiteral("0"));
    void Insert(const QString& block, QPointF at, const TInsert& how,
                const QString& layer = QStringLiteral("0"));
    // TEXT: the baseline's start, the capitals' height.
    void Text(QPointF at, double height, const QString& text, double rotation = 0.0,
              const QString& layer = QStringLiteral("0"));
    // MTEXT: `attachment` 1..9 (top-left .. bottom-right); "\P" breaks lines.
    void MText(QPointF at, double height, const QString& text, int attachment = 1,
               const QString& layer = QStringLiteral("0"));

    // Any record: its type and its groups, written as they are.
    void Record(const QByteArray& type, std::initializer_list<std::pair<int, QByteArray>> groups);

    static QByteArray Group(int code, const QByteArray& value);
    static QByteArray Number(double value);

private:
    void Add(int code, const QByteArray& value) { FBody += Group(code, value); }
    void Add(int code, double value) { FBody += Group(code, Number(value)); }
    void Add(int code, const QString& value) { FBody += Group(code, value.toUtf8()); }
    void CloseTables();

    int FUnit;
    QByteArray FLayers;
    int FLayerCount = 0;
    QByteArray FBody; // blocks, then entities
    bool FInBlocks = false;
    bool FInEntities = false;
};
