/*
 * Turns a laid-out document back into text: the title its files describe, built from the heading
 * lines, and a page's texts regrouped into printed lines by their placed rectangles, sorted by top
 * and then by left.
 */
#include "platform/report/Document.h"

#include <algorithm>

namespace platform::report {

QString Document::describedTitle() const
{
    QStringList parts;
    for (const HeadingLine& line : heading)
        if (line.describes == Describes::Title)
            parts << line.text;
    // Without any Title heading line, the report's own title stands in.
    if (parts.isEmpty())
        parts << title;
    QString out = parts.join(u' ');
    // Every qualifier comes before every subject, whatever their printed order, each after an em
    // dash.
    for (const Describes kind : {Describes::Qualifier, Describes::Subject})
        for (const HeadingLine& line : heading)
            if (line.describes == kind)
                out += QStringLiteral(" \u2014 ") + line.text;
    return out;
}

QStringList Document::pageLines(int pageIndex) const
{
    QStringList out;
    if (pageIndex < 0 || pageIndex >= pageCount())
        return out;
    std::vector<const PageItem*> texts;
    for (const PageItem& item : pages[size_t(pageIndex)].items)
        if (item.kind == PageItem::Text && !item.text.trimmed().isEmpty())
            texts.push_back(&item);
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        return a->rect.top() < b->rect.top();
    });
    // Texts whose tops lie within a millimetre of a line's first text share
    // that line.
    size_t i = 0;
    while (i < texts.size()) {
        const qreal top = texts[i]->rect.top();
        size_t j = i;
        // Each top is compared with the line's first top, not the one before it: tops 10.0, 10.6
        // and 11.2 give two lines, since 11.2 − 10.0 is 1.2.
        while (j < texts.size() && texts[j]->rect.top() - top < 1.0)
            ++j;
        std::vector<const PageItem*> line(texts.begin() + long(i), texts.begin() + long(j));
        std::stable_sort(line.begin(), line.end(), [](const PageItem* a, const PageItem* b) {
            return a->rect.left() < b->rect.left();
        });
        QStringList parts;
        for (const PageItem* item : line)
            parts << item->text.simplified();
        out << parts.join(u' ');
        i = j;
    }
    return out;
}

} // namespace platform::report
