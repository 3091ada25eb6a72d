#include "partlist/DataUnit.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
#include <cmath>
#include <vector>

namespace {

const QString Driver = QStringLiteral("QSQLITE");

QString newConnectionName(const char* kind)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("kesta-%1-%2").arg(QLatin1String(kind)).arg(++counter);
}

// A connection that lives for one operation (the performance table is opened,
// read and closed for every use). Queries on it must be destroyed first:
// declare them after this object.
class ScopedConnection
{
public:
    ScopedConnection(const QString& name, const QString& file, bool readOnly) : FName(name)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Driver, FName);
        db.setDatabaseName(file);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        FOpen = db.open();
        if (!FOpen)
            FError = db.lastError().text();
    }
    ~ScopedConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(FName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(FName);
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    bool isOpen() const { return FOpen; }
    QString error() const { return FError; }
    QSqlDatabase db() const { return QSqlDatabase::database(FName, false); }

private:
    QString FName;
    bool FOpen = false;
    QString FError;
};

// Lines of a .prt source as the C run-time's fgets with a 255-byte buffer
// gives them: at most 254 characters (a longer line continues as the next
// one), the line break dropped. At the end of the file the last line read
// stands for every further line.
class PrtLineReader
{
public:
    explicit PrtLineReader(QIODevice& device) : FDevice(device) {}

    // The next line, or the last one again at the end of the file; false when
    // the file held no line at all.
    bool next(QByteArray& line)
    {
        readFresh();
        line = FLast;
        return FHaveLine;
    }

    // Only a line actually read counts (the counts at the top of the file).
    bool nextFresh(QByteArray& line)
    {
        const bool fresh = readFresh();
        line = FLast;
        return fresh;
    }

private:
    bool readFresh()
    {
        char buffer[255];
        const qint64 n = FDevice.readLine(buffer, sizeof buffer);
        if (n <= 0)
            return false;
        FLast = QByteArray(buffer, n);
        while (FLast.endsWith('\n') || FLast.endsWith('\r'))
            FLast.chop(1);
        FHaveLine = true;
        return true;
    }

    QIODevice& FDevice;
    QByteArray FLast;
    bool FHaveLine = false;
};

bool toInteger(const QByteArray& text, int& value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

bool toReal(const QByteArray& text, double& value)
{
    const QString trimmed = QString::fromLatin1(text).trimmed();
    bool ok = false;
    value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::system().toDouble(trimmed, &ok);
    return ok && std::isfinite(value);
}

} // namespace

TDataModule1::TDataModule1()
    : FConnectionName(newConnectionName("catalog")),
      FPerformanceConnectionName(newConnectionName("performance")),
      FRawNoteConnectionName(newConnectionName("rawnote")),
      FNoteConnectionName(newConnectionName("note"))
{}

TDataModule1::~TDataModule1()
{
    CloseRawNoteTable();
    CloseDatabase();
}

void TDataModule1::SetDataFolder(const QString& dataFolder)
{
    DatabasePath = dataFolder;
    PerformanceTableFile = QDir(dataFolder).filePath(PerformanceTableFileName);
}

QString TDataModule1::CatalogFile() const
{
    return QDir(DatabasePath).filePath(CatalogFileName);
}

void TDataModule1::message(const QString& text, const QString& caption) const
{
    if (OnMessage)
        OnMessage(text, caption);
}

bool TDataModule1::fail(const QString& error)
{
    FLastError = error;
    return false;
}

QString TDataModule1::quoted(const QString& table) const
{
    QString name = table;
    name.replace(u'"', QStringLiteral("\"\""));
    return u'"' + name + u'"';
}

QString TDataModule1::orChain(int count) const
{
    QStringList terms;
    for (int i = 0; i < count; ++i)
        terms.append(QStringLiteral("LDP = ?"));
    return terms.join(QStringLiteral(" OR "));
}

bool TDataModule1::OpenDatabase()
{
    CloseDatabase();
    const QString file = CatalogFile();
    if (DatabasePath.isEmpty() || !QFileInfo(file).isFile())
        return fail(QStringLiteral("catalogue not found: ") + file);
    QSqlDatabase db = QSqlDatabase::addDatabase(Driver, FConnectionName);
    db.setDatabaseName(file);
    if (!db.open()) {
        const QString error = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(FConnectionName);
        return fail(error);
    }
    return true;
}

