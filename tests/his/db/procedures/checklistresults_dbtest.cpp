// The procedures of the check-box results and the treatment sheets: which
// requests each search lists, the numbering and logbook mark of a modality
// treatment in one transaction, corrections, and saves that replace.
#include "checklist_support.h"
#include "his/db/Decimal.h"
#include "his/db/demo/DemoCases.h"
#include "his/dberror/DbError.h"
#include "his/db/procedures/build_file/Doctors.h"
#include "his/db/procedures/clinical_area/ChecklistResults.h"
#include "his/db/procedures/clinical_area/TreatmentSheets.h"
#include "his/db/procedures/patient_data/TreatmentSheetPatient.h"
#include "testkit/TestDatabase.h"

using namespace his::db;
using namespace checklist_fixture;
namespace ca = his::db::clinical_area;
namespace cases = his::db::demo::cases;

namespace {

// Each logbook request below is added under this admission's IdNum, and every search is run with
// it. kHospNum must be the hospital number the demo gives this admission, because the search by
// hospital number expects exactly the same soft-goods request.
const QString kPatient = QString::fromLatin1(cases::ResultsToRecord);  // admission of patient 0000007
const QString kHospNum = QStringLiteral("0000007");

// Helpers that read results back through the fixture's connection. They leave the procedures under
// test untouched.
class ChecklistResults : public testkit::DbTest {
protected:
    // Column 4 of a search row is RequestNum, as the column list checked in the search test shows.
    // This returns the request numbers in row order, and an empty list when nothing is found.
    QStringList requests(const RowSet& rows)
    {
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.text(r, 4);
        return out;
    }
    // The table name is spliced into the statement text rather than bound, so callers pass only
    // literal table names. Only the request number is a parameter.
    long long rowsOf(const char* table, const QString& requestNum)
    {
        return conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RequestNum = ?").arg(QString::fromLatin1(table)), {requestNum})
            .toLongLong();
    }
    // Returns the stored last name of kHospNum, which the search test uses to build a typed name
    // prefix.
    QString lastName()
    {
        return conn().scalar(QStringLiteral("SELECT LastName FROM patient_data.tbmaster WHERE HospNum = ?"), {kHospNum}).toString();
    }
};

} // namespace

// For a request of quantity 3 with the counter at 500, the four saves take 500, 501, 502 and 503,
// and the counter ends at 504. The logbook result stays empty until the third save, the one that
// reaches the ordered quantity, turns it to "W", and it stays "W" after a fourth save. With
// quantity 1, no number is taken and the first save marks "W". With quantity 0, neither happens.
TEST_F(ChecklistResults, ModalitiesEntryNumbersTreatmentsAndMarksTheLastOrdered)
{
    // The expectations for one ordered quantity: one entry per save in numbers and in result, read
    // in order.
    const struct {
        const char* quantity;
        std::vector<const char*> numbers;  // the ResultID of each save in turn
        std::vector<const char*> result;   // the logbook's result after each save
        // The counter after all saves of the case: 500 plus the count of numbers taken.
        long long counterAfter;
    } cases[] = {
        {"3", {"500", "501", "502", "503"}, {"", "", "W", "W"}, 504},
        {"1", {"", ""}, {"W", "W"}, 500},
        {"0", {"", ""}, {"", ""}, 500},
    };
    // Numbering the cases gives PT91, PT92 and PT93. The row check after the loop reads PT91, the
    // quantity-3 case.
    int n = 0;
    for (const auto& c : cases) {
        const QString request = QStringLiteral("PT9%1").arg(++n);
        addRequest(conn(), request, kPatient, kHospNum, kModalitiesExam, QString::fromLatin1(c.quantity));
        // The counter is reset before each case so the expected numbers are absolute rather than
        // carried over from the previous case.
        setTreatmentCounter(conn(), 500);
        for (size_t k = 0; k < c.numbers.size(); ++k) {
            // Mode "0" is a new entry. The 13 pairs of "1|0|" make 26 fields, the width the other
            // modality saves use. The "77" passed here does not show in the returned number, which
            // comes from the counter.
            const QString number =
                ca::spPT_SaveModalities(conn(), QStringLiteral("0"), kHospNum, kPatient, request,
                                        QStringLiteral("1|0|").repeated(13), QStringLiteral("0002"), QStringLiteral("77"),
                                        std::nullopt);
            EXPECT_EQ(number, QString::fromLatin1(c.numbers[k])) << "quantity " << c.quantity << ", save " << k + 1;
            EXPECT_EQ(logbookResult(conn(), request), QString::fromLatin1(c.result[k]))
                << "quantity " << c.quantity << ", save " << k + 1;
            // Every save adds one treatment row, even past the ordered quantity and even when it
            // takes no number.
            EXPECT_EQ(treatmentsStored(conn(), request), static_cast<long long>(k + 1));
        }
        // Only saves that returned a number moved the counter. For the quantity-1 and quantity-0
        // cases it stays at 500.
        EXPECT_EQ(treatmentCounter(conn()), c.counterAfter) << "quantity " << c.quantity;
    }
    // Each row keeps its number and the technician.
    const RowSet stored = conn().query(QStringLiteral("SELECT ResultID, UserID, IdNum, HospNum FROM clinical_area.tbPT_Modalities "
                                                      "WHERE RequestNum = 'PT91' ORDER BY TreatmentID"));
    // PT91 got four saves, so four rows, ordered by TreatmentID, the order they were stored.
    ASSERT_EQ(stored.rowCount(), 4);
    // Row 3 is the fourth save, which took 503 from the counter.
    EXPECT_EQ(stored.text(3, QStringLiteral("ResultID")), QStringLiteral("503"));
    EXPECT_EQ(stored.text(0, QStringLiteral("UserID")), QStringLiteral("0002"));
    EXPECT_EQ(stored.text(0, QStringLiteral("IdNum")), kPatient);
}

