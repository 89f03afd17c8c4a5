#pragma once
// Key bindings: a key with its modifiers, and the editor command it runs.

#include "EditorCommands.h"

#include <QKeyCombination>

#include <optional>
#include <vector>

struct TKeystroke {
    QKeyCombination key;
    TEditorCommand command;
};

using TKeystrokes = std::vector<TKeystroke>;

// The document window's 76 bindings.
TKeystrokes defaultKeystrokes();

// The command bound to `key`; keypad keys count as their main-keyboard twins, and
// a shifted digit as its digit.
std::optional<TEditorCommand> commandFor(const TKeystrokes& keystrokes, QKeyCombination key);
