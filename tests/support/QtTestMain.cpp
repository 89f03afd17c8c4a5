// The test programs on Qt run on its offscreen platform, with one QApplication
// for all their tests. Per-user settings, the per-user state (where documents
// keep their unsaved changes) and the current folder (where the main window
// keeps its colour settings) are temporary folders of their own.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QSettings reads XDG_CONFIG_HOME once, at its first use (Qt's own file
    // dialog is one), so it is set before anything else.
    QTemporaryDir config;
    QTemporaryDir state;
    QTemporaryDir work;
    if (!config.isValid() || !state.isValid() || !work.isValid() || !QDir::setCurrent(work.path()))
        return 2;
    setenv("XDG_STATE_HOME", QFile::encodeName(state.path()).constData(), 1);
    // Open to all: the read-only settings test runs a child as another user.
    QFile::setPermissions(config.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    setenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()).constData(), 1);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
