/*
 * Lets assistive technology read the editor's text through Qt's accessibility interfaces, and
 * tells it of changes to text, caret and selection. Readers count UTF-16 units over the whole
 * text, a line break being one unit, while the model counts lines and bytes; a cache of line
 * starts, filled only as far as asked, translates between the two. The accessible object answers
 * queries from the live model, and the text teller follows the model's edits, trims the cache and
 * sends the events. Replacing must come before an edit and Replaced after it, because the old text
 * can be read only beforehand.
 */
#include "EditorAccessible.h"

#include "CustomEditor.h"
#include "TextEdit.h"

#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// A character past the first plane takes a surrogate pair, so U+1F600 counts as two units.
qsizetype unitsOf(char32_t code) { return code > 0xFFFF ? 2 : 1; }

// The length of a line's bytes in UTF-16 units.
qsizetype unitsOf(std::string_view bytes, const TextCodec& codec)
{
    const bool plain = codec.OneCellPerByte() // a byte is one character of the first plane
        || std::all_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
    // Byte count and unit count agree here, so the line need not be decoded.
    if (plain)
        return static_cast<qsizetype>(bytes.size());
    qsizetype units = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        // The walk ends only because each decoded length is at least one; a codec that gave zero
        // for a bad byte would hang here, and in the two loops below.
        const DecodedChar c = codec.Decode(bytes, at);
        units += unitsOf(c.code);
        at += static_cast<std::size_t>(c.length);
    }
    return units;
}

QString decoded(std::string_view bytes, const TextCodec& codec)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t at = 0; at < bytes.size();) {
        const DecodedChar c = codec.Decode(bytes, at);
        text.append(QChar::fromUcs4(c.code));
        at += static_cast<std::size_t>(c.length);
    }
    return text;
}

// The byte of `bytes` where the character holding UTF-16 unit `units` starts.
int byteAtUnits(std::string_view bytes, qsizetype units, const TextCodec& codec)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        const DecodedChar c = codec.Decode(bytes, at);
        // In UTF-8, "a", U+1F600, "b" with unit 2: "a" leaves 1, the pair leaves -1, so the walk
        // stops at byte 1, where the pair starts. Unit 3 gives byte 5, the "b".
        units -= unitsOf(c.code);
        if (units < 0)
            break;
        at += static_cast<std::size_t>(c.length);
    }
    return static_cast<int>(at);
}

QTextBoundaryFinder::BoundaryType finderKind(QAccessible::TextBoundaryType type)
{
    switch (type) {
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    // Line, paragraph and whole-text requests are answered in textAtOffset before this is asked,
    // so what falls through here is read by user-perceived character.
    default:
        return QTextBoundaryFinder::Grapheme;
    }
}

