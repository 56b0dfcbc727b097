#pragma once
// A list view (a QTreeWidget of rows) whose list grows with the hospital,
// read as it is shown, as FlexGrid::bindRows(source) reads a grid's: the
// first page when the list is shown, the next whenever the view is scrolled
// to the end of the items it holds or does not fill its height. Items are
// only ever added after the last, so the current item, the selection and
// the items held stay where they are. A page that cannot be read is told in
// a message (TellRestNotRead) and ends the reading; the items held stay.
#include "platform/data/RowSource.h"

#include <QObject>
#include <functional>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

namespace platform::ui {

// The message of a list whose next page could not be read.
void TellRestNotRead(const QString& error);

class TreePages : public QObject {
public:
    // The item of row `row` of a page read.
    using MakeItem = std::function<QTreeWidgetItem*(const RowSet& page, int row)>;
    // `afterPage` runs after each page is added (fitting the columns).
    TreePages(QTreeWidget& view, MakeItem make, std::function<void()> afterPage = {});

    // Ends any reading, empties the view's items and shows the first page
    // of `source`. A failure of that page is thrown, the view left empty.
    void show(std::unique_ptr<RowSource> source);
    // Whether rows are left to read.
    bool hasMore() const { return m_source && !m_source->atEnd(); }
    // Reads and adds the next page; false when none was read.
    bool readMore();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void add(const RowSet& page);
    // Reads on while the items do not fill the view or its scroll bar is
    // at its end.
    void fill();

    QTreeWidget& m_view;
    MakeItem m_make;
    std::function<void()> m_afterPage;
    std::unique_ptr<RowSource> m_source;
};

} // namespace platform::ui
