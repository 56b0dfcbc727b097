// The patient list window: its grid, the search as the user types in each
// box, the colours of the accounts, the choice of a row, the kind switch,
// the main window's buttons and the splitter.
#include "app/frmPTMenu.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/PatientLists.h"
#include "patientlist_support.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"
#include "shared/rehab/clsRehabilitation.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace patientlist_test;
using platform::ui::DialogKind;
using platform::ui::MsgBoxIcon;
using shared::Values;
namespace cases = his::db::demo::cases;

namespace {

using PatientListWindow = PatientListDb;

TEST_F(PatientListWindow, TheGridHasTheDepartmentsLayout)
{
    open();
    const auto* grid = list->MSHFlexList;
    EXPECT_EQ(grid->FormatString(),
              QStringLiteral("<        |<Hospital #|<Admission #|< Patient Name                    |<Admission Date     "
                             "|<Billing Date      |<Status     |<PWD ID |<Senior ID"));
    EXPECT_EQ(grid->Cols(), 9);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->FixedCols(), 1);
    // The columns a user sees whole, at the size the list has in the main
    // window at 1366×768: all but the status, which only colours the rows.
    list->resize(1366, 640);
    list->show();
    QStringList inView;
    for (int c = 0; c < grid->Cols(); ++c)
        if (!grid->isColumnHidden(c) && !grid->TextMatrix(0, c).trimmed().isEmpty()
            && grid->columnViewportPosition(c) + grid->columnWidth(c) <= grid->viewport()->width())
            inView << grid->TextMatrix(0, c).trimmed();
    EXPECT_EQ(inView, (QStringList{"Hospital #", "Admission #", "Patient Name", "Admission Date", "Billing Date",
                                   "PWD ID", "Senior ID"}));
    EXPECT_EQ(grid->TextMatrix(0, 3), QStringLiteral(" Patient Name                    "));
    EXPECT_EQ(grid->TextMatrix(0, 0), QStringLiteral("        "));
    // Each row: the result's columns, PWD ID and Senior ID left empty.
    ASSERT_GT(grid->Rows(), 2);
    for (int r = 1; r < grid->Rows(); ++r) {
        EXPECT_FALSE(grid->TextMatrix(r, 1).isEmpty());
        EXPECT_TRUE(grid->TextMatrix(r, 7).isEmpty());
        EXPECT_TRUE(grid->TextMatrix(r, 8).isEmpty());
    }
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_TRUE(shared::objRehabilitation().blnRecord());
}

