/*
 * Checks the outlines drawn on a plan: vertices in cell coordinates, the closed polygon made from
 * them and the pixel region built from that polygon. AddPoint drives most of it, since it adds,
 * selects or closes depending on where the position falls. Regions are built by ComputeRegion or
 * refreshed by a move, so they can lag behind the vertices. The second half covers the stored
 * records, which must read back to the same bytes and end in a StreamError when cut short or
 * carrying impossible counts.
 */
#include "plan/MPtList.h"
#include "support/TestSupport.h"

#include <QTest>

#include <limits>

namespace {

// Takes the positions in list order, without the repeated end point that the polygon carries.
QList<QPoint> vertices(const TGdPoints& outline)
{
    QList<QPoint> result;
    for (int i = 0; i < outline.GetCount(); ++i)
        result << outline.GetItems(i)->Pos();
    return result;
}

// Goes through AddPoint as clicks would, so a list that ends with its first position closes the
// outline once three vertices exist.
void addAll(TGdPoints& outline, const QList<QPoint>& points)
{
    for (const QPoint& p : points)
        outline.AddPoint(p.x(), p.y());
}

// Encodes one integer with the real writer, so hand-built records have the byte order that the
// reader expects.
QByteArray int32(qint32 value)
{
    BinaryWriter writer;
    writer.writeInt32(value);
    return writer.bytes();
}

} // namespace

class TestMPtList : public QObject
{
    Q_OBJECT

private slots:
    void clickOnFirstVertexClosesTriangle()
    {
        TGdPoints outline;
        QList<TGdPoints*> closed;
        outline.OnClosedArea = [&](TGdPoints* sender) { closed << sender; };
        // AddPoint returns -1 when it adds a vertex or refuses one. On an existing vertex it
        // returns that vertex's position counted from 1.
        QCOMPARE(outline.AddPoint(0, 0), -1);
        QCOMPARE(outline.AddPoint(4, 0), -1);
        QCOMPARE(outline.AddPoint(4, 3), -1);
        QCOMPARE(outline.SelPoint(), 2);
        // SelPoint counts positions from 0 while SelPointID is the ID of the vertex, so the third
        // vertex is 2 in one and 3 in the other.
        QCOMPARE(outline.SelPointID(), 3);
        QCOMPARE(outline.AddPoint(0, 0), 1);

        QVERIFY(outline.Closed());
        QCOMPARE(closed, QList<TGdPoints*>({&outline}));
        // The polygon repeats its first point at the end, so three vertices fill four entries.
        QCOMPARE(outline.PolygonCount(), 4);
        const TPolygonPoints& polygon = outline.Polygon();
        QCOMPARE(polygon[0], QPoint(0, 0));
        QCOMPARE(polygon[1], QPoint(4, 0));
        QCOMPARE(polygon[2], QPoint(4, 3));
        QCOMPARE(polygon[3], QPoint(0, 0));
        QCOMPARE(outline.SelPoint(), 0);
        // The selection before the closing click: the vertex added last.
        QCOMPARE(outline.OldPoint(), 2);
        QCOMPARE(outline.OldPointID(), 3);

        // Closed: a new position is refused, only OldPoint follows.
        QCOMPARE(outline.AddPoint(9, 9), -1);
        QCOMPARE(outline.GetCount(), 3);
        // OldPoint takes over the current selection, vertex 0, although the new position itself is
        // refused.
        QCOMPARE(outline.OldPoint(), 0);
    }

    void clickOnExistingVertexOnlySelects()
    {
        TGdPoints outline;
        int closedEvents = 0;
        outline.OnClosedArea = [&](TGdPoints*) { ++closedEvents; };
        addAll(outline, {{1, 1}, {2, 1}});
        // Two vertices enclose no area, so a click on the first one just selects it.
        QCOMPARE(outline.AddPoint(1, 1), 1); // first of two: no closing
        QVERIFY(!outline.Closed());
        QCOMPARE(outline.SelPoint(), 0);
        outline.AddPoint(3, 3);
        QCOMPARE(outline.AddPoint(2, 1), 2); // not the first: selects
        QVERIFY(!outline.Closed());
        QCOMPARE(outline.SelPoint(), 1);
        QCOMPARE(outline.GetCount(), 3); // no duplicate added
        QCOMPARE(closedEvents, 0);
    }

    void closePolygon_data()
    {
        QTest::addColumn<int>("vertexCount");
        QTest::addColumn<bool>("discardShort");
        QTest::addColumn<int>("countAfter");
        QTest::addColumn<bool>("closedAfter");
        QTest::addColumn<int>("selPointAfter");
        // Fewer than three vertices cannot close. With discardShort set they are thrown away and
        // the selection becomes -1; otherwise they stay and the first is selected.
        QTest::newRow("two, discarded") << 2 << true << 0 << false << -1;
        QTest::newRow("one, discarded") << 1 << true << 0 << false << -1;
        QTest::newRow("two, kept: first selected") << 2 << false << 2 << false << 0;
        QTest::newRow("three closes") << 3 << true << 3 << true << 0;
        QTest::newRow("three closes, not discarding") << 3 << false << 3 << true << 0;
        QTest::newRow("empty: nothing") << 0 << true << 0 << false << -1;
    }

