// The rights tables: which controls of the main window and of the patient
// list each saved right enables, and how a dump row's RightsID is read.
#include "shared/rights/KeyFilter.h"
#include "shared/rights/SavedUserRights.h"

#include <gtest/gtest.h>

using namespace shared;

namespace {

// Splits a blank-separated literal into a list and drops empty pieces, so "" or an all-blank text
// gives an empty list; every row of the tables below is written this way.
QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

// One row of the table: the rights fed in, and the controls each of the two tables must give back
// for them, all as blank-separated words.
struct RightsCase {
    const char* rights;      // the rights as read from the dump, blank-separated
    const char* mainWindow;  // the controls Apply_UserRights enables
    const char* patientList; // the controls Load_UserRights enables
};

// For every row, both tables are asked which controls the rights enable. Lists are sorted before
// comparing, so order does not count, but a control given twice would still fail the check.
TEST(RightsTable, EachRightEnablesItsControlsAndNothingElse)
{
    // Rights 5, 9, 10, 14 and 0 enable nothing in either table. Right 3 reaches only the patient
    // list, and 4, 6 and 7 reach both. Worked row: "3 8 9 10" gives mnuReport (from 8) and
    // Label7(3) blnAllowCharging (from 3), because 9 and 10 add nothing.
    const RightsCase cases[] = {
        {"1", "mnuAssessmentEntry", ""},
        {"2", "mnuAssessmentStatus", ""},
        {"3", "", "Label7(3) blnAllowCharging"},
        {"4", "mnuRehabNotes", "Label7(4)"},
        {"5", "", ""},
        {"6", "Toolbar1.Buttons(2)", "Label7(2)"},
        {"7", "mnuResult", "Label7(0) Label7(1)"},
        {"8", "mnuReport", ""},
        {"9", "", ""},
        {"10", "", ""},
        {"11", "mnuInterpretation", ""},
        {"12", "mnuModalities", ""},
        {"13", "mnuSoftGoods", ""},
        {"14", "", ""},
        {"0", "", ""},
        {"07", "", ""},  // a right is its number's text: "07" is not "7"
        {"", "", ""},
        // The demo employees.
        {"1 2 3 4 6 7 8 9 10 11 12 13",
         "mnuAssessmentEntry mnuAssessmentStatus mnuRehabNotes Toolbar1.Buttons(2) mnuResult mnuReport mnuSoftGoods "
         "mnuModalities mnuInterpretation",
         "Label7(0) Label7(1) Label7(2) Label7(3) Label7(4) blnAllowCharging"},
        {"3 4 6 7 12 13", "mnuRehabNotes Toolbar1.Buttons(2) mnuResult mnuModalities mnuSoftGoods",
         "Label7(0) Label7(1) Label7(2) Label7(3) Label7(4) blnAllowCharging"},
        {"1 2", "mnuAssessmentEntry mnuAssessmentStatus", ""},
        {"3 8 9 10", "mnuReport", "Label7(3) blnAllowCharging"},
        // A repeated right enables the same control once.
        {"7 7", "mnuResult", "Label7(0) Label7(1)"},
    };
    for (const RightsCase& c : cases) {
        const QStringList rights = words(c.rights);
        // The same rights list goes to both tables; the window table and the patient-list table
        // are looked up independently of each other.
        QStringList main = ControlsEnabledBy(MainWindowRights(), rights);
        QStringList list = ControlsEnabledBy(PatientListRights(), rights);
        QStringList expectedMain = words(c.mainWindow);
        QStringList expectedList = words(c.patientList);
        // Sorting all four lists lets the rows name controls in any order.
        main.sort();
        list.sort();
        expectedMain.sort();
        expectedList.sort();
        // The streamed rights text names the failing row.
        EXPECT_EQ(main, expectedMain) << "rights: " << c.rights;
        EXPECT_EQ(list, expectedList) << "rights: " << c.rights;
    }
}

// The two-column row set is shaped like a dump query result. RightsFromDumpRows keeps row order,
// trims blanks, and drops Null, empty and all-blank values, but keeps duplicates: these six rows
// give "7", "12", "12".
TEST(RightsTable, DumpRowsAreTrimmedAndEmptyOnesSkipped)
{
    platform::RowSet rows(QStringList{QStringLiteral("EmployeeID"), QStringLiteral("RightsID")});
    rows.appendRow({QStringLiteral("0002"), QStringLiteral(" 7 ")});
    rows.appendRow({QStringLiteral("0002"), QVariant()});
    rows.appendRow({QStringLiteral("0002"), QStringLiteral("")});
    rows.appendRow({QStringLiteral("0002"), QStringLiteral("  ")});
    rows.appendRow({QStringLiteral("0002"), QStringLiteral("12")});
    rows.appendRow({QStringLiteral("0002"), QStringLiteral("12")});
    const QStringList rights = RightsFromDumpRows(rows);
    EXPECT_EQ(rights, (QStringList{QStringLiteral("7"), QStringLiteral("12"), QStringLiteral("12")}));
    // Compared unsorted, so this also fixes the order: right 7's mnuResult comes before right 12's
    // mnuModalities, and the doubled 12 still adds its control once.
    EXPECT_EQ(ControlsEnabledBy(MainWindowRights(), rights), words("mnuResult mnuModalities"));
}

// The allowed set is the ten digits, the upper-case letters and the five characters comma, period,
// dash, slash and blank.
TEST(KeyFilter, UserLogSearchBoxKeys)
{
    const QString allowed = Digits() + Letters() + QStringLiteral(",.-/ ");
    EXPECT_EQ(Digits(), QStringLiteral("1234567890"));
    EXPECT_EQ(Letters(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // AllowKeys takes the key by reference: changedTo is the value left in the variable, and
    // result is what it returns, with 0 for a refused key.
    struct Case {
        int typed;
        int changedTo;  // the key after AllowKeys, in place
        int result;
    } cases[] = {
        {'a', 'A', 'A'}, {'z', 'Z', 'Z'}, {'Q', 'Q', 'Q'}, {'5', '5', '5'}, {'#', '#', 0},  {'\'', '\'', 0},
        {',', ',', ','}, {'.', '.', '.'}, {'-', '-', '-'}, {'/', '/', '/'}, {' ', ' ', ' '}, {8, 8, 8},
        {9, 9, 9},       {13, 13, 13},    {27, 27, 27},    {'{', '{', 0},   {'`', '`', 0},
    };
    for (const Case& c : cases) {
        // Lower-case letters are upper-cased in place and then allowed, so 'a' becomes 'A'. A
        // refused key such as '#' returns 0 and is left unchanged. '`' and '{' lie just outside
        // the range 'a' to 'z', so they are not upper-cased and are refused.
        qint16 key = qint16(c.typed);
        EXPECT_EQ(AllowKeys(allowed, key), c.result) << "typed " << c.typed;
        EXPECT_EQ(key, c.changedTo) << "typed " << c.typed;
    }
    // Backspace, Tab, Enter and Esc pass whatever is allowed.
    for (const int k : {8, 9, 13, 27}) {
        qint16 key = qint16(k);
        EXPECT_EQ(AllowKeys(QString(), key), k);
    }
}

// FilterSearchKey returns the key, or 0 to drop it. A blank or comma is dropped on an empty box,
// and a comma is dropped on a box of only blanks. A comma is also dropped once the box already
// holds one anywhere ("DELA, J"). Letters pass even after leading blanks.
TEST(KeyFilter, SearchKeyDropsLeadingBlankOrCommaAndASecondComma)
{
    struct Case {
        const char* box;
        char key;
        int result;
    } cases[] = {
        {"", ' ', 0},          {"", ',', 0},          {"   ", ',', 0},        {"", 'D', 'D'},
        {"DELA", ' ', ' '},    {"DELA", ',', ','},    {"DELA,", ',', 0},      {"DELA, J", ',', 0},
        {"DELA, J", 'U', 'U'}, {"  ", 'A', 'A'},
    };
    // Box text and key are streamed so a failure names its case.
    for (const Case& c : cases)
        EXPECT_EQ(FilterSearchKey(QString::fromLatin1(c.box), qint16(c.key)), c.result)
            << "box '" << c.box << "' key '" << c.key << "'";
}

// StartsWithLetter returns true only when the first character is a letter of either case. In every
// case it cuts the text to that first character: "123 RIZAL" becomes "1", " A" becomes " " and
// gives false, and an empty text stays empty and gives false.
TEST(KeyFilter, StartsWithLetterCutsTheTextToItsFirstCharacter)
{
    struct Case {
        const char* text;
        bool result;
        const char* after;
    } cases[] = {
        {"", false, ""}, {"123 RIZAL", false, "1"}, {"santos", true, "s"}, {"Santos", true, "S"}, {" A", false, " "},
    };
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(StartsWithLetter(text), c.result) << c.text;
        EXPECT_EQ(text, QString::fromLatin1(c.after)) << c.text;
    }
    // UpperTrim upper-cases and strips blanks only: a leading tab survives, as "\tx" becomes
    // "\tX".
    EXPECT_EQ(UpperTrim(QStringLiteral("  dela cruz ")), QStringLiteral("DELA CRUZ"));
    EXPECT_EQ(UpperTrim(QStringLiteral("\tx")), QStringLiteral("\tX"));
}

} // namespace
