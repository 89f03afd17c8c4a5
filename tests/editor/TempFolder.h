/*
 * Ties a scratch folder to the lifetime of an object and adds helpers to fill and list it. The
 * constructor makes the folder under a unique name, operator/ builds paths in it without creating
 * anything, and the destructor makes subfolders accessible again before it deletes the tree.
 */
#pragma once
// A fresh folder under $TMPDIR (or /tmp) for one test, removed with all it holds.
// It is open to every user, so that a child switched to another user can enter it.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TempFolder {
public:
    TempFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. mkdtemp() overwrites the six X characters in place, so
        // the pattern then holds the real path.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tintpad-test-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder from " + pattern);
        path_ = pattern;
        // mkdtemp() gives mode 0700; this widens it to 0755.
        std::filesystem::permissions(path_, std::filesystem::perms::all & ~std::filesystem::perms::others_write & ~std::filesystem::perms::group_write);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // Tests may leave subfolders without write permission, such as 0555, whose entries an
        // ordinary owner could not delete. The iterator enters a subfolder after the loop body, so
        // the added permissions already apply. Errors are ignored because a destructor must not
        // throw.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the same folder a second time.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline void writeBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out write errors here, and a file that failed to open is caught by the same
    // check.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

// The names in `folder`, sorted.
inline std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    // Directory order is unspecified, and callers compare the names as text.
    std::sort(names.begin(), names.end());
    return names;
}
