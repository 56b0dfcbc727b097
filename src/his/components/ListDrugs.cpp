/*
 * Picks one active inventory item code for a charge row. ShowList first tries the typed text as an
 * exact active code. Otherwise it queries the items by code or name prefix, fills frmListDrugs
 * with them and returns the code stored on the line the user chooses.
 */
#include "his/components/ListDrugs.h"
#include "his/db/Connection.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace his::components {

frmListDrugs::frmListDrugs(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmListDrugs"));
    setModal(true);
    lstItems = new QListWidget(this);
    lstItems->setObjectName(QStringLiteral("lstItems"));
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdSelect->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstItems, 1);
    layout->addLayout(buttons);
    // Select closes the dialog only while a line is current; a double-click accepts at once.
    connect(cmdSelect, &QPushButton::clicked, this, [this] {
        if (!currentCode().isEmpty())
            accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstItems, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    resize(560, 420);
}

QString frmListDrugs::currentCode() const
{
    const QListWidgetItem* item = lstItems->currentItem();
    // Each line keeps its bare item code under Qt::UserRole, apart from the "code  name" text it
    // shows.
    return item ? item->data(Qt::UserRole).toString() : QString();
}

ListDrugs::ListDrugs(db::Connection* connection) : m_connection(connection) {}

QString ListDrugs::ShowList(QString& text, bool, QString& location)
{
    if (!m_connection)
        throw db::DbError(QStringLiteral("The drug list has no database connection."));
    const QString typed = text.trimmed();
    // A typed text that matches an active code exactly is taken without showing the list.
    if (!typed.isEmpty()) {
        const platform::RowSet exact = m_connection->query(
            QStringLiteral("SELECT ItemID FROM inventory.tbInvMaster WHERE ItemID = ? AND Status = 'A'"), {typed});
        if (!exact.isEmpty())
            return exact.text(0, 0);
    }
    QString sql = QStringLiteral("SELECT ItemID, ItemName FROM inventory.tbInvMaster WHERE Status = 'A' "
                                 "AND (UPPER(ItemID) LIKE ? OR UPPER(ItemName) LIKE ?)");
    QVariantList params;
    // Wildcards are stripped from the text before one trailing % is added, so the match is always
    // a prefix. For example, " amox_ " becomes "AMOX%". An empty text becomes "%", which lists
    // every active item.
    QString pattern = typed.toUpper();
    pattern.replace(u'%', QString()).replace(u'_', QString());
    pattern += u'%';
    params << pattern << pattern;
    // With DrugsORCSR set, the list keeps only the items stocked at the given location.
    if (DrugsORCSR) {
        sql += QStringLiteral(" AND ItemID IN (SELECT ItemID FROM inventory.tbinvent WHERE LocationID = ?)");
        params << location.trimmed();
    }
    sql += QStringLiteral(" ORDER BY ItemName");
    const platform::RowSet rows = m_connection->query(sql, params);
    // With no match the dialog is not shown at all.
    if (rows.isEmpty())
        return QString();

    frmListDrugs list(QApplication::activeWindow());
    list.setWindowTitle(ListTitle);
    for (int r = 0; r < rows.rowCount(); ++r) {
        auto* item = new QListWidgetItem(rows.text(r, 0) + QStringLiteral("  ") + rows.text(r, 1), list.lstItems);
        item->setData(Qt::UserRole, rows.text(r, 0));
    }
    // The first line is made current so that Select, the default button, works at once.
    list.lstItems->setCurrentRow(0);
    if (platform::ui::showModal(list) != QDialog::Accepted)
        return QString();
    return list.currentCode();
}

} // namespace his::components
