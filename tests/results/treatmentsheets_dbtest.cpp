// The treatment sheets: the chooser, the patient the sheet loads, New and
// Save of one date, the refusal without a patient, what Close forgets, the
// modalities sheet's physiatrist, and both monthly reports as printed.
#include "checklist_support.h"
#include "his/db/Connection.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/TreatmentSheets.h"
#include "his/db/procedures/patient_data/BirthDate.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/report/XlsxExporter.h"
#include "results/ResultFlagString.h"
#include "results/frmTreatmentByModalities.h"
#include "results/frmTreatmentOption.h"
#include "results/frmTreatmentSheet.h"
#include "shared/report/ReportService.h"
#include "testkit/PdfReader.h"
#include "testkit/WorkbookReader.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace results;
using platform::ui::DialogKind;
using platform::ui::MsgBoxResult;
using shared::Values;
namespace ca = his::db::clinical_area;
namespace cases = his::db::demo::cases;

namespace {

// kPatient is the ID number (IdNum) the sheets are opened with; kHospNum is the hospital number
// they are expected to show in txtHospnum.
const QString kPatient = QString::fromLatin1(cases::ResultsToRecord);  // patient 0000007
const QString kHospNum = QStringLiteral("0000007");

class TreatmentSheets : public results_test::ChecklistDb {
protected:
    // Releases any report a test left loaded before the base fixture tears down.
    void TearDown() override
    {
        shared::ReleaseReport();
        results_test::ChecklistDb::TearDown();
    }
    // Reads the Flags of one patient's date from the named table; each box is written as "1|" or
    // "0|" in box order, and the tests expect an empty string where no row exists.
    QString flagsOn(const char* table, const QString& idNum, const QDate& date)
    {
        return scalar(QStringLiteral("SELECT Flags FROM %1 WHERE IdNum = ? AND TreatmentDate = ?").arg(QString::fromLatin1(table)),
                      {idNum, date})
            .toString();
    }
    // A sheet for the patient, loaded, with New pressed, the month and date set
    // and the boxes of `ticked` ticked.
    template <class Sheet>
    void enter(Sheet& w, const QString& idNum, const QDate& month, const QDate& date, std::initializer_list<int> ticked)
    {
        // setIdNum comes before Form_Load so the load finds the patient, and New comes before the
        // dates and ticks because the boxes stay disabled until New.
        w.setIdNum(idNum);
        w.Form_Load();
        w.cmdNew_Click();
        w.dtStart->setDate(month);
        w.dtTreatmentDate->setDate(date);
        for (int i : ticked)
            w.chkResult[size_t(i)]->setChecked(true);
    }
    // Loads the report through the clinical-area loader, fixes its print time and runs it; the
    // caller releases the report before loading another.
    platform::report::Document runReport(const QString& file, const QVariantList& values, const char* pngEnv)
    {
        shared::LoadReport_ClinicalArea(shared::ReportPath(file), values);
        platform::report::Report* report = shared::OpenReport();
        report->setPrintTime(QDateTime(QDate(2026, 12, 14), QTime(17, 30)));
        platform::report::Document doc = report->run();
        // REHABMED_TREATMENT_PNG=/tmp/x: the first page as /tmp/x-<report>.png, to look at.
        if (const QString png = qEnvironmentVariable("REHABMED_TREATMENT_PNG"); !png.isEmpty())
            platform::report::renderPage(doc, 0, 110).save(png + QLatin1Char('-') + QString::fromLatin1(pngEnv) + QStringLiteral(".png"));
        return doc;
    }
};

} // namespace

