#pragma once

// The save dialog: the project's name and the folder it goes into. The new
// project folder is <folder>/<name>; the dialog checks that the folder exists
// and the name is usable, and asks before reusing an existing project folder.
// It is created once and reused, so its edits keep their last contents.

#include <QDialog>
#include <QMessageBox>

#include <functional>

class QLineEdit;
class QPushButton;
class TBrowseForFolder;

class TSaveForm : public QDialog
{
    Q_OBJECT

public:
    // The folder picker's flags: only file-system folders, not below the
    // domain, with a status line.
    static constexpr quint32 BrowseFlags = 7;

    explicit TSaveForm(QWidget* parent = nullptr);

    // Fills the edits: `folder` when it exists, `name` always; Cancelled is
    // set until OK closes the dialog.
    void Prepare(const QString& folder, const QString& name);
    // Prepare, then the dialog modally; true when confirmed, ResultFolder
    // then holds the new project folder.
    bool Execute(const QString& folder, const QString& name);

    bool Cancelled = true;
    QString ResultFolder;

    // A message box (tests answer it); answers the button pressed.
    using TMessageBox = std::function<QMessageBox::StandardButton(
        QMessageBox::Icon icon, const QString& caption, const QString& text,
        QMessageBox::StandardButtons buttons)>;
    TMessageBox MessageBox;

    QLineEdit* edtProjectName = nullptr;
    QLineEdit* edtProjectDirectory = nullptr;
    QPushButton* BrowseButton = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    TBrowseForFolder* BrowseForFolder1 = nullptr;

    void BrowseButtonClick();
    void OkClick();
    void CancelClick();
};
