#include "platform/report/RtfExporter.h"
#include "platform/report/FileOutput.h"
#include "platform/report/TextMeasure.h"

#include <QIODevice>
#include <algorithm>
#include <cmath>
#include <map>

namespace platform::report {

namespace {

int twips(qreal mm) { return qRound(mm * 1440.0 / 25.4); }

// Boxes whose sides lie this close (millimetres) meet rather than overlap:
// a grid's columns, whose places add up with the rounding of each.
constexpr qreal kMeet = 0.01;

// Where a text's letters stand within its box, in millimetres.
std::pair<qreal, qreal> inkOf(const PageItem& item)
{
    qreal w = 0;
    for (const QString& line : item.text.split(u'\n'))
        w = std::max(w, TextMeasure::width(line, item.font));
    const QRectF& r = item.rect;
    w = std::min(w, r.width());
    switch (item.align) {
    case Align::Right:
        return {r.right() - w, r.right()};
    case Align::Center:
        return {r.center().x() - w / 2, r.center().x() + w / 2};
    case Align::Left:
        break;
    }
    return {r.left(), r.left() + w};
}

// One cell of a printed line: a text, or the gap before one. A text that
// prints inside a box of its own (a treatment sheet's grid) takes the box's
// cell, framed as the box is, its text set in by its distance from the
// box's sides.
struct Cell {
    const PageItem* item = nullptr;
    int right = 0; // twips from the left margin
    const PageItem* frame = nullptr;
    int padLeft = 0;
    int padRight = 0;
};

// The boxes of a page that each frame one text of it: a drawn box that
// holds the text's box, holds no other text, and is not much taller than
// its text (a box around a whole block of lines frames none).
std::map<const PageItem*, const PageItem*> framesOf(const std::vector<const PageItem*>& texts, const Page& page)
{
    std::map<const PageItem*, const PageItem*> out;
    constexpr qreal kSlack = 0.05;
    for (const PageItem& box : page.items) {
        if (box.kind != PageItem::Box || box.pen <= 0)
            continue;
        const QRectF around = box.rect.adjusted(-kSlack, -kSlack, kSlack, kSlack);
        const PageItem* held = nullptr;
        int inside = 0;
        // The texts are in order of their tops: only those that start
        // within the box's height can lie in it.
        auto it = std::lower_bound(texts.begin(), texts.end(), around.top(),
                                   [](const PageItem* t, qreal top) { return t->rect.top() < top; });
        for (; it != texts.end() && (*it)->rect.top() <= around.bottom(); ++it) {
            if (around.contains((*it)->rect.center())) {
                held = *it;
                ++inside;
            }
        }
        if (inside == 1 && around.contains(held->rect) && box.rect.height() < 2 * held->rect.height())
            out[held] = &box;
    }
    return out;
}

// The cells of one printed line, left to right, up to the right margin
// (`width` from the left one): each text in a cell of its own box, an
// empty value too (where no text's box covers it), the gaps between them
// and after the last empty cells, so that every row of a page ends at the
// same edge and a word processor stretches none of them. Where two boxes
// overlap (a centred title over a whole line beside a short text), the
// border falls between their letters, and a text keeps its place: a
// left-aligned text its left edge, a right-aligned one its right edge, a
// centred one its centre.
std::vector<Cell> cellsOf(const std::vector<const PageItem*>& line, const std::map<const PageItem*, const PageItem*>& frames,
                          qreal margin, qreal width)
{
    struct Span {
        const PageItem* item;
        qreal ink0, ink1, lo, hi;
        const PageItem* frame;
    };
    const auto frameOf = [&](const PageItem* item) {
        const auto f = frames.find(item);
        return f == frames.end() ? nullptr : f->second;
    };
    // A framed text's cell is its box.
    const auto extent = [&](const PageItem* item) {
        const PageItem* frame = frameOf(item);
        return frame ? std::pair(frame->rect.left(), frame->rect.right()) : std::pair(item->rect.left(), item->rect.right());
    };
    std::vector<Span> spans;
    for (const PageItem* item : line) {
        if (item->text.trimmed().isEmpty())
            continue;
        const auto [a, b] = inkOf(*item);
        const auto [lo, hi] = extent(item);
        spans.push_back({item, a, b, lo, hi, frameOf(item)});
    }
    for (const PageItem* item : line) {
        if (!item->text.trimmed().isEmpty())
            continue;
        const auto [lo, hi] = extent(item);
        if (hi <= lo)
            continue;
        if (std::none_of(spans.begin(), spans.end(), [&](const Span& s) { return lo < s.hi - kMeet && s.lo < hi - kMeet; }))
            spans.push_back({item, lo, lo, lo, hi, frameOf(item)});
    }
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.ink0 < b.ink0; });
    for (size_t i = 0; i + 1 < spans.size(); ++i) {
        Span& s = spans[i];
        Span& n = spans[i + 1];
        if (s.hi <= n.lo + kMeet)
            continue;
        const qreal border = s.ink1 <= n.ink0 ? (s.ink1 + n.ink0) / 2 : n.ink0;
        s.hi = std::min(s.hi, border);
        n.lo = std::max(n.lo, border);
    }
    std::vector<Cell> cells;
    int at = 0;
    for (Span& s : spans) {
        if (s.item->align == Align::Center && !s.frame) {
            const qreal centre = s.item->rect.center().x();
            const qreal half = std::min(centre - s.lo, s.hi - centre);
            if (half > 0) {
                s.lo = centre - half;
                s.hi = centre + half;
            }
        }
        const int left = twips(s.lo - margin);
        if (left > at) {
            cells.push_back({nullptr, left});
            at = left;
        }
        at = std::max(at + 1, twips(s.hi - margin));
        Cell cell{s.item, at};
        if (s.frame) {
            cell.frame = s.frame;
            cell.padLeft = std::max(0, twips(s.item->rect.left() - s.lo));
            cell.padRight = std::max(0, twips(s.hi - s.item->rect.right()));
        }
        cells.push_back(cell);
    }
    if (twips(width) > at)
        cells.push_back({nullptr, twips(width)});
    return cells;
}

