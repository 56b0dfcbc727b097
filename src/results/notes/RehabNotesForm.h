#pragma once
// What the two rehab-notes windows share (frmRehabNotes_Qorin, the newer
// one, and frmRehabNotes, the older one): the controls of one therapy
// request's note, its management lists, the doctor search, "Ignore
// Entries", "Exit", the save and the user-log remarks. Each window lays the
// controls out its own way and adds what only it has.
//
// The opener hands the window the request's note (setNote) and shows it
// modally; the window loads when it first shows: its opening remark and
// every management choice, then the note's values and the request's own
// management lists. Every close writes the exit remark. A user who holds
// none of the rights of note entry (NoteEntryRights) reads the note only:
// the texts cannot be changed and Save is disabled. The save stores over the
// note as the window read it when it loaded: a note another workstation
// saved meanwhile is replaced only when the user chooses to, and is
// otherwise shown in the window.
#include "results/notes/RehabNote.h"

#include <QDialog>
#include <array>

class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace shared { class DoctorNameWatch; }

namespace results {

class ManagementLists;

class RehabNotesForm : public QDialog {
    Q_OBJECT
public:
    // The opener's values; set before the window shows.
    void setNote(const RehabNoteContext& note) { m_note = note; }

    QGroupBox* fraName;
    std::array<QLineEdit*, 3> txtName{};         // "Last Name", "First Name", "Middle Name"
    QGroupBox* fraInf;
    std::array<QDateTimeEdit*, 2> dtpDate{};     // "Date", "Posted"
    QGroupBox* fraHospital;                      // "Hospital Information"
    std::array<QLineEdit*, 5> txtHospital{};     // hospital no., admission no., doctor, room, reference no.
    QPushButton* cmdDoctor;                      // ".."
    QLabel* lblTest;                             // the therapy procedure's name
    QLineEdit* txtTrans;                         // request number
    QLineEdit* txtItem;                          // the therapy procedure's code (hidden)
    QGroupBox* fraDiagnosis;                     // "Initial Evaluation"
    QPlainTextEdit* txtInitial;
    QGroupBox* fraInitial;                       // "Progress Notes"
    QPlainTextEdit* txtProgress;
    QGroupBox* fraProgress;                      // "Endorsements" (covered in both windows)
    QPlainTextEdit* txtEndorse;
    QPlainTextEdit* txtDischargeNote;
    ManagementLists* management;
    QToolButton* cmdSave;
    QToolButton* cmdIgnore;
    QToolButton* cmdOptions;                     // "Exit"

    // The doctor code the save sends (strDoctorCode as the opener or the
    // doctor search left it).
    const QString& DoctorCode() const { return m_doctorCode; }
    bool loaded() const { return m_loaded; }
    // True once a save has stored the note.
    bool saved() const { return m_saved; }
    // False when the note is shown read-only (known once the window shows).
    bool editable() const { return m_editable; }

    // What a save would store now.
    virtual RehabNoteEntry Entry() const;

public slots:
    virtual void Form_Load();
    void cmdSave_Click();
    void cmdIgnore_Click();
    void cmdOptions_Click();
    // The doctor search: the program's second code search (objCodeSearch2),
    // else one of the window's own on the program's connection; the shared
    // one is never left pointing at this window.
    void cmdDoctor_Click();
    void cmdOption_Click(int index);
    // Resets both management lists: every choice, nothing posted.
    void LoadManagementChoices();
    // The request's own lists, read for the window's own keys (admission,
    // reference number, procedure code): choices "N", posted "Y".
    void LoadPatientManagement();

protected:
    explicit RehabNotesForm(QWidget* parent);

    // Refuses a save before anything is stored (with its message); the
    // remark "Click Save; " is already written.
    virtual bool SaveAllowed() { return true; }
    // Shows the note read-only: a window's own editing controls are
    // disabled here too.
    virtual void ShowReadOnly();

    // The window's opening remark and exit remark.
    static QString WindowName() { return QStringLiteral("Rehab Notes Entry"); }
    // A picture button with its caption beside it.
    QToolButton* pictureButton(const char* name, const QString& caption, int standardPixmap);

    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyNote();
    // Reads the note as stored now for the window's keys: what a save
    // stores over.
    void readNoteAsStored();
    // Shows the note as stored now: its doctor, date, texts and
    // management codes (the request and its keys stay).
    void showStoredNote();
    // Whether the logged-in user may change the note; read-only otherwise.
    void applyEntryRights();

    RehabNoteContext m_note;
    std::optional<his::db::clinical_area::StoredRehabNote> m_asRead;
    QString m_doctorCode;
    shared::DoctorNameWatch* m_doctorName;  // the code the doctor's name was written for
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_saved = false;
    bool m_editable = true;
};

} // namespace results
