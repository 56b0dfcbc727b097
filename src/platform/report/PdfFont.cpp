/*
 * Sets report text in embedded TrueType subsets so that each glyph lands where Qt's layout
 * measured it. Caches held per thread (Known, reached through known()) keep a face's tables and a
 * report font's Measures across files. A Fonts object, one per file, hands out TextStyle objects,
 * each pairing a Face with those Measures. TextStyle::covers() decides whether a text can be set
 * here. place() turns the text into glyphs and x positions from cached advances, pair kerning and
 * triple joining, and marks each glyph printed on its Face. After every page is placed,
 * Fonts::write() embeds each Face that printed something: its widths, a ToUnicode map and the
 * glyph subset.
 */
#include "platform/report/PdfFont.h"
#include "platform/report/PrintedForm.h"
#include "platform/report/TextMeasure.h"
#include "platform/report/TrueType.h"

#include <QHash>
#include <QPaintDevice>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace platform::report::pdf {

namespace {

// Characters set one glyph each, left to right, the way the measuring sets
// them: no marks placed over a letter, no scripts whose letters join or
// change with their neighbours, nothing set right to left, no controls.
bool setSimply(char32_t c)
{
    // Marks set over a letter, controls, format characters, lone surrogates and unassigned code
    // points are refused whatever their script.
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
        return false;
    default:
        break;
    }
    // Common covers digits, punctuation and blanks; a character of any script outside these four
    // is left to Qt.
    switch (QChar::script(c)) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
        break;
    default:
        return false;
    }
    // Right-to-left letters are refused even in an accepted script; a Common character such as a
    // digit has a weak direction and passes.
    const QChar::Direction d = QChar::direction(c);
    return d != QChar::DirR && d != QChar::DirAL;
}

QString charText(char32_t c) { return QString::fromUcs4(&c, 1); }

// Calls f with each character of the text (a pair of surrogates is one)
// and the index just after it.
template <class F> void eachChar(const QString& text, F f)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        // A high surrogate with no low one after it is passed on alone, and setSimply() then
        // refuses it as Other_Surrogate.
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // For "a😀b" (four code units) f sees 'a' with 1, the emoji with 3 and 'b' with 4, so
        // text.left(end) always ends after a whole character.
        f(c, i + 1);
    }
}

} // namespace

// ---- what is kept for the thread's life ----

// A report font as the layout measures it (Qt's metrics of the font on the
// measuring device), and the glyph and advance of each character, the
// kerning of each pair and the joining of each triple asked so far:
// measuring is Qt's text shaping, far dearer than looking up.
struct Measures {
    struct Char {
        int glyph = -1;    // -1: not yet looked at; 0: not settable here
        float advance = 0; // points
    };

    Measures(const FontStyle& font, double emPixels);
    const Char& info(char32_t c, const Face& face);
    double kern(char32_t a, char32_t b, const Face& face);
    double joined(char32_t a, char32_t b, char32_t c, const Face& face);
    double measure(const QString& text) const { return metrics.horizontalAdvance(text) * pt; }

    QFontMetricsF metrics;
    double pt = 1; // points per device pixel
    double size = 0;
    double underlinePos = 0, lineWidth = 0;
    // Characters below 256 are looked up in a fixed array and others in a hash; latinPairs
    // likewise spends its 256 KiB of floats only once a Latin pair is kerned.
    std::array<Char, 256> latin{};
    QHash<char32_t, Char> others;
    std::vector<float> latinPairs; // 256 x 256, NaN until measured
    QHash<quint64, float> otherPairs;
    QHash<quint64, float> triples;
};