// A size in half points, as Rich Text gives it: rounded down, so that a
// text the layout made smaller to fit its box is never set larger.
QByteArray halfPoints(qreal points) { return QByteArray::number(std::max(1, int(std::floor(points * 2 + 1e-6)))); }

QByteArray fontOf(const FontStyle& f)
{
    QByteArray out = "\\fs" + halfPoints(f.size);
    if (f.bold)
        out += "\\b";
    if (f.italic)
        out += "\\i";
    if (f.underline)
        out += "\\ul";
    return out;
}

// A framed cell's borders, each as wide as the box's pen.
QByteArray bordersOf(const Cell& c)
{
    if (!c.frame)
        return {};
    const QByteArray pen = "\\brdrs\\brdrw" + QByteArray::number(std::clamp(qRound(c.frame->pen * 20), 1, 75));
    return "\\clbrdrt" + pen + "\\clbrdrl" + pen + "\\clbrdrb" + pen + "\\clbrdrr" + pen;
}

// A framed text's distance from its box's sides, as the indents of its
// paragraph (word processors read a cell's own margins each their own way:
// the left one of Rich Text is the top one to some).
QByteArray indentsOf(const Cell& c)
{
    QByteArray out;
    if (c.padLeft > 0)
        out += "\\li" + QByteArray::number(c.padLeft);
    if (c.padRight > 0)
        out += "\\ri" + QByteArray::number(c.padRight);
    return out;
}

