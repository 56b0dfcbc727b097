/*
 * The frameless access-code dialog. It validates a user through ValidateUser and, in validation
 * mode 1, also demands a cancellation reason. Results travel only through the program values:
 * strValidatedUserID, strValidatedUserName and strCancelReason are cleared on construction and
 * filled by cmdOk_Click on success, and AskValidatedUser shows the dialog and reads them back.
 * Keys from the boxes, the OK button and the dialog all go through Form_KeyPress. Every close
 * resets intValidationMode to 0.
 */
#include "shared/validation/frmTransaction_UserValidation.h"
#include "his/components/ColumnLimit.h"
#include "his/dberror/DbError.h"
#include "his/db/procedures/password/Typing.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"
#include "shared/validation/ValidateUser.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace shared {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
using platform::ui::twipsRect;
using platform::ui::twipsToPixels;

std::optional<ValidatedUser> AskValidatedUser(QWidget* parent)
{
    ProgramValues& v = Values();
    // Cleared here as well as in the constructor, so a result from an earlier showing cannot be
    // returned.
    v.strValidatedUserID.clear();
    v.strValidatedUserName.clear();
    {
        // The dialog is destroyed at the end of this block, before the values are read.
        frmTransaction_UserValidation dialog(parent);
        platform::ui::showModal(dialog);
    }
    // A blank ID means the dialog was cancelled, refused or failed; e.g. after Escape it is "" and
    // nullopt is returned.
    if (v.strValidatedUserID.trimmed().isEmpty())
        return std::nullopt;
    return ValidatedUser{v.strValidatedUserID, v.strValidatedUserName};
}

