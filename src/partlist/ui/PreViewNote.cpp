/*
 * Shows an HTML document in a dialog that can also export and print it. The constructor only
 * builds the widgets and connects the buttons; the document is loaded when the dialog appears, so
 * the caller sets FileName in between. Export copies the file on disk, while printing uses what
 * the browser has loaded. Hooks, when set, stand in for the export, print and message dialogs.
 */
#include "partlist/ui/PreViewNote.h"

#include "plan/SafeSave.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The bar becomes the button's parent and frees it; the returned pointer is for connecting the
// click.
QToolButton* toolButton(QToolBar* bar, const QString& caption, const QIcon& icon)
{
    auto* button = new QToolButton(bar);
    button->setText(caption);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    // The captions keep their blanks; a button grows rather than cut them.
    button->setFixedHeight(43);
    button->setMinimumWidth(57);
    bar->addWidget(button);
    return button;
}

} // namespace

TPreViewNoteForm::TPreViewNoteForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(PreviewCaption);
    resize(561, 462);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QToolBar(this);
    bar->setFixedHeight(45);
    bar->setMovable(false);
    tbExit = toolButton(bar, QStringLiteral("     Exit      "),
                        style()->standardIcon(QStyle::SP_DialogCloseButton));
    bar->addSeparator();
    tbSave = toolButton(bar, QStringLiteral("Export"),
                        style()->standardIcon(QStyle::SP_DialogSaveButton));
    tbPrint = toolButton(bar, QStringLiteral("Print"),
                         style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    layout->addWidget(bar);

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(3);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(3, 3, 3, 3);
    WebBrowser1 = new QTextBrowser(panel);
    // Otherwise a click on a link would lead the browser away from the document, and Print would
    // then print the other page.
    WebBrowser1->setOpenLinks(false);
    inner->addWidget(WebBrowser1);
    // The stretch of 1 gives the panel all the height the fixed bar leaves.
    layout->addWidget(panel, 1);

    connect(tbExit, &QToolButton::clicked, this, &TPreViewNoteForm::tbExitClick);
    connect(tbSave, &QToolButton::clicked, this, &TPreViewNoteForm::tbSaveClick);
    connect(tbPrint, &QToolButton::clicked, this, &TPreViewNoteForm::tbPrintClick);
}

void TPreViewNoteForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Skipping them keeps the reader's place in the document.
    if (!event->spontaneous())
        LoadDocument();
}

void TPreViewNoteForm::LoadDocument()
{
    // FileName may be relative; a file URL needs the full path, taken here from the current
    // directory.
    WebBrowser1->setSource(QUrl::fromLocalFile(QFileInfo(FileName).absoluteFilePath()));
}

void TPreViewNoteForm::tbExitClick()
{
    close();
}

QString TPreViewNoteForm::WithHtmExtension(const QString& name)
{
    // The suffix is whatever follows the last dot: "list" becomes "list.htm", while "list.html"
    // and "list.v2" stay as they are.
    return QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".htm") : name;
}

bool TPreViewNoteForm::ExportTo(const QString& target, QString* error) const
{
    const QString file = WithHtmExtension(target);
    // Exporting onto the previewed document itself counts as done, with no copy of a file onto
    // itself. Absolute paths are compared, so a relative target matches too.
    if (QFileInfo(file).absoluteFilePath() == QFileInfo(FileName).absoluteFilePath())
        return true;
    // Through a temporary file: removing the old export first and copying
    // after lost it whenever the copy failed (a full disk).
    return CopyFileReplacing(FileName, file, error);
}

void TPreViewNoteForm::tbSaveClick()
{
    const QString folder =
        ExportFolder ? ExportFolder()
                     : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString name;
    if (OnAskExportName) {
        name = OnAskExportName(folder);
    } else {
        QFileDialog dialog(this, QString(), folder, ExportFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("htm"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            name = dialog.selectedFiles().first();
    }
    // A cancelled dialog and an empty answer from the hook both end here, without a message.
    if (name.isEmpty())
        return;
    QString error;
    if (ExportTo(name, &error)) {
        // ExportTo adds the extension to its own copy of the name, so it is added again here to
        // report the file really written. A name that already has a suffix is unchanged.
        if (OnExported)
            OnExported(WithHtmExtension(name));
        return;
    }
    const QString text = ExportErrorText + WithHtmExtension(name) + QStringLiteral(": ") + error;
    if (OnMessage)
        OnMessage(text);
    else
        QMessageBox::warning(this, QStringLiteral("KESTA"), text);
}

void TPreViewNoteForm::tbPrintClick()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // The dialog puts the user's settings into the printer object, so printing has to follow it
    // and use the same object.
    const int result = ExecPrintDialog ? ExecPrintDialog(dialog) : dialog.exec();
    if (result == QDialog::Accepted)
        WebBrowser1->print(&printer);
}
