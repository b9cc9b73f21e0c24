#include "core/DelimitedFieldReader.h"

#include "core/PlatformError.h"

#include <gtest/gtest.h>

#include <QByteArrayList>

namespace {

QByteArrayList AllTextFields(const QByteArray& data) {
    DelimitedFieldReader reader(data);
    QByteArrayList fields;
    while (!reader.AtEnd()) fields.append(reader.ReadTextField());
    return fields;
}

struct TextCase {
    const char* Name;
    QByteArray Data;
    QByteArrayList Expected;
};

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

TEST(DelimitedFieldReader, ReadingPastTheEndFails) {
    DelimitedFieldReader reader("a\r\n");
    EXPECT_EQ(reader.ReadTextField(), "a");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_THROW(reader.ReadTextField(), PlatformError);
    EXPECT_THROW(reader.ReadNumberField(), PlatformError);
    EXPECT_THROW(DelimitedFieldReader("").ReadTextField(), PlatformError);
}

TEST(DelimitedFieldReader, StartsAtAnOffset) {
    DelimitedFieldReader reader("junk,Glimmerhaven\r\n", 5);
    EXPECT_EQ(reader.ReadTextField(), "Glimmerhaven");
    EXPECT_TRUE(reader.AtEnd());
}

TEST(DelimitedFieldReader, HugeLineIsReadInOnePass) {
    QByteArray line(10 * 1024 * 1024, 'x');
    line += "\r\nnext";
    DelimitedFieldReader reader(line);
    EXPECT_EQ(reader.ReadTextField().size(), 10 * 1024 * 1024);
    EXPECT_EQ(reader.ReadTextField(), "next");
}

}  // namespace
