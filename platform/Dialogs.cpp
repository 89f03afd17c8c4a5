/*
 * Sends the program's dialogs through one replaceable service. Each Execute hands its own dialog
 * object to dialogService() and copies the answer into its fields only when there is one. The
 * installed service and the owner window are shared by the whole program.
 */
#include "Dialogs.h"

#include "QtDialogs.h"

#include <QPointer>
#include <QWidget>

namespace {
DialogService* installed = nullptr;
// A QPointer turns null when its window is destroyed, so dialogOwner() then returns null, not a
// dangling pointer.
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

bool TFileDialog::take(const std::optional<FileChoice>& choice)
{
    // An empty file list counts as a cancel, which also keeps first() from running on an empty
    // list.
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