    void closePolygon()
    {
        QFETCH(int, vertexCount);
        QFETCH(bool, discardShort);
        QFETCH(int, countAfter);
        QFETCH(bool, closedAfter);
        QFETCH(int, selPointAfter);
        const QList<QPoint> points = {{0, 0}, {5, 0}, {5, 5}};
        TGdPoints outline;
        int closedEvents = 0;
        outline.OnClosedArea = [&](TGdPoints*) { ++closedEvents; };
        // Takes the first vertexCount points, without a repeated end point, so the closing is left
        // to ClosePolygon.
        addAll(outline, points.mid(0, vertexCount));
        outline.ClosePolygon(discardShort);
        QCOMPARE(outline.GetCount(), countAfter);
        QCOMPARE(outline.Closed(), closedAfter);
        QCOMPARE(outline.SelPoint(), selPointAfter);
        QCOMPARE(closedEvents, closedAfter ? 1 : 0);
        // Closing a closed outline again does nothing.
        outline.ClosePolygon(discardShort);
        QCOMPARE(closedEvents, closedAfter ? 1 : 0);
    }

    void undoReopensThenRemoves()
    {
        TGdPoints outline;
        // The last click closes the outline and moves the selection to vertex 0. That is why the
        // second Undo below removes the first vertex and not the last.
        addAll(outline, {{0, 0}, {4, 0}, {4, 3}, {0, 0}});
        QVERIFY(outline.Closed());
        outline.Undo();
        QVERIFY(!outline.Closed());
        QCOMPARE(outline.GetCount(), 3);
        QCOMPARE(outline.PolygonCount(), 4); // kept until closed again
        outline.Undo();
        QCOMPARE(vertices(outline), QList<QPoint>({{4, 0}, {4, 3}}));
        // The selection names a vertex that exists: the new first one.
        QCOMPARE(outline.SelPoint(), 0);
        // The remaining vertices keep the IDs 2 and 3, so position 0 now names ID 2.
        QCOMPARE(outline.SelPointID(), 2);
    }

    void undoRemovesTheLastAddition()
    {
        TGdPoints outline;
        addAll(outline, {{1, 0}, {2, 0}, {3, 0}});
        outline.Undo();
        QCOMPARE(vertices(outline), QList<QPoint>({{1, 0}, {2, 0}}));
        // After an addition the new vertex is selected, and Undo removes the selected one. The
        // selection then falls back to the one before.
        QCOMPARE(outline.SelPoint(), 1);
        QCOMPARE(outline.SelPointID(), 2);
        outline.Undo();
        outline.Undo();
        QCOMPARE(outline.GetCount(), 0);
        QCOMPARE(outline.SelPoint(), -1);
        QCOMPARE(outline.SelPointID(), -1);
        outline.Undo(); // nothing selected: nothing happens
        QCOMPARE(outline.GetCount(), 0);
    }

    void delPointOpensAndRemovesTheSelection()
    {
        TGdPoints outline;
        addAll(outline, {{0, 0}, {4, 0}, {4, 3}, {0, 4}, {0, 0}});
        // A closed outline takes no new vertices, but a click on an existing one still selects it.
        outline.AddPoint(4, 3); // select the third vertex
        outline.DelPoint();
        QVERIFY(!outline.Closed());
        QCOMPARE(vertices(outline), QList<QPoint>({{0, 0}, {4, 0}, {0, 4}}));
        QCOMPARE(outline.SelPoint(), 1);
        // The vertex IDs are those of the list: the next addition reuses none.
        outline.AddPoint(7, 7);
        // IDs 1, 2 and 4 are left after the deletion, so the next one is 5.
        QCOMPARE(outline.SelPointID(), 5);
    }

