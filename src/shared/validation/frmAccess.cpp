/*
 * A small modal password dialog with one box. Any key typed there resets the answer; Enter reads
 * the hospital gate, checks the site name plus password, and closes the dialog either way. Ask
 * builds the dialog, shows it and returns its answer in one call.
 */
#include "shared/validation/frmAccess.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"
#include "shared/validation/HospitalGate.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace shared {

using platform::ui::twipsRect;
using platform::ui::twipsToPixels;

frmAccess::frmAccess(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAccess"));
    setWindowTitle(QStringLiteral("ENTER PASSWORD:"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setGeometry(twipsRect(60, 120, kWidth - 120, 375));
    txtPassword->installEventFilter(this);
    setFixedSize(twipsToPixels(QSize(kWidth, kHeight)));
    txtPassword->setFocus();
}

bool frmAccess::Ask(QWidget* parent)
{
    frmAccess gate(parent);
    platform::ui::showModal(gate);
    return gate.CanAccess();
}

void frmAccess::txtPassword_Enter()
{
    // The client-site name followed by the password.
    if (const std::optional<HospitalGate> gate = ReadHospitalGate())
        m_canAccess = AcceptsSiteAndPassword(*gate, txtPassword->text());
    // One attempt per showing, with no message of its own.
    done(m_canAccess ? QDialog::Accepted : QDialog::Rejected);
}

bool frmAccess::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPassword && event->type() == QEvent::KeyPress) {
        // Every key in the box clears an earlier answer, Enter included, so access is granted only
        // by the check that this Enter runs.
        m_canAccess = false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtPassword_Enter();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace shared
