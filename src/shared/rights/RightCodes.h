#pragma once
// The department's rights: the code of each right as the rights text stores
// it, and the rights text itself. Every window that enables something by a
// right names it here (Right::Reports, never the literal "8"), and the user
// rights editor builds and reads the stored text here.
//
// The stored rights text of an employee (tbPT_UserRights.EmployeeRights)
// holds the codes the employee has, each preceded by "|", in the order of the
// rights list: codes 1, 3 and 12 give "|1|3|12"; no right gives "".
#include <QString>
#include <QStringList>

namespace shared {

enum class Right {
    AssessmentEntry = 1,    // menu "Assessment Entry"
    AssessmentStatus = 2,   // menu "Assessment Status"
    Charging = 3,           // the patient list's "Post Charges" and its double-click
    RehabNotes = 4,         // menu "Rehab. Notes", link "Progress Report"
    // 5 is in the catalogue and enables nothing.
    Notes = 6,              // toolbar button "Notes", link "Clinical Summary"
    Results = 7,            // menu "Result Entry", the result links and the chart's result pages
    Reports = 8,            // menu "Report"
    ReprintChargeSlip = 9,  // chart window: "Reprint Charge Slip"
    ListOfCharges = 10,     // chart window: "List of Charges Entered"
    BuildInterpretation = 11,  // menu "Build Interpretation"
    CancelBilledCharges = 11,  // the receivable reprint window's cancellation: the same code
    Modalities = 12,        // menu "PT/OT Modalities"
    SoftGoods = 13,         // menu "Soft Goods"
};

// The right's code as stored: "7".
QString RightCode(Right right);

// Whether the codes read back for a user (dump rows, trimmed by the reader)
// hold the right. A code is compared as text: "07" is not 7.
bool HoldsRight(const QStringList& codes, Right right);

// --- the rights text

// The rights text of the codes, in the order given: "|1|3|12"; "" for none.
QString MakeRightsText(const QStringList& codes);

// The codes of a stored rights text as the rights editor reads it: the text
// split at each "|", whatever stands before the first "|" ignored. A text of
// fewer than two characters holds no code. "|2|7" gives 2 and 7; "2|7" only 7.
QStringList RightsTextCodes(const QString& text);

// --- the rights list of the editor
// An entry shows the catalogue's description; the code follows 120 blanks
// later, out of sight, and is read back from the entry's last two
// characters (so a catalogue code has at most two characters).
QString RightsListEntry(const QString& description, const QString& itemID);
QString RightsEntryCode(const QString& entry);
// What the list shows of an entry: the description before the blanks.
QString RightsEntryDescription(const QString& entry);

} // namespace shared
