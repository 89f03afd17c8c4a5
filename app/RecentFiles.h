#pragma once
// The files opened or saved last, most recent first, as the File menu lists
// them and the per-user settings keep them.

#include <QString>

#include <cstddef>
#include <string>
#include <vector>

class RecentFiles {
public:
    static constexpr std::size_t kLimit = 10;

    // An entry of the menu: "&1 path" to "&9 path", "&0 path" for the tenth.
    struct Entry {
        QString caption;
        std::string path;
        bool present; // a file gone (a removed disk, say) may come back: it stays listed
    };

    // Paths in the system's bytes, as given.
    void Add(const std::string& path);
    void Clear() { paths_.clear(); }
    const std::vector<std::string>& Paths() const { return paths_; }
    std::vector<Entry> Entries() const;

    // The list in the settings, empty when none is kept. Storing it can fail
    // without harm to the files: the list then lives on until the program ends.
    static RecentFiles Stored();
    bool Store() const;

private:
    std::vector<std::string> paths_;
};
