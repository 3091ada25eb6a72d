/*
 * Builds an ASCII DXF drawing in memory as pairs of group code and value. Layer records gather in
 * FLayers, while blocks and entities are appended to FBody in the order of the calls. The body
 * moves one way, from the BLOCKS section to ENTITIES, and Finish puts the header and the layer
 * table in front of it. An entity lands wherever the body stands at that moment, so the order of
 * calls decides whether it belongs to a block or to the drawing itself.
 */
#include "floorplan/DxfWriter.h"

TDxfWriter::TDxfWriter(int unit) : FUnit(unit) {}

// A pair takes two lines: code 0 with LINE gives "  0", CR LF, "LINE", CR LF. The value must hold
// no line break of its own, or the pairs after it would be read out of step.
QByteArray TDxfWriter::Group(int code, const QByteArray& value)
{
    return QByteArray::number(code).rightJustified(3, ' ') + "\r\n" + value + "\r\n";
}

QByteArray TDxfWriter::Number(double value)
{
    // The 'g' format drops trailing zeros, so 0.5 stays "0.5", while 0.1 becomes
    // "0.10000000000000001".
    return QByteArray::number(value, 'g', 17);
}

void TDxfWriter::Layer(const QString& name, bool shown, bool frozen)
{
    // A negative colour marks a layer as switched off, and bit 1 of group 70 marks it as frozen;
    // the two are independent.
    FLayers += Group(0, "LAYER") + Group(2, name.toUtf8()) + Group(70, frozen ? "1" : "0") +
               Group(62, shown ? "7" : "-7") + Group(6, "CONTINUOUS");
    ++FLayerCount;
}

void TDxfWriter::CloseTables()
{
    // Runs once, so that all blocks share one BLOCKS section. BeginEntities comes through here
    // too: a drawing without blocks gets an empty section, which gives its ENDSEC something to
    // close.
    if (FInBlocks || FInEntities)
        return;
    FInBlocks = true;
    FBody += Group(0, "SECTION") + Group(2, "BLOCKS");
}

void TDxfWriter::BeginBlock(const QString& name, QPointF base)
{
    CloseTables();
    Add(0, QByteArrayLiteral("BLOCK"));
    Add(8, QByteArrayLiteral("0"));
    Add(2, name);
    Add(70, QByteArrayLiteral("0"));
    Add(10, base.x());
    Add(20, base.y());
    Add(30, 0.0);
    Add(3, name);
}

void TDxfWriter::EndBlock()
{
    Add(0, QByteArrayLiteral("ENDBLK"));
    Add(8, QByteArrayLiteral("0"));
}

void TDxfWriter::BeginEntities()
{
    CloseTables();
    if (FInEntities)
        return;
    // The first ENDSEC closes the BLOCKS section that CloseTables opened.
    FBody += Group(0, "ENDSEC") + Group(0, "SECTION") + Group(2, "ENTITIES");
    FInEntities = true;
}

QByteArray TDxfWriter::Finish()
{
    // Guarantees an open ENTITIES section for the last ENDSEC to close, even when nothing was
    // drawn. The closing groups go to `out` and not to FBody, so a second call gives the same
    // bytes.
    BeginEntities();
    QByteArray out = Group(999, "KESTA");
    out += Group(0, "SECTION") + Group(2, "HEADER") + Group(9, "$ACADVER") + Group(1, "AC1015");
    if (FUnit >= 0)
        out += Group(9, "$INSUNITS") + Group(70, QByteArray::number(FUnit));
    out += Group(0, "ENDSEC");
    // The layer count stands before the records, which is why they wait in FLayers until the
    // number is final.
    out += Group(0, "SECTION") + Group(2, "TABLES") + Group(0, "TABLE") + Group(2, "LAYER") +
           Group(70, QByteArray::number(FLayerCount)) + FLayers + Group(0, "ENDTAB") +
           Group(0, "ENDSEC");
    out += FBody + Group(0, "ENDSEC") + Group(0, "EOF");
    return out;
}

void TDxfWriter::Line(QPointF from, QPointF to, const QString& layer)
{
    Add(0, QByteArrayLiteral("LINE"));
    Add(8, layer);
    Add(10, from.x());
    Add(20, from.y());
    Add(30, 0.0);
    Add(11, to.x());
    Add(21, to.y());
    Add(31, 0.0);
}

