/*
 * Writes a range of a laid-out Document as a PDF, or returns false without writing when some text
 * cannot be set with embedded glyphs. settable() first resolves every text's TextStyle on one
 * Fonts and checks its characters. Each page then gets a PageContent that turns its items into a
 * content stream, converting millimetres to points and y from the top to y from the bottom. It
 * writes colour, width and font operators only when they change. All pages share one resource
 * dictionary, written after the last page together with the pictures shown and the fonts printed,
 * because only then is it known which images and glyphs are used.
 */
#include "platform/report/PdfWriter.h"
#include "platform/report/PdfFile.h"
#include "platform/report/PdfFont.h"
#include "platform/report/TextMeasure.h"

#include <QDateTime>
#include <QIODevice>
#include <QPageLayout>
#include <algorithm>
#include <cmath>
#include <map>

namespace platform::report::pdf {

namespace {

// 72 points and 25.4 mm to the inch: 1 mm is about 2.835 points.
constexpr double kPtPerMm = 72.0 / 25.4;
// How much wider than its box a one-line text may be before it is narrowed:
// half a dot at 600 dpi, as the painter allows on a PDF of that resolution.
constexpr double kSlack = 0.5 * 72.0 / 600;

// The texts of an item, one per printed line.
QStringList linesOf(const PageItem& item) { return item.text.split(u'\n'); }

// One page's content stream: what it draws, and the graphics state it set
// last so that nothing is set twice in a row.
class PageContent {
public:
    // height is the page height in points, used to turn y from the top into PDF's y from the
    // bottom; pictures is shared by all pages and records each picture a page draws.
    PageContent(Fonts& fonts, double height, std::map<int, bool>& pictures)
        : m_fonts(fonts), m_height(height), m_pictures(pictures)
    {
    }

    void item(const PageItem& item)
    {
        switch (item.kind) {
        case PageItem::Text:
            if (!item.text.isEmpty())
                text(item);
            break;
        case PageItem::Line:
            // A line keeps whatever join the last stroke set; only boxes ask for a bevel.
            stroke(item.color, item.pen, m_state.join);
            point(item.line.p1());
            m_out << "m ";
            point(item.line.p2());
            m_out << "l S\n";
            break;
        case PageItem::Box: {
            const bool fill = item.fill.isValid();
            const bool pen = item.pen > 0;
            // A box with neither fill nor pen draws nothing and changes no state.
            if (!fill && !pen)
                break;
            if (fill)
                setFill(item.fill);
            if (pen)
                stroke(item.color, item.pen, 2);
            rect(mm(item.rect));
            // B fills and then strokes the path that rect() built, f only fills it, S only strokes
            // it.
            m_out << (fill && pen ? "B\n" : fill ? "f\n" : "S\n");
            break;
        }
        case PageItem::Picture:
            // Only indices present in the map are drawn; a negative or unknown one draws nothing
            // and is never written.
            if (item.picture >= 0 && m_pictures.count(item.picture)) {
                m_pictures[item.picture] = true;
                const QRectF r = mm(item.rect);
                m_out << "q ";
                m_out.num(r.width()) << "0 0 ";
                // The matrix maps the image's unit square onto the box: e.g. a box 50 mm wide, 10
                // mm from the left, gives 141.73 0 0 h 28.35 y, with y the box's bottom measured
                // from the page's foot.
                m_out.num(r.height()).num(r.left()).num(m_height - r.bottom()) << "cm /Im" << item.picture << "Do Q\n";
            }
            break;
        }
    }

    QByteArray take() { return std::move(m_out.data); }

private:
    // Starts as PDF's initial graphics state (black, width 1, butt caps, mitred joins, no font),
    // which holds at the start of each page's stream because each page gets a new PageContent.
    struct State {
        const TextStyle* font = nullptr;
        QRgb fill = qRgb(0, 0, 0);
        QRgb stroke = qRgb(0, 0, 0);
        double width = 1;
        int cap = 0;
        int join = 0;
    };

