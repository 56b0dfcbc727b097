#pragma once
// frmViewDischargeNotice, "Discharges For The Day" ("VIEW DISCHARGES"): the
// discharge notices sent today, in a grid; "&Cancel" closes. The program
// offers it by name; no menu or button opens it.
#include <QDialog>

class QLabel;
class QPushButton;

namespace platform::ui { class FlexGrid; }

namespace results {

class frmViewDischargeNotice : public QDialog {
    Q_OBJECT
public:
    explicit frmViewDischargeNotice(QWidget* parent = nullptr);

    QLabel* lblHeading;
    platform::ui::FlexGrid* grdList;
    QPushButton* cmdCancel;

public slots:
    void Form_Load();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_loaded = false;
};

} // namespace results
