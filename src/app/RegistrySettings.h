#pragma once

// The user's working environment kept between runs: window placement, the
// recently saved projects, the measure unit, the side tool bars shown and the
// flag that says the performance table was imported once. Every value is a
// string under its own name in the "Vantorix" / "Toverlin" settings store.
//
// The QSettings object is handed in (tests use an INI file of their own); the
// program uses OpenUserSettings(). Nothing here opens a message box: errors go
// to OnError so that the caller decides how to show them.

#include "plan/MeasureUnit.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QSettings;
class QWidget;

// Window placement as stored: frame position and size, in pixels.
struct TWindowPlacement
{
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;

    friend bool operator==(const TWindowPlacement&, const TWindowPlacement&) = default;
};

// What ReadWindowSettings found.
struct TWindowSettings
{
    // Empty when the store could not be opened: the design-time placement stays.
    std::optional<TWindowPlacement> Placement;
    // Empty when "WindowState" is empty: the design-time state stays.
    std::optional<bool> Maximized;
    QStringList RecentFiles;
    MEASUREUNIT MeasureUnit = muMetres;
};

// What ReadToolBarSettings found; an empty value leaves the tool bar as it is.
struct TToolBarSettings
{
    std::optional<bool> GridBar;
    std::optional<bool> SettingBar;
    std::optional<bool> ClearBar;
    std::optional<bool> ViewBar;
};

// What WriteSettings stores.
struct TSavedSettings
{
    TWindowPlacement Placement;
    bool Maximized = false;
    QStringList RecentFiles;
    MEASUREUNIT MeasureUnit = muMetres;
    bool GridBar = true;
    bool SettingBar = true;
    bool ClearBar = true;
    bool ViewBar = true;
};

class TRegistrySettings
{
public:
    using TMessageEvent = std::function<void(const QString& text, const QString& caption)>;

    static constexpr int MaxRecentFiles = 10;
    // Without a stored placement the window takes this share (in percent)
    // of the screen's available area, centred on it. (The classic window
    // opened at 614 x 486, where the tool bars overflow.)
    static constexpr int DefaultScreenPercent = 80;

    explicit TRegistrySettings(QSettings& settings);

    // The user's own store: organisation "Vantorix", application "Toverlin".
    static std::unique_ptr<QSettings> OpenUserSettings();

    // The centred window of default size in a screen's available area.
    static TWindowPlacement DefaultPlacement(const QRect& available);

    // Placement, window state, recent list, measure unit; then, when
    // "ImportData" is empty or "0", runs OnImportPerformanceTable and stores
    // "ImportData" = "1" whatever the import's outcome.
    TWindowSettings ReadWindowSettings(const QRect& available);
    TToolBarSettings ReadToolBarSettings();
    // Everything but "ImportData". False when the store could not be written.
    bool WriteSettings(const TSavedSettings& values);

    // Raised for a store that cannot be opened and for malformed values.
    TMessageEvent OnError;
    std::function<void()> OnImportPerformanceTable;

private:
    bool OpenKey();
    // The value's text; "" when missing. A value that is not a string is
    // reported and read as "".
    QString ReadString(const QString& name);
    // Empty for an empty value and for one that is not an integer (reported).
    std::optional<int> ReadInteger(const QString& name);
    void ReportError(const QString& text);

    QSettings& FSettings;
};

// Puts the window where the settings say (placement, then maximised state).
void ApplyWindowSettings(QWidget& window, const TWindowSettings& settings);

// The window's placement and state as WriteSettings wants them.
void CaptureWindowSettings(const QWidget& window, TSavedSettings& values);

// Every save puts the project file at the top of the recent list unless the
// list already holds it (compared without regard to case; it then keeps its place).
void AddRecentFile(QStringList& recentFiles, const QString& projectFile);