// Keeps no text or offsets of its own: const queries may still lengthen the line start cache,
// which belongs to the editor's teller.
class EditorAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit EditorAccessible(TCustomEditor* editor)
        : QAccessibleWidget(editor, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes the text interface lies at another address than
        // the object, and the caller gets a bare void pointer.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Named as set, else by the window it is in (a document's caption).
    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(kind);
        // The search starts at the editor itself and takes the nearest title. "[*]" is Qt's
        // placeholder for the modified mark and would otherwise be read aloud.
        for (const QWidget* holder = widget(); holder; holder = holder->parentWidget())
            if (!holder->windowTitle().isEmpty())
                return QString(holder->windowTitle()).remove(QStringLiteral("[*]"));
        return {};
    }

    QAccessible::State state() const override
    {
        QAccessible::State shown = QAccessibleWidget::state();
        shown.multiLine = true;
        shown.selectableText = true;
        shown.readOnly = model().ReadOnly();
        shown.editable = !model().ReadOnly();
        return shown;
    }

    int characterCount() const override { return starts().Count(model()); }
    int cursorPosition() const override { return offsetOf(model().Caret()); }
    void setCursorPosition(int position) override { editor().Model().SetCaret(posOf(position)); }

    int selectionCount() const override { return model().SelectionPresent() ? 1 : 0; }

    void selection(int index, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (index != 0 || !model().SelectionPresent())
            return;
        const Selection shown { model().Anchor(), model().Caret(), model().SelectionModeNow() };
        // Whole lines include the break after the last one, so the end is the start of the next
        // line. With lines "ab", "cd", "ef" and the first two selected, the range is 0 to 6. The
        // text's last line has no break, so there the end is the character count.
        if (shown.mode == SelectionMode::Line) {
            const auto [first, last] = lineRange(shown);
            *startOffset = offsetOf({ first, 0 });
            *endOffset = last + 1 < model().Lines().Count() ? offsetOf({ last + 1, 0 }) : characterCount();
            return;
        }
        // A column block is told as the stream between its corners.
        const auto [from, to] = streamRange(model().Lines(), shown);
        *startOffset = offsetOf(from);
        *endOffset = offsetOf(to);
    }

    // There is one selection at most, so adding one replaces what was selected.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int index) override
    {
        // This removes the selection only as long as SetCaret drops it even when the caret stays
        // where it is.
        if (index == 0)
            editor().Model().SetCaret(model().Caret());
    }
    void setSelection(int index, int startOffset, int endOffset) override
    {
        if (index == 0)
            editor().Model().Select(posOf(startOffset), posOf(endOffset));
    }

    QString text(int startOffset, int endOffset) const override
    {
        // A negative end means the end of the text.
        const int end = endOffset < 0 ? characterCount() : endOffset;
        const int start = std::max(startOffset, 0);
        if (start >= end)
            return {};
        const int first = starts().LineAt(model(), start);
        // The end is exclusive, so the last line is that of the character before it. In "ab",
        // "cd", the range 1 to 4 joins "ab\ncd" and cuts out "b\nc".
        const int last = starts().LineAt(model(), end - 1);
        QString pieces;
        for (int line = first; line <= last; ++line)
            pieces += lineText(line);
        return pieces.mid(start - starts().StartOf(model(), first), end - start);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = -1;
        if (type == QAccessible::NoBoundary) {
            *startOffset = 0;
            *endOffset = characterCount();
            return text(0, *endOffset);
        }
        if (offset == -2) // the caret's, as the bridge asks for it
            offset = cursorPosition();
        if (offset < 0)
            return {};
        const int line = starts().LineAt(model(), offset);
        const int lineStart = starts().StartOf(model(), line);
        QString shown = lineText(line);
        // The size includes the break, so an offset on a break still belongs to its line. The
        // offset just after the last character gets no text and the range -1, -1.
        if (offset >= lineStart + shown.size()) // past the end of the text
            return {};
        // A line of the model is a paragraph too, so both requests get the whole line with its
        // break.
        if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary) {
            *startOffset = lineStart;
            *endOffset = lineStart + static_cast<int>(shown.size());
            return shown;
        }
        // The finder sees one line only, so a word or a sentence never runs on into the next line.
        QTextBoundaryFinder finder(finderKind(type), shown);
        finder.setPosition(offset - lineStart);
        // An offset on a boundary starts its own piece; otherwise the piece starts at the boundary
        // before it. In "ab cd", word offset 4 goes back to 3 and on to 5, which gives "cd". The
        // finder returns -1 where it has no boundary, and the line's own ends stand in.
        const qsizetype at = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
        const qsizetype next = finder.toNextBoundary();
        const qsizetype from = std::max<qsizetype>(at, 0);
        const qsizetype to = next < 0 ? shown.size() : next;
        *startOffset = lineStart + static_cast<int>(from);
        *endOffset = lineStart + static_cast<int>(to);
        return shown.mid(from, to - from);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset, int* endOffset) const override
    {
        int start = 0;
        int end = 0;
        textAtOffset(offset == -2 ? cursorPosition() : offset, type, &start, &end);
        if (type == QAccessible::NoBoundary || start <= 0) {
            *startOffset = *endOffset = -1;
            return {};
        }
        // The piece before is the one that holds the character just left of this piece. For words
        // in "ab cd" at offset 4, the piece starts at 3, so offset 2 is asked for and the space
        // comes back.
        return textAtOffset(start - 1, type, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset, int* endOffset) const override
    {
        int start = 0;
        int end = 0;
        textAtOffset(offset == -2 ? cursorPosition() : offset, type, &start, &end);
        if (type == QAccessible::NoBoundary || end < 0) {
            *startOffset = *endOffset = -1;
            return {};
        }
        // The end is exclusive, so it is already the first offset of the next piece, on the next
        // line if this one is used up.
        return textAtOffset(end, type, startOffset, endOffset);
    }

    QRect characterRect(int offset) const override
    {
        const QPoint origin = editor().CellOrigin(posOf(offset));
        const QPoint global = editor().viewport()->mapToGlobal(origin);
        return { global, QSize(editor().Cells().Width(), editor().Cells().Height()) };
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = editor().viewport()->mapFromGlobal(point);
        // PosAt clamps to the nearest place in the text, so a point outside the view has to be
        // turned away first.
        if (!editor().viewport()->rect().contains(local))
            return -1;
        return offsetOf(editor().PosAt(local));
    }

    void scrollToSubstring(int startIndex, int /*endIndex*/) override
    {
        const int line = posOf(startIndex).line;
        const int shownLines = std::max(editor().viewport()->height() / std::max(editor().Cells().Height(), 1), 1);
        // A line already in view stays where it is; another is brought to the top.
        if (line < model().TopLine() || line >= model().TopLine() + shownLines)
            editor().Model().SetTopLine(line);
    }

    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    // The cast holds because the factory makes this object for a TCustomEditor only.
    TCustomEditor& editor() const { return *static_cast<TCustomEditor*>(widget()); }
    const EditorModel& model() const { return editor().Model(); }

    // A line's text with the break that ends it, when another line follows.
    QString lineText(int line) const
    {
        QString shown = decoded(model().Lines().Line(line), model().Codec());
        if (line + 1 < model().Lines().Count())
            shown += u'\n';
        return shown;
    }

    int offsetOf(TextPos pos) const { return starts().OffsetOf(model(), pos); }
    TextPos posOf(int offset) const { return starts().PosOf(model(), offset); }
    LineStarts& starts() const { return editor().AccessibleText().Starts(); }
};

