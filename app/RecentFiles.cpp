#include "RecentFiles.h"

#include "Dialogs.h"
#include "Registry.h"

#include <algorithm>
#include <filesystem>

namespace {

const QString kKeyPath = QStringLiteral("software\\Zelko\\Tintpad\\RecentFiles");

QString valueName(std::size_t index) { return QStringLiteral("File%1").arg(index + 1); }

// Percent-encoded, so that a name that is not valid UTF-8 keeps its bytes.
QString encoded(const std::string& path)
{
    return QString::fromLatin1(QByteArray::fromStdString(path).toPercentEncoding("/"));
}

// A value written by hand in UTF-8 reads back too.
std::string decoded(const QString& value) { return QByteArray::fromPercentEncoding(value.toUtf8()).toStdString(); }

bool exists(const std::string& path)
{
    std::error_code failed;
    return std::filesystem::exists(path, failed);
}

QString caption(std::size_t index, const std::string& path)
{
    QString shown = shownPathOf(path);
    shown.replace(u'&', QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg((index + 1) % 10).arg(shown);
}

} // namespace

void RecentFiles::Add(const std::string& path)
{
    std::erase(paths_, path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > kLimit)
        paths_.resize(kLimit);
}

std::vector<RecentFiles::Entry> RecentFiles::Entries() const
{
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < paths_.size(); ++i)
        entries.push_back({ caption(i, paths_[i]), paths_[i], exists(paths_[i]) });
    return entries;
}

RecentFiles RecentFiles::Stored()
{
    RecentFiles stored;
    TRegistry registry;
    if (!registry.OpenKey(kKeyPath, false))
        return stored;
    // Read from the last, so that Add keeps the order and drops what a hand-edited file repeats.
    for (std::size_t i = kLimit; i-- > 0;)
        if (const QString value = registry.ReadString(valueName(i)); !value.isEmpty())
            stored.Add(decoded(value));
    return stored;
}

// Every value is written, the unused ones empty, so that a shorter list leaves nothing behind.
bool RecentFiles::Store() const
{
    TRegistry registry;
    if (!registry.OpenKey(kKeyPath, true))
        return false;
    bool stored = true;
    for (std::size_t i = 0; i < kLimit; ++i)
        stored = registry.WriteString(valueName(i), i < paths_.size() ? encoded(paths_[i]) : QString()) && stored;
    return stored;
}
