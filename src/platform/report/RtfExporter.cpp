#include "platform/report/RtfExporter.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace platform::report {

namespace {

int twips(qreal mm) { return qRound(mm * 1440.0 / 25.4); }

struct Placed {
    const PageItem* item;
    int stop;          // twips from the left margin
    const char* kind;  // "" left, "\\tqr" right, "\\tqc" centre
};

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
    out += "{\\info{\\title " + escape(doc.title) + "}}";
    out += "\\paperw" + QByteArray::number(twips(p.size.width())) + "\\paperh" + QByteArray::number(twips(p.size.height()));
    out += "\\margl" + QByteArray::number(twips(p.margins.left())) + "\\margr" + QByteArray::number(twips(p.margins.right()));
    out += "\\margt" + QByteArray::number(twips(p.margins.top())) + "\\margb" + QByteArray::number(twips(p.margins.bottom()));
    if (p.landscape)
        out += "\\landscape";
    out += '\n';

    for (int pageIndex = 0; pageIndex < doc.pageCount(); ++pageIndex) {
        if (pageIndex > 0)
            out += "\\page\n";
        std::vector<const PageItem*> texts;
        for (const PageItem& item : doc.pages[size_t(pageIndex)].items)
            if (item.kind == PageItem::Text && !item.text.trimmed().isEmpty())
                texts.push_back(&item);
        std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) { return a->rect.top() < b->rect.top(); });
        qreal previousBottom = p.margins.top();
        size_t i = 0;
        while (i < texts.size()) {
            const qreal top = texts[i]->rect.top();
            size_t j = i;
            qreal bottom = top;
            while (j < texts.size() && texts[j]->rect.top() - top < 1.0) {
                bottom = std::max(bottom, texts[j]->rect.bottom());
                ++j;
            }
            std::vector<Placed> line;
            for (size_t k = i; k < j; ++k) {
                const PageItem* it = texts[k];
                const qreal x = it->rect.left() - p.margins.left();
                switch (it->align) {
                case Align::Right:
                    line.push_back({it, twips(x + it->rect.width()), "\\tqr"});
                    break;
                case Align::Center:
                    line.push_back({it, twips(x + it->rect.width() / 2), "\\tqc"});
                    break;
                case Align::Left:
                    line.push_back({it, twips(x), ""});
                    break;
                }
            }
            std::stable_sort(line.begin(), line.end(), [](const Placed& a, const Placed& b) { return a.stop < b.stop; });
            int last = 0;
            for (Placed& pl : line) {
                pl.stop = std::max(pl.stop, last + 1);
                last = pl.stop;
            }
            out += "\\pard\\plain\\f0";
            const int before = std::max(0, twips(top - previousBottom));
            if (before > 0)
                out += "\\sb" + QByteArray::number(before);
            for (const Placed& pl : line)
                out += QByteArray(pl.kind) + "\\tx" + QByteArray::number(pl.stop);
            for (const Placed& pl : line) {
                const FontStyle& f = pl.item->font;
                out += "{\\fs" + QByteArray::number(qRound(f.size * 2));
                if (f.bold)
                    out += "\\b";
                if (f.italic)
                    out += "\\i";
                if (f.underline)
                    out += "\\ul";
                out += "\\tab " + escape(pl.item->text) + '}';
            }
            out += "\\par\n";
            previousBottom = bottom;
            i = j;
        }
    }
    out += "}\n";
    return out;
}

void RtfExporter::write(const Document& doc, const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        throw ReportError(QStringLiteral("Cannot write the Rich Text file \"%1\": the folder \"%2\" does not exist.")
                              .arg(shown, QDir::toNativeSeparators(info.absolutePath())));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Cannot write the Rich Text file \"%1\": %2.").arg(shown, f.errorString()));
    f.write(toRtf(doc));
    if (!f.commit())
        throw ReportError(QStringLiteral("Cannot write the Rich Text file \"%1\": %2.").arg(shown, f.errorString()));
}

} // namespace platform::report
