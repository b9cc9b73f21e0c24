/*
 * Checks a reader that walks through a byte array and hands out one field per call, ending fields
 * at commas and line ends. AllTextFields drains a reader into a list for the table tests; the
 * others call it step by step and mix text and number reads, which move the same position forward.
 * AtEnd has to be asked before a read, because reading with nothing left throws PlatformError.
 */
#include "core/DelimitedFieldReader.h"

#include "core/PlatformError.h"

#include <gtest/gtest.h>

#include <QByteArrayList>

namespace {

// A final line end closes the last field and starts no new one, so "a\r\n" gives one entry and not
// a second, empty one.
QByteArrayList AllTextFields(const QByteArray& data) {
    DelimitedFieldReader reader(data);
    QByteArrayList fields;
    while (!reader.AtEnd()) fields.append(reader.ReadTextField());
    return fields;
}

// Data is a QByteArray because one case holds a NUL byte; its length is given there, since a plain
// C string would stop at that byte.
struct TextCase {
    const char* Name;
    QByteArray Data;
    QByteArrayList Expected;
};

// Traced for "a,\r\nb": the comma ends "a", the line end at once ends an empty field, and "b" runs
// to the end of the data. A quote suspends both kinds of delimiter until it is closed or the data
// ends.
TEST(DelimitedFieldReader, TextFields) {
    const TextCase cases[] = {
        {"comma splits", "Hello, world\r\n", {"Hello", "world"}},
        {"blanks before a field are skipped, after it kept", "  a  ,\tb \r\n", {"a  ", "b "}},
        {"CR LF, LF and CR each end one line", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"empty line is an empty field", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"quoted field keeps commas and blanks", "\" x, y \",z\r\n", {" x, y ", "z"}},
        {"text after a closing quote is dropped", "\"ab\"cd,e\n", {"ab", "e"}},
        {"quote runs across a line end", "\"a\r\nb\"\r\nc", {"a\r\nb", "c"}},
        {"unclosed quote takes the rest", "x\n\"never closed, at all\r\n", {"x", "never closed, at all\r\n"}},
        {"trailing comma gives an empty field", "a,\r\nb", {"a", "", "b"}},
        {"no final line end", "IMAGE=c:\\x.jpg", {"IMAGE=c:\\x.jpg"}},
        {"NUL bytes are ordinary characters", QByteArray("a\0b,c", 5), {QByteArray("a\0b", 3), "c"}},
        {"blanks only", "   ", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(AllTextFields(c.Data), c.Expected) << c.Name;
}

TEST(DelimitedFieldReader, LongFieldsEndAtTheirFirstDelimiterWhereverItFalls) {
    // Fields of every length from 0 to 40, each ended by each delimiter in turn, one after
    // another: the ends fall on every place within and across blocks of sixteen bytes, and the
    // last field has none.
    for (const QByteArray& delimiter : {QByteArray(","), QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        QByteArray data;
        QByteArrayList expected;
        for (int length = 0; length <= 40; ++length) {
            // Lengths that leave 4 when divided by 5 get a tail with a blank and a quote: length 4
            // gives eeee "x. A quote that does not open the field must count as an ordinary
            // character.
            const QByteArray field = QByteArray(length, 'a' + char(length % 26)) + (length % 5 == 4 ? " \"x" : "");
            data += field + delimiter;
            expected.append(field);
        }
        // The comma splits this tail in two, and the blank after it is skipped, hence two expected
        // entries.
        data += "the last field, with no end of its own but a comma";
        expected.append("the last field");
        expected.append("with no end of its own but a comma");
        EXPECT_EQ(AllTextFields(data), expected) << delimiter.toHex().constData();
    }
}

// A number field also ends at a blank, and the blank and the delimiter after it go together: " 3
// \r\n" is used up by one read, so the next finds 1025 and not an empty field. "12 34" therefore
// takes two reads here, where ReadTextField would return it whole.
TEST(DelimitedFieldReader, NumberFieldsEndAtABlank) {
    DelimitedFieldReader reader(" 3 \r\n 1025 \r\nTop To Bottom\r\n-7 ,8\r\n12 34\r\n\"5\"\r\nx\r\n");
    EXPECT_EQ(reader.ReadNumberField(), 3);
    EXPECT_EQ(reader.ReadNumberField(), 1025);
    EXPECT_EQ(reader.ReadTextField(), "Top To Bottom");
    EXPECT_EQ(reader.ReadNumberField(), -7);
    EXPECT_EQ(reader.ReadNumberField(), 8);
    EXPECT_EQ(reader.ReadNumberField(), 12);
    EXPECT_EQ(reader.ReadNumberField(), 34);
    EXPECT_EQ(reader.ReadNumberField(), 5);
    EXPECT_EQ(reader.ReadNumberField(), 0);  // no number in "x"
    EXPECT_TRUE(reader.AtEnd());
}

// The failed read changes nothing for the next one: the number read after it throws as well.
TEST(DelimitedFieldReader, ReadingPastTheEndFails) {
    DelimitedFieldReader reader("a\r\n");
    EXPECT_EQ(reader.ReadTextField(), "a");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_THROW(reader.ReadTextField(), PlatformError);
    EXPECT_THROW(reader.ReadNumberField(), PlatformError);
    EXPECT_THROW(DelimitedFieldReader("").ReadTextField(), PlatformError);
}

// Offset 5 is the first byte after "junk,".
TEST(DelimitedFieldReader, StartsAtAnOffset) {
    DelimitedFieldReader reader("junk,Glimmerhaven\r\n", 5);
    EXPECT_EQ(reader.ReadTextField(), "Glimmerhaven");
    EXPECT_TRUE(reader.AtEnd());
}

// Reading "next" afterwards shows that the long field's line end was used up with it.
TEST(DelimitedFieldReader, HugeLineIsReadInOnePass) {
    QByteArray line(10 * 1024 * 1024, 'x');
    line += "\r\nnext";
    DelimitedFieldReader reader(line);
    EXPECT_EQ(reader.ReadTextField().size(), 10 * 1024 * 1024);
    EXPECT_EQ(reader.ReadTextField(), "next");
}

}  // namespace
