#pragma once
// The doctor pickers beside the charge grid: the requesting doctor
// (fraRequestingDoctor: txtDoctorID, cmdDoctor, txtDoctor) and the referring
// doctor (fraReferringDoctor: txtReferringDocID, cmdReferring,
// txtReferringDoc) of the chart window and the receivable entry, or the
// physiatrist (fraPhysiatrist: txtInfo(1), cmdDoctor) of the cash
// assessment. A doctor is found by code or name through the code search, or
// typed by hand after the code "0".
#include "charging/panel/ChargeHost.h"
#include "charging/panel/ChargeMessage.h"
#include "shared/codes/DoctorChoice.h"

#include <QObject>
#include <optional>
#include <vector>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace his::components { struct DoctorItem; }
namespace his::db { class Connection; }

namespace charging::panel {

class ChargeServices;

class DoctorPickers : public QObject {
    Q_OBJECT
public:
    DoctorPickers(ChargeHostKind kind, ChargeServices& services, QObject* parent = nullptr);
    ~DoctorPickers() override;

    // The frames of this window's kind (null where the kind has none); the
    // window places them.
    QGroupBox* RequestingFrame() const { return fraRequestingDoctor; }
    QGroupBox* ReferringFrame() const { return fraReferringDoctor; }
    QGroupBox* PhysiatristFrame() const { return fraPhysiatrist; }

    // "DR. First Last"; "DR. Last,First Middle"; "Last ,First Middle".
    static QString GivenNameForm(const his::components::DoctorItem& d);
    static QString SurnameCommaForm(const his::components::DoctorItem& d);
    static QString FeeForm(const his::components::DoctorItem& d);

    void cmdDoctor_Click();
    void cmdReferring_Click();
    void txtDoctorID_KeyPress(int& keyAscii);
    void txtReferringDocID_KeyPress(int& keyAscii);
    void txtDoctorID_Change();
    void txtReferringDocID_Change();

    // What the save reads.
    QString RequestingDoctorID() const;
    QString RequestingDoctorName() const;
    QString ReferringDoctorID() const;
    // The physiatrist's code to post for what txtInfo(1) shows: the code of
    // the doctor last found for it, "0" for a name typed by hand.
    QString PhysiatristCode() const;

    // Writes the code box, then the name box, as the fee frame and a ward
    // request do: in the chart window the code's change handler looks the
    // code up first, and the name given then replaces the one it found.
    void SetRequestingDoctor(const QString& code, const QString& name);
    // Empties the requesting doctor's name, then its code (the grid's setup).
    void ClearRequestingDoctor();
    // The physiatrist of a patient picked in the cash assessment: the name
    // shown and the code strDoctorCode keeps.
    void SetPhysiatrist(const QString& code, const QString& name);

    // Each doctor as the save would post it: its code, the name shown and
    // the code that name was written for.
    shared::DoctorShown Requesting() const;
    shared::DoctorShown Referring() const;
    shared::DoctorShown Physiatrist() const;
    // The doctors of a save, judged by shared::JudgeDoctor: the requesting
    // doctor, which the save needs, and the referring one, which may be left
    // out; or the physiatrist, required or not. MissingDoctor is said before
    // the save, from what the window shows: "Enter requesting doctor before
    // saving.", "Can't Save Incomplete Data!"; nullopt when none is missing.
    // DoctorChecks go inside the save's transaction (his/db/SaveChecks.h):
    // each code is read there as the database holds it, and a doctor that
    // cannot be posted refuses the save in shared::DoctorRefusalText's words.
    std::optional<ChargeMessage> MissingDoctor(bool physiatristRequired = true) const;
    his::db::SaveChecks DoctorChecks(bool physiatristRequired = true) const;

private:
    bool search(const QString& text, bool setSearchMode);
    const his::components::DoctorItem& found() const;
    // Writes the found doctor into a pair of boxes, without the change
    // handlers looking the written code up again.
    void putDoctor(QLineEdit* code, QLineEdit* name, const QString& nameText, const QString& codeText);
    // Enter in a requesting or referring code box.
    void enterInCodeBox(QLineEdit* code, QLineEdit* name, int keyAscii);
    void changeOfCodeBox(QLineEdit* code, QLineEdit* name);
    shared::DoctorNameWatch* watchOf(const QLineEdit* name) const;
    // Each doctor of the save: its part, what the window shows, and the
    // window's words when it is missing.
    struct Judged {
        shared::DoctorPart part;
        shared::DoctorShown shown;
        ChargeMessage missing;
    };
    std::vector<Judged> judged(bool physiatristRequired) const;

    ChargeHostKind m_kind;
    ChargeServices& m_services;
    QGroupBox* fraRequestingDoctor = nullptr;
    QLineEdit* txtDoctorID = nullptr;
    QPushButton* cmdDoctor = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QGroupBox* fraReferringDoctor = nullptr;
    QLineEdit* txtReferringDocID = nullptr;
    QPushButton* cmdReferring = nullptr;
    QLineEdit* txtReferringDoc = nullptr;
    QGroupBox* fraPhysiatrist = nullptr;
    QLineEdit* txtInfo1 = nullptr;  // objectName "txtInfo(1)"
    bool m_writingDoctor = false;   // a handler writes a code box itself
    // The code each name box was written for.
    shared::DoctorNameWatch* m_requestingName = nullptr;
    shared::DoctorNameWatch* m_referringName = nullptr;
    shared::DoctorNameWatch* m_physiatristName = nullptr;
};

} // namespace charging::panel
