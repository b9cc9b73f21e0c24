#include "TestSupport.h"

#include "startup/Brindlewick.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

void IsolatedTest::SetUp() {
    ASSERT_TRUE(Temp.isValid());
    SavedConfigHome = qgetenv("XDG_CONFIG_HOME");
    QDir().mkpath(ConfigFolder());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ConfigFolder()));
    Brindlewick::Reset();
}

void IsolatedTest::TearDown() {
    if (SavedConfigHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", SavedConfigHome);
    Brindlewick::Reset();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QImage FourQuarters(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height / 2, Qt::red);
    p.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    p.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    p.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    return image;
}
