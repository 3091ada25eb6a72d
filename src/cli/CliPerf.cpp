// kesta-cli perf and import-prt: the performance model on the Data folder's
// performance table, and the import of a table source into it.

#include "cli/Cli.h"
#include "cli/CliSupport.h"

#include "partlist/DataUnit.h"
#include "performance/PerformanceModel.h"
#include "plan/FormatFloat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <QUuid>
#include <QVariant>

#include <algorithm>

using namespace cli;

namespace {

const QStringList PacketNames = {QStringLiteral("small"), QStringLiteral("medium"),
                                 QStringLiteral("long")};
const QStringList ModeNames = {QStringLiteral("one-way"), QStringLiteral("two-way")};

// The performance table read back for printing: column names and rows (an
// empty value is null).
struct TPerformanceTableContent
{
    QStringList Columns;
    QList<QList<QVariant>> Rows;
};

bool ReadPerformanceTableFile(const QString& file, TPerformanceTableContent& content,
                              QString& error)
{
    if (!QFileInfo(file).isFile()) {
        error = QStringLiteral("no performance table at ") + file;
        return false;
    }
    const QString name = QStringLiteral("kesta-cli-") + QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            const QSqlRecord record = db.record(PerformanceTableName);
            for (int i = 0; i < record.count(); ++i)
                content.Columns << record.fieldName(i);
            QSqlQuery query(db);
            // The table's name is a fixed constant, never input.
            if (!content.Columns.isEmpty() &&
                query.exec(QStringLiteral("SELECT * FROM \"") + PerformanceTableName +
                           QStringLiteral("\" ORDER BY rowid"))) {
                while (query.next()) {
                    QList<QVariant> row;
                    for (int i = 0; i < content.Columns.size(); ++i)
                        row << query.value(i);
                    content.Rows << row;
                }
                ok = true;
            } else {
                error = QStringLiteral("cannot read the performance table in ") + file;
            }
            db.close();
        } else {
            error = QStringLiteral("cannot open ") + file + QStringLiteral(": ") +
                    db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

QJsonValue Number(bool present, double value)
{
    return present ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

} // namespace

int CliPerf(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    TCommandParser command(
        QStringLiteral("perf"),
        QStringLiteral("Evaluates the network's performance as the window's performance dialog "
                       "does: base-station load, radio duty cycle and reaction time, from the "
                       "queueing model and the Data folder's performance table. Defaults are "
                       "those of a new project."));
    const QCommandLineOption packet(QStringLiteral("packet"),
                                    QStringLiteral("Data transfer: small, medium or long."),
                                    QStringLiteral("small|medium|long"), QStringLiteral("small"));
    const QCommandLineOption mode(QStringLiteral("mode"),
                                  QStringLiteral("Communication mode: one-way or two-way."),
                                  QStringLiteral("one-way|two-way"), QStringLiteral("one-way"));
    const QCommandLineOption devices(QStringLiteral("devices"),
                                     QStringLiteral("Number of devices (1 to 2000)."),
                                     QStringLiteral("N"), QStringLiteral("2"));
    const QCommandLineOption readings(
        QStringLiteral("readings"), QStringLiteral("Readings per hour of each device (1 to 1000)."),
        QStringLiteral("N"), QStringLiteral("60"));
    const QCommandLineOption stations(QStringLiteral("stations"),
                                      QStringLiteral("Number of base stations (1 to 16)."),
                                      QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print one JSON object."));
    for (const auto& o : {packet, mode, devices, readings, stations, DataOption(), json})
        command.AddOption(o);
    if (const auto done = command.Parse(arguments, 0, out, err))
        return *done;
    const QCommandLineParser& p = command.Parser();

    TPerformanceInputs inputs;
    inputs.PacketClass = int(PacketNames.indexOf(p.value(packet)));
    if (inputs.PacketClass < 0)
        return Fail(err, QStringLiteral("perf: --packet must be small, medium or long"));
    inputs.CommunicationMode = int(ModeNames.indexOf(p.value(mode)));
    if (inputs.CommunicationMode < 0)
        return Fail(err, QStringLiteral("perf: --mode must be one-way or two-way"));
    if (!ParseDouble(p.value(devices), inputs.DeviceCount))
        return Fail(err, QStringLiteral("perf: --devices needs a number"));
    if (!ParseDouble(p.value(readings), inputs.ReadingsPerHour))
        return Fail(err, QStringLiteral("perf: --readings needs a number"));
    if (!ParseDouble(p.value(stations), inputs.BaseStationCount))
        return Fail(err, QStringLiteral("perf: --stations needs a number"));

    QString error;
    const QString dataFolder = DataFolder(p, error);
    if (dataFolder.isEmpty())
        return Fail(err, QStringLiteral("perf: ") + error);
    TDataModule1 data;
    if (!OpenPerformanceTable(data, dataFolder))
        return Fail(err, QStringLiteral("perf: no performance table in ") + dataFolder +
                             QStringLiteral("; import one with kesta-cli import-prt"));
    QStringList lookupErrors;
    data.OnMessage = [&lookupErrors](const QString& text, const QString&) {
        if (!lookupErrors.contains(text))
            lookupErrors << text;
    };
    const TPerformanceResult r =
        EvaluatePerformance(inputs, [&data](int blocks, int column, int ways) {
            return data.GetPerformanceValue(blocks, column, ways);
        });
    data.OnMessage = nullptr;
    if (!lookupErrors.isEmpty())
        return Fail(err, QStringLiteral("perf: ") + lookupErrors.first() + QStringLiteral(" (") +
                             data.LastError() + QStringLiteral(")"));
    if (r.Failed)
        return Fail(err, QStringLiteral("perf: the evaluation failed for these inputs"));

    const bool reaction = r.HasReaction && !r.ReactionFailed;
    const QString dutyText = FormatFloatToStr(r.DutyCycle, 1) + QStringLiteral(" %");
    if (p.isSet(json)) {
        QJsonObject o;
        o[QStringLiteral("load")] = double(r.Load);
        o[QStringLiteral("dutyCycle")] = r.DutyCycle;
        o[QStringLiteral("throughputOk")] = !r.ThroughputOutOfRange;
        o[QStringLiteral("dutyCycleOk")] = !r.DutyCycleOutOfLimit;
        o[QStringLiteral("rangeError")] =
            r.RangeCheck == rcNone ? QJsonValue(QJsonValue::Null) : QJsonValue(r.RangeMessage);
        o[QStringLiteral("lambda")] = r.Lambda;
        o[QStringLiteral("mu")] = r.Mu;
        o[QStringLiteral("rho")] = r.Rho;
        o[QStringLiteral("p0")] = Number(r.HasDiagnostics, r.P0);
        o[QStringLiteral("ls")] = Number(r.HasDiagnostics, r.Ls);
        o[QStringLiteral("ws")] = Number(r.HasDiagnostics, r.Ws);
        o[QStringLiteral("cph")] = Number(r.HasDiagnostics, double(r.ThroughputCPH));
        o[QStringLiteral("reactionTime")] = Number(reaction, r.ReactionTime);
        o[QStringLiteral("fastest")] = Number(reaction, r.FastestShare);
        o[QStringLiteral("average")] = Number(reaction, r.AverageShare);
        o[QStringLiteral("slowest")] = Number(reaction, r.SlowestShare);
        QJsonObject gauges;
        gauges[QStringLiteral("load")] = double(std::clamp<std::int64_t>(r.Load, 0, 100));
        gauges[QStringLiteral("fastest")] = reaction ? r.FastestPercent : 0;
        gauges[QStringLiteral("average")] = reaction ? r.AveragePercent : 0;
        gauges[QStringLiteral("slowest")] = reaction ? r.SlowestPercent : 0;
        o[QStringLiteral("gauges")] = gauges;
        WriteJson(out, o);
        return ExitOk;
    }

    const auto line = [&out](const QString& label, const QString& value) {
        out << label.leftJustified(24) << value << '\n';
    };
    const auto general = [](double v) { return FloatToStrGeneral(v); };
    line(QStringLiteral("Load:"), QString::number(r.Load) + QStringLiteral(" %"));
    line(QStringLiteral("Duty cycle:"), dutyText);
    line(QStringLiteral("System throughput:"),
         r.ThroughputOutOfRange ? QStringLiteral("Out of range") : QStringLiteral("OK"));
    line(QStringLiteral("Duty cycle status:"),
         r.DutyCycleOutOfLimit ? QStringLiteral("Out of limit") : QStringLiteral("OK"));
    if (r.RangeCheck != rcNone)
        line(QStringLiteral("Range check failed:"), r.RangeMessage);
    line(QStringLiteral("Lambda:"), general(r.Lambda));
    line(QStringLiteral("Mu:"), general(r.Mu));
    line(QStringLiteral("Rho:"), general(r.Rho));
    if (r.HasDiagnostics) {
        line(QStringLiteral("P0:"), general(r.P0));
        line(QStringLiteral("Ls:"), general(r.Ls));
        line(QStringLiteral("Ws:"), general(r.Ws));
        line(QStringLiteral("Readings per minute:"), general(r.TotalReadingsPerMinute));
        line(QStringLiteral("Throughput:"),
             QLocale().toString(qlonglong(r.ThroughputCPH)) + QStringLiteral(" CPH"));
    }
    if (reaction) {
        line(QStringLiteral("Average reaction time:"),
             FormatFloatToStr(r.ReactionTime, 2) + QStringLiteral(" sec"));
        line(QStringLiteral("% Fastest:"), QString::number(r.FastestPercent) +
                                               QStringLiteral(" (share ") +
                                               general(r.FastestShare) + QStringLiteral(")"));
        line(QStringLiteral("% Average:"), QString::number(r.AveragePercent) +
                                               QStringLiteral(" (share ") +
                                               general(r.AverageShare) + QStringLiteral(")"));
        line(QStringLiteral("% Slowest:"), QString::number(r.SlowestPercent) +
                                               QStringLiteral(" (share ") +
                                               general(r.SlowestShare) + QStringLiteral(")"));
    } else {
        line(QStringLiteral("Average reaction time:"),
             r.ReactionFailed ? QStringLiteral("-----") : QStringLiteral("---"));
    }
    out.flush();
    return ExitOk;
}

int CliImportPrt(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    TCommandParser command(
        QStringLiteral("import-prt"),
        QStringLiteral("Imports a performance-table source (.prt: columns, rows, then one value "
                       "per line, row by row) into the Data folder's performance table, "
                       "replacing it, and prints the table."));
    command.AddPositional(QStringLiteral("FILE"), QStringLiteral("The .prt source."),
                          QStringLiteral("FILE"));
    command.AddOption(DataOption());
    if (const auto done = command.Parse(arguments, 1, out, err))
        return *done;
    const QCommandLineParser& p = command.Parser();
    const QString source = p.positionalArguments().first();
    if (!QFileInfo(source).isFile())
        return Fail(err, QStringLiteral("import-prt: no file ") + source);

    QString error;
    const QString dataFolder = DataFolder(p, error);
    if (dataFolder.isEmpty())
        return Fail(err, QStringLiteral("import-prt: ") + error);
    TDataModule1 data;
    data.SetDataFolder(dataFolder);
    QStringList messages;
    if (!ImportPerformanceSource(data, source, messages, error))
        return Fail(err, QStringLiteral("import-prt: ") + error);
    // A value that is not a number is reported and its record left short;
    // the import goes on, as in the window.
    for (const QString& m : messages)
        err << "kesta-cli: import-prt: warning: " << m << '\n';
    err.flush();

    TPerformanceTableContent table;
    if (!ReadPerformanceTableFile(data.PerformanceTableFile, table, error))
        return Fail(err, QStringLiteral("import-prt: ") + error);
    out << "Columns: " << table.Columns.size() << '\n';
    out << "Rows: " << table.Rows.size() << '\n';
    out << "Row";
    for (const QString& c : table.Columns)
        out << '\t' << c;
    out << '\n';
    for (int r = 0; r < table.Rows.size(); ++r) {
        out << (r + 1);
        for (const QVariant& v : table.Rows[r])
            out << '\t' << (v.isNull() ? QString() : FloatToStrGeneral(v.toDouble()));
        out << '\n';
    }
    out.flush();
    return ExitOk;
}
