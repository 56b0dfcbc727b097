// The UTF-8 rule against UTF-8 as RFC 3629 defines it by its bits: a lead
// byte that tells the length, continuation bytes 10xxxxxx, and the code
// point neither overlong, nor a surrogate, nor past U+10FFFF (nor zero, which
// no text of the server holds). Every sequence of one to three bytes, and
// every lead and second byte of four with the edges of the last two.
#include "platform/text/Utf8Sequences.h"

#include <gtest/gtest.h>

using namespace platform::text;

namespace {

// The length of the sequence at bytes[at] decoded by its bits, 0 when none.
int decodedLength(QByteArrayView bytes, qsizetype at)
{
    const auto b = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned lead = b(at);
    const int length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || at + length > bytes.size())
        return 0;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((b(at + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (b(at + k) & 0x3F);
    }
    static const char32_t least[] = {0, 1, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool decodedWhole(QByteArrayView bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const int n = decodedLength(bytes, at);
        if (n == 0)
            return false;
        at += n;
    }
    return true;
}

// Each byte string checked by the rule and by the bits; the first that
// differs, as hex ("" when none).
struct Disagreement {
    std::string first;
    void check(QByteArrayView bytes)
    {
        if (!first.empty())
            return;
        if (Utf8SequenceAt(bytes, 0) != decodedLength(bytes, 0) || IsWholeUtf8(bytes) != decodedWhole(bytes))
            first = bytes.toByteArray().toHex(' ').toStdString();
    }
};

} // namespace

TEST(Utf8Sequences, TheRuleReadsEveryShortSequenceAsItsBitsDo)
{
    Disagreement d;
    char s[4];
    for (int a = 0; a < 256; ++a) {
        s[0] = char(a);
        d.check(QByteArrayView(s, 1));
        for (int b = 0; b < 256; ++b) {
            s[1] = char(b);
            d.check(QByteArrayView(s, 2));
            for (int c = 0; c < 256; ++c) {
                s[2] = char(c);
                d.check(QByteArrayView(s, 3));
            }
            if (a >= 0xF0)
                for (const int c : {0x00, 0x7F, 0x80, 0xBF, 0xC0, 0xFF})
                    for (const int e : {0x00, 0x7F, 0x80, 0xBF, 0xC0, 0xFF}) {
                        s[2] = char(c);
                        s[3] = char(e);
                        d.check(QByteArrayView(s, 4));
                    }
        }
    }
    EXPECT_EQ(d.first, "");
    // A sequence found anywhere: a text in Latin-1 holds none; one with a
    // whole sequence of two bytes or more among others does.
    EXPECT_FALSE(HoldsUtf8Sequence("JOS\xC9 \xE9t\xE9"));
    EXPECT_TRUE(HoldsUtf8Sequence("Th\xC3\xA9rapist \xE9t\xE9"));
    EXPECT_FALSE(HoldsUtf8Sequence("\xED\xA0\x80 \xC0\x80 \xF4\x90\x80\x80"));
    EXPECT_TRUE(HoldsUtf8Sequence("\xFF\xF0\x9F\x98\x80"));
}
