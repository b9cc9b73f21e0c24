#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A test with a private, empty configuration folder ($XDG_CONFIG_HOME) and fresh process-wide state.
class IsolatedTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString ConfigFolder() const { return Temp.path() + QStringLiteral("/config"); }
    QString TempPath(const QString& name) const { return Temp.path() + QLatin1Char('/') + name; }

    // Points XDG_RUNTIME_DIR at a private folder of the test's own (mode 0700), where the show
    // keeps its temporary files and its one-show lock; TearDown puts the old value back.
    void UsePrivateRuntimeFolder();

    QTemporaryDir Temp;

private:
    QByteArray SavedConfigHome;
    QByteArray SavedStateHome;
    bool RuntimeChanged = false;
    QByteArray SavedRuntime;
};

// A picture of four coloured quarters (red, green / blue, yellow), to see which part is drawn where.
QImage FourQuarters(int width, int height);

// Writes bytes to a file, creating its folders.
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// A folder no file can be created in or replaced in, whoever runs the tests. Mode 0555 stops an
// ordinary user; root passes any mode (CI runs as root), so for root the folder is a read-only bind
// mount. Ready() says whether writes there really fail.
class ReadOnlyFolder {
public:
    // The files of the folder content, shown read-only at path.
    ReadOnlyFolder(const QString& content, const QString& path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Ready() const { return IsReady; }
    QString Path() const { return Where; }

private:
    QString Where;
    bool Mounted = false;
    bool IsReady = false;
};
