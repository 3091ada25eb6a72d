#pragma once

// The survey report as a PDF file (Qt's own PDF writer) or a page of it as a
// picture.

#include "report/SurveyDocument.h"

#include <QImage>
#include <QPageSize>
#include <QString>

#include <functional>

class QIODevice;

// Told after every page (pages done, pages in all); false stops the report.
using TSurveyProgress = std::function<bool(int done, int total)>;

inline constexpr int SurveyPdfResolution = 300;

// Writes the whole report as PDF onto an open device. False when it was
// stopped or the writer failed, with the reason in `error`.
bool RenderSurveyPdf(const TSurveyInput& input, const QPageSize& pageSize, QIODevice& device,
                     const TSurveyProgress& progress = {}, QString* error = nullptr);

// Writes the report to a file through a temporary file, so a failed or
// stopped report never leaves half a file (nor costs an older one).
bool WriteSurveyPdf(const TSurveyInput& input, const QPageSize& pageSize, const QString& fileName,
                    const TSurveyProgress& progress = {}, QString* error = nullptr);

// One page of a laid-out report as a picture at `dotsPerInch`.
QImage RenderSurveyPageImage(const TSurveyInput& input, const TSurveyDocument& document, int page,
                             double dotsPerInch);
