// Reprinting charge slips: the chart window's reprint with the therapist and
// diagnosis looked up afresh, and the menu's reprint of a billed patient.
#include "chart_support.h"
#include "posting_support.h"
#include "charging/chart/ChargePosting.h"
#include "charging/chart/lists/BilledPatientSearch.h"
#include "charging/chart/lists/frmRePrintChargeSlip.h"
#include "charging/chart/lists/ChargeSlipReprint.h"
#include "charging/chart/lists/frmReprint.h"
#include "his/db/demo/DemoCases.h"
#include "platform/report/Document.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/report/frmReportViewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace posting_test {
namespace {

using charging::chart::ChargeListContext;
using platform::ui::DialogKind;
namespace cases = his::db::demo::cases;

// Fixture for the reprint windows, built on the chart database fixture. contextOf and post both
// use its one connection, so a slip a test posts is visible to the windows that test opens.
class ReprintDb : public chart_test::ChartDb {
protected:
    // Builds the context the reprint windows read. The hospital number is looked up from the
    // admission. The clerk's name is fixed so a test can find it on the printed page. An empty
    // idNum gives the context in which the menu's reprint starts with no patient.
    ChargeListContext contextOf(const QString& idNum)
    {
        ChargeListContext c;
        c.HospNum = hospNumOf(idNum);
        c.IdNum = idNum;
        c.EmployeeCode = QStringLiteral("0001");
        c.EmployeeName = QStringLiteral("REPRINTING CLERK");
        c.CompanyName = QStringLiteral("ST. JUDE HOSPITAL");
        c.Connection = &conn();
        return c;
    }
    QString post(const QString& idNum)
    {
        // Posts one PT line (code 1001, quantity 1 at 150.00) for the admission through the
        // chart's own posting routine. Returns the charge-slip number that routine assigns, which
        // the reprint lists must then show.
        return charging::chart::PostCharges(conn(), Input(conn(), idNum, {Row("PT", "1001", "HOT PACK", "1", "150.00")}))
            .ChargeSlipNo;
    }
    // Answers the report viewer and keeps its text.
    void scriptViewer(QString& text)
    {
        // The lambda holds text by reference, so the caller's string must outlive the dialog. Only
        // page 0 is kept, or an empty string when the viewer has no document. Accepting lets the
        // calling code carry on as after a normal close.
        script->answerModal([&text](QDialog& d) {
            auto& viewer = static_cast<shared::frmReportViewer&>(d);
            text = viewer.document() ? viewer.document()->pageText(0) : QString();
            return int(QDialog::Accepted);
        });
    }
};

TEST_F(ReprintDb, ChartReprintPrintsTheSlipWithTheLogbookTherapistAndTheFreeTextDiagnosis)
{
    const QString id = QString::fromLatin1(cases::DiagnosisOthers);
    const QString slip = post(id);
    // The diagnosis is read straight from the patient row, so the expectation does not depend on
    // how the reprint looks it up. The assert matters because an empty string is contained in any
    // page and would pass unchecked.
    const QString others = conn().scalar("SELECT PTDiagnosisOthers FROM patient_data.tbPatient WHERE IdNum = ?", {id}).toString();
    ASSERT_FALSE(others.isEmpty());
    charging::chart::frmReprint w(contextOf(id));
    w.Form_Load();
    auto& g = *w.mshflexReprint;
    ASSERT_GE(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(0, 1).trimmed(), QStringLiteral("REF. #"));
    // The slip's row is found by column 1 rather than assumed, since the list can hold other slips
    // of the admission. Row 0 is the header. row stays -1 when the slip is absent, which the
    // assert below catches.
    int row = -1;
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, 1) == slip)
            row = r;
    ASSERT_GT(row, 0);
    g.setRow(row);
    QString text;
    scriptViewer(text);
    // Option 0 prints. The viewer answer scripted just above runs inside this call and fills text.
    w.cmdOption_Click(0);
    ASSERT_EQ(script->shown(DialogKind::Modal).size(), 1u);
    EXPECT_EQ(script->shown(DialogKind::Modal)[0].title, QStringLiteral("Reprinting of ChargeSlip"));
    EXPECT_TRUE(text.contains(slip)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("REPRINT COPY")));
    EXPECT_TRUE(text.contains(QStringLiteral("MARIA REYES, PTRP")));
    EXPECT_TRUE(text.contains(others));
    EXPECT_TRUE(text.contains(QStringLiteral("REPRINTING CLERK")));
}