    static QRectF mm(const QRectF& r) { return {r.left() * kPtPerMm, r.top() * kPtPerMm, r.width() * kPtPerMm, r.height() * kPtPerMm}; }
    // E.g. a point 10 mm below the top of an A4 page, 842 points high, lands at y 813.65.
    void point(const QPointF& p) { m_out.num(p.x() * kPtPerMm).num(m_height - p.y() * kPtPerMm); }
    // A rectangle given from the top left in points.
    void rect(const QRectF& r) { m_out.num(r.left()).num(m_height - r.bottom()).num(r.width()).num(r.height()) << "re "; }
    void color(QRgb c)
    {
        m_out.num(qRed(c) / 255.0).num(qGreen(c) / 255.0).num(qBlue(c) / 255.0);
    }
    void setFill(const QColor& c)
    {
        const QRgb rgb = c.rgb();
        // rg is written only when the colour differs from the last fill set on this page.
        if (rgb != m_state.fill) {
            color(rgb);
            m_out << "rg\n";
            m_state.fill = rgb;
        }
    }
    void stroke(const QColor& c, double width, int join)
    {
        const QRgb rgb = c.rgb();
        if (rgb != m_state.stroke) {
            color(rgb);
            m_out << "RG\n";
            m_state.stroke = rgb;
        }
        if (width != m_state.width) {
            m_out.num(width) << "w\n";
            m_state.width = width;
        }
        // Lines end flat; boxes join their corners bevelled (2), as the
        // painter's pens do.
        if (m_state.cap != 0) {
            m_out << "0 J\n";
            m_state.cap = 0;
        }
        if (join != m_state.join) {
            m_out << join << "j\n";
            m_state.join = join;
        }
    }
    void text(const PageItem& item)
    {
        // Fonts change seldom from one text to the next.
        if (!m_lastFont || !(*m_lastFont == item.font)) {
            // Relies on settable() having resolved every text of these pages on the same Fonts
            // beforehand; a null style would be dereferenced below.
            m_lastStyle = m_fonts.style(item.font);
            m_lastSpacing = TextMeasure::spacing(item.font);
            m_lastFont = &item.font;
        }
        TextStyle& style = *m_lastStyle;
        setFill(item.color);
        const QRectF r = mm(item.rect);
        if (!item.text.contains(u'\n')) {
            // One line on its box's middle. The layout made it fit its box;
            // one wider all the same is narrowed into the box, never cut.
            style.place(item.text, m_run);
            // The baseline comes from the layout's own spacing, in millimetres, and is then turned
            // into points.
            const double baseline = TextMeasure::baseline(item.rect, m_lastSpacing, 0, 1) * kPtPerMm;
            // E.g. a run 110 points wide in a 100-point box is drawn from the box's left at scale
            // 0.909; the alignment does not matter then, because the run fills the box.
            if (m_run.width > r.width() + kSlack)
                line(item, style, m_run, r.left(), baseline, r.width() / m_run.width);
            else
                line(item, style, m_run, x(item.align, r, m_run.width), baseline, 1);
            return;
        }
        // Several lines, each on the baseline the layout gave it and
        // aligned on its own.
        const QStringList lines = linesOf(item);
        // The lines of a text with several lines are never narrowed, whatever their width.
        for (qsizetype k = 0; k < lines.size(); ++k) {
            style.place(lines[k], m_run);
            const double baseline = TextMeasure::baseline(item.rect, m_lastSpacing, int(k), int(lines.size())) * kPtPerMm;
            line(item, style, m_run, x(item.align, r, m_run.width), baseline, 1);
        }
    }

    // Right ends the run at the box's right edge and Center splits the space left over; e.g. a
    // 60-point run centred in a 100-point box starting at 20 starts at 40.
    static double x(Align align, const QRectF& r, double width)
    {
        switch (align) {
        case Align::Right:
            return r.right() - width;
        case Align::Center:
            return r.left() + (r.width() - width) / 2;
        case Align::Left:
            break;
        }
        return r.left();
    }

