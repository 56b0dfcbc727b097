#pragma once
// frmFinal, "Clinical Procedures": the chart window of one patient. A header
// with the patient's information and confinement details over the outer
// strip SSTab1: "REQUEST" (orders to other departments), "VIEW" (the inner
// strip tabSSTab1 with results, patient profile and clinical summary),
// "Post Charges" (the charge-entry panel, the company, the emergency
// contact, the precautions button and the charge buttons) and "Vital Signs".
//
// The window is made for one PatientChartContext and is built cheaply: its
// load (Form_Load: settings, rights, the therapists, the PT diagnosis, the
// precautions) runs when it is first shown, or when an opener that sets a
// page before showing it calls Form_Load first. The slow part of the load
// (the header from the patient's records, the latest vital signs, the total)
// runs at the first tick of Timer1 after that, or when Timer1_Timer is called.
//
// The window hands its charge-entry panel a ChargeContext of its own patient
// and the settings read at load, so its prices and postings never follow the
// patient of another window.
//
// The header gives each doctor (admitting, first and second attending) a row
// of the Confinement Details frame, so a doctor's complete name shows whole;
// the window is 1320 x 760 for the charge grid's description and the names
// beside it (platform/ui/ScreenPlacement.h). It has no "&Assessment" or
// "Assessment &Status" button: both windows are registered and open by name.
#include "charging/chart/PatientChartContext.h"
#include "charging/panel/ChargeContext.h"
#include "charging/panel/ChargeHost.h"

#include <QColor>
#include <QDialog>
#include <QStringList>
#include <QVariantList>
#include <array>

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;

namespace his::db { class Connection; }
namespace charging::panel { class ChargeEntryPanel; }
namespace chart::orders { class OrdersPage; }
namespace chart::clinical {
class ClinicalSummaryPage;
class NursingProfilePage;
class VitalSignsPage;
struct ClinicalVisitRefresh;
}
namespace chart::clinical::results { class ResultsPage; }

namespace charging::chart {

class frmFinal : public QDialog, public charging::panel::ChargeHost {
    Q_OBJECT
public:
    explicit frmFinal(PatientChartContext context, QWidget* parent = nullptr);
    ~frmFinal() override;
    // The window's size where the screen has room for it.
    static QSize DesignedSize();

    const PatientChartContext& context() const { return m_context; }
    // The page the window opens on, for an opener that makes the window by
    // name and chooses the page before the window loads.
    void setStartPage(PatientChartContext::StartPage start, int procedureIndex = 0);

    // ---- ChargeHost
    charging::panel::ChargeHostKind HostKind() const override { return charging::panel::ChargeHostKind::Final; }
    charging::panel::ChargeContext& Context() override { return m_charge; }
    void EnableSaveButtons() override;

    // ---- header: "Patient's Information"
    QGroupBox* fraPatientInfo;
    QLineEdit* txtPatient;
    QLineEdit* txtDob;
    QLineEdit* txtAge;
    QLineEdit* txtSex;
    QLineEdit* txtStatus;
    QLineEdit* txtContact;
    QLineEdit* txtAddress;
    // ---- header: "Confinement Details"
    QGroupBox* fraConfinement;
    QLineEdit* txtId;
    QLineEdit* txtPno;
    QLineEdit* txtDateAdmitted;
    QLineEdit* txtRoom;
    QLineEdit* txtDoctor1;
    QLineEdit* txtDoctor2;
    QLineEdit* txtDoctor3;
    QLineEdit* txtDiagnosis;
    // kept out of sight in the confinement frame
    QLineEdit* txtBP;
    QLineEdit* txtATemp;
    QLineEdit* txtAWt;
    QLineEdit* txtAdiet;
    QLineEdit* txtPulseRate;
    QLineEdit* txtTemperature;
    // ---- progress while the request lists load
    QFrame* pctMeter;
    QProgressBar* ProgressBarMeter;

    // ---- strips
    QTabWidget* SSTab1;     // REQUEST, VIEW, Post Charges, Vital Signs
    QTabWidget* SSTab2;     // SEND, PROCESSED (inside REQUEST)
    QTabWidget* tabSSTab1;  // View Results, Patient Profile, Clinical Summary (inside VIEW)
    QTabWidget* tabSSTab2;  // the eight result pages (inside View Results)
    ::chart::clinical::results::ResultsPage* resultsPage;  // holds tabSSTab2 and its pages
    QPushButton* cmdExit;   // Exit of the orders page
    ::chart::orders::OrdersPage* orders;  // the pages SEND and PROCESSED of SSTab2

    // ---- clinical pages: Patient Profile and Clinical Summary (inside VIEW), Vital Signs
    ::chart::clinical::NursingProfilePage* profilePage;
    ::chart::clinical::ClinicalSummaryPage* summaryPage;
    ::chart::clinical::VitalSignsPage* vitalSignsPage;

    // ---- Patient Profile page (boxes of the nursing profile page the patient load fills)
    QLineEdit* txtADMDiagnosis;
    QPlainTextEdit* txtChiefComplaints;
    QLineEdit* txtImpression;
    QLineEdit* txtMannerOfAdmission;
    QPushButton* cmdEXitProfile;

