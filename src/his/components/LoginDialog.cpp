/*
 * Builds the login dialog and turns the outcome of CurrentUser::LogIn into either acceptance or a
 * refusal message. OK calls cmdOK_Click, which passes the typed ID and password to the shared
 * CurrentUser. The event filter on the user ID field moves Enter on to the password field. The
 * dialog closes only on an accepted login or on Cancel; every other outcome keeps it open.
 */
#include "his/components/LoginDialog.h"
#include "his/components/ColumnLimit.h"
#include "his/components/CurrentUser.h"
#include "his/db/Connection.h"
#include "platform/ui/MsgBox.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace his::components {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;

const QString LoginDialog::kTitle = QStringLiteral("Log In");
const QString LoginDialog::kNoUserID = QStringLiteral("Please enter your user ID.");
const QString LoginDialog::kWrongPassword = QStringLiteral("Wrong user ID or password. Please try again.");
const QString LoginDialog::kInactive = QStringLiteral("This user is inactive and may not log in.");
const QString LoginDialog::kOtherDepartment = QStringLiteral("This user is not a user of this department.");

LoginDialog::LoginDialog(CurrentUser& user, QWidget* parent) : QDialog(parent), m_user(user)
{
    setObjectName(QStringLiteral("LoginDialog"));
    setWindowTitle(kTitle);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // The program name comes from the application's display name, shown bold at 1.3 times the
    // normal point size.
    lblProgram = new QLabel(QGuiApplication::applicationDisplayName(), this);
    lblProgram->setObjectName(QStringLiteral("lblProgram"));
    QFont programFont = lblProgram->font();
    programFont.setBold(true);
    programFont.setPointSizeF(programFont.pointSizeF() * 1.3);
    lblProgram->setFont(programFont);
    lblTitle = new QLabel(QStringLiteral("Please log in with your user ID and password."), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblUserID = new QLabel(QStringLiteral("&User ID:"), this);
    lblUserID->setObjectName(QStringLiteral("lblUserID"));
    txtUserID = new QLineEdit(this);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    LimitToColumn(*txtUserID, QStringLiteral("password.tbpasswordmain"), QStringLiteral("employeeid"));
    lblUserID->setBuddy(txtUserID);
    lblPassword = new QLabel(QStringLiteral("&Password:"), this);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    lblPassword->setBuddy(txtPassword);
    lblDatabaseCaption = new QLabel(QStringLiteral("Database:"), this);
    lblDatabaseCaption->setObjectName(QStringLiteral("lblDatabaseCaption"));
    // The database line dereferences the user's connection, so the dialog needs a CurrentUser that
    // already has one. The label text is selectable so the shown description can be copied.
    lblDatabase = new QLabel(user.SQLConnection()->describe(), this);
    lblDatabase->setObjectName(QStringLiteral("lblDatabase"));
    lblDatabase->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblDatabase->setWordWrap(true);
    lblDatabase->setMinimumWidth(260);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* form = new QFormLayout;
    form->addRow(lblUserID, txtUserID);
    form->addRow(lblPassword, txtPassword);
    form->addRow(lblDatabaseCaption, lblDatabase);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblProgram);
    layout->addWidget(lblTitle);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // A fixed size constraint keeps the dialog at the size its layout needs, so the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Enter in the user ID moves on to the password; Enter there is OK.
    txtUserID->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, &LoginDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &LoginDialog::cmdCancel_Click);
    txtUserID->setFocus();
}

void LoginDialog::cmdOK_Click()
{
    // On a DbError from LogIn the message is shown and the dialog stays open, with both fields as
    // typed.
    CurrentUser::LoginResult result;
    try {
        result = m_user.LogIn(txtUserID->text(), txtPassword->text());
    } catch (const db::DbError& e) {
        MsgBox(e.message(), MsgBoxStyle::Critical, kTitle);
        return;
    }
    QString refusal;
    switch (result) {
    case CurrentUser::LoginResult::Accepted:
        // Only an accepted login checks the demo's secrets, and after the
        // user's own password: a refusal costs the same whoever the ID names.
        m_user.BeginDemoSecretsCheck(txtPassword->text());
        accept();
        return;
    // A missing ID sends focus back to the ID field and keeps the password as typed.
    case CurrentUser::LoginResult::NoUserID:
        MsgBox(kNoUserID, MsgBoxStyle::Exclamation, kTitle);
        txtUserID->setFocus();
        return;
    // The wrong-password, inactive and other-department results share the path after the switch.
    // Each shows one message, then the password is cleared and focused, so the next try starts
    // with an empty password.
    case CurrentUser::LoginResult::WrongPassword:
        refusal = kWrongPassword;
        break;
    case CurrentUser::LoginResult::Inactive:
        refusal = kInactive;
        break;
    case CurrentUser::LoginResult::OtherDepartment:
        refusal = kOtherDepartment;
        break;
    }
    MsgBox(refusal, MsgBoxStyle::Exclamation, kTitle);
    txtPassword->clear();
    txtPassword->setFocus();
}

// Cancel rejects the dialog without calling CurrentUser, so nobody is logged in.
void LoginDialog::cmdCancel_Click() { reject(); }

bool LoginDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the user ID field are handled here; everything else goes to QDialog's
    // own filter.
    if (watched == txtUserID && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtPassword->setFocus();
            // Returning true swallows the key, so Enter in the user ID field does not also press
            // the default OK button while the password is still empty.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace his::components