TEST_F(PatientListWindow, EachBoxSearchesAsTheUserTypes)
{
    const struct {
        bool outPatients;
        int box;
        const char* typed;
        QStringList listed;
    } cases[] = {
        {false, 0, "O'NEIL", {cases::ApostropheName}},
        {false, 0, "  O'NEILL  ", {cases::ApostropheName}},
        {false, 0, "MA", {"100021", "100010", "100017", "100004"}},
        {false, 0, "ZZ", {}},
        {false, 1, "0000022", {cases::ApostropheName}},
        {false, 1, " 000002 ", {"100024", "100025", "100023", "100021", "100022", "100020"}},
        {false, 2, "100013", {cases::CashBasis}},
        {false, 2, "200001B", {}},
        {true, 0, "RECTO", {cases::PersonalVisit}},
        {true, 1, "0000026", {cases::CompanyVisit}},
        {true, 2, "200004b", {cases::BilledVisit}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + " [" + c.typed + "]");
        open(c.outPatients);
        search(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(listedIds(), c.listed);
        EXPECT_EQ(shared::objRehabilitation().blnRecord(), !c.listed.isEmpty());
        EXPECT_EQ(list->MSHFlexList->isEnabled(), !c.listed.isEmpty());
        EXPECT_TRUE(list->Command1[0]->isEnabled());
        // The first listed patient is the current one.
        EXPECT_EQ(Values().strCurrentIdNum, c.listed.isEmpty() ? QString() : c.listed.front());
        EXPECT_EQ(Values().strCurrentPatientType, c.outPatients ? QStringLiteral("O") : QStringLiteral("I"));
    }
}

TEST_F(PatientListWindow, TheLastNameBoxDropsDigitsAndTypesCapitals)
{
    open();
    QTest::keyClicks(list->txtSearch[0], QStringLiteral("o'n3eil"));
    EXPECT_EQ(list->txtSearch[0]->text(), QStringLiteral("O'NEIL"));
    EXPECT_EQ(listedIds(), QStringList{cases::ApostropheName});
    QTest::keyClick(list->txtSearch[0], Qt::Key_Backspace);
    EXPECT_EQ(list->txtSearch[0]->text(), QStringLiteral("O'NEI"));
    // The number boxes take every key.
    QTest::keyClicks(list->txtSearch[2], QStringLiteral("200001b"));
    EXPECT_EQ(list->txtSearch[2]->text(), QStringLiteral("200001b"));
}

TEST_F(PatientListWindow, AnEmptiedBoxKeepsTheListUntilRefresh)
{
    open();
    search(0, QStringLiteral("MA"));
    const QStringList narrowed = listedIds();
    search(0, QString());
    EXPECT_EQ(listedIds(), narrowed);
    EXPECT_FALSE(list->Command1[0]->isEnabled());
    list->Command1_Click(1);  // Refresh: with no text, the current patients
    EXPECT_GT(listedIds().size(), narrowed.size());
}

TEST_F(PatientListWindow, MovingToABoxEmptiesTheOthersWithoutReloading)
{
    open();
    const auto focus = [&](int box, Qt::FocusReason reason) {
        QFocusEvent in(QEvent::FocusIn, reason);
        QApplication::sendEvent(list->txtSearch[size_t(box)], &in);
    };
    const auto texts = [&] {
        return QStringList{list->txtSearch[0]->text(), list->txtSearch[1]->text(), list->txtSearch[2]->text()};
    };
    list->txtSearch[0]->setText(QStringLiteral("O'NEILL"));
    list->txtSearch[1]->setText(QStringLiteral("0000022"));
    list->txtSearch[2]->setText(QStringLiteral("100022"));
    const QStringList listed = listedIds();

    focus(1, Qt::TabFocusReason);
    EXPECT_EQ(texts(), (QStringList{"", "0000022", ""}));
    // The window coming back after a message is no move to a box.
    list->txtSearch[2]->setText(QStringLiteral("100022"));
    focus(2, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(texts(), (QStringList{"", "0000022", "100022"}));
    focus(2, Qt::MouseFocusReason);
    EXPECT_EQ(texts(), (QStringList{"", "", "100022"}));
    // The last-name box empties all three, itself included.
    list->txtSearch[0]->setText(QStringLiteral("O'NEILL"));
    focus(0, Qt::MouseFocusReason);
    EXPECT_EQ(texts(), (QStringList{"", "", ""}));
    EXPECT_EQ(listedIds(), listed);
}

TEST_F(PatientListWindow, RowsAreColouredByAccountStatus)
{
    // A row is drawn in the colour of the legend entry it stands for: open
    // accounts as ordinary text, unbilled closed accounts as the red entry
    // ("Cash Basis Patient", "Self - Pay Patient"), billed ones as the blue.
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    enum Entry { Open, Red, Blue };
    const struct {
        bool outPatients;
        const char* id;
        Entry entry;
        const char* redLegend;
    } cases[] = {
        {false, cases::OpenWardA, Open, "Cash Basis Patient"},          // OKAY
        {false, cases::CashBasis, Red, "Cash Basis Patient"},           // CASH BASIS
        {false, cases::BilledLateCharges, Blue, "Cash Basis Patient"},  // BILLED
        {true, cases::CompanyVisit, Open, "Self - Pay Patient"},
        {true, cases::PersonalVisit, Red, "Self - Pay Patient"},  // SELF PAY
        {true, cases::BilledVisit, Blue, "Self - Pay Patient"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        open(c.outPatients);
        search(2, QString::fromLatin1(c.id));
        ASSERT_EQ(listedIds(), QStringList{c.id});
        list->Label1[1]->ensurePolished();
        list->Label1[2]->ensurePolished();
        EXPECT_EQ(list->Label1[1]->text(), QString::fromLatin1(c.redLegend));
        const QColor red = list->Label1[1]->palette().color(QPalette::WindowText);
        const QColor blue = list->Label1[2]->palette().color(QPalette::WindowText);
        EXPECT_NE(red, windowText);
        EXPECT_NE(blue, windowText);
        const QColor expected = c.entry == Red ? red : c.entry == Blue ? blue : windowText;
        for (int col = 1; col <= 8; ++col) {
            EXPECT_EQ(list->MSHFlexList->cellForeColor(1, col), expected) << col;
            EXPECT_EQ(list->MSHFlexList->cellBackColor(1, col), QColor(255, 255, 255)) << col;
        }
    }
    // Even rows light blue; an OKAY with blanks around it is drawn open,
    // a not-OKAY row with blanks for a billing date is drawn red.
    open();
    search(0, QStringLiteral("MA"));
    auto* grid = list->MSHFlexList;
    EXPECT_EQ(grid->cellBackColor(2, 1), QColor(197, 226, 254));
    EXPECT_EQ(grid->cellBackColor(3, 1), QColor(255, 255, 255));
    grid->setTextMatrix(1, 6, QStringLiteral("  OKAY "));
    grid->setTextMatrix(1, 5, QStringLiteral("12/11/2026 14:00"));
    grid->setTextMatrix(2, 6, QStringLiteral("CASH BASIS"));
    grid->setTextMatrix(2, 5, QStringLiteral("   "));
    list->ColorPatientList();
    EXPECT_EQ(grid->cellForeColor(1, 3), windowText);
    list->Label1[1]->ensurePolished();
    EXPECT_EQ(grid->cellForeColor(2, 3), list->Label1[1]->palette().color(QPalette::WindowText));
}

TEST_F(PatientListWindow, EnteringACellAndClickingChooseThePatient)
{
    open();
    search(0, QStringLiteral("MA"));
    EXPECT_TRUE(list->IdNum().isEmpty());  // only a click sets these
    list->MSHFlexList->setRow(3);          // MALVAR
    EXPECT_EQ(Values().strCurrentIdNum, QStringLiteral("100017"));
    EXPECT_EQ(Values().strCurrentHospNum, QStringLiteral("0000017"));
    EXPECT_EQ(Values().strCurrentPatientType, QStringLiteral("I"));
    EXPECT_EQ(Values().intPrevRow, 3);
    EXPECT_TRUE(list->property("IdNum").toString().isEmpty());

    ASSERT_TRUE(pick(QStringLiteral("100010")));
    EXPECT_EQ(list->property("IdNum").toString(), QStringLiteral("100010"));
    EXPECT_EQ(list->property("HospNum").toString(), QStringLiteral("0000010"));
    EXPECT_EQ(Values().strCurrentIdNum, QStringLiteral("100010"));
    EXPECT_TRUE(script->shown().empty());

    // A reload leaves the properties on the patient last clicked.
    search(0, QStringLiteral("O'NEILL"));
    EXPECT_EQ(list->HospNum(), QStringLiteral("0000010"));
    EXPECT_EQ(Values().strCurrentIdNum, QLatin1String(cases::ApostropheName));
}

TEST_F(PatientListWindow, TheRowShownCurrentIsTheChosenPatient)
{
    // Straight after the load, with nothing clicked, the first row shows
    // selected: it is the chosen patient (the one the ledger prints).
    open();
    const auto first = list->ChosenPatient();
    EXPECT_EQ(first.HospNum, list->MSHFlexList->TextMatrix(1, 1));
    EXPECT_EQ(first.IdNum, list->MSHFlexList->TextMatrix(1, 2));
    EXPECT_FALSE(first.IdNum.isEmpty());
    EXPECT_TRUE(list->IdNum().isEmpty());

    // Moving to a row chooses it; so does a click.
    search(0, QStringLiteral("MA"));
    list->MSHFlexList->setRow(3);  // MALVAR
    EXPECT_EQ(list->ChosenPatient().IdNum, QStringLiteral("100017"));
    EXPECT_EQ(list->ChosenPatient().HospNum, QStringLiteral("0000017"));
    ASSERT_TRUE(pick(QStringLiteral("100010")));
    EXPECT_EQ(list->ChosenPatient().IdNum, QStringLiteral("100010"));

    // An empty list chooses nobody.
    search(0, QStringLiteral("ZZ"));
    EXPECT_TRUE(list->ChosenPatient().IdNum.isEmpty());
    EXPECT_TRUE(list->ChosenPatient().HospNum.isEmpty());
}

TEST_F(PatientListWindow, AClickOnAnEmptyListSaysThereIsNothingToSelect)
{
    open();
    search(0, QStringLiteral("ZZ"));
    script->answer(platform::ui::MsgBoxResult::OK);
    list->MSHFlexList_Click();
    ASSERT_EQ(script->texts(), QStringList{"There Are No Record To Be Selected..."});
    EXPECT_EQ(script->last()->icon, MsgBoxIcon::Information);
    EXPECT_EQ(script->last()->title, QStringLiteral("Message"));
    EXPECT_TRUE(list->IdNum().isEmpty());
}

TEST_F(PatientListWindow, SwitchingTheKindReloadsListRightsAndLegend)
{
    open();
    EXPECT_EQ(list->Label1[1]->text(), QStringLiteral("Cash Basis Patient"));
    EXPECT_TRUE(list->blnAllowCharging());
    list->MSHFlexList->setRow(2);
    // Rights saved meanwhile count from the next load.
    conn().exec(QStringLiteral("UPDATE clinical_area.tbPT_UserRights SET EmployeeRights = '|7|' WHERE EmployeeID = '0001'"));

    list->optPatientType[1]->setChecked(true);
    EXPECT_EQ(list->Label1[1]->text(), QStringLiteral("Self - Pay Patient"));
    EXPECT_FALSE(list->blnAllowCharging());
    EXPECT_TRUE(list->Label7[0]->isEnabledTo(list->Frame3));
    EXPECT_FALSE(list->Label7[3]->isEnabledTo(list->Frame3));
    EXPECT_EQ(Values().strCurrentPatientType, QStringLiteral("O"));
    const QStringList visits = listedIds();
    EXPECT_TRUE(visits.contains(QString::fromLatin1(cases::CompanyVisit)));
    for (const QString& id : visits)
        EXPECT_TRUE(id.endsWith(u'B')) << id.toStdString();
    EXPECT_EQ(Values().strCurrentIdNum, visits.front());  // the first visit, not the row chosen before

    list->optPatientType[0]->setChecked(true);
    EXPECT_EQ(list->Label1[1]->text(), QStringLiteral("Cash Basis Patient"));
    EXPECT_TRUE(listedIds().contains(QString::fromLatin1(cases::OpenWardA)));
    EXPECT_EQ(Values().strCurrentPatientType, QStringLiteral("I"));
}

TEST_F(PatientListWindow, TheLinksShowTheUsersRights)
{
    const struct {
        const char* employee;
        bool links[5];
        bool charging;
    } cases[] = {
        {"0001", {true, true, true, true, true}, true},
        {"0002", {true, true, true, true, true}, true},      // |3|4|6|7|12|13
        {"0003", {false, false, false, false, false}, false},  // |1|2
        {"0004", {false, false, false, true, false}, true},    // |3|8|9|10
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.employee);
        logIn(QString::fromLatin1(c.employee));
        open();
        EXPECT_EQ(list->blnAllowCharging(), c.charging);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(list->Label7[size_t(i)]->isEnabledTo(list->Frame3), c.links[i]) << i;
        EXPECT_TRUE(list->Frame3->isEnabled());
        for (QLabel* l : list->lblProcedures)
            EXPECT_FALSE(l->isEnabledTo(list->Picture1));
    }
    // An empty list takes the three result links away.
    open();
    search(0, QStringLiteral("ZZ"));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(list->Label7[size_t(i)]->isEnabledTo(list->Frame3)) << i;
    EXPECT_TRUE(list->Label7[3]->isEnabledTo(list->Frame3));
}

TEST_F(PatientListWindow, AClickOnALinkRunsItsHandlerOnlyForAUserWithItsRight)
{
    // The links as the user meets them: hovered and clicked with the mouse.
    const auto click = [&](int link) {
        QLabel* l = list->Label7[size_t(link)];
        QTest::mouseMove(l, l->rect().center());
        QTest::mouseClick(l, Qt::LeftButton, {}, l->rect().center());
    };
    const struct {
        const char* employee;
        bool results;   // right 7: "View Results", "View Clinical Results"
        bool charging;  // right 3: "Post Charges"
    } cases[] = {
        {"0001", true, true},
        {"0004", false, true},   // |3|8|9|10
        {"0003", false, false},  // |1|2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.employee);
        logIn(QString::fromLatin1(c.employee));
        open();
        list->show();
        search(2, QString::fromLatin1(cases::OpenWardA));
        script->clearShown();
        chartShown = 0;

        // Hovering an enabled link marks it red with the pointer beside it.
        QLabel* results = list->Label7[0];
        QTest::mouseMove(results, results->rect().center());
        EXPECT_EQ(list->Image2->isVisible(), c.results);

        // "View Results" and "View Clinical Results" open the chart window
        // without waiting for it.
        click(0);
        click(1);
        EXPECT_EQ(chartShown, c.results ? 2 : 0);
        EXPECT_TRUE(script->shown(DialogKind::Modal).empty());

        // "Post Charges" runs the double-click: the chart window, modal.
        if (c.charging)
            script->answerModal(QDialog::Rejected);
        click(3);
        EXPECT_EQ(script->shown(DialogKind::Modal).size(), c.charging ? 1u : 0u);
        EXPECT_TRUE(script->texts().isEmpty());
        list->hide();
    }
}

TEST_F(PatientListWindow, AClosedOrExitedChartResetsItsLinks)
{
    open();
    list->Label7_MouseMove(1);  // link 1 red, the pointer beside it
    for (QLabel* l : list->lblProcedures)
        l->setEnabled(true);

    list->ResetChartLinks(false);  // the chart's Exit
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(list->lblProcedures[size_t(i)]->isEnabledTo(list->Picture1)) << i;
    EXPECT_TRUE(list->lblProcedures[3]->isEnabledTo(list->Picture1));
    EXPECT_TRUE(list->Frame3->isEnabled());

    list->ResetChartLinks(true);  // the chart closed
    EXPECT_TRUE(list->Frame3->isEnabled()) << "the links keep answering for the next patient";
    EXPECT_TRUE(list->Image2->isHidden());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list->Label7[size_t(i)]->property("linkColor").value<QColor>(), QColor(Qt::blue)) << i;
}

TEST_F(PatientListWindow, ASearchThatReachesTheRowLimitSaysSo)
{
    conn().transaction([&] {
        auto master = conn().prepare(QStringLiteral(
            "INSERT INTO patient_data.tbmaster (HospNum, LastName, FirstName, IsWalkIn) VALUES (?, 'ZUNIGA', ?, 0)"));
        auto admission = conn().prepare(QStringLiteral(
            "INSERT INTO patient_data.tbPatient (IdNum, HospNum, AdmDate) VALUES (?, ?, '2026-12-01 08:00:00')"));
        for (int i = 0; i < his::db::clinical_area::RehabMedsRowLimit + 1; ++i) {
            const QString hosp = QStringLiteral("Z%1").arg(i, 6, 10, QLatin1Char('0'));
            master.exec({hosp, QStringLiteral("F%1").arg(i, 4, 10, QLatin1Char('0'))});
            admission.exec({QStringLiteral("9%1").arg(i, 6, 10, QLatin1Char('0')), hosp});
        }
    });
    open();
    search(0, QStringLiteral("Z"));
    // The notice comes with the last row, once the list is read to it.
    EXPECT_TRUE(list->lblRowLimit->isHidden());
    EXPECT_TRUE(list->MSHFlexList->fetchTo(his::db::clinical_area::RehabMedsRowLimit));
    EXPECT_FALSE(list->MSHFlexList->hasMoreRows());
    EXPECT_EQ(list->MSHFlexList->Rows() - 1, his::db::clinical_area::RehabMedsRowLimit);
    EXPECT_FALSE(list->lblRowLimit->isHidden());
    EXPECT_TRUE(list->lblRowLimit->text().startsWith(QStringLiteral("Only the first 1000 patients are listed.")));
    int row = 1;
    while (row < list->MSHFlexList->Rows() && list->MSHFlexList->TextMatrix(row, 1) != QLatin1String("Z000000"))
        ++row;
    EXPECT_EQ(list->MSHFlexList->TextMatrix(row, 4), QStringLiteral("12/01/2026 08:00"));  // the admission date
    EXPECT_EQ(list->MSHFlexList->TextMatrix(row, 5), QString());                           // not billed
    search(0, QStringLiteral("ZAMORA"));
    EXPECT_TRUE(list->lblRowLimit->isHidden());
}

TEST_F(PatientListWindow, TheMainWindowsButtonsFollowTheList)
{
    app::frmPTMenu menu(registry);
    auto* child = new app::frmSearch(nullptr, registry);
    menu.mdiArea->addSubWindow(child);
    for (int b : {1, 3})
        menu.toolbarButton(b)->setEnabled(true);
    child->Form_Load();
    EXPECT_FALSE(menu.toolbarButton(1)->isEnabled());
    EXPECT_FALSE(menu.toolbarButton(3)->isEnabled());

    // A click shows Treatment when the hospital keeps treatment sheets.
    const struct {
        bool resultEntryNew, ptSheet, visible;
    } clicks[] = {{true, false, false}, {false, true, true}, {false, false, false}};
    for (const auto& c : clicks) {
        Values().blnIsAllowPTResultEntryNew = c.resultEntryNew;
        Values().blnIsAllowedPTSheet = c.ptSheet;
        child->MSHFlexList_Click();
        EXPECT_EQ(menu.toolbarButton(9)->isVisible(), c.visible);
    }
    // With nothing listed the click stops after the first step.
    child->txtSearch[0]->setText(QStringLiteral("ZZ"));
    Values().blnIsAllowPTResultEntryNew = true;
    script->answer(platform::ui::MsgBoxResult::OK);  // "There Are No Record To Be Selected..."
    child->MSHFlexList_Click();
    EXPECT_TRUE(menu.toolbarButton(9)->isVisible());

    child->close();
    EXPECT_TRUE(menu.toolbarButton(1)->isEnabled());
    EXPECT_FALSE(menu.toolbarButton(3)->isEnabled());
}

TEST_F(PatientListWindow, TheSplitterMovesThePanelEdgeWhereItIsLetGo)
{
    open();
    list->resize(platform::ui::twipsToPixels(QSize(11880, 7350)));
    const int start = list->panelWidth();
    const int stripLeft = platform::ui::pixelsToTwips(list->imgSplitter->x());
    list->imgSplitter_MouseMove(900);  // no drag yet: nothing moves
    EXPECT_TRUE(list->picSplitter->isHidden());

    list->imgSplitter_MouseDown(60);
    EXPECT_TRUE(list->dragging());
    EXPECT_FALSE(list->picSplitter->isHidden());
    list->imgSplitter_MouseMove(-stripLeft);  // held 500 twips from the left edge
    EXPECT_NEAR(platform::ui::pixelsToTwips(list->picSplitter->x()), 500, 20);
    list->imgSplitter_MouseMove(1500);
    const int bar = platform::ui::pixelsToTwips(list->picSplitter->x());
    EXPECT_NEAR(bar, stripLeft + 1500, 20);

    list->imgSplitter_MouseUp(1500);
    EXPECT_FALSE(list->dragging());
    EXPECT_TRUE(list->picSplitter->isHidden());
    EXPECT_NE(list->panelWidth(), start);
    EXPECT_NEAR(list->panelWidth(), bar - 20, 20);
    EXPECT_NEAR(platform::ui::pixelsToTwips(list->MSHFlexList->x()), list->panelWidth() + 100, 20);
}

} // namespace
