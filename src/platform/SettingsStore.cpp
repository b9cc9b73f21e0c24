#include "platform/SettingsStore.h"

#include "platform/Files.h"
#include "core/PlatformError.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace SettingsStore {

QString StoreFile(const QString& application) {
    return StoreFileIn(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), application);
}

QString StoreFileIn(const QString& configFolder, const QString& application) {
    return configFolder + QLatin1Char('/') + application + QLatin1Char('/') + application + QStringLiteral(".conf");
}

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue) {
    QSettings store(StoreFile(application), QSettings::IniFormat);
    store.beginGroup(section);
    const QVariant value = store.value(key);
    if (!value.isValid()) return defaultValue;
    // A hand-edited value with unquoted commas reads back as a list; it was meant as one text.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

namespace {

// A value as the store's reader (QSettings) reads it back as the same text: quoted where it holds
// what would end or split it, backslashes and control characters escaped, a leading "@" doubled.
QByteArray Escaped(const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    bool quoted = !utf8.isEmpty() && (utf8.front() == ' ' || utf8.back() == ' ' || utf8.front() == '\t' || utf8.back() == '\t');
    QByteArray body;
    if (utf8.startsWith('@')) body += '@';
    for (const char c : utf8) {
        switch (c) {
        case '\\': body += "\\\\"; break;
        case '"': body += "\\\""; quoted = true; break;
        case '\n': body += "\\n"; break;
        case '\r': body += "\\r"; break;
        case '\t': body += "\\t"; break;
        case ',': case ';': case '=': case '#': body += c; quoted = true; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                body += "\\x" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(4, '0');
            } else {
                body += c;
            }
        }
    }
    return quoted ? '"' + body + '"' : body;
}

QByteArrayView KeyOf(QByteArrayView line) {
    const qsizetype equals = line.indexOf('=');
    return equals < 0 ? QByteArrayView() : line.first(equals).trimmed();
}

// A line ending in an odd number of backslashes goes on in the next one.
bool Continues(QByteArrayView line) {
    if (line.endsWith('\r')) line.chop(1);
    qsizetype backslashes = 0;
    while (backslashes < line.size() && line[line.size() - 1 - backslashes] == '\\') ++backslashes;
    return backslashes % 2 == 1;
}

}  // namespace

QByteArray WithSettings(const QByteArray& text, const QString& section, const KeyValues& values) {
    const QByteArray header = '[' + section.toUtf8() + ']';
    QSet<QByteArray> keys;
    QByteArray written;
    for (const auto& [key, value] : values) {
        keys.insert(key.toUtf8());
        written += key.toUtf8() + '=' + Escaped(value) + '\n';
    }
    // The file is walked line by line without copying: only the lines of the section are looked
    // into, and everything else is copied as it stands, in whole stretches.
    QByteArray result;
    result.reserve(text.size() + written.size() + header.size() + 3);
    const QByteArrayView all(text);
    bool inSection = false, placed = false, skipping = false;
    qsizetype insertAt = -1;  // in result: after the last kept line of the section that is not empty
    for (qsizetype start = 0; start < all.size();) {
        qsizetype end = all.indexOf('\n', start);
        const qsizetype next = end < 0 ? all.size() : end + 1;
        if (end < 0) end = all.size();
        const QByteArrayView line = all.sliced(start, end - start);
        const QByteArrayView trimmed = line.trimmed();
        if (skipping) {
            // The rest of a stored value that gives way to the new one.
            skipping = Continues(line);
        } else if (trimmed.startsWith('[')) {
            inSection = trimmed == QByteArrayView(header) && !placed;
            placed = placed || inSection;
            result += line;
            result += '\n';
            if (inSection) insertAt = result.size();
        } else if (inSection && keys.contains(KeyOf(trimmed).toByteArray())) {
            skipping = Continues(line);
        } else {
            result += line;
            result += '\n';
            if (inSection && !trimmed.isEmpty()) insertAt = result.size();
        }
        start = next;
    }
    if (insertAt < 0) {
        if (!result.isEmpty() && !result.endsWith("\n\n")) result += '\n';
        result += header + '\n';
        insertAt = result.size();
    }
    result.insert(insertAt, written);
    return result;
}

void SaveSettingsIn(const QString& file, const QString& section, const KeyValues& values) {
    try {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QByteArray text;
        if (QFileInfo::exists(file)) text = Files::ReadWholeFile(file);
        Files::ReplaceFile(file, WithSettings(text, section, values));
    } catch (const Files::SaveFailure& failure) {
        throw PlatformError(QStringLiteral("The settings could not be saved to %1: %2").arg(file, failure.Reason));
    } catch (const PlatformError& error) {
        throw PlatformError(QStringLiteral("The settings could not be saved to %1: %2").arg(file, error.Description));
    }
}

void SaveSetting(const QString& application, const QString& section, const QString& key, const QString& value) {
    SaveSettingIn(StoreFile(application), section, key, value);
}

void SaveSettingIn(const QString& file, const QString& section, const QString& key, const QString& value) {
    SaveSettingsIn(file, section, KeyValues{{key, value}});
}

}  // namespace SettingsStore
