// The plan file (GRD, coverage/PlanFile.h) on any bytes.
//
// Input: the whole file. It is read into a plan model set up as the main
// window sets up its editor (20-pixel cells, grid shown, a small client
// area). A read that succeeds has rebuilt the regions and the coverage; the
// areas are then measured and the view painted as the editor would, and what
// is written back must read again to the same bytes. A failed read must leave
// the model as it was (a drawn plan keeps its bytes) and usable.

#include "FuzzSupport.h"

#include "coverage/PlanFile.h"
#include "coverage/PlanModel.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <memory>

namespace {

// The view paints outline labels, which need fonts.
const bool gui = FuzzUseGuiApplication();

constexpr QSize Client(160, 120);

std::unique_ptr<TPlanModel> NewModel()
{
    auto model = std::make_unique<TPlanModel>();
    model->SetPxSide(20);
    model->SetGridEnabled(true);
    model->CreateWnd();
    model->SetClientSize(Client);
    model->SetConstraints();
    return model;
}

void Paint(TPlanModel& model)
{
    QImage image(model.ClientSize(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    model.PaintView(painter);
}

void Use(TPlanModel& model)
{
    model.GetPixelArea();
    double inner = 0, outer = 0, overlap = 0;
    model.CoveredPixelArea(inner, outer, overlap);
    Paint(model);
}

// Plan-pixel clicks, as the editor's mouse routing gets them.
void ClickAt(TPlanModel& model, QPoint plan)
{
    const QPoint client = plan - QPoint(model.hpos(), model.vpos());
    model.MouseMove(Qt::NoButton, Qt::NoModifier, client);
    model.MouseDown(Qt::LeftButton, Qt::NoModifier, client);
    model.MouseUp(Qt::LeftButton, Qt::NoModifier, client);
}

void Outline(TPlanModel& model, TDrawingMode mode, QRect cells)
{
    model.SetDrawingMode(mode);
    const int px = model.GetPxSide();
    const QPoint corners[] = {cells.topLeft(), cells.topRight(), cells.bottomRight(),
                              cells.bottomLeft(), cells.topLeft()};
    for (const QPoint& c : corners)
        ClickAt(model, c * px);
}

void PlaceStation(TPlanModel& model, QPoint plan)
{
    model.SetDrawingMode(dmAddBaseStation);
    model.MouseMove(Qt::NoButton, Qt::NoModifier, plan - QPoint(40, 40));
    ClickAt(model, plan);
}

// The plan's own writer, through the file as the project saves it.
QByteArray SavedPlan(TPlanModel& model, const QString& name)
{
    const QString path = QDir(FuzzScratchFolder()).filePath(name);
    model.SaveToFile(path);
    QFile file(path);
    FuzzCheck(file.open(QIODevice::ReadOnly), "a saved plan file opens");
    return file.readAll();
}

} // namespace

std::vector<QByteArray> FuzzSeeds()
{
    std::vector<QByteArray> seeds;
    {
        auto empty = NewModel();
        seeds.push_back(SavedPlan(*empty, QStringLiteral("empty.GRD")));
    }
    auto model = NewModel();
    Outline(*model, dmGrid, QRect(QPoint(1, 1), QPoint(20, 15)));
    Outline(*model, dmBoundary, QRect(QPoint(5, 5), QPoint(8, 8)));
    seeds.push_back(SavedPlan(*model, QStringLiteral("outlines.GRD")));
    Outline(*model, dmBoundary, QRect(QPoint(12, 3), QPoint(14, 10)));
    PlaceStation(*model, QPoint(120, 120));
    PlaceStation(*model, QPoint(300, 200));
    PlaceStation(*model, QPoint(250, 260));
    model->SetDrawingMode(dmMoveBaseStation);
    seeds.push_back(SavedPlan(*model, QStringLiteral("stations.GRD")));
    // An obstacle left open while drawing is stored too.
    model->SetDrawingMode(dmBoundary);
    ClickAt(*model, QPoint(2 * 20, 12 * 20));
    ClickAt(*model, QPoint(4 * 20, 12 * 20));
    seeds.push_back(SavedPlan(*model, QStringLiteral("open.GRD")));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    auto model = NewModel();
    Outline(*model, dmGrid, QRect(QPoint(1, 1), QPoint(6, 5)));
    const QByteArray before = model->SaveToBytes();
    if (!ReadPlanFromBytes(*model, bytes)) {
        // Nothing of the file stays: the editor's plan is as it was, and the
        // editor goes on working, also after a reset.
        FuzzCheck(model->SaveToBytes() == before, "a failed read leaves the plan as it was");
        Use(*model);
        model->ResetComponent();
        Use(*model);
        return 0;
    }
    Use(*model);

    // After one read the plan holds what a save writes; from then on a file
    // reads back unchanged.
    const QByteArray first = model->SaveToBytes();
    FuzzCheck(PlanLimitError(*model).isEmpty(), "a plan that was read can be written");
    auto again = NewModel();
    FuzzCheck(ReadPlanFromBytes(*again, first), "a plan written by the program reads back");
    FuzzCheck(again->SaveToBytes() == first, "a plan reads back unchanged");
    return 0;
}
