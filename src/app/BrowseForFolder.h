#pragma once

// The folder picker component used by the save dialog: a folder chooser with
// the caption, starting folder and flags kept between uses, and the chosen
// path returned with or without a final separator.

#include <QFileDialog>
#include <QObject>
#include <QString>

#include <functional>

class TBrowseForFolder : public QObject
{
    Q_OBJECT

public:
    // Flag bits of the classic shell folder browser that have a meaning here.
    static constexpr quint32 bifReturnOnlyFsDirs = 0x0001;
    static constexpr quint32 bifDontGoBelowDomain = 0x0002;
    static constexpr quint32 bifStatusText = 0x0004;
    static constexpr quint32 bifNoNewFolderButton = 0x0200;
    static constexpr quint32 bifNoTranslateTargets = 0x0400;
    static constexpr quint32 bifBrowseIncludeFiles = 0x4000;
    static constexpr quint32 DefaultFlags =
        bifReturnOnlyFsDirs | bifDontGoBelowDomain | bifStatusText;
    // Texts are cut to what the classic 260-character buffers held.
    static constexpr int MaxTextLength = 259;

    using TPicker = std::function<QString(QWidget* owner, const QString& caption,
                                          const QString& directory, QFileDialog::Options options)>;

    explicit TBrowseForFolder(QObject* parent = nullptr);

    // Shows the picker; false when the user cancelled.
    bool Execute();

    QString GetFolderSelected() const { return FFolderSelected; }
    bool GetLastSlash() const { return FLastSlash; }
    void SetLastSlash(bool value);
    QString GetDialogTitle() const { return FDialogTitle; }
    void SetDialogTitle(const QString& value);
    QString GetCaption() const { return FCaption; }
    void SetCaption(const QString& value);
    QString GetDefaultDir() const { return FDefaultDirectory; }
    void SetDefaultDir(const QString& value);
    quint32 GetFlags() const { return FFlags; }
    void SetFlags(quint32 value);

    // The dialog options that stand for the shell flags.
    static QFileDialog::Options OptionsFromFlags(quint32 flags);
    // The chosen path with the final separator added or removed as asked.
    // The file-system root keeps its separator: without it, it names nothing.
    static QString ApplyLastSlash(const QString& path, bool lastSlash);

    // The window the picker belongs to; observed, not owned.
    QWidget* Owner = nullptr;
    // QFileDialog::getExistingDirectory unless replaced (tests).
    TPicker Picker;

private:
    QString FFolderSelected;
    bool FLastSlash = false;
    QString FDialogTitle;
    QString FCaption;
    QString FDefaultDirectory;
    quint32 FFlags = DefaultFlags;
};
