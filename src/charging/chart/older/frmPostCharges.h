#pragma once
// frmPostCharges, "Post PT Charges": the older posting window. One patient,
// found through its own patient list (frmList); PT examinations moved from
// the price list of the patient's room class into a batch, each with the
// quantity and unit price confirmed in frmValidate; the batch posted under
// one new charge-slip number through the nursing station's charging
// procedure, in one transaction (PostBatch). Opened modally, in-patient or
// out-patient, by PostCharges_InPatient and PostCharges_OutPatient.
#include "charging/chart/older/BatchPosting.h"

#include <QDialog>
#include <QString>
#include <QVector>
#include <array>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace his::db { class Connection; }
namespace his::components { class CodeSearch; }
namespace platform::ui { class FlexGrid; }
namespace shared { class DoctorNameWatch; }

namespace charging::chart {

struct ChosenPatient;

// What the window works on: its mode, the connection, who posts.
struct PostChargesContext {
    bool InPatient = true;
    his::db::Connection* Connection = nullptr;
    QString EmployeeCode;     // the login's employee: posts the rows
    QString LogEmployeeCode;  // strCurrentEmployeeCode: the user log
    static PostChargesContext FromValues(bool inPatient);
};

class frmPostCharges : public QDialog {
    Q_OBJECT
public:
    explicit frmPostCharges(PostChargesContext context, QWidget* parent = nullptr);
    ~frmPostCharges() override;

    const PostChargesContext& context() const { return m_context; }
    // The batch as confirmed, in the posted grid's order.
    const QVector<BatchLine>& batch() const { return m_posted; }
    // The room class the pick list is priced for.
    const QString& roomClass() const { return m_roomClass; }
    const QString& doctorCode() const { return m_doctorCode; }
    // The slip of the last save ("" before one).
    const QString& lastChargeSlip() const { return m_lastSlip; }

    std::array<QLineEdit*, 3> txtName{};      // last, first, middle name
    std::array<QRadioButton*, 2> optSex{};    // "Male", "Female"
    std::array<QLineEdit*, 2> txtInfo{};      // "Status", "Age"
    std::array<QLineEdit*, 5> txtHospital{};  // Hospital No., Admission No., Doctor, Room, (hidden) account
    QLineEdit* txtAcctName;
    QPushButton* cmdDoctor;                   // ".."
    platform::ui::FlexGrid* mshflexExam;      // "Choose Examination Here"
    platform::ui::FlexGrid* MSHFlexPosted;    // "Examination Posted"
    QLabel* lblTotal;                         // "Batch Total"
    std::array<QPushButton*, 2> cmdOption{};  // ">", "<"
    QPushButton* cmdSave;
    QPushButton* cmdIgnore;   // "Ignore Entries"
    QPushButton* cmdOptions;  // "Exit"
    QPushButton* cmdList;     // "List of Charges Entered"
    QPushButton* cmdReprint;  // "Reprint Charge Slip"

public slots:
    void Form_Load();
    void LoadExamList();
    // Enter in a name box: the patient list, searching the Last Name text.
    void FindPatient();
    void cmdDoctor_Click();
    void cmdOption_Click(int index);
    void cmdSave_Click();
    void cmdIgnore_Click();
    void cmdOptions_Click();
    void cmdList_Click();
    void cmdReprint_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void logRemark(const QString& remark);
    void searchDoctor(const QString& text);
    void applyPatient(const ChosenPatient& p);
    bool hasPatient() const;
    void setPatientButtons(bool on);
    void layoutPostedGrid();
    void postExam();
    void returnExam();
    // Both lists fitted to their texts, after every change of them.
    void fitLists();
    his::components::CodeSearch& codeSearch();

    PostChargesContext m_context;
    QVector<BatchLine> m_posted;
    QString m_roomClass = QStringLiteral("A");
    QString m_patientRoomClass;  // the chosen patient's class
    QString m_roomID;
    QString m_doctorCode;
    shared::DoctorNameWatch* m_doctorName = nullptr;  // the code the Doctor box's name was written for
    QString m_lastSlip;
    std::unique_ptr<his::components::CodeSearch> m_ownCodeSearch;
    bool m_loaded = false;
    bool m_closed = false;
};

// The main window's two routines that open the window modally; nothing in
// the running program calls them.
void PostCharges_InPatient(QWidget* parent = nullptr);
void PostCharges_OutPatient(QWidget* parent = nullptr);

} // namespace charging::chart
