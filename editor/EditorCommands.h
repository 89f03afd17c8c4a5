#pragma once
// The commands the keys of the editor are bound to, as data: the widget maps a
// key to one of these and the model runs it (EditorModel::ExecuteCommand).

#include <cstdint>

// clang-format off
enum class TEditorCommand : std::uint8_t {
    ecNone,
    ecChar, // the typed character comes with the command
    ecUp, ecSelUp, ecScrollUp,
    ecDown, ecSelDown, ecScrollDown,
    ecLeft, ecSelLeft, ecWordLeft, ecSelWordLeft,
    ecRight, ecSelRight, ecWordRight, ecSelWordRight,
    ecPageDown, ecSelPageDown, ecPageBottom, ecSelPageBottom,
    ecPageUp, ecSelPageUp, ecPageTop, ecSelPageTop,
    ecLineStart, ecSelLineStart, ecEditorTop, ecSelEditorTop,
    ecLineEnd, ecSelLineEnd, ecEditorBottom, ecSelEditorBottom,
    ecToggleMode,
    ecCopy, ecCut, ecPaste,
    ecDeleteChar, ecDeleteLastChar, ecDeleteLastWord, ecDeleteWord, ecDeleteLine, ecDeleteEOL,
    ecUndo, ecRedo,
    ecLineBreak, ecInsertLine,
    ecSelectAll,
    ecBlockIndent, ecBlockUnindent,
    ecGotoMarker0, ecGotoMarker1, ecGotoMarker2, ecGotoMarker3, ecGotoMarker4,
    ecGotoMarker5, ecGotoMarker6, ecGotoMarker7, ecGotoMarker8, ecGotoMarker9,
    ecSetMarker0, ecSetMarker1, ecSetMarker2, ecSetMarker3, ecSetMarker4,
    ecSetMarker5, ecSetMarker6, ecSetMarker7, ecSetMarker8, ecSetMarker9,
    ecNormalSelect, ecColumnSelect, ecLineSelect,
    ecMatchBracket, ecSelMatchBracket,
};
// clang-format on
