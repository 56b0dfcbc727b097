#pragma once
// frmPTExam: the active PT procedures of the price list, to choose the one
// the sorted-by-procedure report prints ("PTSortedExam.RPT") over a date
// range. Search by the first letters of a name; a click on a row chooses its
// procedure; Print asks for the dates and opens the report. The list only
// reads the price list.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform { class RowSet; }
namespace platform::ui { class FlexGrid; }

namespace admin {

class frmPTExam : public QDialog {
    Q_OBJECT
public:
    explicit frmPTExam(QWidget* parent = nullptr);

    QLabel* lblSearch;
    QLineEdit* txtSearch;
    QToolButton* tlbbtnSearch;
    platform::ui::FlexGrid* grdListing;
    QLabel* lblExamID;
    QLineEdit* txtExamID;
    QLabel* lblProcedure;
    QLineEdit* txtProcedure;
    QPushButton* cmdPrint;
    QPushButton* cmdExit;

    // The procedure the report prints for: "" until a row is chosen.
    const QString& ChosenCode() const { return m_code; }

public slots:
    void Form_Load();
    void load_Normalvalues();
    void tlbbtnSearch_Click();
    void grdListing_Click();
    void cmdPrint_Click();
    void cmdExit_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Binds the rows when there are any; false when there are none.
    bool bind(platform::RowSet rows);
    QString m_code;
    bool m_loaded = false;
};

} // namespace admin
