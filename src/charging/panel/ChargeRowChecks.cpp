/*
 * Implements the two save checks over the grid's rows: each scans from the top and returns the
 * message for the first offending row, or nullopt.
 */
#include "charging/panel/ChargeRowChecks.h"

namespace charging::panel {

using platform::ui::MsgBoxStyle;

std::optional<ChargeMessage> ZeroAmountRefusal(const QVector<ChargeGridRow>& rows)
{
    // A code of only spaces counts as uncoded and is skipped here. UncodedChargeRefusal catches
    // such a row when it holds an amount.
    for (const auto& r : rows)
        if (!r.Code.trimmed().isEmpty() && (!r.Amount || r.Amount->isZero()))
            return ChargeMessage{QStringLiteral("You cannot post zero amount. Please check your entry."),
                                 MsgBoxStyle::Information, QStringLiteral("Message")};
    return std::nullopt;
}

std::optional<ChargeMessage> UncodedChargeRefusal(const QVector<ChargeGridRow>& rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        const ChargeGridRow& r = rows[i];
        // Coded rows are left to ZeroAmountRefusal, and rows without an amount are skipped.
        if (!r.Code.trimmed().isEmpty() || !r.Amount)
            continue;
        // The row number counts from 1, so the third row reads "Row 3". The name falls back from
        // particular to department, then to "no department".
        const QString name = r.Particular.trimmed().isEmpty() ? r.Department.trimmed() : r.Particular.trimmed();
        return ChargeMessage{QStringLiteral("Row %1 (%2, amount %3) has no item code, so it cannot be posted. "
                                            "Nothing was saved; enter its code or remove the row.")
                                 .arg(QString::number(i + 1), name.isEmpty() ? QStringLiteral("no department") : name,
                                      r.Amount->toString()),
                             MsgBoxStyle::Exclamation, QStringLiteral("Message")};
    }
    return std::nullopt;
}

} // namespace charging::panel
