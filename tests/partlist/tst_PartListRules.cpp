#include "CatalogFixture.h"

#include "partlist/DataUnit.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

using fixture::CatalogSchema;

// A base station with one cable per connection, a cable for both, two
// accessories (one supplied once) and a power supply per electrical network.
const char* const BaseStationRows = R"sql(
INSERT INTO BaseStations VALUES ('BS', 'Base station', 2), ('BS2', 'Second base station', 2),
    ('BSW', 'Wide-band base station', 3);
INSERT INTO Cables VALUES ('C232', 'Cable RS232', 2, 1), ('C485', 'Cable RS485', 2, 2),
    ('CANT', 'Antenna cable', 2, 0), ('CW', 'Wide-band cable', 3, 0);
INSERT INTO Cables2Devices VALUES ('C232', 'BS'), ('C485', 'BS'), ('CANT', 'BS'), ('CW', 'BS');
INSERT INTO Accessories VALUES ('AMNT', 'Mounting kit', 0, 0, '0'), ('ALIC', 'Licence', 0, 0, '1'),
    ('AUS', 'Surge protector U.S.A.', 1, 0, '0');
INSERT INTO Accessories2Devices VALUES ('AMNT', 'BS'), ('ALIC', 'BS'), ('AUS', 'BS');
INSERT INTO PowerSupply VALUES ('PEU', 'Power supply Europe', 2), ('PUS', 'Power supply U.S.A.', 1),
    ('PUNI', 'Universal power supply', 0);
INSERT INTO PowerSupply2Devices VALUES ('PEU', 'BS'), ('PUS', 'BS'), ('PUNI', 'ALIC');
)sql";

// Plain and transceiver chargers, single and multi, for the line L (network 2,
// European), in this row order.
const char* const FullChargerRows = R"sql(
INSERT INTO Chargers VALUES ('P4', 'Plain multi', 2, 2, '0', '1', '0'),
    ('T1', 'Transceiver single', 2, 2, '1', '0', '0'),
    ('P1', 'Plain single', 2, 2, '0', '0', '0'),
    ('T4', 'Transceiver multi', 2, 2, '1', '1', '1');
INSERT INTO Chargers2Devices VALUES ('P4', 'L'), ('T1', 'L'), ('P1', 'L'), ('T4', 'L');
INSERT INTO Cables VALUES ('CCR', 'Cradle cable', 2, 0);
INSERT INTO Cables2Devices VALUES ('CCR', 'T1'), ('CCR', 'T4');
INSERT INTO PowerSupply VALUES ('PCR', 'Cradle power supply', 0);
INSERT INTO PowerSupply2Devices VALUES ('PCR', 'P4'), ('PCR', 'T1'), ('PCR', 'P1'), ('PCR', 'T4');
INSERT INTO Accessories VALUES ('ABAT', 'Spare battery', 0, 0, '0');
INSERT INTO Accessories2Devices VALUES ('ABAT', 'P1'), ('ABAT', 'T1');
)sql";

struct TLine
{
    QString Code;
    QString Description;
    int Quantity;
    bool operator==(const TLine&) const = default;
};

using TLines = QList<TLine>;

} // namespace

namespace QTest {
template <> char* toString(const TLine& line)
{
    return qstrdup(
        QStringLiteral("(%1, %2)").arg(line.Code).arg(line.Quantity).toUtf8().constData());
}
} // namespace QTest

