#pragma once

// The preview window of a part-list document: the HTML page shown in a
// browser, with Exit, Export (a copy of the file under a name the user picks)
// and Print. Created for one showing; the caller sets FileName first.

#include <QDialog>

#include <functional>

class QPrintDialog;
class QTextBrowser;
class QToolButton;

inline const QString PreviewCaption = QStringLiteral("Part List preview.");
inline const QString ExportFilter = QStringLiteral("HTML file (*.htm);;All Files (*.*)");
inline const QString ExportErrorText = QStringLiteral("Unable to export the part list to ");

class TPreViewNoteForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPreViewNoteForm(QWidget* parent = nullptr);

    // The document to show (a local file).
    QString FileName;
    // The folder the export dialog opens in, asked when Export is pressed;
    // the user's documents folder when not set (never the program folder,
    // which an installed program cannot write and whose files an export
    // could overwrite).
    std::function<QString()> ExportFolder;

    // Asks for the export file name, starting in `folder`; empty when
    // cancelled. A save dialog when not set.
    std::function<QString(const QString& folder)> OnAskExportName;

    // Shows a message (the export's failure); a message box when not set.
    std::function<void(const QString& text)> OnMessage;

    // Called with the file a successful export wrote.
    std::function<void(const QString& file)> OnExported;

    // Runs the print dialog; its exec() when not set (tests answer it, for
    // instance by printing to a PDF file).
    std::function<int(QPrintDialog& dialog)> ExecPrintDialog;

    // Copies the document to `target` (".htm" appended when the name has no
    // extension), replacing a file of that name only once the copy is whole;
    // false with the reason in `error` when it failed (the old file is then
    // as it was).
    bool ExportTo(const QString& target, QString* error = nullptr) const;
    static QString WithHtmExtension(const QString& name);

    void tbExitClick();
    void tbSaveClick();
    void tbPrintClick();

    QToolButton* tbExit = nullptr;
    QToolButton* tbSave = nullptr;
    QToolButton* tbPrint = nullptr;
    QTextBrowser* WebBrowser1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadDocument();
};
