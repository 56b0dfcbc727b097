// The doctor pickers: requesting and referring doctors by code, by name and
// typed by hand, and the cash assessment's physiatrist.
#include "panel_support.h"
#include "charging/panel/DoctorPickers.h"
#include "his/db/demo/DemoCases.h"
#include "shared/ProgramValues.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace charging::panel;
using namespace panel_test;
using shared::Values;
namespace cases = his::db::demo::cases;

namespace {

// The ward admission and its hospital number, shared by the doctor tests.
const QString kWard = QString::fromLatin1(cases::OpenWardC);
const QString kWardPatient = QStringLiteral("0000003");

class Doctors : public PanelDb {};

TEST_F(Doctors, ChartRequestingCodeLooksTheDoctorUpInGivenNameForm)
{
    open(ChargeHostKind::Final, kWard, kWardPatient);
    // A code typed into the Final host's box fills the name in given-name form at once, with no
    // button pressed.
    box("txtDoctorID")->setText(QString::fromLatin1(cases::ApostropheDoctor));
    EXPECT_EQ(box("txtDoctor")->text(), QStringLiteral("DR. FRANCESCA D'ANGELO"));
    // Emptying the code empties the name.
    box("txtDoctorID")->clear();
    EXPECT_EQ(box("txtDoctor")->text(), QString());
}

TEST_F(Doctors, ReceivableButtonSearchesByNameInSurnameCommaForm)
{
    open(ChargeHostKind::ReceivableEntry, kWard, kWardPatient);
    // The search is put in search mode before the button runs, so the typed surname is looked up
    // by name.
    search->SearchMode = true;
    box("txtDoctor")->setText(QStringLiteral("D'ANGELO"));
    panel().doctors().cmdDoctor_Click();
    // A name search gives the surname-comma form and fills the code box with the found doctor's
    // code, 313.
    EXPECT_EQ(box("txtDoctor")->text(), QStringLiteral("DR. D'ANGELO,FRANCESCA REYES"));
    EXPECT_EQ(box("txtDoctorID")->text(), QStringLiteral("313"));
    // This window's code box has no change handler: emptying it keeps the name.
    box("txtDoctorID")->clear();
    EXPECT_EQ(box("txtDoctor")->text(), QStringLiteral("DR. D'ANGELO,FRANCESCA REYES"));
}

TEST_F(Doctors, ReferringDoctorByCode)
{
    // Both hosts look the referring doctor up by code and keep the typed code after the button.
    for (ChargeHostKind kind : {ChargeHostKind::Final, ChargeHostKind::ReceivableEntry}) {
        open(kind, kWard, kWardPatient);
        box("txtReferringDocID")->setText(QStringLiteral("301"));
        panel().doctors().cmdReferring_Click();
        EXPECT_EQ(box("txtReferringDoc")->text(), QStringLiteral("DR. BENJAMIN LACSON"));
        EXPECT_EQ(box("txtReferringDocID")->text(), QStringLiteral("301"));
    }
}

TEST_F(Doctors, CodeZeroOpensTheNameBoxAndAnApostropheStaysAsTyped)
{
    open(ChargeHostKind::Final, kWard, kWardPatient);
    // The window is shown so that the key clicks below reach a visible widget.
    host->show();
    EXPECT_TRUE(box("txtDoctor")->isReadOnly());
    box("txtDoctorID")->setText(QStringLiteral("0"));
    // 13 is the carriage-return key code, sent here as Enter on the code box.
    int enter = 13;
    panel().doctors().txtDoctorID_KeyPress(enter);
    // Code "0" with Enter makes the name box editable for a hand-typed name and keeps "0" as the
    // code.
    EXPECT_FALSE(box("txtDoctor")->isReadOnly());
    EXPECT_EQ(box("txtDoctorID")->text(), QStringLiteral("0"));
    QTest::keyClicks(box("txtDoctor"), QStringLiteral("DR. O'HARA"));
    EXPECT_EQ(box("txtDoctor")->text(), QStringLiteral("DR. O'HARA"));
}

TEST_F(Doctors, PhysiatristSearchAndAHandTypedNameNeverKeepsTheFoundCode)
{
    open(ChargeHostKind::Assessment, kWard, kWardPatient);
    // The Assessment host has a txtInfo(1) box for the physiatrist and no referring-doctor box.
    ASSERT_NE(box("txtInfo(1)"), nullptr);
    EXPECT_EQ(host->findChild<QLineEdit*>(QStringLiteral("txtReferringDocID")), nullptr);
    box("txtInfo(1)")->setText(QStringLiteral("295"));
    panel().doctors().cmdDoctor_Click();
    EXPECT_EQ(box("txtInfo(1)")->text(), QStringLiteral("MAGSAYSAY ,LEONORA UY"));
    // The search also sets the program-wide strDoctorCode, which PhysiatristCode() reports.
    EXPECT_EQ(Values().strDoctorCode, QStringLiteral("295"));
    EXPECT_EQ(panel().doctors().PhysiatristCode(), QStringLiteral("295"));

    // The user types over the name: it is no longer doctor 295's.
    box("txtInfo(1)")->selectAll();
    // Typing over the whole name sets PhysiatristCode() back to "0", so the hand-typed name
    // carries no doctor code.
    QTest::keyClicks(box("txtInfo(1)"), QStringLiteral("DR. WALK-IN"));
    EXPECT_EQ(panel().doctors().PhysiatristCode(), QStringLiteral("0"));
}

TEST(DoctorNameForms, ThreeForms)
{
    // Surname, given name and middle name are spread across three forms: given-name form "DR.
    // given surname", surname-comma form "DR. surname,given middle", and fee form "surname ,given
    // middle" with no title.
    const his::components::DoctorItem d{QStringLiteral("313"), QStringLiteral("D'ANGELO"), QStringLiteral("FRANCESCA"),
                                        QStringLiteral("REYES")};
    EXPECT_EQ(DoctorPickers::GivenNameForm(d), QStringLiteral("DR. FRANCESCA D'ANGELO"));
    EXPECT_EQ(DoctorPickers::SurnameCommaForm(d), QStringLiteral("DR. D'ANGELO,FRANCESCA REYES"));
    EXPECT_EQ(DoctorPickers::FeeForm(d), QStringLiteral("D'ANGELO ,FRANCESCA REYES"));
}

} // namespace
