/*
 * Runs the poppler command-line tools pdftotext, pdfinfo and pdftoppm on a PDF and parses what
 * they print. That gives layout text, the pages split at form feeds, the Title field, each word's
 * bounding box, or one page rendered to PNG. All of them go through poppler(), which records a
 * googletest failure and returns empty output when a tool fails or writes to standard error. The
 * callers then return empty text, no words or a null image.
 */
#include "testkit/PdfReader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testkit {

namespace {

// A poppler tool's standard output; the running test fails when the tool
// cannot read the file or complains about it.
QByteArray poppler(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    // Waits up to 60 s; a timeout, crash or nonzero exit counts as not run.
    const bool ran = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    const QByteArray complaints = p.readAllStandardError();
    if (!ran || !complaints.isEmpty()) {
        ADD_FAILURE() << tool.toStdString() << " " << args.join(u' ').toStdString() << ": " << complaints.toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

} // namespace

QString pdfText(const QString& path)
{
    return QString::fromUtf8(poppler(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")}));
}

QStringList pdfPages(const QString& path)
{
    // pdftotext ends each page with a form feed, which leaves an empty last piece that is dropped
    // here; empty output gives no pages at all.
    QStringList pages = pdfText(path).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList pagesLacking(const QString& path, const QStringList& texts)
{
    QStringList out;
    const QStringList pages = pdfPages(path);
    // Reports each missing text on each page: with texts {"A", "B"} and B absent from page 2, the
    // result holds "page 2: B". A PDF with no pages gives an empty list.
    for (qsizetype p = 0; p < pages.size(); ++p)
        for (const QString& text : texts)
            if (!pages[p].contains(text))
                out << QStringLiteral("page %1: %2").arg(p + 1).arg(text);
    return out;
}

QString pdfTitle(const QString& path)
{
    const QString info = QString::fromUtf8(poppler(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path}));
    // MultilineOption makes ^ and $ match at each line of pdfinfo's output; no Title line gives
    // "".
    static const QRegularExpression title(QStringLiteral("^Title:\\s*(.*)$"), QRegularExpression::MultilineOption);
    return title.match(info).captured(1).trimmed();
}

std::vector<PdfWord> pdfWords(const QString& path)
{
    const QString html = QString::fromUtf8(
        poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")}));
    // One pattern matches either a page start or a word, so globalMatch sees them in document
    // order and the pages are counted as it goes.
    static const QRegularExpression word(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> out;
    int page = -1;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        // Only these four entities are decoded, and "&amp;" last, so "&amp;lt;" becomes the text
        // "&lt;" rather than "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
        text.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        // Pages are counted from 0; a word before any page tag is put on the first page.
        out.push_back({text, QRectF(topLeft, bottomRight), std::max(page, 0)});
    }
    return out;
}

QImage pdfPageImage(const QString& path, int page, int dpi, const QRect& part)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    // pdftoppm counts pages from 1; equal -f and -l render just that page, and -x, -y, -W and -H
    // crop in pixels at `dpi`.
    QStringList args = {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                        QStringLiteral("-l"), QString::number(page)};
    if (!part.isNull())
        args << QStringLiteral("-x") << QString::number(part.x()) << QStringLiteral("-y") << QString::number(part.y())
             << QStringLiteral("-W") << QString::number(part.width()) << QStringLiteral("-H") << QString::number(part.height());
    // -singlefile leaves the page number out of the output name, so the file is base + ".png".
    poppler(QStringLiteral("pdftoppm"), args << QStringLiteral("-png") << QStringLiteral("-singlefile") << path << base);
    // If the tool failed, there is no file and the image is null.
    return QImage(base + QStringLiteral(".png"));
}

} // namespace testkit
