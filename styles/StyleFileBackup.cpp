#include "StyleFileBackup.h"

#include "AtomicFile.h"
#include "StyleListCodec.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace {

constexpr const char* kCopyEnding = ".bak";
// The file's name and the error that kept the copy from being made.
constexpr const char* kNotKept = "%1 could not be read and is left as it is, as no copy of it could be kept: %2";

std::string pathOf(const QString& fileName) { return QFile::encodeName(fileName).toStdString(); }

bool isRegularFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

std::optional<QString> keepRefusedStyleFile(const QString& fileName)
{
    const std::string path = pathOf(fileName);
    // A pipe or a device is never read: it may never end.
    if (!isRegularFile(path))
        return std::nullopt;
    const std::string bytes = readWholeFile(path);
    // An empty file has nothing to keep, and must not replace an older copy that has.
    if (bytes.empty() || decodeStyleList(bytes))
        return std::nullopt;
    const QString copy = fileName + QString::fromLatin1(kCopyEnding);
    try {
        AtomicFileWriter file(pathOf(copy));
        file.Write(bytes);
        file.Commit();
    } catch (const FileError& error) {
        throw FileError(QString::fromUtf8(kNotKept).arg(QFileInfo(fileName).fileName(), QString::fromUtf8(error.what())).toStdString());
    }
    return copy;
}
