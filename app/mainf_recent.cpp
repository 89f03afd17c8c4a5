// File → Recent files: the last files opened or saved, kept in the settings.

#include "mainf.h"

#include "Commands.h"

#include <QMenu>

namespace {

const QString kRecentFiles = QStringLiteral("&Recent files");
const QString kClearList = QStringLiteral("&Clear list");

} // namespace

// Before Exit, set apart from it. Choosing a file that is gone is not offered:
// it could only fail; its entry stays for when it is back.
void TMainForm::createRecentFilesMenu()
{
    Recentfiles1 = new QMenu(kRecentFiles, File1);
    File1->insertMenu(Exit1, Recentfiles1);
    File1->insertSeparator(Exit1);
    Recentfiles1->addSeparator();
    Clearlist1 = Recentfiles1->addAction(kClearList);
    connect(Clearlist1, &QAction::triggered, this, guarded(&TMainForm::Clearlist1Click));
    connect(Recentfiles1, &QMenu::aboutToShow, this, &TMainForm::Recentfiles1Click);
}

void TMainForm::Recentfiles1Click()
{
    for (QAction* entry : recentEntries_)
        delete entry;
    recentEntries_.clear();
    QAction* const separator = Recentfiles1->actions().front();
    for (const RecentFiles::Entry& file : recentFiles_.Entries()) {
        auto* entry = new QAction(file.caption, Recentfiles1);
        entry->setEnabled(file.present);
        connect(entry, &QAction::triggered, this, [this, path = file.path] {
            runGuarded([&] { OpenPaths({ path }, kAllFormats); });
        });
        Recentfiles1->insertAction(separator, entry);
        recentEntries_.push_back(entry);
    }
    separator->setVisible(!recentEntries_.empty());
    Clearlist1->setEnabled(!recentEntries_.empty());
}

void TMainForm::Clearlist1Click()
{
    recentFiles_.Clear();
    recentFiles_.Store();
}

void TMainForm::RememberFile(const std::string& path)
{
    recentFiles_.Add(path);
    recentFiles_.Store();
}
