// The code search finds one item of a build-file list by code or name, or
// lets the user pick it; the caller reads the kind's record.
#include "his/components/CodeSearch.h"
#include "his/components/CodeSearchList.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "testkit/ShownWhole.h"
#include "testkit/TestDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using his::components::CodeSearch;
using his::components::CodeSearchList;
using his::db::Money;
using namespace platform::ui;

namespace {

// A schema-only database with a handful of items per list.
class CodeSearchTest : public ::testing::Test {
protected:
    // Tests CodeSearch against a database holding a few build-file rows for each kind of list.
    // SearchListing takes typed text and a kind and fills that kind's record. An exact code is
    // taken at once, while other text opens a CodeSearchList to pick from, or, in SearchMode,
    // takes a single match without a list. The choose() helper answers that list: it may type into
    // the list's own box, records the codes and count it showed, selects the wanted code and
    // confirms. The rows include inactive items, a code shared by two sections, and names with a
    // quote and a percent sign.
    void SetUp() override
    {
        auto& c = conn();
        // Doctor D04 is inactive, D03 holds a quote and D05 a percent sign.
        c.exec(QStringLiteral("INSERT INTO build_file.tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Status) VALUES "
                              "('D01', 'SANTOS', 'MARIA', NULL, 'A'), ('D02', 'SANTIAGO', 'JOSE', 'CRUZ', 'A'), "
                              "('D03', 'D''ANGELO', 'FRANCESCA', 'REYES', 'A'), ('D04', 'SANTOS', 'PEDRO', 'LIM', 'I'), "
                              "('D05', 'PE%REZ', 'ANA', 'M', 'A')"));
        c.exec(QStringLiteral("INSERT INTO build_file.tbCoTown (TownID, Town, Province) VALUES "
                              "('T1', 'SAN JOSE', 'BATANGAS'), ('T2', 'SANTA ROSA', 'LAGUNA')"));
        c.exec(QStringLiteral("INSERT INTO build_file.tbCoCivilStatus (CivilStatusID, CivilStatus) VALUES "
                              "('1', 'SINGLE'), ('2', 'MARRIED')"));
        // L1 appears in two sections and L3 is inactive.
        c.exec(QStringLiteral("INSERT INTO station.LaboratoryExams (Code, sectioncode, Description, Status, Common) VALUES "
                              "('L1', 'HEM', 'COMPLETE BLOOD COUNT', 'A', 'Y'), ('L1', 'CHE', 'FASTING BLOOD SUGAR', 'A', 'Y'), "
                              "('L2', 'CHE', 'CREATININE', 'A', 'N'), ('L3', 'CHE', 'URIC ACID', 'I', 'Y')"));
        c.exec(QStringLiteral("INSERT INTO station.XrayExams (Code, Description, Status, Common) VALUES "
                              "('X1', 'CHEST PA', 'A', 'Y'), ('X2', 'SKULL APL', 'A', 'N')"));
        // 1003 is inactive; the rates have cents so the money conversion can be checked.
        c.exec(QStringLiteral("INSERT INTO build_file.tbcoPTExam (PTExamID, PTExam, RateA, RateB, RateJ, Fixrate, Status) VALUES "
                              "('1001', 'ULTRASOUND THERAPY', 300.00, 350.50, 750.25, 'Y', 'A'), "
                              "('1002', 'HOT PACK', 100, 110, 200, 'N', 'A'), ('1003', 'HOT BATH', 90, 90, 90, 'Y', 'I')"));
        // OR001 is in another revenue section, so it is excluded when the section is MS.
        c.exec(QStringLiteral("INSERT INTO build_file.tbCoRevenueItem (RevenueID, ItemID, OtherRevenue, RateA, RateC, Fixrate, Status) VALUES "
                              "('MS', 'MS001', 'MEDICAL ABSTRACT', 150, 175.75, 'Y', 'A'), "
                              "('MS', 'MS002', 'MEDICAL CERTIFICATE COPY', 50, 50, 'N', 'A'), "
                              "('OR', 'OR001', 'MEDICAL OXYGEN', 500, 500, 'Y', 'A')"));
        search = std::make_unique<CodeSearch>(&conn());
        // CompanyName becomes the first part of the pick list's title, as seen in "Demo General
        // Hospital - Doctors".
        search->CompanyName = QStringLiteral("Demo General Hospital");
    }
    his::db::Connection& conn() { return db.conn(); }

