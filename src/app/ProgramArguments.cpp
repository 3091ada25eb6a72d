#include "app/ProgramArguments.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

#ifndef KESTA_VERSION
#error "KESTA_VERSION is set by the build (the project's version)"
#endif

QString ProgramVersionText()
{
    return u"KESTA "_s + QStringLiteral(KESTA_VERSION);
}

TProgramArguments ParseProgramArguments(const QStringList& arguments, const QString& workingFolder)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"KESTA plans narrow-band radio data-collection networks in plants and warehouses."_s);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({u"h"_s, u"help"_s}, u"Show this help and end."_s);
    const QCommandLineOption version({u"v"_s, u"version"_s},
                                     u"Show the program's version and end."_s);
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(u"FILE.KVD"_s,
                                 u"A project file to open at start (a running KESTA opens it "
                                 "instead, after asking to save its own project)."_s,
                                 u"[FILE.KVD]"_s);

    TProgramArguments result;
    const bool parsed = parser.parse(arguments);
    // Help and version win over anything else on the line: the first reading
    // sees the toolkit's own options too, which only QApplication knows.
    if (parser.isSet(help)) {
        result.Action = TProgramArguments::TAction::Help;
        // The parser names the running program only once the application
        // object exists; the usage line is written here for both readings.
        const QString help = parser.helpText();
        const QString program =
            arguments.isEmpty() ? u"kesta"_s : QFileInfo(arguments.first()).fileName();
        result.Text =
            u"Usage: "_s + program + u" [options] [FILE.KVD]"_s + help.mid(help.indexOf(u'\n'));
        return result;
    }
    if (parser.isSet(version)) {
        result.Action = TProgramArguments::TAction::Version;
        result.Text = ProgramVersionText() + u'\n';
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (!parsed || files.size() > 1) {
        result.Action = TProgramArguments::TAction::Error;
        result.Text = u"kesta: "_s +
                      (parsed ? u"only one project file can be opened."_s : parser.errorText()) +
                      u"\nkesta --help lists what it takes.\n"_s;
        return result;
    }
    if (!files.isEmpty() && !files.first().isEmpty()) {
        QString file = files.first();
        const QUrl url(file);
        if (url.isLocalFile())
            file = url.toLocalFile();
        result.ProjectFile = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(file));
    }
    return result;
}
