// The performance-table import (TDataModule1::ImportPerformanceTable) on any
// bytes as the ".prt" source, followed by reads of the imported table.

#include "FuzzSupport.h"

#include "partlist/DataUnit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace {

QByteArray source(int columns, int rows, const QList<QByteArray>& values)
{
    QByteArray text = QByteArray::number(columns) + "\r\n" + QByteArray::number(rows) + "\r\n";
    for (const QByteArray& value : values)
        text += value + "\r\n";
    return text;
}

// The first line as the import reads it (at most 254 characters).
int leadingCount(QBuffer& buffer)
{
    char line[255];
    if (buffer.readLine(line, sizeof line) <= 0)
        return 0;
    bool ok = false;
    const int value = QByteArray(line).trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

std::vector<QByteArray> FuzzSeeds()
{
    std::vector<QByteArray> seeds;
    QFile shipped(QDir(QStringLiteral(KESTA_SOURCE_DIR))
                      .filePath(QStringLiteral("data/performanceTable.prt")));
    if (shipped.open(QIODevice::ReadOnly))
        seeds.push_back(shipped.readAll());
    seeds.push_back(source(3, 2, {"1", "2.5", " 3 ", "4", "5", "6"}));
    seeds.push_back(source(2, 3, {"1", "x", "3", "4"}));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes = FuzzBytes(data, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The import allows up to 1000 x 10000 values, which takes seconds; the
    // unit tests cover the limits, the fuzzer keeps each run short.
    const qint64 columns = leadingCount(buffer);
    const qint64 rows = leadingCount(buffer);
    if (columns * rows > 20000)
        return 0;
    buffer.seek(0);

    TDataModule1 module;
    module.SetDataFolder(FuzzScratchFolder());
    const bool imported = module.ImportPerformanceTable(buffer);
    if (!imported && !QFile::exists(module.PerformanceTableFile))
        return 0;
    // Cells at and beyond the table's edges.
    for (const int ways : {0, 1, 2})
        for (const int column : {1, 13, 1001})
            module.GetPerformanceValue(ways == 2 ? 5 : 0, column, ways);
    return 0;
}
