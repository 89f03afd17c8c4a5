#pragma once
// What assistive technology is told of an editor: its name, its text, the
// caret and the selection, and what each change of the text inserted and
// removed. Offsets count as QString does (UTF-16 units), a line break as one
// character; a query reads only the lines it needs.

#include "TextCodec.h"
#include "TextObserver.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

class EditorModel;
class QAccessibleEvent;
class TCustomEditor;

// Gives every editor its interface; the editor installs it, once.
void installEditorAccessible();

// Where the events go: to the screen reader while one listens
// (QAccessible::isActive()); a test gives its own to record them. Returns the
// one before.
struct AccessibleEventSink {
    bool (*listening)();
    void (*send)(QAccessibleEvent* event);
};
AccessibleEventSink setAccessibleEventSink(AccessibleEventSink replacement);

// Tells the screen reader, when one listens, where the caret and the selection are now.
void tellCaretMoved(TCustomEditor& editor);
void tellSelectionChanged(TCustomEditor& editor);

// Where each line starts, worked out from the first line only as far as a
// query needs; a change keeps the starts of the lines before it.
class LineStarts {
public:
    // The line holding `offset` (a line break belongs to the line it ends).
    int LineAt(const EditorModel& model, int offset);
    int StartOf(const EditorModel& model, int line);
    int Count(const EditorModel& model);
    int OffsetOf(const EditorModel& model, TextPos pos);
    TextPos PosOf(const EditorModel& model, int offset); // inside a character: at its start

    // The text changed from `line` on.
    void ChangedFrom(int line);
    void Clear() { starts_.clear(); }

private:
    void follow(const EditorModel& model);
    void extend(const EditorModel& model);

    std::vector<int> starts_;
    Encoding encoding_ = Encoding::Utf8;
};

// Follows an editor's text from its construction to its destruction: keeps
// where its lines start and, while assistive technology listens, tells it
// what each change inserted and removed.
class EditorTextTeller final : public TextObserver {
public:
    explicit EditorTextTeller(TCustomEditor& editor);
    ~EditorTextTeller();
    EditorTextTeller(const EditorTextTeller&) = delete;
    EditorTextTeller& operator=(const EditorTextTeller&) = delete;

    LineStarts& Starts() { return starts_; }

    void Replacing(TextPos from, TextPos to) noexcept override;
    void Replaced(TextPos from, TextPos to, std::string_view exact, LineBreak lastBreak) noexcept override;
    void Committed() noexcept override;
    void Reset() noexcept override;

private:
    struct Removal {
        int position = 0;
        std::optional<QString> text; // none: too long to tell in full
    };
    std::optional<QString> fullText(const EditorModel& model, TextPos from, TextPos to);
    std::optional<QString> fullText(std::string_view exact);
    void tell(int position, const std::optional<QString>& removed, const std::optional<QString>& inserted);
    void startOperation();

    TCustomEditor& editor_;
    LineStarts starts_;
    std::optional<Removal> removing_; // between Replacing and Replaced, while listened to
    std::size_t fullBytesLeft_ = 0;
    int fullChangesLeft_ = 0;
    bool toldInShort_ = false;
};
