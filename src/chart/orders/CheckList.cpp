/*
 * A list widget that ticks its items itself and draws exam-list items in two parts. The
 * constructor sorts the list by text and installs EntryDelegate. The delegate splits each item's
 * text with EntryShownParts for painting and sizing only, so Text and List still return the full
 * text as added. Items carry no user-checkable flag. The mouse and key overrides send a left click
 * or Space to clickItem, which turns the tick over and emits Click.
 */
#include "chart/orders/CheckList.h"
#include "chart/orders/ExamListEntry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

namespace chart::orders {

namespace {

// Draws an item's name at the left of its row and its codes right-aligned at
// the row's right edge, so the codes of a list stand in one column; a row
// too narrow for both puts the codes a gap after the name. The check box,
// the selection and the focus are the style's own.
class EntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style first draws the item with its text cleared, which gives the check box, selection
    // and focus. The name and codes are then drawn by hand inside the text rectangle, narrowed by
    // the focus margin. The codes start at the later of two places: their right-aligned place, or
    // the end of the name plus the gap. With a rectangle from 10 to 309, a name 100 wide, codes 40
    // wide and a gap of 20, the codes start at 270. With a rectangle from 10 to 149, they start at
    // 130.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto [opt, shown] = itemOption(option, index);
        const QWidget* widget = opt.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(margin, 0, -margin, 0);
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const QFontMetrics metrics(opt.font);
        const int nameWidth = metrics.horizontalAdvance(shown.name);
        const int codesWidth = metrics.horizontalAdvance(shown.codes);
        const int codesLeft = std::max(room.right() + 1 - codesWidth, room.left() + nameWidth + gap(metrics));
        // The colour group is Disabled for a disabled item. Otherwise it is Normal in an active
        // window and Inactive elsewhere. A selected item uses the highlighted-text role.
        QPalette::ColorGroup group = QPalette::Disabled;
        if (opt.state & QStyle::State_Enabled)
            group = (opt.state & QStyle::State_Active) ? QPalette::Normal : QPalette::Inactive;
        const QPalette::ColorRole role = (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, role));
        painter->drawText(QRect(room.left(), room.top(), nameWidth, room.height()), flags, shown.name);
        if (!shown.codes.isEmpty())
            painter->drawText(QRect(codesLeft, room.top(), codesWidth, room.height()), flags, shown.codes);
        painter->restore();
    }

    // The name, the gap and the codes: a list narrower than that scrolls
    // sideways.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto [opt, shown] = itemOption(option, index);
        const QWidget* widget = opt.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        // The style measures an option whose text is the name alone, so the gap and the width of
        // the codes are added here. An item without codes keeps the style's own size.
        QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
        if (!shown.codes.isEmpty()) {
            const QFontMetrics metrics(opt.font);
            size.rwidth() += gap(metrics) + metrics.horizontalAdvance(shown.codes);
        }
        return size;
    }

private:
    // The item's option with the name for its text, and its parts.
    std::pair<QStyleOptionViewItem, EntryShown> itemOption(const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        QStyleOptionViewItem opt = option;
        // initStyleOption fills the text, font and check state from the model. Only the name is
        // then kept as the text, so the style's own measuring and drawing never see the codes.
        initStyleOption(&opt, index);
        EntryShown shown = EntryShownParts(opt.text);
        opt.text = shown.name;
        return {opt, shown};
    }
    // Twice the width of "M" in the item's font. The same gap is used for painting and for the
    // size hint, so the two agree.
    static int gap(const QFontMetrics& metrics) { return 2 * metrics.horizontalAdvance(u'M'); }
};

} // namespace

CheckList::CheckList(QWidget* parent) : QListWidget(parent)
{
    // With sorting on, every added item lands at its place in text order. Single selection leaves
    // one current item, which is what Text and ListIndex read.
    setSortingEnabled(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new EntryDelegate(this));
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
    // The item has no ItemIsUserCheckable flag, so the view never turns the tick over by itself.
    // Every tick change goes through clickItem and its Click signal.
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
    // An out-of-range index gives an empty text here, and the check below then returns without any
    // change.
    const QString text = List(index);
    if (index < 0 || index >= count())
        return;
    // The list's signals are blocked while the item is taken out and added again. AddItem puts it
    // back unticked, and sorting returns the same text among its equals.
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
    // The item becomes current before its tick turns, and Click comes last. A handler reading
    // ListIndex, Text or Selected therefore sees the new state.
    setCurrentItem(it);
    it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    emit Click();
}

void CheckList::mousePressEvent(QMouseEvent* event)
{
    QListWidgetItem* it = itemAt(event->position().toPoint());
    // A left press on an item is handled here entirely and never reaches the base class. Other
    // buttons, and presses on empty space, keep the default handling.
    if (!it || event->button() != Qt::LeftButton) {
        QListWidget::mousePressEvent(event);
        return;
    }
    clickItem(row(it));
}

void CheckList::keyPressEvent(QKeyEvent* event)
{
    // Space turns over the current item's tick. Other keys, and Space when there is no current
    // item, keep the list's default handling.
    if (event->key() == Qt::Key_Space && currentRow() >= 0) {
        clickItem(currentRow());
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace chart::orders
