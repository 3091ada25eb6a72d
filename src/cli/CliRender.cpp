// kesta-cli render: the plan bitmap of the printout as a PNG file.

#include "cli/Cli.h"
#include "cli/CliProject.h"

#include <QImage>
#include <QImageWriter>
#include <QRect>
#include <QTextStream>

using namespace cli;

int CliRender(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    TCommandParser command(
        QStringLiteral("render"),
        QStringLiteral("Renders a project's plan: --png writes the plan bitmap of the printout "
                       "(outlines and covered areas, the rectangle the plan occupies)."));
    command.AddPositional(QStringLiteral("PROJECT.KVD"), QStringLiteral("The project file."),
                          QStringLiteral("PROJECT.KVD"));
    const QCommandLineOption png(QStringLiteral("png"),
                                 QStringLiteral("Write the plan bitmap as PNG to FILE."),
                                 QStringLiteral("FILE"));
    for (const auto& o : {png, DataOption()})
        command.AddOption(o);
    if (const auto done = command.Parse(arguments, 1, out, err))
        return *done;
    const QCommandLineParser& p = command.Parser();
    const auto bad = [&err](const QString& text) {
        return Fail(err, QStringLiteral("render: ") + text);
    };
    if (!p.isSet(png))
        return bad(QStringLiteral("give --png FILE"));

    TCliProject project;
    QString error;
    if (!OpenCliProject(p.positionalArguments().first(), project, error))
        return bad(error);
    QImage bitmap;
    QRect rect;
    project.Plan.Print(bitmap, rect);
    if (bitmap.isNull())
        return bad(QStringLiteral("the plan has nothing to draw"));
    QImageWriter writer(p.value(png), "png");
    if (!writer.write(bitmap))
        return bad(QStringLiteral("cannot write ") + p.value(png) + QStringLiteral(": ") +
                   writer.errorString());
    out << p.value(png) << '\n';
    out.flush();
    return ExitOk;
}
