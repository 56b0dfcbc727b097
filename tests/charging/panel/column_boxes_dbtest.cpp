// The panel's boxes whose text is saved stop typing at their column's width,
// and a name the search finds is shown whole, never cut by the box.
#include "panel_support.h"
#include "charging/panel/DoctorPickers.h"
#include "charging/panel/FeeFrame.h"
#include "his/db/demo/DemoCases.h"

#include <QCheckBox>
#include <QTest>

using namespace charging::panel;
using namespace panel_test;
namespace cases = his::db::demo::cases;

namespace {

const QString kWard = QString::fromLatin1(cases::OpenWardC);
const QString kWardPatient = QStringLiteral("0000003");

class ColumnBoxes : public PanelDb {};

struct BoxCase {
    ChargeHostKind kind;
    const char* box;
    int width;  // of the column the box is saved to
};

TEST_F(ColumnBoxes, TypingStopsAtTheColumnsWidth)
{
    const BoxCase boxes[] = {
        {ChargeHostKind::Final, "txtPF", 120},                  // fee doctor, then requesting doctor name
        {ChargeHostKind::ReceivableEntry, "txtPF", 120},
        {ChargeHostKind::Assessment, "txtDoctor", 160},         // the fee row's particular
        {ChargeHostKind::Final, "txtDiagnosisOthers", 200},     // the patient's PT diagnosis, others
        {ChargeHostKind::ReceivableEntry, "txtDiagnosisOthers", 200},
    };
    for (const BoxCase& c : boxes) {
        SCOPED_TRACE(c.box);
        open(c.kind, kWard, kWardPatient);
        host->show();
        if (auto* others = host->findChild<QCheckBox*>(QStringLiteral("chkDiagnosisOthers")))
            others->setChecked(true);  // opens the others box
        QLineEdit* b = box(c.box);
        b->parentWidget()->setEnabled(true);  // the assessment's fee frame opens with a patient
        ASSERT_FALSE(b->isReadOnly());
        b->clear();
        QTest::keyClicks(b, QString(c.width + 7, u'W'));
        EXPECT_EQ(b->text().size(), c.width);
    }
}

TEST_F(ColumnBoxes, ARequestingDoctorTypedByHandStopsAtTheColumn)
{
    open(ChargeHostKind::Final, kWard, kWardPatient);
    host->show();
    box("txtDoctorID")->setText(QStringLiteral("0"));
    int enter = 13;
    panel().doctors().txtDoctorID_KeyPress(enter);
    QTest::keyClicks(box("txtDoctor"), QString(130, u'W'));
    EXPECT_EQ(box("txtDoctor")->text().size(), 120);
}

TEST_F(ColumnBoxes, ANameTheSearchFindsIsShownWholeEvenBeyondTheColumn)
{
    // Three names of 40: "DR. last,first middle" is 126 characters.
    const QString last(40, u'L'), first(40, u'F'), middle(40, u'M');
    conn().exec(QStringLiteral("INSERT INTO build_file.tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Status) "
                               "VALUES ('777', ?, ?, ?, 'A')"),
                {last, first, middle});
    open(ChargeHostKind::ReceivableEntry, kWard, kWardPatient);
    search->SearchMode = true;
    box("txtDoctor")->setText(QStringLiteral("777"));
    panel().doctors().cmdDoctor_Click();
    EXPECT_EQ(box("txtDoctor")->text(), QStringLiteral("DR. ") + last + u',' + first + u' ' + middle);

    // The fee doctor too, and it becomes the requesting doctor whole.
    box("txtPFID")->setText(QStringLiteral("777"));
    panel().fee().cmdPF_Click();
    const QString feeName = last + QStringLiteral(" ,") + first + u' ' + middle;
    EXPECT_EQ(box("txtPF")->text(), feeName);
    box("txtProfFee")->setText(QStringLiteral("500"));
    ASSERT_TRUE(panel().fee().cmdOk_Click());
    EXPECT_EQ(box("txtDoctor")->text(), feeName);

    // Once a name that fits is found again, typing stops at the column.
    box("txtPFID")->setText(QString::fromLatin1(cases::DefaultPhysiatrist));
    panel().fee().cmdPF_Click();
    box("txtPF")->end(false);
    QTest::keyClicks(box("txtPF"), QString(130, u'W'));
    EXPECT_EQ(box("txtPF")->text().size(), 120);
}

} // namespace
