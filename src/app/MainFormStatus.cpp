// TForm1's figures: the status bar, the three area edits, the measure unit
// and the captions that follow the view.

#include "app/CoverageViewCommands.h"
#include "app/MainForm.h"
#include "plan/FormatFloat.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {

QString Fixed(double value)
{
    return QString::asprintf("%7.2f", value);
}

// "<area> <symbol> (<share> %)", the text of one area edit.
QString AreaText(double cells, double cellArea, double share, const QString& symbol)
{
    return Fixed(cells * cellArea) + u" "_s + symbol + u" ("_s + Fixed(share) + u" %)"_s;
}

double Share(double part, double whole)
{
    return whole == 0.0 ? 0.0 : part / whole * 100.0;
}

} // namespace

QString TForm1::StatusPanelText(int panel) const
{
    return StatusBar1.at(static_cast<size_t>(panel))->text();
}

void TForm1::UpdateStatusBar()
{
    const double z = FEditor->GetCurrentZoom();
    const double f = UnitFactor(CurrentUnit);
    const QString s = UnitSymbol(CurrentUnit);
    const QString S = AreaSymbol(CurrentUnit);
    const double C = ScaleDefined ? (GridStep * f) * (GridStep * f) : 1.0;
    const bool zoomedIn = z > 1.0;

    StatusBar1[0]->setText(u"Plan Area : "_s +
                           (zoomedIn ? u"------------"_s : Fixed(PlanArea * C) + u" "_s + S));
    const QString hyphens = u"-----------"_s;
    edtMinCoveredArea->setText(
        zoomedIn ? hyphens : AreaText(MinCoveredArea, C, Share(MinCoveredArea, PlanArea), S));
    edtMaxCoveredArea->setText(
        zoomedIn ? hyphens : AreaText(MaxCoveredArea, C, Share(MaxCoveredArea, PlanArea), S));
    edtOverlapArea->setText(
        zoomedIn ? hyphens : AreaText(OverlapArea, C, Share(OverlapArea, MaxCoveredArea), S));

    const double side = FEditor->GetPxSide();
    StatusBar1[1]->setText(u"   X :"_s + FormatFloatToStr(CursorX / side * GridStep * f, 1) +
                           u" "_s + s);
    StatusBar1[2]->setText(u"  Y :"_s + FormatFloatToStr(CursorY / side * GridStep * f, 1) +
                           u" "_s + s);
    StatusBar1[3]->setText(ImagePath);
    StatusBar1[4]->setText(ScaleDefined ? u"Current scale : "_s + Fixed(GridStep * f) + u" ( "_s +
                                              s + u"/ division ) "_s
                                        : u"No scale factor"_s);
    StatusBar1[5]->setText(ProjectStateText(State));
    const QString a = zoomedIn ? FloatToStrGeneral(z) : u"1"_s;
    const QString b = zoomedIn ? u"1"_s : FloatToStrGeneral(1.0 / z);
    StatusBar1[6]->setText(u"Zoom  "_s + a + u" : "_s + b);
    if (CoverageViews)
        CoverageViews->UpdateStatus();
}

void TForm1::alCalculateAreaExecute()
{
    // The debug command shows the figures at every zoom.
    RecomputeAreas(true);
    const double f = UnitFactor(CurrentUnit);
    const QString S = AreaSymbol(CurrentUnit);
    const double C = ScaleDefined ? (GridStep * f) * (GridStep * f) : 1.0;
    StatusBar1[0]->setText(u"Plan Area : "_s + Fixed(PlanArea * C) + u" "_s + S);
    edtMinCoveredArea->setText(AreaText(MinCoveredArea, C, Share(MinCoveredArea, PlanArea), S));
    edtMaxCoveredArea->setText(AreaText(MaxCoveredArea, C, Share(MaxCoveredArea, PlanArea), S));
    edtOverlapArea->setText(AreaText(OverlapArea, C, Share(OverlapArea, MaxCoveredArea), S));
}

void TForm1::UpdateUnitChecks()
{
    alSetMetresUnit->setChecked(CurrentUnit == muMetres);
    alSetYardsUnit->setChecked(CurrentUnit == muYards);
    alSetMyUnit->setChecked(CurrentUnit == muHalfMetres);
}

void TForm1::SetUnit(MEASUREUNIT unit)
{
    PreviousUnit = CurrentUnit;
    CurrentUnit = unit;
    UpdateUnitChecks();
    SetConversionFactor();
    FEditor->SetMeasureUnitSymbol(UnitSymbol(CurrentUnit));
    UpdateStatusBar();
}

void TForm1::ApplyMeasureUnit(MEASUREUNIT unit)
{
    if (unit == muMetres)
        alSetMetresUnit->trigger();
    else if (unit == muYards)
        alSetYardsUnit->trigger();
}

void TForm1::UpdateGridCaption()
{
    alEnableDisableGrid->setText(FEditor->GridEnabled() ? u"Hide the Grid"_s : u"Show the Grid"_s);
    alEnableDisableGrid->setToolTip(alEnableDisableGrid->text());
}

void TForm1::SyncWindowMenu()
{
    alWndColors->setChecked(ViewSettingsToolBar->isVisibleTo(this));
    alWndGrid->setChecked(GridSettingsToolBar->isVisibleTo(this));
    alWndSettings->setChecked(ProjectSettingsToolBar->isVisibleTo(this));
    alWndClear->setChecked(ClearToolBar->isVisibleTo(this));
}
