#pragma once
// The cash assessment entry ("Cash Assessment Entry"): the user picks a cash
// patient (in-patient, out-patient or walk-in) through the pick list, enters
// the items in the charge-entry panel, names the physiatrist and the
// therapist, and saves them under one assessment number for the cashier,
// with or without the slip. The window hosts the panel through its own
// charge context, built from the patient it picked.
#include "cash/AssessmentSave.h"
#include "charging/panel/ChargeContext.h"
#include "charging/panel/ChargeHost.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace charging::panel { class ChargeEntryPanel; }

namespace cash {

struct CashPick;

class frmAssessment : public QDialog, public charging::panel::ChargeHost {
    Q_OBJECT
public:
    explicit frmAssessment(QWidget* parent = nullptr);
    ~frmAssessment() override;

    // ChargeHost
    charging::panel::ChargeHostKind HostKind() const override { return charging::panel::ChargeHostKind::Assessment; }
    charging::panel::ChargeContext& Context() override { return m_charge; }
    void EnableSaveButtons() override;

    charging::panel::ChargeEntryPanel& panel() const { return *m_panel; }
    // The window's size where the screen has room for it; a smaller screen
    // gets the window as large as its free area allows.
    static QSize DesignedSize();
    // The number of the last save ("" before one).
    QString LastAssessmentNum() const { return m_lastNumber; }

    void Form_Load();
    void optType_Click(int index);
    void txtInfo_KeyPress(int index, int& keyAscii);
    void cmdSearch_Click();
    // Writes a picked patient into the window (the pick list's hand-back).
    void PutPatient(const CashPick& pick);
    void cmdIgnore_Click();
    void cmdOptions_Click();
    void cmdSave_Click();
    void cmdSavePrint_Click();
    void cmdPrint_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildChargeContext();
    QLineEdit* physiatristBox() const;
    void forgetPatient();
    // Validation, the stored diagnosis and the checks of the save; the
    // posting user on success.
    std::optional<QString> checkBeforeSave(AssessmentHandler handler);
    void saveButton(AssessmentHandler handler);
    void printSlip(AssessmentHandler handler, const QString& number, const QString& idNum);

    charging::panel::ChargeContext m_charge;
    charging::panel::ChargeEntryPanel* m_panel = nullptr;
    bool m_loaded = false;
    bool m_closed = false;
    QString m_lastNumber;

    QRadioButton* optType[3] = {};
    QLineEdit* txtInfo0;
    QPushButton* cmdSearch;
    QLineEdit* txtInfo2;
    QLineEdit* txtIdnum;
    QLineEdit* txtHospNum;
    QLineEdit* txtRemarks;
    QPushButton* cmdSave;
    QPushButton* cmdSavePrint;
    QPushButton* cmdIgnore;
    QPushButton* cmdOptions;
    QPushButton* cmdPrint;
    QGroupBox* fraTotal;
    QLabel* lblTotal;
};

} // namespace cash
