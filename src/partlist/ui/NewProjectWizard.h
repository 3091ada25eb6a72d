#pragma once

// The new-project wizard as the New command runs it, after the previous
// project was closed: read the catalogue's device product lines into the
// project's list, ask for the network type and the product lines in a
// two-page wizard, and read the default radii of the chosen lines.
//
//     TNewProjectResult r = RunNewProjectWizard(*DataModule1, ProductLineList, this);
//     switch (r.Outcome) {
//     case TNewProjectOutcome::Finished:    // NetworkType, the rays, SetProjectState(psNew)
//     case TNewProjectOutcome::Cancelled:   // SetProjectState(psNone)
//     case TNewProjectOutcome::CatalogError: // the message was shown; stay in psNone
//     }
//
// The product-line list is the project's (CloseProject emptied it): it receives
// the catalogue's lines (device type 1) and, on Finish, their Selected flags.
// The wizard window and its pages live for this one call.

#include "partlist/Records.h"

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;
class TDataModule1;
class TVXPropertySheet;

inline const QString NewProjectErrorCaption = QStringLiteral("Error");

enum class TNewProjectOutcome
{
    Finished,    // Finish pressed: the fields below are the new project's
    Cancelled,   // Cancel (or the window closed): the project stays closed
    CatalogError // the catalogue could not list the product lines
};

struct TNewProjectResult
{
    TNewProjectOutcome Outcome = TNewProjectOutcome::Cancelled;
    // The network type chosen on the first page (Finished only).
    std::uint8_t NetworkType = 2;
    // What GetDefaultRays gave for the chosen lines, in metres: the pair of
    // the line with the smallest inner radius, 10000 / 0 when the catalogue
    // has no radii for them. RaysRead is GetDefaultRays' result; when false
    // the caller keeps its current default radii.
    bool RaysRead = false;
    double MinRay = 10000.0;
    double MaxRay = 0.0;
};

struct TNewProjectHooks
{
    // (text, caption) of the error box; when not set, a modal box with an OK
    // button and no icon, parented to the caller's window.
    std::function<void(const QString& text, const QString& caption)> OnMessage;
    // Runs the filled wizard window and returns its result
    // (TVXPropertySheet::mrOk or mrCancel); when not set, the window's exec().
    // Tests show the window and press its buttons here.
    std::function<int(TVXPropertySheet& sheet)> OnRun;
};

// `window` (observed) is the wizard's parent and the message box's.
TNewProjectResult RunNewProjectWizard(TDataModule1& data, TMyList& productLines,
                                      QWidget* window = nullptr,
                                      const TNewProjectHooks& hooks = {});
