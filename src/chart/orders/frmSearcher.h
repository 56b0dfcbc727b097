#pragma once
// frmSearcher, "Search Ult Exam": picks an exam of the ultrasound catalogue by
// the first letters of its name. It starts from strUltraSearchText and hands
// the choice back in strUltraExamName and strUltraExamID; Cancel, Esc and
// the close box leave strUltraExamID empty. A failed read is told; the
// dialog stays open with what it showed.
#include "platform/data/RowSet.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace his::db { class Connection; }
namespace platform::ui { class FlexGrid; }

namespace chart::orders {

class frmSearcher : public QDialog {
    Q_OBJECT
public:
    explicit frmSearcher(QWidget* parent = nullptr);

    // The connection the catalogue is read on (the program's by default).
    void setConnection(his::db::Connection* conn) { m_conn = conn; }

    QLabel* lblTitle;
    QLineEdit* txtSearchStr;
    QGroupBox* fraDispWinFrame;
    platform::ui::FlexGrid* grdDispWindow;
    QPushButton* cmdSelect;
    QPushButton* cmdCancel;
    QCheckBox* chkAutoSearch;
    QLabel* lblHelpTip;

public slots:
    void Form_Load();
    void txtSearchStr_GotFocus();
    // A key typed into the search box: searches with the text as it stood
    // before the key, then the list takes the focus.
    void txtSearchStr_KeyPress();
    void Select();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadUltraExams();
    void search(const QString& text);
    // Binds the exams `read` gives; a failed read is told and the list kept.
    void showExams(const std::function<platform::RowSet()>& read);
    his::db::Connection& conn() const;

    his::db::Connection* m_conn = nullptr;
    bool m_loaded = false;
    bool m_done = false;
};

} // namespace chart::orders
