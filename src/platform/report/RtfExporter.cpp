#include "platform/report/RtfExporter.h"
#include "platform/report/FileOutput.h"
#include "platform/report/TextMeasure.h"

#include <QIODevice>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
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
    // The page's rules along the cell's sides (top, left, bottom, right:
    // the pen in points, 0 for none) and the fill behind it (an index of the
    // colour table, 0 for none).
    std::array<qreal, 4> rule{};
    int shade = 0;
    // A text that runs down over the rows below its own (a heading of two
    // rows beside two headings of one) takes one cell merged over them all:
    // the first holds the text, the others continue it.
    enum class Merge { None, First, Continued };
    Merge merge = Merge::None;
};

// The rules of a page: its lines and the sides of its boxes (those that
// frame a text of their own excepted, whose text's cell draws them), and
// the fills of its boxes. A slanting line has no place in a table.
struct Rule {
    qreal at = 0;       // y of a level rule, x of an upright one (mm)
    qreal from = 0;     // its extent along the other axis
    qreal to = 0;
    qreal pen = 0.5;
};
struct Fill {
    QRectF rect;
    int colour = 0;     // an index of the colour table
};
struct Rules {
    std::vector<Rule> level;
    std::vector<Rule> upright;
    std::vector<Fill> fills;
};

// The least height of a rule's own row (twips): a rule that meets the line
// above is drawn along that line's bottom instead.
constexpr int kLeastRule = 12;

// A paragraph outside the tables (the one that breaks a page, the last):
// of the smallest size, its line exactly one point high, as a word
// processor would otherwise give an empty line its default height.
const QByteArray kSmallestParagraph = QByteArrayLiteral("\\pard\\plain\\f0\\fs2\\sl-20\\slmult0");
// The height such a paragraph takes below the rows, with room to spare (mm).
constexpr qreal kPageBreakLine = 2.0;

// Lengths this close (mm) are one place: a line drawn along a text's box,
// two lines of one rule.
constexpr qreal kSamePlace = 0.15;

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

// Where a merged cell stands (twips from where the rows start), as its
// first row set it: the rows it continues in give it the same sides.
using MergedCells = std::map<const PageItem*, std::pair<int, int>>;

