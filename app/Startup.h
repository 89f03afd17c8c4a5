#pragma once
// The program's windows as it starts them: the main window, then the dialogs it
// shows, then the files named on the command line, then the documents whose
// unsaved changes an earlier run kept, when the user recovers them.

#include "FileToOpen.h"

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class TMainForm;

// The main window, shown, owning the colour dialog and the About box, with
// `files` opened as "All formats" opens them: paths as the system spells them
// (the command line's bytes), or as Qt gives them. An error in opening them is
// shown in the standard error box.
std::unique_ptr<TMainForm> startTintpad(const std::vector<FileToOpen>& files);
std::unique_ptr<TMainForm> startTintpad(const QStringList& files);
