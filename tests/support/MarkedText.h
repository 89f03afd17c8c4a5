#pragma once
// A document written as one string with its caret "|" and its selection's
// anchor "^" in place, so that a table of cases shows text, caret and selection at once.

#include "EditorModel.h"

#include <span>
#include <string>
#include <string_view>

// Loads `marked` into the model; without a "^" nothing is selected.
void loadMarked(EditorModel& model, std::string_view marked);

// Sets `options` and `mode`, loads `before` and runs `commands` on it.
void runMarked(EditorModel& model, std::string_view before, std::span<const TEditorCommand> commands, unsigned options,
    SelectionMode mode);

// The model's text with its markers; "~" fills the gap to a caret or anchor
// beyond its line's end.
std::string marked(const EditorModel& model);