// The cells of one printed line, left to right, up to the right margin
// (`width` from the left one): each text in a cell of its own box, an
// empty value too (where no text's box covers it), the gaps between them
// and after the last empty cells, so that every row of a page ends at the
// same edge and a word processor stretches none of them. Where two boxes
// overlap (a centred title over a whole line beside a short text), the
// border falls between their letters, and a text keeps its place: a
// left-aligned text its left edge, a right-aligned one its right edge, a
// centred one its centre. The texts of a row above that run on through
// this one (`through`) keep the cells `merged` gives them, continued here.
std::vector<Cell> cellsOf(const std::vector<const PageItem*>& line, const std::vector<const PageItem*>& through,
                          const MergedCells& merged, const std::map<const PageItem*, const PageItem*>& frames, qreal margin,
                          qreal width)
{
    struct Span {
        const PageItem* item;
        qreal ink0, ink1, lo, hi;
        const PageItem* frame;
        bool continued = false;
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
    const auto mm = [&](int twipsFromMargin) { return margin + twipsFromMargin * 25.4 / 1440.0; };
    std::vector<Span> spans;
    for (const PageItem* item : through) {
        const auto [left, right] = merged.at(item);
        spans.push_back({item, mm(left), mm(right), mm(left), mm(right), nullptr, true});
    }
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
        // A continued cell keeps its sides; its neighbour gives way.
        const qreal border = s.continued ? s.hi : n.continued ? n.lo : s.ink1 <= n.ink0 ? (s.ink1 + n.ink0) / 2 : n.ink0;
        s.hi = s.continued ? s.hi : std::min(s.hi, border);
        n.lo = n.continued ? n.lo : std::max(n.lo, border);
    }
    std::vector<Cell> cells;
    int at = 0;
    for (Span& s : spans) {
        if (s.item->align == Align::Center && !s.frame && !s.continued) {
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
        if (s.continued)
            cell.merge = Cell::Merge::Continued;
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

// The document's font table: the engine's own family first, as \f0, then
// every other family a text is set in, as first used.
class FontTable {
public:
    int index(const QString& family)
    {
        const qsizetype i = m_families.indexOf(family);
        if (i >= 0)
            return int(i);
        m_families << family;
        return int(m_families.size()) - 1;
    }
    QByteArray text() const
    {
        QByteArray out = "{\\fonttbl";
        for (qsizetype i = 0; i < m_families.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil " + RtfExporter::escape(m_families[i]) + ";}";
        return out + '}';
    }

private:
    QStringList m_families{FontStyle().family};
};

QByteArray fontOf(const FontStyle& f, FontTable& fonts)
{
    QByteArray out = "\\f" + QByteArray::number(fonts.index(f.family)) + "\\fs" + halfPoints(f.size);
    if (f.bold)
        out += "\\b";
    if (f.italic)
        out += "\\i";
    if (f.underline)
        out += "\\ul";
    return out;
}

// A pen as the width of a Rich Text border, in twips.
QByteArray penOf(qreal points) { return "\\brdrs\\brdrw" + QByteArray::number(std::clamp(qRound(points * 20), 1, 75)); }

// A cell's borders: a framed cell's box on every side, else the page's
// rules along its sides; then its fill.
QByteArray bordersOf(const Cell& c)
{
    QByteArray out;
    if (c.frame) {
        const QByteArray pen = penOf(c.frame->pen);
        out = "\\clbrdrt" + pen + "\\clbrdrl" + pen + "\\clbrdrb" + pen + "\\clbrdrr" + pen;
    } else {
        static const char* const sides[] = {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"};
        for (size_t i = 0; i < 4; ++i)
            if (c.rule[i] > 0)
                out += sides[i] + penOf(c.rule[i]);
    }
    if (c.shade > 0)
        out += "\\clcbpat" + QByteArray::number(c.shade);
    return out;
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

// A row's definition: its spacing and height, then each cell's merge,
// sides and right edge. Rows start at the left margin, which the document
// puts where they start (a word processor moves the cells of a row that
// starts left of it).
QByteArray rowDefinition(const std::vector<Cell>& cells, const QByteArray& spacing)
{
    QByteArray out = "\\trowd\\trgaph0\\trleft0" + spacing;
    for (const Cell& c : cells) {
        if (c.merge == Cell::Merge::First)
            out += "\\clvmgf";
        else if (c.merge == Cell::Merge::Continued)
            out += "\\clvmrg";
        out += bordersOf(c) + "\\cellx" + QByteArray::number(c.right);
    }
    return out + '\n';
}

// Where the layout sets a text's lines (mm from the paper's top): a text of
// one line on its box's middle, the lines of several from its box's top,
// one line height apart.
struct LinesOf {
    qreal top = 0;
    qreal step = 0;
    int count = 1;
    qreal bottom() const { return top + count * step; }
};

LinesOf linesOf(const PageItem& t)
{
    const TextMeasure::Spacing spacing = TextMeasure::spacing(t.font);
    const int count = int(t.text.count(u'\n')) + 1;
    return {TextMeasure::baseline(t.rect, spacing, 0, count) - spacing.ascent, spacing.step, count};
}

// How a text's paragraph stands in the row where it starts (twips): its
// first line as far below the row's top (`rowTop`, from the paper's top) as
// the layout sets it, its lines exactly the layout's line height apart, so
// that no word processor sets them taller than the page does.
struct Paragraph {
    int before = 0;
    int step = 0;
    int height = 0; // before and its lines
};

Paragraph paragraphOf(const PageItem& t, int rowTop)
{
    const LinesOf lines = linesOf(t);
    Paragraph out;
    out.before = std::max(0, twips(lines.top) - rowTop);
    out.step = twips(lines.step);
    out.height = out.before + lines.count * out.step;
    return out;
}

// A printed line as one table row of exactly the height the layout gave
// it (`height`, twips), so that a page of rows holds what the printed page
// does; `top` is where the row starts, in twips from the paper's top. A text
// that wraps stays in its cell and every later text keeps its place; the
// row is kept whole on one page, so that a word processor never carries a
// wrapped text's later lines over to the next.
QByteArray rowOf(const std::vector<const PageItem*>& line, const std::vector<Cell>& cells, int top, int height, FontTable& fonts)
{
    qreal smallest = line.front()->font.size;
    for (const PageItem* item : line)
        smallest = std::min(smallest, item->font.size);
    QByteArray out = rowDefinition(cells, "\\trpaddl0\\trpaddr0\\trpaddt0\\trpaddb0\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3"
                                          "\\trkeep\\trrh-" +
                                              QByteArray::number(height));
    for (const Cell& c : cells) {
        out += "\\pard\\intbl\\plain\\f0";
        if (!c.item || c.item->text.trimmed().isEmpty() || c.merge == Cell::Merge::Continued) {
            out += "\\fs" + halfPoints(smallest) + "\\cell\n";
            continue;
        }
        const Paragraph paragraph = paragraphOf(*c.item, top);
        if (paragraph.before > 0)
            out += "\\sb" + QByteArray::number(paragraph.before);
        out += "\\sl-" + QByteArray::number(paragraph.step) + "\\slmult0";
        out += indentsOf(c);
        out += c.item->align == Align::Right ? "\\qr" : c.item->align == Align::Center ? "\\qc" : "\\ql";
        out += fontOf(c.item->font, fonts) + ' ' + RtfExporter::escape(c.item->text) + "\\cell\n";
    }
    out += "\\row\n";
    return out;
}

// A rule between printed lines as a row of its own, as tall as the space
// from the line above down to the rule, which its cells draw along their
// bottoms.
QByteArray ruleRowOf(const std::vector<Cell>& cells, int height)
{
    QByteArray out = rowDefinition(cells, "\\trpaddl0\\trpaddr0\\trkeep\\trrh-" + QByteArray::number(height));
    for (size_t i = 0; i < cells.size(); ++i)
        out += "\\pard\\intbl\\plain\\f0\\fs2\\cell\n";
    out += "\\row\n";
    return out;
}

int colourIndex(std::vector<QColor>& colours, const QColor& colour)
{
    const QColor opaque = colour.toRgb();
    for (size_t i = 0; i < colours.size(); ++i)
        if (colours[i].rgb() == opaque.rgb())
            return int(i) + 1;
    colours.push_back(opaque);
    return int(colours.size());
}

Rules rulesOf(const Page& page, const std::map<const PageItem*, const PageItem*>& frames, std::vector<QColor>& colours)
{
    std::vector<const PageItem*> framing;
    for (const auto& [text, box] : frames)
        framing.push_back(box);
    Rules out;
    for (const PageItem& item : page.items) {
        if (item.kind == PageItem::Line) {
            const QLineF& l = item.line;
            if (std::abs(l.y1() - l.y2()) < kSamePlace)
                out.level.push_back({(l.y1() + l.y2()) / 2, std::min(l.x1(), l.x2()), std::max(l.x1(), l.x2()), item.pen});
            else if (std::abs(l.x1() - l.x2()) < kSamePlace)
                out.upright.push_back({(l.x1() + l.x2()) / 2, std::min(l.y1(), l.y2()), std::max(l.y1(), l.y2()), item.pen});
        } else if (item.kind == PageItem::Box && std::find(framing.begin(), framing.end(), &item) == framing.end()) {
            const QRectF& r = item.rect;
            if (item.fill.isValid() && item.fill.alpha() > 0)
                out.fills.push_back({r, colourIndex(colours, item.fill)});
            if (item.pen > 0) {
                out.level.push_back({r.top(), r.left(), r.right(), item.pen});
                out.level.push_back({r.bottom(), r.left(), r.right(), item.pen});
                out.upright.push_back({r.left(), r.top(), r.bottom(), item.pen});
                out.upright.push_back({r.right(), r.top(), r.bottom(), item.pen});
            }
        }
    }
    std::stable_sort(out.level.begin(), out.level.end(), [](const Rule& a, const Rule& b) { return a.at < b.at; });
    return out;
}

// A printed line: the texts that start on it; the texts of a line above
// that run on down beside its own (a heading of two rows beside two of one
// row each: "PROCEDURE" beside "PATIENTS" over "IN" and "OUT"); and those
// of either that run on into the line below.
struct Line {
    std::vector<const PageItem*> texts;
    std::vector<const PageItem*> through;
    std::vector<const PageItem*> runOn;
};

// A line that starts before the one above it ends, beside its texts and
// clear of them (a heading centred beside a heading of two lines), is set
// in the row of that line: as rows one under the other they would run
// below the page. Where only some texts above reach down into it, clear of
// its own, those run on beside it, in cells merged over both rows.
void joinOverlappingLines(std::vector<Line>& lines)
{
    constexpr qreal kOverlap = 0.5; // mm
    const auto clear = [](const std::vector<const PageItem*>& a, const std::vector<const PageItem*>& b) {
        for (const PageItem* x : a)
            for (const PageItem* y : b)
                if (x->rect.left() < y->rect.right() - kSamePlace && y->rect.left() < x->rect.right() - kSamePlace)
                    return false;
        return true;
    };
    std::vector<Line> joined;
    for (Line& line : lines) {
        if (joined.empty()) {
            joined.push_back(std::move(line));
            continue;
        }
        Line& above = joined.back();
        const qreal top = line.texts.front()->rect.top();
        std::vector<const PageItem*> reaching;
        for (const auto* texts : {&above.texts, &above.through})
            for (const PageItem* t : *texts)
                if (t->rect.bottom() > top + kOverlap)
                    reaching.push_back(t);
        if (!reaching.empty() && clear(above.texts, line.texts) && clear(above.through, line.texts)) {
            above.texts.insert(above.texts.end(), line.texts.begin(), line.texts.end());
            continue;
        }
        // Only a text shown runs on (an empty value keeps no cell of its own
        // where another's box covers it).
        std::erase_if(reaching, [](const PageItem* t) { return t->text.trimmed().isEmpty(); });
        if (!reaching.empty() && clear(reaching, line.texts)) {
            above.runOn = reaching;
            line.through = std::move(reaching);
        }
        joined.push_back(std::move(line));
    }
    lines = std::move(joined);
}

// One row of a page as exported: a printed line, or a rule between lines.
// It spans from where the row above ended down to its bottom.
struct FlowRow {
    qreal top = 0;
    qreal bottom = 0;
    std::vector<const PageItem*> texts;   // none: a rule's own row
    std::vector<const PageItem*> through; // continued from the row above
    std::vector<const PageItem*> runOn;   // continued in the row below
    std::vector<Rule> above;              // level rules along its top
    std::vector<Rule> below;              // and along its bottom
};

bool holds(const std::vector<const PageItem*>& texts, const PageItem* t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); }

// The rows of a page: its printed lines, each level rule along the top or
// bottom of the line it crosses, and the other rules as rows of their own
// between the lines (a rule that meets the line above is drawn along its
// bottom, and so is one between two rows that share a merged cell). A row
// reaches down to the bottoms of the boxes of the texts that end in it, but
// not past where the next line's letters start (boxes of two lines may
// overlap where their letters do not), nor short of its own letters.
std::vector<FlowRow> flowOf(const std::vector<Line>& lines, const Rules& rules, qreal pageTop)
{
    std::vector<FlowRow> rows;
    std::vector<qreal> inkTop;
    std::vector<qreal> inkBottom;
    for (const Line& line : lines) {
        FlowRow row;
        row.top = line.texts.front()->rect.top();
        row.bottom = row.top;
        qreal top = std::numeric_limits<qreal>::max();
        qreal bottom = row.top;
        for (const PageItem* t : line.texts)
            if (!t->text.trimmed().isEmpty())
                top = std::min(top, linesOf(*t).top);
        for (const auto* texts : {&line.texts, &line.through})
            for (const PageItem* t : *texts)
                if (!holds(line.runOn, t)) {
                    row.bottom = std::max(row.bottom, t->rect.bottom());
                    if (!t->text.trimmed().isEmpty())
                        bottom = std::max(bottom, linesOf(*t).bottom());
                }
        row.texts = line.texts;
        row.through = line.through;
        row.runOn = line.runOn;
        rows.push_back(std::move(row));
        inkTop.push_back(top);
        inkBottom.push_back(bottom);
    }
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        rows[i].bottom = std::max(inkBottom[i], std::min(rows[i].bottom, inkTop[i + 1]));
    std::vector<FlowRow> ruled;
    for (size_t i = 0; i < rules.level.size();) {
        size_t j = i;
        std::vector<Rule> together;
        while (j < rules.level.size() && rules.level[j].at - rules.level[i].at < kSamePlace)
            together.push_back(rules.level[j++]);
        const qreal y = rules.level[i].at;
        i = j;
        const auto crossed = std::find_if(rows.begin(), rows.end(), [&](const FlowRow& r) {
            return r.top + kSamePlace < y && y < r.bottom - kSamePlace;
        });
        if (crossed != rows.end()) {
            auto& side = y - crossed->top < crossed->bottom - y ? crossed->above : crossed->below;
            side.insert(side.end(), together.begin(), together.end());
            continue;
        }
        FlowRow rule;
        rule.top = y;
        rule.bottom = y;
        rule.below = std::move(together);
        ruled.push_back(std::move(rule));
    }
    // In the order of their tops, a rule before a line that starts where it
    // lies; each row then spans from the bottom of the one before.
    rows.insert(rows.end(), std::make_move_iterator(ruled.begin()), std::make_move_iterator(ruled.end()));
    std::stable_sort(rows.begin(), rows.end(), [](const FlowRow& a, const FlowRow& b) {
        return a.top < b.top || (a.top == b.top && a.texts.empty() && !b.texts.empty());
    });
    std::vector<FlowRow> flow;
    qreal previous = pageTop;
    for (FlowRow& row : rows) {
        if (row.texts.empty() && !flow.empty() && (row.bottom - previous < kSamePlace || !flow.back().runOn.empty())) {
            flow.back().below.insert(flow.back().below.end(), row.below.begin(), row.below.end());
            continue;
        }
        row.top = std::min(row.top, previous);
        previous = std::max(previous, row.bottom);
        flow.push_back(std::move(row));
    }
    return flow;
}

// Parts the empty cells of a row where a rule or a fill begins or ends, so
// that each can be drawn along a cell's side; a text's cell is not parted.
void partAt(std::vector<Cell>& cells, std::vector<int> cuts)
{
    constexpr int kNear = 10; // twips
    std::sort(cuts.begin(), cuts.end());
    std::vector<Cell> out;
    int left = 0;
    for (const Cell& c : cells) {
        if (!c.item || c.item->text.trimmed().isEmpty()) {
            for (const int cut : cuts) {
                if (cut > left + kNear && cut < c.right - kNear) {
                    Cell part = c;
                    part.right = cut;
                    out.push_back(part);
                    left = cut;
                }
            }
        }
        out.push_back(c);
        left = c.right;
    }
    cells = std::move(out);
}

// Draws a row's rules and fills on its cells: a level rule along the top or
// bottom of the cells it runs over, an upright rule that crosses the row
// along the cell side where it stands, a fill behind the cells it covers.
void ruleCells(std::vector<Cell>& cells, const FlowRow& row, const Rules& rules, qreal margin)
{
    constexpr qreal kNear = 0.3; // mm
    const qreal middle = (row.top + row.bottom) / 2;
    const auto mm = [&](int twipsFromMargin) { return margin + twipsFromMargin * 25.4 / 1440.0; };
    int left = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        Cell& c = cells[i];
        const qreal x0 = mm(left);
        const qreal x1 = mm(c.right);
        const qreal centre = (x0 + x1) / 2;
        for (const auto& [side, along] : {std::pair(0, &row.above), std::pair(2, &row.below)})
            for (const Rule& r : *along)
                if (r.from - kNear <= centre && centre <= r.to + kNear)
                    c.rule[size_t(side)] = std::max(c.rule[size_t(side)], r.pen);
        for (const Rule& r : rules.upright) {
            if (middle < r.from || middle > r.to)
                continue;
            if (std::abs(r.at - x0) <= kNear)
                c.rule[1] = std::max(c.rule[1], r.pen);
            else if (i + 1 == cells.size() && std::abs(r.at - x1) <= kNear)
                c.rule[3] = std::max(c.rule[3], r.pen);
        }
        for (const Fill& f : rules.fills)
            if (f.rect.left() <= centre && centre <= f.rect.right() && f.rect.top() <= middle && middle <= f.rect.bottom())
                c.shade = f.colour;
        left = c.right;
    }
}

// Where a row's cells must part for its rules and fills, in twips from the
// left margin.
std::vector<int> cutsOf(const FlowRow& row, const Rules& rules, qreal margin, qreal width)
{
    const qreal middle = (row.top + row.bottom) / 2;
    std::vector<qreal> at;
    for (const auto* along : {&row.above, &row.below})
        for (const Rule& r : *along) {
            at.push_back(r.from);
            at.push_back(r.to);
        }
    for (const Rule& r : rules.upright)
        if (r.from <= middle && middle <= r.to)
            at.push_back(r.at);
    for (const Fill& f : rules.fills)
        if (f.rect.top() <= middle && middle <= f.rect.bottom()) {
            at.push_back(f.rect.left());
            at.push_back(f.rect.right());
        }
    std::vector<int> cuts;
    for (const qreal x : at)
        if (x - margin > 0 && x - margin < width)
            cuts.push_back(twips(x - margin));
    return cuts;
}

// Where every row starts and ends, in mm from the paper's left edge: at the
// margins, or past them at the sides of a box or line the page draws there
// (a heading band reaches a little past its headings), so that the row's
// first or last cell draws that side; never past the paper's edges.
struct Reach {
    qreal left = 0;
    qreal right = 0;
};

Reach reachOf(const Document& doc)
{
    const PageSetup& p = doc.page;
    Reach out{p.margins.left(), p.size.width() - p.margins.right()};
    for (const Page& page : doc.pages)
        for (const PageItem& item : page.items) {
            if (item.kind == PageItem::Box && (item.pen > 0 || (item.fill.isValid() && item.fill.alpha() > 0))) {
                out.left = std::min(out.left, item.rect.left());
                out.right = std::max(out.right, item.rect.right());
            } else if (item.kind == PageItem::Line) {
                out.left = std::min({out.left, item.line.x1(), item.line.x2()});
                out.right = std::max({out.right, item.line.x1(), item.line.x2()});
            }
        }
    return {std::max<qreal>(0, out.left), std::min(out.right, p.size.width())};
}

} // namespace

QByteArray RtfExporter::escape(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    ushort previous = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == ' ' && previous == ' ') {
            // A blank after a blank in a group of its own: a word processor
            // reading a run of blanks in one piece sets them wider than
            // blanks, and a line of them would wrap where the page's did not.
            out += "{ }";
        } else if (u == '\\' || u == '{' || u == '}') {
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
        previous = u;
    }
    return out;
}

QByteArray RtfExporter::toRtf(const Document& doc)
{
    const PageSetup& p = doc.page;
    // The cells are placed from where the rows start, which the document's
    // side margins give.
    const Reach reach = reachOf(doc);
    const qreal origin = reach.left;
    const qreal width = reach.right - reach.left;
    std::vector<QColor> colours;
    FontTable fonts;
    QByteArray body;
    for (int pageIndex = 0; pageIndex < doc.pageCount(); ++pageIndex) {
        const Page& page = doc.pages[size_t(pageIndex)];
        if (pageIndex > 0)
            body += kSmallestParagraph + "\\page\\par\n";
        // Empty values too: each keeps its cell where a line shows a text.
        std::vector<const PageItem*> texts;
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Text)
                texts.push_back(&item);
        std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) { return a->rect.top() < b->rect.top(); });
        const auto frames = framesOf(texts, page);
        std::vector<Line> lines;
        for (size_t i = 0; i < texts.size();) {
            const qreal top = texts[i]->rect.top();
            size_t j = i;
            bool shown = false;
            while (j < texts.size() && texts[j]->rect.top() - top < 1.0) {
                shown = shown || !texts[j]->text.trimmed().isEmpty();
                ++j;
            }
            if (shown)
                lines.push_back({std::vector<const PageItem*>(texts.begin() + long(i), texts.begin() + long(j)), {}, {}});
            i = j;
        }
        joinOverlappingLines(lines);
        const Rules rules = rulesOf(page, frames, colours);
        // Where the rows have come to down the page, in twips from the
        // paper's top: each row ends where its line ends on the page, so
        // that rounding never adds up. Lines that overlap on the page (a
        // heading over two lines beside one of one) stand one under the
        // other here and run below the page; the space before the next line
        // takes it back.
        int at = twips(p.margins.top());
        MergedCells merged;
        std::map<const PageItem*, int> mergedTop; // where a merged cell's first row starts
        for (const FlowRow& row : flowOf(lines, rules, p.margins.top())) {
            std::vector<Cell> cells = row.texts.empty() ? std::vector<Cell>{Cell{nullptr, twips(width)}}
                                                        : cellsOf(row.texts, row.through, merged, frames, origin, width);
            partAt(cells, cutsOf(row, rules, origin, width));
            ruleCells(cells, row, rules, origin);
            if (row.texts.empty()) {
                const int height = std::max(kLeastRule, twips(row.bottom) - at);
                body += ruleRowOf(cells, height);
                at += height;
                continue;
            }
            // As tall as the line on the page, and as its texts' lines need
            // (a merged cell's in its last row): a line set lower than it
            // prints (below lines it overlaps) keeps its lines whole.
            int height = twips(row.bottom) - at;
            int left = 0;
            for (Cell& c : cells) {
                if (c.item && holds(row.runOn, c.item) && c.merge == Cell::Merge::None) {
                    c.merge = Cell::Merge::First;
                    merged[c.item] = {left, c.right};
                    mergedTop[c.item] = at;
                }
                left = c.right;
                if (!c.item || c.item->text.trimmed().isEmpty() || holds(row.runOn, c.item))
                    continue;
                const int from = c.merge == Cell::Merge::Continued ? mergedTop.at(c.item) : at;
                height = std::max(height, paragraphOf(*c.item, from).height - (at - from));
            }
            body += rowOf(row.texts, cells, at, height, fonts);
            at += height;
        }
    }

    QByteArray out;
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
    out += fonts.text();
    if (!colours.empty()) {
        out += "{\\colortbl;";
        for (const QColor& c : colours)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                   QByteArray::number(c.blue()) + ';';
        out += '}';
    }
    out += "{\\info{\\title " + escape(doc.describedTitle()) + "}}";
    out += "\\paperw" + QByteArray::number(twips(p.size.width())) + "\\paperh" + QByteArray::number(twips(p.size.height()));
    out += "\\margl" + QByteArray::number(twips(reach.left)) + "\\margr" + QByteArray::number(twips(p.size.width() - reach.right));
    // The rows fill a page's body as the layout does; the paragraph that
    // breaks the page needs a line of its own below them, which the bottom
    // margin gives it, so that a full page does not run on to an empty one.
    out += "\\margt" + QByteArray::number(twips(p.margins.top())) + "\\margb" +
           QByteArray::number(twips(std::max<qreal>(0, p.margins.bottom() - kPageBreakLine)));
    if (p.landscape)
        out += "\\landscape";
    out += '\n';
    out += body;
    // A document ends with a paragraph outside its tables.
    out += kSmallestParagraph + "\\par}\n";
    return out;
}

void RtfExporter::write(const Document& doc, const QString& path)
{
    writeFile(path, QStringLiteral("Rich Text file"), [&](QIODevice& out) { out.write(toRtf(doc)); });
}

} // namespace platform::report