bool TDataModule1::CloseDatabase()
{
    if (!QSqlDatabase::contains(FConnectionName))
        return true;
    {
        QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(FConnectionName);
    return true;
}

bool TDataModule1::IsOpen() const
{
    return QSqlDatabase::contains(FConnectionName) &&
           QSqlDatabase::database(FConnectionName, false).isOpen();
}

QSqlDatabase TDataModule1::Database() const
{
    return QSqlDatabase::database(FConnectionName, false);
}

QString TDataModule1::ProductLinesStatement(int deviceType) const
{
    QString sql = QStringLiteral("SELECT * FROM ") + quoted(Tables.LDP) +
                  QStringLiteral(" WHERE RF_TYPE > 0");
    if (deviceType != 0)
        sql += QStringLiteral(" AND DEVICE_TYPE = ?");
    return sql;
}

QString TDataModule1::DevicesStatement(int productLineCount) const
{
    return QStringLiteral("SELECT * FROM ") + quoted(Tables.Devices) + QStringLiteral(" WHERE ") +
           orChain(productLineCount);
}

QString TDataModule1::DevFeatStatement(int productLineCount) const
{
    return QStringLiteral("SELECT * FROM ") + quoted(Tables.DevFeat) + QStringLiteral(" WHERE ") +
           orChain(productLineCount);
}

bool TDataModule1::LoadProductLines(TMyList& list, int deviceType)
{
    if (!IsOpen())
        return fail(QStringLiteral("catalogue not open"));
    QSqlQuery query(Database());
    if (!query.prepare(ProductLinesStatement(deviceType)))
        return fail(query.lastError().text());
    if (deviceType != 0)
        query.addBindValue(deviceType);
    if (!query.exec())
        return fail(query.lastError().text());
    while (query.next()) {
        auto line = std::make_unique<TLDP>();
        line->Description = query.value(QStringLiteral("DESCRIPTION")).toString();
        line->RfType = static_cast<std::uint8_t>(query.value(QStringLiteral("RF_TYPE")).toInt());
        line->Code = query.value(QStringLiteral("LDP")).toString();
        line->Selected = 0;
        list.Add(std::move(line));
    }
    if (query.lastError().isValid())
        return fail(query.lastError().text());
    return true;
}

bool TDataModule1::LoadDevices(TMyList& deviceList, const TMyList* productLines)
{
    if (!productLines || productLines->IsEmpty())
        return false;
    if (!IsOpen())
        return fail(QStringLiteral("catalogue not open"));
    QSqlQuery query(Database());
    if (!query.prepare(DevicesStatement(productLines->Count())))
        return fail(query.lastError().text());
    for (int i = 0; i < productLines->Count(); ++i) {
        const auto* line = dynamic_cast<const TLDP*>(productLines->Item(i));
        query.addBindValue(line ? line->Code : QString());
    }
    if (!query.exec())
        return fail(query.lastError().text());
    while (query.next()) {
        auto device = std::make_unique<TDevice>();
        device->Description = query.value(QStringLiteral("DESCRIPTION")).toString();
        device->Code = query.value(QStringLiteral("CODE")).toString();
        device->ProductLine = query.value(QStringLiteral("LDP")).toString();
        device->Quantity = 0;
        deviceList.Add(std::move(device));
    }
    if (query.lastError().isValid())
        return fail(query.lastError().text());
    return true;
}

bool TDataModule1::GetDefaultRays(const TMyList* productLines, double& minRay, double& maxRay)
{
    if (!productLines || productLines->IsEmpty())
        return false;
    minRay = 10000.0;
    maxRay = 0.0;
    QStringList codes;
    for (int i = 0; i < productLines->Count(); ++i) {
        const auto* line = dynamic_cast<const TLDP*>(productLines->Item(i));
        if (line && line->Selected != 0)
            codes.append(line->Code);
    }
    if (codes.isEmpty())
        return false;
    if (!IsOpen())
        return fail(QStringLiteral("catalogue not open"));
    QSqlQuery query(Database());
    if (!query.prepare(DevFeatStatement(int(codes.size()))))
        return fail(query.lastError().text());
    for (const QString& code : codes)
        query.addBindValue(code);
    if (!query.exec())
        return fail(query.lastError().text());
    while (query.next()) {
        const double rayMin = query.value(QStringLiteral("RAY_MIN")).toDouble();
        if (rayMin < minRay) {
            minRay = rayMin;
            maxRay = query.value(QStringLiteral("RAY_MAX")).toDouble();
        }
    }
    if (query.lastError().isValid())
        return fail(query.lastError().text());
    return true;
}

double TDataModule1::GetPerformanceValue(int blocks, int devicesColumn, int ways)
{
    const auto readError = [this](const QString& error) {
        FLastError = error;
        message(ReadPerformanceTableErrorText, DataModuleKestaCaption);
        return -1.0;
    };
    // Opening read-only: a missing file is an error, never a new empty table.
    if (PerformanceTableFile.isEmpty() || !QFileInfo(PerformanceTableFile).isFile())
        return readError(QStringLiteral("performance table not found: ") + PerformanceTableFile);
    ScopedConnection connection(FPerformanceConnectionName, PerformanceTableFile, true);
    if (!connection.isOpen())
        return readError(connection.error());

    const int columns = connection.db().record(PerformanceTableName).count();
    if (devicesColumn < 1 || devicesColumn > columns)
        return -1;
    if (blocks + 1 < 1 || blocks + 1 > 6)
        return -1;
    // Ways below 1 would point before the first row.
    if (ways < 1)
        return -1;

    QSqlQuery query(connection.db());
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + quoted(PerformanceTableName)) ||
        !query.next())
        return readError(query.lastError().text());
    const qint64 rows = query.value(0).toLongLong();
    const qint64 row = blocks + 6LL * (ways - 1);
    if (rows < blocks + 6LL * ways - 5)
        return -1;

    if (!query.prepare(QStringLiteral("SELECT * FROM ") + quoted(PerformanceTableName) +
                       QStringLiteral(" ORDER BY rowid LIMIT 1 OFFSET ?")))
        return readError(query.lastError().text());
    query.addBindValue(row);
    if (!query.exec() || !query.next())
        return readError(query.lastError().text());
    // An empty field reads as 0, as a blank number field does.
    return query.value(devicesColumn - 1).toDouble();
}

