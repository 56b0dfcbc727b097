// The professional-fee frame: a doctor and a fee become an "MD" row.
#include "panel_support.h"
#include "his/db/demo/DemoCases.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace charging::panel;
using namespace panel_test;
namespace cases = his::db::demo::cases;

namespace {

const QString kWard = QString::fromLatin1(cases::OpenWardC);
const QString kWardPatient = QStringLiteral("0000003");
const QString kFeeName = QStringLiteral("MAGSAYSAY ,LEONORA UY");

class FeeEntry : public PanelDb {
protected:
    // The fee doctor found by code, and the fee typed.
    void pickDoctor(const QString& code)
    {
        panel().feeCodeBox()->setText(code);
        panel().cmdPF_Click();
    }
};

TEST_F(FeeEntry, OkWritesTheMdRowAndMakesTheFeeDoctorTheRequestingDoctor)
{
    open(ChargeHostKind::Final, kWard, kWardPatient);
    pickDoctor(QString::fromLatin1(cases::DefaultPhysiatrist));
    EXPECT_EQ(panel().txtPF->text(), kFeeName);
    EXPECT_EQ(panel().txtPFID->text(), QStringLiteral("295"));
    panel().txtProfFee->setText(QStringLiteral("1500"));
    ASSERT_TRUE(panel().cmdOk_Click());

    const ChargeGridRow md = panel().GridRow(1);
    EXPECT_EQ(md.Department, QStringLiteral("MD"));
    EXPECT_EQ(md.Code, QStringLiteral("295"));
    EXPECT_EQ(md.Particular, kFeeName);
    EXPECT_EQ(md.Price, QStringLiteral("1500"));  // as typed
    EXPECT_EQ(md.Quantity, QStringLiteral("1"));
    EXPECT_EQ(md.Amount, QStringLiteral("1500"));
    EXPECT_EQ(md.WithItems, QStringLiteral("0"));
    EXPECT_EQ(md.OpenPrice, QStringLiteral("0"));
    EXPECT_EQ(md.SearchInventory, QStringLiteral("0"));
    EXPECT_EQ(row(), 1);
    EXPECT_EQ(col(), int(colAmount));
    EXPECT_FALSE(panel().blnLockedCol[colAmount]);
    EXPECT_EQ(panel().txtDoctorID->text(), QStringLiteral("295"));
    EXPECT_EQ(panel().txtDoctor->text(), kFeeName);
    EXPECT_EQ(panel().txtPFID->text(), QString());
    EXPECT_EQ(panel().txtPF->text(), QString());
    EXPECT_EQ(panel().txtProfFee->text(), QStringLiteral("0"));
    EXPECT_FALSE(panel().cmdOk->isEnabled());
    EXPECT_EQ(panel().txtGross->text(), QStringLiteral("1,500.00"));
    EXPECT_TRUE(script->texts().isEmpty());
}

TEST_F(FeeEntry, FeeNeverOverwritesAFilledRow)
{
    open(ChargeHostKind::Final, kWard, kWardPatient);
    charge(QStringLiteral("PT"), QStringLiteral("1001"));
    enter();  // quantity: the row is complete, a new empty row follows
    const ChargeGridRow exam = panel().GridRow(1);
    ASSERT_EQ(exam.Code, QStringLiteral("1001"));

    // A second fee while the last row is filled: a new row each time.
    for (const char* fee : {"800", "950.50"}) {
        pickDoctor(QString::fromLatin1(cases::Cardiologist));
        panel().txtProfFee->setText(QString::fromLatin1(fee));
        ASSERT_TRUE(panel().cmdOk_Click());
        EXPECT_EQ(panel().GridRow(1), exam);
        const int last = grid().Rows() - 1;
        EXPECT_EQ(cell(last, colAmount), QString::fromLatin1(fee));
        EXPECT_EQ(row(), last);
    }
    const QVector<ChargeGridRow> rows = panel().ChargedRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].Amount, QStringLiteral("800"));
    EXPECT_EQ(rows[2].Amount, QStringLiteral("950.50"));
}

struct Refusal {
    const char* name;
    const char* doctor;
    const char* fee;
    const char* message;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class FeeRefusal : public FeeEntry, public ::testing::WithParamInterface<Refusal> {};

TEST_P(FeeRefusal, WritesNothing)
{
    const Refusal& r = GetParam();
    open(ChargeHostKind::Final, kWard, kWardPatient);
    if (*r.doctor)
        pickDoctor(QString::fromLatin1(r.doctor));
    panel().txtProfFee->setText(QString::fromLatin1(r.fee));
    answerOk();
    EXPECT_FALSE(panel().cmdOk_Click());
    EXPECT_EQ(script->texts(), QStringList{QString::fromLatin1(r.message)});
    EXPECT_TRUE(panel().ChargedRows().isEmpty());
    EXPECT_TRUE(panel().cmdOk->isEnabled());
    EXPECT_EQ(panel().txtProfFee->text(), QString::fromLatin1(r.fee));
}

const Refusal kRefusals[] = {
    {"NoDoctor", "", "1500", "Select the doctor of the Professional Fee."},
    {"ZeroFee", "295", "0", "Cannot Post Professional Fee with Zero Amount"},
    {"NegativeFee", "295", "-100", "Cannot Post Professional Fee with Zero Amount"},
    {"EmptyFee", "295", "", "Cannot accept non-numeric values."},
    {"Letters", "295", "abc", "Cannot accept non-numeric values."},
    {"NumberThenLetters", "295", "12abc", "Cannot accept non-numeric values."},
};
INSTANTIATE_TEST_SUITE_P(Cases, FeeRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FeeEntry, AssessmentUsesItsDoctorBoxesAsTheFeeDoctor)
{
    open(ChargeHostKind::Assessment, kWard, kWardPatient);
    EXPECT_EQ(panel().txtPFID, nullptr);
    EXPECT_FALSE(panel().fmeProfFee->isEnabled());  // until a patient is chosen
    pickDoctor(QStringLiteral("296"));
    EXPECT_EQ(panel().txtDoctor->text(), QStringLiteral("ESPIRITU ,RAFAEL CO"));
    panel().txtProfFee->setText(QStringLiteral("700"));
    ASSERT_TRUE(panel().cmdOk_Click());
    EXPECT_EQ(cell(1, colCode), QStringLiteral("296"));
    EXPECT_EQ(panel().txtDoctorID->text(), QString());  // cleared, not copied anywhere
}

TEST_F(FeeEntry, ReceivableEnablesOkOnlyWhenTheSearchFindsADoctor)
{
    open(ChargeHostKind::ReceivableEntry, kWard, kWardPatient);
    EXPECT_FALSE(panel().cmdOk->isEnabled());
    search->SearchMode = true;
    pickDoctor(QStringLiteral("ZZZ-NO-SUCH-DOCTOR"));  // matches nothing: no list shows
    EXPECT_FALSE(panel().cmdOk->isEnabled());
    pickDoctor(QStringLiteral("295"));
    EXPECT_TRUE(panel().cmdOk->isEnabled());
}

TEST_F(FeeEntry, ReceivableRefusesANonNumericFeeOnLeaving)
{
    open(ChargeHostKind::ReceivableEntry, kWard, kWardPatient);
    panel().txtProfFee->setText(QStringLiteral("1x"));
    answerOk();
    EXPECT_FALSE(panel().txtProfFee_Validate());
    EXPECT_EQ(script->lastText(), QStringLiteral("Cannot accept non-numeric values."));
    EXPECT_EQ(panel().txtProfFee->text(), QStringLiteral("0"));
}

} // namespace
