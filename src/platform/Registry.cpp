#include "platform/Registry.h"

#include <QFile>
#include <QStandardPaths>

namespace Registry {

QString StandInFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Glimmerhaven/desktop.conf");
}

namespace {

struct Lookup {
    bool KeyFound = false;
    std::optional<Value> Found;
};

std::optional<Value> ParseValue(QByteArray text) {
    const QByteArray trimmed = text.trimmed();
    static const QByteArray dwordPrefix("dword:");
    if (trimmed.size() == dwordPrefix.size() + 8 && trimmed.startsWith(dwordPrefix)) {
        bool ok = false;
        const quint32 number = trimmed.mid(dwordPrefix.size()).toUInt(&ok, 16);
        if (ok) {
            Value value{TypeDWord, QByteArray(4, '\0')};
            for (int i = 0; i < 4; ++i) value.Data[i] = char((number >> (8 * i)) & 0xFF);
            return value;
        }
    }
    // Quotes keep blanks at either end; an unquoted text is taken without them.
    if (trimmed.size() >= 2 && trimmed.startsWith('"') && trimmed.endsWith('"'))
        text = trimmed.mid(1, trimmed.size() - 2);
    else
        text = trimmed;
    text.append('\0');
    return Value{TypeString, text};
}

Lookup Find(quint32 root, const QString& subKey, const QString* valueName) {
    Lookup result;
    if (root != HKeyCurrentUser) return result;
    QFile file(StandInFile());
    if (!file.open(QIODevice::ReadOnly)) return result;
    bool inKey = false;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        const QByteArray bare = line.trimmed();
        if (bare.isEmpty() || bare.startsWith(';') || bare.startsWith('#')) continue;
        if (bare.startsWith('[') && bare.endsWith(']')) {
            inKey = QString::fromUtf8(bare.mid(1, bare.size() - 2)).trimmed().compare(subKey, Qt::CaseInsensitive) == 0;
            result.KeyFound = result.KeyFound || inKey;
            continue;
        }
        if (!inKey || valueName == nullptr) continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) continue;
        if (QString::fromUtf8(line.left(equals)).trimmed().compare(*valueName, Qt::CaseInsensitive) == 0)
            result.Found = ParseValue(line.mid(equals + 1));
    }
    return result;
}

}  // namespace

bool OpenKey(quint32 root, const QString& subKey) { return Find(root, subKey, nullptr).KeyFound; }

std::optional<Value> QueryValue(quint32 root, const QString& subKey, const QString& valueName) {
    return Find(root, subKey, &valueName).Found;
}

}  // namespace Registry
