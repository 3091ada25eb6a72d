#pragma once

// The background picture a project lists. A project travels without its
// picture now and then (a USB stick, a mail without the attachment, a
// picture damaged on the way); the plan, the stations and the settings are
// the planner's work and must open all the same. So a picture that cannot be
// shown is reported once, naming the file, and the project opens without it;
// its next save lists no picture, or the one Load Image sets.

#include <QString>

#include <functional>

// Why the picture at `path` cannot be a project's background, as the one
// message the planner sees; "" when it looks readable. Checked before the
// picture is loaded, so that a picture refused for its size is told once.
QString ProjectPictureProblem(const QString& path);

// The message for a listed picture that looked readable but whose data could
// not be decoded.
QString ProjectPictureDamagedText(const QString& path);

// Loads the picture through `load` (the plan editor's LoadBkImage); "" when
// it is shown, else the message to give.
QString LoadProjectPicture(const QString& path, const std::function<bool(const QString&)>& load);

inline const QString ProjectPictureCaption = QStringLiteral("KESTA");
