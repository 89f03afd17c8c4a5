/*
 * Fills the table that leads from a language to its members on the main window and the colour
 * dialog, so that code can work on any language through slotOf.
 */
#include "LanguageSlots.h"

#include "HtmlSyn.h"
#include "JavaSyn.h"
#include "LanguageFacts.h"
#include "PerlSyn.h"
#include "colorf.h"
#include "mainf.h"

// `sample` is a function because a returned pointer may convert to its base class, which a pointer
// to member cannot.
constexpr std::array<LanguageSlot, 3> kLanguageSlots = { {
    { Language::Html, &TMainForm::html_syn, &TMainForm::html_hl, &TMainForm::html_l, &TMainForm::ApplyHtmlStyle,
        &TColorForm::html_list, [](const TColorForm& f) -> TCustomHighlighter* { return f.h_c; }, &TColorForm::html_color },
    { Language::Java, &TMainForm::java_syn, &TMainForm::java_hl, &TMainForm::java_l, &TMainForm::ApplyJavaStyle,
        &TColorForm::java_list, [](const TColorForm& f) -> TCustomHighlighter* { return f.j_c; }, &TColorForm::java_color },
    { Language::Perl, &TMainForm::perl_syn, &TMainForm::perl_hl, &TMainForm::perl_l, &TMainForm::ApplyPerlStyle,
        &TColorForm::perl_list, [](const TColorForm& f) -> TCustomHighlighter* { return f.p_c; }, &TColorForm::perl_color },
} };

// slotOf uses the language's value as an index, so a row out of order would pick another
// language's members; the build stops instead.
static_assert([] {
    for (std::size_t i = 0; i < kLanguages.size(); ++i)
        if (kLanguageSlots[i].language != kLanguages[i].language)
            return false;
    return true;
}(),
    "the slots follow the order of the languages");