    // Answers the pick list by choosing the item whose code is `code`
    // (after typing `narrow` into its search box); records what it listed.
    DialogScript::ModalAnswer choose(const QString& code, const QString& narrow = {})
    {
        // The cast assumes the modal shown is the code search list.
        return [this, code, narrow](QDialog& d) {
            auto& list = static_cast<CodeSearchList&>(d);
            if (!narrow.isEmpty()) {
                list.txtSearch->clear();
                QTest::keyClicks(list.txtSearch, narrow);
            }
            // The codes are read after any narrowing, from the first row below the fixed rows to
            // the last.
            listed.clear();
            for (int r = list.grdList->FixedRows(); r < list.grdList->Rows(); ++r)
                listed << list.grdList->TextMatrix(r, 0);
            status = list.lblStatus->text();
            // If no row holds the code, the current row is left unchanged before OK is clicked.
            for (int r = list.grdList->FixedRows(); r < list.grdList->Rows(); ++r)
                if (list.grdList->TextMatrix(r, 0) == code)
                    list.grdList->setRow(r);
            list.cmdOK_Click();
            return list.result();
        };
    }

    testkit::TestDatabase db{false};
    std::unique_ptr<CodeSearch> search;
    QStringList listed;
    // Kept as the list showed it at the moment of the pick.
    QString status;  // the list's count as it read when the pick was made
};

TEST_F(CodeSearchTest, AnExactCodeFillsTheKindsRecordWithoutAList)
{
    DialogScript script;
    // Lower-case "d02" still matches D02 exactly, so no list is shown.
    ASSERT_TRUE(search->SearchListing(QStringLiteral("d02"), CodeSearch::Doctor));
    EXPECT_EQ(search->DoctorRecord.ResultCode, QStringLiteral("D02"));
    EXPECT_EQ(search->DoctorRecord.LastName, QStringLiteral("SANTIAGO"));
    EXPECT_EQ(search->DoctorRecord.FirstName, QStringLiteral("JOSE"));
    EXPECT_EQ(search->DoctorRecord.MiddleName, QStringLiteral("CRUZ"));

    // The surrounding spaces in " T2 " are ignored.
    ASSERT_TRUE(search->SearchListing(QStringLiteral(" T2 "), CodeSearch::Address));
    EXPECT_EQ(search->AddressRecord.Town, QStringLiteral("SANTA ROSA"));
    EXPECT_EQ(search->AddressRecord.Province, QStringLiteral("LAGUNA"));

    ASSERT_TRUE(search->SearchListing(QStringLiteral("2"), CodeSearch::CivilStatus));
    EXPECT_EQ(search->CivilStatusRecord.CivilStatus, QStringLiteral("MARRIED"));

    ASSERT_TRUE(search->SearchListing(QStringLiteral("L2"), CodeSearch::LABExam));
    EXPECT_EQ(search->LABExamRecord.LabExam, QStringLiteral("CREATININE"));
    EXPECT_EQ(search->LABExamRecord.LabSectionID, QStringLiteral("CHE"));

    ASSERT_TRUE(search->SearchListing(QStringLiteral("X1"), CodeSearch::XRayExam));
    EXPECT_EQ(search->XRayExamRecord.XrayExam, QStringLiteral("CHEST PA"));

    ASSERT_TRUE(search->SearchListing(QStringLiteral("1001"), CodeSearch::PTExam));
    EXPECT_EQ(search->PTExamRecord.PTExam, QStringLiteral("ULTRASOUND THERAPY"));
    // fromUnits counts hundredths: 300.00 is 30000 units and 350.50 is 35050.
    EXPECT_EQ(search->PTExamRecord.RateA, Money::fromUnits(30000));
    EXPECT_EQ(search->PTExamRecord.RateB, Money::fromUnits(35050));
    EXPECT_EQ(search->PTExamRecord.RateJ, Money::fromUnits(75025));
    // rate() accepts the letter in lower case.
    EXPECT_EQ(search->PTExamRecord.rate(QStringLiteral("j")), Money::fromUnits(75025));
    // The PT table has no RateC, so it stays an empty Money.
    EXPECT_EQ(search->PTExamRecord.RateC, Money());
    EXPECT_EQ(search->PTExamRecord.Fixrate, QStringLiteral("Y"));

    EXPECT_TRUE(script.shown().empty());
}

TEST_F(CodeSearchTest, OtherRevenueListsOnlyTheDepartmentsItems)
{
    search->OtherSectionID = QStringLiteral("MS");
    // OR001 exists, but not in section MS, so it is not found.
    EXPECT_FALSE(search->SearchListing(QStringLiteral("OR001"), CodeSearch::OtherRevenue));
    ASSERT_TRUE(search->SearchListing(QStringLiteral("MS001"), CodeSearch::OtherRevenue));
    EXPECT_EQ(search->OtherRevenueRecord.OtherRevenue, QStringLiteral("MEDICAL ABSTRACT"));
    EXPECT_EQ(search->OtherRevenueRecord.RateC, Money::fromUnits(17575));

    DialogScript script;
    script.answerModal(choose(QStringLiteral("MS002")));
    // "medical" also matches MEDICAL OXYGEN, but only the two MS items are listed.
    ASSERT_TRUE(search->SearchListing(QStringLiteral("medical"), CodeSearch::OtherRevenue));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("MS001"), QStringLiteral("MS002")}));
    EXPECT_EQ(search->OtherRevenueRecord.ResultCode, QStringLiteral("MS002"));
    EXPECT_EQ(search->OtherRevenueRecord.Fixrate, QStringLiteral("N"));
}