QAccessibleInterface* editorInterface(const QString& /*className*/, QObject* object)
{
    // The editor has no meta-object of its own: it is asked for as its base.
    if (auto* editor = dynamic_cast<TCustomEditor*>(object))
        return new EditorAccessible(editor);
    // A null answer leaves the object to Qt's other factories.
    return nullptr;
}

QAccessibleTextInterface* textOf(TCustomEditor& editor)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&editor);
    return face ? face->textInterface() : nullptr;
}

// What one operation tells in full, in bytes of text and in changes. Past it
// (a paste of megabytes, a load of a big file, a replace all of thousands)
// one update without the text says that the text changed, and the reader
// fetches what it needs.
constexpr std::size_t kFullBytes = std::size_t { 64 } << 10;
constexpr int kFullChanges = 256;

// The events below go through this pair, so replacing it redirects them and the test of whether
// anybody listens.
AccessibleEventSink sink { &QAccessible::isActive, &QAccessible::updateAccessibility };

} // namespace

int LineStarts::LineAt(const EditorModel& model, int offset)
{
    follow(model);
    const LineBuffer& lines = model.Lines();
    while (static_cast<int>(starts_.size()) < lines.Count() && starts_.back() <= offset)
        extend(model);
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return std::max(static_cast<int>(after - starts_.begin()) - 1, 0);
}

// The line must exist: the loop reads the lines before it to reach its start.
int LineStarts::StartOf(const EditorModel& model, int line)
{
    follow(model);
    while (static_cast<int>(starts_.size()) <= line)
        extend(model);
    return starts_[static_cast<std::size_t>(line)];
}

// Needs the start of the last line, so the first call after a load measures the whole text; later
// ones measure the last line and whatever an edit has cut from the cache.
int LineStarts::Count(const EditorModel& model)
{
    const int last = model.Lines().Count() - 1;
    return StartOf(model, last) + static_cast<int>(unitsOf(model.Lines().Line(last), model.Codec()));
}

