#include "platform/ui/TreePages.h"

#include "platform/ui/FlexGridModel.h"
#include "platform/ui/MsgBox.h"

#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>

namespace platform::ui {

void TellRestNotRead(const QString& error)
{
    MsgBox(QStringLiteral("The rest of the list could not be read.\n\n") + error, MsgBoxStyle::Critical);
}

TreePages::TreePages(QTreeWidget& view, MakeItem make, std::function<void()> afterPage)
    : QObject(&view), m_view(view), m_make(std::move(make)), m_afterPage(std::move(afterPage))
{
    QScrollBar* bar = view.verticalScrollBar();
    connect(bar, &QAbstractSlider::valueChanged, this, [this, bar](int value) {
        if (value == bar->maximum())
            fill();
    });
    // A view shown or made taller than its items reads on to fill it.
    connect(bar, &QAbstractSlider::rangeChanged, this, [this] { QTimer::singleShot(0, this, &TreePages::fill); });
    view.viewport()->installEventFilter(this);
}

bool TreePages::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view.viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, &TreePages::fill);
    return QObject::eventFilter(watched, event);
}

void TreePages::show(std::unique_ptr<RowSource> source)
{
    m_source.reset();
    m_view.clear();
    RowSet first = source->next(FlexGridModel::kPageRows);
    m_source = std::move(source);
    add(first);
    fill();
}

void TreePages::add(const RowSet& page)
{
    QList<QTreeWidgetItem*> items;
    items.reserve(page.rowCount());
    for (int r = 0; r < page.rowCount(); ++r)
        items << m_make(page, r);
    m_view.addTopLevelItems(items);
    if (m_afterPage)
        m_afterPage();
}

bool TreePages::readMore()
{
    if (!hasMore())
        return false;
    RowSet page;
    try {
        page = m_source->next(FlexGridModel::kPageRows);
    } catch (const std::exception& e) {
        m_source.reset();
        const QString error = QString::fromUtf8(e.what());
        // Told once the view's own work is done: the scroll that asked is
        // not waiting on a message.
        QTimer::singleShot(0, [error] { TellRestNotRead(error); });
        return false;
    }
    add(page);
    return page.rowCount() > 0;
}

void TreePages::fill()
{
    QScrollBar* bar = m_view.verticalScrollBar();
    while (hasMore() && m_view.isVisible()) {
        // The view lays its items out later; its scroll bar tells what the
        // items added so far fill only once they are laid out.
        m_view.doItemsLayout();
        if (bar->maximum() > 0 && bar->value() < bar->maximum())
            return;
        if (!readMore())
            return;
    }
}

} // namespace platform::ui
