/*
 * Identifies files by their stat data and a 64-bit XXH3 hash of their bytes. ContentHasher feeds
 * one streaming state, so content added in pieces, in order, hashes the same as contentHash() over
 * the whole.
 */
#include "FileIdentity.h"

#include "AtomicFile.h"

#include <new>

#include <sys/stat.h>
#include <xxhash.h>

struct ContentHasher::State {
    XXH3_state_t* xxh;
};

std::uint64_t contentHash(std::string_view bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

ContentHasher::ContentHasher()
    : state_(new State { XXH3_createState() })
{
    // The destructor does not run when a constructor throws, so the State is deleted here.
    if (!state_->xxh) {
        delete state_;
        throw std::bad_alloc();
    }
    XXH3_64bits_reset(state_->xxh);
}

ContentHasher::~ContentHasher()
{
    XXH3_freeState(state_->xxh);
    delete state_;
}

void ContentHasher::Add(std::string_view bytes) { XXH3_64bits_update(state_->xxh, bytes.data(), bytes.size()); }

// The digest leaves the state as it is, so more bytes may be added afterwards.
std::uint64_t ContentHasher::Hash() const { return XXH3_64bits_digest(state_->xxh); }

FileStamp stampFrom(const struct stat& st)
{
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
    return { static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), static_cast<std::uint64_t>(st.st_size),
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec };
}

std::optional<FileStamp> stampOf(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return stampFrom(st);
}

std::optional<FileIdentity> identityOf(const std::string& path)
{
    try {
        const FileBytes file = readFileBytes(path, 0);
        return FileIdentity { file.stamp, contentHash({ file.data.get(), file.size }) };
    } catch (const FileError&) {
        // Only file errors become an empty result; running out of memory, for one, still throws.
        return std::nullopt;
    }
}