TEST_F(TreatmentSheets, TheChooserOpensTheChosenSheetForThePatientSelectedAndStaysOpen)
{
    frmTreatmentOption chooser;
    QString selected = kPatient;
    // The chooser gets a function rather than a value, so changing selected later changes which
    // patient the next OK opens a sheet for.
    chooser.setSelectedIdNum([&] { return selected; });
    EXPECT_FALSE(chooser.cmdOk->isEnabled());
    EXPECT_FALSE(chooser.opt[0]->isChecked() || chooser.opt[1]->isChecked());

    // Answers the message box that OK shows while no sheet is chosen.
    script->answer(MsgBoxResult::OK);
    chooser.cmdOk_Click();
    EXPECT_EQ(script->lastText(), QStringLiteral("No item selected. Please select..."));

    chooser.opt[0]->click();
    EXPECT_TRUE(chooser.cmdOk->isEnabled());
    QString header;
    script->answerModal([&](QDialog& d) {
        // dynamic_cast to a reference throws std::bad_cast if another dialog opens, which fails
        // the test.
        auto& sheet = dynamic_cast<frmTreatmentSheet&>(d);
        sheet.Form_Load();
        // Hospital number and ID number joined with '|', compared below with kHospNum, '|' and
        // kPatient.
        header = sheet.txtHospnum->text() + u'|' + sheet.txtIdnum->text();
        return int(QDialog::Rejected);
    });
    chooser.cmdOk_Click();
    EXPECT_EQ(header, kHospNum + u'|' + kPatient);

    // OK again, for the patient now selected, the other sheet.
    selected = QString::fromLatin1(cases::OpenWardB);
    chooser.opt[1]->click();
    script->answerModal([&](QDialog& d) {
        auto& sheet = dynamic_cast<frmTreatmentByModalities&>(d);
        sheet.Form_Load();
        header = sheet.txtIdnum->text();
        return int(QDialog::Rejected);
    });
    chooser.cmdOk_Click();
    EXPECT_EQ(header, selected);
    // The chooser is never closed by an OK, so its result stays 0.
    EXPECT_EQ(chooser.result(), 0);
}

TEST_F(TreatmentSheets, ASheetShowsItsPatientAndSavesOneDateOfTheChosenMonth)
{
    frmTreatmentSheet w;
    w.setIdNum(kPatient);
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Patient Treatment Sheet Entry"));
    EXPECT_EQ(w.txtHospnum->text(), kHospNum);
    EXPECT_FALSE(w.txtPatient->text().isEmpty());
    // The patient's name is shown in upper case.
    EXPECT_EQ(w.txtPatient->text(), w.txtPatient->text().toUpper());
    EXPECT_TRUE(w.txtHospnum->isReadOnly() && w.txtIdnum->isReadOnly());
    // Before New, the boxes are disabled and Save is hidden.
    EXPECT_FALSE(w.chkResult[0]->isEnabled());
    EXPECT_TRUE(w.cmdSave->isHidden());
    const QDate today = QDate::currentDate();
    // The month box always holds the first of its month.
    EXPECT_EQ(w.dtStart->date(), QDate(today.year(), today.month(), 1)) << "a box of a month holds its first day";

    w.cmdNew_Click();
    EXPECT_TRUE(w.chkResult[0]->isEnabled());
    EXPECT_TRUE(w.cmdNew->isHidden());
    EXPECT_FALSE(w.cmdSave->isHidden());
    EXPECT_FALSE(w.cmdPreview->isEnabled());
    // A mid-month start day, yet MonthFirst is stored as the month's first day and MonthLast as
    // its last day, the 29th of this leap-year February.
    w.dtStart->setDate(QDate(2024, 2, 17));
    w.dtTreatmentDate->setDate(QDate(2024, 2, 29));
    w.chkResult[0]->setChecked(true);
    w.chkResult[29]->setChecked(true);
    script->answer(MsgBoxResult::OK);
    w.cmdSave_Click();
    EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Data Successfully Saved!")});
    EXPECT_EQ(script->last()->title, QStringLiteral("Message"));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const auto row = conn().query(QStringLiteral("SELECT HospNum, MonthFirst, MonthLast, UserID, Flags FROM "
                                                 "clinical_area.tbPTTreatment WHERE IdNum = ? AND TreatmentDate = ?"),
                                  {kPatient, QDate(2024, 2, 29)});
    ASSERT_EQ(row.rowCount(), 1);
    EXPECT_EQ(row.text(0, QStringLiteral("HospNum")), kHospNum);
    EXPECT_EQ(row.date(0, QStringLiteral("MonthFirst")), QDate(2024, 2, 1));
    EXPECT_EQ(row.date(0, QStringLiteral("MonthLast")), QDate(2024, 2, 29));
    EXPECT_EQ(row.text(0, QStringLiteral("UserID")), employee);
    // Boxes 0 and 29 of 30 ticked: "1|", then 28 times "0|", then "1|", thirty entries in all.
    EXPECT_EQ(row.text(0, QStringLiteral("Flags")), QStringLiteral("1|") + QStringLiteral("0|").repeated(28) + QStringLiteral("1|"));

    // The same date again from a fresh sheet replaces its ticks.
    frmTreatmentSheet again;
    // The same date saved again with only box 3 ticked: the stored flags hold the new ticks alone,
    // "0|0|0|1|" followed by 26 times "0|".
    enter(again, kPatient, QDate(2024, 2, 1), QDate(2024, 2, 29), {3});
    script->answer(MsgBoxResult::OK);
    again.cmdSave_Click();
    EXPECT_EQ(flagsOn("clinical_area.tbPTTreatment", kPatient, QDate(2024, 2, 29)),
              QStringLiteral("0|0|0|1|") + QStringLiteral("0|").repeated(26));
}

