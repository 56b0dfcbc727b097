/*
 * Reads one sheet of an xlsx workbook into memory for tests to check. It unzips the file itself
 * with zlib, reads the document properties and the sheet names, then reads the chosen sheet's
 * cells together with their shared strings and styles. Cells are kept in a map keyed by (row,
 * column), and the largest row and column seen give the extent that rowStarting and rowTexts walk.
 * Any failure leaves its text in m_error and returns what was read so far.
 */
#include "testkit/WorkbookReader.h"

#include <QFile>
#include <QXmlStreamReader>
#include <vector>
#include <zlib.h>

namespace testkit {

namespace {

// Reads `bytes` bytes from `at` as a little-endian number, the last byte first: bytes 34 12 give
// 0x1234. The caller must keep at + bytes within b.
quint32 le(const QByteArray& b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

// The parts of a zip file by name, inflated.
std::map<QString, QByteArray> unzip(const QByteArray& zip, QString* error)
{
    std::map<QString, QByteArray> parts;
    // Walks back from the last offset where the 22-byte end record can begin until its signature
    // matches, so a trailing archive comment is passed over; a file shorter than 22 bytes gives
    // "not a zip file".
    qsizetype end = zip.size() - 22;
    while (end >= 0 && le(zip, end, 4) != 0x06054b50)
        --end;
    if (end < 0) {
        *error = QStringLiteral("not a zip file");
        return parts;
    }
    // The end record gives the entry count at offset 10 and the central directory's start at
    // offset 16.
    const int entries = int(le(zip, end + 10, 2));
    qsizetype at = qsizetype(le(zip, end + 16, 4));
    for (int i = 0; i < entries; ++i) {
        if (at + 46 > zip.size() || le(zip, at, 4) != 0x02014b50) {
            *error = QStringLiteral("a broken central directory");
            return parts;
        }
        const quint32 method = le(zip, at + 10, 2);
        const quint32 packed = le(zip, at + 20, 4);
        const quint32 size = le(zip, at + 24, 4);
        const int nameLength = int(le(zip, at + 28, 2));
        // The next entry follows the 46-byte fixed part and this entry's name, extra field and
        // comment.
        const qsizetype next = at + 46 + nameLength + le(zip, at + 30, 2) + le(zip, at + 32, 2);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        const qsizetype local = qsizetype(le(zip, at + 42, 4));
        // Data starts after the local header's 30 bytes plus that header's own name and extra
        // lengths, which can differ from the central directory's.
        const qsizetype data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
        const QByteArray raw = zip.mid(data, packed);
        if (method == 0) {
            parts[name] = raw;
        } else if (method == 8) {
            // The output is sized from the directory's uncompressed size and filled by one
            // Z_FINISH call; negative window bits tell zlib the data is raw deflate with no
            // header, and any result but Z_STREAM_END is an error.
            QByteArray out(qsizetype(size), '\0');
            z_stream zs = {};
            inflateInit2(&zs, -MAX_WBITS);
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
            zs.avail_in = uInt(raw.size());
            zs.next_out = reinterpret_cast<Bytef*>(out.data());
            zs.avail_out = uInt(out.size());
            const int rc = inflate(&zs, Z_FINISH);
            inflateEnd(&zs);
            if (rc != Z_STREAM_END) {
                *error = QStringLiteral("cannot inflate ") + name;
                return parts;
            }
            parts[name] = out;
        } else {
            *error = QStringLiteral("unknown compression of ") + name;
            return parts;
        }
        at = next;
    }
    return parts;
}

// "C12" as row 11, column 2.
std::pair<int, int> cellPosition(const QString& ref)
{
    // Letters are read in base 26 with A as 1, so "AB3" gives 1*26+2 = 28: column 27, row 2.
    int column = 0;
    int i = 0;
    while (i < ref.size() && ref[i].isLetter())
        column = column * 26 + (ref[i++].toUpper().unicode() - u'A' + 1);
    return {ref.mid(i).toInt() - 1, column - 1};
}

QString builtInFormat(int id)
{
    // Only these built-in ids are known; any other id without a custom format reads as General.
    static const std::map<int, const char*> formats = {
        {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {14, "mm-dd-yy"}, {22, "m/d/yy h:mm"}};
    const auto it = formats.find(id);
    return QString::fromLatin1(it == formats.end() ? "General" : it->second);
}

struct Style {
    QString format = QStringLiteral("General");
    bool bold = false;
};

std::vector<Style> readStyles(const QByteArray& xml)
{
    // Elements are read in document order: each numFmt fills `formats`, each font under fonts adds
    // a slot that is marked bold when it has a b child, and each xf under cellXfs becomes the next
    // style, so a cell's s attribute indexes the result. An xf under cellStyleXfs is skipped
    // because the section then names that list. A custom format is looked up when its xf is read,
    // so only formats declared earlier apply.
    std::map<int, QString> formats;
    std::vector<bool> boldFonts;
    std::vector<Style> styles;
    QXmlStreamReader r(xml);
    QString section;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const auto name = r.name();
        const auto a = r.attributes();
        if (name == QLatin1String("numFmt")) {
            formats[a.value(QLatin1String("numFmtId")).toInt()] = a.value(QLatin1String("formatCode")).toString();
        } else if (name == QLatin1String("fonts") || name == QLatin1String("cellXfs") || name == QLatin1String("cellStyleXfs")) {
            section = name.toString();
        } else if (name == QLatin1String("font") && section == QLatin1String("fonts")) {
            boldFonts.push_back(false);
        } else if (name == QLatin1String("b") && section == QLatin1String("fonts") && !boldFonts.empty()) {
            boldFonts.back() = true;
        } else if (name == QLatin1String("xf") && section == QLatin1String("cellXfs")) {
            const int id = a.value(QLatin1String("numFmtId")).toInt();
            const int font = a.value(QLatin1String("fontId")).toInt();
            Style s;
            s.format = formats.count(id) ? formats[id] : builtInFormat(id);
            s.bold = font >= 0 && size_t(font) < boldFonts.size() && boldFonts[size_t(font)];
            styles.push_back(s);
        }
    }
    return styles;
}

QStringList readSharedStrings(const QByteArray& xml)
{
    // Each si starts a new string and each t inside it is appended, so rich-text runs join into
    // one string; entry i of the result is shared string i.
    QStringList out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("si"))
            out << QString();
        else if (r.isStartElement() && r.name() == QLatin1String("t") && !out.isEmpty())
            out.back() += r.readElementText();
    }
    return out;
}

} // namespace

