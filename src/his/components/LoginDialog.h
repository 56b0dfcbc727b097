#pragma once
// The login component's dialog: user ID, password and the database in use.
// OK checks the user (CurrentUser::LogIn); a refusal says why and leaves the
// dialog open for another try; Cancel closes it with nobody logged in.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace his::components {

class CurrentUser;

class LoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoginDialog(CurrentUser& user, QWidget* parent = nullptr);

    QLabel* lblProgram;  // the program's name
    QLabel* lblTitle;
    QLabel* lblUserID;
    QLineEdit* txtUserID;
    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QLabel* lblDatabaseCaption;
    QLabel* lblDatabase;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The texts the dialog shows when it refuses.
    static const QString kTitle;
    static const QString kNoUserID;
    static const QString kWrongPassword;
    static const QString kInactive;
    static const QString kOtherDepartment;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CurrentUser& m_user;
};

} // namespace his::components
