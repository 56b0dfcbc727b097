/*
 * Builds the fixture that the patient-list database tests run on. SetUp points the program's
 * shared values at the test connection, logs employee 0001 in, fills the window registry and swaps
 * frmFinal for a dialog that counts each time it is made; TearDown undoes this before the base
 * teardown. A test calls open to make and load a fresh frmSearch, then drives it through search,
 * pick and listedIds. Those three read or act on the grid's column 2 from row 1 down, past the
 * header row.
 */
#include "app/WindowList.h"
#include "patientlist_support.h"

#include "his/components/CurrentUser.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/rehab/clsRehabilitation.h"

#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace patientlist_test {

void PatientListDb::SetUp()
{
    testkit::DbTest::SetUp();
    // Values and rehabilitation state are shared program-wide, so they are cleared before this
    // test points them at its own connection and user.
    shared::ResetValues();
    shared::ResetRehabilitation();
    auto& v = shared::Values();
    v.cnSQL = &conn();
    v.cnLog = &conn();
    logIn(QStringLiteral("0001"));
    app::RegisterWindows(registry);
    // The chart window's stand-in: three pages, its own load choosing the last.
    registry.add(QStringLiteral("frmFinal"), QStringLiteral("Clinical Procedures"), [this](QWidget* parent) {
        ++chartShown;
        auto* chart = new QDialog(parent);
        auto* tabs = new QTabWidget(chart);
        tabs->setObjectName(QStringLiteral("tabSSTab1"));
        for (const char* page : {"Results", "Profile", "Charges"})
            tabs->addTab(new QWidget(tabs), QString::fromLatin1(page));
        // The dialog opens on page index 2, "Charges", the last of the three pages.
        tabs->setCurrentIndex(2);
        (new QVBoxLayout(chart))->addWidget(tabs);
        return chart;
    });
    script = std::make_unique<platform::ui::DialogScript>();
}

void PatientListDb::TearDown()
{
    // The list goes first, before the values and user it was loaded with are reset.
    list.reset();
    script.reset();
    shared::ResetValues();
    shared::ResetRehabilitation();
    user.reset();
    testkit::DbTest::TearDown();
}

void PatientListDb::logIn(const QString& employee)
{
    user = std::make_unique<his::components::CurrentUser>(conn());
    user->PasswordDeptCode = QStringLiteral("24");
    // A refused login records a failure but does not stop the test, so the user is still installed
    // below.
    if (user->LogIn(employee, testkit::TestDatabase::demoOptions().loginPassword)
        != his::components::CurrentUser::LoginResult::Accepted)
        ADD_FAILURE() << "cannot log " << employee.toStdString() << " in";
    shared::Values().objCurrentUser = user.get();
    shared::Values().strCurrentEmployeeCode = employee;
}

app::frmSearch& PatientListDb::open(bool outPatients)
{
    // Each call replaces any earlier list, so a loop over cases gets a freshly loaded window each
    // time.
    list = std::make_unique<app::frmSearch>(nullptr, registry);
    list->Form_Load();
    if (outPatients)
        list->optPatientType[1]->setChecked(true);
    return *list;
}

QStringList PatientListDb::listedIds() const
{
    QStringList out;
    const auto* grid = list->MSHFlexList;
    // Row 0 is the header; rows whose column 2 is empty are left out.
    for (int r = 1; r < grid->Rows(); ++r)
        if (!grid->TextMatrix(r, 2).isEmpty())
            out << grid->TextMatrix(r, 2);
    return out;
}

bool PatientListDb::pick(const QString& idNum)
{
    auto* grid = list->MSHFlexList;
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, 2) == idNum) {
            // The row is made current before the click so the click acts on it; only the first
            // matching row is used.
            grid->setRow(r);
            list->MSHFlexList_Click();
            return true;
        }
    return false;
}

// The whole text is set at once: box 0 is the last name, 1 the hospital number, 2 the admission
// number.
void PatientListDb::search(int box, const QString& text) { list->txtSearch[size_t(box)]->setText(text); }

} // namespace patientlist_test
