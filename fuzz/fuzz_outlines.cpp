// Outline records and outline lists (plan/MPtList.h) on any bytes.
//
// Input: one selector byte (which record: outline, obstacle, outline list,
// obstacle list; and the cell size the regions are built with), then the
// record. After a successful read the outlines' regions are built as the
// plan editor builds them, and the record written back must read again to
// the same bytes.

#include "FuzzSupport.h"

#include "plan/MPtList.h"

#include <memory>

namespace {

QByteArray written(const TGdPoints& outline)
{
    BinaryWriter writer;
    outline.SaveToFile(writer);
    return writer.takeBytes();
}

QByteArray written(const TLisTGdPoints& list)
{
    BinaryWriter writer;
    list.SaveToFile(writer);
    return writer.takeBytes();
}

template <class Outline> void fuzzOutline(const QByteArray& record, int cellSize)
{
    Outline outline;
    try {
        BinaryReader reader(record);
        outline.ReadFromFile(reader);
    } catch (const StreamError&) {
        return;
    }
    outline.ComputeRegion(cellSize, 3, 5);
    int x = 0;
    int y = 0;
    outline.GetRightBottomCorner(x, y);

    const QByteArray first = written(outline);
    Outline again;
    try {
        BinaryReader reader(first);
        again.ReadFromFile(reader);
        FuzzCheck(reader.atEnd(), "an outline record reads back to its end");
    } catch (const StreamError&) {
        FuzzCheck(false, "an outline record written by the program reads back");
    }
    FuzzCheck(written(again) == first, "an outline record reads back unchanged");
}

template <class List> void fuzzList(const QByteArray& record, int cellSize)
{
    List list;
    try {
        BinaryReader reader(record);
        list.ReadFromFile(reader);
    } catch (const StreamError&) {
        // The outlines read before the error stay; they must still be usable.
        list.ComputeAllRegionsAndAreas(cellSize, 3, 5);
        return;
    }
    list.ComputeAllRegionsAndAreas(cellSize, 3, 5);
    const QByteArray first = written(list);
    List again;
    try {
        BinaryReader reader(first);
        again.ReadFromFile(reader);
        FuzzCheck(reader.atEnd(), "an outline list reads back to its end");
    } catch (const StreamError&) {
        FuzzCheck(false, "an outline list written by the program reads back");
    }
    FuzzCheck(written(again) == first, "an outline list reads back unchanged");
}

QByteArray seed(std::uint8_t selector, const QByteArray& record)
{
    return QByteArray(1, static_cast<char>(selector)) + record;
}

} // namespace

std::vector<QByteArray> FuzzSeeds()
{
    std::vector<QByteArray> seeds;

    TGdPoints square;
    for (const QPoint p : {QPoint(1, 1), QPoint(20, 1), QPoint(20, 15), QPoint(1, 15)})
        square.AddPoint(p.x(), p.y());
    square.ClosePolygon(false);
    seeds.push_back(seed(0x08, written(square)));

    TGdPoints open;
    open.AddPoint(2, 3);
    open.AddPoint(7, 9);
    seeds.push_back(seed(0x10, written(open)));

    TBond bond;
    for (const QPoint p : {QPoint(4, 4), QPoint(9, 4), QPoint(6, 8)})
        bond.AddPoint(p.x(), p.y());
    bond.ClosePolygon(false);
    bond.SetReduce(40);
    seeds.push_back(seed(0x09, written(bond)));

    TLisTGdPoints perimeters;
    TGdPoints* perimeter = perimeters.Add();
    for (const QPoint p :
         {QPoint(0, 0), QPoint(30, 0), QPoint(30, 20), QPoint(12, 26), QPoint(0, 20)})
        perimeter->AddPoint(p.x(), p.y());
    perimeter->ClosePolygon(false);
    seeds.push_back(seed(0x0A, written(perimeters)));

    TBonds bonds;
    for (int i = 0; i < 3; ++i) {
        TBond* b = bonds.Add();
        b->AddPoint(2 + 5 * i, 2);
        b->AddPoint(4 + 5 * i, 2);
        b->AddPoint(3 + 5 * i, 5);
        if (i != 1)
            b->ClosePolygon(false);
        b->SetReduce(static_cast<std::uint8_t>(20 * i + 10));
    }
    seeds.push_back(seed(0x0B, written(bonds)));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t selector = data[0];
    // Cell sizes of the editor's zoom range.
    const int cellSize = 1 + (selector >> 2) % 64;
    const QByteArray record = FuzzBytes(data + 1, size - 1);
    switch (selector & 3) {
    case 0:
        fuzzOutline<TGdPoints>(record, cellSize);
        break;
    case 1:
        fuzzOutline<TBond>(record, cellSize);
        break;
    case 2:
        fuzzList<TLisTGdPoints>(record, cellSize);
        break;
    default:
        fuzzList<TBonds>(record, cellSize);
        break;
    }
    return 0;
}
