// Subreports printed in the flow of the band that holds them: what stands
// above one prints before its lines, what stands below after them.
#include "platform/report/LayoutEngine.h"

#include <algorithm>

namespace platform::report::layout {

std::vector<const ElementDef*> LayoutEngine::subreportsOf(const BandDef& band)
{
    std::vector<const ElementDef*> subs;
    for (const ElementDef& e : band.elements)
        if (e.kind == ElementKind::Subreport)
            subs.push_back(&e);
    std::stable_sort(subs.begin(), subs.end(), [](const ElementDef* a, const ElementDef* b) {
        return a->rect.top() < b->rect.top();
    });
    return subs;
}

// Items above a subreport print before it, items below it after it; the
// subreport's lines take its place in the flow and may run over pages.
// What is above a subreport stays with its first line; its last lines
// stay with the rest of the band and what the band keeps.
void LayoutEngine::placeWithSubreports(const BandDef& band, const Context& ctx, const Keep& keep)
{
    const std::vector<const ElementDef*> subs = subreportsOf(band);
    qreal start = 0;
    for (size_t i = 0; i < subs.size(); ++i) {
        const ElementDef& element = *subs[i];
        Section sub = openSubreport(element, ctx);
        if (i + 1 == subs.size())
            sub.after = std::max<qreal>(0, band.height - element.rect.bottom()) + keep.height;
        placePiece(band, ctx, start, element.rect.bottom(), element.rect.top() - start, Keep{leadOf(sub), false});
        prepareExport(sub, &ctx);
        m_sections.push_back(&sub);
        layOutSection(sub);
        m_sections.pop_back();
        start = element.rect.bottom();
    }
    placePiece(band, ctx, start, band.height + 1e6, std::max<qreal>(0, band.height - start), keep);
}

void LayoutEngine::placePiece(const BandDef& band, const Context& ctx, qreal from, qreal to, qreal advance, const Keep& keep)
{
    BandDef piece;
    piece.present = true;
    piece.height = advance;
    for (const ElementDef& e : band.elements) {
        if (e.kind == ElementKind::Subreport || e.rect.top() < from - 0.001 || e.rect.top() >= to - 0.001)
            continue;
        ElementDef moved = e;
        moved.rect.translate(0, -from);
        moved.line.translate(0, -from);
        piece.elements.push_back(moved);
    }
    std::vector<PageItem> items;
    const qreal extent = evaluateBand(piece, ctx, items);
    makeRoom(std::max(advance, extent), keep);
    if (!items.empty() || advance > 0)
        notePlaced(ctx, m_y, m_y + (items.empty() ? advance : std::max(advance, extent)));
    put(items, *ctx.section, m_y);
    m_y += advance;
    if (!items.empty() || advance > 0)
        m_pageHasBody = true;
}

// A subreport's section for the row of its report it prints under: its
// rows (read once per linked value) in its groups' order.
Section LayoutEngine::openSubreport(const ElementDef& element, const Context& ctx)
{
    Report& sub = m_root.openSubreport(element.subreport);
    std::map<QString, QVariant> overrides;
    for (auto it = element.links.begin(); it != element.links.end(); ++it) {
        const int col = ctx.section->requireColumn(it.value(), QStringLiteral("the subreport link"));
        overrides[it.key().toLower()] = ctx.row >= 0 ? ctx.section->rows.value(ctx.row, col) : QVariant();
    }
    QString cacheKey = sub.name().toLower();
    for (const auto& [k, v] : overrides)
        cacheKey += u'\x1f' + k + u'=' + platform::RowSet::toText(v);
    auto cached = m_subreportRows.find(cacheKey);
    if (cached == m_subreportRows.end())
        cached = m_subreportRows.emplace(cacheKey, sub.fetch(overrides)).first;

    Section s;
    s.report = &sub;
    s.def = &sub.section();
    s.rows = cached->second;
    s.x = ctx.section->x + element.rect.left();
    s.prepare();
    return s;
}

} // namespace platform::report::layout
