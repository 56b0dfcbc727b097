/*
 * Sets up the receivable list of charges. It is the chart window's charge list, built on the given
 * context, with cancellations going through ReceivableChargesWay and the audit employee. A heading
 * label goes above the list only when the base layout is a vertical box. The first cancel button
 * is hidden and disabled.
 */
#include "receivables/frmReceivableCharges.h"
#include "receivables/ReceivableCancellation.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace receivables {

frmReceivableCharges::frmReceivableCharges(charging::chart::ChargeListContext context, const QString& auditEmployee,
                                           QWidget* parent)
    : frmListCharges(std::move(context), parent, ReceivableChargesWay(auditEmployee))
{
    setObjectName(QStringLiteral("frmReceivableCharges"));
    setWindowTitle(QStringLiteral("Receivable List of Charges"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    auto* lblList = new QLabel(QStringLiteral("List of Charges Entered"), this);
    lblList->setObjectName(QStringLiteral("lblList"));
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->insertWidget(0, lblList);
    cmdCancel[0]->setVisible(false);
    cmdCancel[0]->setEnabled(false);
}

} // namespace receivables
