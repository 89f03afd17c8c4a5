/*
 * Maps registry-style key paths onto INI files and keeps at most one key open. A path is split
 * into organisation, application and group, which choose the QSettings file and the group within
 * it. Reads and writes go through the key that OpenKey() left open, while KeyExists() looks
 * through a temporary one and leaves that alone.
 */
#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <optional>

namespace {

struct KeyPath {
    QString organisation;
    QString application;
    QString group; // "SUB/KEY", empty for the application's own key
};

std::optional<KeyPath> parseKeyPath(const QString& keyPath)
{
    // Skipping empty parts lets a leading or doubled backslash pass: "\Software\Org\App\A\B" gives
    // Org, App and the group "A/B", while "software\Org" is too short and fails.
    const QStringList parts = keyPath.split(u'\\', Qt::SkipEmptyParts);
    if (parts.size() < 3 || parts[0].compare(u"software", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return KeyPath { parts[1], parts[2], parts.mid(3).join(u'/') };
}

std::unique_ptr<QSettings> settingsOf(const KeyPath& key)
{
    auto settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, key.organisation, key.application);
    if (!key.group.isEmpty())
        settings->beginGroup(key.group);
    return settings;
}

bool exists(const QSettings& key)
{
    // The application's own key needs just its file; a sub-key also needs a value in its group.
    return QFileInfo::exists(key.fileName()) && (key.group().isEmpty() || !key.allKeys().isEmpty());
}

// QSettings writes no file until it holds a value; a created key is a file at once.
bool createFile(const QString& path)
{
    QFile file(path);
    // Append creates a missing file but leaves the contents of an existing one alone, which
    // matters when only the sub-key is missing.
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::Append);
}

} // namespace

// Defined here, where QSettings is a complete type, as the unique_ptr needs that to delete it.
TRegistry::TRegistry() = default;
TRegistry::~TRegistry() = default;

bool TRegistry::OpenKey(const QString& keyPath, bool canCreate)
{
    const std::optional<KeyPath> path = parseKeyPath(keyPath);
    if (!path)
        return false;
    std::unique_ptr<QSettings> key = settingsOf(*path);
    if (!exists(*key) && !(canCreate && createFile(key->fileName())))
        return false;
    key_ = std::move(key);
    return true;
}

void TRegistry::CloseKey()
{
    key_.reset();
}

bool TRegistry::KeyExists(const QString& keyPath) const
{
    const std::optional<KeyPath> path = parseKeyPath(keyPath);
    return path && exists(*settingsOf(*path));
}

QString TRegistry::ReadString(const QString& name) const
{
    if (!key_)
        return {};
    const QVariant value = key_->value(name);
    // An unquoted "a,b" written by hand reads back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

bool TRegistry::WriteString(const QString& name, const QString& value)
{
    if (!key_ || !key_->isWritable())
        return false;
    key_->setValue(name, value);
    // Writes to the file now rather than at some later time, so that status() can reflect the
    // attempt.
    key_->sync();
    return key_->status() == QSettings::NoError;
}
