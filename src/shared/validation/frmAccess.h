#pragma once
// "ENTER PASSWORD:": the gate before the user-rights and the user
// audit-trail windows. One attempt per showing: Enter checks what was typed
// (the hospital's client-site name followed by the gate password) and closes
// the window; CanAccess is true only after Enter with the matching text in
// this showing.
#include <QDialog>

class QLineEdit;

namespace shared {

class frmAccess : public QDialog {
    Q_OBJECT
public:
    explicit frmAccess(QWidget* parent = nullptr);

    static constexpr int kWidth = 3600;   // twips
    static constexpr int kHeight = 735;

    QLineEdit* txtPassword;

    bool CanAccess() const { return m_canAccess; }

    // Shows the gate modally over `parent`; its CanAccess.
    static bool Ask(QWidget* parent);

public slots:
    // Enter in the password box.
    void txtPassword_Enter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_canAccess = false;
};

} // namespace shared
