// Every grid of every window, opened on the test hospital as its opener opens
// it, and of the windows its first steps open, takes one Enter, or one Esc,
// on its first row, on every page of the window's tabs. The user answers every
// box with its default button (Enter again, on a Yes) and closes every window
// the key opens. One Enter asks at most one question and saves at most once;
// where the window listens to the grid's keys, Enter is the window's act
// alone: no button of the window is pressed by it. Esc is the window's own:
// it acts on no row, so it shows nothing of one and saves nothing.
#include "every_window_support.h"

#include "his/db/Connection.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "testkit/AnyMessage.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

namespace {

using every_window::EveryWindow;
using every_window::everyPage;
using every_window::KeyOutcomeWatch;
using platform::ui::DialogKind;
using platform::ui::DialogRecord;
using platform::ui::DialogScript;
using platform::ui::FlexGrid;
using platform::ui::MsgBoxButtons;

bool isQuestion(const DialogRecord& r) { return r.kind == DialogKind::Message && r.buttons != MsgBoxButtons::OKOnly; }

QString describe(const DialogRecord& r)
{
    switch (r.kind) {
    case DialogKind::Message:
        return (isQuestion(r) ? QStringLiteral("question \"") : QStringLiteral("message \"")) + r.text + u'"';
    case DialogKind::Input:
        return QStringLiteral("input \"") + r.text + u'"';
    case DialogKind::SaveFile:
        return QStringLiteral("save dialog \"") + r.title + u'"';
    case DialogKind::Modal:
        return QStringLiteral("window ") + r.text;
    }
    return {};
}

// What one key in a grid came to.
struct Outcome {
    QStringList shown;
    int questions = 0;
    std::set<size_t> saves;
    QStringList buttonsPressed;
};

class KeyPresser {
public:
    KeyPresser(Qt::Key key, his::db::Connection& conn, QStringList& faults, QStringList& heard)
        : m_key(key), m_conn(conn), m_faults(faults), m_heard(heard)
    {
    }

    // Every grid of the shown window with a row to act on, on every page.
    void visitWindow(QWidget& window, const QString& name)
    {
        if (!window.isVisible())
            return;
        std::set<const FlexGrid*> pressed;
        everyPage(window, [&] {
            for (FlexGrid* grid : window.findChildren<FlexGrid*>()) {
                // Esc closed it: the next grid has it again.
                if (!window.isVisible() && m_key == Qt::Key_Escape)
                    window.show();
                if (!window.isVisible())
                    return;
                if (pressed.count(grid) || !grid->isVisible() || !grid->isEnabled()
                    || grid->Rows() <= grid->FixedRows())
                    continue;
                pressed.insert(grid);
                press(window, name, *grid);
            }
        });
    }

private:
    void press(QWidget& window, const QString& name, FlexGrid& grid)
    {
        const QString where = name + u'.' + grid.objectName();
        const bool heard = grid.actsOn(platform::ui::GridKey::Enter);
        if (heard)
            m_heard << where;
        grid.setRow(grid.FixedRows());
        grid.setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();

        Outcome outcome;
        DialogScript script;
        testkit::AnyMessage userAnswersEveryBoxWithItsDefault;
        {
            const KeyOutcomeWatch watch(m_conn, window, script);
            QTest::keyClick(&grid, m_key);
            QApplication::processEvents();
            outcome.saves = watch.saves();
            outcome.buttonsPressed = watch.buttonsPressed();
        }

        for (const DialogRecord& r : script.shown()) {
            outcome.shown << describe(r);
            outcome.questions += isQuestion(r) ? 1 : 0;
        }
        QStringList problems;
        if (outcome.questions > 1)
            problems << QStringLiteral("%1 questions").arg(outcome.questions);
        if (outcome.saves.size() > 1)
            problems << QStringLiteral("%1 saves").arg(outcome.saves.size());
        if (heard && !outcome.buttonsPressed.isEmpty())
            problems << QStringLiteral("pressed ") + outcome.buttonsPressed.join(QStringLiteral(", "));
        if (m_key == Qt::Key_Escape && heard && !outcome.shown.isEmpty())
            problems << QStringLiteral("acted on the row");
        if (m_key == Qt::Key_Escape && !outcome.saves.empty())
            problems << QStringLiteral("saved");
        if (!problems.isEmpty())
            m_faults << where + QStringLiteral(": ") + problems.join(QStringLiteral(", ")) + QStringLiteral(" (shown: ")
                            + outcome.shown.join(QStringLiteral("; ")) + u')';
    }

    Qt::Key m_key;
    his::db::Connection& m_conn;
    QStringList& m_faults;
    QStringList& m_heard;
};

// The grids whose window acts on Enter in them, each as "window.grid".
const char* const kGridsActingOnEnter[] = {
    "frmListCharges.mshflexList", "frmReceivableCharges.mshflexList", "frmListRequest.grdRequest",
    "frmListReferral.grdRequest", "frmList.mshflexList(0)", "frmCashWalkIn.MSHFlexCash",
    "frmSearchPatient.MSHFlexCash", "frmPTList.MSHFlexPTList", "frmResultEntry.MSHFlexPTList",
    "frmBuildPTNotes.grdTable", "frmPTModalities.grdUsers", "frmPTModalities_Inquiry.grdUsers",
    "frmSoftGoods.grdUsers", "frmSoftGoods_Inquiry.grdUsers", "frmGym.grdUsers", "frmGym_Inquiry.grdUsers",
    "frmUserRights.grdUsers", "frmICDCodeSearch.grdCodes", "frmSearcher.grdDispWindow",
};

class EveryGrid : public EveryWindow {
protected:
    void pressInEveryGrid(Qt::Key key)
    {
        QStringList faults, heard;
        KeyPresser presser(key, conn(), faults, heard);
        forEachWindow([&](QWidget& window, const QString& name) { presser.visitWindow(window, name); },
                      [&](QDialog& dialog) { presser.visitWindow(dialog, dialog.objectName()); });
        EXPECT_EQ(faults.join(u'\n').toStdString(), "");

        // Every window that acts on Enter in a grid was reached with a row to act on.
        QStringList missed;
        for (const char* grid : kGridsActingOnEnter)
            if (!heard.contains(QLatin1String(grid)))
                missed << QLatin1String(grid);
        EXPECT_EQ(missed.join(u'\n').toStdString(), "");
    }
};

TEST_F(EveryGrid, OneEnterIsOneActWithOneQuestionAndOneSaveAtMost) { pressInEveryGrid(Qt::Key_Return); }

TEST_F(EveryGrid, EscIsTheWindowsOwnAndActsOnNoRow) { pressInEveryGrid(Qt::Key_Escape); }

} // namespace