    // ---- Post Charges page
    charging::panel::ChargeEntryPanel* panel;
    QLineEdit* txtCompany;
    QGroupBox* frmNotify;
    QLineEdit* txtContactName;
    QLineEdit* txtContactAddress;
    QLineEdit* txtContactRelation;
    QLineEdit* txtContactTelNum;
    QPushButton* cmdPrecaution;
    QPushButton* cmdSave;     // "Save/Print"
    QPushButton* Command1;    // "Save"
    QPushButton* cmdIgnore;
    QPushButton* cmdOptions;  // "Exit"
    QPushButton* cmdList;     // "List of Charges Entered"
    QPushButton* cmdRePrint;  // "Reprint Charge Slip"

    // ---- Vital Signs page
    std::array<QDateEdit*, 1> dtpVitalSignsDate;  // dtpVitalSigns(0)
    std::array<QDateTimeEdit*, 1> dtpVitalSignsTime;  // dtpVitalSigns(1)

    QTimer* Timer1;  // the deferred load
    QTimer* Timer3;  // the precautions blink

    // ---- form-level values
    bool blnInventorySwitchOn = false;
    QString strAccountNumber;
    // The blink step (0 .. 11); a load does not reset it.
    int intPrecautionBlinkStep = 0;
    // The precautions button's two colour settings as the blink left them.
    QColor PrecautionColor(int setting) const { return m_precautionColor[size_t(setting)]; }

    // The rights (RightsID) the last Apply_ChartRights read.
    const QStringList& chartRights() const { return m_rights; }
    // The precautions text the last look-up gave.
    const QString& precautions() const { return m_precautions; }


public slots:
    // The load; runs once, at the first show or when an opener calls it.
    void Form_Load();
    void Timer1_Timer();
    // The window's keys: F5 (116) runs the deferred load again, F10 (121)
    // asks the diagnosis-code search to validate, F11 (122) previews the
    // statement of account; others do nothing.
    void Form_KeyDown(int keyCode);
    void Timer3_Timer();
    void Load_PatientInformation();
    void Load_AccountCompany();
    void Apply_ChartRights();
    void cmdPrecaution_Click();
    void tabSSTab1_Click(int previousTab);
    void cmdExit_Click();
    void cmdEXitProfile_Click();
    void cmdOptions_Click();
    void cmdList_Click();
    void cmdRePrint_Click();
    // The save buttons: Save/Print posts and prints the slip, Save posts.
    void cmdSave_Click();
    void Command1_Click();
    void cmdIgnore_Click();

public:
    // Posts the grid in one transaction. True when the save committed;
    // false after a refusal or an error, which it has shown (the grid keeps
    // what the user typed and nothing of the save is in the database).
    bool Save_Request();
    // Prints the charge slip of strChargeSlipNo ("ORIGINAL COPY").
    void PrintChargeSlip();
    // The nine values of Chargeslip.RPT for the current save.
    QVariantList ChargeSlipParams() const;

    // The numbers of this window's latest save.
    QString strChargeSlipNo;
    QString strRequestNum;
    // Who the latest save posted as, and the name printed on its slip.
    QString strPostingUserID;
    QString strPostingUserName;

    QString getMasterInformation(const QString& strHospNum);
    QString Load_Precautions(const QString& idNum);
    // Form_Unload: the close question and what closing does. True when the
    // window may close.
    bool Form_Unload();
    // The caption colour that reads best on a face, and the contrast ratio
    // of two colours (1 to 21).
    static QColor CaptionColorOn(const QColor& face);
    static double ContrastOf(const QColor& a, const QColor& b);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildHeader(QWidget* host);
    QWidget* buildPostCharges();
    QWidget* buildView();
    QWidget* buildRequest();
    QWidget* buildVitalSigns();
    // Hands the clinical pages this window's patient.
    void handClinicalContext();
    // A summary read the window's out-patient visit again: its header and values.
    void applyVisitRefresh(const ::chart::clinical::ClinicalVisitRefresh& refresh);
    void fillTherapists();
    void fillPTDiagnosis();
    void showPrecautions();
    void placeEditor();
    void buildChargeContext();
    // The blink colours by step: (setting 0 or 1, colour).
    static std::pair<int, QColor> BlinkColorOf(int step);
    void setRoomClass(const QString& roomClass);
    void logRemark(const QString& remark);
    // Steps 1 to 5 of the save buttons; false when one refused.
    bool checkBeforeSave();
    void saveButton(bool print);
    void reportError(const QString& description);
    void resetPatientListLinks(bool closing);
    his::db::Connection& conn() const;
    // Hands the orders pages the patient as the header now shows him.
    void updateOrderContext();

    // The settings the save buttons and the slip read, taken at load.
    struct SaveSettings {
        QString EmployeeName;
        bool IsAllowValidate = false;
        bool IsForBIR = false;
        bool IsDirectPrint = false;
        QString CompanyName;
        QString CompanyAddress;
    };

    PatientChartContext m_context;
    charging::panel::ChargeContext m_charge;
    SaveSettings m_settings;
    bool m_loaded = false;
    QStringList m_rights;
    QString m_precautions;
    std::array<QColor, 2> m_precautionColor;
    bool m_closing = false;
    bool m_auditSavePrint = false;
};

} // namespace charging::chart
