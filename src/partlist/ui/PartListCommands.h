#pragma once

// The two part-list commands of the main window, "&New Part List..." (alDiBa)
// and "&Show Part List..." (alShowDiBa), given everything they use as
// arguments: the catalogue module, the wizard, the project's lists and
// options. The main window only fills a TPartListProject and calls them.

#include "partlist/PartListDocument.h"
#include "partlist/Records.h"

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;
class TDataModule1;
class TVXWizard;
class TVXppRSSelection;
class TVXppDevSelection;
class TVXppCradleSelection;

inline const QString NewPartListCaption = QStringLiteral("&New Part List...");
inline const QString ShowPartListCaption = QStringLiteral("&Show Part List...");

// The project as the part-list commands see it. The pointers are the main
// window's (observed); the commands write through them.
struct TPartListProject
{
    TMyList* Devices = nullptr;
    const TMyList* ProductLines = nullptr;
    PartListOptions* Options = nullptr;
    // Set when a new part list waits in the Data folder for the project save.
    bool* HasPartList = nullptr;
    std::uint8_t NetworkType = 2;
    int BaseStationCount = 0;
    QString ProjectFolder; // empty for a project never saved
};

class TPartListCommands
{
public:
    // `window` (observed) parents the message boxes and the preview.
    TPartListCommands(TDataModule1& data, TVXWizard& wizard, QWidget* window = nullptr);

    TCellFont CellFont;
    // Where the preview's export dialog opens (its default when not set).
    std::function<QString()> ExportFolder;

    // The project changed (a new part list and new options).
    std::function<void()> OnModified;
    // (text, caption) of an error box; a modal box when not set.
    std::function<void(const QString& text, const QString& caption)> OnMessage;
    // Shows the document; a modal TPreViewNoteForm when not set.
    std::function<void(const QString& document)> OnShowPreview;
    // Called with the pages once they are initialised, before the wizard shows.
    std::function<void(TVXppRSSelection&, TVXppDevSelection&, TVXppCradleSelection&)> OnPagesReady;

    // "&New Part List...": true when the wizard finished and a part list was
    // built (the options, quantities and HasPartList are then the new ones).
    bool alDiBaExecute(TPartListProject& project);
    // "&Show Part List...": the part list saved with the project.
    bool alShowDiBaExecute(const QString& projectFolder);

    // Data folder + "Note.htm".
    QString DocumentPath() const;
    // Writes the document for a part-list table and shows it; false (nothing
    // shown) when the document could not be made.
    bool ShowDocument(const QString& tableFile, const QString& projectFolder);

private:
    void message(const QString& text, const QString& caption) const;

    TDataModule1& FData;
    TVXWizard& FWizard;
    QWidget* FWindow;
};