    void moveTo()
    {
        TGdPoints outline;
        addAll(outline, {{1, 1}, {3, 1}, {3, 4}, {1, 1}});
        // Without a stored start there is nothing to measure the shift from, so the vertices stay,
        // although the call returns true.
        QVERIFY(outline.MoveTo(9, 9, 10, 0, 0)); // no drag position yet
        QCOMPARE(vertices(outline), QList<QPoint>({{1, 1}, {3, 1}, {3, 4}}));

        outline.StoreInitialPosition(5, 5);
        // The shift is the new position minus the stored one, (7, 5) - (5, 5) = (2, 0), so (1, 1)
        // becomes (3, 1).
        QVERIFY(outline.MoveTo(7, 5, 10, 0, 0));
        QCOMPARE(vertices(outline), QList<QPoint>({{3, 1}, {5, 1}, {5, 4}}));
        // The polygon must move with the vertices, its repeated end point included.
        QCOMPARE(outline.Polygon()[3], QPoint(3, 1));
        QVERIFY(outline.Region().has_value());
        // The region is in pixels: with a cell size of 10 and no offset, cell (3, 1) becomes (30,
        // 10).
        QCOMPARE(*outline.Region(),
                 PixelRegion::fromPolygon(QPolygon({{30, 10}, {50, 10}, {50, 40}})));
        // The same position again is no shift, and false says so.
        QVERIFY(!outline.MoveTo(7, 5, 10, 0, 0));

        // Measured from the last position, not the first: (6, 3) - (7, 5) = (-1, -2). Each move
        // stores its position as the next start, and coordinates may become negative.
        QVERIFY(outline.MoveTo(6, 3, 10, 0, 0));
        QCOMPARE(vertices(outline), QList<QPoint>({{2, -1}, {4, -1}, {4, 2}}));
        QCOMPARE(outline.InitialX(), 6);
        QCOMPARE(outline.InitialY(), 3);
    }

    void movingAnOpenOutlineDropsItsPolygon()
    {
        TGdPoints outline;
        addAll(outline, {{0, 0}, {2, 0}});
        outline.StoreInitialPosition(0, 0);
        QVERIFY(outline.MoveTo(1, 0, 10, 0, 0));
        // -1 marks that the vertices form no polygon, unlike the 0 of a new or cleared outline.
        QCOMPARE(outline.PolygonCount(), -1);
        QVERIFY(outline.Region().has_value()); // an open outline keeps its region
        QVERIFY(outline.Region()->isEmpty());
    }

