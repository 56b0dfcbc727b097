/*
 * Converts rights between the enum, their stored text codes and the editor's list entries, where
 * each entry hides its code 120 blanks after the description.
 */
#include "shared/rights/RightCodes.h"
#include "his/db/procedures/clinical_area/Rights.h"

namespace shared {

QString RightCode(Right right) { return QString::number(int(right)); }

bool HoldsRight(const QStringList& codes, Right right)
{
    const QString code = RightCode(right);
    for (const QString& c : codes)
        if (c.trimmed() == code)
            return true;
    return false;
}

QString MakeRightsText(const QStringList& codes) { return his::db::clinical_area::SavedRightsText(codes); }

QStringList RightsTextCodes(const QString& text)
{
    if (text.size() < 2)
        return {};
    QStringList parts = text.split(u'|');
    // For "|2|7" the split gives "", "2" and "7"; dropping the first part leaves 2 and 7.
    parts.removeFirst();
    return parts;
}

namespace {
// RightsListEntry writes this gap and RightsEntryDescription searches for it, so its width governs
// both.
const QString kCodeGap(120, u' ');
} // namespace

QString RightsListEntry(const QString& description, const QString& itemID)
{
    return description + kCodeGap + itemID;
}

QString RightsEntryDescription(const QString& entry)
{
    const qsizetype gap = entry.indexOf(kCodeGap);
    return gap < 0 ? entry : entry.left(gap);
}

QString RightsEntryCode(const QString& entry) { return entry.right(2).trimmed(); }

} // namespace shared
