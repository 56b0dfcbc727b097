#pragma once
// frmRePrintChargeSlip: reprints a PT charge slip of any billed patient
// without opening the chart. Search the billed patients, double-click one to
// list the PT charges of that admission or visit, pick a line and
// "Re-Print ChargeSlip": the slip opens in the viewer as "REPRINT COPY"
// (therapist and diagnosis empty), and the window closes after the viewer.
#include "charging/chart/lists/ChargeListContext.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui { class FlexGrid; }

namespace charging::chart {

class BilledPatientSearch;

class frmRePrintChargeSlip : public QDialog {
    Q_OBJECT
public:
    explicit frmRePrintChargeSlip(ChargeListContext context, QWidget* parent = nullptr);

    // Set by an opener before the window is shown (the menu sets none).
    QString ListCaption;
    QString CurrentCaption;
    QString PatientRecord;

    BilledPatientSearch* search;
    QLabel* Label1;
    QGroupBox* fraCharges;  // "List of Charges Entered"
    platform::ui::FlexGrid* mshflexList;
    QLineEdit* txtMessage;
    QPushButton* cmdRePrint;

    // The chosen patient (trimmed Hosp. # and Adm. #).
    const QString& chosenHospNum() const { return m_hospNum; }
    const QString& chosenIdNum() const { return m_idNum; }

public slots:
    void Form_Load();
    void LoadPatientCharges(int row);
    void cmdRePrint_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ChargeListContext m_context;
    QString m_hospNum, m_idNum;
    bool m_loaded = false;
};

} // namespace charging::chart
