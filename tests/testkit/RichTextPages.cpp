#include "testkit/RichTextPages.h"

#include <cmath>
#include <limits>

namespace testkit {

namespace {

int twipsOf(qreal mm) { return int(std::lround(mm * 1440 / 25.4)); }

// A page's paragraph that breaks the page takes a line of one point below
// its rows.
constexpr int kPageBreakLine = 20;
// How far (twips) a text may start from where it prints: the roundings of
// its row's place and of its own.
constexpr int kNear = 2;

// Where a text's first line starts on the page (twips from the paper's
// top), as the pages print it: a text of one line on its box's middle, one
// of several lines from its box's top.
int printedTop(const platform::report::PageItem& item, int step, int lines)
{
    return lines > 1 ? twipsOf(item.rect.top()) : twipsOf(item.rect.center().y()) - step / 2;
}

} // namespace

QStringList richTextPlacementFaults(const platform::report::Document& doc, const RichTextDocument& rtf)
{
    QStringList faults;
    const qreal marginMm = rtf.marginLeft * 25.4 / 1440;
    const int bodyEnd = rtf.paperHeight - rtf.marginBottom - kPageBreakLine;
    for (int p = 0; p < doc.pageCount() && p < rtf.pages; ++p) {
        std::vector<const RichTextRow*> rows;
        for (const RichTextRow& r : rtf.rows)
            if (r.page == p)
                rows.push_back(&r);
        const auto& items = doc.pages[size_t(p)].items;
        int top = rtf.marginTop;
        for (size_t i = 0; i < rows.size(); ++i) {
            const RichTextRow& row = *rows[i];
            if (row.height >= 0)
                faults << QStringLiteral("page %1: the row \"%2\" is at least %3 twips tall, not exactly").arg(p + 1).arg(row.line()).arg(row.height);
            for (const RichTextCell& c : row.cells) {
                if (c.text.trimmed().isEmpty() || c.merge == 'm')
                    continue;
                const QString name = QStringLiteral("page %1: \"%2\"").arg(p + 1).arg(c.text.simplified());
                const int lines = int(c.text.count(u'\n')) + 1;
                const int step = std::abs(c.lineSpacing);
                if (c.lineSpacing >= 0)
                    faults << name + QStringLiteral(" spaces its lines at least %1 twips apart, not exactly").arg(c.lineSpacing);
                // The rows its cell spans: its own, and those below that
                // continue a merged cell.
                int room = std::abs(row.height);
                for (size_t k = i + 1; c.merge == 'f' && k < rows.size(); ++k) {
                    const auto& below = rows[k]->cells;
                    const bool continues = std::any_of(below.begin(), below.end(), [&](const RichTextCell& b) {
                        return b.merge == 'm' && b.left == c.left && b.right == c.right;
                    });
                    if (!continues)
                        break;
                    room += std::abs(rows[k]->height);
                }
                if (c.spaceBefore + lines * step > room)
                    faults << name + QStringLiteral(" needs %1 twips, its row holds %2").arg(c.spaceBefore + lines * step).arg(room);
                // The same text of the page that prints in the cell's place.
                const int at = top + c.spaceBefore;
                int nearest = std::numeric_limits<int>::max();
                for (const auto& item : items) {
                    if (item.kind != platform::report::PageItem::Text || item.text != c.text)
                        continue;
                    const int x = twipsOf(item.rect.center().x() - marginMm);
                    if (x < c.left - kNear || x > c.right + kNear)
                        continue;
                    const int off = at - printedTop(item, step, lines);
                    if (std::abs(off) < std::abs(nearest))
                        nearest = off;
                }
                if (nearest == std::numeric_limits<int>::max())
                    faults << name + QStringLiteral(" is not on the printed page there");
                else if (std::abs(nearest) > kNear)
                    faults << name + QStringLiteral(" starts %1 twips %2 where the page prints it")
                                         .arg(std::abs(nearest))
                                         .arg(nearest > 0 ? QStringLiteral("below") : QStringLiteral("above"));
            }
            top += std::abs(row.height);
        }
        if (top > bodyEnd)
            faults << QStringLiteral("page %1: the rows run %2 twips past the page's body").arg(p + 1).arg(top - bodyEnd);
    }
    return faults;
}

} // namespace testkit