TEST_F(TreatmentSheets, ASheetWhosePatientWasNotFoundRefusesToSave)
{
    frmTreatmentSheet w;
    // An ID that matches no patient leaves the hospital number empty.
    enter(w, QStringLiteral("NOSUCH"), QDate(2026, 12, 1), QDate(2026, 12, 3), {1});
    EXPECT_FALSE(w.patientFound());
    EXPECT_TRUE(w.txtHospnum->text().isEmpty());
    script->answer(MsgBoxResult::OK);
    // Exactly one message appears, not the success one; nothing is written, the dialog stays open
    // with result 0, and the tick remains.
    w.cmdSave_Click();
    ASSERT_EQ(script->shown(DialogKind::Message).size(), 1u);
    EXPECT_NE(script->lastText(), QStringLiteral("Data Successfully Saved!"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTTreatment WHERE TreatmentDate = ?"),
                     {QDate(2026, 12, 3)})
                  .toInt(),
              0);
    EXPECT_EQ(w.result(), 0);
    EXPECT_TRUE(w.chkResult[1]->isChecked());
}

TEST_F(TreatmentSheets, ATreatmentDateThatCannotBeIsRefusedInWordsAndNothingIsWritten)
{
    const QDate today = QDate::currentDate();
    const QDate born = his::db::patient_data::PatientBirthDate(conn(), kHospNum);
    ASSERT_TRUE(born.isValid());
    // Each case gives the month shown, the date typed and the tail the refusal message must carry
    // after the date.
    const struct {
        const char* why;
        QDate month;
        QDate date;
        QString says;
    } cases[] = {
        {"tomorrow", today.addDays(1), today.addDays(1), QStringLiteral(", after today (")},
        {"tomorrow, on the sheet of this month", today, today.addDays(1), QStringLiteral(", after today (")},
        {"the day before the patient was born", born.addDays(-1), born.addDays(-1),
         QStringLiteral(", before the patient was born (%1)").arg(born.toString(QStringLiteral("MM/dd/yyyy")))},
    };
    // Counts a table's rows on a date, whoever they belong to.
    const auto rowsOn = [&](const char* table, const QDate& date) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TreatmentDate = ?").arg(QLatin1String(table)), {date}).toInt();
    };
    // Doctor and diagnosis are joined with '|', so one comparison covers both.
    const QString details = QStringLiteral("SELECT Doctor || '|' || Diagnosis FROM clinical_area.tbPTByModDetails WHERE Idnum = ?");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The expected start is "The treatment date is ", the date as MM/dd/yyyy, then the case's
        // tail; startsWith allows more text after it.
        const QString expected = QStringLiteral("The treatment date is ") + c.date.toString(QStringLiteral("MM/dd/yyyy")) + c.says;
        frmTreatmentSheet equipment;
        enter(equipment, kPatient, c.month, c.date, {0});
        // Clearing the record means texts() counts only the messages of this save.
        script->clearShown();
        script->answer(MsgBoxResult::OK);
        equipment.cmdSave_Click();
        ASSERT_EQ(script->texts().size(), 1);
        EXPECT_TRUE(script->lastText().startsWith(expected)) << script->lastText().toStdString();
        EXPECT_EQ(script->last()->title, QStringLiteral("Message"));
        EXPECT_EQ(equipment.result(), 0);
        EXPECT_EQ(rowsOn("clinical_area.tbPTTreatment", c.date), 0);

        // The modalities sheet stores neither its ticks nor its physiatrist.
        frmTreatmentByModalities modalities;
        enter(modalities, kPatient, c.month, c.date, {1});
        // Taken before the diagnosis is edited, so the comparison after the refused save shows the
        // stored details unchanged.
        const QVariant before = scalar(details, {kPatient});
        modalities.txtDiagnosis->setText(QStringLiteral("NOT TO BE STORED"));
        script->clearShown();
        script->answer(MsgBoxResult::OK);
        modalities.cmdSave_Click();
        EXPECT_TRUE(script->lastText().startsWith(expected)) << script->lastText().toStdString();
        EXPECT_EQ(modalities.result(), 0);
        EXPECT_EQ(rowsOn("clinical_area.tbPTTreatmentByMod", c.date), 0);
        EXPECT_EQ(scalar(details, {kPatient}), before);
    }
}

