#pragma once

// The survey report of a project opened by kesta-cli: its input built as the
// window builds it, for `survey` (the PDF) and `render --survey` (a page as a
// picture).

#include "cli/CliProject.h"

#include "report/SurveyInput.h"

#include <QPageSize>

namespace cli {

// The --paper option: "a4" or "letter"; the locale's paper when not given.
QCommandLineOption PaperOption();
// False for a value that is neither.
bool PaperFrom(const QCommandLineParser& parser, QPageSize& paper);

// The report's input for an opened project, the network evaluated on the
// performance table of the --data folder (or the program's). Without a Data
// folder or a table the report says the network was not evaluated; a --data
// folder that does not exist is an error. False with the reason.
bool MakeCliSurveyInput(TCliProject& project, const QCommandLineParser& parser, TSurveyInput& input,
                        QString& error);

} // namespace cli
