#pragma once
// A document's recovery journal as the program finds it again: what it keeps
// beside the text, and the text it gives back. Writing journals is the store's
// (JournalStore.h) and each document's (DocumentJournal.h). No Qt.

#include "FileIdentity.h"
#include "LockedFile.h"
#include "TextCodec.h"
#include "TextFile.h"
#include "TextPos.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

struct JournalFacts {
    std::string path;                 // the document's file in the system's bytes; empty: Untitled
    std::optional<FileIdentity> base; // the file the journal's text began from (the model's DiskIdentity())
    Encoding encoding = Encoding::Utf8;
    std::uint8_t language = 0;  // the program's language of the document, as a number
    TextPos caret;              // where the last recorded change ended
    std::int64_t changedNs = 0; // wall clock of the last recorded change, since the epoch
    friend bool operator==(const JournalFacts&, const JournalFacts&) = default;
};

// A journal that cannot give its text back; what() says why, to the user.
class JournalBroken : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A journal file that no running program held, now held (locked) by this one
// until this goes or the journal is resumed, discarded or set aside.
struct FoundJournal {
    std::string file;
    JournalFacts facts;            // as of the last intact record
    std::string broken;            // why it cannot be read; empty when it can
    std::uint64_t intactBytes = 0; // its header and every intact record
    LockedFile lock;
};

struct RecoveredText {
    // Line break, encoding and byte-order mark as the document had them; the
    // identity is the journal's base, so that a check of the file on disk
    // compares with the file the text began from.
    LoadedText text;
    JournalFacts facts;
    bool fileChangedSince = false; // the file on disk is not the base any more (or is gone)
};

// The text after the journal's last intact record: its last snapshot, or its
// base file (which must still be the base), with every change after it.
// Throws JournalBroken. Reports the bytes read, the changes replayed and the
// lines gathered; Cancelled leaves the journal as it is.
RecoveredText recoverJournal(const FoundJournal& found, Progress& progress = noProgress());

// The user's answers: the file goes; or it is kept as FILE.broken, never offered again.
void discardJournal(FoundJournal found);
void setJournalAside(FoundJournal found);
