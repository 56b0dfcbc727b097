// Lays out a report's rows on pages: page headers and footers on every page,
// the report header and footer once, group headers and footers with their
// totals around each group, detail lines, and subreports in the flow.
//
// The engine and the unit of each of its rules: LayoutEngine.h.
#include "platform/report/LayoutEngine.h"

namespace platform::report {

namespace layout {

LayoutEngine::LayoutEngine(Report& root, const LayoutWatch& watch) : m_root(root), m_def(root.definition()), m_watch(watch)
{
    m_doc.title = m_def.title;
    m_doc.page = m_def.page;
    m_doc.pictures = m_def.pictures;
    const PageSetup& p = m_def.page;
    m_left = p.margins.left();
    m_top = p.margins.top();
    m_pageBottom = p.size.height() - p.margins.bottom();
    m_printTime = root.m_printTime.isValid() ? root.m_printTime : QDateTime::currentDateTime();
    const BandDef& footer = m_def.main.pageFooter;
    m_bodyBottom = m_pageBottom - (footer.present && footer.visible ? footer.height : 0);
}

Document LayoutEngine::run(platform::RowSet rows)
{
    Section main;
    main.report = &m_root;
    main.def = &m_def.main;
    main.rows = std::move(rows);
    main.isMain = true;
    main.prepare();
    m_main = &main;
    m_sections = {&main};
    if (!m_def.subreports.empty())
        m_table.place({{kSectionCaption, ValueKind::Text, {}, {}}});
    prepareExport(main, nullptr);

    startPage();
    layOutSection(main);
    finishPage();

    const QString count = QString::number(m_doc.pageCount());
    for (Page& page : m_doc.pages)
        for (PageItem& item : page.items)
            if (item.kind == PageItem::Text && item.text.contains(kPageCountMark))
                item.text.replace(kPageCountMark, count);
    m_table.finish();
    orderHeading();
    m_doc.fileName = fileNameText(main);
    return std::move(m_doc);
}

} // namespace layout

Document Report::run()
{
    return layOut(fetch());
}

Document Report::layOut(platform::RowSet rows, const LayoutWatch& watch)
{
    if (m_parent)
        throw ReportError(QStringLiteral("The subreport \"%1\" prints inside its report.").arg(name()));
    layout::LayoutEngine engine(*this, watch);
    return engine.run(std::move(rows));
}

} // namespace platform::report
