#include "core/NumberConventions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Numbers {

namespace {

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

// Copies the longest prefix that reads as a number into plain ASCII, then converts it
// without regard to the user's locale (a German desktop still reads "7.5" as seven and a half).
template <typename Text>
double Lenient(const Text& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto at = [&](qsizetype k) -> char32_t { return k < n ? char32_t(text[k]) : U'\0'; };
    while (i < n && IsBlank(at(i))) ++i;

    std::string number;
    if (at(i) == '+' || at(i) == '-') number += char(at(i++));
    qsizetype digits = 0;
    while (IsDigit(at(i))) { number += char(at(i++)); ++digits; }
    if (at(i) == '.') {
        number += '.';
        ++i;
        while (IsDigit(at(i))) { number += char(at(i++)); ++digits; }
    }
    if (digits == 0) return 0.0;

    // An exponent counts only when a digit follows its letter and sign.
    const char32_t e = at(i);
    if (e == 'e' || e == 'E' || e == 'd' || e == 'D') {
        qsizetype k = i + 1;
        std::string exponent = "e";
        if (at(k) == '+' || at(k) == '-') exponent += char(at(k++));
        if (IsDigit(at(k))) {
            while (IsDigit(at(k))) exponent += char(at(k++));
            number += exponent;
        }
    }

    const char* first = number.data();
    if (*first == '+') ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, number.data() + number.size(), value);
    Q_UNUSED(end);
    if (error == std::errc::result_out_of_range) {
        // Too large, or too small to tell from zero: keep the sign of the overflow.
        if (number.find("e-") != std::string::npos) return 0.0;
        const bool negative = number.front() == '-';
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    return value;
}

template <typename Int>
Int Held(double value) {
    if (std::isnan(value)) return 0;
    const double rounded = RoundHalfEven(value);
    if (rounded <= double(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (rounded >= double(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return Int(rounded);
}

}  // namespace

double LenientNumber(QStringView text) {
    struct Chars {
        QStringView View;
        qsizetype size() const { return View.size(); }
        char16_t operator[](qsizetype k) const { return View[k].unicode(); }
    };
    return Lenient(Chars{text});
}

double LenientNumber(QByteArrayView text) {
    // Bytes above 127 are no digits; reading them as unsigned keeps them from passing for one.
    struct Bytes {
        QByteArrayView View;
        qsizetype size() const { return View.size(); }
        unsigned char operator[](qsizetype k) const { return static_cast<unsigned char>(View[k]); }
    };
    return Lenient(Bytes{text});
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5) return below + 1.0;
    if (fraction < 0.5) return below;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

qint16 ToInt16(double value) { return Held<qint16>(value); }

qint32 ToInt32(double value) { return Held<qint32>(value); }

qint32 Floor32(double value) { return Held<qint32>(std::floor(value)); }

}  // namespace Numbers
