#pragma once
// What a reader gets of a PDF file, through poppler's tools (the running
// test fails when they cannot read it): its text with the pages' layout
// kept (pages end with a form feed), its words with their boxes in points
// from the page's top left, its title, and a page as an image.
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace testkit {

QString pdfText(const QString& path);
// The text of each page, as pdftotext lays it out.
QStringList pdfPages(const QString& path);
// What the pages of a PDF file lack of the texts every page should show
// (whose form, which request): a line "page N: <text>" for each text a page
// lacks, none when every page shows them all.
QStringList pagesLacking(const QString& path, const QStringList& texts);
// The title a PDF file's properties give (pdfinfo's "Title:").
QString pdfTitle(const QString& path);
struct PdfWord {
    QString text;
    QRectF box;
    int page = 0;  // from 0
};
std::vector<PdfWord> pdfWords(const QString& path);
// A page (1-based) as an image at `dpi`; with `part` (dots of that image),
// only that part of it.
QImage pdfPageImage(const QString& path, int page, int dpi, const QRect& part = {});

} // namespace testkit
