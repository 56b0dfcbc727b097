#pragma once
// The fonts of a PDF file: each TrueType face the pages use, embedded with
// only the glyphs they use, and each report font set at the size and with
// the advances the layout measured it with, so that a text takes in the PDF
// the width the layout gave it.
//
// Characters are set one glyph each, never joined into ligatures, so that a
// reader finds "fi" in "figures". A text of a script that must be shaped or
// set right to left, or with a character its font lacks, is left to Qt's
// text engine (see covers()).
#include "platform/report/PdfFile.h"
#include "platform/report/ReportDefinition.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <memory>
#include <utility>
#include <vector>

namespace platform::report::pdf {

// What the program knows of a face (TrueType.h) and of a report font (how
// the layout measures it): read and measured once in a thread's life,
// whatever file they are printed in.
class FaceTables;
struct Measures;

// One TrueType face as one file embeds it: the glyphs printed with it.
class Face {
public:
    Face(const FaceTables& tables, const QRawFont& raw, QByteArray name);

    // The face's glyph for a character; 0 when it has none.
    quint16 glyph(char32_t c) const;
    // A glyph's advance in thousandths of the em, as the embedded font has it.
    double width(quint16 glyph) const;
    // Marks a glyph as printed, standing for the character c.
    void use(quint16 glyph, char32_t c);
    bool printedAny() const;
    // The name pages set the face by ("/F1 ").
    const QByteArray& name() const { return m_name; }
    const FaceTables& tables() const { return m_tables; }

    // Writes the font (a composite font of the face's glyphs, its widths,
    // the glyphs' characters for readers, and the subset of the face) as
    // object `font` and those it needs.
    void write(File& file, int font) const;

private:
    QByteArray widths() const;
    QByteArray toUnicode() const;
    QByteArray postScriptName() const;

    const FaceTables& m_tables;
    QRawFont m_raw;
    QByteArray m_name;
    std::vector<char32_t> m_printed; // by glyph: the character it stands for, 0 while unused
};

// Where the glyphs of one line of text go: x of each from the text's start,
// in points.
struct GlyphRun {
    std::vector<quint16> glyphs;
    std::vector<double> x;
    double width = 0;
};

// A report font as the pages of one file set it.
class TextStyle {
public:
    TextStyle(Face& face, Measures& measures) : m_face(face), m_measures(measures) {}

    Face& face() const { return m_face; }
    // The size the face is set at, in points (the size of the em the
    // measuring used, which may differ from the font's nominal size).
    double size() const;
    // The underline below the baseline and its thickness, in points, as
    // Qt's metrics of the font give them.
    double underlinePos() const;
    double lineWidth() const;

    // Whether every character of the text can be set here: one glyph of
    // this face each, left to right.
    bool covers(const QString& text);
    // Places a text that covers() accepted and marks its glyphs printed.
    void place(const QString& text, GlyphRun& run);

private:
    Face& m_face;
    Measures& m_measures;
};

// Every face and report font of one file.
class Fonts {
public:
    Fonts();
    ~Fonts();
    // The report font as the pages set it, or nullptr when its face cannot
    // be embedded as it is measured (no TrueType outlines, or a bold or
    // italic that Qt would make up from the plain face).
    TextStyle* style(const FontStyle& font);
    // Writes every face that printed a glyph; returns the entries of the
    // pages' font resources ("/F1 12 0 R ...").
    QByteArray write(File& file) const;

private:
    std::vector<std::pair<FontStyle, std::unique_ptr<TextStyle>>> m_styles; // null: not settable here
    std::vector<std::unique_ptr<Face>> m_faces;
};

} // namespace platform::report::pdf
