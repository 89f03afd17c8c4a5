#pragma once
// What the journal tests share: seeded random edits of a model, a text as its
// file's bytes, and journals found and recovered as a new program would.

#include "EditorModel.h"
#include "Journal.h"

#include <random>
#include <string>
#include <string_view>
#include <vector>

// A text with every kind of line break, a tab and a UTF-8 character.
inline constexpr std::string_view kMixedText = "first\r\n\tsecond \xC3\xA9\nthird\rfourth";

// One random edit, as a user makes them: typing, breaking and deleting at a
// random place, selecting and replacing, pasting lines or a column block,
// deleting a line, undo and redo.
void randomEdit(EditorModel& model, std::mt19937& random);

// The bytes of the lines as saved: byte-order mark, every line and its break.
std::string fileBytes(const LineBuffer& lines, bool byteOrderMark = false);
inline std::string fileBytes(const EditorModel& model) { return fileBytes(model.Lines(), model.HasByteOrderMark()); }

// The journals of `folder` that nobody holds, as a program starting now finds them.
std::vector<FoundJournal> takeJournals(const std::string& folder);
// The one journal of `folder`, recovered; fails the test when there is not exactly one.
RecoveredText recoverOnly(const std::string& folder);
// The names in `folder` that end in `suffix`.
std::vector<std::string> filesEndingIn(const std::string& folder, std::string_view suffix);

// The bytes of a loaded or recovered text as saved.
std::string fileBytes(const LoadedText& text);
