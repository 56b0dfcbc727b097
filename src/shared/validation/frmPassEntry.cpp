/*
 * A fixed-size password dialog that checks the gate password alone against the hospital settings
 * hash. When it matches, the dialog closes and opens frmTrails through the window registry. Ok,
 * Enter in the box and Cancel drive it; a wrong password clears the box and keeps the dialog open
 * for another try. It centres itself on the primary screen each time it is shown.
 */
#include "shared/validation/frmPassEntry.h"
#include "shared/windows/WindowRegistry.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"
#include "shared/validation/HospitalGate.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace shared {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
using platform::ui::twipsRect;
using platform::ui::twipsToPixels;

frmPassEntry::frmPassEntry(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPassEntry"));
    setWindowTitle(QStringLiteral("Password Entry"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setGeometry(twipsRect(240, 240, 3795, 375));
    cmdOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(twipsRect(1560, 840, 1155, 435));
    // Neither button becomes the dialog's default, so Enter in the box is left to the event
    // filter.
    cmdOk->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twipsRect(2880, 840, 1155, 435));
    cmdCancel->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, &frmPassEntry::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPassEntry::cmdCancel_Click);
    txtPassword->installEventFilter(this);
    setFixedSize(twipsToPixels(QSize(kWidth, kHeight)));
    txtPassword->setFocus();
}

void frmPassEntry::cmdOk_Click()
{
    const std::optional<HospitalGate> gate = ReadHospitalGate();
    if (!gate)
        return;  // no settings row: nothing happens
    // The gate password alone, without the site name in front.
    if (AcceptsPassword(*gate, txtPassword->text())) {
        // The box is emptied and the dialog closed before frmTrails opens modally over this
        // dialog's parent.
        txtPassword->clear();
        accept();
        shared::WindowRegistry::instance().showModal(QStringLiteral("frmTrails"), parentWidget());
        return;
    }
    MsgBox(QStringLiteral("Invalid Password!"), MsgBoxStyle::Information | MsgBoxStyle::Question,
           QStringLiteral("Critical Error"));
    // The box is cleared and focused again for another attempt, and the dialog stays open.
    txtPassword->clear();
    txtPassword->setFocus();
}

void frmPassEntry::cmdCancel_Click() { reject(); }

bool frmPassEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPassword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the box acts as Ok and is consumed here.
            cmdOk_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPassEntry::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame geometry, title bar included, is centred on the available area; this runs
        // after the base handler has shown the window.
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

} // namespace shared
