/*
 * Puts up the main window with its dialogs, then opens the files and offers recovery, each step
 * under a guard of its own. The QStringList form only turns its names into system paths and calls
 * the other.
 */
#include "Startup.h"

#include "Commands.h"
#include "Dialogs.h"
#include "Recovery.h"
#include "aboutf.h"
#include "colorf.h"
#include "mainf.h"

std::unique_ptr<TMainForm> startTintpad(const std::vector<FileToOpen>& files)
{
    auto mainForm = std::make_unique<TMainForm>();
    auto* colorForm = new TColorForm(mainForm.get());
    mainForm->SetColorForm(colorForm);
    auto* aboutForm = new TAboutForm(mainForm.get());
    mainForm->SetAboutForm(aboutForm);
    mainForm->show();
    // As any command: an error ends the opening, is shown, and the program goes on.
    if (!files.empty())
        runGuarded([&] { mainForm->OpenPaths(files, TMainForm::kAllFormats); });
    // Guarded apart from the opening, so an error there still leaves recovery offered.
    runGuarded([&] { offerRecovery(*mainForm); });
    return mainForm;
}

std::unique_ptr<TMainForm> startTintpad(const QStringList& files)
{
    const std::vector<std::string> paths = systemPathsOf(files);
    return startTintpad(std::vector<FileToOpen>(paths.begin(), paths.end()));
}
