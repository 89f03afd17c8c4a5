// Application tests run on Qt's offscreen platform, with a QApplication for all
// of them. Per-user settings and the main window's settings folder (the current
// folder) are temporary folders of their own.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QSettings reads XDG_CONFIG_HOME once, at its first use, so it is set
    // before anything else.
    QTemporaryDir config;
    QTemporaryDir work;
    if (!config.isValid() || !work.isValid() || !QDir::setCurrent(work.path()))
        return 2;
    setenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()).constData(), 1);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
