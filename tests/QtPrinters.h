/*
 * GoogleTest calls these PrintTo overloads when it prints a value in a failed assertion. The list
 * versions pass their elements to the string versions, giving {"a", "b"}, and an empty list prints
 * as {}.
 */
#pragma once

// Readable failure messages for Qt's text types; included ahead of every test file.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/NameList.h"

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
// Letters, digits and the listed characters stay readable; other bytes are percent-encoded, so a
// zero byte shows as %00.
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"' << bytes.toPercentEncoding(" ,.:;/\\=^#<>[]()'!?*+-_&").toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i) *os << ", ";
        PrintTo(list[i], os);
    }
    *os << '}';
}
inline void PrintTo(const NameList& list, std::ostream* os) { PrintTo(list.ToStringList(), os); }
inline void PrintTo(const QByteArrayList& list, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i) *os << ", ";
        PrintTo(list[i], os);
    }
    *os << '}';
}
