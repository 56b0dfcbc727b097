// The stored form of a check-box result, the boxes each window lays out in
// their index order, the gym's day map and the treatment sheets' months.
#include "results/ResultFlagString.h"
#include "results/TreatmentSheetForm.h"
#include "results/frmGym.h"
#include "results/frmPTModalities.h"
#include "results/frmSoftGoods.h"
#include "results/frmTreatmentByModalities.h"
#include "results/frmTreatmentSheet.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

using results::ResultFlagString;

namespace {

// Each '1' in the pattern ticks its box and any other character leaves it clear, so "010" gives
// {false, true, false}; an empty pattern gives an empty vector, which is what the "empty text
// clears every box" case compares against.
std::vector<bool> bits(const char* pattern)
{
    std::vector<bool> out;
    for (const char* c = pattern; *c; ++c)
        out.push_back(*c == '1');
    return out;
}

} // namespace

TEST(ResultFlagString, EncodesEveryBoxInIndexOrderEachFollowedByABar)
{
    // Each box becomes its digit followed by a bar, so n boxes always give 2n characters; no boxes
    // give an empty string rather than a lone bar, and 111 clear boxes (the soft goods count) give
    // "0|" 111 times.
    EXPECT_EQ(ResultFlagString::encode(bits("010")), QStringLiteral("0|1|0|"));
    EXPECT_EQ(ResultFlagString::encode({}), QString());
    EXPECT_EQ(ResultFlagString::encode(std::vector<bool>(111, false)), QStringLiteral("0|").repeated(111));
}

TEST(ResultFlagString, DecodesEntryIIntoBoxI)
{
    const struct {
        const char* what;
        const char* stored;
        int boxes;
        const char* ticked;
    } cases[] = {
        {"as stored", "0|1|0|", 3, "010"},
        {"extra stored entries are ignored", "1|0|1|1|1|1|", 3, "101"},
        {"an empty entry clears its box", "1||1|", 3, "101"},
        {"a box without an entry is cleared", "1|1|", 4, "1100"},
        {"an entry that is not a number clears", "1|x|1|", 3, "101"},
        {"an empty text clears every box", "", 2, "00"},
        {"any number other than 0 ticks", "2|0|", 2, "10"},
    };
    // Decoding always yields exactly `boxes` entries whatever the text holds: "1|1|" into 4 boxes
    // pads with two cleared boxes, six stored entries into 3 boxes keep only the first three, and
    // "2" counts as ticked because only 0 clears.
    for (const auto& c : cases)
        EXPECT_EQ(ResultFlagString::decode(QString::fromLatin1(c.stored), c.boxes), bits(c.ticked)) << c.what;
}

TEST(ResultFlagString, AppliesToAWindowsBoxesAndReadsThemBack)
{
    results::frmSoftGoods w;
    // The window's check boxes are passed as their button base class, and the encoded 111-entry
    // text ticks only box 40; ResultFlags then reads all the boxes back into the same text, so
    // apply and ResultFlags round-trip.
    const std::vector<QAbstractButton*> boxes(w.chkPT.begin(), w.chkPT.end());
    std::vector<bool> stored(111, false);
    stored[40] = true;
    ResultFlagString::apply(ResultFlagString::encode(stored), boxes);
    EXPECT_TRUE(w.chkPT[40]->isChecked());
    EXPECT_EQ(w.chkPT[40]->text(), QStringLiteral("XL"));  // the XL size of "Right" under "Ankle"
    EXPECT_EQ(w.chkPT[39]->text(), QStringLiteral("Right"));
    EXPECT_EQ(w.ResultFlags(), ResultFlagString::encode(stored));
}

TEST(ChecklistWindows, EachHasItsBoxesInIndexOrderWithTheirCaptionsAndPages)
{
    results::frmSoftGoods soft;
    results::frmPTModalities modalities;
    results::frmGym gym;
    results::frmTreatmentSheet equipment;
    results::frmTreatmentByModalities machines;
    // Captions are compared character for character, leading spaces and numbering included, and a
    // box is looked up by its index, so a reordered or renamed box fails here.
    const struct {
        const char* window;
        const std::vector<QCheckBox*>& boxes;
        size_t count;
        QTabWidget* pages;
        QStringList tabs;
        std::vector<std::pair<int, const char*>> captions;
    } cases[] = {
        {"soft goods", soft.chkPT, 111, soft.sstbInterpretation, {QStringLiteral("Screen 1"), QStringLiteral("Screen 2")},
         {{0, "Elastic Bandage 4\""}, {3, "Below Knee - Open Toe"}, {4, "XL"}, {7, "S"}, {37, "Techni Ice"},
          {38, "Ankle"}, {81, "Roll"}, {82, "Per Block"}, {100, "Splint Fabrication"}, {110, "S"}}},
        {"modalities", modalities.chkPT, 26, modalities.sstbInterpretation, {QStringLiteral("Modalities")},
         {{0, "ES"}, {8, "PARRAFIN"}, {12, "CERVICAL TRACTION"}, {13, "LUMBAR TRACTION"}, {25, "PHONOPHORESIS"}}},
        {"gym", gym.chkPT, 31, gym.sstbInterpretation, {QStringLiteral(" Gym Log-in Sheet")}, {{0, ""}, {30, ""}}},
        {"equipment sheet", equipment.chkResult, 30, equipment.sstbResult, {QStringLiteral("Session Detailed")},
         {{0, " Accumeasure"}, {9, "  Ice Pack"}, {12, "Lifetime Plyobox"}, {29, " Trx Suspension"}}},
        {"modalities sheet", machines.chkResult, 21, machines.sstbResult, {QStringLiteral("Machines / Modalities")},
         {{0, "ENRAF"}, {2, "2. HMP"}, {6, "W/O PHONO"}, {15, "TRITON"}, {20, "16. Electrical Stimulation"}}},
    };
    for (const auto& c : cases) {
        // The exact count is asserted first so the caption lookups by index below cannot run past
        // the end, and every box is checked for null before its text is read.
        ASSERT_EQ(c.boxes.size(), c.count) << c.window;
        for (size_t i = 0; i < c.boxes.size(); ++i)
            ASSERT_NE(c.boxes[i], nullptr) << c.window << " box " << i;
        QStringList tabs;
        for (int t = 0; t < c.pages->count(); ++t)
            tabs << c.pages->tabText(t);
        EXPECT_EQ(tabs, c.tabs) << c.window;
        for (const auto& [index, caption] : c.captions)
            EXPECT_EQ(c.boxes[size_t(index)]->text(), QString::fromUtf8(caption)) << c.window << " box " << index;
    }
}

