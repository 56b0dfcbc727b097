/*
 * Reads the tables of a TrueType face out of a QRawFont, checks that their fixed fields can be
 * read, and derives the metrics a PDF font descriptor needs, scaled to thousandths of the em. load
 * keeps copies of the head, hhea, maxp, hmtx, loca and glyf tables and of any hinting tables, and
 * subset works from those copies, so one FaceTables can be subset again for each file. subset
 * marks the glyphs to keep and follows composite glyphs to their parts. It then rewrites glyf and
 * loca with long offsets, corrects the counts in maxp and hhea, and lays the tables out behind a
 * sorted table directory.
 */
#include "platform/report/TrueType.h"

#include <QRawFont>
#include <algorithm>

namespace platform::report::pdf {

namespace {

// Big-endian numbers of a font table; 0 past its end.
quint32 bigEndian(const QByteArray& t, int at, int bytes)
{
    // A read past the table's end, or from a table that is missing and so empty, yields 0, so
    // absent post and OS/2 fields read as zero instead of failing.
    if (at < 0 || at + bytes > t.size())
        return 0;
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | quint8(t[at + i]);
    return v;
}
quint16 u16(const QByteArray& t, int at) { return quint16(bigEndian(t, at, 2)); }
qint16 s16(const QByteArray& t, int at) { return qint16(u16(t, at)); }
quint32 u32(const QByteArray& t, int at) { return bigEndian(t, at, 4); }

void put16(QByteArray& t, quint16 v)
{
    const char b[2] = {char(v >> 8), char(v)};
    t.append(b, 2);
}
void put32(QByteArray& t, quint32 v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    t.append(b, 4);
}

// The sfnt table checksum: the table is read as big-endian 32-bit words, the last one padded with
// zero bytes, and summed with unsigned wraparound.
quint32 checksum(const QByteArray& table)
{
    quint32 sum = 0;
    for (int i = 0; i < table.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < table.size() ? quint8(table[i + k]) : 0);
        sum += word;
    }
    return sum;
}

} // namespace

std::unique_ptr<FaceTables> FaceTables::load(const QRawFont& raw)
{
    auto f = std::make_unique<FaceTables>();
    f->m_head = raw.fontTable("head");
    f->m_hhea = raw.fontTable("hhea");
    f->m_maxp = raw.fontTable("maxp");
    f->m_hmtx = raw.fontTable("hmtx");
    f->m_loca = raw.fontTable("loca");
    f->m_glyf = raw.fontTable("glyf");
    for (const char* tag : {"cvt ", "fpgm", "prep"}) {
        const QByteArray table = raw.fontTable(tag);
        if (!table.isEmpty())
            f->m_hinting.emplace_back(QByteArray(tag), table);
    }
    // Without a glyf table of its own the face has no TrueType outlines and is refused; the
    // minimum sizes cover the fixed fields read below, such as numberOfHMetrics at 34 in hhea and
    // numGlyphs at 4 in maxp.
    if (f->m_head.size() < 54 || f->m_hhea.size() < 36 || f->m_maxp.size() < 6 || f->m_glyf.isEmpty())
        return nullptr;
    f->unitsPerEm = u16(f->m_head, 18);
    f->m_longLoca = s16(f->m_head, 50) == 1;
    f->glyphs = u16(f->m_maxp, 4);
    const int metrics = u16(f->m_hhea, 34);
    // The loca check makes offset(g + 1) stay inside loca for every glyph g below glyphs: loca
    // needs glyphs + 1 entries, 4 bytes each in the long format and 2 in the short.
    if (f->unitsPerEm < 16 || f->glyphs < 1 || metrics < 1 || f->m_hmtx.size() < 4 * metrics
        || f->m_loca.size() < (f->glyphs + 1) * (f->m_longLoca ? 4 : 2))
        return nullptr;
    f->advances.resize(size_t(f->glyphs));
    // Glyphs past the last full hmtx entry reuse its advance: with metrics 3, glyph 7 takes the
    // advance at byte 8, that of glyph 2.
    for (int g = 0; g < f->glyphs; ++g)
        f->advances[size_t(g)] = u16(f->m_hmtx, 4 * std::min(g, metrics - 1));

    // Font units to thousandths of the em: with unitsPerEm 2048, an hhea ascender of 1854 gives
    // about 905.3.
    const double em = 1000.0 / f->unitsPerEm;
    const QByteArray post = raw.fontTable("post");
    const QByteArray os2 = raw.fontTable("OS/2");
    f->ascent = s16(f->m_hhea, 4) * em;
    f->descent = s16(f->m_hhea, 6) * em;
    // sCapHeight exists only from OS/2 version 2 on; an older or missing OS/2 table makes the cap
    // height fall back to the ascent.
    f->capHeight = u16(os2, 0) >= 2 && os2.size() >= 90 ? s16(os2, 88) * em : f->ascent;
    for (int i = 0; i < 4; ++i)
        f->box[i] = s16(f->m_head, 36 + 2 * i) * em;
    // italicAngle is a 16.16 fixed-point number, so a stored 0xFFF40000 reads as -12 degrees.
    f->italicAngle = qint32(u32(post, 4)) / 65536.0;
    f->fixedPitch = u32(post, 12) != 0;
    return f;
}

quint32 FaceTables::offset(int glyph) const
{
    // A short loca entry stores half the byte offset, hence the doubling.
    return m_longLoca ? u32(m_loca, 4 * glyph) : quint32(u16(m_loca, 2 * glyph)) * 2;
}

