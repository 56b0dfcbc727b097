/*
 * Helpers the cash windows share. Writing to the user log reports a failure in a box instead of
 * throwing, database errors are shown in a critical box, typed keys are upper-cased, and small
 * factories create named buttons and line edits.
 */
#include "cash/CashWindowKit.h"
#include "his/components/KeyPress.h"
#include "his/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"
#include "shared/userlog/clsPatient.h"

#include <QLineEdit>
#include <QPushButton>

namespace cash::kit {

void LogRemark(const QString& remark)
{
    try {
        shared::objPatientLog().Update_LogFile(shared::Values().strCurrentEmployeeCode, remark);
    } catch (const std::exception& e) {
        // The failure is shown and then swallowed, so the caller carries on after the message.
        ShowError(QStringLiteral("The user log could not be written"), e);
    }
}

void ShowError(const QString& action, const std::exception& e)
{
    platform::ui::MsgBox(action + QStringLiteral(":\n") + QString::fromUtf8(e.what()), platform::ui::MsgBoxStyle::Critical,
                         QStringLiteral("Message"));
}

QString DoctorText(const QString& last, const QString& first, const QString& middle)
{
    return last + QStringLiteral(" ,") + first + QStringLiteral(" ") + middle;
}

int AllUppers(int keyAscii)
{
    if (auto* k = shared::Values().objKeyPress)
        return k->AllUppers(keyAscii);
    // Without the shared key filter, only ASCII a to z are upper-cased (97 becomes 65); every
    // other code passes through unchanged.
    return keyAscii >= 'a' && keyAscii <= 'z' ? keyAscii - 32 : keyAscii;
}

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Turning autoDefault off keeps the button from becoming a dialog's default button when it
    // takes focus.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* Box(QWidget* parent, const QString& name)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    return b;
}

} // namespace cash::kit
