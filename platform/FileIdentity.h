#pragma once
// What tells one version of a file from another: where it lives, its size and
// modification time (cheap to ask for) and a hash of its bytes (which settles
// whether a file whose stamp moved really changed). POSIX only; no Qt.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0; // since the epoch
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

struct FileIdentity {
    FileStamp stamp;
    std::uint64_t hash = 0; // contentHash of every byte of the file
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// XXH3, 64 bits: many gigabytes a second, so that hashing a file costs little
// beside reading it.
std::uint64_t contentHash(std::string_view bytes);

// The same hash over bytes that come in pieces.
class ContentHasher {
public:
    ContentHasher();
    ~ContentHasher();
    ContentHasher(const ContentHasher&) = delete;
    ContentHasher& operator=(const ContentHasher&) = delete;
    void Add(std::string_view bytes);
    std::uint64_t Hash() const;

private:
    struct State;
    State* state_;
};

struct stat;
FileStamp stampFrom(const struct stat& st);

// The stamp of what `path` names now; none when it names nothing (or what
// cannot be asked about, or no regular file).
std::optional<FileStamp> stampOf(const std::string& path);
// The stamp and the hash of the file's bytes, read whole; none as above or
// when it cannot be read.
std::optional<FileIdentity> identityOf(const std::string& path);
