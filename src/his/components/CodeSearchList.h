#pragma once
// The code search's pick list: the items found, code and name first, with a
// box that narrows the list to the items whose code or name starts with
// what is typed there. Enter, a double click or OK picks the current row;
// Esc or Cancel picks nothing.
#include "platform/data/RowSet.h"

#include <QDialog>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui { class FlexGrid; }

namespace his::components {

class CodeSearchList : public QDialog {
    Q_OBJECT
public:
    // `items` has the columns Code and Name and then `extraColumns` to show.
    CodeSearchList(const QString& title, const platform::RowSet& items, const QStringList& extraColumns,
                   const QString& typed, const QString& server, QWidget* parent = nullptr);

    // Shows the list modally; the chosen row of `items`, or -1.
    static int choose(QWidget* parent, const QString& title, const platform::RowSet& items,
                      const QStringList& extraColumns, const QString& typed, const QString& server);

    QLineEdit* txtSearch;
    platform::ui::FlexGrid* grdList;
    QLabel* lblStatus;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The row of `items` shown at grid row `gridRow`; -1 for none.
    int itemAt(int gridRow) const;
    // The row of `items` picked (after OK), or -1.
    int chosen() const { return m_chosen; }

public slots:
    void txtSearch_Change();
    void cmdOK_Click();
    void cmdCancel_Click();
    void grdList_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();

    const platform::RowSet& m_items;
    QStringList m_extra;
    std::vector<int> m_shown;  // items' rows in grid order
    int m_chosen = -1;
};

} // namespace his::components