    // One run of glyphs from x with its baseline at y (from the top),
    // narrowed to `scale` of its width, and its underline.
    void line(const PageItem& item, TextStyle& style, const GlyphRun& run, double x, double y, double scale)
    {
        // An empty line, such as a blank one between two newlines, writes nothing, not even its
        // underline.
        if (run.glyphs.empty())
            return;
        m_out << "BT\n";
        // The font is part of the graphics state and survives BT/ET, so Tf is written only when
        // the style changes.
        if (m_state.font != &style) {
            m_out << style.face().name();
            m_out.num(style.size()) << "Tf\n";
            m_state.font = &style;
        }
        // The text matrix (scale 0 0 1 x y) narrows horizontally only; the TJ shifts below are in
        // text space, so they are narrowed along with the glyphs.
        m_out.num(scale) << "0 0 1 ";
        m_out.num(x).num(m_height - y) << "Tm\n[<";
        // Each glyph where the measuring put it: a position the font's own
        // advances miss is reached by a shift, in thousandths of the em.
        const Face& face = style.face();
        const double size = style.size();
        double pen = 0;
        for (size_t i = 0; i < run.glyphs.size(); ++i) {
            // pen is where a viewer would put this glyph from the embedded widths, and a positive
            // TJ number moves left; e.g. at size 10 with pen 5.00 and the glyph at 4.92, shift is
            // 8 and pen becomes 4.92.
            const long long shift = std::llround((pen - run.x[i]) * 1000 / size);
            if (shift != 0) {
                m_out << '>';
                m_out << int(shift) << '<';
                // pen follows the rounded shift that was actually written, so rounding errors do
                // not add up along the line.
                pen -= double(shift) * size / 1000;
            }
            m_out.hex4(run.glyphs[i]);
            pen += face.width(run.glyphs[i]) * size / 1000;
        }
        m_out << ">] TJ\nET\n";
        if (item.font.underline) {
            // The underline is stroked with the font's line width, underlinePos below the baseline
            // (y grows downward here), and as long as the narrowed run.
            stroke(item.color, style.lineWidth(), m_state.join);
            const double under = m_height - (y + style.underlinePos());
            m_out.num(x).num(under) << "m ";
            m_out.num(x + run.width * scale).num(under) << "l S\n";
        }
    }

    Fonts& m_fonts;
    const FontStyle* m_lastFont = nullptr;
    TextStyle* m_lastStyle = nullptr;
    TextMeasure::Spacing m_lastSpacing;
    double m_height;
    std::map<int, bool>& m_pictures;
    Bytes m_out;
    State m_state;
    GlyphRun m_run;
};

// Every text of the pages can be set here.
bool settable(const Document& doc, int first, int last, Fonts& fonts)
{
    // Same caching as PageContent::text(): a font is looked up again only when it differs from the
    // previous text's.
    const FontStyle* lastFont = nullptr;
    TextStyle* style = nullptr;
    for (int i = first; i <= last; ++i)
        for (const PageItem& item : doc.pages[size_t(i)].items) {
            // Empty texts are skipped here as in PageContent::item(), so they never need a style.
            if (item.kind != PageItem::Text || item.text.isEmpty())
                continue;
            if (!lastFont || !(*lastFont == item.font)) {
                style = fonts.style(item.font);
                lastFont = &item.font;
            }
            if (!style)
                return false;
            // A text with several lines is checked line by line, the way text() places it.
            if (item.text.contains(u'\n')) {
                for (const QString& line : linesOf(item))
                    if (!style->covers(line))
                        return false;
            } else if (!style->covers(item.text)) {
                return false;
            }
        }
    return true;
}

void writeImage(File& file, int id, const QImage& picture)
{
    const bool alpha = picture.hasAlphaChannel();
    // With alpha, pixels are read as 32-bit ARGB and split into colour and mask; without it,
    // RGB888 scanlines are copied as they are.
    const QImage image = picture.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    const int w = image.width();
    const int h = image.height();
    QByteArray rgb, mask;
    rgb.reserve(w * h * 3);
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        if (!alpha) {
            // Only w*3 bytes are taken from each scanline, which leaves out the padding at the end
            // of Qt's scanlines.
            rgb.append(reinterpret_cast<const char*>(image.constScanLine(y)), w * 3);
            continue;
        }
        const QRgb* px = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const char c[3] = {char(qRed(px[x])), char(qGreen(px[x])), char(qBlue(px[x]))};
            rgb.append(c, 3);
            mask.append(char(qAlpha(px[x])));
            // When every pixel turns out fully opaque, no soft mask is written, even though the
            // image has an alpha channel.
            opaque = opaque && qAlpha(px[x]) == 255;
        }
    }
    const QByteArray size = "/Width " + QByteArray::number(w) + " /Height " + QByteArray::number(h) + " /BitsPerComponent 8 ";
    QByteArray dict = "/Type /XObject /Subtype /Image " + size + "/ColorSpace /DeviceRGB ";
    // The mask is a separate greyscale image of the same size, referenced from the colour image as
    // /SMask.
    if (alpha && !opaque) {
        const int smask = file.reserve();
        file.stream(smask, "/Type /XObject /Subtype /Image " + size + "/ColorSpace /DeviceGray ", mask);
        dict += "/SMask " + QByteArray::number(smask) + " 0 R ";
    }
    file.stream(id, dict, rgb);
}

} // namespace

