#pragma once
// What assistive technology is told of an editor: its name, its text, the
// caret and the selection. Offsets count as QString does (UTF-16 units), a
// line break as one character; a query reads only the lines it needs.

class TCustomEditor;

// Gives every editor its interface; the editor installs it, once.
void installEditorAccessible();

// Tells the screen reader, when one listens, where the caret and the selection are now.
void tellCaretMoved(TCustomEditor& editor);
void tellSelectionChanged(TCustomEditor& editor);
