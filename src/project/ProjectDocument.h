#pragma once

// A whole project without a window: the net settings, the plan and the
// picture, opened and written in the same way and the same order as the main
// window does, for the command-line program, the fuzz targets and the tests.

#include "partlist/NetSettings.h"

#include <QString>

class TPlanModel;

struct TProjectDocument
{
    QString Folder; // the project folder
    TNetSettings NetSettings;
    bool HasPartList = false;
    QString ImagePath; // the picture shown, "" for none
    // Why the picture the project lists is not shown ("" when it is, or when
    // none is listed): the message the window gives when opening it.
    QString PictureProblem;
};

// Opens a project file into `plan` and `document`. False with the message
// the window would show (or the reason a listed file could not be read). A
// picture that cannot be shown opens the project without it, as the window
// does, with the reason in `PictureProblem`.
bool OpenProjectDocument(const QString& projectFile, TPlanModel& plan, TProjectDocument& document,
                         QString* message = nullptr);

// Writes the project into `folder` (created when missing): N.NST, N.GRD, the
// picture when the document has one, the part-list table moved in from
// `workingTable` when the document has a part list and that file exists, and
// N.KVD last, so that a save stopped by an error leaves a project file that
// still names the previous, complete files. False with the reason.
bool SaveProjectDocument(const QString& folder, TPlanModel& plan, const TProjectDocument& document,
                         const QString& workingTable = {}, QString* message = nullptr);