// A printed line as one table row, so that a text that wraps stays in its
// cell and every later text keeps its place; kept whole on one page, so
// that a word processor never carries a wrapped text's later lines over to
// the next.
QByteArray rowOf(const std::vector<const PageItem*>& line, const std::map<const PageItem*, const PageItem*>& frames, qreal margin,
                 qreal width, int spaceBefore)
{
    const std::vector<Cell> cells = cellsOf(line, frames, margin, width);
    qreal smallest = line.front()->font.size;
    for (const PageItem* item : line)
        smallest = std::min(smallest, item->font.size);
    QByteArray out = "\\trowd\\trgaph0\\trleft0\\trpaddl0\\trpaddr0\\trpaddfl3\\trpaddfr3\\trkeep";
    for (const Cell& c : cells)
        out += bordersOf(c) + "\\cellx" + QByteArray::number(c.right);
    out += '\n';
    const QByteArray before = spaceBefore > 0 ? "\\sb" + QByteArray::number(spaceBefore) : QByteArray();
    for (const Cell& c : cells) {
        out += "\\pard\\intbl\\plain\\f0" + before;
        if (!c.item || c.item->text.trimmed().isEmpty()) {
            out += "\\fs" + halfPoints(smallest) + "\\cell\n";
            continue;
        }
        out += indentsOf(c);
        out += c.item->align == Align::Right ? "\\qr" : c.item->align == Align::Center ? "\\qc" : "\\ql";
        out += fontOf(c.item->font) + ' ' + RtfExporter::escape(c.item->text) + "\\cell\n";
    }
    out += "\\row\n";
    return out;
}

} // namespace

QByteArray RtfExporter::escape(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

QByteArray RtfExporter::toRtf(const Document& doc)
{
    const PageSetup& p = doc.page;
    QByteArray out;
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
    out += "{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}";
    out += "{\\info{\\title " + escape(doc.describedTitle()) + "}}";
    out += "\\paperw" + QByteArray::number(twips(p.size.width())) + "\\paperh" + QByteArray::number(twips(p.size.height()));
    out += "\\margl" + QByteArray::number(twips(p.margins.left())) + "\\margr" + QByteArray::number(twips(p.margins.right()));
    out += "\\margt" + QByteArray::number(twips(p.margins.top())) + "\\margb" + QByteArray::number(twips(p.margins.bottom()));
    if (p.landscape)
        out += "\\landscape";
    out += '\n';

    // Every row ends at the right margin.
    const qreal width = p.size.width() - p.margins.left() - p.margins.right();
    for (int pageIndex = 0; pageIndex < doc.pageCount(); ++pageIndex) {
        if (pageIndex > 0)
            out += "\\pard\\plain\\f0\\fs2\\page\\par\n";
        // Empty values too: each keeps its cell where a line shows a text.
        std::vector<const PageItem*> texts;
        for (const PageItem& item : doc.pages[size_t(pageIndex)].items)
            if (item.kind == PageItem::Text)
                texts.push_back(&item);
        std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) { return a->rect.top() < b->rect.top(); });
        const auto frames = framesOf(texts, doc.pages[size_t(pageIndex)]);
        qreal previousBottom = p.margins.top();
        size_t i = 0;
        while (i < texts.size()) {
            const qreal top = texts[i]->rect.top();
            size_t j = i;
            qreal bottom = top;
            bool shown = false;
            while (j < texts.size() && texts[j]->rect.top() - top < 1.0) {
                bottom = std::max(bottom, texts[j]->rect.bottom());
                shown = shown || !texts[j]->text.trimmed().isEmpty();
                ++j;
            }
            if (shown) {
                out += rowOf({texts.begin() + long(i), texts.begin() + long(j)}, frames, p.margins.left(), width,
                             std::max(0, twips(top - previousBottom)));
                previousBottom = bottom;
            }
            i = j;
        }
    }
    // A document ends with a paragraph outside its tables.
    out += "\\pard\\plain\\f0\\fs2\\par}\n";
    return out;
}

void RtfExporter::write(const Document& doc, const QString& path)
{
    writeFile(path, QStringLiteral("Rich Text file"), [&](QIODevice& out) { out.write(toRtf(doc)); });
}

} // namespace platform::report
