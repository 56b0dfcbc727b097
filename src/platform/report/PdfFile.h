#pragma once
// The bytes of a PDF file: numbered objects written one after the other onto
// a device, streams compressed, and the cross-reference table and trailer
// that find them. Knows nothing of pages or fonts.
#include <QByteArray>
#include <QString>
#include <vector>

class QIODevice;

namespace platform::report::pdf {

// Appends PDF's forms of numbers, names and strings to a byte buffer.
class Bytes {
public:
    QByteArray data;

    Bytes& operator<<(const char* text)
    {
        data.append(text);
        return *this;
    }
    Bytes& operator<<(const QByteArray& text)
    {
        data.append(text);
        return *this;
    }
    Bytes& operator<<(char c)
    {
        data.append(c);
        return *this;
    }
    Bytes& operator<<(int n);
    // A real with at most three decimals, no trailing zeros, then a blank.
    Bytes& num(double v);
    // An object reference "n 0 R".
    Bytes& ref(int object);
    // A text string: plain when it is printable ASCII, else UTF-16 with its mark.
    Bytes& text(const QString& s);
    // Four hexadecimal digits.
    Bytes& hex4(unsigned v);
};

class File {
public:
    explicit File(QIODevice& out);

    // A number for an object to be written later (pages refer to their
    // parent before it exists).
    int reserve();
    void object(int id, const QByteArray& body);
    // A stream object: `dict` holds the entries beside /Length and /Filter.
    // Compressed with Flate.
    void stream(int id, const QByteArray& dict, const QByteArray& data);
    // Writes the cross-reference table and the trailer.
    void finish(int catalog, int info);
    // False once a write to the device has failed.
    bool ok() const { return m_ok; }

private:
    void put(const QByteArray& bytes);

    QIODevice& m_out;
    qint64 m_pos = 0;
    std::vector<qint64> m_offsets; // by object number - 1; -1 while reserved
    bool m_ok = true;
};

} // namespace platform::report::pdf
