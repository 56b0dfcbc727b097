/*
 * Writes a PDF file straight to a device: Bytes builds object bodies and content from numbers,
 * references and strings, and File numbers objects, records each one's byte offset as it writes
 * and ends with the cross-reference table and trailer. An id comes from reserve before its object
 * or stream is written, so objects can refer to one another in any order, and finish must come
 * last. A write that falls short latches a failure, after which nothing more is written.
 */
#include "platform/report/PdfFile.h"

#include <QIODevice>
#include <charconv>
#include <cstdio>
#include <cmath>

namespace platform::report::pdf {

Bytes& Bytes::operator<<(int n)
{
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, n).ptr;
    data.append(buf, end - buf);
    data.append(' ');
    return *this;
}

// Rounds to thousandths and drops trailing zeros: 12.5 gives "12.5", 0.05 gives "0.05", and
// -0.0004 rounds to 0 and prints "0" with no sign.
Bytes& Bytes::num(double v)
{
    // Thousandths, as an integer: exact, and fast to print.
    long long t = std::llround(v * 1000);
    char buf[32];
    char* p = buf;
    if (t < 0) {
        *p++ = '-';
        t = -t;
    }
    p = std::to_chars(p, buf + sizeof buf, t / 1000).ptr;
    if (const int frac = int(t % 1000)) {
        *p++ = '.';
        *p++ = char('0' + frac / 100);
        if (frac % 100) {
            *p++ = char('0' + frac / 10 % 10);
            if (frac % 10)
                *p++ = char('0' + frac % 10);
        }
    }
    *p++ = ' ';
    data.append(buf, p - buf);
    return *this;
}

Bytes& Bytes::ref(int object)
{
    *this << object << "0 R ";
    return *this;
}

Bytes& Bytes::text(const QString& s)
{
    bool plain = true;
    for (const QChar c : s)
        plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    // Printable ASCII goes as a literal string with parentheses and backslashes escaped; anything
    // else goes as UTF-16BE hex behind a byte order mark, one QChar per four digits, so surrogate
    // pairs pass through as their two units.
    if (plain) {
        data.append('(');
        for (const QChar c : s) {
            if (c == u'(' || c == u')' || c == u'\\')
                data.append('\\');
            data.append(char(c.unicode()));
        }
        data.append(") ");
        return *this;
    }
    data.append("<FEFF");
    for (const QChar c : s)
        hex4(c.unicode());
    data.append("> ");
    return *this;
}

Bytes& Bytes::hex4(unsigned v)
{
    static const char digits[] = "0123456789ABCDEF";
    const char h[4] = {digits[(v >> 12) & 15], digits[(v >> 8) & 15], digits[(v >> 4) & 15], digits[v & 15]};
    data.append(h, 4);
    return *this;
}

File::File(QIODevice& out) : m_out(out)
{
    // The binary marks tell transfer programs the file is not text.
    put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

void File::put(const QByteArray& bytes)
{
    if (!m_ok)
        return;
    if (m_out.write(bytes) != bytes.size())
        m_ok = false;
    // The offset advances even after a failure, so the recorded offsets stay consistent with what
    // a full write would have given.
    m_pos += bytes.size();
}

int File::reserve()
{
    // Ids are 1-based and index m_offsets at id - 1; -1 marks an id not yet written.
    m_offsets.push_back(-1);
    return int(m_offsets.size());
}

void File::object(int id, const QByteArray& body)
{
    // The offset is taken before the object header, as the cross-reference table points at "N 0
    // obj".
    m_offsets[size_t(id - 1)] = m_pos;
    put(QByteArray::number(id) + " 0 obj\n");
    put(body);
    put("\nendobj\n");
}

void File::stream(int id, const QByteArray& dict, const QByteArray& data)
{
    // qCompress puts the length in front of zlib's stream: PDF's Flate
    // filter reads the zlib stream itself.
    const QByteArray packed = qCompress(data, 6).mid(4);
    m_offsets[size_t(id - 1)] = m_pos;
    put(QByteArray::number(id) + " 0 obj\n<< " + dict + "/Length " + QByteArray::number(packed.size())
        + " /Filter /FlateDecode >>\nstream\n");
    put(packed);
    put("\nendstream\nendobj\n");
}

void File::finish(int catalog, int info)
{
    const qint64 xref = m_pos;
    QByteArray table = "xref\n0 " + QByteArray::number(qsizetype(m_offsets.size()) + 1) + "\n0000000000 65535 f \n";
    for (const qint64 offset : m_offsets) {
        // Every reserved number has been written by now; one that was not
        // would be a fault of the caller, listed as free.
        char line[24];
        std::snprintf(line, sizeof line, offset < 0 ? "0000000000 65535 f \n" : "%010lld 00000 n \n", offset);
        // Each cross-reference entry is exactly 20 bytes, the terminating nul of snprintf
        // excluded; entry 0 is the head of the free list, hence Size is the object count plus one.
        table.append(line, 20);
    }
    put(table);
    put("trailer\n<< /Size " + QByteArray::number(qsizetype(m_offsets.size()) + 1) + " /Root " + QByteArray::number(catalog)
        + " 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
}

} // namespace platform::report::pdf