// A treatment date outside the month the sheet shows is saved as it stands,
// under the month it falls in: the sheet of that month shows its ticks, and
// the sheet of the month chosen does not.
TEST_F(TreatmentSheets, ATreatmentDateOutsideTheChosenMonthIsKeptUnderItsOwnMonthAndPrintedInItsSheet)
{
    const QString hospital = QStringLiteral("ST. JUDE REHABILITATION HOSPITAL");
    const QString address = QStringLiteral("123 Calle Real, Iloilo City");
    const QDate chosen(2025, 2, 14), given(2025, 1, 31);
    // The modalities report takes an extra preparer's name before the ID; the equipment report
    // does not.
    const auto valuesOf = [&](bool modalities, const QString& month) {
        return modalities ? QVariantList{hospital, address, QStringLiteral("MARIA SANTOS"), kPatient, month}
                          : QVariantList{hospital, address, kPatient, month};
    };
    // Item 3 of the 30 equipment boxes, and item 20, the last of the 21 modality boxes.
    const struct {
        const char* table;
        const char* report;
        bool modalities;
        int item;
    } sheets[] = {{"clinical_area.tbPTTreatment", "treatmentsheet.RPT", false, 3},
                  {"clinical_area.tbPTTreatmentByMod", "TreatmentSheetByModalities.RPT", true, 20}};
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.table);
        // Both forms are held as TreatmentSheetForm so one loop drives both; the explicit
        // unique_ptr on one branch gives the conditional a single type.
        const std::unique_ptr<TreatmentSheetForm> w =
            s.modalities ? std::unique_ptr<TreatmentSheetForm>(std::make_unique<frmTreatmentByModalities>())
                         : std::make_unique<frmTreatmentSheet>();
        enter(*w, kPatient, chosen, given, {s.item});
        script->clearShown();
        script->answer(MsgBoxResult::OK);
        w->cmdSave_Click();
        EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Data Successfully Saved!")});
        EXPECT_EQ(w->result(), QDialog::Accepted);
        const auto row = conn().query(QStringLiteral("SELECT MonthFirst, MonthLast, Flags FROM %1 WHERE IdNum = ? AND "
                                                     "TreatmentDate = ?")
                                          .arg(QLatin1String(s.table)),
                                      {kPatient, given});
        ASSERT_EQ(row.rowCount(), 1);
        // Stored under January's first and last day, although February was chosen.
        EXPECT_EQ(row.date(0, QStringLiteral("MonthFirst")), QDate(2025, 1, 1));
        EXPECT_EQ(row.date(0, QStringLiteral("MonthLast")), QDate(2025, 1, 31));
        // decode turns the flags into one bool per box for the given count (30 or 21), and the
        // item's box must be set.
        EXPECT_TRUE(ResultFlagString::decode(row.text(0, QStringLiteral("Flags")), s.modalities ? 21 : 30)[size_t(s.item)]);

        // January's sheet ticks the item on the 31st; February's holds nothing.
        const auto january = runReport(QString::fromLatin1(s.report), valuesOf(s.modalities, QStringLiteral("01/01/2025")),
                                       s.report);
        // One row per item; a row's column index is the day of the month, so [item][31] is the
        // 31st.
        ASSERT_EQ(january.rows.size(), s.modalities ? 21u : 30u);
        EXPECT_EQ(january.rows[size_t(s.item)][31].text, QStringLiteral("\u2713"));
        // Released before the next report is loaded.
        shared::ReleaseReport();
        const auto february = runReport(QString::fromLatin1(s.report), valuesOf(s.modalities, QStringLiteral("02/01/2025")),
                                        s.report);
        // February's sheet still has day columns up to 31, and every one of them must be empty.
        for (const auto& line : february.rows)
            for (int day = 1; day <= 31; ++day)
                EXPECT_EQ(line[size_t(day)].text, QString()) << "day " << day;
        shared::ReleaseReport();
    }
}