TEST(CodeSearchListLayout, ALongDescriptionIsShownWhole)
{
    platform::RowSet items({QStringLiteral("Code"), QStringLiteral("Name")});
    items.appendRow({QStringLiteral("1003"), QStringLiteral("TRANSCUTANEOUS ELECTRICAL NERVE STIMULATION (TENS)")});
    items.appendRow({QStringLiteral("1002"), QStringLiteral("HOT MOIST PACK")});
    // The list is built straight from a row set, without a search.
    CodeSearchList list(QStringLiteral("PT Exams"), items, {}, QString(), QString());
    list.show();
    QApplication::processEvents();
    // An empty result means no cell or label text was cut off.
    EXPECT_EQ(testkit::CutTexts(list).join(u'\n').toStdString(), "");
}

TEST_F(CodeSearchTest, ANameShowsTheMatchesToPickFrom)
{
    DialogScript script;
    script.answerModal(choose(QStringLiteral("D01")));
    ASSERT_TRUE(search->SearchListing(QStringLiteral("sant"), CodeSearch::Doctor));
    // Inactive doctors are not offered.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("D02"), QStringLiteral("D01")}));
    EXPECT_EQ(status, QStringLiteral("2 item(s)"));
    EXPECT_EQ(search->DoctorRecord.ResultCode, QStringLiteral("D01"));
    // A NULL middle name is read back as an empty string.
    EXPECT_EQ(search->DoctorRecord.MiddleName, QString());
    EXPECT_EQ(script.last()->title, QStringLiteral("Demo General Hospital - Doctors"));

    // Narrowed in the list's own box to one row, it counts the one row it shows.
    script.answerModal(choose(QStringLiteral("D02"), QStringLiteral("santi")));
    ASSERT_TRUE(search->SearchListing(QStringLiteral("sant"), CodeSearch::Doctor));
    EXPECT_EQ(listed, QStringList{QStringLiteral("D02")});
    EXPECT_EQ(status, QStringLiteral("1 item(s)"));
    EXPECT_EQ(search->DoctorRecord.ResultCode, QStringLiteral("D02"));
}

TEST_F(CodeSearchTest, OneMatchIsTakenAtOnceOnlyInSearchMode)
{
    DialogScript script;
    script.answerModal(choose(QStringLiteral("X2")));
    // With SearchMode off, even a single match is shown in the list for confirmation.
    ASSERT_TRUE(search->SearchListing(QStringLiteral("sku"), CodeSearch::XRayExam));
    EXPECT_EQ(script.shown().size(), 1u);  // confirmed in the list
    search->SearchMode = true;
    // "che" matches only CHEST PA, which is taken without a list.
    ASSERT_TRUE(search->SearchListing(QStringLiteral("che"), CodeSearch::XRayExam));
    EXPECT_EQ(search->XRayExamRecord.ResultCode, QStringLiteral("X1"));
    EXPECT_EQ(script.shown().size(), 1u);  // no second list
}