// The request PT404 is never added to the logbook, so the save must throw before it stores a row
// or takes a number from the counter.
TEST_F(ChecklistResults, ARequestWithoutALogbookEntryIsRefusedAndNothingIsWritten)
{
    // The counter is set first so the unchanged value afterwards shows the refused save took no
    // number.
    setTreatmentCounter(conn(), 500);
    EXPECT_THROW(ca::spPT_SaveModalities(conn(), QStringLiteral("0"), kHospNum, kPatient, QStringLiteral("PT404"),
                                         QStringLiteral("0|").repeated(26), QStringLiteral("0002"), QString(), std::nullopt),
                 DbError);
    EXPECT_EQ(treatmentsStored(conn(), QStringLiteral("PT404")), 0);
    EXPECT_EQ(treatmentCounter(conn()), 500);

    // Inside a caller's transaction the whole save rolls back with it.
    addRequest(conn(), QStringLiteral("PT405"), kPatient, kHospNum, kModalitiesExam, QStringLiteral("2"));
    // Here the save itself succeeds, and the throw after it fails the caller's transaction.
    // Finding no stored row and an unchanged counter afterwards shows the save joined that
    // transaction instead of committing on its own.
    EXPECT_THROW(conn().transaction([&] {
        ca::spPT_SaveModalities(conn(), QStringLiteral("0"), kHospNum, kPatient, QStringLiteral("PT405"),
                                QStringLiteral("0|").repeated(26), QStringLiteral("0002"), QString(), std::nullopt);
        throw DbError(QStringLiteral("the caller failed"));
    }),
                 DbError);
    EXPECT_EQ(treatmentsStored(conn(), QStringLiteral("PT405")), 0);
    EXPECT_EQ(treatmentCounter(conn()), 500);
}

