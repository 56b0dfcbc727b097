// The hospital's code tables (stations, rooms, companies, towns …), the
// department's own build files (diagnoses, management codes, note
// templates) and the exam catalogues of the other departments.
#include "his/db/demo/DemoBuilder.h"
#include "his/db/demo/DemoCases.h"

namespace his::db::demo::detail {

namespace {

using Rows = std::vector<QVariantList>;

// Opens one Inserter on the table, adds the rows in the order given, then finishes it. It serves
// the small tables whose rows are written out in full below.
void insertAll(Connection& c, const QString& table, const QStringList& columns, const Rows& rows)
{
    Inserter ins(c, table, columns);
    for (const QVariantList& r : rows)
        ins.add(r);
    ins.finish();
}

// Fills the department's three build files: diagnoses, management codes and note templates. It
// also records the active diagnosis codes and all management codes on d, for the builders that run
// later.
void buildDepartmentFiles(Demo& d)
{
    Connection& c = d.conn;
    // Schema passed to d.take together with a counter name. The diagnosis and note codes below
    // come from those counters, in the order of the calls.
    const QString ca = QStringLiteral("clinical_area");

    // "00" OTHERS is fixed; the others are numbered as the settings window numbers them.
    const char* active[] = {"LOW BACK PAIN", "CEREBROVASCULAR DISEASE", "CERVICAL SPONDYLOSIS",
                            "ADHESIVE CAPSULITIS (FROZEN SHOULDER)", "KNEE OSTEOARTHRITIS", "BELL'S PALSY",
                            "CEREBRAL PALSY", "SPINAL CORD INJURY", "FRACTURE, FOR REHABILITATION",
                            "PLANTAR FASCIITIS", "CARPAL TUNNEL SYNDROME", "PARKINSON'S DISEASE",
                            "STATUS POST TOTAL KNEE REPLACEMENT", "PNEUMONIA, FOR CHEST PHYSIOTHERAPY",
                            "GLOBAL DEVELOPMENTAL DELAY"};
    // Rows go in this order: the fixed "00" OTHERS, then the fifteen active texts, then one
    // inactive text. The last two groups draw their codes from the same DIAGNOSIS counter.
    Inserter diag(c, QStringLiteral("clinical_area.tbcoPTDiagnosis"),
                  {QStringLiteral("Code"), QStringLiteral("Diagnosis"), QStringLiteral("Status")});
    diag.add({QStringLiteral("00"), QStringLiteral("OTHERS"), QStringLiteral("A")});
    for (const char* text : active) {
        const QString code = pad(d.take(ca, QStringLiteral("DIAGNOSIS")), 2);
        diag.add({code, QString::fromLatin1(text), QStringLiteral("A")});
        // Only the fifteen counter-drawn active codes are kept. "00" and the inactive row never
        // enter d.activeDiagnoses.
        d.activeDiagnoses << code;
    }
    // The inactive diagnosis (Status I) draws its code after the fifteen active ones. It is
    // written but not recorded on d.
    diag.add({pad(d.take(ca, QStringLiteral("DIAGNOSIS")), 2), QStringLiteral("POLIOMYELITIS, LATE EFFECTS"),
              QStringLiteral("I")});
    diag.finish();

    const char* management[] = {"HOT MOIST PACK, 20 MINUTES", "THERAPEUTIC ULTRASOUND, 1 MHZ",
                                "TENS, 15 MINUTES", "PASSIVE AND ACTIVE STRETCHING",
                                "PROGRESSIVE STRENGTHENING EXERCISES", "GAIT TRAINING WITH WALKER",
                                "STATIC AND DYNAMIC BALANCE TRAINING", "POSTURAL CORRECTION",
                                "DEEP BREATHING AND COUGHING EXERCISES", "HOME EXERCISE PROGRAM",
                                "ICE MASSAGE, 10 MINUTES", "BODY MECHANICS INSTRUCTION"};
    Inserter mgmt(c, QStringLiteral("clinical_area.tbcoPTManagement"),
                  {QStringLiteral("MgmtCode"), QStringLiteral("Description"), QStringLiteral("Status")});
    // Management codes do not use a d.take counter. They are numbered locally from 1, giving "M"
    // plus pad(1 … 12, 2). All twelve are active and recorded in d.managementCodes.
    int n = 0;
    for (const char* text : management) {
        const QString code = QStringLiteral("M") + pad(++n, 2);
        mgmt.add({code, QString::fromLatin1(text), QStringLiteral("A")});
        d.managementCodes << code;
    }
    mgmt.finish();

    // A note template. The flag becomes Status "Active" or "InActive" in tbPTNotes, unlike the
    // "A"/"I" codes used in the other tables.
    struct Template {
        const char *description, *text;
        bool active;
    };
    const Template templates[] = {
        {"INITIAL EVALUATION - LOW BACK PAIN",
         "Patient complains of low back pain radiating to the left leg.\nPain scale 6/10. Limited trunk flexion.", true},
        {"INITIAL EVALUATION - STROKE",
         "Patient is awake, follows commands. Right hemiparesis, fair sitting balance.", true},
        {"PROGRESS - IMPROVING", "Patient tolerated treatment well. Decreased pain, improved range of motion.", true},
        {"DISCHARGE SUMMARY", "Goals met. Patient is independent with the home exercise program.", true},
        {"OLD TEMPLATE - DO NOT USE", "Superseded by the current evaluation forms.", false},
    };
    Inserter notes(c, QStringLiteral("clinical_area.tbPTNotes"),
                   {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Interpretation"),
                    QStringLiteral("Status"), QStringLiteral("CreatedBy"), QStringLiteral("UpdatedBy"),
                    QStringLiteral("CreatedAt"), QStringLiteral("UpdatedAt")});
    // Every note gets the same creation and update time, sixty days before d.today.
    const QDateTime made = at(d.today.addDays(-60), 10, 0);
    // Each template's code is the PTNOTES counter value as a plain number string, with no pad.
    // Both CreatedBy and UpdatedBy are the ChiefTherapist key. Of the five templates, only the
    // last is written as InActive.
    for (const Template& t : templates)
        notes.add({QString::number(d.take(ca, QStringLiteral("PTNOTES"))), QString::fromLatin1(t.description),
                   QString::fromLatin1(t.text), t.active ? QStringLiteral("Active") : QStringLiteral("InActive"),
                   QString::fromLatin1(cases::ChiefTherapist), QString::fromLatin1(cases::ChiefTherapist), made, made});
    notes.finish();
}

// Fills the hospital-wide code tables. It also keeps the rooms and companies on d, for the
// builders that run later.
void buildHospitalCodes(Demo& d)
{
    Connection& c = d.conn;
    // Seven stations. ICU, PICU and NUR are the three that the room loop below treats as ICU
    // stations.
    insertAll(c, QStringLiteral("build_file.tbCoStation"), {QStringLiteral("StationID"), QStringLiteral("Station")},
              {{QStringLiteral("2W"), QStringLiteral("SECOND FLOOR WARD")},
               {QStringLiteral("3W"), QStringLiteral("THIRD FLOOR WARD")},
               {QStringLiteral("4W"), QStringLiteral("FOURTH FLOOR WARD")},
               {QStringLiteral("PVT"), QStringLiteral("PRIVATE WING")},
               {QStringLiteral("ICU"), QStringLiteral("INTENSIVE CARE UNIT")},
               {QStringLiteral("PICU"), QStringLiteral("PEDIATRIC INTENSIVE CARE UNIT")},
               {QStringLiteral("NUR"), QStringLiteral("NURSERY")}});

    // Indexed by the class letter's offset from 'A'. So A is WARD and J is PRESIDENTIAL SUITE. The
    // same array supplies each room's description.
    const char* classes[] = {"WARD",         "SEMI-WARD",   "SEMI-PRIVATE",    "PRIVATE",   "PRIVATE DELUXE",
                             "SMALL SUITE", "SUITE",       "EXECUTIVE SUITE", "ISOLATION", "PRESIDENTIAL SUITE"};
    Inserter cls(c, QStringLiteral("build_file.tbCoRoomClass"), {QStringLiteral("RoomClassID"), QStringLiteral("Description")});
    // Class IDs are the letters 'A' + 0 through 'A' + 9, that is A … J.
    for (int i = 0; i < 10; ++i)
        cls.add({QString(QChar(u'A' + i)), QString::fromLatin1(classes[i])});
    cls.finish();

    // Thirty rooms: every class A to J, and the three ICU stations.
    struct R {
        const char *id, *station;
        char cls;
    };
    // Thirty rooms. Each class letter A … J appears at least once. Rooms on the ICU, PICU and NUR
    // stations use only classes D and C.
    const R rooms[] = {{"201", "2W", 'A'},  {"202", "2W", 'A'},   {"203", "2W", 'B'},   {"204", "2W", 'B'},
                       {"205", "2W", 'C'},  {"206", "2W", 'C'},   {"301", "3W", 'C'},   {"302", "3W", 'D'},
                       {"303", "3W", 'D'},  {"304", "3W", 'E'},   {"305", "3W", 'E'},   {"306", "3W", 'F'},
                       {"401", "4W", 'E'},  {"402", "4W", 'F'},   {"403", "4W", 'F'},   {"404", "4W", 'G'},
                       {"405", "4W", 'G'},  {"406", "4W", 'G'},   {"P01", "PVT", 'G'},  {"P02", "PVT", 'H'},
                       {"P03", "PVT", 'H'}, {"P04", "PVT", 'I'},  {"P05", "PVT", 'I'},  {"P06", "PVT", 'J'},
                       {"ICU1", "ICU", 'D'}, {"ICU2", "ICU", 'D'}, {"PICU1", "PICU", 'D'}, {"PICU2", "PICU", 'D'},
                       {"NUR1", "NUR", 'C'}, {"NUR2", "NUR", 'C'}};
    Inserter room(c, QStringLiteral("build_file.TbCoRoom"),
                  {QStringLiteral("RoomID"), QStringLiteral("StationID"), QStringLiteral("RoomClassID"),
                   QStringLiteral("RoomRate"), QStringLiteral("Description"), QStringLiteral("Status")});
    for (const R& r : rooms) {
        Room x{QString::fromLatin1(r.id), QString::fromLatin1(r.station), QChar(r.cls)};
        // Only the ICU, PICU and NUR stations set icu. This flag alone decides the rate formula
        // below.
        x.icu = x.station == QLatin1String("ICU") || x.station == QLatin1String("PICU") || x.station == QLatin1String("NUR");
        const int step = r.cls - 'A';
        // Rooms on ICU stations cost a flat 5000 whatever their class. Every other room costs 800
        // + 350 × step. For example, room 305, class E, has step 4 and costs 800 + 1400 = 2200. A
        // class J room costs 800 + 3150 = 3950.
        const Money rate = x.icu ? whole(5000) : whole(800 + 350 * step);
        // The description names the room and its class, e.g. "ROOM 305 (PRIVATE DELUXE)", since
        // classes[4] is PRIVATE DELUXE.
        room.add({x.id, x.station, QString(x.cls), money(rate),
                  QStringLiteral("ROOM %1 (%2)").arg(x.id, QString::fromLatin1(classes[step])), QStringLiteral("A")});
        // d.rooms keeps the rooms in array order, each with its computed icu flag.
        d.rooms.push_back(x);
    }
    room.finish();

    // Seven companies. The third field marks the three HMO accounts.
    d.companies = {
        {QStringLiteral("HMO01"), QStringLiteral("SUNPATH HEALTH PLAN, INC."), true},
        {QStringLiteral("HMO02"), QStringLiteral("GREENLEAF CARE HMO"), true},
        {QStringLiteral("HMO03"), QStringLiteral("BAYSIDE MEDICAL ASSURANCE"), true},
        {QStringLiteral("CORP01"), QStringLiteral("DEMO CITY MANUFACTURING CORP."), false},
        {QStringLiteral("CORP02"), QStringLiteral("DEMO HARBOR SHIPPING LINES"), false},
        {QStringLiteral("INTL01"), QStringLiteral("DEMO OVERSEAS ASSISTANCE LTD."), false},
        {QStringLiteral("GOV01"), QStringLiteral("DEMO CITY GOVERNMENT EMPLOYEES"), false},
    };
    Inserter comp(c, QStringLiteral("build_file.tbCoCompany"),
                  {QStringLiteral("AccountNum"), QStringLiteral("Company"), QStringLiteral("InterNational"),
                   QStringLiteral("IsHMO"), QStringLiteral("Address")});
    // InterNational is "Y" only for accounts starting with INTL, otherwise nullText(). IsHMO is
    // "Y" or "N" from the company's flag. All companies share one address.
    for (const Company& co : d.companies)
        comp.add({co.account, co.name,
                  co.account.startsWith(QLatin1String("INTL")) ? QVariant(QStringLiteral("Y")) : nullText(),
                  co.hmo ? QStringLiteral("Y") : QStringLiteral("N"), QStringLiteral("Demo Business Park, Demo City")});
    comp.finish();

    // Six civil status codes, "0" through "5".
    insertAll(c, QStringLiteral("build_file.tbCoCivilStatus"), {QStringLiteral("CivilStatusID"), QStringLiteral("CivilStatus")},
              {{QStringLiteral("0"), QStringLiteral("CHILD")},
               {QStringLiteral("1"), QStringLiteral("SINGLE")},
               {QStringLiteral("2"), QStringLiteral("MARRIED")},
               {QStringLiteral("3"), QStringLiteral("WIDOW")},
               {QStringLiteral("4"), QStringLiteral("SEPARATED")},
               {QStringLiteral("5"), QStringLiteral("DIVORCED")}});

    // Each pair is a town and its province: ten towns across three provinces.
    const char* towns[][2] = {{"RIVERSIDE", "NORTH DEMO"}, {"HILLCREST", "NORTH DEMO"}, {"MAPLE GROVE", "NORTH DEMO"},
                              {"SAN DEMETRIO", "NORTH DEMO"}, {"BAYVIEW", "SOUTH DEMO"}, {"PORT ALBA", "SOUTH DEMO"},
                              {"LAKESHORE", "SOUTH DEMO"}, {"PINEWOOD", "EAST DEMO"}, {"SANTA ROSALIA", "EAST DEMO"},
                              {"MOUNTAIN VIEW", "EAST DEMO"}};
    Inserter town(c, QStringLiteral("build_file.tbCoTown"),
                  {QStringLiteral("TownID"), QStringLiteral("Town"), QStringLiteral("Province")});
    // Town IDs are "T" + pad(i + 1, 3), one for each of the ten pairs, in array order.
    for (int i = 0; i < 10; ++i)
        town.add({QStringLiteral("T") + pad(i + 1, 3), QString::fromLatin1(towns[i][0]), QString::fromLatin1(towns[i][1])});
    town.finish();

    // Fixed diet, admission-route and package tables, written out row by row.
    insertAll(c, QStringLiteral("build_file.tbCoDiet"), {QStringLiteral("DietID"), QStringLiteral("Diet")},
              {{QStringLiteral("DAT"), QStringLiteral("DIET AS TOLERATED")},
               {QStringLiteral("SOFT"), QStringLiteral("SOFT DIET")},
               {QStringLiteral("LSLF"), QStringLiteral("LOW SALT, LOW FAT DIET")},
               {QStringLiteral("DM"), QStringLiteral("DIABETIC DIET")},
               {QStringLiteral("NPO"), QStringLiteral("NOTHING BY MOUTH")}});
    insertAll(c, QStringLiteral("build_file.tbCoHowAdmitted"), {QStringLiteral("HowAdmittedID"), QStringLiteral("Description")},
              {{QStringLiteral("ER"), QStringLiteral("THROUGH THE EMERGENCY ROOM")},
               {QStringLiteral("OPD"), QStringLiteral("FROM THE OUT-PATIENT DEPARTMENT")},
               {QStringLiteral("DA"), QStringLiteral("DIRECT ADMISSION")}});
    insertAll(c, QStringLiteral("build_file.tbCoPackage"), {QStringLiteral("PackageID"), QStringLiteral("PackageName")},
              {{QStringLiteral("PKG01"), QStringLiteral("POST-STROKE REHABILITATION PACKAGE")},
               {QStringLiteral("PKG02"), QStringLiteral("POST-OPERATIVE KNEE REHABILITATION PACKAGE")}});
    // These three section codes are the same ones that the laboratory exams below use in
    // sectioncode.
    insertAll(c, QStringLiteral("laboratory.tbLabSection"), {QStringLiteral("SectionCode"), QStringLiteral("SectionName")},
              {{QStringLiteral("HEM"), QStringLiteral("HEMATOLOGY")},
               {QStringLiteral("CHE"), QStringLiteral("CLINICAL CHEMISTRY")},
               {QStringLiteral("MIC"), QStringLiteral("CLINICAL MICROSCOPY")}});
}

} // namespace

// Builds the department files first, then the hospital code tables, both on d's connection.
void BuildCodeTables(Demo& d)
{
    buildDepartmentFiles(d);
    buildHospitalCodes(d);
}

// Writes the exam catalogues of the other departments, and one rate row per exam code across all
// of them. Each active exam that has a description is recorded in d.otherExams under its
// department code, with its price.
void BuildExamCatalogues(Demo& d)
{
    Connection& c = d.conn;
    // One Inserter collects the rates of every catalogue, the laboratory included. It stays open
    // through all of them and is finished only after the last lab rate.
    Inserter rates(c, QStringLiteral("station.tbNurseExamRate"),
                   {QStringLiteral("DeptCode"), QStringLiteral("Code"), QStringLiteral("RateA"), QStringLiteral("RateB"),
                    QStringLiteral("RateC"), QStringLiteral("RateD"), QStringLiteral("RateE"), QStringLiteral("RateF"),
                    QStringLiteral("RateG"), QStringLiteral("RateH"), QStringLiteral("RateI"), QStringLiteral("RateJ")});
    // Ten class rates, A through J, each 40 above the one before. With base 285 the row reads 285,
    // 325, … 645.
    auto addRates = [&](const QString& dept, const QString& code, int base) {
        QVariantList row{dept, code};
        for (int k = 0; k < 10; ++k)
            row << money(whole(base + 40 * k));
        rates.add(row);
    };

    // Each catalogue: its exams, then one row without a description (the
    // texts a pick list must survive) and one inactive row.
    struct Catalogue {
        const char *table, *dept, *prefix;
        std::vector<const char*> exams;
        // Number of leading exams marked common. It is used only when hasCommon adds the Common
        // column.
        int common; // the first ones are common (catalogues with a Common column)
        bool hasCommon;
    };
    const std::vector<Catalogue> catalogues{
        {"station.XrayExams", "XR", "X",
         {"CHEST PA", "CHEST PA AND LATERAL", "LUMBOSACRAL SPINE AP/LAT", "CERVICAL SPINE AP/LAT", "KNEE AP/LAT",
          "SHOULDER AP", "PELVIS AP", "HAND AP/OBLIQUE", "FOOT AP/OBLIQUE", "SKULL AP/LAT"},
         6, true},
        {"station.UltraExams", "US", "U",
         {"WHOLE ABDOMEN", "KUB", "PELVIC", "THYROID", "BREAST", "SHOULDER JOINT", "KNEE JOINT", "SOFT TISSUE"}, 5, true},
        {"station.CTExams", "CT", "C", {"CT BRAIN PLAIN", "CT BRAIN WITH CONTRAST", "CT LUMBAR SPINE", "CT CHEST", "CT WHOLE ABDOMEN"}, 0, false},
        {"station.RTSExams", "PA", "R", {"SPIROMETRY", "PEAK FLOW", "ABG EXTRACTION", "NEBULIZATION"}, 0, false},
        {"station.AudioExams", "AU", "A", {"PURE TONE AUDIOMETRY", "SPEECH AUDIOMETRY", "TYMPANOMETRY"}, 0, false},
        {"station.HSExams", "HS", "H",
         {"2D ECHOCARDIOGRAPHY", "VENOUS DUPLEX SCAN, LOWER EXTREMITIES", "CEREBROVASCULAR DUPLEX SCAN",
          "12-LEAD ELECTROCARDIOGRAM"},
         0, false},
        {"station.NuclearExams", "NU", "N", {"BONE SCAN", "THYROID SCAN", "RENAL SCAN"}, 0, false},
    };
    // A running price shared by all catalogues in order, never reset. Each row raises it by 35
    // before use, the blank and discontinued rows included. So X001 gets 285 and X012 gets 670,
    // and the first ultrasound exam gets 705.
    int base = 250;
    for (const Catalogue& cat : catalogues) {
        QStringList cols{QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Status")};
        if (cat.hasCommon)
            cols << QStringLiteral("Common");
        Inserter ins(c, QString::fromLatin1(cat.table), cols);
        const QString dept = QString::fromLatin1(cat.dept);
        // Codes are the catalogue prefix + pad(n, 3). The price recorded in d.otherExams is the
        // same raised base used for that code's RateA. The section field is left empty, since only
        // laboratory exams have sections.
        auto add = [&](int n, const QString& text, bool active, bool common) {
            const QString code = QString::fromLatin1(cat.prefix) + pad(n, 3);
            QVariantList row{code, text, active ? QStringLiteral("A") : QStringLiteral("I")};
            if (cat.hasCommon)
                row << (common ? QStringLiteral("Y") : QStringLiteral("N"));
            ins.add(row);
            addRates(dept, code, base += 35);
            if (active && !text.isEmpty())
                d.otherExams[dept].push_back({code, text, QString(), whole(base)});
        };
        int n = 0;
        for (const char* e : cat.exams) {
            // Codes start at 1. An exam is common when its 0-based index is below cat.common, e.g.
            // the first six X-ray exams.
            add(n + 1, QString::fromLatin1(e), true, n < cat.common);
            ++n;
        }
        // Description is NOT NULL outside the laboratory catalogue: the empty text stands in.
        add(++n, QStringLiteral(""), true, false);
        // The last row is inactive and named after the catalogue's first exam. Its number follows
        // the blank row's, so X-ray ends with X011 blank and X012 discontinued.
        add(++n, QStringLiteral("DISCONTINUED ") + QString::fromLatin1(cat.exams.front()), false, false);
        ins.finish();
    }

    // Laboratory: twenty exams in three sections, four common ones in each.
    struct Lab {
        const char *section, *name;
    };
    // Sections hold 7 HEM, 8 CHE and 5 MIC exams, coded L001 … L020 in this order.
    const Lab labs[] = {{"HEM", "COMPLETE BLOOD COUNT"}, {"HEM", "PLATELET COUNT"}, {"HEM", "BLOOD TYPING"},
                        {"HEM", "PROTHROMBIN TIME"}, {"HEM", "ERYTHROCYTE SEDIMENTATION RATE"}, {"HEM", "HEMOGLOBIN"},
                        {"HEM", "HEMATOCRIT"}, {"CHE", "FASTING BLOOD SUGAR"}, {"CHE", "CREATININE"},
                        {"CHE", "BLOOD UREA NITROGEN"}, {"CHE", "SERUM URIC ACID"}, {"CHE", "LIPID PROFILE"},
                        {"CHE", "SERUM SODIUM"}, {"CHE", "SERUM POTASSIUM"}, {"CHE", "SGPT"}, {"MIC", "URINALYSIS"},
                        {"MIC", "FECALYSIS"}, {"MIC", "OCCULT BLOOD"}, {"MIC", "PREGNANCY TEST"}, {"MIC", "SPERM ANALYSIS"}};
    Inserter lab(c, QStringLiteral("station.LaboratoryExams"),
                 {QStringLiteral("Code"), QStringLiteral("sectioncode"), QStringLiteral("Description"),
                  QStringLiteral("Status"), QStringLiteral("Common")});
    int n = 0;
    std::map<QString, int> perSection;
    for (const Lab& l : labs) {
        const QString code = QStringLiteral("L") + pad(++n, 3);
        // The map starts each section at 0. The post-increment marks counts 0 to 3 as common, so
        // the first four of each section are "Y" and the rest "N".
        const bool common = perSection[QString::fromLatin1(l.section)]++ < 4; // four common exams per section
        lab.add({code, QString::fromLatin1(l.section), QString::fromLatin1(l.name), QStringLiteral("A"),
                 common ? QStringLiteral("Y") : QStringLiteral("N")});
        // Lab rates do not use the running base. They start from 150 + 15 × n, so L001 has RateA
        // 165 and L020 has RateA 450. The price recorded on d is the same value.
        addRates(QStringLiteral("LB"), code, 150 + 15 * n);
        d.otherExams[QStringLiteral("LB")].push_back(
            {code, QString::fromLatin1(l.name), QString::fromLatin1(l.section), whole(150 + 15 * n)});
    }
    // L021 has a null Description, unlike the empty text used in the other catalogues. It is
    // active, has a rate base of 200, and is not recorded on d.
    lab.add({QStringLiteral("L") + pad(++n, 3), QStringLiteral("CHE"), nullText(), QStringLiteral("A"), QStringLiteral("N")});
    addRates(QStringLiteral("LB"), QStringLiteral("L") + pad(n, 3), 200);
    // L022 is inactive, has a rate base of 120, and is not recorded on d.
    lab.add({QStringLiteral("L") + pad(++n, 3), QStringLiteral("HEM"), QStringLiteral("BLEEDING TIME (DISCONTINUED)"),
             QStringLiteral("I"), QStringLiteral("N")});
    addRates(QStringLiteral("LB"), QStringLiteral("L") + pad(n, 3), 120);
    lab.finish();
    // Finished only here, after both the other catalogues and the laboratory have added their rate
    // rows.
    rates.finish();

    // Items typed for other departments, chosen by the last two characters of the code.
    insertAll(c, QStringLiteral("station.OtherExams"), {QStringLiteral("RevenueID"), QStringLiteral("ItemName")},
              {{QStringLiteral("OTLB"), QStringLiteral("HBA1C")},
               {QStringLiteral("OTLB"), QStringLiteral("THYROID FUNCTION TESTS")},
               {QStringLiteral("OTXR"), QStringLiteral("SCANOGRAM")},
               {QStringLiteral("OTUS"), QStringLiteral("DOPPLER, CAROTID")},
               {QStringLiteral("OTCT"), QStringLiteral("CT ANGIOGRAPHY")},
               {QStringLiteral("OTNU"), QStringLiteral("GALLIUM SCAN")}});

    // Eight build-file ultrasound exams with IDs 101 … 108. Only the last, 108, is written with
    // Status I. These IDs are separate from the U-prefixed codes of station.UltraExams.
    const char* ultra[] = {"WHOLE ABDOMEN", "UPPER ABDOMEN", "KUB",   "PELVIC",
                           "THYROID",       "BREAST",        "SCROTAL", "OBSOLETE TRANSVAGINAL PROBE"};
    Inserter us(c, QStringLiteral("build_file.tbcoultraexam"),
                {QStringLiteral("ultraexamid"), QStringLiteral("ultraexam"), QStringLiteral("Status")});
    for (int i = 0; i < 8; ++i)
        us.add({QString::number(101 + i), QString::fromLatin1(ultra[i]), i < 7 ? QStringLiteral("A") : QStringLiteral("I")});
    us.finish();
}

} // namespace his::db::demo::detail
