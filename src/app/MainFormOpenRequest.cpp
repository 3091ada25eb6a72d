// TForm1 and projects named from outside the window (beyond the classic
// window, which takes no command line): `kesta FILE.KVD` at start, and a
// file a later start hands over (src/app/ProjectHandOver.h).

#include "app/MainForm.h"
#include "app/StartDialog.h"

#include <QApplication>
#include <QTimer>

#include <utility>

namespace {

// How often a waiting request looks again whether the program's other
// windows are done.
constexpr int RetryMilliseconds = 250;

} // namespace

void TForm1::RequestProject(const QString& file)
{
    if (file.isEmpty())
        return;
    // A later request replaces one that still waits: the user asked for it last.
    FPendingProject = file;
    OpenPendingProject();
}

void TForm1::OpenPendingProject()
{
    if (FPendingProject.isEmpty())
        return;
    // Until the start tick, the tick opens it in place of the start dialog.
    if (!FStartTicked)
        return;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // The start dialog asks what to open: this answers it. Its tick
        // comes back here once the dialog closed.
        if (StartDialog && modal == StartDialog) {
            StartDialog->reject();
            return;
        }
        // Any other question of the program is answered first.
        if (!FPendingRetry) {
            FPendingRetry = true;
            QTimer::singleShot(RetryMilliseconds, this, [this] {
                FPendingRetry = false;
                OpenPendingProject();
            });
        }
        return;
    }

    const QString file = std::exchange(FPendingProject, QString());
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    if (!CloseProject())
        return;
    OpenProject(file);
    UpdateCaption(true);
}
