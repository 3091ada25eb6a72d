// kesta-cli: the command-line companion of KESTA (see cli/Cli.h).

#include "cli/Cli.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

QtMessageHandler previousHandler = nullptr;

// The commands speak through their own output; Qt's notes about the
// platform (no runtime folder, no display) would only blur the one line a
// failure prints. Critical and fatal messages still pass.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg ||
        qEnvironmentVariableIsSet("KESTA_CLI_VERBOSE"))
        previousHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    // The plan is painted off screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(QuietHandler);
    QGuiApplication app(argc, argv);
    // The window's name, so that an installed program finds the same Data
    // folder under the user's application data.
    QGuiApplication::setApplicationName(QStringLiteral("KESTA"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunKestaCli(QGuiApplication::arguments(), out, err);
}