int LineStarts::OffsetOf(const EditorModel& model, TextPos pos)
{
    const TextPos place = clampToLine(model.Lines(), pos);
    const std::string_view bytes = model.Lines().Line(place.line).substr(0, static_cast<std::size_t>(place.byte));
    // Only the bytes before the place are measured. With a line start of 3 and a UTF-8 line "éa",
    // byte 2 gives offset 4.
    return StartOf(model, place.line) + static_cast<int>(unitsOf(bytes, model.Codec()));
}

// An offset on a line's break gives the end of that line, and one inside a surrogate pair gives
// the start of its character.
TextPos LineStarts::PosOf(const EditorModel& model, int offset)
{
    // Past the end, byteAtUnits stops at the last line's end.
    const int from = std::max(offset, 0);
    const int line = LineAt(model, from);
    const std::string_view bytes = model.Lines().Line(line);
    return { line, byteAtUnits(bytes, from - StartOf(model, line), model.Codec()) };
}

void LineStarts::ChangedFrom(int line)
{
    // The start of the changed line stays: only what follows it moves.
    if (static_cast<int>(starts_.size()) > line + 1)
        starts_.resize(static_cast<std::size_t>(line) + 1);
}

void LineStarts::follow(const EditorModel& model)
{
    // The same bytes may make another number of units in another encoding, so a change of encoding
    // starts the cache over. Edits are not noticed here; they must come through ChangedFrom or
    // Clear.
    if (encoding_ == model.EncodingNow() && !starts_.empty())
        return;
    encoding_ = model.EncodingNow();
    starts_.assign(1, 0);
}

void LineStarts::extend(const EditorModel& model)
{
    const int line = static_cast<int>(starts_.size()) - 1;
    // The added one is the line's break, matching the single newline that lineText appends. It is
    // right only for a line that another follows.
    const auto units = unitsOf(model.Lines().Line(line), model.Codec()) + 1;
    starts_.push_back(starts_.back() + static_cast<int>(units));
}

// Returns the former sink, so that the caller can put it back.
AccessibleEventSink setAccessibleEventSink(AccessibleEventSink replacement) { return std::exchange(sink, replacement); }

void installEditorAccessible()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(editorInterface); });
}

void tellCaretMoved(TCustomEditor& editor)
{
    // Asked first, because working out the caret's offset may measure all lines above it.
    if (!sink.listening())
        return;
    if (QAccessibleTextInterface* text = textOf(editor)) {
        QAccessibleTextCursorEvent moved(&editor, text->cursorPosition());
        sink.send(&moved);
    }
}

void tellSelectionChanged(TCustomEditor& editor)
{
    if (!sink.listening())
        return;
    if (QAccessibleTextInterface* text = textOf(editor)) {
        // Without a selection the event carries an empty range at the caret, which tells the
        // reader that the former selection is gone.
        int start = text->cursorPosition();
        int end = start;
        if (text->selectionCount() > 0)
            text->selection(0, &start, &end);
        QAccessibleTextSelectionEvent changed(&editor, start, end);
        sink.send(&changed);
    }
}

EditorTextTeller::EditorTextTeller(TCustomEditor& editor)
    : editor_(editor)
{
    startOperation();
    // The editor's model must be built before this object and outlive it, as it is used here and
    // again in the destructor.
    editor_.Model().AddTextObserver(*this);
}

EditorTextTeller::~EditorTextTeller() { editor_.Model().RemoveTextObserver(*this); }

void EditorTextTeller::Replacing(TextPos from, TextPos to) noexcept
{
    // Left empty when nobody listens, which makes Replaced and Reset send nothing for this change.
    removing_.reset();
    if (!sink.listening())
        return;
    try {
        const EditorModel& model = editor_.Model();
        // The offset stays good after the edit, since the text before it does not move. An
        // exception must not leave this noexcept function, or the program would end.
        removing_ = Removal { starts_.OffsetOf(model, from), fullText(model, from, to) };
    } catch (...) { // out of memory: the change goes untold
    }
}

