#pragma once

#include <QString>

// Splits a path, or an address, into its folder part, file name and extension.
// "\" and "/" are both separators; positions compare characters exactly.
class PathParser {
public:
    // Writing FileSpec recomputes FileExtension, FileName, FilePath and FileURL, in that order.
    void SetFileSpec(const QString& vNewValue);
    const QString& FileSpec() const { return Spec; }

    QString FileName;       // the text after the last "\" or "/"
    QString FilePath;       // the text up to and including the last "\" or "/"
    QString FileExtension;  // the text after the last "." anywhere in the path
    QString FileURL;        // for an address: the text after the first "/" that follows "//"

private:
    qsizetype FileNameStart() const;  // 0-based index where the file name begins
    QString Spec;
};