TEST_F(TreatmentSheets, OnlyTheEquipmentSheetsCloseForgetsThePatientListsPatient)
{
    const struct {
        const char* how;
        bool equipment;
        bool save;
        bool forgotten;
    } cases[] = {
        {"equipment sheet closed", true, false, true},
        {"equipment sheet saved", true, true, false},
        {"modalities sheet closed", false, false, false},
        {"modalities sheet saved", false, true, false},
    };
    for (const auto& c : cases) {
        // Set again on each pass because an earlier case may have cleared them.
        Values().strCurrentHospNum = kHospNum;
        Values().strCurrentIdNum = kPatient;
        std::unique_ptr<TreatmentSheetForm> w;
        if (c.equipment)
            w = std::make_unique<frmTreatmentSheet>();
        else
            w = std::make_unique<frmTreatmentByModalities>();
        w->setIdNum(kPatient);
        w->Form_Load();
        if (c.save) {
            // New, then Save with no ticks; the queued answer closes the success message.
            w->cmdNew_Click();
            script->answer(MsgBoxResult::OK);
            w->cmdSave_Click();
        } else {
            w->cmdClose_Click();
        }
        // The current patient's numbers are expected to be cleared only when the equipment sheet
        // is closed without saving.
        EXPECT_EQ(Values().strCurrentIdNum.isEmpty(), c.forgotten) << c.how;
        EXPECT_EQ(Values().strCurrentHospNum.isEmpty(), c.forgotten) << c.how;
    }
}

TEST_F(TreatmentSheets, TheModalitiesSheetKeepsThePhysiatristAndDiagnosisWithTheDatesTicks)
{
    // The demo stored the department physiatrist for this admission under a name of its own.
    const QString patient = QString::fromLatin1(cases::OpenWardB);
    // The existing comment's name of its own, read from the details table, differs from what the
    // doctor table would give for the code.
    const QString savedName =
        scalar(QStringLiteral("SELECT Doctor FROM clinical_area.tbPTByModDetails WHERE Idnum = ?"), {patient}).toString();
    ASSERT_FALSE(savedName.isEmpty());
    frmTreatmentByModalities w;
    w.setIdNum(patient);
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), QString());
    EXPECT_EQ(w.txtDoctorID->text(), QString::fromLatin1(cases::DefaultPhysiatrist));
    EXPECT_EQ(w.txtDoctor->text(), savedName) << "the saved name stands though the code is found";
    EXPECT_TRUE(w.txtDoctorID->isReadOnly() && w.txtDiagnosis->isReadOnly());

    // New makes the doctor code and the diagnosis editable.
    w.cmdNew_Click();
    EXPECT_FALSE(w.txtDoctorID->isReadOnly() || w.txtDiagnosis->isReadOnly());
    const auto second = conn().query(QStringLiteral("SELECT FirstName, LastName FROM build_file.tbCoDoctor WHERE DoctorID = ?"),
                                     {QString::fromLatin1(cases::SecondPhysiatrist)});
    w.txtDoctorID->setText(QString::fromLatin1(cases::SecondPhysiatrist));
    // The name expected from a known code: "DR. ", the first name, a space, the last name.
    const QString secondName = QStringLiteral("DR. ") + second.text(0, QStringLiteral("FirstName")) + u' ' +
                               second.text(0, QStringLiteral("LastName"));
    EXPECT_EQ(w.txtDoctor->text(), secondName);
    w.txtDoctorID->setText(QStringLiteral("29999"));  // no such doctor: the name stays
    EXPECT_EQ(w.txtDoctor->text(), secondName);
    // Code "0" followed by Return unlocks the name box so a doctor can be typed by hand; the
    // details are then stored with DoctorID "0".
    w.txtDoctorID->setText(QStringLiteral("0"));
    QTest::keyClick(w.txtDoctorID, Qt::Key_Return);
    EXPECT_FALSE(w.txtDoctor->isReadOnly());
    w.txtDoctor->setText(QStringLiteral("DR. VISITING O'BRIEN"));
    w.txtDiagnosis->setText(QStringLiteral("FROZEN SHOULDER, LEFT"));
    w.dtStart->setDate(QDate(2026, 12, 1));
    w.dtTreatmentDate->setDate(QDate(2026, 12, 9));
    w.chkResult[20]->setChecked(true);
    script->answer(MsgBoxResult::OK);
    w.cmdSave_Click();
    EXPECT_EQ(script->lastText(), QStringLiteral("Data Successfully Saved!"));
    // Box 20, the last of 21: twenty "0|" entries, then "1|".
    EXPECT_EQ(flagsOn("clinical_area.tbPTTreatmentByMod", patient, QDate(2026, 12, 9)),
              QStringLiteral("0|").repeated(20) + QStringLiteral("1|"));
    const auto details = ca::TreatmentByModDetails(conn(), patient);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->DoctorID, QStringLiteral("0"));
    EXPECT_EQ(details->Doctor, QStringLiteral("DR. VISITING O'BRIEN"));
    EXPECT_EQ(details->Diagnosis, QStringLiteral("FROZEN SHOULDER, LEFT"));
}

