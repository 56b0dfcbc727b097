// The professional-fee frame: a doctor and a fee become an "MD" row.
#include "panel_support.h"
#include "cash/AssessmentSave.h"
#include "charging/chart/ChargePosting.h"
#include "charging/chart/requests/StatementOfAccount.h"
#include "his/db/demo/DemoCases.h"
#include "charging/panel/FeeFrame.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "receivables/ReceivablePosting.h"
#include "shared/report/ReportService.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace charging::panel;
using namespace panel_test;
using his::db::Money;
using his::db::Quantity;
namespace cases = his::db::demo::cases;

namespace {

// The ward admission and its patient, used by every test here except where a host is varied.
const QString kWard = QString::fromLatin1(cases::OpenWardC);
const QString kWardPatient = QStringLiteral("0000003");
// The default physiatrist's name in fee form, "surname ,given middle", as the frame and the MD row
// show it.
const QString kFeeName = QStringLiteral("MAGSAYSAY ,LEONORA UY");

class FeeEntry : public PanelDb {
protected:
    // The fee doctor found by code, and the fee typed.
    void pickDoctor(const QString& code)
    {
        // The code is set directly and the frame's search button is pressed, which fills txtPF and
        // txtPFID.
        panel().fee().feeCodeBox()->setText(code);
        panel().fee().cmdPF_Click();
    }
    // The lines of a report run on the test database (its subreports given
    // their values too), every page.
    QStringList reportLines(const QString& file, const QVariantList& values,
                            const QList<std::pair<QString, QVariantList>>& subreports = {})
    {
        // The main report is loaded with its parameter values, then each named subreport with its
        // own values, before the run.
        shared::LoadReport_Billing(shared::ReportPath(file), values);
        for (const auto& [name, subValues] : subreports)
            shared::LoadSubReport_SA(name, subValues);
        const platform::report::Document doc = shared::OpenReport()->run();
        // The report is released once it has run, and the lines are read from the Document that
        // run returned.
        shared::ReleaseReport();
        QStringList lines;
        // The lines of all pages are joined in page order, so a test can search the whole report.
        for (int p = 0; p < doc.pageCount(); ++p)
            lines += doc.pageLines(p);
        return lines;
    }
};

TEST_F(FeeEntry, OkWritesTheMdRowAndMakesTheFeeDoctorTheRequestingDoctor)
{
    open(ChargeHostKind::Final, kWard, kWardPatient);
    // cases::DefaultPhysiatrist is found as code 295, as the checks on txtPFID below show.
    pickDoctor(QString::fromLatin1(cases::DefaultPhysiatrist));
    EXPECT_EQ(box("txtPF")->text(), kFeeName);
    EXPECT_EQ(box("txtPFID")->text(), QStringLiteral("295"));
    box("txtProfFee")->setText(QStringLiteral("1500"));
    ASSERT_TRUE(panel().fee().cmdOk_Click());

    const ChargeGridRow md = gridRow(1);
    EXPECT_EQ(md.Department, QStringLiteral("MD"));
    EXPECT_EQ(md.Code, QStringLiteral("295"));
    EXPECT_EQ(md.Particular, kFeeName);
    EXPECT_EQ(md.Price, Money::fromWhole(1500));
    EXPECT_EQ(md.Quantity, Quantity::fromWhole(1));
    EXPECT_EQ(md.Amount, Money::fromWhole(1500));
    // An MD row carries none of the item flags: no sub-items, no open price and no inventory
    // search.
    EXPECT_FALSE(md.WithItems);
    EXPECT_FALSE(md.OpenPrice);
    EXPECT_FALSE(md.SearchInventory);
    EXPECT_EQ(cell(1, colAmount), QStringLiteral("1500.00"));
    // The editor is on the fee's Amount, open for a change.
    EXPECT_EQ(row(), 1);
    EXPECT_EQ(col(), int(colAmount));
    EXPECT_FALSE(entry()->isHidden());
    // The fee doctor is copied into the requesting-doctor boxes.
    EXPECT_EQ(box("txtDoctorID")->text(), QStringLiteral("295"));
    EXPECT_EQ(box("txtDoctor")->text(), kFeeName);
    // The frame is reset afterwards: the doctor boxes are empty, the fee box reads "0", and OK is
    // disabled until another doctor is found.
    EXPECT_EQ(box("txtPFID")->text(), QString());
    EXPECT_EQ(box("txtPF")->text(), QString());
    EXPECT_EQ(box("txtProfFee")->text(), QStringLiteral("0"));
    EXPECT_FALSE(button("cmdOk")->isEnabled());
    // The gross total shows thousands separators, while the grid cell above shows "1500.00".
    EXPECT_EQ(gross(), QStringLiteral("1,500.00"));
    EXPECT_TRUE(script->texts().isEmpty());
}

// A professional fee is its own doctor's, however it was entered and
// whoever requested the rest of the save: every host stores it under the fee
// doctor, and the reports that name the doctor show it there.
TEST_F(FeeEntry, AFeeIsStoredUnderItsOwnDoctorInEveryHost)
{
    const QString feeDoctor = QString::fromLatin1(cases::DefaultPhysiatrist);
    const QString requesting = QString::fromLatin1(cases::SecondPhysiatrist);
    const QString requestingName = QStringLiteral("DR. RAFAEL ESPIRITU");
    struct Case {
        ChargeHostKind kind;
        bool typedInGrid;  // else through the fee frame
    };
    // All three hosts are tried, each once with the fee typed into the grid and once through the
    // fee frame.
    const Case cases_[] = {
        {ChargeHostKind::Final, true},           {ChargeHostKind::Final, false},
        {ChargeHostKind::ReceivableEntry, true}, {ChargeHostKind::ReceivableEntry, false},
        {ChargeHostKind::Assessment, true},      {ChargeHostKind::Assessment, false},
    };
    for (const Case& c : cases_) {
        SCOPED_TRACE(testing::Message() << "host " << int(c.kind) << (c.typedInGrid ? ", typed in the grid" : ", fee frame"));
        open(c.kind, kWard, kWardPatient);
        // PT exam 1001 is charged first, and the Enter that follows takes its quantity.
        charge(QStringLiteral("PT"), QStringLiteral("1001"));
        enter();
        if (c.typedInGrid) {
            // Typed into the grid, the fee is an MD row with the doctor's code, and its amount is
            // typed then Enter.
            charge(QStringLiteral("MD"), feeDoctor);
            type(QStringLiteral("1500"));
            enter();
        } else {
            pickDoctor(feeDoctor);
            box("txtProfFee")->setText(QStringLiteral("1500"));
            ASSERT_TRUE(panel().fee().cmdOk_Click());
        }
        // Any message fails the case, and all texts are printed joined by '|'.
        ASSERT_TRUE(script->texts().isEmpty()) << script->texts().join(u'|').toStdString();
        // The requesting doctor of the save is another doctor (the fee frame
        // made its doctor the requesting one; the user chose again after it).
        QMap<QString, QString> stored;  // item -> doctor
        if (c.kind == ChargeHostKind::Assessment) {
            // The Assessment is saved with a different requesting doctor, so the fee's DoctorID
            // can only be the fee doctor's if the row carries its own.
            cash::AssessmentInput in;
            in.IdNum = kWard;
            in.HospNum = kWardPatient;
            in.PatientName = QStringLiteral("DELA CRUZ, JUAN");
            in.Physiatrist = requestingName;
            in.DoctorID = requesting;
            in.PostingUserID = QStringLiteral("0001");
            in.Rows = chargeGrid().Rows();
            // has_value() would mean that CheckAssessment found a problem, so an empty result lets
            // the save go ahead.
            ASSERT_FALSE(cash::CheckAssessment(in).has_value());
            const QString number = cash::SaveAssessment(conn(), in).AssessmentNum;
            const auto rows = conn().query(QStringLiteral("SELECT ItemID, DoctorID FROM billing.tbcashassessment "
                                                          "WHERE AssessmentNum = ?"),
                                           {number});
            // Maps each ItemID to the DoctorID stored for it on the assessment.
            for (int r = 0; r < rows.rowCount(); ++r)
                stored[rows.text(r, 0)] = rows.text(r, 1);
            // Paid at the cashier, the fee is the fee doctor's contribution.
            const QString receipt = QStringLiteral("OR%1").arg(70 + int(&c - cases_));
            // Giving the assessment an ORNumber marks it paid, so that the paid-commission report
            // run for today lists it.
            conn().exec(QStringLiteral("UPDATE billing.tbcashassessment SET ORNumber = ? WHERE AssessmentNum = ?"),
                        {receipt, number});
            const QDate today = QDate::currentDate();
            const QStringList lines = reportLines(QStringLiteral("DoctorsCommisionPaid.RPT"),
                                                  {today, today, QStringLiteral("PAID"), QStringLiteral("H"),
                                                   QStringLiteral("A"), QStringLiteral("P")});
            QString group, feeGroup;
            // Lines starting "DR. " open a doctor's group. The fee line, found by its receipt
            // padded with blanks and its 1,500.00 amount, takes the most recent group header.
            for (const QString& line : lines) {
                if (line.startsWith(QLatin1String("DR. ")))
                    group = line;
                else if (line.contains(u' ' + receipt + u' ') && line.contains(QLatin1String("1,500.00")))
                    feeGroup = group;
            }
            // The report heads the fee's group with the doctor's given-name form.
            EXPECT_EQ(feeGroup, QStringLiteral("DR. LEONORA MAGSAYSAY")) << lines.join(u'\n').toStdString();
        } else {
            // The Final and Receivable hosts post through PostingInput, built from the host's
            // context, with a different requesting doctor.
            charging::chart::PostingInput in = charging::chart::PostingInput::ForContext(host->context);
            in.RoomID = QStringLiteral("401");
            in.PatientName = QStringLiteral("DELA CRUZ, JUAN");
            in.DoctorID = requesting;
            in.DoctorName = requestingName;
            in.PostingUserID = QStringLiteral("0001");
            in.Rows = chargeGrid().Rows();
            // The Final host posts charges and the Receivable host posts a receivable. Both return
            // the charge slip used to read the rows back.
            const QString slip = c.kind == ChargeHostKind::Final ? charging::chart::PostCharges(conn(), in).ChargeSlipNo
                                                                 : receivables::PostReceivable(conn(), in).ChargeSlipNo;
            const auto rows = conn().query(QStringLiteral("SELECT ItemID, DoctorID, DoctorName FROM billing.tbBillCharges "
                                                          "WHERE ChargeSlip = ?"),
                                           {slip});
            // The value is "DoctorID|DoctorName", so the fee row's stored name can be checked as
            // well.
            for (int r = 0; r < rows.rowCount(); ++r)
                stored[rows.text(r, 0)] = rows.text(r, 1) + u'|' + rows.text(r, 2);
            // The fee row stores both the fee doctor's code and the fee-form name.
            EXPECT_EQ(stored.value(feeDoctor), feeDoctor + u'|' + kFeeName);
            // The patient's ledger lists the fee under its doctor.
            const charging::chart::StatementOfAccountPatient patient{kWard, kWardPatient, QStringLiteral("DELA CRUZ, JUAN"),
                                                                     QStringLiteral("401")};
            const QVariantList values = charging::chart::StatementOfAccountParams(conn(), patient, QString());
            const QStringList lines = reportLines(QStringLiteral("StatementOfAccountPatientsLedger.rpt"), values,
                                                  {{QStringLiteral("HospitalBill"), {kWard}},
                                                   {QStringLiteral("MedicalFee"), {kWard, values.at(13)}}});
            QString feeLine;
            // The last ledger line holding the slip and 1,500.00 is kept, and it must name the fee
            // doctor.
            for (const QString& line : lines)
                if (line.contains(slip) && line.contains(QLatin1String("1,500.00")))
                    feeLine = line;
            EXPECT_TRUE(feeLine.contains(kFeeName)) << lines.join(u'\n').toStdString();
            // The names are cut off so that the shared checks below compare doctor codes only, as
            // on the Assessment path.
            stored[feeDoctor] = stored.value(feeDoctor).section(u'|', 0, 0);
            stored[QStringLiteral("1001")] = stored.value(QStringLiteral("1001")).section(u'|', 0, 0);
        }
        EXPECT_EQ(stored.value(feeDoctor), feeDoctor);
        EXPECT_EQ(stored.value(QStringLiteral("1001")), requesting) << "the exam stays the requesting doctor's";
    }
}

TEST_F(FeeEntry, FeeNeverOverwritesAFilledRow)
{
    open(ChargeHostKind::Final, kWard, kWardPatient);
    charge(QStringLiteral("PT"), QStringLiteral("1001"));
    enter();  // quantity: the row is complete, a new empty row follows
    const ChargeGridRow exam = gridRow(1);
    ASSERT_EQ(exam.Code, QStringLiteral("1001"));

    // A second fee while the last row is filled: a new row each time.
    for (const char* fee : {"800", "950.50"}) {
        pickDoctor(QString::fromLatin1(cases::Cardiologist));
        box("txtProfFee")->setText(QString::fromLatin1(fee));
        ASSERT_TRUE(panel().fee().cmdOk_Click());
        // The exam row is unchanged, and each fee lands on the last data row, where the editor
        // then stands.
        EXPECT_EQ(gridRow(1), exam);
        const int last = chargeGrid().DataRows();
        EXPECT_EQ(gridRow(last).Amount, Money::parse(QString::fromLatin1(fee)));
        EXPECT_EQ(row(), last);
    }
    const QVector<ChargeGridRow> rows = chargeGrid().ChargedRows();
    // There are three charged rows: the exam, then 800, then 950.50, in entry order.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].Amount, Money::fromWhole(800));
    EXPECT_EQ(rows[2].Amount, Money::parse(QStringLiteral("950.50")));
}

// A fee entry the frame must refuse: the doctor code to pick (empty for none), the fee text, and
// the one message expected.
struct Refusal {
    const char* name;
    const char* doctor;
    const char* fee;
    const char* message;
};
// Gives gtest the refusal's name to print in failure output.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class FeeRefusal : public FeeEntry, public ::testing::WithParamInterface<Refusal> {};

TEST_P(FeeRefusal, WritesNothing)
{
    const Refusal& r = GetParam();
    open(ChargeHostKind::Final, kWard, kWardPatient);
    // An empty doctor code skips the search, so no doctor is picked.
    if (*r.doctor)
        pickDoctor(QString::fromLatin1(r.doctor));
    box("txtProfFee")->setText(QString::fromLatin1(r.fee));
    answerOk();
    EXPECT_FALSE(panel().fee().cmdOk_Click());
    EXPECT_EQ(script->texts(), QStringList{QString::fromLatin1(r.message)});
    EXPECT_TRUE(chargeGrid().ChargedRows().isEmpty());
    // After a refusal OK stays enabled and the fee text is left as typed, so it can be corrected.
    EXPECT_TRUE(button("cmdOk")->isEnabled());
    EXPECT_EQ(box("txtProfFee")->text(), QString::fromLatin1(r.fee));
}

// Empty text, letters and "12abc" all give the non-numeric message, so the whole text must be a
// number.
const Refusal kRefusals[] = {
    {"NoDoctor", "", "1500", "Select the doctor of the Professional Fee."},
    {"ZeroFee", "295", "0", "Cannot Post Professional Fee with Zero Amount"},
    {"NegativeFee", "295", "-100", "Cannot Post Professional Fee with a Negative Amount"},
    {"EmptyFee", "295", "", "Cannot accept non-numeric values."},
    {"Letters", "295", "abc", "Cannot accept non-numeric values."},
    {"NumberThenLetters", "295", "12abc", "Cannot accept non-numeric values."},
};
INSTANTIATE_TEST_SUITE_P(Cases, FeeRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FeeEntry, AssessmentUsesItsDoctorBoxesAsTheFeeDoctor)
{
    open(ChargeHostKind::Assessment, kWard, kWardPatient);
    // The Assessment host has no txtPFID box, so the fee doctor goes into its txtDoctor boxes.
    EXPECT_EQ(host->findChild<QLineEdit*>(QStringLiteral("txtPFID")), nullptr);
    EXPECT_FALSE(host->control<QGroupBox>("fmeProfFee")->isEnabled());  // until a patient is chosen
    // Code 296 fills txtDoctor with the fee-form name.
    pickDoctor(QStringLiteral("296"));
    EXPECT_EQ(box("txtDoctor")->text(), QStringLiteral("ESPIRITU ,RAFAEL CO"));
    box("txtProfFee")->setText(QStringLiteral("700"));
    ASSERT_TRUE(panel().fee().cmdOk_Click());
    EXPECT_EQ(cell(1, colCode), QStringLiteral("296"));
    EXPECT_EQ(box("txtDoctorID")->text(), QString());  // cleared, not copied anywhere
}

TEST_F(FeeEntry, ReceivableEnablesOkOnlyWhenTheSearchFindsADoctor)
{
    open(ChargeHostKind::ReceivableEntry, kWard, kWardPatient);
    // In the Receivable host OK starts disabled.
    EXPECT_FALSE(button("cmdOk")->isEnabled());
    search->SearchMode = true;
    pickDoctor(QStringLiteral("ZZZ-NO-SUCH-DOCTOR"));  // matches nothing: no list shows
    EXPECT_FALSE(button("cmdOk")->isEnabled());
    pickDoctor(QStringLiteral("295"));
    // OK becomes enabled only after a search finds doctor 295.
    EXPECT_TRUE(button("cmdOk")->isEnabled());
}

TEST_F(FeeEntry, ReceivableRefusesANonNumericFeeOnLeaving)
{
    open(ChargeHostKind::ReceivableEntry, kWard, kWardPatient);
    box("txtProfFee")->setText(QStringLiteral("1x"));
    answerOk();
    // Leaving "1x" is refused, and the box is reset to "0" after the message.
    EXPECT_FALSE(panel().fee().txtProfFee_Validate());
    EXPECT_EQ(script->lastText(), QStringLiteral("Cannot accept non-numeric values."));
    EXPECT_EQ(box("txtProfFee")->text(), QStringLiteral("0"));
}

TEST_F(FeeEntry, EmptyFeeBoxesAreLeftFreelyAndUntold)
{
    // Tab through the frame of a host that checks its boxes on leaving: no
    // doctor list opens for the empty code box and no message for the empty
    // fee, and neither keeps the focus.
    for (const ChargeHostKind kind : {ChargeHostKind::Assessment, ChargeHostKind::ReceivableEntry}) {
        SCOPED_TRACE(int(kind));
        open(kind, kWard, kWardPatient);
        panel().fee().feeCodeBox()->clear();
        box("txtProfFee")->clear();
        // True from both validators means the focus may leave each empty box, and no message was
        // shown.
        EXPECT_TRUE(panel().fee().txtPFID_Validate());
        EXPECT_TRUE(panel().fee().txtProfFee_Validate());
        EXPECT_EQ(script->texts(), QStringList());
    }
}

} // namespace