namespace {

TLines readLines(const QString& file)
{
    TLines lines;
    const QString name = QStringLiteral("read-") + file;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(
                QStringLiteral("SELECT Code, Description, Quantity FROM Note ORDER BY rowid"));
            while (query.next())
                lines.append(
                    {query.value(0).toString(), query.value(1).toString(), query.value(2).toInt()});
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return lines;
}

// (code, quantity) pairs, the descriptions left aside.
QStringList codes(const TLines& lines)
{
    QStringList out;
    for (const TLine& line : lines)
        out.append(QStringLiteral("%1 x%2").arg(line.Code).arg(line.Quantity));
    return out;
}

std::unique_ptr<TDevice> device(const QString& code, const QString& line, int quantity)
{
    auto d = std::make_unique<TDevice>();
    d->Code = code;
    d->Description = QStringLiteral("Device ") + code;
    d->ProductLine = line;
    d->Quantity = quantity;
    return d;
}

PartListOptions options(int cradleType, int multiOption, int baseStations = 1)
{
    PartListOptions o;
    o.rfType = 2;
    o.baseStationCount = baseStations;
    o.cradleType = std::uint8_t(cradleType);
    o.multiCradleOption = std::uint8_t(multiOption);
    o.connection = 1;
    o.electricalNetwork = 2;
    return o;
}

// A Data folder with its own catalogue, and the build's results.
struct TBuild
{
    explicit TBuild(const QString& rows)
    {
        ok = fixture::makeDatabase(QDir(dir.path()).filePath(CatalogFileName),
                                   QString::fromUtf8(CatalogSchema) + rows);
        data.SetDataFolder(dir.path());
        data.OnMessage = [this](const QString& text, const QString&) { messages.append(text); };
        ok = ok && data.OpenDatabase();
    }

    TLines run(const PartListOptions& o, const TMyList& devices)
    {
        QString raw;
        data.BuildPartList(o, devices, &raw);
        rawFile = raw;
        return readLines(data.NoteTableFile());
    }

    TLines raw() const { return readLines(rawFile); }

    QTemporaryDir dir;
    TDataModule1 data;
    QStringList messages;
    QString rawFile;
    bool ok = false;
};

TMyList devices(std::initializer_list<std::tuple<const char*, const char*, int>> list)
{
    TMyList out(std::make_unique<TDevice>());
    for (const auto& [code, line, quantity] : list)
        out.Add(device(QString::fromUtf8(code), QString::fromUtf8(line), quantity));
    return out;
}

} // namespace

class TestPartListRules : public QObject
{
    Q_OBJECT

private slots:
    void noQuantitiesGivesOnlyBaseStationLines()
    {
        TBuild b(QString::fromUtf8(BaseStationRows) + QString::fromUtf8(FullChargerRows));
        QVERIFY(b.ok);
        const TMyList list = devices({{"D1", "L", 0}, {"D2", "L", 0}});
        const TLines lines = b.run(options(1, 2, 3), list);
        // RS232 and both-connection cables once; accessories by the station
        // count except the licence (once, with its power supply once); the
        // European power supply only.
        QCOMPARE(codes(lines), (QStringList{"BS x3", "C232 x1", "CANT x1", "AMNT x3", "ALIC x1",
                                            "PUNI x1", "PEU x3"}));
        QCOMPARE(lines.first().Description, QStringLiteral("Base station"));
        QCOMPARE(b.raw(), lines);
        QCOMPARE(b.rawFile, QDir(b.dir.path()).filePath(QStringLiteral("TableNote1.db")));
        QVERIFY(b.messages.isEmpty());
    }

    void noBaseStationGivesQuantityZeroAndOneCable()
    {
        TBuild b(QString::fromUtf8(BaseStationRows));
        QVERIFY(b.ok);
        PartListOptions o = options(1, 2, 0);
        o.connection = 2;
        o.electricalNetwork = 1;
        const TLines lines = b.run(o, devices({}));
        QCOMPARE(codes(lines), (QStringList{"BS x0", "C485 x1", "CANT x1", "AMNT x0", "ALIC x1",
                                            "PUNI x1", "AUS x0", "PUS x0"}));
    }

    void noBaseStationRowsGiveNoBaseStationLines()
    {
        TBuild b(QString::fromUtf8(FullChargerRows));
        QVERIFY(b.ok);
        const TLines lines = b.run(options(2, 1), devices({{"D1", "L", 2}}));
        QCOMPARE(codes(lines), (QStringList{"D1 x2", "P1 x2", "PCR x2", "ABAT x2"}));
    }

