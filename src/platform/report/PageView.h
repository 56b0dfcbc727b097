#pragma once
// The preview of a laid-out report: its pages one under the other, scaled
// to the view's width, painted only where they show. A page is drawn when it
// scrolls into view and kept while it is near, so a report of a thousand
// pages opens as fast as one of a single page.
#include "platform/report/Document.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <map>

namespace platform::report {

class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    // The pages to show (the view keeps a pointer: the document must live
    // as long as it is shown); null shows nothing.
    void setDocument(const Document* doc);
    int pageCount() const;
    // The page (1-based) at the top of the view; moves the view to a page.
    int currentPage() const;
    void setCurrentPage(int page);
    // Pages as wide as the view (the only zoom there is).
    void fitToWidth();
    // Draws the pages again (after the document changed).
    void updatePreview();
    // Leaves a strip of this height above the pages, which never scroll
    // under it: the window's own buttons stand there.
    void keepTopClear(int pixels);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Pixels per millimetre at the current width, the height of one page
    // with its gap, and the image of a page at that scale.
    qreal scale() const;
    int pageStride() const;
    const QImage& pageImage(int page);
    void updateScrollBars();

    const Document* m_doc = nullptr;
    std::map<int, QImage> m_images;  // drawn pages near the view
    qreal m_imageScale = 0;
};

} // namespace platform::report
