#pragma once
// frmRemarks, "Remarks Entry": routine or stat, and a free remark, asked each
// time an exam is ticked in the laboratory, ultrasound or x-ray list. The
// answers go to the order-remarks values (strOrderStat, strOrderRemarks,
// strOrderTransplant, strOrderDialysis); "Enter" is the only way out.
#include <QDateTime>
#include <QDialog>
#include <array>
#include <functional>

class QDateEdit;
class QDateTimeEdit;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace chart::orders {

class frmRemarks : public QDialog {
    Q_OBJECT
public:
    explicit frmRemarks(QWidget* parent = nullptr);

    // The workstation's clock the load reads; tests set their own.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    std::array<QRadioButton*, 2> Option1;  // 0 Routine, 1 Stat
    QDateEdit* DTPicker1;
    QDateTimeEdit* DTPicker2;
    QPlainTextEdit* txtRemarks;
    QPushButton* Command1;
    QGroupBox* fraDialysis;
    std::array<QRadioButton*, 3> Dialysis;
    QGroupBox* fraTransplant;
    std::array<QRadioButton*, 2> Transplant;

    static constexpr int kRemarksLength = 100;

public slots:
    void Form_Load();
    void Option1_Click();
    void DTPicker_Change();
    void Command1_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override {}  // no cancel: only "Enter" closes the dialog
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<QDateTime()> m_clock;
    bool m_loaded = false;
};

} // namespace chart::orders
