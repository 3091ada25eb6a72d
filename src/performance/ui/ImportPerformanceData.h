#pragma once

// The main window's "&Import data..." command: the planner picks a performance
// table source (.prt) and the catalogue imports it. The file chooser, the
// import and the messages come from the caller, so the command runs the same
// against the catalogue and in tests.

#include <QMessageBox>
#include <QString>

#include <functional>

class QIODevice;
class QWidget;

struct TImportPerformanceData
{
    // The file the planner picks, or an empty text when they cancel; the open
    // dialog "OpenPerformanceTableDialog" unless replaced.
    std::function<QString(QWidget* parent)> ChooseFile;
    // Imports the opened source; the catalogue's ImportPerformanceTable.
    std::function<bool(QIODevice& file)> Import;
    // (text, caption, icon); a message box unless replaced.
    std::function<void(const QString& text, const QString& caption, QMessageBox::Icon icon)>
        Message;
};

// The open dialog of the command: filter "Performance Table ( *. prt )" and
// all files, starting in the home folder.
QString choosePerformanceSource(QWidget* parent);

// Runs the command over `window` (repainted once the dialog has closed). True
// when a file was picked, opened and imported.
bool ImportPerformanceData(QWidget* window, const TImportPerformanceData& command);

// Opens `fileName` in text mode and imports it under the hourglass; "Unable to
// open file : " and the name when it cannot be opened. The command's second
// half, and the whole of the import at the program's first start.
bool ImportPerformanceFile(const QString& fileName, const TImportPerformanceData& command,
                           QWidget* messageParent = nullptr);