    void movePoint()
    {
        TGdPoints outline;
        addAll(outline, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
        outline.ComputeRegion(20, 0, 0);
        // Ten cells of 20 pixels give a side of 200 pixels.
        QCOMPARE(outline.Region()->area(), 200 * 200);

        TGdPoint* corner = outline.GetItems(2);
        // A move onto another vertex is refused and leaves the corner where it was, so two
        // vertices never share a position here.
        QVERIFY(!corner->MovePoint(0, 10, outline, 20, 0, 0)); // used by vertex 4
        QCOMPARE(corner->Pos(), QPoint(10, 10));
        QVERIFY(corner->MovePoint(10, 20, outline, 20, 0, 0));
        QCOMPARE(corner->Pos(), QPoint(10, 20));
        // The region followed the vertex.
        QCOMPARE(*outline.Region(),
                 PixelRegion::fromPolygon(QPolygon({{0, 0}, {200, 0}, {200, 400}, {0, 200}})));
        // The slanted lower edge runs from (0, 200) to (200, 400), so it lies at y = 390 for x =
        // 190. The point is inside now, but was below the old square, which ended at 200.
        QVERIFY(outline.Region()->contains(190, 350));
    }

    void regionOfTheTenCellSquare()
    {
        TGdPoints outline;
        addAll(outline, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
        QVERIFY(outline.Region().has_value());
        QVERIFY(outline.Region()->isEmpty()); // an empty region to begin with
        outline.ComputeRegion(20, 0, 0);      // open: nothing built
        QVERIFY(outline.Region()->isEmpty());

        outline.AddPoint(0, 0);
        // The last two arguments shift the region in pixels, which puts its corner at (5, 7).
        outline.ComputeRegion(20, 5, 7);
        QCOMPARE(outline.Region()->area(), 40000);
        QCOMPARE(outline.Region()->boundingRect(), QRect(5, 7, 200, 200));
        QVERIFY(outline.Region()->contains(5, 7));
        // The region covers x from 5 to 204, so 205 is the first column outside.
        QVERIFY(!outline.Region()->contains(205, 7));

        outline.Undo(); // reopened: the region stays until rebuilt or cleared
        QCOMPARE(outline.Region()->area(), 40000);
        outline.Clear();
        // Clear removes the region altogether, whereas a new outline has one that is present but
        // empty. Callers must tell the two apart.
        QVERIFY(!outline.Region().has_value());
    }

    void polygonCopies()
    {
        TGdPoints outline;
        addAll(outline, {{1, 2}, {3, 4}, {5, 0}});
        QCOMPARE(outline.FindPolygonFromPoints(), -1); // open
        TPolygonPoints destination;
        // Fills the array with a value that GetPolygon does not write here, so that touched and
        // untouched entries can be told apart.
        destination.fill(QPoint(99, 99));
        // An open outline gives 0 points, yet the destination is still overwritten with zeros.
        QCOMPARE(outline.GetPolygon(destination), 0);
        QCOMPARE(destination[0], QPoint(0, 0));
        QCOMPARE(destination[499], QPoint(0, 0));
        QCOMPARE(destination[500], QPoint(99, 99)); // only the first 500 are zeroed

        outline.AddPoint(1, 2);
        QCOMPARE(outline.GetPolygon(destination), 4);
        QCOMPARE(destination[2], QPoint(5, 0));
        QCOMPARE(destination[3], QPoint(1, 2));
        // Entries past the four copied ones are zeroed, so nothing of an earlier polygon is left
        // behind them.
        QCOMPARE(destination[4], QPoint(0, 0));
    }

    void rightBottomCorner()
    {
        TGdPoints outline;
        addAll(outline, {{3, 9}, {7, 2}});
        int x = 0;
        int y = 0;
        // x and y are input and output: each is raised to the largest coordinate found and never
        // lowered. The result (7, 9) therefore combines two vertices and need not be one itself.
        outline.GetRightBottomCorner(x, y);
        QCOMPARE(QPoint(x, y), QPoint(7, 9));
        x = 10;
        outline.GetRightBottomCorner(x, y);
        // The starting x of 10 is already beyond 7, so it stays.
        QCOMPARE(QPoint(x, y), QPoint(10, 9));

        TBonds bonds;
        addAll(*bonds.Add(), {{1, 12}});
        addAll(*bonds.Add(), {{15, 0}});
        x = 0;
        y = 0;
        bonds.GetRightBottomCorner(x, y);
        // The list carries the same pair through its outlines, so 15 comes from the second and 12
        // from the first.
        QCOMPARE(QPoint(x, y), QPoint(15, 12));
    }

    void reduceAndClearKeepAttributes()
    {
        TBond bond;
        // Reduce starts at 100 and accepts 0 to 100. A value outside is ignored and leaves the one
        // before, here 0.
        QCOMPARE(bond.Reduce(), 100);
        bond.SetReduce(0);
        QCOMPARE(bond.Reduce(), 0);
        bond.SetReduce(101);
        QCOMPARE(bond.Reduce(), 0);
        bond.SetReduce(255);
        QCOMPARE(bond.Reduce(), 0);
        bond.SetReduce(42);

        bond.SetID(7);
        bond.SetShowLengths(true);
        bond.SetIsPerimeter(true);
        bond.SetMeasureUnitSymbol(QStringLiteral("y"));
        bond.SetConversionFactor(0.5);
        bond.StoreInitialPosition(2, 3);
        int changes = 0;
        bond.OnListChanged = [&](TBsObject*) { ++changes; };
        addAll(bond, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});
        // Starts the count afresh, so that notifications from adding the vertices do not mix with
        // the one from Clear.
        changes = 0;
        bond.Clear();
        QCOMPARE(changes, 1);
        QCOMPARE(bond.GetCount(), 0);
        QVERIFY(!bond.Closed());
        QCOMPARE(bond.PolygonCount(), 0);
        QCOMPARE(bond.Polygon()[0], QPoint());
        QCOMPARE(bond.SelPoint(), -1);
        QCOMPARE(bond.OldPoint(), -1);
        QCOMPARE(bond.SelPointID(), -1);
        QCOMPARE(bond.OldPointID(), -1);
        // From here on come the values that describe the outline and not its shape. Clear must
        // leave them alone, down to the stored drag position.
        QCOMPARE(bond.ID(), 7);
        QCOMPARE(bond.Reduce(), 42);
        QVERIFY(bond.ShowLengths());
        QVERIFY(bond.IsPerimeter());
        QCOMPARE(bond.MeasureUnitSymbol(), QStringLiteral("y"));
        QCOMPARE(bond.ConversionFactor(), 0.5);
        QCOMPARE(bond.InitialX(), 2);
    }

    void newOutlineHasNoIdentity()
    {
        TGdPoints outline;
        QCOMPARE(outline.ID(), -1);
        QCOMPARE(outline.PolygonCount(), 0);
        QCOMPARE(outline.InitialX(), -1);
        QCOMPARE(outline.InitialY(), -1);
        QVERIFY(!outline.IsPerimeter());
    }

    void vertex501IsRefused()
    {
        TGdPoints outline;
        // The x values differ, so no position repeats and none of the additions is taken for a
        // click on an existing vertex.
        for (int i = 0; i < MaxOutlineVertices; ++i)
            outline.AddPoint(i, i % 2);
        QCOMPARE(outline.GetCount(), 500);
        QCOMPARE(outline.AddPoint(1000, 0), -1);
        QCOMPARE(outline.GetCount(), 500);
        QCOMPARE(outline.SelPoint(), 499);
        // It still closes, filling the polygon to its last entry.
        QCOMPARE(outline.AddPoint(0, 0), 1);
        QCOMPARE(outline.PolygonCount(), 501);
        QCOMPARE(outline.Polygon()[500], QPoint(0, 0));
    }

    void lengthLabels_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("diagonalLabel");
        // The first label measures 48 pixels and the diagonal one 60: 48 x 0.0625 = 3 and 60 x
        // 0.0625 = 3.75.
        QTest::newRow("whole") << 0.0625 << "3 m"
                               << "3.75 m";
        QTest::newRow("two decimals") << 0.07 << "3.36 m"
                                      << "4.2 m";
        // 60 x 0.0701 = 4.206 is cut after two decimals, which leaves "4.20" with its zero. The
        // row above has exactly 4.2 and shows no zero.
        QTest::newRow("cut, not rounded") << 0.0701 << "3.36 m"
                                          << "4.20 m";
        QTest::newRow("no factor") << 0.0 << "0 m"
                                   << "0 m";
    }

