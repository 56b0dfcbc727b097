// The diagnosis-code search the chart window's F10 shows: the diagnosis
// catalogue, read only, narrowed by a code or by words in any case and
// order; a chosen row is its answer, and a failed read is told.
#include "his/components/ICDCodeSearch.h"
#include "his/components/frmICDCodeSearch.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "testkit/TestDatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using his::components::frmICDCodeSearch;
using his::components::ICDCodeSearch;
using platform::ui::DialogScript;
using platform::ui::MsgBoxResult;

namespace {

// Row 0 of the grid is its header, so the loop starts at row 1. Column 2 holds the diagnosis text,
// which gives the names in display order.
QStringList listed(const frmICDCodeSearch& w)
{
    QStringList out;
    for (int r = 1; r < w.grdCodes->Rows(); ++r)
        out << w.grdCodes->TextMatrix(r, 2);
    return out;
}

class DiagnosisCodeSearch : public testkit::DbTest {
protected:
    // The code is looked up from the catalogue, so the test does not depend on fixed code values.
    QString codeOf(const QString& diagnosis)
    {
        return conn()
            .scalar(QStringLiteral("SELECT Code FROM clinical_area.tbcoPTDiagnosis WHERE Diagnosis = ?"), {diagnosis})
            .toString();
    }
    // Dialogs and message boxes shown by the code under test are answered in the order they are
    // queued here.
    DialogScript script;
};

TEST_F(DiagnosisCodeSearch, TheCatalogueIsNarrowedByACodeOrByWords)
{
    // At opening the grid holds every catalogue row plus its header row, so Rows() - 1 must equal
    // this count.
    const long long all = conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbcoPTDiagnosis")).toLongLong();
    const QString plantar = codeOf(QStringLiteral("PLANTAR FASCIITIS"));
    // The search is trimmed and ignores case, and extra blanks between words still match. "knee"
    // is found anywhere in the text, and the apostrophe is taken literally. A code finds its own
    // diagnosis, and an inactive row is still listed. "50%" finds nothing, so the percent sign
    // does not act as a wildcard.
    const struct {
        QString typed;
        QStringList expected;  // in code order
    } cases[] = {
        {QStringLiteral("palsy"), {QStringLiteral("BELL'S PALSY"), QStringLiteral("CEREBRAL PALSY")}},
        {QStringLiteral(" Total   knee "), {QStringLiteral("STATUS POST TOTAL KNEE REPLACEMENT")}},
        {QStringLiteral("knee"), {QStringLiteral("KNEE OSTEOARTHRITIS"), QStringLiteral("STATUS POST TOTAL KNEE REPLACEMENT")}},
        {QStringLiteral("bell's"), {QStringLiteral("BELL'S PALSY")}},
        {plantar, {QStringLiteral("PLANTAR FASCIITIS")}},
        {QStringLiteral("late effects"), {QStringLiteral("POLIOMYELITIS, LATE EFFECTS")}},  // inactive, still shown
        {QStringLiteral("50%"), {}},
    };
    bool shown = false;
    script.answerModal([&](QDialog& d) {
        auto& w = dynamic_cast<frmICDCodeSearch&>(d);
        shown = true;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Diagnosis Code Search"));
        EXPECT_EQ(w.grdCodes->Rows() - 1, all) << "the whole catalogue at opening";
        for (const auto& c : cases) {
            // Setting the text is enough to refilter the grid; no key or button is pressed.
            w.txtSearch->setText(c.typed);
            EXPECT_EQ(listed(w), c.expected) << c.typed.toStdString();
        }
        // Enter in the search box chooses the first row listed.
        w.txtSearch->setText(QStringLiteral("carpal"));
        // With "carpal" typed, the first listed row is carpal tunnel syndrome, and its code
        // becomes the search's ChosenCode.
        QTest::keyClick(w.txtSearch, Qt::Key_Return);
        return w.result();
    });
    ICDCodeSearch search;
    search.setActiveConnection(&conn());
    // ValidateICDCode shows the dialog, which the queued answer runs, and returns true because a
    // row was chosen.
    EXPECT_TRUE(search.ValidateICDCode());
    EXPECT_TRUE(shown);
    EXPECT_EQ(search.ChosenCode(), codeOf(QStringLiteral("CARPAL TUNNEL SYNDROME")));

    // Closed without a choice: false.
    script.answerModal([](QDialog& d) {
        dynamic_cast<frmICDCodeSearch&>(d).cmdClose->click();
        return int(QDialog::Rejected);
    });
    // Closing without a choice returns false and clears the code chosen on the previous call.
    EXPECT_FALSE(search.ValidateICDCode());
    EXPECT_EQ(search.ChosenCode(), QString());
    // Both queued modal answers were used, one for each ValidateICDCode call.
    EXPECT_EQ(script.remaining(), 0);
}

TEST_F(DiagnosisCodeSearch, AFailedReadIsToldAndTheListKeepsWhatItShowed)
{
    // The window is built directly, so the modal answer can reach its grid and search box.
    frmICDCodeSearch w(conn());
    script.answerModal([&](QDialog&) {
        EXPECT_GT(w.grdCodes->Rows(), 2);
        // Renaming the table while the window is open makes the next read fail.
        conn().exec(QStringLiteral("ALTER TABLE clinical_area.tbcoPTDiagnosis RENAME TO tbcoPTDiagnosisGone"));
        // This OK answers the error message box that the failing refilter must show.
        script.answer(MsgBoxResult::OK);
        w.txtSearch->setText(QStringLiteral("palsy"));
        EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("The diagnosis codes could not be read.")))
            << script.lastText().toStdString();
        // Before the failure the grid held more than two rows. "palsy" alone would leave two rows
        // plus the header, so more than three rows means the earlier list was neither replaced nor
        // emptied.
        EXPECT_GT(w.grdCodes->Rows(), 3) << "the list keeps what it showed";
        return int(QDialog::Rejected);
    });
    // showModal opens the window, and the queued answer above acts in it while it is open.
    platform::ui::showModal(w);
    EXPECT_EQ(script.remaining(), 0);
}

TEST_F(DiagnosisCodeSearch, WithoutAConnectionItSaysSo)
{
    ICDCodeSearch search;
    // No connection was set, so ValidateICDCode must report it in a message box, answered OK here,
    // and return false.
    script.answer(MsgBoxResult::OK);
    EXPECT_FALSE(search.ValidateICDCode());
    EXPECT_TRUE(script.lastText().contains(QStringLiteral("not connected")));
}

} // namespace
