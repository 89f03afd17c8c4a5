// Per-user settings in $XDG_CONFIG_HOME, which the test program points at a
// folder of its own: keys, values, and what happens when they cannot be written.

#include "Registry.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Drives TRegistry through backslash-separated key paths and checks the outcome both through the
// class and in the ini file that QSettings uses for the same organisation and application. A key
// has to be open before values can be read or written, and OpenKey's second argument says whether
// it may be created. The fixture empties the settings folder around each test, so none sees
// another's keys. The last test does its failing write in a child process, because it needs a user
// whom file permissions bind.
const QString kKey = QStringLiteral("software\\Zelko\\Tintpad");
const QString kSubKey = QStringLiteral("software\\Zelko\\Tintpad\\Recent\\Files");

class RegistryTest : public testing::Test {
protected:
    // Every test starts with an empty settings folder and leaves one behind.
    void SetUp() override { empty(config_); }
    void TearDown() override { empty(config_); }

    static void empty(const fs::path& folder)
    {
        // Permissions come back before anything is removed, because a folder without its write
        // bit, as the read-only test leaves one, would not let its entries be deleted. The
        // iterator gives a folder before it enters it, so the added rights already hold on the way
        // down.
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_directory())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        for (const auto& entry : fs::directory_iterator(folder))
            fs::remove_all(entry.path());
    }

    // The variable must be set and name an existing folder before a fixture is built, as the
    // iterators in empty() throw on a missing one. Everything in that folder is deleted.
    const fs::path config_ = std::getenv("XDG_CONFIG_HOME");
    const fs::path iniFile_ = config_ / "Zelko" / "Tintpad.ini";
};

TEST_F(RegistryTest, ValuesComeBackAsWritten)
{
    // clang-format off
    const QString values[] = {
        "", "plain", "  leading and trailing  ", "a, b, c", "C:\\Windows\\path", "@Variant(0)",
        "; not a comment", "# nor this", "key=value", "\"quoted\"", "caf\u00e9 \u20ac", "line\nbreak",
    };
    // clang-format on
    {
        // This registry ends with the block, so the values are read back through a second object
        // rather than the one that wrote them.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kSubKey, true));
        // In the QSettings ini format a bare comma makes a list, a leading @ marks a typed value
        // and a semicolon starts a comment, so such strings must be escaped to come back as plain
        // text.
        for (std::size_t i = 0; i < std::size(values); ++i)
            ASSERT_TRUE(registry.WriteString(QStringLiteral("Value%1").arg(i), values[i]));
    }
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kSubKey, false));
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(registry.ReadString(QStringLiteral("Value%1").arg(i)), values[i]) << values[i].toStdString();
}

TEST_F(RegistryTest, KeysAreTheQSettingsFileOfTheOrganisationAndApplicationAndSubKeysItsGroups)
{
    TRegistry registry;
    // The leading backslash and the capital S differ from kSubKey, yet the path must be accepted.
    // What follows the application becomes the group: Recent\Files with File1 is read below as
    // Recent/Files/File1.
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("\\Software\\Zelko\\Tintpad\\Recent\\Files"), true));
    ASSERT_TRUE(registry.WriteString(QStringLiteral("File1"), QStringLiteral("/home/u/a.html")));

    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zelko"), QStringLiteral("Tintpad"));
    EXPECT_EQ(fs::path(settings.fileName().toStdString()), iniFile_);
    EXPECT_EQ(settings.value(QStringLiteral("Recent/Files/File1")).toString(), QStringLiteral("/home/u/a.html"));
}

TEST_F(RegistryTest, OpenKeyWithoutCreatingNeedsAnExistingKey)
{
    TRegistry registry;
    EXPECT_FALSE(registry.KeyExists(kKey));
    EXPECT_FALSE(registry.OpenKey(kKey, false));
    // The refused open must not leave a file behind.
    EXPECT_FALSE(fs::exists(iniFile_));

    ASSERT_TRUE(registry.OpenKey(kKey, true));
    // Creating a key writes the file even before it holds a value, which is how KeyExists can find
    // it.
    EXPECT_TRUE(fs::is_regular_file(iniFile_));
    EXPECT_TRUE(registry.KeyExists(kKey));
    EXPECT_TRUE(registry.OpenKey(kKey, false));

    EXPECT_FALSE(registry.KeyExists(kSubKey));
    EXPECT_FALSE(registry.OpenKey(kSubKey, false));
    ASSERT_TRUE(registry.OpenKey(kSubKey, true));
    ASSERT_TRUE(registry.WriteString(QStringLiteral("File1"), QStringLiteral("a.html")));
    EXPECT_TRUE(registry.KeyExists(kSubKey));
    // This key was never opened itself; it exists because a key below it holds a value.
    EXPECT_TRUE(registry.KeyExists(QStringLiteral("software\\Zelko\\Tintpad\\Recent")));
}

TEST_F(RegistryTest, KeyPathsOutsideSoftwareOrganisationApplicationAreRefused)
{
    TRegistry registry;
    for (const char* path : { "", "software", "software\\Zelko", "Zelko\\Tintpad", "hardware\\Zelko\\Tintpad" }) {
        // Creation is allowed here, so the refusal comes from the path and not from a missing key.
        EXPECT_FALSE(registry.OpenKey(QString::fromUtf8(path), true)) << path;
        EXPECT_FALSE(registry.KeyExists(QString::fromUtf8(path))) << path;
    }
    EXPECT_TRUE(fs::is_empty(config_));
}

TEST_F(RegistryTest, MissingValuesAndClosedKeysReadEmpty)
{
    TRegistry registry;
    EXPECT_EQ(registry.ReadString(QStringLiteral("Left")), QString());
    EXPECT_FALSE(registry.WriteString(QStringLiteral("Left"), QStringLiteral("10")));

    ASSERT_TRUE(registry.OpenKey(kKey, true));
    ASSERT_TRUE(registry.WriteString(QStringLiteral("Left"), QStringLiteral("10")));
    EXPECT_EQ(registry.ReadString(QStringLiteral("Top")), QString());

    // Left still holds 10 in the file, but with the key closed it must read as empty and refuse a
    // write.
    registry.CloseKey();
    EXPECT_EQ(registry.ReadString(QStringLiteral("Left")), QString());
    EXPECT_FALSE(registry.WriteString(QStringLiteral("Left"), QStringLiteral("20")));
}

// Runs `body` in a forked child, as nobody when this is root (whom no
// permission stops), and returns the child's exit code.
int exitCodeAsUnprivileged(const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        // The groups go first and the user last, since after setuid the process would no longer
        // have the right to change its groups.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    // A child ended by a signal has no exit code and gives -1, as a failed fork does.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST_F(RegistryTest, WriteStringFailsInAReadOnlyConfigFolder)
{
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kKey, true));
        ASSERT_TRUE(registry.WriteString(QStringLiteral("Left"), QStringLiteral("10")));
    }
    // Only the folder loses its write bit; reading the file must still work, and the child checks
    // that first.
    fs::permissions(iniFile_.parent_path(), fs::perms::owner_write, fs::perm_options::remove);

    // A failed expectation in the child would not reach the parent's test result, so the outcome
    // travels as an exit code.
    const int code = exitCodeAsUnprivileged([] {
        TRegistry registry;
        if (!registry.OpenKey(kKey, false) || registry.ReadString(QStringLiteral("Left")) != QStringLiteral("10"))
            return 2;
        return registry.WriteString(QStringLiteral("Left"), QStringLiteral("20")) ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << "1: the write succeeded; 2: the key did not read; 100: could not become nobody";
}

} // namespace
