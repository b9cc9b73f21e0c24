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

QByteArray KeyOf(const QByteArray& line) {
    const qsizetype equals = line.indexOf('=');
    return equals < 0 ? QByteArray() : line.left(equals).trimmed();
}

// A line ending in an odd number of backslashes goes on in the next one.
bool Continues(const QByteArray& line) {
    QByteArray body = line;
    if (body.endsWith('\r')) body.chop(1);
    qsizetype backslashes = 0;
    while (backslashes < body.size() && body[body.size() - 1 - backslashes] == '\\') ++backslashes;
    return backslashes % 2 == 1;
}

}  // namespace

QByteArray WithSettings(const QByteArray& text, const QString& section, const KeyValues& values) {
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    const QByteArray header = '[' + section.toUtf8() + ']';
    QSet<QByteArray> keys;
    QList<QByteArray> written;
    for (const auto& [key, value] : values) {
        keys.insert(key.toUtf8());
        written.append(key.toUtf8() + '=' + Escaped(value));
    }
    QList<QByteArray> result;
    result.reserve(lines.size() + written.size() + 2);
    bool inSection = false, placed = false;
    qsizetype insertAt = -1;  // after the last line of the section that is kept
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[')) {
            inSection = trimmed == header && !placed;
            if (inSection) {
                placed = true;
                result.append(line);
                insertAt = result.size();
                continue;
            }
        } else if (inSection && keys.contains(KeyOf(trimmed))) {
            // The stored line gives way to the new one, with any lines it runs on into.
            qsizetype last = i;
            while (Continues(lines[last]) && last + 1 < lines.size()) ++last;
            i = last;
            continue;
        }
        result.append(line);
        if (inSection && !trimmed.isEmpty()) insertAt = result.size();
    }
    if (insertAt < 0) {
        if (!result.isEmpty() && !result.back().trimmed().isEmpty()) result.append(QByteArray());
        result.append(header);
        insertAt = result.size();
    }
    for (qsizetype k = 0; k < written.size(); ++k) result.insert(insertAt + k, written[k]);
    QByteArray joined = result.join('\n');
    joined += '\n';
    return joined;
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