bool writeDocument(const Document& doc, QIODevice& out, const Output& output, const Progress& progress)
{
    // A negative last means up to the document's last page; e.g. first 2 and last -1 on a
    // five-page document print pages 2 to 4, counted from 0.
    const int first = std::max(0, output.first);
    const int last = output.last < 0 ? doc.pageCount() - 1 : std::min(output.last, doc.pageCount() - 1);
    Fonts fonts;
    // Returns before anything reaches the device when some text cannot be set with embedded
    // glyphs.
    if (!settable(doc, first, last, fonts))
        return false;

    File file(out);
    // Reserved first so that every page can name its parent and its resources before those objects
    // are written.
    const int catalog = file.reserve();
    const int pageTree = file.reserve();
    const int resources = file.reserve();
    const int info = file.reserve();
    const QRect paper = pageLayout(doc).fullRectPoints();
    Bytes box;
    // The media box is in whole points, taken from the paper's full rectangle.
    box << "/MediaBox [0 0 " << paper.width() << paper.height() << "] ";

    // The pictures the pages show, each written once.
    std::map<int, bool> pictures;
    // Every picture starts as not shown; PageContent marks those a page draws, and only they are
    // written below.
    for (int i = 0; i < int(doc.pictures.size()); ++i)
        pictures[i] = false;

    // A file has a page at least, blank when there is none to print.
    const int count = std::max(0, last - first + 1);
    std::vector<int> kids;
    // With count 0 a single blank page is still written, and no progress is reported for it.
    for (int k = 0; k < std::max(1, count); ++k) {
        PageContent content(fonts, paper.height(), pictures);
        if (k < count)
            for (const PageItem& item : doc.pages[size_t(first + k)].items)
                content.item(item);
        const int stream = file.reserve();
        // Each page's content stream is written just before its page object.
        file.stream(stream, {}, content.take());
        const int page = file.reserve();
        file.object(page, "<< /Type /Page /Parent " + QByteArray::number(pageTree) + " 0 R " + box.data + "/Resources "
                              + QByteArray::number(resources) + " 0 R /Contents " + QByteArray::number(stream) + " 0 R >>");
        kids.push_back(page);
        if (progress && k < count)
            progress(k + 1, count);
    }

    Bytes images;
    // Each picture shown is written once however many pages show it; e.g. picture 3 written as
    // object 40 maps /Im3, the name pages draw it by, to object 40.
    for (const auto& [index, shown] : pictures) {
        if (!shown)
            continue;
        const int id = file.reserve();
        writeImage(file, id, doc.pictures[size_t(index)]);
        images << "/Im" << index << id << "0 R ";
    }
    // Fonts are written after all pages, because only then does each face know every glyph it
    // printed.
    const QByteArray fontEntries = fonts.write(file);
    // One resource dictionary serves every page and lists every font and image that any page uses.
    file.object(resources, "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font << " + fontEntries + ">> /XObject << " + images.data
                               + ">> >>");

    Bytes tree;
    tree << "<< /Type /Pages /Count " << int(kids.size()) << "/Kids [";
    for (const int kid : kids)
        tree.ref(kid);
    tree << "] >>";
    file.object(pageTree, tree.data);
    file.object(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(pageTree) + " 0 R >>");

    Bytes about;
    about << "<< /Title ";
    about.text(output.title) << "/Creator ";
    about.text(output.creator) << "/CreationDate ";
    // The PDF date form D:yyyyMMddHHmmssZ, in UTC.
    about.text(QDateTime::currentDateTimeUtc().toString(QStringLiteral("'D:'yyyyMMddHHmmss'Z'"))) << ">>";
    file.object(info, about.data);
    // Comes last, after every reserved object has been written.
    file.finish(catalog, info);
    return true;
}

} // namespace platform::report::pdf
