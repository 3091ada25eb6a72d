#pragma once

// Where the program keeps its catalogue and working files ("Data").
//
// A build tree (or any installation whose program folder is writable) uses
// <program folder>/Data. Otherwise Data goes under the user's application-data
// folder and is seeded with a copy of the files shipped in the program's Data
// folder (files already there are never overwritten).
//
// Everyone asks LocateDataFolder (or receives its answer); tests pass their own
// folders instead of the process-wide ones.

#include <QString>

// The program folder and user folder of the running process:
// QCoreApplication::applicationDirPath() and QStandardPaths::AppDataLocation.
QString DefaultProgramFolder();
QString DefaultUserDataFolder();

// The Data folder to use, created when missing; empty when neither place can
// be made usable.
QString LocateDataFolder(const QString& programFolder, const QString& userDataFolder);
QString LocateDataFolder();

// Copies every file of `shippedFolder` that `dataFolder` lacks; false when a
// copy failed.
bool SeedDataFolder(const QString& shippedFolder, const QString& dataFolder);
