#include "platform/text/Utf8Sequences.h"

#include <QStringList>

namespace platform::text {

namespace {

struct ByteRange {
    unsigned char low, high;
};
// One form of sequence: its length and the bytes each of its places takes.
struct Form {
    int length;
    ByteRange bytes[4];
};
// RFC 3629's table of well-formed sequences, the byte zero left out.
constexpr Form kForms[] = {
    {1, {{0x01, 0x7F}}},
    {2, {{0xC2, 0xDF}, {0x80, 0xBF}}},
    {3, {{0xE0, 0xE0}, {0xA0, 0xBF}, {0x80, 0xBF}}},
    {3, {{0xE1, 0xEC}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {3, {{0xED, 0xED}, {0x80, 0x9F}, {0x80, 0xBF}}},
    {3, {{0xEE, 0xEF}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {4, {{0xF0, 0xF0}, {0x90, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {4, {{0xF1, 0xF3}, {0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}},
    {4, {{0xF4, 0xF4}, {0x80, 0x8F}, {0x80, 0xBF}, {0x80, 0xBF}}},
};

QString byteCode(unsigned char b)
{
    return QStringLiteral("\\x%1").arg(uint(b), 2, 16, QLatin1Char('0'));
}

// A form as the server's regular expression reads it: each place a byte or
// a bracket of them.
QString formPattern(const Form& form)
{
    QString out;
    for (int i = 0; i < form.length; ++i) {
        const ByteRange r = form.bytes[i];
        out += r.low == r.high ? byteCode(r.low)
                               : QStringLiteral("[%1-%2]").arg(byteCode(r.low), byteCode(r.high));
    }
    return out;
}

// The forms of at least `shortest` bytes, as alternatives.
QString formsPattern(int shortest)
{
    QStringList forms;
    for (const Form& form : kForms)
        if (form.length >= shortest)
            forms << formPattern(form);
    return forms.join(u'|');
}

} // namespace

int Utf8SequenceAt(QByteArrayView bytes, qsizetype at)
{
    for (const Form& form : kForms) {
        if (at + form.length > bytes.size())
            continue;
        bool fits = true;
        for (int i = 0; i < form.length && fits; ++i) {
            const auto b = static_cast<unsigned char>(bytes[at + i]);
            fits = b >= form.bytes[i].low && b <= form.bytes[i].high;
        }
        if (fits)
            return form.length;
    }
    return 0;
}

bool IsWholeUtf8(QByteArrayView bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        const int n = Utf8SequenceAt(bytes, at);
        if (n == 0)
            return false;
        at += n;
    }
    return true;
}

bool HoldsUtf8Sequence(QByteArrayView bytes)
{
    for (qsizetype at = 0; at < bytes.size(); ++at)
        if (Utf8SequenceAt(bytes, at) >= 2)
            return true;
    return false;
}

QString WholeUtf8Pattern()
{
    return QStringLiteral("\\A(?:%1)*\\Z").arg(formsPattern(1));
}

QString Utf8SequencePattern()
{
    return formsPattern(2);
}

} // namespace platform::text
