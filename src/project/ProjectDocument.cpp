/*
 * Opens a project by walking the entries of its project file and acting on each one's kind, and
 * saves one by staging all its files in a single TSaveBatch. A failed step ends either function
 * with false and a message, except that a picture which does not load is only noted in the
 * document. On saving, the project file is staged last and one Commit puts everything in place in
 * the order of staging; the working table is removed only after that.
 */
#include "project/ProjectDocument.h"

#include "coverage/PlanFile.h"
#include "coverage/PlanModel.h"
#include "plan/SafeSave.h"
#include "project/ProjectFile.h"
#include "project/ProjectPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool Fail(QString* message, const QString& text)
{
    if (message)
        *message = text;
    return false;
}

} // namespace

bool OpenProjectDocument(const QString& projectFile, TPlanModel& plan, TProjectDocument& document,
                         QString* message)
{
    TProjectFile project;
    const TProjectFileStatus status = ReadProjectFile(projectFile, project);
    if (status != TProjectFileStatus::Ok)
        return Fail(message, ProjectFileMessage(status, projectFile));

    // Filled in place of the caller's document, which therefore keeps its old content on an early
    // return. The plan has no such copy: what was read into it before a failure stays there.
    TProjectDocument result;
    result.Folder = project.Folder;
    for (const TProjectEntry& entry : project.Entries) {
        switch (entry.Kind) {
        case TProjectEntryKind::NetSettings: {
            QString error;
            bool complete = false;
            if (!ReadNetSettingsFile(entry.Path, result.NetSettings, &error, &complete))
                return Fail(message, error + QStringLiteral(": ") + entry.Path);
            break;
        }
        case TProjectEntryKind::Plan:
            if (!plan.ReadFromFile(entry.Path))
                return Fail(message, UnableToOpenProject + QStringLiteral(": ") + entry.Path +
                                         QStringLiteral(": ") + plan.LastReadError());
            break;
        case TProjectEntryKind::PartList:
            // Only the presence of a part list is noted; the table itself is not opened here.
            result.HasPartList = true;
            break;
        case TProjectEntryKind::Picture: {
            // Uses the settings read so far, so the .NST entry must come before the picture in the
            // project file; ProjectFileBytes writes them in that order.
            const bool transparent = result.NetSettings.TransparentBackground != 0;
            const QString problem = LoadProjectPicture(entry.Path, [&](const QString& file) {
                return plan.LoadBkImage(file, transparent);
            });
            // With several picture entries, the last one that loads gives ImagePath and clears an
            // earlier problem; of failures in a row, the first reason is kept.
            if (problem.isEmpty()) {
                result.ImagePath = entry.Path;
                result.PictureProblem.clear();
            } else if (result.PictureProblem.isEmpty()) {
                result.PictureProblem = problem;
            }
            break;
        }
        case TProjectEntryKind::Other:
            break;
        }
    }
    document = std::move(result);
    return true;
}

bool SaveProjectDocument(const QString& folder, TPlanModel& plan, const TProjectDocument& document,
                         const QString& workingTable, QString* message)
{
    if (!QDir().mkpath(folder))
        return Fail(message, QStringLiteral("Unable to create the project folder"));
    const QString name = ProjectName(folder);
    const QString pictureExtension =
        document.ImagePath.isEmpty() ? QString() : ProjectPictureExtension(document.ImagePath);
    // Also decides at the end whether the working table is removed, so it is removed only if it
    // was staged.
    const bool movePartList =
        document.HasPartList && !workingTable.isEmpty() && QFileInfo::exists(workingTable);

    TSaveBatch batch;
    QString error;
    if (!batch.Add(ProjectFilePath(folder, QStringLiteral(".NST")),
                   NetSettingsToBytes(document.NetSettings), &error))
        return Fail(message, NetSettingsWriteError + QStringLiteral(": ") + error);
    if (!batch.Add(ProjectFilePath(folder, QStringLiteral(".GRD")), plan.SaveToBytes(), &error))
        return Fail(message, QStringLiteral("Cannot write the plan file: ") + error);
    if (!document.ImagePath.isEmpty() &&
        !StageProjectPicture(batch, document.ImagePath, plan.GetPicture(),
                             ProjectFilePath(folder, pictureExtension), &error))
        return Fail(message, error);
    if (movePartList &&
        !batch.AddCopy(workingTable, ProjectFilePath(folder, QStringLiteral(".DB")), &error))
        return Fail(message, error);
    // HasPartList, not movePartList, decides on the .DB line: a table already in the folder stays
    // listed when there is no working copy to move in.
    if (!batch.Add(ProjectFilePath(folder, QStringLiteral(".KVD")),
                   ProjectFileBytes(name, document.HasPartList, pictureExtension), &error))
        return Fail(message, error);
    // Until here only temporary files were written, and a return above drops them with the batch;
    // the project's existing files change from this call on.
    if (!batch.Commit(&error))
        return Fail(message, error);
    // The table is in the project now; the working copy would only be
    // rebuilt by the next part list.
    if (movePartList)
        QFile::remove(workingTable);
    return true;
}
