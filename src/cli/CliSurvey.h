#pragma once

// The survey report of a project opened by kesta-cli: its input built as the
// window builds it, for `survey` (the PDF) and `render --survey` (a page as a
// picture).

#include "cli/CliProject.h"

#include "report/SurveyInput.h"

#include <QPageSize>

class TDataModule1;

namespace cli {

// The --paper option: "a4" or "letter"; the locale's paper when not given.
QCommandLineOption PaperOption();
// False for a value that is neither.
bool PaperFrom(const QCommandLineParser& parser, QPageSize& paper);

// The report's input for an opened project; `data` evaluates the network
// (null: the report says there is no table). False with the reason.
bool MakeCliSurveyInput(TCliProject& project, TDataModule1* data, TSurveyInput& input,
                        QString& error);

} // namespace cli
