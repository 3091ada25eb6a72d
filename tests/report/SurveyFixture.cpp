#include "SurveyFixture.h"

#include "coverage/PlanModel.h"
#include "coverage/PlanScript.h"
#include "partlist/NetSettings.h"

#include <QPainter>
#include <QTest>

namespace surveyfixture {

namespace {

QImage FloorPlanPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(240, 238, 228));
    QPainter p(&picture);
    p.setPen(QPen(QColor(90, 90, 90), 3));
    for (int x = 0; x < size.width(); x += 100)
        p.drawLine(x, 0, x, size.height());
    return picture;
}

} // namespace

QByteArray PlanBytes(const TFixture& fixture, QImage* picture)
{
    TPlanModel model;
    planscript::SetUpMainWindowEditor(model);
    planscript::ShowUpTo(model, QPoint(fixture.PerimeterTo * model.GetPxSide()));
    model.SetDefaultRays(fixture.InnerRay, fixture.OuterRay);
    planscript::Perimeter(model, fixture.PerimeterFrom.x(), fixture.PerimeterFrom.y(),
                          fixture.PerimeterTo.x(), fixture.PerimeterTo.y());
    if (fixture.WithObstacle)
        planscript::Obstacle(model, 12, 6, 16, 9);
    for (const QPoint& at : fixture.Stations)
        planscript::PlaceStation(model, at);
    if (fixture.DeformSecond && model.BaseStations().GetItemsCount() > 1) {
        TMyBaseStation* second = model.BaseStations().GetItemAt(1);
        second->SetDeformationFactors(80, 60, 80, 60);
        second->ComputeIntersecRegion();
    }
    if (picture)
        *picture = fixture.Picture.isEmpty() ? QImage() : FloorPlanPicture(fixture.Picture);
    return model.SaveToBytes();
}

TSurveyInput MakeInput(const TFixture& fixture, const TSurveySources& sources)
{
    QImage picture;
    const QByteArray bytes = PlanBytes(fixture, &picture);
    TNetSettings settings;
    settings.GridStep = fixture.GridStep;
    settings.MeasureUnit = fixture.Unit;
    settings.PerfDevices = 20;
    settings.PerfTransactions = 60;
    settings.PerfBaseStations = 3;
    TSurveySources s = sources;
    if (s.ProjectFolder.isEmpty())
        s.ProjectFolder = fixture.Folder;
    if (!s.Date.isValid())
        s.Date = QDate(2025, 12, 15);
    if (s.Version.isEmpty())
        s.Version = SurveyProgramVersion();
    TSurveyInput input;
    QString error;
    if (!MakeSurveyInput(bytes, picture, settings, s, input, &error))
        qWarning("the fixture's survey input cannot be made: %s", qPrintable(error));
    return input;
}

} // namespace surveyfixture
