#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The stand-in for the per-user part of the system registry: a small text file
// ($XDG_CONFIG_HOME/Glimmerhaven/desktop.conf) of typed values under key paths:
//
//   [Control Panel\Desktop]
//   ScreenSaveUsePassword=dword:00000001
//   Wallpaper=text as it stands
//
// A value is a dword when it is "dword:" followed by exactly 8 hex digits, otherwise text.
// Key paths and value names are compared without regard to case, as the registry does.
namespace Registry {

constexpr quint32 HKeyClassesRoot = 0x80000000u;
constexpr quint32 HKeyCurrentUser = 0x80000001u;
constexpr quint32 HKeyDynData = 0x80000006u;

constexpr quint32 TypeString = 1;  // REG_SZ
constexpr quint32 TypeDWord = 4;   // REG_DWORD

struct Value {
    quint32 Type = TypeString;
    // The stored bytes: text with its terminating zero, or the four bytes of a dword, low byte first.
    QByteArray Data;
};

QString StandInFile();

// True when the key exists under root. Only the current user's root is kept here.
bool OpenKey(quint32 root, const QString& subKey);

// The value, or nothing when the key or value is missing.
std::optional<Value> QueryValue(quint32 root, const QString& subKey, const QString& valueName);

}  // namespace Registry

// One value of the registry stand-in as text, "" on any failure. A dword is formatted with at
// least three digits and then cut like a string of four bytes, so 1 gives "001" and 1234 "123".
QString GetRegString(quint32 rootKey, const QString& subKey, const QString& valueName);
