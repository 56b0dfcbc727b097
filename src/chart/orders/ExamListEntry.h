#pragma once
// The fixed-width text of one exam-list item, and its parts read back by
// position. Positions are 0-based here: the name fills 0-49 (the name cut to
// 45 characters, then blanks), the department code stands at 50, the
// laboratory's section at 52 and its code at 55, any other department's
// code at 53; the code is right-aligned in four characters, so it always
// ends the item.
#include <QString>

namespace chart::orders {

// An item of one of the nine department lists. `section` is given for the
// laboratory only (a null QString: not a laboratory item).
QString ExamListEntry(const QString& description, const QString& deptCode, const QString& code,
                      const QString& section = QString());
// An item of the "Other Departments" list: the name, 30 blanks, the revenue
// code (whose last two characters choose the pick list).
QString OthersEntry(const QString& itemName, const QString& revenueId);

// The parts of an item, untrimmed as they stand.
QString EntryDept(const QString& entry);         // 2 characters at 50
QString EntrySection(const QString& entry);      // 3 characters at 52 (laboratory)
QString EntryLabCode(const QString& entry);      // 4 characters at 55 (laboratory)
QString EntryCode(const QString& entry);         // 4 characters at 53 (other departments)
QString EntryName(const QString& entry);         // the first 45 characters
QString EntryTrailingCode(const QString& entry); // the last four characters, trimmed

// An item as a list shows it: the name, and the codes after the gap of
// blanks (five or more; both kinds of item have one) that ends it. An item
// without such a gap is all name.
struct EntryShown {
    QString name;
    QString codes;
};
EntryShown EntryShownParts(const QString& entry);

} // namespace chart::orders
