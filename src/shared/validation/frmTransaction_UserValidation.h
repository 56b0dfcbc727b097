#pragma once
// The access-code dialog: a named user confirms an action with a user ID
// and an access code. Its outcome is ValidatedUser (strValidatedUserID,
// strValidatedUserName, strCancelReason): a caller goes on only when
// strValidatedUserID is not empty. A caller that needs a reason of
// cancellation sets intValidationMode to 1 before showing it; the dialog
// then also shows the reason box, and the request holds for that one
// showing.
#include <QDialog>
#include <QString>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace shared {

class frmTransaction_UserValidation : public QDialog {
    Q_OBJECT
public:
    explicit frmTransaction_UserValidation(QWidget* parent = nullptr);

    // Heights in twips: designed, and with the reason of cancellation.
    static constexpr int kDesignedWidth = 3495;
    static constexpr int kDesignedHeight = 2310;
    static constexpr int kReasonHeight = 4125;
    static constexpr int kPanelHeight = 1830;
    static constexpr int kReasonPanelHeight = 3100;

    QLabel* lblHeading[5];
    QLineEdit* txtUserID;
    QLineEdit* txtAccessCode;
    QPlainTextEdit* txtReasonOfCancellation;
    QPushButton* cmdOk;
    QFrame* shpLogin;

    // The reason as it is kept: every carriage return and every line feed
    // (a line break typed in the box counts as both) one blank, trimmed.
    static QString ReasonOfCancellation(const QString& boxText);

public slots:
    void cmdOk_Click();

protected:
    // The dialog sees every key before its boxes do.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // Handles a key for the whole window; true when the key is used up.
    bool Form_KeyPress(QObject* target, QKeyEvent* event);
    void Escape();
};

// Who confirmed an action through the dialog.
struct ValidatedUser {
    QString ID;
    QString Name;
};

// Clears the earlier outcome, shows the dialog modally over parent and
// returns who validated; nullopt when the dialog was cancelled or refused.
std::optional<ValidatedUser> AskValidatedUser(QWidget* parent);

} // namespace shared
