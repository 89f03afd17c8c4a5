#pragma once
// The bytes of a journal file.
//
// A fixed header, then records appended one after the other:
//     u64 length | u8 kind | payload (length bytes) | u64 XXH3 of length, kind and payload
// all numbers little-endian. The program only ever appends, so what a crash or
// a full disk can leave is a cut or garbled last record; the hash tells it
// from an intact one, and the length covered by the hash means that a garbled
// length cannot make the reader take other bytes for a record. Reading stops
// at the first record that is cut, fails its hash or does not decode: what
// follows is never trusted. XXH3 is the hash the file identities use already;
// a serialisation library would bring nothing that these three kinds need.
//
// Kinds:
//   Facts     what JournalFacts holds; the first record, and again whenever they change
//   Snapshot  the whole text as a file of it would hold it (byte-order mark,
//             every line with its own break), and the break new lines take
//   Replace   from, to, the last new line's break, the wall clock, the exact bytes
// The text is the base file's, or the last snapshot's, with every Replace after it.

#include "Journal.h"
#include "LineBreak.h"
#include "LineBuffer.h"
#include "TextPos.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kJournalHeader { "Tintpad journal\n\x01\0\0\0", 20 }; // version 1

// Each appends one whole record to `out`.
void appendFacts(std::string& out, const JournalFacts& facts);
void appendSnapshot(std::string& out, const LineBuffer& lines, bool byteOrderMark, LineBreak newLines);
void appendReplace(std::string& out, TextPos from, TextPos to, std::string_view exact, LineBreak lastBreak, std::int64_t changedNs);

struct JournalReplace {
    TextPos from;
    TextPos to;
    std::string_view exact;
    LineBreak lastBreak;
};

// What the intact records of a journal say; views into the bytes read.
struct JournalContents {
    JournalFacts facts;                       // the last Facts, with the caret and the time of the last Replace after it
    std::optional<std::string_view> snapshot; // the bytes of the last snapshot
    LineBreak newLines = LineBreak::Lf;       // of the last snapshot
    std::vector<JournalReplace> replaces;     // after the last snapshot
    std::uint64_t intactBytes = 0;
};

// Throws JournalBroken when the header or a first Facts record is not intact.
JournalContents readJournal(std::string_view bytes);
