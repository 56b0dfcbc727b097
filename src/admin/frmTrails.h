#pragma once
// frmTrails, "User Audit Trails": one employee's audited actions between two
// dates, as the audit trail holds them. Read only. Opened modally by the
// main window's "User Log" behind the password gate (and by the password
// window). A click on a column header sorts by that column, each click
// turning the order round.
#include <QDate>
#include <QDialog>
#include <optional>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace platform::ui { class TreePages; }

namespace admin {

class frmTrails : public QDialog {
    Q_OBJECT
public:
    explicit frmTrails(QWidget* parent = nullptr);

    QLineEdit* txtUserID;
    QDateEdit* dptStart;
    QDateEdit* dptEnd;
    QPushButton* cmdPrint;
    QLabel* lblPeriod;  // why the list is empty when the period ends before it starts
    QGroupBox* fraDetails;
    QTreeWidget* ListView1;

    // The load: both dates today. Runs once, when the window first shows.
    void Form_Load();
    void Load_UserTrails();

    // The list's sort: the column and whether it runs descending.
    int sortKey() const { return m_sortKey; }
    bool sortDescending() const { return m_descending; }

public slots:
    void cmdPrint_Click();
    void ListView1_ColumnClick(int column);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Reads the list last searched for in the sort chosen.
    void showTrail();

    bool m_loaded = false;
    int m_sortKey = 0;
    bool m_descending = false;
    bool m_sorted = false;
    struct Search {
        QDate from;
        QDate to;
        QString user;
    };
    std::optional<Search> m_searched;  // the list shown
    platform::ui::TreePages* m_pages;
};

} // namespace admin
