#include "platform/Registry.h"

#include "core/Brindlewick.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace Registry {

QString StandInFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1Char('/') + QLatin1String(Brindlewick::AppTitle) + QStringLiteral("/desktop.conf");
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

// A key path with each run of backslashes as one: [Control Panel\\Desktop], as a page that escaped
// its backslash once too often showed it and users copied it, names the key [Control Panel\Desktop].
QString KeyPath(QString path) {
    static const QRegularExpression runs(QStringLiteral("\\\\{2,}"));
    return path.trimmed().replace(runs, QStringLiteral("\\"));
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
            inKey = KeyPath(QString::fromUtf8(bare.mid(1, bare.size() - 2))).compare(KeyPath(subKey), Qt::CaseInsensitive) == 0;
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

QString GetRegString(quint32 rootKey, const QString& subKey, const QString& valueName) {
    constexpr qsizetype BufferSize = 255;
    if (rootKey < Registry::HKeyClassesRoot || rootKey > Registry::HKeyDynData) return {};
    if (!Registry::OpenKey(rootKey, subKey)) return {};
    const auto value = Registry::QueryValue(rootKey, subKey, valueName);
    if (!value || value->Data.size() > BufferSize) return {};

    // The result is the first (byte count - 1) characters: a string loses its terminating zero,
    // a four-byte dword keeps three digits of its text.
    const qsizetype byteCount = value->Data.size();
    if (value->Type == Registry::TypeDWord && byteCount == 4) {
        const auto b = [&](int i) { return quint32(quint8(value->Data[i])); };
        // The number passes through single precision, as the stored dword always did.
        const float number = float(b(0) + 256u * b(1) + 65536u * b(2) + 16777216u * b(3));
        return QString::number(qulonglong(number)).rightJustified(3, QLatin1Char('0')).left(byteCount - 1);
    }
    return QString::fromUtf8(value->Data.left(byteCount - 1));
}
