#include "scale/ui/PlantScale.h"

#include "scale/ui/ScaleForm.h"

#include <QCheckBox>
#include <QFileInfo>

#include <cmath>

TPlantScale::TPlantScale(QWidget* parentWindow) : QObject(parentWindow), FParentWindow(parentWindow)
{}

void TPlantScale::SetHeight(int height)
{
    if (height > 0)
        FHeight = height;
}

void TPlantScale::SetWidth(int width)
{
    if (width > 0)
        FWidth = width;
}

bool TPlantScale::Execute(const QString& path, MEASUREUNIT unit, bool transparent)
{
    return Run(&path, unit, &transparent);
}

bool TPlantScale::Execute()
{
    return Run(nullptr, muMetres, nullptr);
}

bool TPlantScale::Run(const QString* path, MEASUREUNIT unit, const bool* transparent)
{
    TScaleForm form(FParentWindow);
    if (path != nullptr && !path->isEmpty()) {
        const QFileInfo info(*path);
        if (info.isFile()) {
            if (form.OpenFolder(info.absolutePath()))
                form.SelectFile(info.fileName());
        } else if (info.isDir()) {
            form.OpenFolder(info.absoluteFilePath());
        }
    }
    form.SetUnit(unit);
    if (transparent != nullptr)
        form.chktransp->setChecked(*transparent);
    form.resize(FWidth, FHeight);
    if (OnWindowCreated)
        OnWindowCreated(&form);
    form.exec();

    const TScaleMeasurement& m = form.Measurement();
    FPixelsPerMeter = m.ScaleDefined() ? m.ComputedScale() : -1.0;
    FFileName = m.ImageLoaded() ? form.SelectedFile() : QString();
    if (transparent != nullptr)
        FTransparent = form.Transparent();
    return std::trunc(FPixelsPerMeter) != -1.0;
}
