// TForm1's settings commands: the project settings (grid step and default
// radii), one base station's radii and deformation, the options window with
// the device models, and Load Image with its scale.
//
// The scale relation: the editor draws pxSide pixels per grid cell, so a new
// grid step (or a picture's measured scale) changes the pixels per metre, and
// every placed radius is scaled by the ratio so that it keeps its length.

#include "app/AutoConfigureForm.h"
#include "app/BaseStationSettings.h"
#include "app/MainForm.h"
#include "app/OptionForm.h"
#include "app/SettingsForm.h"
#include "app/SettingsInput.h"
#include "app/ToolBarIcons.h"
#include "partlist/DataUnit.h"
#include "partlist/ui/TermSelection.h"
#include "scale/ui/PlantScale.h"

#include <QActionGroup>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString ScaleErrorText = u"Unable to set this scale factor"_s;
const QString ZoomNotOneText = u"You can load a background image only if zoom is 1:1"_s;

bool usable(double value)
{
    return std::isfinite(value) && value > 0.0;
}

} // namespace

void TForm1::ConnectSettingsCommands()
{
    SettingsForm = new TSettingsForm(this);
    AutoConfigureForm = new TAutoConfigureForm(this);
    dlgBaseStationSettings = new TdlgBaseStationSettings(this);
    PlantScale1 = new TPlantScale(this);
    CreateDevicePage = [](TMyList& productLines, std::uint8_t& networkType) -> TWizardPage* {
        return new Tpp_TermSelection(&productLines, &networkType);
    };
    connect(alSettings, &QAction::triggered, this, &TForm1::alSettingsExecute);
    connect(alBaseStationSettings, &QAction::triggered, this,
            &TForm1::alBaseStationSettingsExecute);
    connect(alOptions, &QAction::triggered, this, &TForm1::alOptionsExecute);
    connect(alLoadImage, &QAction::triggered, this, &TForm1::alLoadImageExecute);
}

void TForm1::SettingsWarning(const QString& text)
{
    MessageBox(QMessageBox::Warning, u"KESTA"_s, text, QMessageBox::Ok);
}

void TForm1::alSettingsExecute()
{
    TSettingsForm& dialog = *SettingsForm;
    dialog.ShowMessage = [this](const QString& text) { SettingsWarning(text); };
    const double f = UnitFactor(CurrentUnit);
    dialog.DisplayUnit = CurrentUnit;
    dialog.RayHigh = RayHighFor(CurrentUnit);
    dialog.RayLow = RayLowFor(CurrentUnit);
    dialog.EditStep = GridStep * f;
    dialog.EditMinRay = DefaultMinRay * f;
    dialog.EditMaxRay = DefaultMaxRay * f;
    if (!dialog.Execute(ExecDialog))
        return;

    ScaleDefined = true;
    const double old = PixelsPerMetre();
    const double pixelsPerMetre =
        FEditor->GetPxSide() / (dialog.EditStep / f) / FEditor->GetCurrentZoom();
    if (!usable(pixelsPerMetre) || !usable(old)) {
        SettingsWarning(ScaleErrorText);
        return;
    }
    SetPixelsPerMetre(pixelsPerMetre);
    SetConversionFactor();
    FEditor->CorrectRays(PixelsPerMetre() / old);

    // New stations take the new defaults; placed ones keep their radii.
    DefaultMinRay = dialog.EditMinRay / f;
    DefaultMaxRay = dialog.EditMaxRay / f;
    FEditor->SetDefaultRays(RayToPixels(DefaultMinRay), RayToPixels(DefaultMaxRay));
    SetProjectState(psModified);
}