// The two new saves take 700 and 701. Mode "1" names 701: it rewrites that row's ticks and
// technician, and returns 701. Row 700 keeps technician 0002, the row count stays 2, and the
// counter stays at 702.
TEST_F(ChecklistResults, ACorrectionStoresOverTheTreatmentItNames)
{
    addRequest(conn(), QStringLiteral("PT95"), kPatient, kHospNum, kModalitiesExam, QStringLiteral("2"));
    setTreatmentCounter(conn(), 700);
    for (int k = 0; k < 2; ++k)
        ca::spPT_SaveModalities(conn(), QStringLiteral("0"), kHospNum, kPatient, QStringLiteral("PT95"),
                                QStringLiteral("0|").repeated(26), QStringLiteral("0002"), QString(), std::nullopt);
    const QString corrected = QStringLiteral("1|").repeated(26);
    // In mode "1", the eighth argument is the number of the treatment to overwrite. The last
    // argument passes the ticks stored before, which was "0|" times 26.
    EXPECT_EQ(ca::spPT_SaveModalities(conn(), QStringLiteral("1"), kHospNum, kPatient, QStringLiteral("PT95"), corrected,
                                      QStringLiteral("0001"), QStringLiteral("701"), QStringLiteral("0|").repeated(26)),
              QStringLiteral("701"));
    // The stored row for request and number is returned as an optional. TechnicianName is checked
    // only for being filled, for user 0001.
    const auto second = ca::StoredModalities(conn(), QStringLiteral("PT95"), QStringLiteral("701"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Modalities, corrected);
    EXPECT_EQ(second->UserID, QStringLiteral("0001"));
    EXPECT_FALSE(second->TechnicianName.isEmpty());
    const auto first = ca::StoredModalities(conn(), QStringLiteral("PT95"), QStringLiteral("700"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->UserID, QStringLiteral("0002"));
    EXPECT_EQ(treatmentsStored(conn(), QStringLiteral("PT95")), 2);
    EXPECT_EQ(treatmentCounter(conn()), 702);  // a correction takes no number

    // A correction naming 999, a number no treatment of PT95 has, is refused.
    EXPECT_THROW(ca::spPT_SaveModalities(conn(), QStringLiteral("1"), kHospNum, kPatient, QStringLiteral("PT95"), corrected,
                                         QStringLiteral("0001"), QStringLiteral("999"), corrected),
                 DbError);
    // Modes other than "0" and "1" are refused.
    EXPECT_THROW(ca::spPT_SaveModalities(conn(), QStringLiteral("2"), kHospNum, kPatient, QStringLiteral("PT95"), corrected,
                                         QStringLiteral("0001"), QString(), std::nullopt),
                 DbError);
}

TEST_F(ChecklistResults, EntrySearchesListEveryRequestAndInquiriesWhatIsStored)
{
    // The demo's admission has one request of each form, nothing recorded.
    addRequest(conn(), QStringLiteral("PT96"), kPatient, kHospNum, kSoftGoodsExam, QStringLiteral("1"), QStringLiteral("R"));
    using Search = RowSet (*)(Connection&, const QString&);
    // Runs one search with the given text and keeps only the request numbers.
    const auto only = [&](Search search, const QString& text) { return requests(search(conn(), text)); };
    // value(0) picks the single request the demo has for each form. It yields an empty string if a
    // search lists nothing.
    const QString soft = only(ca::spPT_SearchSoftGoods, kPatient).value(0);
    const QString mod = only(ca::spPT_SearchPTMod, kPatient).value(0);
    const QString gym = only(ca::spPT_SearchGym, kPatient).value(0);
    // PT96 carries ResultStatus "R", a cancelled charge, so the soft-goods list must still hold
    // only the demo's own request.
    EXPECT_EQ(only(ca::spPT_SearchSoftGoods, kPatient), QStringList{soft}) << "the cancelled request is not listed";
    EXPECT_EQ(only(ca::spPT_SearchPTMod, kPatient).size(), 1);
    EXPECT_EQ(only(ca::spPT_SearchGym, kPatient).size(), 1);
    // The inquiry searches list only requests with something stored, and nothing has been saved
    // yet.
    EXPECT_TRUE(only(ca::spPT_SearchSoftGoodsInquiry, kPatient).isEmpty());
    EXPECT_TRUE(only(ca::spPT_SearchPTModInquiry, kPatient).isEmpty());
    EXPECT_TRUE(only(ca::spPT_SearchGymInquiry, kPatient).isEmpty());

    // By hospital number and by the start of the last name, as typed; a
    // typed "%" is no wildcard.
    EXPECT_EQ(only(ca::spPT_SearchSoftGoods, kHospNum), QStringList{soft});
    // A lowercased three-letter prefix of the stored last name still lists the request. The check
    // uses contains because other patients may share the prefix.
    EXPECT_TRUE(only(ca::spPT_SearchSoftGoods, lastName().left(3).toLower()).contains(soft));
    EXPECT_TRUE(only(ca::spPT_SearchSoftGoods, QStringLiteral("%")).isEmpty());

    // The column order checked here is the one requests() relies on: RequestNum at index 4.
    const RowSet row = ca::spPT_SearchSoftGoods(conn(), kPatient);
    EXPECT_EQ(row.columns(), (QStringList{QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("PatientName"),
                                          QStringLiteral("TransDate"), QStringLiteral("RequestNum"), QStringLiteral("RefNum"),
                                          QStringLiteral("Exam")}));
    EXPECT_EQ(row.text(0, 0), kHospNum);
    EXPECT_EQ(row.text(0, 1), kPatient);

    // Each form has its own width: 111 fields for soft goods, 31 for gym and 26 for modalities.
    // The gym sheet carries an alert date and a due date.
    ca::spPT_SaveSoftGoods(conn(), kHospNum, kPatient, soft, QStringLiteral("0|").repeated(111), QStringLiteral("0004"),
                           std::nullopt);
    ca::spPT_SaveGym(conn(), kHospNum, kPatient, gym, QStringLiteral("0|").repeated(31), QStringLiteral("0002"),
                     QDate(2026, 12, 20), QDate(2026, 12, 27), std::nullopt);
    // The demo's modality request has quantity 3, as the inquiry below shows, so two saves leave
    // it one short.
    for (int k = 0; k < 2; ++k)
        ca::spPT_SaveModalities(conn(), QStringLiteral("0"), kHospNum, kPatient, mod, QStringLiteral("0|").repeated(26),
                                QStringLiteral("0002"), QString(), std::nullopt);

    // A request with its result stored is still listed for entry: it can be
    // picked and saved again.
    EXPECT_EQ(only(ca::spPT_SearchSoftGoods, kPatient), QStringList{soft});
    EXPECT_EQ(only(ca::spPT_SearchGym, kPatient), QStringList{gym});
    EXPECT_EQ(only(ca::spPT_SearchPTMod, kPatient), QStringList{mod}) << "two of three treatments stored";
    EXPECT_EQ(only(ca::spPT_SearchSoftGoodsInquiry, kPatient), QStringList{soft});

    // The modality inquiry gives one row per stored treatment. Column 7 is the request's quantity,
    // read as a Quantity. Column 8 must be filled and must differ between the two rows.
    const RowSet treatments = ca::spPT_SearchPTModInquiry(conn(), kPatient);
    ASSERT_EQ(treatments.rowCount(), 2);
    EXPECT_EQ(Quantity::fromVariant(treatments.value(0, 7)), Quantity::fromWhole(3));
    EXPECT_NE(treatments.text(0, 8), treatments.text(1, 8));
    EXPECT_FALSE(treatments.text(0, 8).isEmpty());

    // The gym inquiry returns the sheet's alert and due dates as they were saved.
    const RowSet sheets = ca::spPT_SearchGymInquiry(conn(), kPatient);
    ASSERT_EQ(sheets.rowCount(), 1);
    EXPECT_EQ(sheets.date(0, QStringLiteral("AlertDate")), QDate(2026, 12, 20));
    EXPECT_EQ(sheets.date(0, QStringLiteral("DueDate")), QDate(2026, 12, 27));

    // A third treatment completes the quantity of 3. The next check shows the request is still
    // listed for entry.
    ca::spPT_SaveModalities(conn(), QStringLiteral("0"), kHospNum, kPatient, mod, QStringLiteral("0|").repeated(26),
                            QStringLiteral("0002"), QString(), std::nullopt);
    EXPECT_EQ(only(ca::spPT_SearchPTMod, kPatient), QStringList{mod}) << "all three stored: a fourth may follow";
}

// A second save of the same request replaces the first. One row remains, and it holds the second
// save's ticks, dates and user.
TEST_F(ChecklistResults, SoftGoodsAndGymSavesReplaceTheRequestsResult)
{
    const QString request = QStringLiteral("PT97");
    addRequest(conn(), request, kPatient, kHospNum, kGymExam);
    ca::spPT_SaveGym(conn(), kHospNum, kPatient, request, QStringLiteral("1|").repeated(31), QStringLiteral("0002"),
                     QDate(2026, 12, 1), QDate(2026, 12, 5), std::nullopt);
    ca::spPT_SaveGym(conn(), kHospNum, kPatient, request, QStringLiteral("0|").repeated(31), QStringLiteral("0001"),
                     QDate(2026, 12, 2), QDate(2026, 12, 9), ca::StoredGym(conn(), request));
    EXPECT_EQ(rowsOf("clinical_area.tbPT_Gym", request), 1);
    EXPECT_EQ(ca::StoredGym(conn(), request),
              (ca::StoredGymSheet{QStringLiteral("0|").repeated(31), QDate(2026, 12, 2), QDate(2026, 12, 9)}));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT UserID FROM clinical_area.tbPT_Gym WHERE RequestNum = ?"), {request}).toString(),
              QStringLiteral("0001"));

    const QString goods = QStringLiteral("PT98");
    addRequest(conn(), goods, kPatient, kHospNum, kSoftGoodsExam);
    // With nothing saved yet, the stored soft goods read back as an empty optional.
    EXPECT_FALSE(ca::StoredSoftGoods(conn(), goods));
    ca::spPT_SaveSoftGoods(conn(), kHospNum, kPatient, goods, QStringLiteral("1|").repeated(111), QStringLiteral("0004"),
                           std::nullopt);
    // 55 pairs of "0|1|" plus one "1|" make 111 fields, the soft-goods width.
    ca::spPT_SaveSoftGoods(conn(), kHospNum, kPatient, goods, QStringLiteral("0|1|").repeated(55) + QStringLiteral("1|"),
                           QStringLiteral("0004"), ca::StoredSoftGoods(conn(), goods));
    EXPECT_EQ(rowsOf("clinical_area.tbPT_SoftGoods", goods), 1);
    EXPECT_EQ(ca::StoredSoftGoods(conn(), goods), QStringLiteral("0|1|").repeated(55) + QStringLiteral("1|"));
}

// A treatment sheet keeps one row per treatment date. The second save on 3 December replaces the
// first one's ticks and user, and a save on 4 December adds a row. The same holds for both sheet
// tables.
TEST_F(ChecklistResults, ASecondSaveOfATreatmentDateReplacesItsTicks)
{
    const QDate first(2026, 12, 1), last(2026, 12, 31);
    using Save = void (*)(Connection&, const QString&, const QString&, const QDate&, const QDate&, const QDate&,
                          const QString&, const QString&, const std::optional<QString>&);
    const struct {
        const char* table;
        Save save;
        // The tick count of each sheet: 30 for the treatment sheet and 21 for the one by
        // modalities.
        int boxes;
    } sheets[] = {{"clinical_area.tbPTTreatment", ca::sp_Save_PT_Treatment, 30},
                  {"clinical_area.tbPTTreatmentByMod", ca::sp_Save_PT_Treatment_ByModalities, 21}};
    for (const auto& s : sheets) {
        const QString table = QString::fromLatin1(s.table);
        // Three saves follow. On 3 December, all ticks by 0002. On 3 December again, all clear by
        // 0001, with the earlier ticks passed. On 4 December, a new row.
        s.save(conn(), kHospNum, kPatient, QDate(2026, 12, 3), first, last, QStringLiteral("0002"),
               QStringLiteral("1|").repeated(s.boxes), std::nullopt);
        s.save(conn(), kHospNum, kPatient, QDate(2026, 12, 3), first, last, QStringLiteral("0001"),
               QStringLiteral("0|").repeated(s.boxes), QStringLiteral("1|").repeated(s.boxes));
        s.save(conn(), kHospNum, kPatient, QDate(2026, 12, 4), first, last, QStringLiteral("0001"),
               QStringLiteral("1|").repeated(s.boxes), std::nullopt);
        const RowSet rows = conn().query(
            QStringLiteral("SELECT TreatmentDate, Flags, UserID, MonthFirst, MonthLast FROM %1 WHERE IdNum = ? "
                           "ORDER BY TreatmentDate")
                .arg(table),
            {kPatient});
        // Two dates mean two rows. Row 0, 3 December, must hold the second save's ticks and user.
        ASSERT_EQ(rows.rowCount(), 2) << s.table;
        EXPECT_EQ(rows.text(0, QStringLiteral("Flags")), QStringLiteral("0|").repeated(s.boxes)) << s.table;
        EXPECT_EQ(rows.text(0, QStringLiteral("UserID")), QStringLiteral("0001"));
        EXPECT_EQ(rows.date(0, QStringLiteral("MonthLast")), last);
        EXPECT_EQ(rows.date(1, QStringLiteral("TreatmentDate")), QDate(2026, 12, 4));
    }

    // The doctor and diagnosis details of the by-modalities sheet start empty. The second save,
    // given the stored details, replaces the first, so the doctor, code and diagnosis read back
    // are those of the second save.
    EXPECT_FALSE(ca::TreatmentByModDetails(conn(), kPatient));
    ca::sp_Save_PT_Others(conn(), kHospNum, kPatient, QStringLiteral("0"), QStringLiteral("DR. O'HARA"),
                          QStringLiteral("CVA, LEFT"), std::nullopt);
    ca::sp_Save_PT_Others(conn(), kHospNum, kPatient, QStringLiteral("295"), QStringLiteral("DR. JOSE RIZAL"),
                          QStringLiteral("LOW BACK PAIN"), ca::TreatmentByModDetails(conn(), kPatient));
    const auto details = ca::TreatmentByModDetails(conn(), kPatient);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->DoctorID, QStringLiteral("295"));
    EXPECT_EQ(details->Doctor, QStringLiteral("DR. JOSE RIZAL"));
    EXPECT_EQ(details->Diagnosis, QStringLiteral("LOW BACK PAIN"));
}

