/*
 * Builds the fixed-width text of exam-list items and reads their parts back, either by position or
 * by the gap of blanks. ExamListEntry pads the name so the department code starts at 50, and it
 * ends with a four-wide code. The Entry accessors cut the text at those positions, and
 * EntryShownParts splits it for display.
 */
#include "chart/orders/ExamListEntry.h"

namespace chart::orders {

namespace {

QString rightAligned(const QString& code)
{
    const QString c = code.trimmed();
    // A code shorter than four characters is padded at the left, so "12" gives "  12". A longer
    // code stays whole.
    return c.size() >= 4 ? c : QString(4 - c.size(), u' ') + c;
}

} // namespace

QString ExamListEntry(const QString& description, const QString& deptCode, const QString& code, const QString& section)
{
    const QString cut = description.left(45);
    const QString name = cut.left(1).toUpper() + cut.mid(1).toLower();
    // For example, "CHEST PA" becomes "Chest pa", which is 8 characters long. That gives 45 - 8 +
    // 5 = 42 blanks, so the name field fills positions 0 to 49.
    const int blanks = 45 - int(name.trimmed().size()) + 5;
    QString entry = name + QString(blanks, u' ') + deptCode.trimmed().left(2);
    // For a laboratory item, the section takes three characters at 52 and the code starts at 55.
    // Otherwise, one blank stands at 52 and the code starts at 53.
    if (!section.isNull())
        entry += section.trimmed().left(3).leftJustified(3, u' ');
    else
        entry += u' ';
    return entry + rightAligned(code);
}

QString OthersEntry(const QString& itemName, const QString& revenueId)
{
    return itemName.trimmed() + QString(30, u' ') + revenueId.trimmed();
}

QString EntryDept(const QString& entry) { return entry.mid(50, 2); }
QString EntrySection(const QString& entry) { return entry.mid(52, 3); }
QString EntryLabCode(const QString& entry) { return entry.mid(55, 4); }
QString EntryCode(const QString& entry) { return entry.mid(53, 4); }
QString EntryName(const QString& entry) { return entry.left(45); }
QString EntryTrailingCode(const QString& entry) { return entry.right(4).trimmed(); }

EntryShown EntryShownParts(const QString& entry)
{
    static const QString gap(5, u' ');
    // The text is split at the first run of five blanks. For "Chest pa", 42 blanks, "XR", a blank
    // and "  12", the name is "Chest pa" and the codes are "XR   12".
    const int at = int(entry.indexOf(gap));
    if (at < 0)
        return {entry.trimmed(), QString()};
    return {entry.left(at).trimmed(), entry.mid(at).trimmed()};
}

} // namespace chart::orders
