#pragma once

// Where the file dialogs start: the folder used last for that kind of file,
// else a "KESTA" folder in the user's documents, made on first use. Never the
// program folder: after an install it is not writable, and an export there
// could overwrite the program's own files (the tutorial). This goes beyond
// the classic window, whose dialogs all started in the program folder.
//
// The folders are kept between runs in the settings store, each a string
// value of its own ("LastProjectFolder", "LastPictureFolder",
// "LastExportFolder").

#include <QString>

#include <array>

class QSettings;

class TDocumentFolders
{
public:
    enum class TKind
    {
        Projects, // where project folders are made and opened (Save As, Open)
        Pictures, // the scale window's pictures (Load Image)
        Exports,  // exported part lists
    };

    // The store keeps the folders between runs; null keeps them for this run.
    void SetStore(QSettings* store);

    // The folder the user's "KESTA" folder is made in; the documents folder
    // of the desktop when empty.
    QString DocumentsFolder;

    // The folder a dialog for `kind` starts in: the last one used when it
    // still exists, else the "KESTA" folder of the documents (made now).
    QString StartFolder(TKind kind);
    // The "KESTA" folder of the documents, made when missing; the home
    // folder when it cannot be made.
    QString DefaultFolder() const;
    // A dialog for `kind` was used in `folder`.
    void Remember(TKind kind, const QString& folder);

    static QString StoreName(TKind kind);

private:
    QSettings* FStore = nullptr;
    std::array<QString, 3> FLast;
};
