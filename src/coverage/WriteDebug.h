#pragma once

// One line of the activity log: the date (system short format), two spaces,
// the time (system long format), " : ", the message. The file is opened for
// the one line and closed again, so it can be read while the program runs.

#include <QString>

// Creates or truncates the file when createNew is set, appends otherwise.
// Returns false when the file cannot be opened or written (appending to a
// file that does not exist counts as a failure, as creating one is reserved
// for the start of a log); the caller decides whether that matters, so a lost
// log line never takes the editor down.
bool WriteDebug(const QString& message, const QString& fileName, bool createNew);

// The line as written, without the line break.
QString FormatDebugLine(const QString& message);
