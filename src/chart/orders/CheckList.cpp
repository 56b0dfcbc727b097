#include "chart/orders/CheckList.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace chart::orders {

CheckList::CheckList(QWidget* parent) : QListWidget(parent)
{
    setSortingEnabled(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

QString CheckList::Text() const
{
    const QListWidgetItem* it = currentItem();
    return it ? it->text() : QString();
}

bool CheckList::Selected(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->checkState() == Qt::Checked;
}

QString CheckList::List(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

void CheckList::AddItem(const QString& text)
{
    auto* it = new QListWidgetItem(text);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    it->setCheckState(Qt::Unchecked);
    addItem(it);
}

void CheckList::RemoveItem(int index)
{
    delete takeItem(index);
}

void CheckList::Untick(int index)
{
    const QString text = List(index);
    if (index < 0 || index >= count())
        return;
    const QSignalBlocker block(this);
    RemoveItem(index);
    AddItem(text);
    viewport()->update();
}

void CheckList::clickItem(int index)
{
    QListWidgetItem* it = item(index);
    if (!it)
        return;
    setCurrentItem(it);
    it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    emit Click();
}

void CheckList::mousePressEvent(QMouseEvent* event)
{
    QListWidgetItem* it = itemAt(event->position().toPoint());
    if (!it || event->button() != Qt::LeftButton) {
        QListWidget::mousePressEvent(event);
        return;
    }
    clickItem(row(it));
}

void CheckList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && currentRow() >= 0) {
        clickItem(currentRow());
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace chart::orders