    void lengthLabels()
    {
        QFETCH(double, factor);
        QFETCH(QString, label);
        QFETCH(QString, diagonalLabel);
        // Labels are compared as text, so the decimal separator must not depend on the machine's
        // settings.
        QLocale::setDefault(QLocale::c());
        TGdPoints outline;
        outline.SetConversionFactor(factor);
        outline.SetMeasureUnitSymbol(QStringLiteral("m"));
        QCOMPARE(outline.LengthLabel(QPoint(10, 20), QPoint(58, 20)), label);
        // Euclidean: 36 across and 48 down is 60 pixels.
        QCOMPARE(outline.LengthLabel(QPoint(0, 0), QPoint(36, 48)), diagonalLabel);
    }

    void obstacleRecordBytes()
    {
        TBond bond;
        addAll(bond, {{2, 3}, {5, 3}});
        BinaryWriter writer;
        bond.SaveToFile(writer);
        // The record is the vertex count, x and y of each vertex, one closed byte and, for a bond,
        // Reduce as four bytes: 64 hex is the default 100. That makes 4 + 16 + 1 + 4 = 25 bytes.
        QCOMPARE(testsupport::hex(writer.bytes()),
                 QStringLiteral("02 00 00 00 02 00 00 00 03 00 00 00 05 00 00 00 "
                                "03 00 00 00 00 64 00 00 00"));
    }

    void closedRecordRoundTrip()
    {
        TPerimeter perimeter;
        addAll(perimeter, {{0, 0}, {-4, 0}, {-4, 3}, {0, 0}});
        BinaryWriter writer;
        perimeter.SaveToFile(writer);
        // A perimeter record ends with the closed byte, without a Reduce value. The repeated end
        // point is not stored: the count is 3, and -4 appears as FC FF FF FF.
        QCOMPARE(testsupport::hex(writer.bytes()),
                 QStringLiteral("03 00 00 00 00 00 00 00 00 00 00 00 FC FF FF FF 00 00 00 00 "
                                "FC FF FF FF 03 00 00 00 01"));

        TPerimeter read;
        // Gives the target a vertex and an ID of its own: reading must replace the vertices but
        // keep the ID, which is not in the record.
        addAll(read, {{8, 8}});
        read.SetID(12);
        int closedEvents = 0;
        read.OnClosedArea = [&](TGdPoints*) { ++closedEvents; };
        BinaryReader reader(writer.bytes());
        read.ReadFromFile(reader);
        QVERIFY(reader.atEnd());
        QCOMPARE(vertices(read), vertices(perimeter));
        QVERIFY(read.Closed());
        QCOMPARE(read.PolygonCount(), 4);
        QCOMPARE(read.Polygon()[3], QPoint(0, 0));
        // Reading a closed outline raises no event, so a caller that needs the region has to ask
        // for it.
        QCOMPARE(closedEvents, 0);
        QCOMPARE(read.SelPoint(), 2); // the last vertex read
        QCOMPARE(read.ID(), 12);
        QVERIFY(!read.Region().has_value()); // the caller builds it
        read.ComputeRegion(10, 0, 0);
        QCOMPARE(*read.Region(), PixelRegion::fromPolygon(QPolygon({{0, 0}, {-40, 0}, {-40, 30}})));

        BinaryWriter again;
        read.SaveToFile(again);
        QCOMPARE(again.bytes(), writer.bytes());
    }

    void bondRecordReadsReduceThroughItsLowByte_data()
    {
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<int>("reduce");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("100") << 100 << 100;
        // 0x1232 is cut to 0x32, which is 50 and within range. 200 and the low byte 255 of -1 are
        // above 100, so the bond keeps its default.
        QTest::newRow("low byte 0x32") << 0x1232 << 0x32;
        QTest::newRow("above 100 ignored") << 200 << 100;
        QTest::newRow("negative: low byte 0xFF ignored") << -1 << 100;
    }

    void bondRecordReadsReduceThroughItsLowByte()
    {
        QFETCH(qint32, stored);
        QFETCH(int, reduce);
        // An outline with no vertices and a clear closed byte, so the stored value is all that
        // matters.
        const QByteArray record = int32(0) + QByteArray(1, '\0') + int32(stored);
        TBond bond;
        BinaryReader reader(record);
        bond.ReadFromFile(reader);
        QVERIFY(reader.atEnd());
        QCOMPARE(bond.Reduce(), reduce);
    }