TEST_F(ReprintDb, AnEmptyListDisablesPrint)
{
    // Picks the first patient with no charge rows at all. The ORDER BY makes the pick the same on
    // every run and engine.
    const QString id = conn().scalar("SELECT p.IdNum FROM patient_data.tbPatient p WHERE NOT EXISTS (SELECT 1 FROM "
                                     "billing.tbBillCharges c WHERE c.IdNum = p.IdNum) ORDER BY p.IdNum LIMIT 1")
                           .toString();
    charging::chart::frmReprint w(contextOf(id));
    w.Form_Load();
    // Only the header row remains. Print and the grid are disabled, while option 1 stays enabled.
    EXPECT_EQ(w.mshflexReprint->Rows(), 1);
    EXPECT_FALSE(w.cmdOption[0]->isEnabled());
    EXPECT_FALSE(w.mshflexReprint->isEnabled());
    EXPECT_TRUE(w.cmdOption[1]->isEnabled());
}

TEST_F(ReprintDb, MenuReprintSearchesBilledPatientsAndClosesAfterTheViewer)
{
    const QString id = QString::fromLatin1(cases::BilledLateCharges);
    const QString last = conn().scalar("SELECT m.LastName FROM patient_data.tbmaster m JOIN patient_data.tbPatient p "
                                       "ON p.HospNum = m.HospNum WHERE p.IdNum = ?", {id}).toString();
    // An empty admission number: the menu's reprint opens with no patient chosen, hence no title
    // and Re-Print disabled until charges are loaded.
    charging::chart::frmRePrintChargeSlip w(contextOf(QString()));
    w.Form_Load();
    EXPECT_TRUE(w.windowTitle().isEmpty());
    EXPECT_TRUE(w.search->chkCurrent->isHidden());
    EXPECT_FALSE(w.cmdRePrint->isEnabled());

    // Runs a search of the given kind for the upper-cased last name. Returns column 2 of every
    // data row (row 0 is the header), so two search kinds can be compared row for row.
    auto rowsFor = [&](int kind) {
        w.search->cmbSearch->setCurrentIndex(kind);
        w.search->txtSearch->setText(last.toUpper());
        w.search->SearchBilledPatients();
        QStringList ids;
        for (int r = 1; r < w.search->grdTable->Rows(); ++r)
            ids << w.search->grdTable->TextMatrix(r, 2);
        return ids;
    };
    const QStringList byName = rowsFor(0);
    EXPECT_EQ(rowsFor(1), byName) << "\"Admission #\" searches as \"Last Name\" does";
    // indexOf gives -1 when the admission is absent, which makes row 0 and fails the assert.
    // Otherwise the +1 steps over the header row.
    const int row = int(byName.indexOf(id)) + 1;
    ASSERT_GT(row, 0);
    EXPECT_EQ(w.search->grdTable->TextMatrix(0, 2), QStringLiteral("Adm. #"));
    EXPECT_FALSE(w.cmdRePrint->isEnabled());

    // Loading the chosen patient's charges is what enables Re-Print. Column 6 of the first charge
    // row holds the slip number used below.
    w.LoadPatientCharges(row);
    EXPECT_EQ(w.chosenIdNum(), id);
    ASSERT_GE(w.mshflexList->Rows(), 2);
    EXPECT_TRUE(w.cmdRePrint->isEnabled());
    const QString slip = w.mshflexList->TextMatrix(1, 6);
    w.mshflexList->setRow(1);

    QString text;
    scriptViewer(text);
    w.cmdRePrint_Click();
    // result() is Accepted only if the window closed itself once the viewer returned.
    EXPECT_EQ(w.result(), int(QDialog::Accepted)) << "the window closes after the viewer";
    EXPECT_TRUE(text.contains(slip)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("REPRINT COPY")));
    // Builds the parameters directly, with the last two input fields empty. Positions 6 and 7 of
    // the result must then come out as empty strings.
    const auto params = charging::chart::ReprintSlipParams(contextOf(QString()), {slip, id, {}, {}});
    EXPECT_EQ(params.value(6).toString(), QString());
    EXPECT_EQ(params.value(7).toString(), QString());

    // A search that finds nobody leaves the headers and disables Re-Print.
    w.search->txtSearch->setText(QStringLiteral("ZZZNOBODY"));
    // A search that finds nobody returns false yet leaves two rows, and row 0 still carries the
    // headers.
    EXPECT_FALSE(w.search->SearchBilledPatients());
    EXPECT_EQ(w.search->grdTable->Rows(), 2);
    EXPECT_EQ(w.search->grdTable->TextMatrix(0, 3), QStringLiteral("Last Name"));
    EXPECT_FALSE(w.cmdRePrint->isEnabled());
}

} // namespace
} // namespace posting_test
