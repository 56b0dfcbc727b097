// The hospital settings as start-up reads them into the program-wide values.
#include "app/HospitalInfo.h"
#include "shared/ProgramValues.h"

#include <gtest/gtest.h>

using platform::RowSet;
using shared::ProgramValues;

namespace {

// The seventeen switch columns, in the same order as the members switchValues returns. Tests pair
// them by index, so a column added to one list and not the other breaks the size check in
// EachSwitchComesFromItsOwnColumn.
const QStringList kSwitchColumns{
    QStringLiteral("IsAllowValidate"), QStringLiteral("IsAllowBonzi"), QStringLiteral("IsAllowDiagnosis"),
    QStringLiteral("IsDirectPrint"), QStringLiteral("IsOPDInpatientRate"), QStringLiteral("isAllowERRate"),
    QStringLiteral("isAllowICURate"), QStringLiteral("IsAllowAssessmentRateG"), QStringLiteral("IsAllowHMORate"),
    QStringLiteral("AllowToProcessFreeTypingRequest"), QStringLiteral("AllowHMOSocializedPricing"),
    QStringLiteral("isAllowedPTSheet"), QStringLiteral("isAllowPTResultEntryNew"), QStringLiteral("ActivatePNF"),
    QStringLiteral("isForBIR"), QStringLiteral("AllowHospitalASocializedPricing"), QStringLiteral("AllowZeroOnHand")};

// Each column's value, in the column order above.
std::vector<bool ProgramValues::*> switchValues()
{
    // Pointers to members let each test read any switch as v.*member, so one loop covers all
    // seventeen.
    return {&ProgramValues::blnIsAllowValidate,
            &ProgramValues::blnIsAllowBonzi,
            &ProgramValues::blnIsAllowDiagnosis,
            &ProgramValues::blnIsDirectPrint,
            &ProgramValues::blnIsOPDInpatientRate,
            &ProgramValues::blnIsAllowERRate,
            &ProgramValues::blnIsAllowICURate,
            &ProgramValues::blnIsAllowAssessmentRateG,
            &ProgramValues::blnIsAllowHMORate,
            &ProgramValues::blnAllowToProcessFreeTypingRequest,
            &ProgramValues::blnAllowHMOSocializedPricing,
            &ProgramValues::blnIsAllowedPTSheet,
            &ProgramValues::blnIsAllowPTResultEntryNew,
            &ProgramValues::blnActivatePNF,
            &ProgramValues::blnIsForBIR,
            &ProgramValues::blnAllowHospitalASocializedPricing,
            &ProgramValues::blnAllowZeroOnHand};
}

// Builds a result set with the five hospital columns and appends each given row as it is, values
// in column order; an empty list gives the columns and no row.
RowSet hospitalRows(const std::vector<std::vector<QVariant>>& rows)
{
    RowSet rs(QStringList{QStringLiteral("Company"), QStringLiteral("Address1"), QStringLiteral("isallowwalkinentry"),
                          QStringLiteral("ClientName"), QStringLiteral("PhoneNum")});
    for (const auto& r : rows)
        rs.appendRow(r);
    return rs;
}

// The same for the switch columns; ApplyHospitalInfo takes this set as its second argument.
RowSet switchRows(const std::vector<std::vector<QVariant>>& rows)
{
    RowSet rs(kSwitchColumns);
    for (const auto& r : rows)
        rs.appendRow(r);
    return rs;
}

// One row with the same value in every switch column, e.g. allSwitches(0) is seventeen zeros.
std::vector<QVariant> allSwitches(const QVariant& value) { return std::vector<QVariant>(size_t(kSwitchColumns.size()), value); }

TEST(HospitalInfo, EachSwitchComesFromItsOwnColumn)
{
    const auto values = switchValues();
    ASSERT_EQ(values.size(), size_t(kSwitchColumns.size()));
    // Lights one column at a time: for on = 2 the row is 0, 0, 1, 0, … and only
    // blnIsAllowDiagnosis may come out true, so two columns read into one member, or a swapped
    // pair, fail here.
    for (int on = 0; on < kSwitchColumns.size(); ++on) {
        std::vector<QVariant> row = allSwitches(0);
        row[size_t(on)] = 1;
        ProgramValues v;
        // An empty hospital set keeps this test to the switches, and a new ProgramValues each turn
        // keeps the previous turn's value from lingering.
        app::ApplyHospitalInfo(RowSet(), switchRows({row}), v);
        for (int i = 0; i < kSwitchColumns.size(); ++i)
            EXPECT_EQ(v.*values[size_t(i)], i == on) << "column " << kSwitchColumns[on].toStdString() << " on, value "
                                                     << i;
    }
}

TEST(HospitalInfo, TheFiveHospitalValuesComeFromTheirColumns)
{
    ProgramValues v;
    // Set before the call; the test expects it empty afterwards, so the load resets this value
    // rather than keeping what was there.
    v.strMTSServer = QStringLiteral("left over");
    app::ApplyHospitalInfo(hospitalRows({{QStringLiteral("Demo General Hospital"), QStringLiteral("1 Demo Avenue"), 1,
                                          QStringLiteral("DOV"), QStringLiteral("(000) 123-4567")}}),
                           RowSet(), v);
    EXPECT_EQ(v.strCompanyName, QStringLiteral("Demo General Hospital"));
    EXPECT_EQ(v.strCompanyAddress, QStringLiteral("1 Demo Avenue"));
    EXPECT_TRUE(v.blnAllowWalkInEntry);
    EXPECT_EQ(v.strClientName, QStringLiteral("DOV"));
    EXPECT_EQ(v.strPhoneNum, QStringLiteral("(000) 123-4567"));
    EXPECT_EQ(v.strMTSServer, QString());
}

TEST(HospitalInfo, NullsReadAsEmptyAndOff)
{
    ProgramValues v;
    const QVariant null;
    // One row of nulls in each set, so both parts of the load meet null in every column they read.
    app::ApplyHospitalInfo(hospitalRows({{null, null, null, null, null}}), switchRows({allSwitches(null)}), v);
    EXPECT_EQ(v.strCompanyName, QString());
    EXPECT_EQ(v.strClientName, QString());
    EXPECT_FALSE(v.blnAllowWalkInEntry);
    for (auto member : switchValues())
        EXPECT_FALSE(v.*member);
}

TEST(HospitalInfo, MissingRowsLeaveTheStartingValues)
{
    ProgramValues v;
    // Sets with columns but no row: nothing is read, and the checks rely on a new ProgramValues
    // starting with empty strings and every switch off.
    app::ApplyHospitalInfo(hospitalRows({}), switchRows({}), v);
    EXPECT_EQ(v.strCompanyName, QString());
    EXPECT_EQ(v.strClientName, QString());
    for (auto member : switchValues())
        EXPECT_FALSE(v.*member);
}

TEST(HospitalInfo, OnlyTheFirstRowCounts)
{
    ProgramValues v;
    std::vector<QVariant> second = allSwitches(1);
    // The first rows hold 0, "GASTO" and all-off switches, the second 1, "DOV" and all-on, so any
    // value taken from the second row shows as a failure.
    app::ApplyHospitalInfo(hospitalRows({{QStringLiteral("First"), QString(), 0, QStringLiteral("GASTO"), QString()},
                                         {QStringLiteral("Second"), QString(), 1, QStringLiteral("DOV"), QString()}}),
                           switchRows({allSwitches(0), second}), v);
    EXPECT_EQ(v.strCompanyName, QStringLiteral("First"));
    EXPECT_EQ(v.strClientName, QStringLiteral("GASTO"));
    EXPECT_FALSE(v.blnAllowWalkInEntry);
    for (auto member : switchValues())
        EXPECT_FALSE(v.*member);
}

TEST(HospitalInfo, TruthValuesFollowTheUsualRule)
{
    // The rule TruthValue is held to: null and numeric zero are false, any other number, -1 and 2
    // included, is true; the strings "0", "false" and the empty string are false, "1" and "True"
    // true.
    const struct {
        QVariant value;
        bool truth;
    } cases[] = {
        {QVariant(), false},         {QVariant(0), false},   {QVariant(1), true},
        {QVariant(-1), true},        {QVariant(2), true},    {QVariant(true), true},
        {QVariant(false), false},    {QStringLiteral("0"), false}, {QStringLiteral("1"), true},
        {QStringLiteral("True"), true}, {QStringLiteral("false"), false}, {QStringLiteral(""), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::TruthValue(c.value), c.truth) << c.value.toString().toStdString();
}

} // namespace
