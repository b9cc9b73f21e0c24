#pragma once

#include <QString>

#include <exception>

// The one error type of the platform layer. It carries the platform's own description,
// which the product shows to the user where it reports a failure ("An Error Has Occurred: " + Description).
class PlatformError : public std::exception {
public:
    explicit PlatformError(QString description)
        : Description(std::move(description)), Utf8(Description.toUtf8()) {}

    const char* what() const noexcept override { return Utf8.constData(); }

    QString Description;

private:
    QByteArray Utf8;
};
