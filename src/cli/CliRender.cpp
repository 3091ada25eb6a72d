// kesta-cli render: the plan bitmap of the printout as PNG, or the whole
// printout page as PDF.

#include "cli/Cli.h"
#include "cli/CliProject.h"

#include "coverage/PlanPrintout.h"

#include <QCoreApplication>
#include <QDir>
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
                       "(outlines and covered areas, the rectangle the plan occupies), --pdf the "
                       "whole printout page (A4) as the window prints it."));
    command.AddPositional(QStringLiteral("PROJECT.KVD"), QStringLiteral("The project file."),
                          QStringLiteral("PROJECT.KVD"));
    const QCommandLineOption png(QStringLiteral("png"),
                                 QStringLiteral("Write the plan bitmap as PNG to FILE."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption pdf(QStringLiteral("pdf"),
                                 QStringLiteral("Write the printout page as PDF to FILE."),
                                 QStringLiteral("FILE"));
    for (const auto& o : {png, pdf, DataOption()})
        command.AddOption(o);
    if (const auto done = command.Parse(arguments, 1, out, err))
        return *done;
    const QCommandLineParser& p = command.Parser();
    const auto bad = [&err](const QString& text) {
        return Fail(err, QStringLiteral("render: ") + text);
    };
    if (p.isSet(png) == p.isSet(pdf))
        return bad(QStringLiteral("give either --png FILE or --pdf FILE"));

    TCliProject project;
    QString error;
    if (!OpenCliProject(p.positionalArguments().first(), project, error))
        return bad(error);
    QImage bitmap;
    QRect rect;
    project.Plan.Print(bitmap, rect);

    if (p.isSet(png)) {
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

    // The page as the window prints it after opening the project.
    const TNetSettings& settings = project.Document.NetSettings;
    TAreaFigures areas;
    if (!MeasureAreas(project.Plan, settings.GridStep, ProjectUnit(settings), areas))
        return bad(QStringLiteral("Error computing Covered Area"));
    TPrintoutInput input;
    input.ProjectFolder = QDir::toNativeSeparators(project.Document.Folder);
    input.MaxCoveredArea = areas.Outer.Cells;
    input.MinCoveredArea = areas.Inner.Cells;
    input.OverlapArea = areas.Overlap.Cells;
    input.PlanArea = areas.Plan.Cells;
    input.ScaleDefined = true;
    input.GridStep = settings.GridStep;
    input.Plan = bitmap;
    input.Logo = LoadPrintoutLogo(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    if (!WritePrintoutPdf(input, p.value(pdf), &error))
        return bad(error.isEmpty() ? QStringLiteral("cannot write ") + p.value(pdf) : error);
    out << p.value(pdf) << '\n';
    out.flush();
    return ExitOk;
}
