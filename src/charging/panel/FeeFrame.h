#pragma once
// The frame "Professional Fee Entry" (fmeProfFee): a doctor found through the
// code search and a fee become an "MD" row of the charge grid. In the chart
// window and the receivable entry the fee doctor's boxes are txtPFID and
// txtPF, and the fee doctor then becomes the requesting doctor; in the cash
// assessment they are txtDoctorID and txtDoctor.
#include "charging/panel/ChargeGridRow.h"
#include "charging/panel/ChargeHost.h"
#include "his/db/SaveChecks.h"

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shared { class DoctorNameWatch; }

namespace charging::panel {

class ChargeGrid;
class ChargeServices;
class DoctorPickers;

// The fee rows' doctors of a charging save, checked inside it
// (his/db/SaveChecks.h): each fee row posts its doctor's code, which must
// still name a doctor of the build file when the save lands.
his::db::SaveChecks FeeDoctorChecks(const QVector<ChargeGridRow>& rows);

class FeeFrame : public QGroupBox {
    Q_OBJECT
public:
    // `requesting`: the requesting doctor's pickers the fee doctor is copied
    // into (none in the cash assessment).
    FeeFrame(ChargeHostKind kind, ChargeGrid& grid, ChargeServices& services, DoctorPickers* requesting);

    void cmdPF_Click();
    // Enter in the fee doctor's code box runs the search.
    void txtPFID_KeyPress(int& keyAscii);
    // Focus leaving the fee doctor's code box (frmAssessment,
    // frmReceivableEntry): a typed code must name a doctor, found by it or
    // picked from the whole list, else False keeps the focus there to mend
    // it. An empty box names no fee doctor and is left freely.
    bool txtPFID_Validate();
    // Focus leaving the fee box (frmAssessment, frmReceivableEntry).
    bool txtProfFee_Validate();
    // Adds the fee as an "MD" row; False when refused.
    bool cmdOk_Click();

    // The fee doctor's boxes of this window (txtPFID/txtPF; frmAssessment:
    // txtDoctorID/txtDoctor).
    QLineEdit* feeCodeBox() const { return m_code; }
    QLineEdit* feeNameBox() const { return m_name; }
    // Empties the fee doctor's name, then its code (frmAssessment's grid setup).
    void ClearDoctor();

private:
    bool search(const QString& text);

    ChargeHostKind m_kind;
    ChargeGrid& m_grid;
    ChargeServices& m_services;
    DoctorPickers* m_requesting;
    QLineEdit* m_code;
    QPushButton* cmdPF;
    QLineEdit* m_name;
    shared::DoctorNameWatch* m_nameFor;  // the code the fee doctor's name was written for
    QLabel* lblProfFee;
    QLineEdit* txtProfFee;
    QPushButton* cmdOk;
};

} // namespace charging::panel
