#pragma once
// A TrueType face's tables as a PDF embeds them: read once from the font
// Qt uses, the metrics a PDF's font descriptor names, and a subset of the
// face holding only the glyphs a file prints.
#include <QByteArray>
#include <memory>
#include <utility>
#include <vector>

class QRawFont;

namespace platform::report::pdf {

class FaceTables {
public:
    // The tables of a face, or nullptr when it is no TrueType font (no
    // glyph outlines of its own) whose tables can be read.
    static std::unique_ptr<FaceTables> load(const QRawFont& raw);

    int unitsPerEm = 1000;
    int glyphs = 0;
    std::vector<quint16> advances; // by glyph, in font units
    // What a font descriptor gives, in thousandths of the em.
    double ascent = 0, descent = 0, capHeight = 0;
    double box[4] = {0, 0, 0, 0}; // left, bottom, right, top of every glyph
    double italicAngle = 0;        // degrees
    bool fixedPitch = false;

    // The face with only the glyphs marked (by glyph number), .notdef and
    // the parts of those made of others; each keeps its number.
    QByteArray subset(const std::vector<bool>& printed) const;

private:
    quint32 offset(int glyph) const;

    QByteArray m_head, m_hhea, m_maxp, m_hmtx, m_loca, m_glyf;
    std::vector<std::pair<QByteArray, QByteArray>> m_hinting; // cvt, fpgm, prep (tag, table): kept as they are
    bool m_longLoca = false;
};

} // namespace platform::report::pdf