namespace {

// Faces by their identity (null: not embeddable) and report fonts.
struct Known {
    std::vector<std::pair<QString, std::unique_ptr<FaceTables>>> faces;
    std::vector<std::pair<FontStyle, std::unique_ptr<Measures>>> fonts;
};

Known& known()
{
    // thread_local: each thread has its own caches, never shared with another thread, and they
    // live until the thread ends.
    thread_local Known k;
    return k;
}

const FaceTables* tablesOf(const QRawFont& raw)
{
    // Two raw fonts with the same family, style name, weight and style share one entry, e.g.
    // "Family|Bold|700|0".
    const QString identity = raw.familyName() + u'|' + raw.styleName() + u'|' + QString::number(raw.weight()) + u'|'
        + QString::number(int(raw.style()));
    auto& faces = known().faces;
    for (const auto& [id, tables] : faces)
        if (id == identity)
            return tables.get();
    // A null result from load() is kept too, so a face that cannot be embedded is not loaded
    // again.
    faces.emplace_back(identity, FaceTables::load(raw));
    return faces.back().second.get();
}

Measures& measuresOf(const FontStyle& font, double emPixels)
{
    auto& fonts = known().fonts;
    // Keyed by the report font alone: emPixels is used only when this font is first seen in this
    // thread.
    for (const auto& [f, m] : fonts)
        if (f == font)
            return *m;
    fonts.emplace_back(font, std::make_unique<Measures>(font, emPixels));
    return *fonts.back().second;
}

} // namespace

Measures::Measures(const FontStyle& font, double emPixels) : metrics(toQFont(font), &TextMeasure::device())
{
    // E.g. at 96 dpi pt is 0.75, so an em of 16 pixels gives a size of 12 points.
    pt = 72.0 / TextMeasure::device().logicalDpiY();
    size = emPixels * pt;
    underlinePos = metrics.underlinePos() * pt;
    lineWidth = metrics.lineWidth() * pt;
}

const Measures::Char& Measures::info(char32_t c, const Face& face)
{
    // A reference into the hash: operator[] inserts a default Char (glyph -1) the first time c is
    // seen.
    Char& ch = c < 256 ? latin[c] : others[c];
    if (ch.glyph < 0) {
        // A character that setSimply() refuses gets glyph 0 without asking the face, and its
        // advance is never measured.
        ch.glyph = setSimply(c) ? face.glyph(c) : 0;
        if (ch.glyph > 0)
            ch.advance = float(measure(charText(c)));
    }
    return ch;
}

// What a pair of characters adds to their two advances when measured
// together: their kerning.
double Measures::kern(char32_t a, char32_t b, const Face& face)
{
    const auto measured = [&] {
        const double apart = double(info(a, face).advance) + info(b, face).advance;
        // The pair as Qt measures it, minus the two advances; e.g. advances 7.2 and 6.9 with the
        // pair at 13.6 give -0.5.
        const double k = measure(charText(a) + charText(b)) - apart;
        // Differences under 1e-4 points count as no kerning, and a zero here keeps place() from
        // asking joined().
        return float(std::abs(k) < 1e-4 ? 0 : k);
    };
    if (a < 256 && b < 256) {
        // Allocated on first use; NaN marks a pair not yet measured, because 0 is a valid kerning.
        if (latinPairs.empty())
            latinPairs.assign(256 * 256, std::numeric_limits<float>::quiet_NaN());
        float& k = latinPairs[a * 256 + b];
        if (std::isnan(k))
            k = measured();
        return k;
    }
    // a fills the high 32 bits and b the low ones; every pair with a character of 256 or above is
    // kept here.
    const quint64 key = (quint64(a) << 32) | b;
    const auto it = otherPairs.constFind(key);
    if (it != otherPairs.cend())
        return *it;
    return *otherPairs.insert(key, measured());
}

