/*
 * Loads and saves the program's environment as text values in a QSettings store, and moves window
 * geometry between that store and a live widget. Reads go through OpenKey, then ReadString and
 * ReadInteger, which turn missing or malformed values into empty results so that a default can
 * apply. At start-up ReadWindowSettings feeds ApplyWindowSettings; for saving,
 * CaptureWindowSettings fills the placement and state that WriteSettings stores. The QSettings
 * object is held by reference and must outlive the TRegistrySettings.
 */
#include "app/RegistrySettings.h"

#include <QSettings>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

const QString KeyOpenError = u"Error opening registry Key .."_s;
const QString ErrorCaption = u"Error"_s;
const QString ImportDataName = u"ImportData"_s;
const QString WindowStateName = u"WindowState"_s;
const QString NormalState = u"wsNormal"_s;
const QString MaximizedState = u"wsMaximized"_s;

// Index 0 gives "LRU0"; with MaxRecentFiles at 10 the last name is "LRU9".
QString RecentName(int index)
{
    return u"LRU"_s + QString::number(index);
}

QString StoredPosition(int value)
{
    // Negative coordinates are stored as "0", so -8 becomes "0". This also keeps a real position
    // of -1 from being read back as the "not stored" mark.
    return QString::number(value < 0 ? 0 : value);
}

QString StoredFlag(bool shown)
{
    return shown ? u"1"_s : u"0"_s;
}

} // namespace

TRegistrySettings::TRegistrySettings(QSettings& settings) : FSettings(settings) {}

std::unique_ptr<QSettings> TRegistrySettings::OpenUserSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, u"Vantorix"_s,
                                       u"Toverlin"_s);
}

TWindowPlacement TRegistrySettings::DefaultPlacement(const QRect& available)
{
    TWindowPlacement placement;
    // Multiplying before dividing keeps the integer percentage exact to the pixel. An available
    // area of 1920 x 1040 at (0, 0) gives 1536 x 832, placed at Left 192 and Top 104. Adding
    // left() and top() keeps the window on a screen whose area does not start at the origin.
    placement.Width = available.width() * DefaultScreenPercent / 100;
    placement.Height = available.height() * DefaultScreenPercent / 100;
    placement.Left = available.left() + (available.width() - placement.Width) / 2;
    placement.Top = available.top() + (available.height() - placement.Height) / 2;
    return placement;
}

void TRegistrySettings::ReportError(const QString& text)
{
    if (OnError)
        OnError(text, ErrorCaption);
}

bool TRegistrySettings::OpenKey()
{
    // QSettings keeps its error status once one is met, so after a failure later calls on the same
    // object are refused here as well.
    if (FSettings.status() == QSettings::NoError)
        return true;
    ReportError(KeyOpenError);
    return false;
}

QString TRegistrySettings::ReadString(const QString& name)
{
    const QVariant value = FSettings.value(name);
    // A missing value is normal, as on a first run, and is not reported.
    if (!value.isValid())
        return {};
    if (value.typeId() != QMetaType::QString) {
        ReportError(u"Invalid data type for '"_s + name + u"'"_s);
        return {};
    }
    return value.toString();
}

std::optional<int> TRegistrySettings::ReadInteger(const QString& name)
{
    const QString text = ReadString(name);
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    // Base 10 is fixed, so "010" reads as 10 and "0x10" is reported as malformed.
    const int value = text.toInt(&ok, 10);
    if (!ok) {
        ReportError(u"'"_s + text + u"' is not a valid integer value"_s);
        return std::nullopt;
    }
    return value;
}

TWindowSettings TRegistrySettings::ReadWindowSettings(const QRect& available)
{
    TWindowSettings result;
    // On failure the optionals stay empty, the recent list is empty, and the import below is not
    // started.
    if (!OpenKey())
        return result;

    // -1 marks "not stored": a window is placed from the store only when all
    // four values are there, otherwise it opens centred at the default size.
    TWindowPlacement placement{-1, -1, -1, -1};
    if (const auto v = ReadInteger(u"Top"_s))
        placement.Top = *v;
    if (const auto v = ReadInteger(u"Left"_s))
        placement.Left = *v;
    if (const auto v = ReadInteger(u"Width"_s))
        placement.Width = *v;
    if (const auto v = ReadInteger(u"Height"_s))
        placement.Height = *v;
    // One missing or malformed value discards the other three, so a half-stored placement is never
    // mixed with defaults.
    if (placement.Top == -1 || placement.Left == -1 || placement.Width == -1 ||
        placement.Height == -1)
        placement = DefaultPlacement(available);
    result.Placement = placement;

    const QString state = ReadString(WindowStateName);
    // Any text other than "wsNormal" counts as maximised, not just "wsMaximized".
    if (!state.isEmpty())
        result.Maximized = state != NormalState;

    for (int i = 0; i < MaxRecentFiles; ++i) {
        const QString file = ReadString(RecentName(i));
        // The list ends at the first gap: with LRU0, LRU1 and LRU3 stored, two files are returned.
        if (file.isEmpty())
            break;
        result.RecentFiles.append(file);
    }

    // Half-metres come only from a project's own settings, never from here.
    const int unit = ReadInteger(u"MeasureUnit"_s).value_or(muMetres);
    // Any number other than that of muYards, known or not, falls back to metres.
    result.MeasureUnit = unit == muYards ? muYards : muMetres;

    const QString imported = ReadString(ImportDataName);
    // A value of the wrong type reads as empty and so also starts the import. The flag is written
    // after the callback returns, and even when no callback is set, so the callback must be
    // assigned before this method is called.
    if (imported.isEmpty() || imported == u"0"_s) {
        if (OnImportPerformanceTable)
            OnImportPerformanceTable();
        FSettings.setValue(ImportDataName, u"1"_s);
        // Written out at once, so the import is not repeated if the program ends without saving
        // its settings.
        FSettings.sync();
    }
    return result;
}

