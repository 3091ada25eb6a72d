#pragma once

// The names the program gives the application object. The application name
// ("KESTA") names the user's data and runtime folders. No display name is
// set: Qt appends a display name to the caption of every window ("Save
// Project - ..."), and the captions are the program's own texts.
void SetApplicationIdentity();

inline constexpr char ApplicationName[] = "KESTA";
