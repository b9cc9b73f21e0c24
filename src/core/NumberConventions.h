#pragma once

#include <QByteArrayView>
#include <QStringView>

// The number conventions every part of Glimmerhaven shares: booleans are 16-bit integers
// (true -1, false 0), reals become integers by rounding halves to the even neighbour, and text
// is read as a number the lenient way.
namespace Numbers {

constexpr qint16 True = -1;
constexpr qint16 False = 0;

constexpr qint16 Bool16(bool value) { return value ? True : False; }

// Leading blanks are skipped, reading stops at the first character that cannot continue a number
// (sign, digits, one decimal point, an exponent), and text that holds no number gives 0.
// " 12abc" gives 12, "7.5" 7.5, "-3" -3, "abc" 0. A number too large for a double gives ±infinity.
double LenientNumber(QStringView text);
double LenientNumber(QByteArrayView text);

// Rounds to the nearest integer, halves to the even neighbour: 7.5 gives 8, 6.5 gives 6, -2.5 gives -2.
double RoundHalfEven(double value);

// Rounded as above, then held to the type's range (a value that holds no number, NaN, gives 0).
qint16 ToInt16(double value);
qint32 ToInt32(double value);

// Takes the integer part by rounding down: 2.7 gives 2, -2.2 gives -3; held to the 32-bit range.
qint32 Floor32(double value);

}  // namespace Numbers
