#include "CatalogFixture.h"

#include "partlist/DataUnit.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <set>

namespace {

const char* const SmallCatalog = R"sql(
CREATE TABLE LDP (LDP TEXT, DESCRIPTION TEXT, RF_TYPE INTEGER, DEVICE_TYPE INTEGER);
INSERT INTO LDP VALUES ('A', 'Line A', 2, 1), ('B', 'Line B', 3, 1), ('C', 'Infrastructure', 2, 2),
    ('Z', 'Withdrawn', 0, 1), ('N', 'Negative', -1, 1), ('O''Q', 'Quoted line', 2, 1);
CREATE TABLE DevFeat (LDP TEXT, RAY_MIN INTEGER, RAY_MAX INTEGER);
INSERT INTO DevFeat VALUES ('A', 30, 50), ('B', 30, 40), ('C', 20, 35), ('A', 35, 45);
CREATE TABLE Devices (CODE TEXT, DESCRIPTION TEXT, LDP TEXT);
INSERT INTO Devices VALUES ('A1', 'Device A1', 'A'), ('B1', 'Device B1', 'B'), ('A2', 'Device A2', 'A'),
    ('Q1', 'Device; with ''quotes''', 'O''Q'), ('X1', 'Device X1', 'X');
)sql";

std::unique_ptr<TLDP> line(const QString& code, int selected = 0)
{
    auto l = std::make_unique<TLDP>();
    l->Code = code;
    l->Selected = selected;
    return l;
}

TMyList lines(std::initializer_list<std::pair<const char*, int>> codes)
{
    TMyList list(std::make_unique<TLDP>());
    for (const auto& [code, selected] : codes)
        list.Add(line(QString::fromUtf8(code), selected));
    return list;
}

QStringList deviceCodes(const TMyList& devices)
{
    QStringList codes;
    for (int i = 0; i < devices.Count(); ++i)
        codes.append(devices.ItemAs<TDevice>(i)->Code);
    return codes;
}

} // namespace

class TestDataModule : public QObject
{
    Q_OBJECT

