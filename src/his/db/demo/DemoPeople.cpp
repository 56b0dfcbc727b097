// Employees with their rights, the rights catalogue, therapists and doctors.
#include "his/db/demo/DemoBuilder.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/Rights.h"
#include "his/db/procedures/password/UserIds.h"

namespace his::db::demo::detail {

// Builds the staff side of the demo: the fixed employees with their rights strings, the program's
// rights catalogue, the therapists and the doctors. BuildPeople runs employees, therapists and
// doctors in that order. Each step writes its table through an Inserter and keeps the people in
// Demo's employees, therapists or doctors list. In buildEmployees the rights string decides the
// path: a null one skips the rights and build-log rows, while an empty one still gets them.
std::vector<Employee> DemoEmployees()
{
    // Every employee shares this department code except the other-department one, which gets "12".
    const QString dept = QStringLiteral("24");
    // Rights are pipe-led code lists such as "|3|4". NoRightsMember has an empty but non-null
    // string and so still gets a saved rights row. OtherDeptEmployee and NoSavedRightsMember have
    // null strings and get none. The trailing false marks InactiveEmployee as inactive.
    return {
        {cases::ChiefTherapist, QStringLiteral("REYES"), QStringLiteral("ANA MARIE"), QStringLiteral("LOPEZ"),
         QStringLiteral("CHIEF THERAPIST"), QStringLiteral("|1|2|3|4|6|7|8|9|10|11|12|13"), dept},
        {cases::StaffTherapist, QStringLiteral("BAUTISTA"), QStringLiteral("CARLO"), QStringLiteral("DIZON"),
         QStringLiteral("PHYSICAL THERAPIST"), QStringLiteral("|3|4|6|7|12|13"), dept},
        {cases::AssessmentClerk, QStringLiteral("VILLANUEVA"), QStringLiteral("GRACE"), QStringLiteral("SORIANO"),
         QStringLiteral("ASSESSMENT CLERK"), QStringLiteral("|1|2"), dept},
        {cases::ChargeClerk, QStringLiteral("MENDOZA"), QStringLiteral("JOEL"), QStringLiteral("PASCUAL"),
         QStringLiteral("CHARGE CLERK"), QStringLiteral("|3|8|9|10"), dept},
        {cases::NoRightsMember, QStringLiteral("TORRES"), QStringLiteral("LIZA"), QString(),
         QStringLiteral("REHABILITATION AIDE"), QStringLiteral(""), dept},
        {cases::InactiveEmployee, QStringLiteral("AQUINO"), QStringLiteral("RAMON"), QStringLiteral("CRUZ"),
         QStringLiteral("PHYSICAL THERAPIST"), QStringLiteral("|3|4"), dept, false},
        {cases::OtherDeptEmployee, QStringLiteral("NAVARRO"), QStringLiteral("PAOLO"), QStringLiteral("GARCIA"),
         QStringLiteral("LABORATORY AIDE"), QString(), QStringLiteral("12")},
        // A new member of the department whose rights were never saved.
        {cases::NoSavedRightsMember, QStringLiteral("O'NEIL"), QStringLiteral("MARIA"), QStringLiteral("SANTOS"),
         QStringLiteral("PHYSICAL THERAPIST"), QString(), dept},
    };
}

namespace {

void buildEmployees(Demo& d)
{
    Connection& c = d.conn;
    // Kept in Demo before any row is written, so later parts can look the employees up.
    d.employees = DemoEmployees();

    Inserter main(c, QStringLiteral("password.tbpasswordmain"),
                  {QStringLiteral("employeeid"), QStringLiteral("Lastname"), QStringLiteral("Firstname"),
                   QStringLiteral("Middlename"), QStringLiteral("Position"), QStringLiteral("PasswordHash"),
                   QStringLiteral("AccessCodeHash"), QStringLiteral("Status")});
    Inserter depts(c, QStringLiteral("password.tbPasswordDept"), {QStringLiteral("employeeid"), QStringLiteral("DeptCode")});
    Inserter rights(c, QStringLiteral("clinical_area.tbPT_UserRights"),
                    {QStringLiteral("EmployeeID"), QStringLiteral("EmployeeRights"), QStringLiteral("UpdatedBy"),
                     QStringLiteral("UpdatedAt")});
    Inserter buildLog(c, QStringLiteral("build_file.tbBuildUpdateLog"),
                      {QStringLiteral("LogID"), QStringLiteral("EmployeeID"), QStringLiteral("DeptCode"),
                       QStringLiteral("Remarks"), QStringLiteral("TransDate")});
    // One timestamp, 30 days before today at 09:15, serves every rights row and its log entry.
    const QDateTime rightsSaved = at(d.today.addDays(-30), 9, 15);
    for (const Employee& e : d.employees) {
        main.add({e.id, e.last, e.first, textOrNull(e.middle), e.position, d.passwordHash, d.accessCodeHash,
                  e.active ? QStringLiteral("A") : QStringLiteral("I")});
        depts.add({e.id, e.dept});
        if (e.rights.isNull())
            continue; // not a user of this program
        // The chief therapist is recorded as the one who saved every employee's rights, the
        // chief's own included.
        rights.add({e.id, e.rights, QString::fromLatin1(cases::ChiefTherapist), rightsSaved});
        // Each saved rights row gets one build-log entry, with an id from the BUILDLOG counter and
        // remarks naming the employee.
        buildLog.add({d.take(QStringLiteral("build_file"), QStringLiteral("BUILDLOG")), QString::fromLatin1(cases::ChiefTherapist),
                      QStringLiteral("PT"), QStringLiteral("SAVE/EDIT USER RIGHTS; EMPLOYEEID:") + e.id, rightsSaved});
    }
    main.finish();
    // KeyUserIds runs after the main table's inserter is finished and before the department,
    // rights and log inserters are.
    password::KeyUserIds(c);
    depts.finish();
    rights.finish();
    buildLog.finish();

    // The rights catalogue: the codes the program reads, and one retired code.
    const QStringList descriptions = clinical_area::ProgramRights() + QStringList{QStringLiteral("Treatment Sheet (retired)")};
    Inserter catalogue(c, QStringLiteral("clinical_area.tbPT_UserSettings"),
                       {QStringLiteral("ItemID"), QStringLiteral("Description"), QStringLiteral("Status")});
    for (int i = 0; i < descriptions.size(); ++i)
        catalogue.add({QString::number(i + 1), descriptions[i], i < clinical_area::ProgramRights().size() ? QStringLiteral("A") : QStringLiteral("I")});
    catalogue.finish();
}

void buildTherapists(Demo& d)
{
    struct Row {
        const char *last, *first, *middle, *title;
        bool active;
    };
    // Besides ordinary rows, this covers an active therapist whose middle name is null, one with
    // an empty title and one inactive therapist.
    const Row rows[] = {
        {"SALAZAR", "MARICEL", "RAMOS", "PTRP", true},
        {"DELA ROSA", "JOHN PAUL", "SANTOS", "PTRP", true},
        {"FLORES", "KRISTINE", nullptr, "PTRP", true}, // an old row without middle name
        {"CASTILLO", "MARK ANTHONY", "LIM", "", true}, // no title
        {"GONZAGA", "ELAINE", "TAN", "PTRP", true},
        {"RIVERA", "NOEL", "BUENO", "PTRP", true},
        {"SIMBULAN", "ROWENA", "DIAZ", "PTRP", false},
    };
    Inserter ins(d.conn, QStringLiteral("clinical_area.tbcoPTTechnician"),
                 {QStringLiteral("Code"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                  QStringLiteral("MiddleName"), QStringLiteral("Title"), QStringLiteral("Status")});
    for (const Row& r : rows) {
        // Codes come from the TECHNICIAN counter, padded to three digits.
        Therapist t{pad(d.take(QStringLiteral("clinical_area"), QStringLiteral("TECHNICIAN")), 3),
                    QString::fromLatin1(r.last), QString::fromLatin1(r.first),
                    r.middle ? QString::fromLatin1(r.middle) : QString(), QString::fromLatin1(r.title), r.active};
        ins.add({t.code, t.last, t.first, textOrNull(t.middle), nn(t.title), t.active ? QStringLiteral("A") : QStringLiteral("I")});
        d.therapists.push_back(t);
    }
    ins.finish();
}

void buildDoctors(Demo& d)
{
    // Six specialists take their ids from DemoCases.h. The rest are of type GENERAL with literal
    // ids, except the apostrophe case, which uses a case id. The doctor with no middle name keeps
    // it null through textOrNull.
    d.doctors = {
        {cases::DefaultPhysiatrist, QStringLiteral("MAGSAYSAY"), QStringLiteral("LEONORA"), QStringLiteral("UY"),
         QStringLiteral("PHYSIATRIST")},
        {cases::SecondPhysiatrist, QStringLiteral("ESPIRITU"), QStringLiteral("RAFAEL"), QStringLiteral("CO"),
         QStringLiteral("PHYSIATRIST")},
        {cases::Cardiologist, QStringLiteral("LACSON"), QStringLiteral("BENJAMIN"), QStringLiteral("ORTIZ"),
         QStringLiteral("CARDIOLOGIST")},
        {cases::Radiologist, QStringLiteral("PANGILINAN"), QStringLiteral("CORAZON"), QStringLiteral("VELASCO"),
         QStringLiteral("RADIOLOGIST")},
        {cases::Sonologist, QStringLiteral("DIMAGIBA"), QStringLiteral("TERESITA"), QStringLiteral("YAP"),
         QStringLiteral("SONOLOGIST")},
        {cases::Pathologist, QStringLiteral("MACARAEG"), QStringLiteral("ERNESTO"), QStringLiteral("SY"),
         QStringLiteral("PATHOLOGIST")},
        {QStringLiteral("310"), QStringLiteral("ABELLA"), QStringLiteral("MARIO"), QStringLiteral("CRUZ"),
         QStringLiteral("GENERAL")},
        {QStringLiteral("311"), QStringLiteral("BERNARDO"), QStringLiteral("LUZ"), QString(), QStringLiteral("GENERAL")},
        {QStringLiteral("312"), QStringLiteral("CABRERA"), QStringLiteral("ROMEO"), QStringLiteral("DE GUZMAN"),
         QStringLiteral("GENERAL")},
        {cases::ApostropheDoctor, QStringLiteral("D'ANGELO"), QStringLiteral("FRANCESCA"), QStringLiteral("REYES"),
         QStringLiteral("GENERAL")},
        {QStringLiteral("314"), QStringLiteral("EVANGELISTA"), QStringLiteral("SAMUEL"), QStringLiteral("GO"),
         QStringLiteral("GENERAL")},
        {QStringLiteral("315"), QStringLiteral("FAJARDO"), QStringLiteral("IMELDA"), QStringLiteral("RAMIREZ"),
         QStringLiteral("GENERAL")},
    };
    Inserter ins(d.conn, QStringLiteral("build_file.tbCoDoctor"),
                 {QStringLiteral("DoctorID"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                  QStringLiteral("MiddleName"), QStringLiteral("DoctorType"), QStringLiteral("Status")});
    // Every doctor is written with status A.
    for (const Doctor& doc : d.doctors)
        ins.add({doc.id, doc.last, doc.first, textOrNull(doc.middle), doc.type, QStringLiteral("A")});
    ins.finish();
}

} // namespace

// Runs the three parts in this order; each fills its own list in Demo as well as its tables.
void BuildPeople(Demo& d)
{
    buildEmployees(d);
    buildTherapists(d);
    buildDoctors(d);
}

} // namespace his::db::demo::detail
