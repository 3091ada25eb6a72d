// The activity log and the debug messages of the plan model.
//
// A log line that cannot be written must never stop the editor: the first
// failure after each activation is reported to the host, later ones are
// dropped silently until the log is activated again.

#include "coverage/PlanModel.h"
#include "coverage/WriteDebug.h"

#include <QFile>

namespace {

const QString LogErrorText =
    QStringLiteral("The log file cannot be written. Logging goes on without it.");
const QString LogErrorCaption = QStringLiteral("KESTA");

} // namespace

void TPlanModel::Log(const QString& line) const
{
    if (FLogActive)
        TMyBaseStation::Log(line);
}

void TPlanModel::ActivateLogFile(bool active)
{
    if (active != FLogActive) {
        FLogActive = active;
        TMyBaseStation::SetLogActivate(active, FDebugFileName);
    }
    if (!FLogActive)
        return;
    // One report per activation; the sink is shared by every log line of the
    // stations and the list.
    auto reported = std::make_shared<bool>(false);
    auto report = [this, reported]() {
        if (*reported)
            return;
        *reported = true;
        if (HostError)
            HostError(LogErrorText, LogErrorCaption);
    };
    TMyBaseStation::SetLogSink([report](const QString& line, const QString& fileName) {
        if (!WriteDebug(line, fileName, false))
            report();
    });
    if (!WriteDebug(QStringLiteral("Start log ..."), FDebugFileName, true))
        report();
}

void TPlanModel::InitDebug()
{
    if (!FFileDebug)
        return;
    auto file = std::make_unique<QFile>(FDebugFileName);
    if (!FDebugFileName.isEmpty() &&
        file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        FDebugFile = std::move(file);
        return;
    }
    const bool ok =
        HostOkCancel && HostOkCancel(QStringLiteral("Error opening or creating the debug file. "
                                                    "Continue with debug messages on the screen ?"),
                                     QStringLiteral("Eebug message"));
    if (ok)
        FFileDebug = false;
    else
        FDebugMode = false;
}

void TPlanModel::DebugMessage(const QString& text)
{
    if (!FDebugMode)
        return;
    if (FFileDebug) {
        if (!FDebugFile || !FDebugFile->isOpen())
            return;
        const QByteArray line = (text + QLatin1Char('\n')).toLocal8Bit();
        if (FDebugFile->write(line) != line.size() || !FDebugFile->flush()) {
            // Reported once: the file is closed and later messages dropped.
            FDebugFile.reset();
            if (HostError)
                HostError(LogErrorText, LogErrorCaption);
        }
        return;
    }
    if (HostMessage)
        HostMessage(text, QStringLiteral("Debug"));
}

void TPlanModel::FinishDebug()
{
    if (FFileDebug && FDebugFile)
        FDebugFile.reset();
}
