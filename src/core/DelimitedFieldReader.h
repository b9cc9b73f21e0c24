#pragma once

#include <QByteArray>

// Reads delimited fields from 8-bit text, the way templates, the stand-alone marker and the
// show directory are read: blanks before a field are skipped; a field that begins with a double
// quote runs to the next double quote, without the quotes (anything after the closing quote up to
// the next delimiter is dropped); any other text field ends at a comma or at the end of the line;
// a number field also ends at a blank. CR LF, LF alone and CR alone each end one line, and an
// empty line is an empty text field. The delimiter that ends a field is consumed with it.
class DelimitedFieldReader {
public:
    explicit DelimitedFieldReader(QByteArray data, qsizetype start = 0);

    // In a show directory a quoted text may hold a double quote, written doubled (""): read back
    // as one. Templates keep the plain rule, where a quote always ends the field.
    bool DoubledQuotes = false;

    // True when every byte has been read.
    bool AtEnd() const { return Position >= Data.size(); }

    // Reading at the end throws PlatformError ("Input past end of file").
    QByteArray ReadTextField();
    double ReadNumberField();

    // The same text field as a view into the reader's own bytes, valid while the reader lives;
    // saves a copy per field where the caller decodes the text at once.
    QByteArrayView ReadTextFieldView();

    qsizetype Offset() const { return Position; }

private:
    void SkipBlanks();
    void ConsumeDelimiter();
    void SkipToDelimiter();
    QByteArrayView ReadQuoted();
    void RequireMore() const;

    QByteArray Data;
    QByteArray Unquoted;  // a quoted field with doubled quotes, made whole
    qsizetype Position = 0;
};
