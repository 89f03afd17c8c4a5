// Extended attributes copied by name, value for value.

#include "FileAttributes.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <sys/xattr.h>

namespace {

// Calls `get(buffer, size)` with a buffer that fits what it returns: list or
// value sizes may change between asking for the size and reading.
template <class Get>
bool readSized(std::string& out, Get get)
{
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
            return false;
        out.resize(static_cast<std::size_t>(size));
        const ssize_t n = get(out.data(), out.size());
        if (n >= 0) {
            out.resize(static_cast<std::size_t>(n));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

// The NUL-separated names of a list.
std::vector<std::string> namesOf(const std::string& list)
{
    std::vector<std::string> names;
    for (std::size_t at = 0; at < list.size(); at = list.find('\0', at) + 1)
        names.emplace_back(list.c_str() + at);
    return names;
}

// The names `list(buffer, size)` gives; a file system without extended attributes has none.
template <class List>
bool listNames(std::vector<std::string>& names, List list)
{
    std::string text;
    if (!readSized(text, list) && errno != ENOTSUP)
        return false;
    names = namesOf(text);
    return true;
}

} // namespace

bool copyAttributes(const std::string& from, int to)
{
    std::vector<std::string> wanted, present;
    const bool listed = listNames(wanted, [&](char* into, std::size_t size) { return ::listxattr(from.c_str(), into, size); })
        && listNames(present, [&](char* into, std::size_t size) { return ::flistxattr(to, into, size); });
    if (!listed)
        return false;
    for (const std::string& name : present)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() && ::fremovexattr(to, name.c_str()) != 0)
            return false;
    for (const std::string& name : wanted) {
        std::string value;
        const bool read = readSized(value, [&](char* into, std::size_t size) { return ::getxattr(from.c_str(), name.c_str(), into, size); });
        if (!read || ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}