TEST_F(TreatmentSheets, AModalitiesSheetWhoseDetailsFailToSaveStoresNeitherAndKeepsItsTicks)
{
    const QString patient = QString::fromLatin1(cases::OpenWardB);
    frmTreatmentByModalities w;
    enter(w, patient, QDate(2026, 12, 1), QDate(2026, 12, 10), {0, 20});
    w.txtDiagnosis->setText(QStringLiteral("LOW BACK PAIN"));
    // With the details table gone, saving the details fails, and the date's ticks written in the
    // same save are expected to be gone too.
    conn().exec(QStringLiteral("DROP TABLE clinical_area.tbPTByModDetails"));
    script->answer(MsgBoxResult::OK);
    w.cmdSave_Click();
    ASSERT_EQ(script->shown(DialogKind::Message).size(), 1u);
    EXPECT_NE(script->lastText(), QStringLiteral("Data Successfully Saved!"));
    // The empty string means no row exists for that date.
    EXPECT_EQ(flagsOn("clinical_area.tbPTTreatmentByMod", patient, QDate(2026, 12, 10)), QString())
        << "the date's ticks went back with the details";
    EXPECT_EQ(w.result(), 0);
    // The form stays in its editing state, with Save shown and the entries as typed.
    EXPECT_FALSE(w.cmdSave->isHidden());
    EXPECT_TRUE(w.chkResult[0]->isChecked() && w.chkResult[20]->isChecked());
    EXPECT_EQ(w.txtDiagnosis->text(), QStringLiteral("LOW BACK PAIN"));
}

