#pragma once
// Per-user settings in the shape of the VCL's TRegistry under the current
// user's root, kept by QSettings.
//
// A key path "software\ORGANISATION\APPLICATION[\SUB\KEY...]" names the INI
// file of QSettings(IniFormat, UserScope, ORGANISATION, APPLICATION), i.e.
// $XDG_CONFIG_HOME/ORGANISATION/APPLICATION.ini, and its sub-keys a group in
// it ("SUB/KEY"). An INI file holds no empty groups, so a sub-key exists once
// it holds a value. Values are strings.
//
// Qt 6.4's QSettings::sync() can cut its file on a full disk and still report
// success; what Qt does report comes back from WriteString.

#include <QString>

#include <memory>

class QSettings;

class TRegistry {
public:
    TRegistry();
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // Opens the key; without `canCreate` only when it exists. On failure the
    // key open before stays open.
    bool OpenKey(const QString& keyPath, bool canCreate);
    void CloseKey();
    bool KeyExists(const QString& keyPath) const;

    // Empty when the value is absent or no key is open.
    QString ReadString(const QString& name) const;
    // False when no key is open or the value could not be stored.
    bool WriteString(const QString& name, const QString& value);

private:
    std::unique_ptr<QSettings> key_; // the open key's file, in its group
};