    void listRecordGivesFreshIds()
    {
        TBonds source;
        addAll(*source.Add(), {{1, 1}, {2, 2}});
        TBond* second = source.Add();
        addAll(*second, {{0, 0}, {3, 0}, {3, 3}, {0, 0}});
        second->SetReduce(0);
        BinaryWriter writer;
        source.SaveToFile(writer);

        TBonds target;
        // Unit and factor are not part of the record. The outlines made while reading take them
        // from the list, so they are set first.
        target.SetMeasureUnitSymbol(QStringLiteral("hm"));
        target.SetConversionFactor(0.25);
        for (int i = 0; i < 3; ++i)
            target.Add();
        // Delete takes an ID here, not a position, so the outline in the middle goes.
        target.Delete(2);
        QCOMPARE(target.LastID(), 3);
        BinaryReader reader(writer.bytes());
        target.ReadFromFile(reader);
        QVERIFY(reader.atEnd());
        QCOMPARE(target.GetCount(), 2);
        // Reading replaces the two outlines but goes on numbering after LastID: 3 is the last one
        // used, so the new ones get 4 and 5.
        QCOMPARE(target.GetItems(0)->ID(), 4);
        QCOMPARE(target.GetItems(1)->ID(), 5);
        QVERIFY(dynamic_cast<TBond*>(target.GetItems(1)));
        QCOMPARE(target.GetItems(1)->Reduce(), 0);
        QVERIFY(target.GetItems(1)->Closed());
        QCOMPARE(vertices(*target.GetItems(0)), QList<QPoint>({{1, 1}, {2, 2}}));
        QCOMPARE(target.GetItems(0)->MeasureUnitSymbol(), QStringLiteral("hm"));
        QCOMPARE(target.GetItems(0)->ConversionFactor(), 0.25);

        BinaryWriter again;
        target.SaveToFile(again);
        // The fresh IDs leave the bytes unchanged, since the record does not hold them.
        QCOMPARE(again.bytes(), writer.bytes());
    }

    void listOperations()
    {
        TLisTGdPoints list;
        TGdPoints* a = list.Add();
        TGdPoints* b = list.Add();
        TGdPoints* c = list.Add();
        // The base list makes plain outlines; a TBonds list makes TBond items, as the record test
        // above checks.
        QVERIFY(!dynamic_cast<TBond*>(a));
        QCOMPARE(QList<int>({a->ID(), b->ID(), c->ID()}), QList<int>({1, 2, 3}));
        addAll(*a, {{5, 5}});
        addAll(*b, {{1, 1}, {2, 2}});
        addAll(*c, {{9, 9}, {2, 2}});

        TGdPoints* owner = a;
        // Both b and c have a vertex at (2, 2). The later outline wins, and owner is set to it.
        QCOMPARE(list.Owns(2, 2, &owner), c->GetItems(1));
        QCOMPARE(owner, c);
        QCOMPARE(list.Owns(5, 5, &owner), a->GetItems(0));
        QCOMPARE(owner, a);
        QCOMPARE(list.Owns(4, 4, &owner), nullptr);
        // owner is overwritten with null on a miss, so an earlier result cannot be taken for a
        // hit.
        QCOMPARE(owner, nullptr);

        list.SetConversionFactor(2.0);
        QCOMPARE(a->ConversionFactor(), 0.0); // only outlines made later
        list.SetMeasureUnitSymbol(QStringLiteral("y"));
        // The unit symbol also reaches outlines that already exist, unlike the conversion factor
        // above.
        QCOMPARE(c->MeasureUnitSymbol(), QStringLiteral("y"));

        QCOMPARE(list.IndexFromID(2), 1);
        list.Delete(2);
        // An unknown ID is ignored, so two outlines are left.
        list.Delete(42);
        QCOMPARE(list.GetCount(), 2);
        QCOMPARE(list.IndexFromID(2), -1);
        QCOMPARE(list.IndexFromID(3), 1);
        QVERIFY(list.GetItems(2) == nullptr);

        list.Clear();
        QCOMPARE(list.GetCount(), 0);
        TGdPoints* d = list.Add();
        // Clear does not reset the numbering: 3 was the last ID, so the next is 4. An ID of a
        // removed outline is not given out again.
        QCOMPARE(d->ID(), 4);
        QCOMPARE(d->ConversionFactor(), 2.0);
        QCOMPARE(d->MeasureUnitSymbol(), QStringLiteral("y"));
    }

    void computeAllRegions()
    {
        TBonds bonds;
        addAll(*bonds.Add(), {{0, 0}, {2, 0}, {2, 2}, {0, 0}});
        addAll(*bonds.Add(), {{5, 5}, {6, 5}});
        bonds.ComputeAllRegionsAndAreas(10, 0, 0);
        QCOMPARE(*bonds.GetItems(0)->Region(),
                 PixelRegion::fromPolygon(QPolygon({{0, 0}, {20, 0}, {20, 20}})));
        // The open outline is passed over and keeps the empty region it began with.
        QVERIFY(bonds.GetItems(1)->Region()->isEmpty());
    }