// The visit is found in tbOutPatient by its IdNum, and its patient data comes from tbmaster
// through the hospital number.
TEST_F(ChecklistResults, TheSheetHeaderFindsAnAdmissionOrAVisitByItsNumber)
{
    conn().exec(QStringLiteral("INSERT INTO patient_data.tbmaster (HospNum, LastName, FirstName, MiddleName, BirthDate, Sex) "
                               "VALUES ('T990001', 'dela cruz', 'Ana', NULL, ?, 'F')"),
                {QDate(1990, 12, 31)});
    conn().exec(QStringLiteral("INSERT INTO patient_data.tbOutPatient (IdNum, HospNum, AdmDate) VALUES ('990001B', 'T990001', ?)"),
                {QDateTime(QDate(2026, 12, 1), QTime(8, 0))});
    // The blanks around the number are ignored.
    const auto visit = patient_data::TreatmentSheetPatient(conn(), QStringLiteral(" 990001B "));
    ASSERT_TRUE(visit);
    EXPECT_EQ(visit->HospNum, QStringLiteral("T990001"));
    EXPECT_EQ(visit->IdNum, QStringLiteral("990001B"));
    // The name comes out upper-cased as first name then last name. The NULL middle name adds
    // nothing.
    EXPECT_EQ(visit->PatientName, QStringLiteral("ANA DELA CRUZ"));
    EXPECT_EQ(visit->BirthDate, QDate(1990, 12, 31));
    EXPECT_EQ(visit->Sex, QStringLiteral("F"));
    const QDate today = conn().serverNow().date();
    // The age is counted on the server's date. Born on 31 December 1990, the patient is year minus
    // 1990, less one on every day but 31 December. On 1 June 2027 that gives 2027 − 1990 − 1 = 36.
    EXPECT_EQ(visit->Age.toInt(), today.year() - 1990 - (today < QDate(today.year(), 12, 31) ? 1 : 0));

    const auto admission = patient_data::TreatmentSheetPatient(conn(), kPatient);
    ASSERT_TRUE(admission);
    EXPECT_EQ(admission->HospNum, kHospNum);
    // An unknown number and an empty one both give an empty optional.
    EXPECT_FALSE(patient_data::TreatmentSheetPatient(conn(), QStringLiteral("NOSUCH")));
    EXPECT_FALSE(patient_data::TreatmentSheetPatient(conn(), QString()));
}

TEST_F(ChecklistResults, AnActiveDoctorIsFoundByItsExactCodeOnly)
{
    // The demo's default physiatrist code returns that doctor with a last name filled.
    const auto doctor = build_file::ActiveDoctor(conn(), QString::fromLatin1(cases::DefaultPhysiatrist));
    ASSERT_TRUE(doctor);
    EXPECT_EQ(doctor->DoctorID, QString::fromLatin1(cases::DefaultPhysiatrist));
    EXPECT_FALSE(doctor->LastName.isEmpty());
    // "29" matches no doctor exactly and finds nothing, nor does an empty code.
    EXPECT_FALSE(build_file::ActiveDoctor(conn(), QStringLiteral("29")));
    EXPECT_FALSE(build_file::ActiveDoctor(conn(), QString()));
}
