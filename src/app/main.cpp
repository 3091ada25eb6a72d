// The program: one instance per user, the splash, the main window with the
// plan editor and the windows it shows, the catalogue, then the event loop.

#include "app/AboutDialog.h"
#include "app/ApplicationIdentity.h"
#include "app/GridPanelPort.h"
#include "app/KestaArt.h"
#include "app/MainForm.h"
#include "app/RegistrySettings.h"
#include "app/SingleInstance.h"
#include "app/SplashForm.h"
#include "app/StartDialog.h"
#include "coverage/ui/GridPanel.h"
#include "partlist/DataFolder.h"
#include "partlist/DataUnit.h"
#include "performance/ui/DlgPerformance.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

int Run(QApplication& app)
{
    {
        TSplashForm splash;
        splash.ShowFor(TSplashForm::DisplayMilliseconds());
    }
    QApplication::setWindowIcon(kestaart::ApplicationIcon());

    TForm1 form(std::make_unique<TGridPanelPort>());
    form.ProgramFolder = DefaultProgramFolder() + u'/';
    form.DataFolder = LocateDataFolder();
    TDataModule1 data;
    form.DataModule = &data;
    const std::unique_ptr<QSettings> store = TRegistrySettings::OpenUserSettings();
    form.SettingsStore = store.get();

    TStartDialog startDialog(&form);
    TPerformanceDialog performanceDialog(&form);
    performanceDialog.SetLookup([&data](int blocks, int devicesColumn, int ways) {
        return data.GetPerformanceValue(blocks, devicesColumn, ways);
    });
    TdlgAbout aboutDialog(&form);
    form.StartDialog = &startDialog;
    form.PerformanceDialog = &performanceDialog;
    form.AboutDialog = &aboutDialog;

    // The first show opens the catalogue, reads the settings and, shortly
    // after, offers the start dialog.
    form.show();
    return app.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    SetApplicationIdentity();

    // One KESTA per user: a second start ends here, silently.
    TSingleInstance instance;
    if (!instance.TryAcquire())
        return 0;

    try {
        Run(app);
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, u"Vantorix KESTA"_s, QString::fromLocal8Bit(e.what()));
    }
    return 0;
}
