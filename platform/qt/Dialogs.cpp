/*
 * Sends dialog requests to one replaceable service and converts paths between the bytes the system
 * uses and the text Qt shows. Each Execute passes its own struct as the presets and stores the
 * answer only when there is one, so a cancelled dialog keeps its earlier values. The installed
 * service and the owner window are shared by the whole program and are not owned here.
 */
#include "Dialogs.h"

#include "QtDialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <dirent.h>

namespace {
DialogService* installed = nullptr;
// Turns null by itself when the window is destroyed, so dialogOwner() cannot return a dangling
// pointer.
QPointer<QWidget> owner;
}

DialogService& dialogService()
{
    static QtDialogService qtDialogs;
    return installed ? *installed : qtDialogs;
}

void setDialogService(DialogService* service)
{
    installed = service;
}

void setDialogOwner(QWidget* window)
{
    owner = window;
}

QWidget* dialogOwner()
{
    return owner;
}

namespace {

// The entry of `folder` that `name` shows, or `name` encoded when there is no
// single one.
std::string entryShownAs(const std::string& folder, const QString& name)
{
    std::string encoded = QFile::encodeName(name).toStdString();
    // Only a name with a replacement mark can have lost bytes, so other names skip the folder
    // search.
    if (!name.contains(QChar::ReplacementCharacter))
        return encoded;
    DIR* entries = ::opendir(folder.c_str());
    if (!entries)
        return encoded;
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string found = entry->d_name;
        // An exact spelling beats entries that merely look the same, whatever was collected before
        // it.
        if (found == encoded) {
            matches = { found };
            break;
        }
        if (QFile::decodeName(found.c_str()) == name)
            matches.push_back(found);
    }
    ::closedir(entries);
    return matches.size() == 1 ? matches.front() : encoded;
}

} // namespace

std::string systemPathOf(const QString& shown)
{
    std::string path;
    const QStringList names = shown.split(u'/');
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            path += '/';
        // The part already converted is the folder to search, so parents must be resolved first.
        // "/a/b" splits into "", "a" and "b", looked up in ".", "/" and "/a/".
        path += entryShownAs(path.empty() ? std::string(".") : path, names[i]);
    }
    return path;
}

std::vector<std::string> systemPathsOf(const QStringList& shown)
{
    std::vector<std::string> paths;
    for (const QString& path : shown)
        paths.push_back(systemPathOf(path));
    return paths;
}

QString shownPathOf(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

QString shownFileNameOf(const std::string& path) { return QFileInfo(shownPathOf(path)).fileName(); }

bool TFileDialog::take(const std::optional<FileChoice>& choice)
{
    // A choice without files counts as cancelled, which also keeps Files.first() valid.
    if (!choice || choice->files.isEmpty())
        return false;
    Files = choice->files;
    FileName = Files.first();
    FilterIndex = choice->filterIndex;
    return true;
}

bool TOpenDialog::Execute(QWidget* parent)
{
    return take(dialogService().ExecuteOpen(parent, *this));
}

bool TSaveDialog::Execute(QWidget* parent)
{
    return take(dialogService().ExecuteSave(parent, *this));
}

bool TPrintDialog::Execute(QWidget* parent, QPrinter& printer)
{
    const std::optional<int> copies = dialogService().ExecutePrint(parent, *this, printer);
    if (copies)
        Copies = *copies;
    return copies.has_value();
}