TEST_F(CodeSearchTest, OneCodeInTwoSectionsIsOfferedInBoth)
{
    DialogScript script;
    script.answerModal(choose(QStringLiteral("L1")));
    search->SearchMode = true;
    // Two rows share the code L1, so even in search mode the list is shown.
    ASSERT_TRUE(search->SearchListing(QStringLiteral("L1"), CodeSearch::LABExam));
    EXPECT_EQ(listed.size(), 2);
    EXPECT_EQ(search->LABExamRecord.ResultCode, QStringLiteral("L1"));
}

TEST_F(CodeSearchTest, AnEmptyTextBrowsesTheWholeActiveList)
{
    DialogScript script;
    script.answerModal(choose(QStringLiteral("1002")));
    ASSERT_TRUE(search->SearchListing(QString(), CodeSearch::PTExam));
    // Inactive 1003 is left out; HOT PACK sorts before ULTRASOUND THERAPY.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("1002"), QStringLiteral("1001")}));
    EXPECT_EQ(search->PTExamRecord.PTExam, QStringLiteral("HOT PACK"));
}

TEST_F(CodeSearchTest, TheListNarrowsAsTheUserTypes)
{
    DialogScript script;
    // An empty search lists everything, and typing "ult" in the list's box narrows it to 1001.
    script.answerModal(choose(QStringLiteral("1001"), QStringLiteral("ult")));
    ASSERT_TRUE(search->SearchListing(QString(), CodeSearch::PTExam));
    EXPECT_EQ(listed, QStringList{QStringLiteral("1001")});
    EXPECT_EQ(search->PTExamRecord.ResultCode, QStringLiteral("1001"));
}

TEST_F(CodeSearchTest, NothingChosenLeavesAnEmptyRecord)
{
    // A successful search first fills the record, so the failures below must clear it.
    ASSERT_TRUE(search->SearchListing(QStringLiteral("D02"), CodeSearch::Doctor));
    DialogScript script;
    // No match: no list, false.
    EXPECT_FALSE(search->SearchListing(QStringLiteral("zzz"), CodeSearch::Doctor));
    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(search->DoctorRecord.ResultCode, QString());
    // The list cancelled.
    ASSERT_TRUE(search->SearchListing(QStringLiteral("D02"), CodeSearch::Doctor));
    // Rejected is the user cancelling the list.
    script.answerModal(QDialog::Rejected);
    EXPECT_FALSE(search->SearchListing(QStringLiteral("sant"), CodeSearch::Doctor));
    EXPECT_EQ(search->DoctorRecord.LastName, QString());
    // A kind the component does not know.
    EXPECT_FALSE(search->SearchListing(QStringLiteral("1"), 5));
}

TEST_F(CodeSearchTest, TypedSignsAreTextNotSql)
{
    DialogScript script;
    search->SearchMode = true;
    // The quote is matched as text, so "d'ang" finds D'ANGELO.
    ASSERT_TRUE(search->SearchListing(QStringLiteral("d'ang"), CodeSearch::Doctor));
    EXPECT_EQ(search->DoctorRecord.LastName, QStringLiteral("D'ANGELO"));
    // "%" matches only itself.
    ASSERT_TRUE(search->SearchListing(QStringLiteral("pe%"), CodeSearch::Doctor));
    EXPECT_EQ(search->DoctorRecord.ResultCode, QStringLiteral("D05"));
    EXPECT_FALSE(search->SearchListing(QStringLiteral("%"), CodeSearch::Doctor));
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(CodeSearchTest, WithoutAConnectionItSaysSo)
{
    CodeSearch unconnected;
    // A search with no connection throws DbError rather than returning false.
    EXPECT_THROW(unconnected.SearchListing(QStringLiteral("D01"), CodeSearch::Doctor), his::db::DbError);
    unconnected.setConnection(&conn());
    EXPECT_TRUE(unconnected.SearchListing(QStringLiteral("D01"), CodeSearch::Doctor));
    // Initialize_Classes empties the record that the successful search just filled.
    unconnected.Initialize_Classes();
    EXPECT_EQ(unconnected.DoctorRecord.ResultCode, QString());
}

} // namespace