QByteArray FaceTables::subset(const std::vector<bool>& printed) const
{
    // The printed glyphs, .notdef, and the parts of composite glyphs.
    std::vector<bool> keep(size_t(glyphs), false);
    // Glyph 0 is always seeded; entries of printed beyond the face's glyph count are ignored.
    std::vector<int> todo{0};
    for (int g = 0; g < glyphs && g < int(printed.size()); ++g)
        if (printed[size_t(g)])
            todo.push_back(g);
    while (!todo.empty()) {
        const int g = todo.back();
        todo.pop_back();
        // The keep flags let each glyph be handled once, so a part shared by many composites
        // cannot loop; part numbers outside the face are dropped here.
        if (g >= glyphs || keep[size_t(g)])
            continue;
        keep[size_t(g)] = true;
        const quint32 start = offset(g);
        const quint32 end = std::min<quint32>(offset(g + 1), quint32(m_glyf.size()));
        // Fewer than the 10 header bytes means an empty glyph; a non-negative numberOfContours
        // means a simple glyph with no parts.
        if (end < start + 10 || s16(m_glyf, int(start)) >= 0)
            continue;
        quint32 at = start + 10;
        for (;;) {
            if (at + 4 > end)
                break;
            // Each part record is flags and a glyph index, then two arguments of 2 bytes each when
            // bit 0x0001 is set (else 1 byte each), then a transform of one, two or four 2-byte
            // values chosen by bits 0x0008, 0x0040 and 0x0080; bit 0x0020 says another part
            // follows.
            const quint16 flags = u16(m_glyf, int(at));
            todo.push_back(u16(m_glyf, int(at + 2)));
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            at += (flags & 0x0008) ? 2 : (flags & 0x0040) ? 4 : (flags & 0x0080) ? 8 : 0;
            if (!(flags & 0x0020))
                break;
        }
    }

    // Glyphs past the last one kept are left out altogether: the glyphs
    // keep their numbers, and a report's (mostly Latin) glyphs come first.
    int count = glyphs;
    // keep[0] is always set, so numGlyphs never drops below 1.
    while (count > 1 && !keep[size_t(count - 1)])
        --count;
    QByteArray glyf, loca;
    for (int g = 0; g < count; ++g) {
        // A glyph not kept gets a loca entry equal to the next one, an empty outline, so the
        // numbers the PDF uses still reach the same glyphs.
        put32(loca, quint32(glyf.size()));
        if (!keep[size_t(g)])
            continue;
        const quint32 start = offset(g);
        const quint32 end = std::min<quint32>(offset(g + 1), quint32(m_glyf.size()));
        if (end > start)
            glyf.append(m_glyf.constData() + start, end - start);
        while (glyf.size() % 4)
            glyf.append('\0');
    }
    put32(loca, quint32(glyf.size()));
    QByteArray head = m_head;
    for (int i = 8; i < 12; ++i)
        head[i] = 0; // checkSumAdjustment: left out, as readers ignore it
    head[50] = 0;
    head[51] = 1; // long offsets in loca
    QByteArray maxp = m_maxp;
    maxp[4] = char(count >> 8);
    maxp[5] = char(count);
    // The horizontal metrics of the glyphs kept: whole entries (advance and
    // left side bearing) for the first numberOfHMetrics, then bearings only.
    const int metrics = std::min<int>(u16(m_hhea, 34), count);
    QByteArray hhea = m_hhea;
    hhea[34] = char(metrics >> 8);
    hhea[35] = char(metrics);
    QByteArray hmtx = m_hmtx.left(4 * metrics);
    const int bearings = 4 * u16(m_hhea, 34);
    // Bearings of glyphs past the original numberOfHMetrics follow its full entries; when count is
    // below that number, count - metrics is 0 and none are copied.
    hmtx += m_hmtx.mid(bearings, 2 * (count - metrics));

    std::vector<std::pair<QByteArray, QByteArray>> tables = m_hinting;
    tables.emplace_back("glyf", glyf);
    tables.emplace_back("head", head);
    tables.emplace_back("hhea", hhea);
    tables.emplace_back("hmtx", hmtx);
    tables.emplace_back("loca", loca);
    tables.emplace_back("maxp", maxp);
    // The directory must be sorted by tag; the pairs compare by their unique tag first.
    std::sort(tables.begin(), tables.end());

    const int n = int(tables.size());
    int power = 1, log2 = 0;
    // The directory's search fields come from the largest power of two not above the table count:
    // with 9 tables, power 8 and log2 3 give 128, 3 and 16; with 6 they give 64, 2 and 32.
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    put32(out, 0x00010000);
    put16(out, quint16(n));
    put16(out, quint16(power * 16));
    put16(out, quint16(log2));
    put16(out, quint16(n * 16 - power * 16));
    // Data starts after the 12-byte header and 16 bytes per directory entry; each entry records
    // the unpadded length, while offsets advance by the length rounded up to four, matching the
    // padding added below.
    quint32 at = quint32(12 + 16 * n);
    for (const auto& [tag, table] : tables) {
        out.append(tag);
        put32(out, checksum(table));
        put32(out, at);
        put32(out, quint32(table.size()));
        at += quint32((table.size() + 3) / 4 * 4);
    }
    for (const auto& entry : tables) {
        out.append(entry.second);
        while (out.size() % 4)
            out.append('\0');
    }
    return out;
}

} // namespace platform::report::pdf