TEST_F(TreatmentSheets, TheEquipmentReportPrintsAMonthOfDatesByItem)
{
    const QDate first(2025, 2, 1), last(2025, 2, 28);
    // Boxes 0 and 29 are ticked on the 3rd; every box is ticked on the 28th.
    std::vector<bool> ticks(30, false);
    ticks[0] = ticks[29] = true;
    ca::sp_Save_PT_Treatment(conn(), kHospNum, kPatient, QDate(2025, 2, 3), first, last, QStringLiteral("0002"),
                             ResultFlagString::encode(ticks), std::nullopt);
    ca::sp_Save_PT_Treatment(conn(), kHospNum, kPatient, QDate(2025, 2, 28), first, last, QStringLiteral("0002"),
                             ResultFlagString::encode(std::vector<bool>(30, true)), std::nullopt);
    // March 1st and 2nd (saved under March) fall in no column of February.
    ca::sp_Save_PT_Treatment(conn(), kHospNum, kPatient, QDate(2025, 3, 1), QDate(2025, 3, 1), QDate(2025, 3, 31),
                             QStringLiteral("0002"), ResultFlagString::encode(std::vector<bool>(30, true)), std::nullopt);
    ca::sp_Save_PT_Treatment(conn(), kHospNum, kPatient, QDate(2025, 3, 2), QDate(2025, 3, 1), QDate(2025, 3, 31),
                             QStringLiteral("0002"), ResultFlagString::encode(std::vector<bool>(30, true)), std::nullopt);

    // Values: hospital, address, ID number, and the month as its first day in MM/dd/yyyy.
    const auto doc = runReport(QStringLiteral("treatmentsheet.RPT"),
                               {QStringLiteral("ST. JUDE REHABILITATION HOSPITAL"), QStringLiteral("123 Calle Real, Iloilo City"),
                                kPatient, QStringLiteral("02/01/2025")},
                               "treatmentsheet");
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList lines = doc.pageLines(0);
    EXPECT_EQ(lines.value(0), QStringLiteral("ST. JUDE REHABILITATION HOSPITAL"));
    EXPECT_TRUE(lines.contains(QStringLiteral("PATIENT TREATMENT SHEET (EQUIPMENT)")));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
        return l.contains(QStringLiteral("Hospital #: 0000007")) && l.contains(QStringLiteral("Month: February 2025"));
    })) << lines.join(u'\n').toStdString();
    // The column header "ITEM 1 2 … 31" is built by a lambda that is called at once; February
    // still gets 31 columns.
    EXPECT_TRUE(lines.contains(QStringLiteral("ITEM ") + [] {
        QStringList d;
        for (int i = 1; i <= 31; ++i)
            d << QString::number(i);
        return d.join(u' ');
    }()));
    const QString tick = QStringLiteral("\u2713");
    // An item's line is its name followed by one tick for each ticked day, with empty days
    // printing nothing.
    EXPECT_TRUE(lines.contains(QStringLiteral("Accumeasure ") + tick + u' ' + tick)) << "days 3 and 28";
    EXPECT_TRUE(lines.contains(QStringLiteral("Ankle Weights ") + tick)) << "day 28 only";
    EXPECT_TRUE(lines.contains(QStringLiteral("Trx Suspension ") + tick + u' ' + tick));
    // One line per item, each with the ticks of its days as data.
    ASSERT_EQ(doc.rows.size(), 30u);
    EXPECT_EQ(doc.rows[0][3].text, tick);
    EXPECT_EQ(doc.rows[0][28].text, tick);
    // This February has no 29th, and the March rows do not fill that column either.
    EXPECT_EQ(doc.rows[0][29].text, QString()) << "the 29th column of February";
    EXPECT_EQ(doc.rows[0][30].text, QString());
    EXPECT_EQ(doc.rows[1][3].text, QString());
}

TEST_F(TreatmentSheets, TheModalitiesReportCarriesThePhysiatristDiagnosisAndWhoPreparedIt)
{
    const QDate first(2024, 2, 1), last(2024, 2, 29);
    std::vector<bool> ticks(21, false);
    ticks[4] = true;  // 3. ULTRASOUND - BTL
    ca::sp_Save_PT_Treatment_ByModalities(conn(), kHospNum, kPatient, QDate(2024, 2, 29), first, last,
                                          QStringLiteral("0002"), ResultFlagString::encode(ticks), std::nullopt);
    // Stores the doctor code, name and diagnosis that the report prints in its physiatrist and
    // diagnosis line.
    ca::sp_Save_PT_Others(conn(), kHospNum, kPatient, QStringLiteral("295"), QStringLiteral("DR. JOSE RIZAL"),
                          QStringLiteral("ADHESIVE CAPSULITIS, RIGHT"), std::nullopt);
    // The name given before the ID number is the one the report prints after "Prepared by:".
    const auto doc = runReport(QStringLiteral("TreatmentSheetByModalities.RPT"),
                               {QStringLiteral("ST. JUDE REHABILITATION HOSPITAL"), QStringLiteral("123 Calle Real, Iloilo City"),
                                QStringLiteral("MARIA SANTOS"), kPatient, QStringLiteral("02/01/2024")},
                               "TreatmentSheetByModalities");
    const QStringList lines = doc.pageLines(0);
    EXPECT_TRUE(lines.contains(QStringLiteral("PATIENT TREATMENT SHEET (MODALITIES)")));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
        return l.contains(QStringLiteral("Physiatrist: DR. JOSE RIZAL")) &&
               l.contains(QStringLiteral("Diagnosis: ADHESIVE CAPSULITIS, RIGHT"));
    })) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("3. ULTRASOUND - BTL \u2713")));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const QString& l) { return l.startsWith(QStringLiteral("Prepared by: MARIA SANTOS")); }));
    ASSERT_EQ(doc.rows.size(), 21u);
    EXPECT_EQ(doc.rows[4][29].text, QStringLiteral("\u2713")) << "February 29th of a leap year";
}