void TDxfWriter::LwPolyline(const std::vector<QPointF>& points, bool closed, const QString& layer,
                            const std::vector<double>& bulges)
{
    Add(0, QByteArrayLiteral("LWPOLYLINE"));
    Add(8, layer);
    Add(90, QByteArray::number(qsizetype(points.size())));
    Add(70, closed ? QByteArrayLiteral("1") : QByteArrayLiteral("0"));
    for (std::size_t i = 0; i < points.size(); ++i) {
        Add(10, points[i].x());
        Add(20, points[i].y());
        // A bulge follows the vertex its segment starts at. It is the tangent of a quarter of the
        // arc's angle, so 1 is a half circle; a straight segment needs none, and the list may be
        // shorter than the points.
        if (i < bulges.size() && bulges[i] != 0.0)
            Add(42, bulges[i]);
    }
}

void TDxfWriter::Circle(QPointF centre, double radius, const QString& layer)
{
    Add(0, QByteArrayLiteral("CIRCLE"));
    Add(8, layer);
    Add(10, centre.x());
    Add(20, centre.y());
    Add(40, radius);
}

void TDxfWriter::Arc(QPointF centre, double radius, double startDegrees, double endDegrees,
                     const QString& layer)
{
    Add(0, QByteArrayLiteral("ARC"));
    Add(8, layer);
    Add(10, centre.x());
    Add(20, centre.y());
    Add(40, radius);
    Add(50, startDegrees);
    Add(51, endDegrees);
}

void TDxfWriter::Ellipse(QPointF centre, QPointF majorAxis, double ratio, double startParameter,
                         double endParameter, const QString& layer)
{
    Add(0, QByteArrayLiteral("ELLIPSE"));
    Add(8, layer);
    Add(10, centre.x());
    Add(20, centre.y());
    // The end of the major axis is given relative to the centre. The parameters are in radians,
    // unlike the degrees of Arc: a full ellipse runs from 0 to 2 pi.
    Add(11, majorAxis.x());
    Add(21, majorAxis.y());
    Add(40, ratio);
    Add(41, startParameter);
    Add(42, endParameter);
}

void TDxfWriter::Insert(const QString& block, QPointF at, const QString& layer)
{
    Insert(block, at, TInsert{}, layer);
}

void TDxfWriter::Insert(const QString& block, QPointF at, const TInsert& how, const QString& layer)
{
    Add(0, QByteArrayLiteral("INSERT"));
    Add(8, layer);
    Add(2, block);
    // With the extrusion direction (0, 0, -1) written below, a reader's x axis points the other
    // way. Negating x keeps the block at `at`: 5 is written as -5 and read back as 5.
    Add(10, how.Mirrored ? -at.x() : at.x());
    Add(20, at.y());
    Add(41, how.Scale.x());
    Add(42, how.Scale.y());
    Add(50, how.Rotation);
    // A single block needs no array groups, so Spacing is left out when Columns and Rows are both
    // 1.
    if (how.Columns != 1 || how.Rows != 1) {
        Add(70, QByteArray::number(how.Columns));
        Add(71, QByteArray::number(how.Rows));
        Add(44, how.Spacing.x());
        Add(45, how.Spacing.y());
    }
    if (how.Mirrored) {
        Add(210, 0.0);
        Add(220, 0.0);
        Add(230, -1.0);
    }
}

void TDxfWriter::Text(QPointF at, double height, const QString& text, double rotation,
                      const QString& layer)
{
    Add(0, QByteArrayLiteral("TEXT"));
    Add(8, layer);
    Add(10, at.x());
    Add(20, at.y());
    Add(40, height);
    Add(1, text);
    if (rotation != 0.0)
        Add(50, rotation);
}

void TDxfWriter::MText(QPointF at, double height, const QString& text, int attachment,
                       const QString& layer)
{
    Add(0, QByteArrayLiteral("MTEXT"));
    Add(8, layer);
    Add(10, at.x());
    Add(20, at.y());
    Add(40, height);
    Add(71, QByteArray::number(attachment));
    Add(1, text);
}

void TDxfWriter::Record(const QByteArray& type,
                        std::initializer_list<std::pair<int, QByteArray>> groups)
{
    // The groups keep their order and may repeat a code.
    Add(0, type);
    for (const auto& [code, value] : groups)
        Add(code, value);
}