// What three characters measured together add beyond their advances and
// their two pairs: a letter joined to two others ("ffi" set as one glyph).
// Only asked where both pairs differ from their advances.
double Measures::joined(char32_t a, char32_t b, char32_t c, const Face& face)
{
    // Each code point fits in 21 bits (at most 0x10FFFF), so three of them pack into 63 bits
    // without overlapping.
    const quint64 key = (quint64(a) << 42) | (quint64(b) << 21) | c;
    const auto it = triples.constFind(key);
    if (it != triples.cend())
        return *it;
    // Subtracting both kerns leaves only what the triple does beyond its pairs; e.g. a triple
    // measured 1.2 narrower than this sum gives -1.2.
    const double apart = double(info(a, face).advance) + info(b, face).advance + info(c, face).advance + kern(a, b, face)
        + kern(b, c, face);
    const double t = measure(charText(a) + charText(b) + charText(c)) - apart;
    return *triples.insert(key, float(std::abs(t) < 1e-4 ? 0 : t));
}

// ---- Face ----

Face::Face(const FaceTables& tables, const QRawFont& raw, QByteArray name)
    : m_tables(tables), m_raw(raw), m_name(std::move(name)), m_printed(size_t(tables.glyphs), 0)
{
}

quint16 Face::glyph(char32_t c) const
{
    const QString text = charText(c);
    // Room for two glyphs because a character beyond the BMP takes two code units; only the first
    // glyph is used.
    quint32 glyphs[2] = {0, 0};
    int count = 2;
    if (!m_raw.glyphIndexesForChars(text.constData(), int(text.size()), glyphs, &count) || count < 1)
        return 0;
    // A glyph number outside the face's tables counts as missing, which keeps m_printed and the
    // advances indexed in range.
    return glyphs[0] < quint32(m_tables.glyphs) ? quint16(glyphs[0]) : 0;
}

// E.g. an advance of 1229 units on a 2048-unit em gives about 600.1 thousandths.
double Face::width(quint16 glyph) const { return m_tables.advances[glyph] * 1000.0 / m_tables.unitsPerEm; }

void Face::use(quint16 glyph, char32_t c)
{
    // The first character wins: a glyph later reached from another character still maps back to
    // the first one in toUnicode().
    if (!m_printed[glyph])
        m_printed[glyph] = c;
}

bool Face::printedAny() const
{
    return std::any_of(m_printed.begin(), m_printed.end(), [](char32_t c) { return c != 0; });
}
QByteArray Face::widths() const
{
    const FaceTables& t = m_tables;
    Bytes w;
    w << '[';
    int g = 0;
    // Each run of consecutive printed glyphs becomes one entry of the /W array, a first glyph and
    // its list of widths; e.g. printed glyphs 3, 4 and 7 give an entry at 3 with two widths and
    // one at 7 with one.
    while (g < t.glyphs) {
        if (!m_printed[size_t(g)]) {
            ++g;
            continue;
        }
        w << g << '[';
        while (g < t.glyphs && m_printed[size_t(g)])
            w.num(width(quint16(g++)));
        w << "] ";
    }
    w << ']';
    return w.data;
}

QByteArray Face::toUnicode() const
{
    const FaceTables& t = m_tables;
    std::vector<int> printed;
    for (int g = 0; g < t.glyphs; ++g)
        if (m_printed[size_t(g)])
            printed.push_back(g);
    Bytes m;
    m << "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
         "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
         "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
         "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Entries go out in blocks of at most 100 per beginbfchar section; 250 printed glyphs make
    // blocks of 100, 100 and 50.
    for (size_t i = 0; i < printed.size(); i += 100) {
        const size_t end = std::min(printed.size(), i + 100);
        m << int(end - i) << "beginbfchar\n";
        for (size_t k = i; k < end; ++k) {
            m << '<';
            m.hex4(unsigned(printed[k]));
            m << "> <";
            // A character beyond the BMP is written as its two UTF-16 code units, eight hex digits
            // in all.
            const QString text = charText(m_printed[size_t(printed[k])]);
            for (const QChar c : text)
                m.hex4(c.unicode());
            m << ">\n";
        }
        m << "endbfchar\n";
    }
    m << "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return m.data;
}

