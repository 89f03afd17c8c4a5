// Options' view items: line numbers and the font for every document, the
// active document's zoom.

#include "mainf.h"

#include "CustomEditor.h"
#include "edf.h"

#include <QFontDialog>

// Both values come from the window's own state, so callers change that first.
void TMainForm::applyView(TEditForm& document) const
{
    document.edit_hl->setFont(editorFont_);
    document.edit_hl->SetLineNumbers(LineNumbers1->isChecked());
}

void TMainForm::LineNumbers1Click()
{
    for (TEditForm* document : Documents())
        applyView(*document);
    writeViewSettings();
}

void TMainForm::Font1Click()
{
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, editorFont_, this, QString(), QFontDialog::MonospacedFonts);
    // After a cancelled dialog the returned font is dropped and the settings are not written.
    if (chosen)
        SetEditorFont(font);
}

void TMainForm::SetEditorFont(const QFont& font)
{
    // Set before the rest: applyView and writeViewSettings read this field, not the parameter.
    editorFont_ = font;
    for (TEditForm* document : Documents())
        applyView(*document);
    writeViewSettings();
}

void TMainForm::zoomActiveDocument(int steps)
{
    // 1 and -1 are passed on as steps, 0 resets; the other documents and the settings stay
    // untouched.
    if (TEditForm* document = ActiveDocument())
        steps ? document->edit_hl->Zoom(steps) : document->edit_hl->ResetZoom();
}

void TMainForm::ZoomIn1Click() { zoomActiveDocument(1); }
void TMainForm::ZoomOut1Click() { zoomActiveDocument(-1); }
void TMainForm::ZoomReset1Click() { zoomActiveDocument(0); }