TEST(GymDays, TheBoxUnderEachDayAndTheEntryItIsStoredAt)
{
    const struct {
        int day;
        int entry;
    } cases[] = {{1, 0}, {12, 11}, {13, 19}, {20, 12}, {21, 20}, {22, 21}, {23, 29}, {30, 22}, {31, 30}};
    for (const auto& c : cases) {
        EXPECT_EQ(results::frmGym::BoxOfDay(c.day), c.entry) << "day " << c.day;
        EXPECT_EQ(results::frmGym::DayOfBox(c.entry), c.day) << "entry " << c.entry;
    }
    // Every day has exactly one box.
    std::vector<int> days;
    // The day of each of the kBoxes entries is sorted and must read 1 to 31 in turn, which holds
    // only when no day repeats and none is missing; the loop below reads 31 values, so kBoxes must
    // be at least 31.
    for (int i = 0; i < results::frmGym::kBoxes; ++i)
        days.push_back(results::frmGym::DayOfBox(i));
    std::sort(days.begin(), days.end());
    for (int d = 1; d <= 31; ++d)
        EXPECT_EQ(days[size_t(d - 1)], d);

    // Ticking the boxes under 13 and 20 stores entries 19 and 12.
    results::frmGym gym;
    gym.chkPT[size_t(results::frmGym::BoxOfDay(13))]->setChecked(true);
    gym.chkPT[size_t(results::frmGym::BoxOfDay(20))]->setChecked(true);
    // ResultFlags stores the boxes by entry, not by the day printed above them, so the ticks under
    // days 13 and 20 decode as entries 19 and 12 and every other entry is clear.
    const std::vector<bool> stored = ResultFlagString::decode(gym.ResultFlags(), 31);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(stored[size_t(i)], i == 19 || i == 12) << "entry " << i;
}

TEST(SheetMonth, FirstAndLastDayAndTheReportsMonthText)
{
    const struct {
        QDate picker;
        QDate first;
        QDate last;
        const char* text;
    } cases[] = {
        {QDate(2026, 12, 14), QDate(2026, 12, 1), QDate(2026, 12, 31), "12/01/2026"},
        {QDate(2024, 2, 10), QDate(2024, 2, 1), QDate(2024, 2, 29), "02/01/2024"},
        {QDate(2025, 2, 28), QDate(2025, 2, 1), QDate(2025, 2, 28), "02/01/2025"},
        {QDate(2026, 4, 30), QDate(2026, 4, 1), QDate(2026, 4, 30), "04/01/2026"},
        {QDate(2027, 1, 1), QDate(2027, 1, 1), QDate(2027, 1, 31), "01/01/2027"},
    };
    // first is the 1st of the picker's month and last its final day, 29 in February 2024 but 28 in
    // 2025; reportText is that first day written MM/dd/yyyy, so 14 December 2026 reads
    // "12/01/2026".
    for (const auto& c : cases) {
        EXPECT_EQ(results::SheetMonth::first(c.picker), c.first) << c.picker.toString().toStdString();
        EXPECT_EQ(results::SheetMonth::last(c.picker), c.last) << c.picker.toString().toStdString();
        EXPECT_EQ(results::SheetMonth::reportText(c.picker), QString::fromLatin1(c.text));
    }
}

TEST(ChecklistWindows, TypedBoxesTakeWhatTheirColumnsHold)
{
    results::frmSoftGoods soft;
    results::frmGym gym;
    results::frmTreatmentByModalities machines;
    const struct {
        const char* box;
        const QLineEdit* edit;
        int width;
    } cases[] = {
        {"soft goods patient key (a last name at most)", soft.txtPatientID, 40},
        {"gym patient key", gym.txtPatientID, 40},
        {"physiatrist code", machines.txtDoctorID, 10},
        {"physiatrist name", machines.txtDoctor, 120},
        {"diagnosis (text without a width)", machines.txtDiagnosis, 32767},
    };
    // Each edit's maxLength must equal its column's width; 32767 is QLineEdit's default maximum,
    // the value left when no limit is set.
    for (const auto& c : cases)
        EXPECT_EQ(c.edit->maxLength(), c.width) << c.box;
}
