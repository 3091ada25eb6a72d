#include "performance/ui/ImportPerformanceData.h"

#include "partlist/DataUnit.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QWidget>

namespace {

const QString SourceFilter =
    QStringLiteral("Performance Table ( *. prt ) (*.prt);;All Files (*.*) (*)");

// The hourglass for the length of the import, restored however it ends.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

QString choosePerformanceSource(QWidget* parent)
{
    QFileDialog dialog(parent, QString(), QDir::homePath(), SourceFilter);
    dialog.setObjectName(QStringLiteral("OpenPerformanceTableDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool ImportPerformanceData(QWidget* window, const TImportPerformanceData& command)
{
    const QString fileName =
        command.ChooseFile ? command.ChooseFile(window) : choosePerformanceSource(window);
    if (fileName.isEmpty())
        return false;
    if (window)
        window->repaint();
    return ImportPerformanceFile(fileName, command, window);
}

bool ImportPerformanceFile(const QString& fileName, const TImportPerformanceData& command,
                           QWidget* messageParent)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString text = UnableToOpenFileText + fileName;
        if (command.Message) {
            command.Message(text, DataModuleKestaCaption, QMessageBox::Critical);
        } else {
            QMessageBox box(QMessageBox::Critical, DataModuleKestaCaption, text, QMessageBox::Ok,
                            messageParent);
            box.exec();
        }
        return false;
    }
    if (!command.Import)
        return false;
    WaitCursor wait;
    return command.Import(file);
}