QByteArray Face::postScriptName() const
{
    const FaceTables& t = m_tables;
    QByteArray name;
    // Only ASCII letters, digits and hyphens are kept, so blanks and other characters drop out of
    // the name.
    for (const QChar c : m_raw.familyName() + u'-' + m_raw.styleName())
        if (c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'-'))
            name.append(char(c.unicode()));
    // A subset is named with six capitals of its own in front.
    size_t h = 0;
    // The tag is a hash of the printed glyph numbers, so two faces printing the same glyphs get
    // the same tag.
    for (int g = 0; g < t.glyphs; ++g)
        if (m_printed[size_t(g)])
            h = h * 31 + size_t(g);
    QByteArray tag;
    // Six base-26 digits of the hash, lowest first, each written as a capital from A to Z.
    for (int i = 0; i < 6; ++i, h /= 26)
        tag.append(char('A' + h % 26));
    return tag + '+' + name;
}

void Face::write(File& file, int font) const
{
    const FaceTables& t = m_tables;
    // All four objects are reserved before any is written, so each body can refer to the others by
    // number.
    const int cidFont = file.reserve();
    const int descriptor = file.reserve();
    const int program = file.reserve();
    const int unicode = file.reserve();
    const QByteArray name = postScriptName();

    Bytes f;
    // With Identity-H the two-byte codes in the pages are CIDs, and /CIDToGIDMap /Identity below
    // makes them the face's glyph numbers, as PdfWriter's line() writes them.
    f << "<< /Type /Font /Subtype /Type0 /BaseFont /" << name << " /Encoding /Identity-H /DescendantFonts [";
    f.ref(cidFont) << "] /ToUnicode ";
    f.ref(unicode) << ">>";
    file.object(font, f.data);

    Bytes c;
    c << "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" << name
      << " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
    c.ref(descriptor) << "/CIDToGIDMap /Identity /W " << widths() << " >>";
    file.object(cidFont, c.data);

    Bytes d;
    d << "<< /Type /FontDescriptor /FontName /" << name << " /Flags "
      << (4 | (t.fixedPitch ? 1 : 0) | (t.italicAngle != 0 ? 64 : 0)) << "/FontBBox [";
    for (const double edge : t.box)
        d.num(edge);
    d << "] /ItalicAngle ";
    d.num(t.italicAngle) << "/Ascent ";
    d.num(t.ascent) << "/Descent ";
    d.num(t.descent) << "/CapHeight ";
    d.num(t.capHeight) << "/StemV 80 /FontFile2 ";
    d.ref(program) << ">>";
    file.object(descriptor, d.data);

    // The subsetter takes one flag per glyph, not the characters.
    std::vector<bool> printed(m_printed.size());
    for (size_t g = 0; g < printed.size(); ++g)
        printed[g] = m_printed[g] != 0;
    const QByteArray program_ = t.subset(printed);
    // /Length1 is the length of the font program before File::stream compresses it.
    file.stream(program, "/Length1 " + QByteArray::number(program_.size()) + ' ', program_);
    file.stream(unicode, {}, toUnicode());
}

// ---- TextStyle ----

double TextStyle::size() const { return m_measures.size; }
double TextStyle::underlinePos() const { return m_measures.underlinePos; }
double TextStyle::lineWidth() const { return m_measures.lineWidth; }

// Every character is looked up even after one has failed, so each one's Char gets cached; a tab
// needs the face's blank.
bool TextStyle::covers(const QString& text)
{
    bool all = true;
    eachChar(text, [&](char32_t c, qsizetype) {
        if (c == u'\t')
            all = all && m_measures.info(u' ', m_face).glyph > 0;
        else if (!isInvisible(c))
            all = all && m_measures.info(c, m_face).glyph > 0;
    });
    return all;
}