    void cradleCounts_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("multiOption");
        QTest::addColumn<QStringList>("chargers");
        // Battery chargers only: the plain multi cradle for M, the plain
        // single one for S.
        QTest::newRow("T=4 when convenient") << 4 << 2 << QStringList{"P4 x1"};
        QTest::newRow("T=5 when convenient") << 5 << 2 << QStringList{"P4 x1", "P1 x1"};
        QTest::newRow("T=6 when convenient") << 6 << 2 << QStringList{"P4 x1", "P1 x2"};
        QTest::newRow("T=7 when convenient") << 7 << 2 << QStringList{"P4 x2"};
        QTest::newRow("T=1 always multi") << 1 << 3 << QStringList{"P4 x1"};
        QTest::newRow("T=9 always multi") << 9 << 3 << QStringList{"P4 x3"};
        QTest::newRow("T=3 always single") << 3 << 1 << QStringList{"P1 x3"};
    }

    void cradleCounts()
    {
        QFETCH(int, total);
        QFETCH(int, multiOption);
        QFETCH(QStringList, chargers);
        TBuild b(QString::fromUtf8(FullChargerRows));
        QVERIFY(b.ok);
        // Two devices of the line share the total.
        const TMyList list = devices({{"D1", "L", total - 1}, {"D2", "L", 1}});
        QStringList got;
        for (const TLine& line : b.run(options(2, multiOption), list))
            if (line.Code == u"P1" || line.Code == u"P4" || line.Code.startsWith(u'T'))
                got.append(codes({line}));
        QCOMPARE(got, chargers);
    }

    void decisionTable_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("cradleType");
        QTest::addColumn<int>("multiOption");
        QTest::addColumn<QStringList>("chargers");
        // Standard: one transceiver cradle, plain cradles for the rest.
        QTest::newRow("standard S=0 M=1") << 4 << 1 << 2 << QStringList{"T4 x1"};
        QTest::newRow("standard S=0 M=2") << 8 << 1 << 2 << QStringList{"P4 x1", "T4 x1"};
        QTest::newRow("standard S=1 M=1") << 5 << 1 << 2 << QStringList{"P4 x1", "T1 x1"};
        QTest::newRow("standard with transceiver") << 6 << 3 << 2 << QStringList{"T1 x2", "T4 x1"};
        QTest::newRow("transceiver always multi") << 5 << 3 << 3 << QStringList{"T4 x2"};
        QTest::newRow("transceiver always single") << 3 << 3 << 1 << QStringList{"T1 x3"};
        // "Standard" only goes with "when convenient".
        QTest::newRow("standard always single") << 3 << 1 << 1 << QStringList{};
        QTest::newRow("standard always multi") << 3 << 1 << 3 << QStringList{};
    }

    void decisionTable()
    {
        QFETCH(int, total);
        QFETCH(int, cradleType);
        QFETCH(int, multiOption);
        QFETCH(QStringList, chargers);
        TBuild b(QString::fromUtf8(FullChargerRows));
        QVERIFY(b.ok);
        QStringList got;
        for (const TLine& line :
             b.run(options(cradleType, multiOption), devices({{"D", "L", total}})))
            if (line.Code == u"P1" || line.Code == u"P4" || line.Code == u"T1" ||
                line.Code == u"T4")
                got.append(codes({line}));
        QCOMPARE(got, chargers);
    }

    void transceiverMultiWithoutPlainChargers()
    {
        // Without plain chargers every cradle carries a transceiver.
        TBuild b(QStringLiteral(R"sql(
            INSERT INTO Chargers VALUES ('T1', 'Transceiver single', 2, 2, '1', '0', '1'),
                ('T4', 'Transceiver multi', 2, 2, '1', '1', '1');
            INSERT INTO Chargers2Devices VALUES ('T1', 'L'), ('T4', 'L');
        )sql"));
        QVERIFY(b.ok);
        QCOMPARE(codes(b.run(options(1, 2), devices({{"D", "L", 6}}))),
                 (QStringList{"D x6", "T1 x2", "T4 x1"}));
        QCOMPARE(codes(b.run(options(1, 2), devices({{"D", "L", 8}}))),
                 (QStringList{"D x8", "T4 x2"}));
        QCOMPARE(codes(b.run(options(2, 2), devices({{"D", "L", 6}}))),
                 (QStringList{"D x6", "T1 x2", "T4 x1"}));
    }

    void workedExample()
    {
        TBuild b(QString::fromUtf8(FullChargerRows));
        QVERIFY(b.ok);
        b.run(options(1, 2), devices({{"D", "L", 6}}));
        // T = 6: M = 1, S = 2. Plain multi x1, transceiver single x1 with its
        // cable, plain single x1; each followed by its power supplies (KIT
        // "0") and accessories.
        const TLines expected{{"D", "Device D", 6},
                              {"P4", "Plain multi", 1},
                              {"PCR", "Cradle power supply", 1},
                              {"T1", "Transceiver single", 1},
                              {"CCR", "Cradle cable", 1},
                              {"PCR", "Cradle power supply", 1},
                              {"ABAT", "Spare battery", 1},
                              {"P1", "Plain single", 1},
                              {"PCR", "Cradle power supply", 1},
                              {"ABAT", "Spare battery", 1}};
        QCOMPARE(b.raw(), expected);
        const TLines packed{{"D", "Device D", 6},
                            {"P4", "Plain multi", 1},
                            {"PCR", "Cradle power supply", 3},
                            {"T1", "Transceiver single", 1},
                            {"CCR", "Cradle cable", 1},
                            {"ABAT", "Spare battery", 2},
                            {"P1", "Plain single", 1}};
        QCOMPARE(readLines(b.data.NoteTableFile()), packed);
    }

    void countryZeroFallback()
    {
        const QString rows = QStringLiteral(R"sql(
            INSERT INTO Chargers VALUES ('GEN', 'Generic cradle', 1, 0, '0', '0', '1'),
                ('US', 'U.S.A. cradle', 2, 1, '0', '0', '1'),
                ('W', 'Other network cradle', 3, 0, '0', '0', '1');
            INSERT INTO Chargers2Devices VALUES ('GEN', 'L'), ('US', 'L'), ('W', 'L'), ('GEN', 'K');
        )sql");
        TBuild b(rows);
        QVERIFY(b.ok);
        PartListOptions o = options(2, 2);
        // No European row: the rows for every network.
        QCOMPARE(codes(b.run(o, devices({{"D", "L", 2}}))), (QStringList{"D x2", "GEN x2"}));
        // A U.S.A. row exists: it wins over the generic one.
        o.electricalNetwork = 1;
        QCOMPARE(codes(b.run(o, devices({{"D", "L", 2}}))), (QStringList{"D x2", "US x2"}));
        // Neither: no charger line for that product line.
        TBuild none(QStringLiteral(
            "INSERT INTO Chargers VALUES ('US', 'U.S.A. cradle', 2, 1, '0', '0', '1');"
            "INSERT INTO Chargers2Devices VALUES ('US', 'L');"));
        QVERIFY(none.ok);
        QCOMPARE(codes(none.run(options(2, 2), devices({{"D", "L", 2}}))), (QStringList{"D x2"}));
    }

    void multiWithoutTransceiverGivesNoCharger()
    {
        TBuild b(QStringLiteral(R"sql(
            INSERT INTO Chargers VALUES ('P4', 'Plain multi', 2, 2, '0', '1', '1'),
                ('P1', 'Plain single', 2, 2, '0', '0', '1');
            INSERT INTO Chargers2Devices VALUES ('P4', 'L'), ('P1', 'L');
        )sql"));
        QVERIFY(b.ok);
        QCOMPARE(codes(b.run(options(2, 2), devices({{"D", "L", 6}}))), (QStringList{"D x6"}));
    }

    void singleOnlyChargers()
    {
        TBuild b(QStringLiteral(R"sql(
            INSERT INTO Chargers VALUES ('P1', 'Plain single', 2, 2, '0', '0', '1'),
                ('T1', 'Transceiver single', 2, 2, '1', '0', '1'),
                ('Q1', 'Plain single, other', 2, 2, '0', '0', '1');
            INSERT INTO Chargers2Devices VALUES ('P1', 'L'), ('T1', 'L'), ('Q1', 'L'),
                ('P1', 'N'), ('Q1', 'N');
        )sql"));
        QVERIFY(b.ok);
        // With a transceiver charger: one of it, T - 1 of every other charger.
        QCOMPARE(codes(b.run(options(3, 1), devices({{"D", "L", 2}, {"E", "L", 3}}))),
                 (QStringList{"D x2", "E x3", "P1 x4", "T1 x1", "Q1 x4"}));
        // Without: the first row only, for all devices of the line.
        QCOMPARE(codes(b.run(options(1, 2), devices({{"F", "N", 5}}))),
                 (QStringList{"F x5", "P1 x5"}));
    }

    void productLinesInOrderOfFirstChosenDevice()
    {
        TBuild b(QStringLiteral(R"sql(
            INSERT INTO Chargers VALUES ('CA', 'Cradle A', 1, 0, '0', '0', '1'),
                ('CB', 'Cradle B', 1, 0, '0', '0', '1');
            INSERT INTO Chargers2Devices VALUES ('CA', 'A'), ('CB', 'B');
        )sql"));
        QVERIFY(b.ok);
        // A's first device has no quantity: B comes first; A's total counts
        // every device of the line.
        QCOMPARE(
            codes(b.run(options(2, 1), devices({{"A1", "A", 0}, {"B1", "B", 1}, {"A2", "A", 2}}))),
            (QStringList{"B1 x1", "A2 x2", "CB x1", "CA x2"}));
    }

    void singleAccessoryAndPackedSum()
    {
        // The licence is reached from the base station and from the cradle.
        TBuild b(QString::fromUtf8(BaseStationRows) + QStringLiteral(R"sql(
            INSERT INTO Chargers VALUES ('CR', 'Cradle', 2, 2, '1', '0', '1');
            INSERT INTO Chargers2Devices VALUES ('CR', 'L');
            INSERT INTO Accessories2Devices VALUES ('AMNT', 'CR');
        )sql"));
        QVERIFY(b.ok);
        const TLines lines = b.run(options(3, 1, 2), devices({{"D", "L", 3}}));
        QCOMPARE(codes(b.raw()), (QStringList{"D x3", "BS x2", "C232 x1", "CANT x1", "AMNT x2",
                                              "ALIC x1", "PUNI x1", "PEU x2", "CR x1", "AMNT x1"}));
        QCOMPARE(codes(lines), (QStringList{"D x3", "BS x2", "C232 x1", "CANT x1", "AMNT x3",
                                            "ALIC x1", "PUNI x1", "PEU x2", "CR x1"}));
    }

    void failingStepEndsQuietly()
    {
        // Without the accessory tables their step fails; the others go on.
        TBuild b(QString::fromUtf8(BaseStationRows) +
                 QStringLiteral("DROP TABLE Accessories2Devices;"));
        QVERIFY(b.ok);
        QCOMPARE(codes(b.run(options(1, 2, 1), devices({{"D", "L", 1}}))),
                 (QStringList{"D x1", "BS x1", "C232 x1", "CANT x1", "PEU x1"}));
        QVERIFY(b.messages.isEmpty());
    }

    void codesAreBoundValues()
    {
        TBuild b(QString::fromUtf8(BaseStationRows) + QStringLiteral(R"sql(
            INSERT INTO Chargers VALUES ('Q''1', 'Quoted cradle', 2, 0, '0', '0', '1');
            INSERT INTO Chargers2Devices VALUES ('Q''1', 'O''Q');
        )sql"));
        QVERIFY(b.ok);
        const TLines lines =
            b.run(options(2, 1, 0), devices({{"X' OR '1'='1", "O'Q", 2}, {"Y", "' OR ''='", 1}}));
        QCOMPARE(codes(lines),
                 (QStringList{"X' OR '1'='1 x2", "Y x1", "BS x0", "C232 x1", "CANT x1", "AMNT x0",
                              "ALIC x1", "PUNI x1", "PEU x0", "Q'1 x2"}));
    }

    void fieldWidths()
    {
        TBuild b{QString()};
        QVERIFY(b.ok);
        TMyList list(std::make_unique<TDevice>());
        auto d = device(QString(30, u'C'), QStringLiteral("L"), 1);
        d->Description = QString(300, u'd');
        list.Add(std::move(d));
        const TLines lines = b.run(options(1, 2), list);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].Code, QString(20, u'C'));
        QCOMPARE(lines[0].Description.size(), 250);
    }

    void rebuildReplacesTables()
    {
        TBuild b{QString()};
        QVERIFY(b.ok);
        b.run(options(1, 2), devices({{"A", "L", 1}}));
        QCOMPARE(codes(b.run(options(1, 2), devices({{"B", "L", 2}}))), (QStringList{"B x2"}));
        QCOMPARE(codes(b.raw()), (QStringList{"B x2"}));
    }

    void packingFailureIsReported()
    {
        TBuild b{QString()};
        QVERIFY(b.ok);
        // A folder where the packed file should go cannot be replaced.
        QVERIFY(QDir(b.dir.path()).mkdir(NoteFileName));
        QVERIFY(b.data.BuildPartList(options(1, 2), devices({{"A", "L", 1}})));
        QCOMPARE(b.messages, QStringList{QStringLiteral("Error packing Note table")});
        QCOMPARE(codes(readLines(b.data.RawNoteTableFile())), (QStringList{"A x1"}));
    }

    void closedCatalogueGivesDeviceLinesOnly()
    {
        QTemporaryDir dir;
        TDataModule1 data;
        data.SetDataFolder(dir.path());
        QVERIFY(data.BuildPartList(options(1, 2), devices({{"A", "L", 4}})));
        QCOMPARE(codes(readLines(data.NoteTableFile())), (QStringList{"A x4"}));
    }

    void shippedCatalogue()
    {
        // The worked example on the shipped catalogue: Orbis terminals in Europe.
        TBuild b{QString()};
        QVERIFY(fixture::makeDatabase(QDir(b.dir.path()).filePath(QStringLiteral("shipped.db")),
                                      fixture::sourceText(QStringLiteral("data/catalog.sql"))));
        QFile::remove(b.data.CatalogFile());
        QVERIFY(QFile::rename(QDir(b.dir.path()).filePath(QStringLiteral("shipped.db")),
                              b.data.CatalogFile()));
        QVERIFY(b.data.OpenDatabase());
        const TLines lines = b.run(options(1, 2, 2), devices({{"ORB-110", "NB-ORB", 6}}));
        const QStringList got = codes(lines);
        QVERIFY2(got.contains(QStringLiteral("BSN-900 x2")), qPrintable(got.join(u',')));
        QVERIFY(got.contains(QStringLiteral("CRD-ORB4-EU x1")));
        QVERIFY(got.contains(QStringLiteral("CRD-ORB1T-EU x1")));
        QVERIFY(got.contains(QStringLiteral("CRD-ORB1-EU x1")));
        QVERIFY(!got.contains(QStringLiteral("CRD-ORB4T-EU x1")));
    }
};

QTEST_GUILESS_MAIN(TestPartListRules)
#include "tst_PartListRules.moc"