Workbook Workbook::read(const QString& path, const QString& sheetName)
{
    Workbook book;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        book.m_error = f.errorString();
        return book;
    }
    const auto parts = unzip(f.readAll(), &book.m_error);
    if (!book.m_error.isEmpty())
        return book;
    const auto part = [&](const char* name) {
        const auto it = parts.find(QString::fromLatin1(name));
        return it == parts.end() ? QByteArray() : it->second;
    };
    // The document's properties: title and subject (core), company (app).
    for (const char* name : {"docProps/core.xml", "docProps/app.xml"}) {
        QXmlStreamReader props(part(name));
        while (!props.atEnd()) {
            if (props.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QString element = props.name().toString();
            // name() is the local name, so dc:title matches "title"; keys are stored lower-cased,
            // e.g. Company as "company".
            if (element == QLatin1String("title") || element == QLatin1String("subject") || element == QLatin1String("Company"))
                book.m_properties[element.toLower()] = props.readElementText();
        }
    }
    QXmlStreamReader workbook(part("xl/workbook.xml"));
    while (!workbook.atEnd())
        if (workbook.readNext() == QXmlStreamReader::StartElement && workbook.name() == QLatin1String("sheet"))
            book.m_sheets << workbook.attributes().value(QLatin1String("name")).toString();
    // The sheets' parts are numbered in the workbook's order.
    const qsizetype index = sheetName.isEmpty() ? 0 : book.m_sheets.indexOf(sheetName);
    if (index < 0) {
        book.m_error = QStringLiteral("no sheet \"%1\"").arg(sheetName);
        return book;
    }
    const QByteArray sheet = part(QStringLiteral("xl/worksheets/sheet%1.xml").arg(index + 1).toLatin1().constData());
    if (sheet.isEmpty()) {
        book.m_error = QStringLiteral("no sheet %1").arg(index + 1);
        return book;
    }
    const QStringList strings = readSharedStrings(part("xl/sharedStrings.xml"));
    const std::vector<Style> styles = readStyles(part("xl/styles.xml"));

    QXmlStreamReader r(sheet);
    std::pair<int, int> at;
    WorkbookCell cell;
    bool inCell = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto a = r.attributes();
            if (r.name() == QLatin1String("c")) {
                inCell = true;
                at = cellPosition(a.value(QLatin1String("r")).toString());
                cell = WorkbookCell();
                // A cell with no t attribute is a number ("n").
                cell.type = a.hasAttribute(QLatin1String("t")) ? a.value(QLatin1String("t")).toString() : QStringLiteral("n");
                // A missing s reads as 0, the first style; a negative s becomes huge as size_t and
                // falls to General, like any index past the styles.
                const int style = a.value(QLatin1String("s")).toInt();
                if (size_t(style) < styles.size()) {
                    cell.numberFormat = styles[size_t(style)].format;
                    cell.bold = styles[size_t(style)].bold;
                } else {
                    cell.numberFormat = QStringLiteral("General");
                }
            } else if (inCell && (r.name() == QLatin1String("v") || r.name() == QLatin1String("t"))) {
                // Both v and an inline string's t are appended, so a cell whose text is split
                // across them still gets all of it.
                cell.value += r.readElementText();
            } else if (r.name() == QLatin1String("autoFilter")) {
                book.m_filter = a.value(QLatin1String("ref")).toString();
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("c")) {
            inCell = false;
            // At the cell's end a shared-string index is replaced by its text (an index past the
            // list gives an empty text), and inline and formula strings are marked s, so callers
            // test one type for text.
            if (cell.type == QLatin1String("s")) {
                cell.value = strings.value(cell.value.toInt());
            } else if (cell.type == QLatin1String("inlineStr") || cell.type == QLatin1String("str")) {
                cell.type = QStringLiteral("s");
            }
            // The extent grows to hold every stored cell, whatever order the cells come in.
            book.m_rows = std::max(book.m_rows, at.first + 1);
            book.m_columns = std::max(book.m_columns, at.second + 1);
            book.m_cells[at] = cell;
        }
    }
    // A parse error sets the error but keeps the cells read before it.
    if (r.hasError())
        book.m_error = r.errorString();
    return book;
}

const WorkbookCell* Workbook::cell(int row, int column) const
{
    // Null for a cell the sheet does not hold.
    const auto it = m_cells.find({row, column});
    return it == m_cells.end() ? nullptr : &it->second;
}

int Workbook::rowStarting(const QString& text) const
{
    // Compares column 0 exactly; -1 when no row starts with the text.
    for (int row = 0; row < m_rows; ++row)
        if (const WorkbookCell* first = cell(row, 0); first && first->value == text)
            return row;
    return -1;
}

QStringList Workbook::rowTexts(int row) const
{
    QStringList out;
    // Missing cells give empty texts so positions stay aligned, and trailing empty texts are
    // dropped.
    for (int c = 0; c < m_columns; ++c) {
        const WorkbookCell* x = cell(row, c);
        out << (x ? x->value : QString());
    }
    while (!out.isEmpty() && out.back().isEmpty())
        out.removeLast();
    return out;
}

} // namespace testkit
