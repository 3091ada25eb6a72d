#include "app/EditorWindow.h"

#include "coverage/ui/GridPanel.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

namespace {

// The plan editor as the main window sets it up: 20-pixel cells, a grey
// grid, hatched areas, default rays of 144 and 187 pixels.
void SetUpGridPanel(TGridPanel& panel)
{
    panel.SetPxSide(20);
    panel.SetGridColor(0x00808080);
    panel.SetGridEnabled(true);
    panel.SetAreaMinBrush(QBrush(QColor(0, 0, 255), Qt::DiagCrossPattern));
    panel.SetPerimeterPen(QPen(QColor(0, 128, 255), 2));
    panel.SetImageIndex(31);
    panel.CreateWnd();
    panel.SetDefaultRays(144, 187);
}

} // namespace

TEditorWindow::TEditorWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("KESTA"));
    FGridPanel = new TGridPanel(this);
    SetUpGridPanel(*FGridPanel);
    setCentralWidget(FGridPanel);

    QToolBar* tools = addToolBar(QStringLiteral("Edit"));
    FModes = new QActionGroup(this);
    const struct
    {
        const char* caption;
        TDrawingMode mode;
    } modes[] = {{"Perimeter", dmGrid},
                 {"Obstacle", dmBoundary},
                 {"Add Station", dmAddBaseStation},
                 {"Edit", dmMoveBaseStation}};
    for (const auto& m : modes) {
        QAction* action = tools->addAction(QString::fromLatin1(m.caption));
        action->setCheckable(true);
        action->setChecked(m.mode == FGridPanel->GetDrawingMode());
        FModes->addAction(action);
        const TDrawingMode mode = m.mode;
        connect(action, &QAction::triggered, this,
                [this, mode] { FGridPanel->SetDrawingMode(mode); });
    }
    tools->addSeparator();
    connect(tools->addAction(QStringLiteral("Undo")), &QAction::triggered, this,
            [this] { FGridPanel->Undo(); });
    connect(tools->addAction(QStringLiteral("Delete")), &QAction::triggered, this, [this] {
        TGridElementType type = etBaseStation;
        int id = -1;
        FGridPanel->DeleteSelection(type, id);
    });
    tools->addSeparator();
    connect(tools->addAction(QStringLiteral("Zoom in")), &QAction::triggered, this,
            [this] { FGridPanel->Zoom(2); });
    connect(tools->addAction(QStringLiteral("Zoom out")), &QAction::triggered, this,
            [this] { FGridPanel->Zoom(-2); });
    connect(tools->addAction(QStringLiteral("No zoom")), &QAction::triggered, this,
            [this] { FGridPanel->ResetZoom(); });
    connect(tools->addAction(QStringLiteral("Load Image")), &QAction::triggered, this,
            [this] { LoadImage(); });

    // The editor's popup menus.
    auto* stationMenu = new QMenu(this);
    connect(stationMenu->addAction(QStringLiteral("Delete")), &QAction::triggered, this, [this] {
        TGridElementType type = etBaseStation;
        int id = -1;
        FGridPanel->DeleteSelection(type, id);
    });
    auto* gridMenu = new QMenu(this);
    connect(gridMenu->addAction(QStringLiteral("Zoom in")), &QAction::triggered, this,
            [this] { FGridPanel->Zoom(2); });
    connect(gridMenu->addAction(QStringLiteral("Zoom out")), &QAction::triggered, this,
            [this] { FGridPanel->Zoom(-2); });
    connect(gridMenu->addAction(QStringLiteral("Show or Hide the Grid")), &QAction::triggered, this,
            [this] { FGridPanel->SetGridEnabled(!FGridPanel->GridEnabled()); });
    auto* outlineMenu = new QMenu(this);
    connect(outlineMenu->addAction(QStringLiteral("Delete")), &QAction::triggered, this, [this] {
        TGridElementType type = etBaseStation;
        int id = -1;
        FGridPanel->DeleteSelection(type, id);
    });
    FGridPanel->BaseStationPopupMenu = stationMenu;
    FGridPanel->GridPopupMenu = gridMenu;
    FGridPanel->PerimeterPopupMenu = outlineMenu;
    FGridPanel->BoundaryPopupMenu = outlineMenu;

    FAreas = new QLabel(this);
    FCursor = new QLabel(this);
    statusBar()->addWidget(FCursor);
    statusBar()->addWidget(FAreas, 1);

    // A closed outline or a placed station leads to the edit mode, as in the
    // main window.
    auto toEdit = [this] {
        FGridPanel->SetDrawingMode(dmMoveBaseStation);
        FModes->actions().at(dmMoveBaseStation)->setChecked(true);
    };
    connect(FGridPanel, &TGridPanel::OnClosePerimeter, this, toEdit);
    connect(FGridPanel, &TGridPanel::OnCloseBond, this, toEdit);
    connect(FGridPanel, &TGridPanel::OnChangeCoveredArea, this, [this] { ShowAreas(); });
    connect(FGridPanel, &TGridPanel::OnCurXY, this, [this](int x, int y, int) {
        FCursor->setText(QStringLiteral("%1, %2").arg(x).arg(y));
    });
    resize(1024, 768);
}

void TEditorWindow::ShowAreas()
{
    if (FGridPanel->GetCurrentZoom() > 1)
        return;
    double inner = 0;
    double outer = 0;
    double overlap = 0;
    const double plan = FGridPanel->GetPixelArea();
    FGridPanel->CoveredPixelArea(inner, outer, overlap);
    FAreas->setText(QStringLiteral("Plan %1   Min %2   Max %3   Overlap %4 cells")
                        .arg(plan, 0, 'f', 2)
                        .arg(inner, 0, 'f', 2)
                        .arg(outer, 0, 'f', 2)
                        .arg(overlap, 0, 'f', 2));
}

void TEditorWindow::LoadImage()
{
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Load Image"), QString(),
                                     QStringLiteral("Pictures (*.bmp *.jpg *.jpeg *.png)"));
    if (!file.isEmpty())
        FGridPanel->LoadBkImage(file, false);
}
