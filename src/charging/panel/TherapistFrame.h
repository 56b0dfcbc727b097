#pragma once
// The frame "Physical Therapist" (fraTechnician) with the therapist combo
// cboTechnician: filled with the department's therapists when the window
// loads; its text is the therapist the charges record and the slip prints.
// The first key other than Up or Down locks it for the window's life.
#include <QGroupBox>

class QComboBox;

namespace charging::panel {

class ChargeServices;

class TherapistFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit TherapistFrame(ChargeServices& services);

    // Fills cboTechnician with the department's therapists.
    void LoadTechnicians();
    // One therapist as the combo and the charge slip name them: first,
    // middle and last name separated by blanks, then ", " and the title. A
    // missing middle name leaves no gap; a missing title leaves the comma off.
    static QString TherapistEntry(const QString& firstName, const QString& middleName, const QString& lastName,
                                  const QString& title);
    // A key pressed in the therapist combo: any key but Up and Down locks it.
    void cboTechnician_KeyDown(int keyCode);
    bool TechnicianLocked() const { return m_locked; }
    // The therapist as the combo shows it.
    QString Therapist() const;

private:
    ChargeServices& m_services;
    QComboBox* cboTechnician;
    bool m_locked = false;
};

} // namespace charging::panel