TToolBarSettings TRegistrySettings::ReadToolBarSettings()
{
    TToolBarSettings result;
    if (!OpenKey())
        return result;
    // Any non-zero integer means shown. A missing or malformed value stays empty rather than
    // becoming false, which keeps "unknown" apart from "hidden".
    const auto shown = [this](const QString& name) -> std::optional<bool> {
        if (const auto v = ReadInteger(name))
            return *v != 0;
        return std::nullopt;
    };
    result.GridBar = shown(u"GridBar"_s);
    result.SettingBar = shown(u"SettingBar"_s);
    result.ClearBar = shown(u"ClearBar"_s);
    result.ViewBar = shown(u"ViewBar"_s);
    return result;
}

bool TRegistrySettings::WriteSettings(const TSavedSettings& values)
{
    if (!OpenKey())
        return false;
    FSettings.setValue(u"Top"_s, StoredPosition(values.Placement.Top));
    FSettings.setValue(u"Left"_s, StoredPosition(values.Placement.Left));
    FSettings.setValue(u"Width"_s, StoredPosition(values.Placement.Width));
    FSettings.setValue(u"Height"_s, StoredPosition(values.Placement.Height));
    FSettings.setValue(WindowStateName, values.Maximized ? MaximizedState : NormalState);
    // AddRecentFile puts new entries in front, so cutting the list at ten drops those at its end.
    const int recentCount = std::min<int>(values.RecentFiles.size(), MaxRecentFiles);
    for (int i = 0; i < recentCount; ++i)
        FSettings.setValue(RecentName(i), values.RecentFiles.at(i));
    // The enum's number is what gets stored, so renumbering MEASUREUNIT would change the meaning
    // of values already saved.
    FSettings.setValue(u"MeasureUnit"_s, QString::number(int(values.MeasureUnit)));
    FSettings.setValue(u"GridBar"_s, StoredFlag(values.GridBar));
    FSettings.setValue(u"SettingBar"_s, StoredFlag(values.SettingBar));
    FSettings.setValue(u"ClearBar"_s, StoredFlag(values.ClearBar));
    FSettings.setValue(u"ViewBar"_s, StoredFlag(values.ViewBar));
    // setValue may only cache the change; sync forces the write, so the status checked next covers
    // it.
    FSettings.sync();
    if (FSettings.status() != QSettings::NoError) {
        ReportError(KeyOpenError);
        return false;
    }
    return true;
}

void ApplyWindowSettings(QWidget& window, const TWindowSettings& settings)
{
    if (settings.Placement) {
        // move() places the frame while resize() sets the size without it. CaptureWindowSettings
        // reads the same pair, x()/y() and width()/height(), so a save and restore does not make
        // the window grow.
        window.move(settings.Placement->Left, settings.Placement->Top);
        window.resize(settings.Placement->Width, settings.Placement->Height);
    }
    if (settings.Maximized) {
        // Only the maximised and minimised bits are replaced; others, such as full screen, are
        // carried over. The state comes after the geometry, so a maximised window has the stored
        // placement to return to.
        const Qt::WindowStates others =
            window.windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized);
        window.setWindowState(*settings.Maximized ? others | Qt::WindowMaximized : others);
    }
}

void CaptureWindowSettings(const QWidget& window, TSavedSettings& values)
{
    values.Placement.Left = window.x();
    values.Placement.Top = window.y();
    values.Placement.Width = window.width();
    values.Placement.Height = window.height();
    // A minimised or full-screen window is stored as maximised.
    const Qt::WindowStates state =
        window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen);
    values.Maximized = state != Qt::WindowNoState;
}

void AddRecentFile(QStringList& recentFiles, const QString& projectFile)
{
    // The list itself is not trimmed: an eleventh file makes it eleven long, and WriteSettings
    // leaves the last one out.
    if (!recentFiles.contains(projectFile, Qt::CaseInsensitive))
        recentFiles.prepend(projectFile);
}
