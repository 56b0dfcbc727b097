/*
 * Lets the user pick one of two treatment sheets and opens it modally for the patient the opener
 * supplies. The constructor builds two exclusive radio buttons and the OK and Close buttons.
 * Clicking a radio button enables OK. OK builds the chosen sheet, hands it the admission or visit
 * number from the m_selected callback and waits for it to close, while the chooser stays open
 * behind it. Close rejects the dialog.
 */
#include "results/frmTreatmentOption.h"
#include "results/FormParts.h"
#include "results/frmTreatmentByModalities.h"
#include "results/frmTreatmentSheet.h"
#include "platform/ui/MsgBox.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace results {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;

frmTreatmentOption::frmTreatmentOption(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTreatmentOption"));
    setWindowTitle(QStringLiteral("Treatment Option"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    lblHeading = new QLabel(QStringLiteral("Treatment Option"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setStyleSheet(QStringLiteral("background: #000080; color: white; font-weight: bold; font-size: 12pt;"
                                             "padding: 6px 10px;"));
    lblPrompt = new QLabel(QStringLiteral("Please select..."), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    // The group makes the two options exclusive and numbers them 0 and 1, the same index that
    // opt_Click receives.
    auto* group = new QButtonGroup(this);
    const QString captions[2] = {QStringLiteral("Treatment (Equipment)"), QStringLiteral("Treatment (Modalities)")};
    for (int i = 0; i < 2; ++i) {
        opt[size_t(i)] = new QRadioButton(captions[i], this);
        opt[size_t(i)]->setObjectName(QStringLiteral("opt(%1)").arg(i));
        group->addButton(opt[size_t(i)], i);
        connect(opt[size_t(i)], &QRadioButton::clicked, this, [this, i] { opt_Click(i); });
    }
    cmdOk = Button(this, QStringLiteral("OK"), "cmdOk");
    // OK starts disabled; opt_Click enables it at the first option clicked, and nothing here
    // disables it again.
    cmdOk->setEnabled(false);
    cmdClose = Button(this, QStringLiteral("Close"), "cmdClose");
    connect(cmdOk, &QPushButton::clicked, this, &frmTreatmentOption::cmdOk_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmTreatmentOption::cmdClose_Click);

    auto* options = new QVBoxLayout;
    options->setContentsMargins(24, 4, 24, 4);
    options->addWidget(lblPrompt);
    options->addWidget(opt[0]);
    options->addWidget(opt[1]);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(lblHeading);
    layout->addLayout(options);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(10, 0, 10, 0);
    bottom->addLayout(buttons);
    layout->addLayout(bottom);
    setMinimumWidth(320);
}

void frmTreatmentOption::opt_Click(int) { cmdOk->setEnabled(true); }

void frmTreatmentOption::cmdOk_Click()
{
    // Without a callback set by the opener, the sheet gets an empty number.
    const QString idNum = m_selected ? m_selected() : QString();
    if (opt[0]->isChecked()) {
        // The sheet lives on the stack: showModal returns when it closes, and the sheet is
        // destroyed at the end of this branch, so each OK builds a fresh one.
        frmTreatmentSheet sheet(this);
        sheet.setIdNum(idNum);
        platform::ui::showModal(sheet);
    } else if (opt[1]->isChecked()) {
        frmTreatmentByModalities sheet(this);
        sheet.setIdNum(idNum);
        platform::ui::showModal(sheet);
    } else {
        MsgBox(QStringLiteral("No item selected. Please select..."), MsgBoxStyle::Information);
    }
}

void frmTreatmentOption::cmdClose_Click() { done(QDialog::Rejected); }

} // namespace results