void TForm1::alBaseStationSettingsExecute()
{
    const int id = FEditor->GetSelectedBaseStationID();
    TBaseStation* record = nullptr;
    for (int i = 0; i < BaseStationList.Count() && !record; ++i) {
        auto* candidate = BaseStationList.ItemAs<TBaseStation>(i);
        if (candidate && candidate->ID == id)
            record = candidate;
    }
    if (!record)
        return;

    TdlgBaseStationSettings& dialog = *dlgBaseStationSettings;
    dialog.ShowMessage = [this](const QString& text) { SettingsWarning(text); };
    const double f = UnitFactor(CurrentUnit);
    int horizontal = 100;
    int vertical = 100;
    FEditor->GetSelectedBaseStationDeformation(horizontal, vertical);
    dialog.EditMinRay = record->MinRay * f;
    dialog.EditMaxRay = record->MaxRay * f;
    dialog.RayHigh = RayHighFor(CurrentUnit);
    dialog.RayLow = RayLowFor(CurrentUnit);
    dialog.DeformH = horizontal;
    dialog.DeformV = vertical;
    dialog.DisplayUnit = CurrentUnit;
    if (!dialog.Execute(ExecDialog))
        return;

    record->MinRay = dialog.EditMinRay / f;
    record->MaxRay = dialog.EditMaxRay / f;
    FEditor->ChangeSelectedBaseStation(RayToPixels(record->MinRay), RayToPixels(record->MaxRay),
                                       dialog.DeformH, dialog.DeformV);
    AreasDirty = true;
    RecomputeAreas(false);
    SetProjectState(psModified);
    UpdateStatusBar();
}

void TForm1::alOptionsExecute()
{
    TfrmOption option(ToolBarIcon(u"station"_s), this);
    if (CreateDevicePage)
        option.AddPage(CreateDevicePage(ProductLineList, NetworkType));
    if (ExecDialog(option) != QDialog::Accepted)
        return;
    // The device lines are no step of the plan's history (the default radii
    // they give are).
    MarkUnsavedChange();
    repaint();
    // Without a catalogue answer (no line selected, no database) the radii
    // stay as they were rather than becoming the query's 10000 / 0 start.
    double minRay = DefaultMinRay;
    double maxRay = DefaultMaxRay;
    if (DataModule && DataModule->GetDefaultRays(&ProductLineList, minRay, maxRay)) {
        DefaultMinRay = minRay;
        DefaultMaxRay = maxRay;
    }
    FEditor->SetDefaultRays(RayToPixels(DefaultMinRay), RayToPixels(DefaultMaxRay));
    SetProjectState(psModified);
}

void TForm1::alLoadImageExecute()
{
    const double zoom = FEditor->GetCurrentZoom();
    if (zoom != 1.0) {
        SettingsWarning(ZoomNotOneText);
        return;
    }
    const double f = UnitFactor(CurrentUnit);
    if (PlantScale1->Execute(LastImageName, CurrentUnit, TransparentImage != 0)) {
        repaint();
        ScaleDefined = true;
        const double old = PixelsPerMetre();
        // The scale window measures picture pixels per unit of the current
        // unit; the plan is drawn one picture pixel per plan pixel at 1:1.
        const double pixelsPerMetre = PlantScale1->PixelsPerMeter() * f / zoom;
        if (usable(pixelsPerMetre) && usable(old)) {
            SetPixelsPerMetre(pixelsPerMetre);
            FEditor->CorrectRays(PixelsPerMetre() / old);
            SetConversionFactor();
        } else {
            SettingsWarning(ScaleErrorText);
        }
        SetProjectState(psModified);
    }

    // The picture is taken whether or not a scale was confirmed.
    const QString fileName = PlantScale1->FileName();
    if (!fileName.isEmpty()) {
        const bool transparent = PlantScale1->Transparent();
        // A picture that cannot be read after all is not recorded as the
        // project's background.
        if (FEditor->LoadBkImage(fileName, transparent)) {
            ImagePath = fileName;
            LastImageName = ImagePath;
            TransparentImage = transparent ? 1 : 0;
            FEditor->Refresh();
            alClearImage->setEnabled(true);
            SetProjectState(psModified);
        }
    }
    UpdateStatusBar();
}