void EditorTextTeller::Replaced(TextPos from, TextPos /*to*/, std::string_view exact, LineBreak /*lastBreak*/) noexcept
{
    // Done even when nobody listens, or later queries would use old starts, and before the event
    // goes out, since a reader may ask for text while handling it.
    starts_.ChangedFrom(from.line);
    if (!removing_)
        return;
    try {
        tell(removing_->position, removing_->text, fullText(exact));
    } catch (...) {
    }
    removing_.reset();
}

void EditorTextTeller::Committed() noexcept { startOperation(); }

void EditorTextTeller::Reset() noexcept
{
    starts_.Clear();
    // A replacement announced but ended by a reset is told as one change from offset 0 to the
    // whole new text.
    if (removing_) {
        const EditorModel& model = editor_.Model();
        const int last = model.Lines().Count() - 1;
        try {
            tell(0, removing_->text, fullText(model, {}, { last, static_cast<int>(model.Lines().Line(last).size()) }));
        } catch (...) {
        }
        removing_.reset();
    }
    // Comes last, so that the text told above still counts against the share of the operation that
    // is ending.
    startOperation();
}

// The text from `from` to `to`, when what is left of the operation's share holds it.
std::optional<QString> EditorTextTeller::fullText(const EditorModel& model, TextPos from, TextPos to)
{
    std::size_t bytes = 0;
    // Sizes are added up before any text is gathered, and the loop stops once the share is passed,
    // so a huge range costs little to refuse. From byte 1 of "abc" to byte 2 of the next line
    // counts 3 bytes, break included, and then 2.
    for (int line = from.line; line <= to.line && bytes <= fullBytesLeft_; ++line) {
        const std::size_t length = model.Lines().Line(line).size();
        const std::size_t begin = line == from.line ? std::min(static_cast<std::size_t>(from.byte), length) : 0;
        const std::size_t end = line == to.line ? std::min(static_cast<std::size_t>(to.byte), length) : length + 1;
        // The inner minimum keeps the unsigned difference from wrapping when the begin lies past
        // the end.
        bytes += end - std::min(begin, end);
    }
    if (bytes > fullBytesLeft_)
        return std::nullopt;
    return fullText(textBetween(model.Lines(), from, to));
}

std::optional<QString> EditorTextTeller::fullText(std::string_view exact)
{
    if (exact.size() > fullBytesLeft_)
        return std::nullopt;
    // The share is charged in raw bytes, and only for text that fits. Removed and inserted text
    // draw on it together: after 40 KB removed, 30 KB inserted no longer fits in 64 KB.
    fullBytesLeft_ -= exact.size();
    return decoded(normalizeBreaks(exact), editor_.Model().Codec());
}

void EditorTextTeller::tell(int position, const std::optional<QString>& removed, const std::optional<QString>& inserted)
{
    if (toldInShort_ || (removed && inserted && removed->isEmpty() && inserted->isEmpty()))
        return;
    // An absent text means it was too long, while an empty one means nothing was removed or
    // inserted. The count drops only when both texts are there: 256 changes are told in full, and
    // the next one cuts the operation short.
    if (!removed || !inserted || --fullChangesLeft_ < 0) {
        toldInShort_ = true; // the rest of the operation with it
        QAccessibleTextUpdateEvent changed(&editor_, position, {}, {});
        sink.send(&changed);
    } else if (removed->isEmpty()) {
        QAccessibleTextInsertEvent changed(&editor_, position, *inserted);
        sink.send(&changed);
    } else if (inserted->isEmpty()) {
        QAccessibleTextRemoveEvent changed(&editor_, position, *removed);
        sink.send(&changed);
    } else {
        QAccessibleTextUpdateEvent changed(&editor_, position, *removed, *inserted);
        sink.send(&changed);
    }
}

// Runs at construction, at each commit and after a reset, so the limits hold for an operation as a
// whole and not for each replacement in it.
void EditorTextTeller::startOperation()
{
    fullBytesLeft_ = kFullBytes;
    fullChangesLeft_ = kFullChanges;
    toldInShort_ = false;
}
