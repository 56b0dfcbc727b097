/*
 * Shows a laid-out document's pages in a scroll area, scaled so a page fills the view's width less
 * a gap on each side, one page per stride of scroll height. Painting maps the scroll position to
 * the range of visible pages and draws each from a small cache of rendered images keyed by page
 * index. The cache is dropped whenever the scale changes, so a resize or a new document redraws
 * pages on demand.
 */
#include "platform/report/PageView.h"
#include "platform/report/Render.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace platform::report {

namespace {
constexpr int kGap = 12;          // pixels between pages and around them
constexpr int kKeptPages = 12;    // drawn pages kept around the view
} // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    viewport()->setAutoFillBackground(true);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    viewport()->setPalette(p);
    verticalScrollBar()->setSingleStep(40);
}

void PageView::setDocument(const Document* doc)
{
    m_doc = doc;
    updatePreview();
}

int PageView::pageCount() const { return m_doc ? m_doc->pageCount() : 0; }

qreal PageView::scale() const
{
    if (!m_doc || m_doc->page.size.width() <= 0)
        return 1;
    // The page size is in millimetres (the render dpi below is this times 25.4); a viewport 844 px
    // wide and an A4 page 210 mm wide give (844 - 24) / 210 ≈ 3.9 px/mm, never less than 0.5.
    return std::max<qreal>(0.5, (viewport()->width() - 2 * kGap) / m_doc->page.size.width());
}

int PageView::pageStride() const
{
    return m_doc ? int(std::ceil(m_doc->page.size.height() * scale())) + kGap : 0;
}

int PageView::currentPage() const
{
    const int stride = pageStride();
    // Scroll value 0 up to one stride short of the next page counts as page 1.
    return stride > 0 ? std::min(pageCount(), verticalScrollBar()->value() / stride + 1) : 0;
}

void PageView::setCurrentPage(int page)
{
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 1, pageCount());
    verticalScrollBar()->setValue((page - 1) * pageStride());
}

void PageView::fitToWidth() { updatePreview(); }

void PageView::keepTopClear(int pixels) { setViewportMargins(0, pixels, 0, 0); }

void PageView::updatePreview()
{
    m_images.clear();
    updateScrollBars();
    viewport()->update();
}

void PageView::updateScrollBars()
{
    // One gap above each page plus one below the last; the range never goes negative when
    // everything fits.
    const int total = pageCount() * pageStride() + kGap;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    horizontalScrollBar()->setRange(0, 0);
}

const QImage& PageView::pageImage(int page)
{
    const qreal s = scale();
    // Images drawn at another scale would be the wrong size, so all are dropped.
    if (s != m_imageScale) {
        m_images.clear();
        m_imageScale = s;
    }
    auto it = m_images.find(page);
    if (it == m_images.end()) {
        // At 3.9 px/mm the page renders at 99 dpi, so its image is as wide as the view.
        const int dpi = std::max(1, int(std::lround(s * 25.4)));
        it = m_images.emplace(page, renderPage(*m_doc, page, dpi)).first;
        // Forget the pages farthest from this one.
        while (int(m_images.size()) > kKeptPages) {
            const auto first = m_images.begin();
            const auto last = std::prev(m_images.end());
            // Keys are ordered page indexes, so the farther end of the map is the page farthest
            // from this one; the page just drawn is at distance zero and stays.
            m_images.erase(std::abs(first->first - page) > std::abs(last->first - page) ? first : last);
        }
    }
    return it->second;
}

void PageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    if (!m_doc || m_doc->pageCount() == 0)
        return;
    const int stride = pageStride();
    const int top = verticalScrollBar()->value();
    // Only pages whose stride overlaps the scrolled window are rendered.
    const int first = std::max(0, (top - kGap) / stride);
    const int last = std::min(m_doc->pageCount() - 1, (top + viewport()->height()) / stride);
    for (int page = first; page <= last; ++page) {
        const QImage& image = pageImage(page);
        const QRect target(kGap, kGap + page * stride - top, image.width(), image.height());
        if (!target.intersects(event->rect()))
            continue;
        // The offset grey rectangle drawn before the image shows as a shadow along the page's
        // right and bottom edges.
        painter.fillRect(target.translated(3, 3), QColor(80, 80, 80));
        painter.drawImage(target.topLeft(), image);
    }
}

void PageView::resizeEvent(QResizeEvent* event)
{
    // Taken before the resize, since the new width changes the stride and so which page a scroll
    // value means.
    const int page = currentPage();
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    if (page > 0)
        setCurrentPage(page);
}

// Painting reads the scroll value itself, so a scroll just repaints instead of moving pixels.
void PageView::scrollContentsBy(int, int) { viewport()->update(); }

} // namespace platform::report