void TextStyle::place(const QString& text, GlyphRun& run)
{
    Measures& m = m_measures;
    run.glyphs.clear();
    run.x.clear();
    double x = 0;
    char32_t before = 0;
    char32_t previous = 0;
    double lastKern = 0;
    eachChar(text, [&](char32_t c, qsizetype end) {
        if (isInvisible(c))
            return;
        if (c == u'\t') {
            // A tab: a blank to the next tab stop, where the layout's
            // measuring puts it. No kerning across it.
            const Measures::Char& blank = m.info(u' ', m_face);
            run.glyphs.push_back(quint16(blank.glyph));
            run.x.push_back(x);
            m_face.use(quint16(blank.glyph), u' ');
            // x jumps to Qt's width of the text up to and including the tab, so the glyphs after
            // it start at the layout's tab stop.
            x = m.measure(text.left(end));
            // With before and previous cleared, the next character is neither kerned nor joined
            // with what came before the tab.
            before = previous = 0;
            lastKern = 0;
            return;
        }
        // The kerning goes before the glyph: for "AV" with A 7.2 wide and a kern of -0.5, V is
        // placed at 6.7.
        if (previous) {
            const double k = m.kern(previous, c, m_face);
            x += k;
            // A triple is measured only when both of its pairs kern, e.g. f-f and f-i in "ffi";
            // lastKern holds the kerning of the previous pair.
            if (before && k != 0 && lastKern != 0)
                x += m.joined(before, previous, c, m_face);
            lastKern = k;
        }
        const Measures::Char ch = m.info(c, m_face);
        run.glyphs.push_back(quint16(ch.glyph));
        run.x.push_back(x);
        m_face.use(quint16(ch.glyph), c);
        x += ch.advance;
        before = previous;
        previous = c;
    });
    // The width ends after the last glyph's advance, where a next glyph would go.
    run.width = x;
}

// ---- Fonts ----

Fonts::Fonts() = default;
Fonts::~Fonts() = default;

TextStyle* Fonts::style(const FontStyle& font)
{
    for (const auto& [f, style] : m_styles)
        if (f == font)
            return style.get();
    std::unique_ptr<TextStyle> style;
    const QRawFont raw = QRawFont::fromFont(QFont(toQFont(font), &TextMeasure::device()));
    // A bold asked for on a face lighter than DemiBold, or an italic asked for on an upright face,
    // means Qt would make it up from the plain face; such a font gets no style.
    const bool madeUp = (font.bold && raw.weight() < QFont::DemiBold) || (font.italic && raw.style() == QFont::StyleNormal);
    const FaceTables* tables = raw.isValid() && !madeUp ? tablesOf(raw) : nullptr;
    if (tables) {
        Face* face = nullptr;
        // Report fonts that resolve to the same tables share one Face, so its glyphs are embedded
        // once per file.
        for (const auto& f : m_faces)
            if (&f->tables() == tables)
                face = f.get();
        if (!face) {
            // Names run /F1, /F2 and so on in the order faces are first seen, each with a trailing
            // blank for the content stream.
            m_faces.push_back(std::make_unique<Face>(*tables, raw, "/F" + QByteArray::number(qsizetype(m_faces.size()) + 1) + ' '));
            face = m_faces.back().get();
        }
        style = std::make_unique<TextStyle>(*face, measuresOf(font, raw.pixelSize()));
    }
    // A null style is stored too, so a font that cannot be set is resolved only once.
    m_styles.emplace_back(font, std::move(style));
    return m_styles.back().second.get();
}

QByteArray Fonts::write(File& file) const
{
    QByteArray entries;
    for (const auto& face : m_faces) {
        // A face that no placed text used is left out, and no object is reserved for it.
        if (!face->printedAny())
            continue;
        const int font = file.reserve();
        face->write(file, font);
        // The entry pairs the name that line() sets the face by with the font's object, e.g. "/F1
        // 12 0 R ".
        entries += face->name() + QByteArray::number(font) + " 0 R ";
    }
    return entries;
}

} // namespace platform::report::pdf
