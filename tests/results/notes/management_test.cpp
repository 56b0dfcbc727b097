// The management lists' move rules, on lists filled by hand: ">" posts the
// current choice (never an eleventh), "<" takes a posted code off and reads
// the choices again; neither list ever drops below its one blank row.
#include "notes_support.h"

#include "platform/ui/FlexGrid.h"
#include "results/notes/ManagementLists.h"

#include <QWidget>
#include <gtest/gtest.h>

using platform::ui::DialogScript;
using results::ManagementLists;

namespace {

// Rows of a code and a description: "M01" gets "MANAGEMENT M01".
platform::RowSet codes(const QStringList& list)
{
    // Builds rows under the headers CODE and DESCRIPTION, one row per code in order; an empty list
    // gives headers and no rows, which the management lists show as their one blank row.
    platform::RowSet rows(QStringList{QStringLiteral("CODE"), QStringLiteral("DESCRIPTION")});
    for (const QString& c : list)
        rows.appendRow({c, QStringLiteral("MANAGEMENT ") + c});
    return rows;
}

// Splitting on single spaces and skipping empty parts turns "" into an empty list, so an empty
// field in the cases below means no codes at all.
QStringList words(const char* text) { return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts); }

// A list as codes, "_" for a blank row.
QStringList shown(const platform::ui::FlexGrid& grid)
{
    QStringList out;
    // Row 0 is the header and is skipped; column 1 holds the code, and an empty code reads "_", so
    // a list left with only its blank row compares equal to {"_"}.
    for (int r = 1; r < grid.Rows(); ++r)
        out << (grid.TextMatrix(r, 1).isEmpty() ? QStringLiteral("_") : grid.TextMatrix(r, 1));
    return out;
}

TEST(ManagementLists, MoveRules)
{
    const struct {
        const char* what;
        const char* choices;
        const char* posted;
        // With index 0 the current row of the choice list moves to the posted list; with 1 a
        // posted row goes back.
        int index;      // 0 ">" or 1 "<"
        int row;        // the current row of the list moved from
        // Only "<" reads this, through setChoicesOfRequest; for "the choices are read again" the
        // request gives M01 M02 M05 M09, M05 is taken off the posted M02 M05, and the choices
        // become M01 M05 M09, because M02 is still posted.
        const char* requestChoices;  // what "<" reads back as not yet posted
        const char* choicesAfter;
        const char* postedAfter;
        bool refused;   // "You are only allowed to post 10 Management!"
    } cases[] = {
        {"a choice goes to the empty posted list", "M01 M02 M03", "", 0, 2, "", "M01 M03", "M02", false},
        {"a choice goes to the end of the posted list", "M01 M02", "M05 M06", 0, 1, "", "M02", "M05 M06 M01", false},
        {"the only choice leaves a blank row", "M01", "M02", 0, 1, "", "_", "M02 M01", false},
        {"a blank choice row moves nothing", "", "M02", 0, 1, "", "_", "M02", false},
        {"the eleventh code is refused", "M11 M12", "M01 M02 M03 M04 M05 M06 M07 M08 M09 M10", 0, 1, "", "M11 M12",
         "M01 M02 M03 M04 M05 M06 M07 M08 M09 M10", true},
        {"the tenth code is posted", "M10 M11", "M01 M02 M03 M04 M05 M06 M07 M08 M09", 0, 1, "", "M11",
         "M01 M02 M03 M04 M05 M06 M07 M08 M09 M10", false},
        {"the only posted code leaves a blank row", "M03", "M02", 1, 1, "M01 M03 M04", "M01 M02 M03 M04", "_", false},
        {"the choices are read again, less what is posted", "M09", "M02 M05", 1, 2, "M01 M02 M05 M09", "M01 M05 M09",
         "M02", false},
        {"a code taken off comes back in order", "", "M02 M05 M07", 1, 2, "M01 M09", "M01 M05 M09", "M02 M07", false},
        {"a blank posted row moves nothing", "M01", "", 1, 1, "M01 M02", "M01", "_", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh script per case; only the refused case queues an OK for the message box, so
        // every other case must show no dialog at all.
        DialogScript script;
        if (c.refused)
            script.answer(platform::ui::MsgBoxResult::OK);
        QWidget window;
        ManagementLists lists(&window);
        const QStringList requestChoices = words(c.requestChoices);
        // The lambda captures requestChoices by reference, so the list must live as long as the
        // lists object; both are scoped to this loop pass.
        lists.setChoicesOfRequest([&] { return codes(requestChoices); });
        lists.Load(codes(words(c.choices)), codes(words(c.posted)));
        // The current row is set on the grid moved from before the click, since cmdOption_Click
        // acts on that grid's current row.
        platform::ui::FlexGrid& from = c.index == 0 ? *lists.mshflexExam : *lists.MSHFlexPosted;
        from.setRow(c.row);
        lists.cmdOption_Click(c.index);
        EXPECT_EQ(shown(*lists.mshflexExam), words(c.choicesAfter));
        EXPECT_EQ(shown(*lists.MSHFlexPosted), words(c.postedAfter));
        if (c.refused) {
            // Asserting the texts first guarantees a dialog exists before script.last() is
            // dereferenced.
            ASSERT_EQ(script.texts(), QStringList{QStringLiteral("You are only allowed to post 10 Management!")});
            EXPECT_EQ(script.last()->title, QStringLiteral("Message"));
            EXPECT_EQ(script.last()->icon, platform::ui::MsgBoxIcon::Critical);
        } else {
            EXPECT_TRUE(script.shown().empty());
        }
    }
}

TEST(ManagementLists, ASaveSendsTheFirstTenPostedCodesAndNoticesAnEmptyList)
{
    QWidget window;
    ManagementLists lists(&window);
    // Eleven posted codes are loaded with no choices, so PostedCodes must stop at ten: M01 first,
    // M10 last, M11 left out.
    lists.Load(codes({}), codes(words("M01 M02 M03 M04 M05 M06 M07 M08 M09 M10 M11")));
    const auto ten = lists.PostedCodes();
    EXPECT_EQ(ten.front(), QStringLiteral("M01"));
    EXPECT_EQ(ten.back(), QStringLiteral("M10"));
    EXPECT_FALSE(lists.NothingPosted());

    // After Reset the posted list holds just its header and one blank row, so Rows() is 2, every
    // posted code is empty, and the header titles stay in place.
    lists.Reset(codes(words("M01 M02")));
    EXPECT_TRUE(lists.NothingPosted());
    EXPECT_EQ(lists.MSHFlexPosted->Rows(), 2);
    for (const QString& code : lists.PostedCodes())
        EXPECT_TRUE(code.isEmpty());
    EXPECT_EQ(lists.MSHFlexPosted->TextMatrix(0, 1).trimmed(), QStringLiteral("CODE"));
    EXPECT_EQ(lists.MSHFlexPosted->TextMatrix(0, 2).trimmed(), QStringLiteral("DESCRIPTION"));
}

} // namespace
