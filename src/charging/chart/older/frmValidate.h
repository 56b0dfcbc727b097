#pragma once
// frmValidate: the small modal dialog in which the user confirms the
// quantity and the unit price of one examination before the Post PT
// Charges window adds it to its batch. The caller fills txtQTY, txtUPrice,
// txtTemp (the price offered) and txtChargeAmount, shows the dialog and reads
// HasEntry, then the confirmed texts (also left in the program-wide
// strQuantity and strUnitPrice).
#include "his/db/Decimal.h"

#include <QDialog>
#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace charging::chart {

class frmValidate : public QDialog {
    Q_OBJECT
public:
    explicit frmValidate(QWidget* parent = nullptr);

    bool HasEntry() const { return m_hasEntry; }
    void setHasEntry(bool hasEntry) { m_hasEntry = hasEntry; }
    // "0" lets a price of zero or less be confirmed.
    QString Classification() const { return m_classification; }
    void setClassification(const QString& classification);
    // The price written back when a price that is not a number is left.
    void setOrigPrice(his::db::Money price) { m_origPrice = price; }
    // False unlocks the price.
    void setFixedRate(bool fixedRate);

    // What OK confirmed, as typed.
    const QString& Quantity() const { return m_quantity; }
    const QString& UnitPrice() const { return m_unitPrice; }

    QGroupBox* fraQuantity;
    QLineEdit* txtQTY;
    QToolButton* UpDown1Up;
    QToolButton* UpDown1Down;
    QGroupBox* fraUnitPrice;
    QLineEdit* txtUPrice;
    QPushButton* cmdOption;  // "&OK"
    QPushButton* cmdClose;   // "&Close"
    QGroupBox* fraTransactionType;  // never shown
    std::array<QRadioButton*, 2> Option1{};  // "Charge Account", "Others"
    QLineEdit* txtTemp;          // hidden: the price offered by the caller
    QLineEdit* txtChargeAmount;  // hidden: the charge-account amount

public slots:
    void Form_Load();
    void Form_Activate();
    void UpDown1_UpClick();
    void UpDown1_DownClick();
    void txtUPrice_Change();
    // Leaving the price box: a price that is not a number is told and
    // replaced by OrigPrice. False when it was replaced.
    bool txtUPrice_Validate();
    void Option1_Click(int index);
    void cmdOption_Click();
    void cmdClose_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_hasEntry = false;
    QString m_classification;
    his::db::Money m_origPrice;
    QString m_quantity, m_unitPrice;
};

} // namespace charging::chart