bool TDataModule1::ImportPerformanceTable(QIODevice& file)
{
    PrtLineReader lines(file);
    QByteArray line;
    int columns = 0;
    int rows = 0;
    if (!lines.nextFresh(line) || !toInteger(line, columns) || !lines.nextFresh(line) ||
        !toInteger(line, rows) || columns < 1 || columns > MaxImportColumns || rows < 0 ||
        rows > MaxImportRows) {
        message(ReadPerformanceSourceErrorText, DataModuleKestaCaption);
        return fail(QStringLiteral("unusable column or row count"));
    }
    if (PerformanceTableFile.isEmpty())
        return fail(QStringLiteral("no performance table file"));

    ScopedConnection connection(FPerformanceConnectionName, PerformanceTableFile, false);
    if (!connection.isOpen())
        return fail(connection.error());
    QSqlDatabase db = connection.db();
    if (!db.transaction())
        return fail(db.lastError().text());

    // The table is replaced as a whole or not at all.
    bool ok = true;
    QString error;
    {
        QSqlQuery query(db);
        QStringList fields;
        QStringList placeholders;
        for (int c = 1; c <= columns; ++c) {
            fields.append(QStringLiteral("\"Device_%1\" REAL").arg(c));
            placeholders.append(QStringLiteral("?"));
        }
        const QString table = quoted(PerformanceTableName);
        ok = query.exec(QStringLiteral("DROP TABLE IF EXISTS ") + table) &&
             query.exec(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") +
                        fields.join(QStringLiteral(", ")) + QStringLiteral(")")) &&
             query.prepare(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" VALUES (") +
                           placeholders.join(QStringLiteral(", ")) + QStringLiteral(")"));
        const QVariant empty(QMetaType::fromType<double>());
        std::vector<QVariant> values(static_cast<size_t>(columns));
        for (int r = 0; ok && r < rows; ++r) {
            std::fill(values.begin(), values.end(), empty);
            for (int c = 0; c < columns; ++c) {
                lines.next(line);
                double value = 0;
                if (!toReal(line, value)) {
                    // The record keeps what was read; the next one starts at
                    // the next line.
                    message(ReadPerformanceSourceErrorText, DataModuleKestaCaption);
                    break;
                }
                values[static_cast<size_t>(c)] = value;
            }
            for (int c = 0; c < columns; ++c)
                query.bindValue(c, values[static_cast<size_t>(c)]);
            ok = query.exec();
        }
        if (!ok)
            error = query.lastError().text();
    }
    if (!ok) {
        db.rollback();
        return fail(error);
    }
    if (!db.commit()) {
        error = db.lastError().text();
        db.rollback();
        return fail(error);
    }
    return true;
}