    void hostileRecords_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("isList");
        const QByteArray pair = int32(1) + int32(2);
        QTest::newRow("outline: negative count") << int32(-1) + QByteArray(20, '\0') << false;
        QTest::newRow("outline: huge count") << int32(std::numeric_limits<qint32>::max()) << false;
        QTest::newRow("outline: count beyond the data") << int32(3) + pair + pair << false;
        QTest::newRow("outline: closed byte missing") << int32(1) + pair << false;
        QTest::newRow("outline: reduce missing") << int32(1) + pair + QByteArray(1, '\1') << false;
        QTest::newRow("outline: empty input") << QByteArray() << false;
        // Supplies the full length, 8 bytes for each vertex plus 1 closed byte and 4 for Reduce,
        // so the refusal comes from the limit of 500 and not from missing data.
        QTest::newRow("outline: 501 vertices")
            << int32(501) + QByteArray(501 * 8 + 5, '\0') << false;
        QTest::newRow("list: negative count") << int32(-5) << true;
        QTest::newRow("list: huge count") << int32(0x7FFFFFFF) + QByteArray(64, '\0') << true;
        // The first record is complete, with no vertices and Reduce 100. The second ends after its
        // only vertex, so the error comes when one outline has already been read.
        QTest::newRow("list: truncated second record")
            << int32(2) + int32(0) + QByteArray(1, '\0') + int32(100) + int32(1) + pair << true;
        QTest::newRow("list: bad count inside")
            << int32(1) + int32(-3) + QByteArray(5, '\0') << true;
    }

    void hostileRecords()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, isList);
        BinaryReader reader(bytes);
        if (isList) {
            TBonds bonds;
            QVERIFY_THROWS_EXCEPTION(StreamError, bonds.ReadFromFile(reader));
            // A failed read may leave what it had added so far, so the count is bounded and not
            // required to be zero.
            QVERIFY(bonds.GetCount() <= 2);
        } else {
            TBond bond;
            QVERIFY_THROWS_EXCEPTION(StreamError, bond.ReadFromFile(reader));
            QVERIFY(bond.GetCount() <= 1);
        }
    }

    void fiveHundredVerticesAreRead()
    {
        BinaryWriter writer;
        writer.writeInt32(500);
        for (int i = 0; i < 500; ++i) {
            writer.writeInt32(i);
            writer.writeInt32(i % 3);
        }
        // The closed byte ends the record of a plain outline, with no Reduce after it. At exactly
        // 500 vertices the polygon fills its 501 entries.
        writer.writeBool(true);
        TGdPoints outline;
        BinaryReader reader(writer.bytes());
        outline.ReadFromFile(reader);
        QCOMPARE(outline.GetCount(), 500);
        QCOMPARE(outline.PolygonCount(), 501);
    }

    void damagedRecordsStayHarmless()
    {
        // A repeated first vertex closes the outline while reading, as a
        // click would, but raises no event: the handlers build regions, which
        // the plan reader does once the whole file is read and checked (a
        // record repeating its first vertex hundreds of times rebuilt them
        // hundreds of times). A closed flag on too few vertices gives no
        // polygon.
        const QByteArray repeated = int32(5) + int32(0) + int32(0) + int32(1) + int32(0) +
                                    int32(1) + int32(1) + int32(0) + int32(0) + int32(0) +
                                    int32(0) + QByteArray(1, '\1');
        TGdPoints outline;
        int closedEvents = 0;
        outline.OnClosedArea = [&](TGdPoints*) { ++closedEvents; };
        BinaryReader reader(repeated);
        outline.ReadFromFile(reader);
        // The record announces five vertices, but the last two repeat (0, 0). They hit the
        // existing first vertex and are not added, which leaves three.
        QCOMPARE(outline.GetCount(), 3);
        QVERIFY(outline.Closed());
        QCOMPARE(closedEvents, 0);
        // The handler is back after the read, also after a failed one.
        BinaryReader cut(repeated.chopped(1));
        // The last byte is cut off, so the vertices are read but the closed flag is missing and
        // the read throws.
        QVERIFY_THROWS_EXCEPTION(StreamError, outline.ReadFromFile(cut));
        outline.Clear();
        for (const QPoint p : {QPoint(0, 0), QPoint(4, 0), QPoint(4, 3), QPoint(0, 0)})
            outline.AddPoint(p.x(), p.y());
        QCOMPARE(closedEvents, 1);

        // One vertex at (7, 7) with the closed byte set, a state that clicks cannot produce.
        const QByteArray shortClosed = int32(1) + int32(7) + int32(7) + QByteArray(1, '\1');
        TGdPoints single;
        BinaryReader shortReader(shortClosed);
        single.ReadFromFile(shortReader);
        QVERIFY(single.Closed());
        // The flag is kept as stored, but the polygon count is -1. ComputeRegion and GetPolygon
        // must go by that count and not by Closed().
        QCOMPARE(single.PolygonCount(), -1);
        single.ComputeRegion(48, 0, 0);
        QVERIFY(!single.Region().has_value());
        TPolygonPoints destination;
        QCOMPARE(single.GetPolygon(destination), -1);
        // Undo can still reopen such an outline, so the user is not stuck with it.
        single.Undo();
        QVERIFY(!single.Closed());
    }

    void farCoordinatesAreClippedToTheRegionWindow_data()
    {
        // Vertices far off any plan (a damaged file) must neither overflow nor
        // make the fill run over billions of rows: the polygon is clipped to
        // 2^20 pixels around the origin.
        const int big = std::numeric_limits<int>::max();
        const int window = 1 << 20;
        QTest::addColumn<QList<QPoint>>("cells");
        QTest::addColumn<int>("cellSize");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<qint64>("area");
        QTest::newRow("corner at the integer limit")
            << QList<QPoint>({{big, big}, {big - 1, big}, {big, big - 1}}) << 48 << QRect()
            << qint64(0);
        // The slanted edge passes far outside the window, so the window's whole positive quarter
        // is filled: 2^20 by 2^20 pixels. That area is 2^40, which needs 64 bits.
        QTest::newRow("huge triangle") << QList<QPoint>({{0, 0}, {big, 0}, {0, big}}) << 48
                                       << QRect(0, 0, window, window) << qint64(window) * window;
        // Just the length is clipped. The height stays at 2 cells of 10 pixels, 20 rows.
        QTest::newRow("long strip") << QList<QPoint>({{0, 0}, {big / 10, 0}, {big / 10, 2}, {0, 2}})
                                    << 10 << QRect(0, 0, window, 20) << qint64(window) * 20;
        // Reaches past the window on the left and the right, so the width is 2 x 2^20, with one
        // cell of 7 rows.
        QTest::newRow("strip through both sides")
            << QList<QPoint>({{-big, 0}, {big, 0}, {big, 1}, {-big, 1}}) << 7
            << QRect(-window, 0, 2 * window, 7) << qint64(2 * window) * 7;
    }

    void farCoordinatesAreClippedToTheRegionWindow()
    {
        QFETCH(QList<QPoint>, cells);
        QFETCH(int, cellSize);
        QFETCH(QRect, bounds);
        QFETCH(qint64, area);
        TGdPoints outline;
        addAll(outline, cells);
        // Closes without a repeated first position, so the rows can list bare corners.
        outline.ClosePolygon(false);
        QVERIFY(outline.Closed());
        outline.ComputeRegion(cellSize, 0, 0);
        QVERIFY(outline.Region().has_value());
        QCOMPARE(outline.Region()->boundingRect(), bounds);
        QCOMPARE(qint64(outline.Region()->area()), area);
    }

    void everyTruncationAndByteChangeIsHandled()
    {
        TBonds source;
        // One closed and one open outline, so that both forms of the record are cut and changed
        // below.
        addAll(*source.Add(), {{1, 2}, {3, 4}, {5, 0}, {1, 2}});
        addAll(*source.Add(), {{7, 7}, {8, 9}});
        BinaryWriter writer;
        source.SaveToFile(writer);
        const QByteArray valid = writer.bytes();

        const auto readOrRefuse = [](const QByteArray& bytes) {
            TBonds bonds;
            BinaryReader reader(bytes);
            try {
                bonds.ReadFromFile(reader);
                // Regions are built as well, because a changed coordinate can read without error
                // and first matter when it is turned into pixels.
                bonds.ComputeAllRegionsAndAreas(48, 0, 0);
            } catch (const StreamError&) {
                return false;
            }
            return true;
        };

        // Every shorter prefix must be refused, the empty one included: the list record has no
        // optional end, so a missing byte is always noticed.
        for (qsizetype length = 0; length < valid.size(); ++length)
            QVERIFY2(!readOrRefuse(valid.left(length)), qPrintable(QString::number(length)));
        QVERIFY(readOrRefuse(valid));

        // Zero, one and the values around the sign bit. In the top byte of a count or coordinate
        // they make it very large or negative.
        const QList<char> values = {'\0', '\x01', '\x7F', '\x80', '\xFF'};
        for (qsizetype at = 0; at < valid.size(); ++at) {
            for (char value : values) {
                QByteArray changed = valid;
                changed[at] = value;
                // A changed coordinate can still be a valid record, so the result is not checked.
                // Just StreamError is caught, so another exception would fail the test.
                readOrRefuse(changed); // either outcome; no crash, hang or other error
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestMPtList)
#include "tst_MPtList.moc"
