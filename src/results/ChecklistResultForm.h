#pragma once
// ChecklistResultForm: the one skeleton of the check-box result windows
// (soft goods, modality treatments, gym log-in sheets, each as an entry and
// an inquiry window). The user types a patient key and searches; the list of
// the patient's requests lies over the result frame; a pick (double-click or
// Enter) copies the request into the window and loads its stored result;
// Save stores the boxes as a ResultFlagString through the member's procedure,
// says "Data Successfully Saved!" and closes the window. F12 in the
// patient-ID box opens the program-access settings in its place, once the
// administration password gate has let the user through.
//
// A member gives its caption, its result pages and boxes, its search, what a
// pick loads and how a save stores, and whether a save first asks the
// access-code dialog (whose user then stands for the employee code).
//
// The save stores under the request the last pick copied into the window,
// whatever a later search lists; the request's keys are shown locked. A save
// that stores over a result stores over it only as the pick read it: a
// result another workstation saved since then is replaced when the user
// chooses to, and otherwise shown in the window, which stays open.
#include "his/db/ListPages.h"
#include "platform/data/RowSet.h"

#include <QDialog>
#include <QString>
#include <QVariant>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace his::db { class Connection; }
namespace platform::ui { class FlexGrid; }
namespace shared { class WindowRegistry; }

namespace results {

// The request a pick copied into the window: columns 1 to 9 of its row of
// the request list.
struct PickedRequest {
    QString HospNum;      // 1
    QString IdNum;        // 2
    QString PatientName;  // 3
    QString RequestNum;   // 5
    QString RefNum;       // 6
    QString Exam;         // 7
    QVariant Column8;     // inquiry windows: number of treatments / alert date
    QVariant Column9;     // inquiry windows: treatment number / due date
};

class ChecklistResultForm : public QDialog {
    Q_OBJECT
public:
    ~ChecklistResultForm() override;

    // --- controls (object names as the department's developers know them)
    QLabel* lblTitle;
    QGroupBox* fraSearch;           // "Search Patient"
    QLineEdit* txtPatientID;
    QPushButton* cmdSearch;         // "..."
    QLineEdit* txtPatient;          // locked
    QLineEdit* txtHospnum;          // locked: the keys of the picked request
    QLineEdit* txtIdnum;
    QLineEdit* txtRefnum;
    QLineEdit* txtRequestnum;
    QLineEdit* txtExam;
    QFrame* fmeUsers;               // the request list, over the result frame
    platform::ui::FlexGrid* grdUsers;
    QFrame* fraResult;              // the result frame
    QTabWidget* sstbInterpretation;
    std::vector<QCheckBox*> chkPT;  // the result's boxes, by index
    QPushButton* cmdSave;
    QPushButton* cmdClose;

    // The load: disables the result frame and Save (and what a member adds).
    // Runs once, when the window first shows.
    void Form_Load();
    bool loaded() const { return m_loaded; }

    // Whether a request was picked, and which.
    bool picked() const { return m_picked; }
    const PickedRequest& pickedRequest() const { return m_pick; }

    // The boxes' states as they are stored.
    QString ResultFlags() const;
    std::vector<QAbstractButton*> boxes() const;

public slots:
    void cmdSearch_Click();
    // Double-click in the list, or Enter while it has the focus.
    void grdUsers_DblClick();
    void grdUsers_KeyPress(int keyAscii);
    void cmdSave_Click();
    void cmdClose_Click();
    // F12 in the patient-ID box.
    void txtPatientID_KeyDown(int keyCode);

protected:
    struct Design {
        QString name;          // the window's object name
        QString caption;       // title band and window title
        bool validatedUser;    // Save asks the access-code dialog first
    };
    ChecklistResultForm(const Design& design, shared::WindowRegistry& registry, QWidget* parent);

    // A result page of the tabbed set; the member fills it with its boxes.
    QWidget* addResultPage(const QString& title);

    // --- what the members do differently
    // Opening (after the frame and Save are disabled).
    virtual void LoadDefaults(his::db::Connection& conn);
    // The patient's requests for the typed text, as a list read as it is
    // shown (an empty text lists every request of the form).
    virtual his::db::ListStatement SearchPatientRequests(const QString& text) = 0;
    // What a pick loads; the default loads nothing (the boxes keep their state).
    virtual void LoadSavedResult(his::db::Connection& conn, const PickedRequest& request);
    // Stores the result inside the save's transaction, over the result as
    // the pick read it.
    virtual void StoreResult(his::db::Connection& conn, const PickedRequest& request, const QString& flags,
                             const QString& user) = 0;
    // After a save met its result changed elsewhere: reads the result as
    // stored now (kept as what the next save stores over) and says it in
    // words (the default: nothing, for a form whose saves only add); what
    // this save would store, in words; and the stored result shown in the
    // window.
    virtual QString StoredResultWords(his::db::Connection& conn, const PickedRequest& request);
    virtual QString TypedResultWords(const QString& flags) const;
    virtual void ShowStoredResult();

    // Sets the boxes from a stored text.
    void ApplyResultFlags(const QString& stored);
    // The bottom-left corner below the result frame (the inquiry's technician).
    QVBoxLayout* footer() const { return m_footer; }

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormatRequestGrid();
    void FitListColumns();
    void pick();

    Design m_design;
    shared::WindowRegistry& m_registry;
    platform::RowSet m_rows;  // the rows the list holds, as read
    PickedRequest m_pick;
    bool m_picked = false;
    bool m_loaded = false;
    QVBoxLayout* m_footer = nullptr;
};

} // namespace results
