// The precautions of a patient pasted with a NUL in them, as a user pastes
// and saves them in Precaution > Edit: the box takes the text without the
// NUL and the save keeps all of it, in the history record, the audit trail
// and the user's log. A text the program puts into the box with a NUL and an
// escape in it (as the database once held it) is held without them, and the
// save keeps what the box holds.
#include "chart_support.h"

#include "charging/chart/frmPrecautions.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/patient_data/Precautions.h"
#include "platform/ui/TextBox.h"
#include "shared/ProgramValues.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace chart_test {
namespace {

using charging::chart::frmPrecautions;
using platform::ui::MsgBoxResult;
using shared::Values;
namespace cases = his::db::demo::cases;
namespace pd = his::db::patient_data;

const QString kAskToSave = QStringLiteral("You are about to save the changes made. Do you want to continue?");
const QString kSaved = QStringLiteral("Successfully updated precautions for the patient.");

class PrecautionsPaste : public ChartDb {
protected:
    // The dialog shown for the admission, Edit pressed.
    frmPrecautions& editing()
    {
        m_dialog = std::make_unique<frmPrecautions>();
        m_dialog->setIdNum(id);
        m_dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
        QTest::mouseClick(m_dialog->cmdBtn[1], Qt::LeftButton);
        EXPECT_FALSE(m_dialog->txtPrecautions->isReadOnly());
        return *m_dialog;
    }
    // Save pressed, the question answered Yes and the access code of 0002
    // taken.
    void save(frmPrecautions& d)
    {
        script->clearShown();
        script->answer(MsgBoxResult::Yes);
        script->answerModal([](QDialog&) {
            Values().strValidatedUserID = QStringLiteral("0002");
            return int(QDialog::Accepted);
        });
        script->answer(MsgBoxResult::OK);
        QTest::mouseClick(d.cmdBtn[1], Qt::LeftButton);
    }
    int auditRows() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail")).toInt(); }
    QString lastAuditRemark()
    {
        return conn()
            .scalar(QStringLiteral("SELECT Remarks FROM clinical_area.tbPT_AuditTrail WHERE AuditID = "
                                   "(SELECT MAX(AuditID) FROM clinical_area.tbPT_AuditTrail)"))
            .toString();
    }
    void TearDown() override
    {
        m_dialog.reset();
        QApplication::clipboard()->clear();
        ChartDb::TearDown();
    }

    const QString id = QString::fromLatin1(cases::OpenWardA);
    std::unique_ptr<frmPrecautions> m_dialog;
};

TEST_F(PrecautionsPaste, APasteWithANulIsTakenWithoutItAndSavedWhole)
{
    const QString pasted = QStringLiteral("No heat on left arm.") + QChar(0) + QStringLiteral(" Patient is diabetic; check skin daily.");
    const QString typable = QStringLiteral("No heat on left arm. Patient is diabetic; check skin daily.");
    frmPrecautions& d = editing();
    d.txtPrecautions->selectAll();
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(d.txtPrecautions, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(d.txtPrecautions->toPlainText(), typable);
    EXPECT_EQ(d.txtPrecautions->toPlainText().size(), 59);

    const int audit = auditRows();
    save(d);
    EXPECT_EQ(script->texts(), (QStringList{kAskToSave, kSaved}));
    EXPECT_EQ(pd::GetPrecaution(conn(), id), typable);
    EXPECT_EQ(auditRows(), audit + 1);
    EXPECT_EQ(lastAuditRemark(), QStringLiteral("UPDATE PRECAUTIONS OF ") + id + QStringLiteral(": ") + typable);
    EXPECT_TRUE(logRemarks().endsWith(QStringLiteral("UPDATE PRECAUTIONS: ") + typable)) << logRemarks().toStdString();
}

TEST_F(PrecautionsPaste, ATextTheProgramPutsInTheBoxIsHeldAndSavedWithoutWhatNoBoxTakes)
{
    frmPrecautions& d = editing();
    d.txtPrecautions->setPlainText(QStringLiteral("No heat on left arm.") + QChar(0) + QStringLiteral(" Patient is diabetic.")
                                   + QChar(0x1B));
    const QString held = QStringLiteral("No heat on left arm. Patient is diabetic.");
    EXPECT_EQ(platform::ui::HeldText(*d.txtPrecautions), held);
    const int audit = auditRows();
    save(d);
    EXPECT_EQ(script->texts(), (QStringList{kAskToSave, kSaved}));
    EXPECT_EQ(pd::GetPrecaution(conn(), id), held);
    EXPECT_EQ(auditRows(), audit + 1);
    EXPECT_EQ(lastAuditRemark(), QStringLiteral("UPDATE PRECAUTIONS OF ") + id + QStringLiteral(": ") + held);
}

} // namespace
} // namespace chart_test
