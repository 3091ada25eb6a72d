// A mouse move of the plan editor in dmAddBaseStation: 200 placed stations on
// a 4000 x 3000 plan, the preview station recomputed with them, and the
// 1280 x 800 view repainted into the off-screen image, as the editor does on
// every move. The baseline makes the same move and rebuilds the covered
// regions from scratch with QRegion, as a port on Qt's own regions would.

#include "EditorWorkload.h"

#include "coverage/PlanModel.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegion>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kStations = 200;
const QSize kView(1280, 800);

struct EditorScene
{
    TPlanModel model;
    QImage view{kView, QImage::Format_ARGB32_Premultiplied};
    QRegion validQ;
    std::vector<QPoint> moves;

    EditorScene()
    {
        model.SetPxSide(20);
        model.SetGridEnabled(true);
        model.SetGridColor(0x00808080);
        model.SetAreaMinBrush(QBrush(QColor(0, 0, 255), Qt::DiagCrossPattern));
        model.CreateWnd();
        model.SetPicture(editorbench::Picture());
        model.SetClientSize(kView);
        model.SetDefaultRays(144, 187);
        QRandomGenerator random(4000);
        editorbench::DrawPlan(model, kStations, random);
        validQ = model.ValidRegion().toQRegion();

        model.SetScrollPos(1400, 1100);
        model.HostRepaintNow = [this] {
            QPainter painter(&view);
            model.PaintView(painter);
        };
        for (int i = 0; i < 64; ++i)
            moves.emplace_back(100 + int(random.bounded(1080)), 100 + int(random.bounded(600)));
    }

    // The covered regions of all stations and the preview, from scratch.
    void RebuildWithQRegion()
    {
        QRegion unionQ, overlapQ, internalQ;
        auto add = [&](const TMyBaseStation& s) {
            const TStationExtent o = s.Extent(s.OuterRay());
            const TStationExtent n = s.Extent(s.InnerRay());
            const QRegion outer =
                QRegion(o.Left, o.Top, o.Right - o.Left, o.Bottom - o.Top, QRegion::Ellipse)
                    .intersected(validQ);
            const QRegion inner =
                QRegion(n.Left, n.Top, n.Right - n.Left, n.Bottom - n.Top, QRegion::Ellipse)
                    .intersected(validQ);
            overlapQ += outer.intersected(unionQ);
            unionQ += outer;
            internalQ += inner;
        };
        const TMyBaseStationList& list = model.BaseStations();
        for (int i = 0; i < list.GetItemsCount(); ++i)
            add(*list.GetItemAt(i));
        add(model.PreviewStation());
        benchmark::DoNotOptimize(unionQ.rectCount() + overlapQ.rectCount() + internalQ.rectCount());
    }
};

EditorScene& Scene()
{
    static std::unique_ptr<EditorScene> scene = std::make_unique<EditorScene>();
    return *scene;
}

void EditorAddModeMove(benchmark::State& state)
{
    EditorScene& scene = Scene();
    std::size_t i = 0;
    for (auto _ : state) {
        scene.model.MouseMove(Qt::NoButton, Qt::NoModifier, scene.moves[i++ % scene.moves.size()]);
        benchmark::DoNotOptimize(scene.view.constBits());
    }
}

void EditorAddModeMove_QRegionBaseline(benchmark::State& state)
{
    EditorScene& scene = Scene();
    std::size_t i = 0;
    for (auto _ : state) {
        scene.model.MouseMove(Qt::NoButton, Qt::NoModifier, scene.moves[i++ % scene.moves.size()]);
        scene.RebuildWithQRegion();
        benchmark::DoNotOptimize(scene.view.constBits());
    }
}

} // namespace

BENCHMARK(EditorAddModeMove)->Unit(benchmark::kMillisecond);
BENCHMARK(EditorAddModeMove_QRegionBaseline)->Unit(benchmark::kMillisecond);