    QTemporaryDir FDir;
    TDataModule1 FData;

private slots:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        QVERIFY(
            fixture::makeDatabase(FDir.filePath(CatalogFileName), QString::fromUtf8(SmallCatalog)));
        FData.SetDataFolder(FDir.path());
        QVERIFY(FData.OpenDatabase());
        QVERIFY(FData.IsOpen());
    }

    void pathsFollowTheDataFolder()
    {
        QCOMPARE(FData.CatalogFile(), FDir.filePath(QStringLiteral("Catalog.db")));
        QCOMPARE(FData.PerformanceTableFile, FDir.filePath(QStringLiteral("PerformanceTable.db")));
        QCOMPARE(FData.Tables.PowerSupply2Devices, QStringLiteral("PowerSupply2Devices"));
    }

    void missingCatalogIsNotCreated()
    {
        QTemporaryDir empty;
        TDataModule1 data;
        data.SetDataFolder(empty.path());
        QVERIFY(!data.OpenDatabase());
        QVERIFY(!QFile::exists(data.CatalogFile()));
        TMyList list(std::make_unique<TLDP>());
        QVERIFY(!data.LoadProductLines(list, 1));
        QCOMPARE(list.Count(), 0);
    }

    void productLines_data()
    {
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("devices") << 1 << QStringList{"A", "B", "O'Q"};
        QTest::newRow("all types") << 0 << QStringList{"A", "B", "C", "O'Q"};
        QTest::newRow("infrastructure") << 2 << QStringList{"C"};
        QTest::newRow("none") << 7 << QStringList{};
    }

    void productLines()
    {
        QFETCH(int, deviceType);
        QFETCH(QStringList, codes);
        TMyList list(std::make_unique<TLDP>());
        QVERIFY(FData.LoadProductLines(list, deviceType));
        QStringList got;
        for (int i = 0; i < list.Count(); ++i)
            got.append(list.ItemAs<TLDP>(i)->Code);
        QCOMPARE(got, codes);
    }

    void productLineFields()
    {
        TMyList list(std::make_unique<TLDP>());
        QVERIFY(FData.LoadProductLines(list, 1));
        const auto* b = list.ItemAs<TLDP>(1);
        QCOMPARE(b->Description, QStringLiteral("Line B"));
        QCOMPARE(b->RfType, std::uint8_t(3));
        QCOMPARE(b->Selected, 0);
    }

    void productLinesTwiceAppendTwice()
    {
        TMyList list(std::make_unique<TLDP>());
        QVERIFY(FData.LoadProductLines(list, 1));
        QVERIFY(FData.LoadProductLines(list, 1));
        QCOMPARE(list.Count(), 6);
        QCOMPARE(list.ItemAs<TLDP>(3)->Code, QStringLiteral("A"));
    }

    void statementsKeepTheirShape()
    {
        QCOMPARE(FData.ProductLinesStatement(0),
                 QStringLiteral("SELECT * FROM \"LDP\" WHERE RF_TYPE > 0"));
        QCOMPARE(FData.ProductLinesStatement(1),
                 QStringLiteral("SELECT * FROM \"LDP\" WHERE RF_TYPE > 0 AND DEVICE_TYPE = ?"));
        QCOMPARE(FData.DevicesStatement(2),
                 QStringLiteral("SELECT * FROM \"Devices\" WHERE LDP = ? OR LDP = ?"));
        QCOMPARE(FData.DevFeatStatement(1),
                 QStringLiteral("SELECT * FROM \"DevFeat\" WHERE LDP = ?"));
    }

    void devicesOfEveryListedLine()
    {
        // Selected or not, every line of the list counts; rows keep the table's order.
        TMyList productLines = lines({{"A", 0}, {"B", 1}});
        TMyList devices(std::make_unique<TDevice>());
        QVERIFY(FData.LoadDevices(devices, &productLines));
        QCOMPARE(deviceCodes(devices), (QStringList{"A1", "B1", "A2"}));
        const auto* a2 = devices.ItemAs<TDevice>(2);
        QCOMPARE(a2->Description, QStringLiteral("Device A2"));
        QCOMPARE(a2->ProductLine, QStringLiteral("A"));
        QCOMPARE(a2->Quantity, 0);
    }

    void devicesNeedAList()
    {
        TMyList devices(std::make_unique<TDevice>());
        QVERIFY(!FData.LoadDevices(devices, nullptr));
        TMyList empty(std::make_unique<TLDP>());
        QVERIFY(!FData.LoadDevices(devices, &empty));
        QCOMPARE(devices.Count(), 0);
    }

    void quotesInCodesAreValues_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("quoted line") << QStringLiteral("O'Q") << QStringList{"Q1"};
        QTest::newRow("injection") << QStringLiteral("X' OR '1'='1") << QStringList{};
        QTest::newRow("comment") << QStringLiteral("A'--") << QStringList{};
        QTest::newRow("statement") << QStringLiteral("A'; DROP TABLE Devices; --") << QStringList{};
    }

    void quotesInCodesAreValues()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, expected);
        TMyList productLines(std::make_unique<TLDP>());
        productLines.Add(line(code, 1));
        TMyList devices(std::make_unique<TDevice>());
        QVERIFY(FData.LoadDevices(devices, &productLines));
        QCOMPARE(deviceCodes(devices), expected);
        double minRay = 0, maxRay = 0;
        QVERIFY(FData.GetDefaultRays(&productLines, minRay, maxRay));
        QCOMPARE(minRay, 10000.0);
        // The tables are still there.
        TMyList all = lines({{"A", 0}});
        TMyList check(std::make_unique<TDevice>());
        QVERIFY(FData.LoadDevices(check, &all));
        QCOMPARE(check.Count(), 2);
    }

    void defaultRays_data()
    {
        QTest::addColumn<QList<int>>("selected"); // per line A, B, C, D
        QTest::addColumn<bool>("result");
        QTest::addColumn<double>("minRay");
        QTest::addColumn<double>("maxRay");
        QTest::newRow("A") << QList<int>{1, 0, 0, 0} << true << 30.0 << 50.0;
        QTest::newRow("B") << QList<int>{0, 1, 0, 0} << true << 30.0 << 40.0;
        QTest::newRow("tie: first row") << QList<int>{1, 1, 0, 0} << true << 30.0 << 50.0;
        QTest::newRow("smallest") << QList<int>{1, 1, 1, 0} << true << 20.0 << 35.0;
        QTest::newRow("no DevFeat rows") << QList<int>{0, 0, 0, 1} << true << 10000.0 << 0.0;
        QTest::newRow("none selected") << QList<int>{0, 0, 0, 0} << false << 10000.0 << 0.0;
    }

    void defaultRays()
    {
        QFETCH(QList<int>, selected);
        QFETCH(bool, result);
        QFETCH(double, minRay);
        QFETCH(double, maxRay);
        TMyList productLines =
            lines({{"A", selected[0]}, {"B", selected[1]}, {"C", selected[2]}, {"D", selected[3]}});
        double gotMin = -1, gotMax = -1;
        QCOMPARE(FData.GetDefaultRays(&productLines, gotMin, gotMax), result);
        QCOMPARE(gotMin, minRay);
        QCOMPARE(gotMax, maxRay);
    }

    void defaultRaysNeedAList()
    {
        double minRay = -1, maxRay = -1;
        QVERIFY(!FData.GetDefaultRays(nullptr, minRay, maxRay));
        QCOMPARE(minRay, -1.0); // untouched
    }

    void databaseErrorsGiveFalse()
    {
        TDataModule1 data;
        data.SetDataFolder(FDir.path());
        data.Tables.Devices = QStringLiteral("NoSuchTable");
        QVERIFY(data.OpenDatabase());
        TMyList productLines = lines({{"A", 1}});
        TMyList devices(std::make_unique<TDevice>());
        QVERIFY(!data.LoadDevices(devices, &productLines));
        QVERIFY(!data.LastError().isEmpty());
        QVERIFY(data.CloseDatabase());
        QVERIFY(!data.IsOpen());
        double minRay = 0, maxRay = 0;
        QVERIFY(!data.GetDefaultRays(&productLines, minRay, maxRay));
    }

    void shippedCatalogueCoversTheRules()
    {
        QTemporaryDir dir;
        const QString sql = fixture::sourceText(QStringLiteral("data/catalog.sql"));
        QVERIFY(!sql.isEmpty());
        QVERIFY(fixture::makeDatabase(dir.filePath(CatalogFileName), sql));
        TDataModule1 data;
        data.SetDataFolder(dir.path());
        QVERIFY(data.OpenDatabase());

        TMyList productLines(std::make_unique<TLDP>());
        QVERIFY(data.LoadProductLines(productLines, 1));
        int narrow = 0, wide = 0;
        for (int i = 0; i < productLines.Count(); ++i) {
            auto* l = productLines.ItemAs<TLDP>(i);
            TMyList one(std::make_unique<TLDP>());
            one.Add(line(l->Code, 1));
            TMyList devices(std::make_unique<TDevice>());
            QVERIFY(data.LoadDevices(devices, &one));
            QVERIFY2(devices.Count() > 0, qPrintable(l->Code));
            double minRay = 0, maxRay = 0;
            QVERIFY(data.GetDefaultRays(&one, minRay, maxRay));
            QVERIFY(minRay >= 10 && minRay <= maxRay && maxRay <= 50);
            narrow += l->RfType == 2;
            wide += l->RfType == 3;
        }
        QVERIFY(narrow >= 2);
        QVERIFY(wide >= 1);

        QSqlQuery q(data.Database());
        const auto values = [&q](const QString& sql) {
            std::set<QString> result;
            if (!q.exec(sql))
                return result;
            while (q.next())
                result.insert(q.value(0).toString());
            return result;
        };
        QVERIFY(values(QStringLiteral("SELECT RF FROM BaseStations")) ==
                (std::set<QString>{"2", "3"}));
        QVERIFY(values(QStringLiteral("SELECT CONNECTION FROM Cables")) ==
                (std::set<QString>{"0", "1", "2"}));
        const auto accessoryCountries = values(QStringLiteral("SELECT COUNTRY FROM Accessories"));
        QVERIFY(accessoryCountries.count(QStringLiteral("0")) && accessoryCountries.size() > 1);
        QVERIFY(
            values(QStringLiteral("SELECT SINGLE FROM Accessories")).count(QStringLiteral("1")));
        QVERIFY(values(QStringLiteral("SELECT COUNTRY FROM PowerSupply WHERE COUNTRY > 0")) ==
                (std::set<QString>{"1", "2", "4", "5"}));
        // Chargers: every flag value, RF 1 wildcards, and a line with COUNTRY 0 rows only.
        for (const char* column : {"TRANS", "MULTI", "KIT"})
            QVERIFY(values(QStringLiteral("SELECT %1 FROM Chargers").arg(QLatin1String(column))) ==
                    (std::set<QString>{"0", "1"}));
        QVERIFY(values(QStringLiteral("SELECT RF FROM Chargers")).count(QStringLiteral("1")));
        const auto countryZeroOnly =
            values(QStringLiteral("SELECT LDP_DEVICES FROM Chargers2Devices INNER JOIN Chargers ON "
                                  "Chargers.CODE = CODE_CHARGERS "
                                  "GROUP BY LDP_DEVICES HAVING MAX(COUNTRY) = 0"));
        QVERIFY(!countryZeroOnly.empty());
        // Every link names an existing product.
        const auto dangling = values(QStringLiteral(
            "SELECT CODE_DEVICE FROM Cables2Devices WHERE CODE_DEVICE NOT IN "
            "(SELECT CODE FROM BaseStations UNION SELECT CODE FROM Chargers UNION SELECT CODE FROM "
            "Devices) "
            "UNION SELECT CODE_CABLE FROM Cables2Devices WHERE CODE_CABLE NOT IN (SELECT CODE FROM "
            "Cables) "
            "UNION SELECT CODE_DEVICE FROM Accessories2Devices WHERE CODE_DEVICE NOT IN "
            "(SELECT CODE FROM BaseStations UNION SELECT CODE FROM Chargers UNION SELECT CODE FROM "
            "Devices) "
            "UNION SELECT CODE_ACCESSORIES FROM Accessories2Devices WHERE CODE_ACCESSORIES NOT IN "
            "(SELECT CODE FROM Accessories) "
            "UNION SELECT CODE_DEVICE FROM PowerSupply2Devices WHERE CODE_DEVICE NOT IN "
            "(SELECT CODE FROM BaseStations UNION SELECT CODE FROM Chargers UNION SELECT CODE FROM "
            "Accessories) "
            "UNION SELECT CODE_POWER_SUPPLY FROM PowerSupply2Devices WHERE CODE_POWER_SUPPLY NOT "
            "IN "
            "(SELECT CODE FROM PowerSupply) "
            "UNION SELECT CODE_CHARGERS FROM Chargers2Devices WHERE CODE_CHARGERS NOT IN (SELECT "
            "CODE FROM Chargers) "
            "UNION SELECT LDP_DEVICES FROM Chargers2Devices WHERE LDP_DEVICES NOT IN (SELECT LDP "
            "FROM LDP)"));
        QVERIFY2(dangling.empty(),
                 qPrintable(QStringList(dangling.begin(), dangling.end()).join(u' ')));
        q.finish();
    }

    void builtCatalogueIsInTheProgramDataFolder()
    {
        const QString programDir = qEnvironmentVariable("KESTA_PROGRAM_DIR");
        if (programDir.isEmpty())
            QSKIP("not run from the build's test driver");
        TDataModule1 data;
        data.SetDataFolder(QDir(programDir).filePath(QStringLiteral("Data")));
        QVERIFY(data.OpenDatabase());
        TMyList productLines(std::make_unique<TLDP>());
        QVERIFY(data.LoadProductLines(productLines, 1));
        QVERIFY(productLines.Count() >= 3);
        QVERIFY(QFile::exists(QDir(data.DatabasePath).filePath(PerformanceSourceFileName)));
    }

    void cleanupTestCase() { FData.CloseDatabase(); }
};

QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_DataModule.moc"
