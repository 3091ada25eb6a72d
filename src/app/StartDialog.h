#pragma once

// The dialog shown once at start: a new project, another project file, or
// one of the recently saved projects.

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;
class QRadioButton;

class TStartDialog : public QDialog
{
    Q_OBJECT

public:
    static const QString MoreFilesText;

    explicit TStartDialog(QWidget* parent = nullptr);

    // Filled by the caller before showing; not owned.
    const QStringList* RecentFiles = nullptr;
    // The chosen entry's text after OK or a double click; "" when none.
    QString SelectedFile;

    // What the caller acts on after OK: a new project, the open dialog
    // ("More files ..." chosen), or SelectedFile.
    bool NewProjectChosen() const;
    bool MoreFilesChosen() const;

    QRadioButton* rbNewProject = nullptr;
    QRadioButton* rbOpenExisting = nullptr;
    QListWidget* lstRecentlyFiles = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void NewProjectClick();
    void OpenExistingClick();
    void OkClick();
    void RecentFilesDblClick();
    QString SelectedText() const;
};
