#pragma once
// The drug-and-supply list component: the pick list of the inventory's
// medicines and supplies from which a charge row's item is chosen.
#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;

namespace his::db { class Connection; }

namespace his::components {

// The pick list window itself ("frmListDrugs"): one line per item, code and
// name; Select (or a double-click) chooses the current line.
class frmListDrugs : public QDialog {
    Q_OBJECT
public:
    explicit frmListDrugs(QWidget* parent = nullptr);
    QListWidget* lstItems;
    QPushButton* cmdSelect;
    QPushButton* cmdCancel;
    // The code of the current line; "" when none.
    QString currentCode() const;
};

class ListDrugs {
public:
    explicit ListDrugs(db::Connection* connection = nullptr);

    db::Connection* connection() const { return m_connection; }
    void setConnection(db::Connection* connection) { m_connection = connection; }

    // The title of the pick list.
    QString ListTitle;
    // True lists the supplies room's items only; False every item.
    bool DrugsORCSR = false;

    // The code of the item chosen for `text`: an active item whose code is
    // exactly the text (blanks trimmed) is taken at once; otherwise the list
    // shows the active items whose code or name starts with the text (all
    // of them for an empty text) and answers the chosen item's code, or ""
    // when the list was cancelled or nothing matched. `activeOnly` and the
    // location are kept for the caller; neither text is changed.
    QString ShowList(QString& text, bool activeOnly, QString& location);

private:
    db::Connection* m_connection = nullptr;
};

} // namespace his::components
