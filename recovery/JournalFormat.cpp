/*
 * Turns facts, snapshots and replacements into framed, hashed records and reads them back. The
 * append functions share appendRecord, which lets a lambda write the payload and then completes
 * the frame around it. Reading goes the other way: recordAt checks a frame, decode picks the
 * decoder by kind, and Payload takes the fields off in the order they were put. A field must
 * therefore change on both sides at once, in place and width. The decoders build up one
 * JournalContents, whose views need the caller's bytes to stay alive.
 */
#include "JournalFormat.h"

#include "FileIdentity.h"
#include "TextEdit.h"

#include <bit>
#include <cstring>
#include <utility>

namespace {

constexpr const char* kNotAJournal = "It is not a journal of this program's, or it was cut before its first record.";

// These values are stored in journal files, so renumbering them would make existing journals
// unreadable.
enum class RecordKind : std::uint8_t {
    Facts = 1,
    Snapshot = 2,
    Replace = 3
};

constexpr std::size_t kFrameHead = 9; // length and kind
constexpr std::size_t kFrameTail = 8; // hash

static_assert(std::endian::native == std::endian::little, "the records are written as the memory holds them");

// Copies the value's memory as it is, so the type's width is its width in the file; a call that
// names T, such as put<std::int32_t>, fixes that width.
template <class T>
void put(std::string& out, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

void putPos(std::string& out, TextPos pos)
{
    put<std::int32_t>(out, pos.line);
    put<std::int32_t>(out, pos.byte);
}

// Appends a record whose payload `fill(out)` appends.
template <class Fill>
void appendRecord(std::string& out, RecordKind kind, Fill fill)
{
    const std::size_t start = out.size();
    // Holds the place of the length, which is known only once `fill` has run.
    put<std::uint64_t>(out, 0);
    put(out, kind);
    fill(out);
    // A Replace with 3 bytes of text has a payload of 8 + 8 + 1 + 8 + 3 = 28 bytes, and 45 with
    // head and hash.
    const std::uint64_t length = out.size() - start - kFrameHead;
    std::memcpy(out.data() + start, &length, sizeof length);
    // Comes after the length is patched in, because the hash covers it. The hash is worked out
    // before `put` appends, so the view is no longer needed if the string moves.
    put(out, contentHash(std::string_view(out).substr(start)));
}

// Takes numbers and bytes off the front of a payload; false once it ran short.
class Payload {
public:
    explicit Payload(std::string_view bytes)
        : rest_(bytes)
    {
    }
    template <class T>
    bool take(T& value)
    {
        if (rest_.size() < sizeof(T))
            return false;
        std::memcpy(&value, rest_.data(), sizeof(T));
        rest_.remove_prefix(sizeof(T));
        return true;
    }
    // Negative numbers are refused here, which lets the replay check upper bounds only.
    bool take(TextPos& pos) { return take(pos.line) && take(pos.byte) && pos.line >= 0 && pos.byte >= 0; }
    // Accepts values up to `highest`, so it rests on the order of LineBreak's enumerators. Callers
    // pass Cr for the break of new lines and None for a replacement's last break.
    bool take(LineBreak& lineBreak, LineBreak highest)
    {
        std::uint8_t value = 0;
        if (!take(value) || value > static_cast<std::uint8_t>(highest))
            return false;
        lineBreak = static_cast<LineBreak>(value);
        return true;
    }
    bool take(std::string& text)
    {
        std::uint32_t size = 0;
        // The size is compared with what is left before anything is copied, so a wrong one cannot
        // read past the payload.
        if (!take(size) || rest_.size() < size)
            return false;
        text.assign(rest_.substr(0, size));
        rest_.remove_prefix(size);
        return true;
    }
    std::string_view rest() const { return rest_; }
    bool done() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

bool decodeFacts(std::string_view bytes, JournalFacts& decoded)
{
    Payload in(bytes);
    // Filled apart from `decoded`, so that a record failing half-way leaves the facts of the last
    // good one untouched.
    JournalFacts facts;
    std::uint8_t hasBase = 0;
    std::uint8_t encoding = 0;
    if (!in.take(facts.path) || !in.take(hasBase) || hasBase > 1)
        return false;
    if (hasBase) {
        FileIdentity& base = facts.base.emplace();
        if (!in.take(base.stamp.device) || !in.take(base.stamp.inode) || !in.take(base.stamp.size) || !in.take(base.stamp.modifiedNs) || !in.take(base.hash))
            return false;
    }
    if (!in.take(encoding) || encoding > static_cast<std::uint8_t>(Encoding::Windows1252))
        return false;
    facts.encoding = static_cast<Encoding>(encoding);
    // Bytes left over refuse the record too: a Facts payload has to be used up exactly.
    if (!in.take(facts.language) || !in.take(facts.caret) || !in.take(facts.changedNs) || !in.done())
        return false;
    decoded = std::move(facts);
    return true;
}

bool decodeSnapshot(std::string_view bytes, JournalContents& contents)
{
    Payload in(bytes);
    if (!in.take(contents.newLines, LineBreak::Cr))
        return false;
    contents.snapshot = in.rest();
    // The snapshot already has the earlier changes in it; keeping them would apply them twice.
    contents.replaces.clear();
    return true;
}

bool decodeReplace(std::string_view bytes, JournalContents& contents)
{
    Payload in(bytes);
    JournalReplace replace {};
    std::int64_t changedNs = 0;
    // Everything that can fail is read before `contents` is touched, so a refused record adds no
    // change.
    if (!in.take(replace.from) || !in.take(replace.to) || replace.to < replace.from || !in.take(replace.lastBreak, LineBreak::None) || !in.take(changedNs))
        return false;
    replace.exact = in.rest();
    contents.replaces.push_back(replace);
    // Replace records carry caret and time forward, so no new Facts record is needed after each
    // change.
    contents.facts.caret = endOf(replace.from, replace.exact);
    contents.facts.changedNs = changedNs;
    return true;
}

bool decode(RecordKind kind, std::string_view payload, JournalContents& contents)
{
    switch (kind) {
    case RecordKind::Facts: return decodeFacts(payload, contents.facts);
    case RecordKind::Snapshot: return decodeSnapshot(payload, contents);
    case RecordKind::Replace: return decodeReplace(payload, contents);
    }
    // Reached for a byte that names no kind, since recordAt casts without checking; reading then
    // stops at that record.
    return false;
}

// The intact record at the start of `bytes`, with its kind; none when it is cut or garbled.
std::optional<std::pair<RecordKind, std::string_view>> recordAt(std::string_view bytes)
{
    std::uint64_t length = 0;
    if (bytes.size() < kFrameHead + kFrameTail)
        return std::nullopt;
    std::memcpy(&length, bytes.data(), sizeof length);
    // Subtracts from the size, which the check above keeps from wrapping, instead of adding to a
    // length that could overflow. With 45 bytes left, a length of 28 still fits and 29 does not.
    if (length > bytes.size() - kFrameHead - kFrameTail)
        return std::nullopt;
    std::uint64_t hash = 0;
    std::memcpy(&hash, bytes.data() + kFrameHead + length, sizeof hash);
    if (hash != contentHash(bytes.substr(0, kFrameHead + length)))
        return std::nullopt;
    return std::pair { static_cast<RecordKind>(bytes[8]), bytes.substr(kFrameHead, length) };
}

} // namespace

void appendFacts(std::string& out, const JournalFacts& facts)
{
    appendRecord(out, RecordKind::Facts, [&](std::string& o) {
        put(o, static_cast<std::uint32_t>(facts.path.size()));
        o += facts.path;
        put<std::uint8_t>(o, facts.base.has_value());
        if (facts.base) {
            put(o, facts.base->stamp.device);
            put(o, facts.base->stamp.inode);
            put(o, facts.base->stamp.size);
            put(o, facts.base->stamp.modifiedNs);
            put(o, facts.base->hash);
        }
        // Written at the enum's own width but read back as one byte, so Encoding has to stay one
        // byte wide; the same holds for LineBreak in the other records.
        put(o, facts.encoding);
        put(o, facts.language);
        putPos(o, facts.caret);
        put(o, facts.changedNs);
    });
}

void appendSnapshot(std::string& out, const LineBuffer& lines, bool byteOrderMark, LineBreak newLines)
{
    // An upper bound that counts two bytes for every break, as CR LF takes. Lines "ab" and "c"
    // give 9 + 1 + 3 + 8 + 4 + 3 = 28.
    std::size_t size = kFrameHead + 1 + kUtf8ByteOrderMark.size() + kFrameTail;
    for (int i = 0; i < lines.Count(); ++i)
        size += lines.Line(i).size() + 2;
    out.reserve(out.size() + size); // one allocation, however large the text
    appendRecord(out, RecordKind::Snapshot, [&](std::string& o) {
        put(o, newLines);
        if (byteOrderMark)
            o += kUtf8ByteOrderMark;
        for (int i = 0; i < lines.Count(); ++i) {
            o += lines.Line(i);
            o += lineBreakBytes(lines.BreakAfter(i));
        }
    });
}

void appendReplace(std::string& out, TextPos from, TextPos to, std::string_view exact, LineBreak lastBreak, std::int64_t changedNs)
{
    appendRecord(out, RecordKind::Replace, [&](std::string& o) {
        putPos(o, from);
        putPos(o, to);
        put(o, lastBreak);
        put(o, changedNs);
        // Goes last and without a size of its own: the decoder takes the rest of the payload as
        // the text.
        o += exact;
    });
}

JournalContents readJournal(std::string_view bytes)
{
    if (!bytes.starts_with(kJournalHeader))
        throw JournalBroken(kNotAJournal);
    JournalContents contents;
    std::string_view rest = bytes.substr(kJournalHeader.size());
    for (bool first = true;; first = false) {
        const auto record = recordAt(rest);
        if (!record || (first && record->first != RecordKind::Facts) || !decode(record->first, record->second, contents)) {
            // A bad first record leaves no facts to go by, so it throws; a later one just ends the
            // reading, and what came before it is kept.
            if (first)
                throw JournalBroken(kNotAJournal);
            break;
        }
        rest.remove_prefix(kFrameHead + record->second.size() + kFrameTail);
    }
    // `rest` still starts at the refused record: of 127 bytes with a cut tail of 7, 120 are
    // intact.
    contents.intactBytes = bytes.size() - rest.size();
    return contents;
}
