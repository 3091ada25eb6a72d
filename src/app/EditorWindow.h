#pragma once

// A simple window around the plan editor, until the main window exists: one
// button per drawing mode, zoom, undo, delete and a background picture, and
// the areas in the status bar.

#include <QMainWindow>

class QActionGroup;
class QLabel;
class QMenu;
class TGridPanel;

class TEditorWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit TEditorWindow(QWidget* parent = nullptr);

    TGridPanel* GridPanel() const { return FGridPanel; }

private:
    void ShowAreas();
    void LoadImage();

    TGridPanel* FGridPanel = nullptr;
    QActionGroup* FModes = nullptr;
    QLabel* FAreas = nullptr;
    QLabel* FCursor = nullptr;
};
