#include "app/BrowseForFolder.h"

#include <QDir>

TBrowseForFolder::TBrowseForFolder(QObject* parent)
    : QObject(parent), Picker([](QWidget* owner, const QString& caption, const QString& directory,
                                 QFileDialog::Options options) {
          return QFileDialog::getExistingDirectory(owner, caption, directory, options);
      })
{}

void TBrowseForFolder::SetLastSlash(bool value)
{
    if (value != FLastSlash)
        FLastSlash = value;
}

void TBrowseForFolder::SetDialogTitle(const QString& value)
{
    if (value != FDialogTitle)
        FDialogTitle = value;
}

void TBrowseForFolder::SetCaption(const QString& value)
{
    if (value != FCaption)
        FCaption = value;
}

void TBrowseForFolder::SetDefaultDir(const QString& value)
{
    if (value != FDefaultDirectory)
        FDefaultDirectory = value;
}

void TBrowseForFolder::SetFlags(quint32 value)
{
    if (value != FFlags)
        FFlags = value;
}

QFileDialog::Options TBrowseForFolder::OptionsFromFlags(quint32 flags)
{
    QFileDialog::Options options;
    if (!(flags & bifBrowseIncludeFiles))
        options |= QFileDialog::ShowDirsOnly;
    if (flags & bifNoNewFolderButton)
        options |= QFileDialog::ReadOnly;
    if (flags & bifNoTranslateTargets)
        options |= QFileDialog::DontResolveSymlinks;
    return options;
}

QString TBrowseForFolder::ApplyLastSlash(const QString& path, bool lastSlash)
{
    QString result = QDir::toNativeSeparators(path);
    const QChar separator = QDir::separator();
    if (lastSlash) {
        if (!result.endsWith(separator))
            result += separator;
    } else if (result.endsWith(separator) && result.size() > 1) {
        result.chop(1);
    }
    return result;
}

bool TBrowseForFolder::Execute()
{
    FFolderSelected.clear();
    // The display-name text has no place in this picker; it is kept for callers.
    const QString caption = FCaption.left(MaxTextLength);
    const QString directory = FDefaultDirectory.left(MaxTextLength);
    if (!Picker)
        return false;
    const QString chosen = Picker(Owner, caption, directory, OptionsFromFlags(FFlags));
    if (chosen.isEmpty())
        return false;
    FFolderSelected = ApplyLastSlash(chosen, FLastSlash);
    return true;
}
