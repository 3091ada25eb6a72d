#pragma once

// The pictures of the main window's tool buttons and area edits. Common
// commands (new, open, save, print, undo, delete, zoom) take the desktop's
// icon theme where it has them; everything else, and every icon the theme
// lacks, is painted here so that no button is ever blank.

#include <QIcon>
#include <QString>

// A picture by its name ("perimeter", "station", "zoomin", ...). An unknown
// name still gives a visible picture.
QIcon ToolBarIcon(const QString& name);

// The painted picture alone (no theme), side x side pixels.
QPixmap PaintedToolBarPicture(const QString& name, int side);
