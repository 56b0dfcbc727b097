#pragma once
// A sorted check-box list: one check box per item, items in the order of
// their text. A user's click on an item (or Space on the current one) turns
// its tick over and then emits Click; adding and removing items in code
// never does. An item is a name, a gap of blanks and its codes (an exam-list
// item): the list shows the name at the left and the codes at its right edge,
// each whole; the text read back is the item's text as added.
#include <QListWidget>

namespace chart::orders {

class CheckList : public QListWidget {
    Q_OBJECT
public:
    explicit CheckList(QWidget* parent = nullptr);

    // The current item's index (-1 when none) and text.
    int ListIndex() const { return currentRow(); }
    QString Text() const;
    bool Selected(int index) const;
    int ListCount() const { return count(); }
    QString List(int index) const;
    // Adds an unticked item at its sorted place.
    void AddItem(const QString& text);
    void RemoveItem(int index);
    // Unticks an item the way the orders do it: removed and added again, so
    // the sorted list shows it at the same place without its tick.
    void Untick(int index);
    // What a user's click on the item does: it becomes current, its tick
    // turns over, then Click.
    void clickItem(int index);

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace chart::orders