// A sheet's workbook and PDF say whose sheet and which month it is: the
// PDF's page names the patient, the visit and the month; the workbook's
// lines stand under the sheet's own headings and its "Heading" sheet names
// the patient, the visit and the month.
TEST_F(TreatmentSheets, EachSheetsFilesSayWhoseSheetAndWhichMonth)
{
    // One all-ticked date in each table, so both reports have lines to print.
    ca::sp_Save_PT_Treatment(conn(), kHospNum, kPatient, QDate(2026, 6, 3), QDate(2026, 6, 1), QDate(2026, 6, 30),
                             QStringLiteral("0002"), ResultFlagString::encode(std::vector<bool>(30, true)), std::nullopt);
    ca::sp_Save_PT_Treatment_ByModalities(conn(), kHospNum, kPatient, QDate(2026, 6, 3), QDate(2026, 6, 1), QDate(2026, 6, 30),
                                          QStringLiteral("0002"), ResultFlagString::encode(std::vector<bool>(21, true)),
                                          std::nullopt);
    const QString hospital = QStringLiteral("ST. JUDE REHABILITATION HOSPITAL");
    const QString address = QStringLiteral("123 Calle Real, Iloilo City");
    const struct {
        const char* file;
        QVariantList values;
    } sheets[] = {
        {"treatmentsheet.RPT", {hospital, address, kPatient, QStringLiteral("06/01/2026")}},
        {"TreatmentSheetByModalities.RPT", {hospital, address, QStringLiteral("MARIA SANTOS"), kPatient, QStringLiteral("06/01/2026")}},
    };
    // The full name as tbmaster spells it, with single spaces between its parts.
    const QString patient = scalar(QStringLiteral("SELECT FirstName || ' ' || MiddleName || ' ' || LastName FROM patient_data.tbmaster WHERE HospNum = ?"),
                                   {kHospNum})
                                .toString();
    QStringList days;
    for (int d = 1; d <= 31; ++d)
        days << QString::number(d);
    QTemporaryDir dir;
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet.file);
        const auto doc = runReport(QString::fromLatin1(sheet.file), sheet.values, sheet.file);
        const QString base = dir.filePath(QString::fromLatin1(sheet.file));
        platform::report::PdfExporter::write(doc, base + QStringLiteral(".pdf"));
        // An empty list means every PDF page names the patient, the visit and the month.
        EXPECT_EQ(testkit::pagesLacking(base + QStringLiteral(".pdf"),
                                        {patient, QStringLiteral("Adm./Visit #: ") + kPatient, QStringLiteral("Month: June 2026")}),
                  QStringList());

        (void)platform::report::XlsxExporter::write(doc, base + QStringLiteral(".xlsx"));
        const auto lines = testkit::Workbook::read(base + QStringLiteral(".xlsx"));
        ASSERT_EQ(lines.error(), QString());
        // The first row of the default sheet: "Item", then the days 1 to 31.
        EXPECT_EQ(lines.rowTexts(0), QStringList{QStringLiteral("Item")} + days);
        const auto heading = testkit::Workbook::read(base + QStringLiteral(".xlsx"), QStringLiteral("Heading"));
        ASSERT_EQ(heading.error(), QString());
        QStringList said;
        for (int row = 0; row < heading.rowCount(); ++row)
            said << heading.rowTexts(row).join(u' ');
        // Each row of the "Heading" sheet is joined with spaces; the patient line is matched with
        // startsWith because more may follow the name.
        EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const QString& l) { return l.startsWith(QStringLiteral("Patient: ") + patient); }))
            << said.join(u'|').toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Adm./Visit #: ") + kPatient)) << said.join(u'|').toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Month: June 2026"))) << said.join(u'|').toStdString();
    }
}
