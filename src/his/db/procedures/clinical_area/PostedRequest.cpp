/*
 * Checks, inside a save, that a PT request is still posted. logbookRow finds the request's logbook
 * row and chargeStands sums the ledger lines of its charge. RequestStillPosted wraps both in a
 * SaveCheck closure that runs later on the save's connection, and named words the request for the
 * refusal when no row is found. Every read goes through ReadForCheck with trimmed keys.
 */
#include "his/db/procedures/clinical_area/PostedRequest.h"
#include "his/db/Decimal.h"

namespace his::db::clinical_area {

namespace {

const QString kLogbookRow = QStringLiteral("SELECT requestnum, refnum, ptexamid, IdNum, ResultStatus "
                                           "FROM clinical_area.tbptlogbook ");

// A request number that is non-empty once trimmed decides alone. Otherwise the lowest requestnum
// of that admission or visit, slip and PT item is taken, so several rows under one slip and item
// resolve to the first.
RowSet logbookRow(Connection& conn, const RequestKey& key)
{
    if (!key.RequestNum.trimmed().isEmpty())
        return ReadForCheck(conn, kLogbookRow + QStringLiteral("WHERE requestnum = ?"), {key.RequestNum.trimmed()});
    return ReadForCheck(conn,
                        kLogbookRow
                            + QStringLiteral("WHERE RevenueID = 'PT' AND IdNum = ? AND refnum = ? AND ptexamid = ? "
                                             "ORDER BY requestnum LIMIT 1"),
                        {key.IdNum.trimmed(), key.RefNum.trimmed(), key.ItemID.trimmed()});
}

// What the ledger holds of the charge: nullopt without a line, else
// whether its lines net above zero.
std::optional<bool> chargeStands(Connection& conn, const QString& idNum, const QString& item, const QString& slip)
{
    const RowSet lines = ReadForCheck(conn,
                                      QStringLiteral("SELECT Amount FROM billing.tbBillCharges "
                                                     "WHERE IdNum = ? AND ItemID = ? AND ChargeSlip = ?"),
                                      {idNum, item, slip});
    if (lines.isEmpty())
        return std::nullopt;
    // Money() is zero. Lines of 350.00 and -350.00 net to 0, which is not above zero, so such a
    // charge no longer stands.
    Money net;
    for (int r = 0; r < lines.rowCount(); ++r)
        net = net + Money::fromVariant(lines.value(r, 0));
    return net > Money();
}

QString named(const RequestKey& key)
{
    if (!key.RequestNum.trimmed().isEmpty())
        return QStringLiteral("request ") + key.RequestNum.trimmed();
    return QStringLiteral("item %1 of slip %2").arg(key.ItemID.trimmed(), key.RefNum.trimmed());
}

} // namespace

SaveCheck RequestStillPosted(const RequestKey& request)
{
    // The key is captured by value, so the check keeps its own copy of the RequestKey for when the
    // save runs it.
    return [request](Connection& conn) {
        const RowSet row = logbookRow(conn, request);
        if (row.isEmpty())
            throw SaveRefused(QStringLiteral("The charge of %1 is no longer in the PT logbook: it was removed at "
                                             "another workstation after this window read it; nothing was saved.")
                                  .arg(named(request)));
        const QString number = row.text(0, QStringLiteral("requestnum"));
        const QString slip = row.text(0, QStringLiteral("refnum"));
        // value_or(true) means a charge with no ledger lines is not counted as cancelled. Only a
        // status "R", or lines netting zero or below, refuse the save.
        const bool cancelled = row.text(0, QStringLiteral("ResultStatus")).trimmed() == QLatin1String("R")
                               || !chargeStands(conn, row.text(0, QStringLiteral("IdNum")),
                                                row.text(0, QStringLiteral("ptexamid")), slip)
                                       .value_or(true);
        if (cancelled)
            throw SaveRefused(QStringLiteral("The charge of request %1 (slip %2) was cancelled at another workstation "
                                             "after this window read it; nothing was saved.")
                                  .arg(number, slip));
    };
}

} // namespace his::db::clinical_area