frmTransaction_UserValidation::frmTransaction_UserValidation(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmTransaction_UserValidation"));
    setWindowTitle(QStringLiteral("Access Code Entry"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    // Loading clears the outcome of any earlier showing.
    ProgramValues& v = Values();
    v.strValidatedUserID.clear();
    v.strValidatedUserName.clear();
    v.strCancelReason.clear();
    // Mode 1 only makes the panel and the dialog taller. The reason box and its heading are
    // created in every mode.
    const bool askReason = v.intValidationMode == 1;

    shpLogin = new QFrame(this);
    shpLogin->setObjectName(QStringLiteral("shpLogin"));
    shpLogin->setFrameShape(QFrame::Box);
    shpLogin->setFrameShadow(QFrame::Sunken);
    shpLogin->setGeometry(twipsRect(60, 420, kDesignedWidth - 120, askReason ? kReasonPanelHeight : kPanelHeight));

    const QString headings[5] = {QStringLiteral("Access Code Entry"), QStringLiteral("Please sign in to validate user..."),
                                 QStringLiteral("User Code / ID"), QStringLiteral("User Password"),
                                 QStringLiteral("Reason of Cancellation")};
    const QRect places[5] = {twipsRect(0, 0, kDesignedWidth, 375), twipsRect(120, 465, 3255, 240),
                             twipsRect(120, 750, 3255, 225), twipsRect(120, 1425, 3255, 225),
                             twipsRect(120, 2340, 3255, 225)};
    // Each heading is named lblHeading(i) for i from 0 to 4. Index 0 is the coloured title band,
    // and index 4 heads the reason box.
    for (int i = 0; i < 5; ++i) {
        lblHeading[i] = new QLabel(headings[i], this);
        lblHeading[i]->setObjectName(QStringLiteral("lblHeading(%1)").arg(i));
        lblHeading[i]->setGeometry(places[i]);
    }
    QLabel* band = lblHeading[0];
    band->setAutoFillBackground(true);
    QPalette bandPalette = band->palette();
    bandPalette.setColor(QPalette::Window, QColor(0, 0, 255));
    bandPalette.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(bandPalette);
    QFont bandFont = band->font();
    bandFont.setBold(true);
    band->setFont(bandFont);
    band->setIndent(twipsToPixels(120));

    txtUserID = new QLineEdit(this);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    txtUserID->setGeometry(twipsRect(120, 975, 3255, 405));
    QFont idFont(QStringLiteral("Arial"));
    idFont.setPointSizeF(14.25);
    txtUserID->setFont(idFont);
    QPalette idPalette = txtUserID->palette();
    idPalette.setColor(QPalette::Text, QColor(0, 0, 255));
    txtUserID->setPalette(idPalette);
    his::components::LimitToColumn(*txtUserID, QStringLiteral("password.tbpasswordmain"), QStringLiteral("employeeid"));

    txtAccessCode = new QLineEdit(this);
    txtAccessCode->setObjectName(QStringLiteral("txtAccessCode"));
    txtAccessCode->setGeometry(twipsRect(120, 1650, 3255, 405));
    txtAccessCode->setEchoMode(QLineEdit::Password);

    txtReasonOfCancellation = platform::ui::multiLineBox(this, QStringLiteral("txtReasonOfCancellation"));
    txtReasonOfCancellation->setGeometry(twipsRect(120, 2565, 3255, 900));
    txtReasonOfCancellation->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(twipsRect(2280, 3600, 1095, 375));
    cmdOk->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, &frmTransaction_UserValidation::cmdOk_Click);

    // Each of these widgets sends its keys to eventFilter, so Escape, Enter and the dropped
    // character are handled alike whichever has focus.
    for (QWidget* w : {static_cast<QWidget*>(txtUserID), static_cast<QWidget*>(txtAccessCode),
                       static_cast<QWidget*>(txtReasonOfCancellation), static_cast<QWidget*>(cmdOk)})
        w->installEventFilter(this);

    setFixedSize(twipsToPixels(QSize(kDesignedWidth, askReason ? kReasonHeight : kDesignedHeight)));
    txtUserID->setFocus();
}

QString frmTransaction_UserValidation::ReasonOfCancellation(const QString& boxText)
{
    // Line breaks become blanks and the ends are trimmed; e.g. "no show\r\nrebooked " gives "no
    // show  rebooked".
    QString reason = boxText;
    reason.replace(u'\r', u' ');
    reason.replace(u'\n', u' ');
    return reason.trimmed();
}

void frmTransaction_UserValidation::cmdOk_Click()
{
    ProgramValues& v = Values();
    bool valid = false;
    // The ID as stored names the user in the audit entries and the rights,
    // however its case was typed.
    QString userId;
    try {
        valid = ValidateUser(txtUserID->text(), txtAccessCode->text(), &userId);
    } catch (const his::db::DbError& e) {
        MsgBox(e.message(), MsgBoxStyle::Critical, QStringLiteral("Message"));
        v.strValidatedUserID.clear();
        reject();
        return;
    }
    if (!valid) {
        // A refusal closes the dialog too, so one showing allows one attempt.
        MsgBox(QStringLiteral("Unauthorized User for this department"), MsgBoxStyle::Information,
               QStringLiteral("Message"));
        v.strValidatedUserID.clear();
        reject();
        return;
    }
    if (v.intValidationMode == 1) {
        v.strCancelReason.clear();
        // A line break typed in the box is a carriage return and a line feed.
        const QString typed = platform::ui::HeldText(*txtReasonOfCancellation).replace(u'\n', QStringLiteral("\r\n"));
        // The reason counts as empty when only blanks remain once its line breaks are removed,
        // e.g. two empty lines.
        QString bare = typed;
        bare.remove(u'\r');
        bare.remove(u'\n');
        if (bare.trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Please enter reason for cancellation."), MsgBoxStyle::Critical,
                   QStringLiteral("Notification"));
            txtReasonOfCancellation->setFocus();
            // The dialog stays open, and the accepted ID is not yet stored, so the next OK
            // validates again.
            return;
        }
        // The ID is set only once a reason is present, so AskValidatedUser never sees a user in
        // mode 1 without a reason.
        v.strValidatedUserID = userId;
        v.strCancelReason = ReasonOfCancellation(typed);
    } else {
        v.strValidatedUserID = userId;
    }
    accept();
}

void frmTransaction_UserValidation::Escape()
{
    ProgramValues& v = Values();
    // AskValidatedUser goes by the ID alone, so clearing it here makes Escape return nullopt.
    v.strValidatedUserID.clear();
    v.strCancelReason.clear();
    reject();
}

bool frmTransaction_UserValidation::Form_KeyPress(QObject* target, QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Escape();
        return true;
    }
    if (event->text() == QString(QChar(his::db::password::kDroppedByAccessCodeDialog)))
        return true;  // an apostrophe never reaches a box
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter in the ID box is swallowed, so it neither submits nor moves on.
        if (target == txtUserID)
            return true;
        if (target == txtAccessCode || target == cmdOk) {
            cmdOk_Click();
            return true;
        }
    }
    // Other keys go on to the box or to the dialog's own handling.
    return false;
}

bool frmTransaction_UserValidation::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && Form_KeyPress(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void frmTransaction_UserValidation::keyPressEvent(QKeyEvent* event)
{
    // Keys that reach the dialog itself, not one of the filtered widgets, get the same handling.
    if (!Form_KeyPress(this, event))
        QDialog::keyPressEvent(event);
}

void frmTransaction_UserValidation::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The frame is centred on the primary screen's available area each time the dialog is shown.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

void frmTransaction_UserValidation::done(int result)
{
    // A reason is asked for one showing only.
    Values().intValidationMode = 0;
    QDialog::done(result);
}

} // namespace shared
