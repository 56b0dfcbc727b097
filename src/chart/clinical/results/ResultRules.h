#pragma once
// The rules of the result pages without their widgets: which page reads
// what when it is selected, the doctor's name of a result row, the values
// of the radiology print, and which heart-station report a result's form
// code leads to with the values it takes.
#include <QString>
#include <QVariantList>
#include <optional>

namespace chart::clinical::results {

// The pages of the result strip tabSSTab2, by index.
enum ResultPage { XrayPage = 0, UltraPage, CTPage, LabPage, HeartPage, PTPage, NuclearPage, PulmoPage, ResultPageCount };

// The doctor of a result row: last name, " , ", first name, " ", middle name.
QString ResultDoctorName(const QString& last, const QString& first, const QString& middle);

// The section code a page sets when it is read at its selection ("US" for
// the ultrasound page, "CT" for the CT page; "" leaves the code alone).
QString SectionCodeOnRead(ResultPage page);

// --- the radiology print ("radioresult.rpt")

// The headings a radiology page prints under. Each page prints under its
// own section, whatever page was read last: x-ray "XRAY SECTION", the
// ultrasound page "ULTRASOUND SECTION" read by the "Ultrasonologist", CT
// "CT-SCAN SECTION", each titled "INTERPRETATION" and sending its own
// section code ("XR", "US", "CT").
struct RadiologyCaptions {
    QString sectionCaption;     // strSectionCaption
    QString resultTitle;        // strResultTitle
    QString radiologistCaption; // strRadiologistCaption
    QString sectionCode;
};
RadiologyCaptions RadiologyPrintCaptions(ResultPage page);

struct RadiologyPrintFacts {
    QString companyName;
    QString companyAddress;
    QString employeeCode;
    QString transNo;     // the page's Trans. No. value label
    QString resultDate;  // the page's Result Date value label
    QString idNum;       // txtId, untrimmed
};
// The 13 values of "radioresult.rpt", in its parameter order.
QVariantList RadiologyPrintValues(const RadiologyCaptions& captions, const RadiologyPrintFacts& facts);

// --- the heart-station reports

enum class HeartForm { Echo2D, VenousLower, Cerebro, ECG };

struct HeartReportFacts {
    QString requestNum;       // list column 1
    QString cardiologist;     // list column 7
    QString hospitalAddress;  // strCompanyAddress
    QString userName;         // the user's employeename
    QString patientName;      // txtPatient
    QString age;
    QString sex;
    QString civilStatus;      // txtStatus
    QString room;             // txtRoom
    QString attendingDoctor;  // txtDoctor2
    QString patientAddress;   // strPatientAddress
    QString hospNum;          // txtPno
};

struct HeartReport {
    HeartForm form;
    QString reportFile;
    QString caption;
    QVariantList values;
};

// The report of a form code: "A" 2D echo (12 values), "B" lower venous
// duplex (11), "C" cerebro (12), "D" ECG (11). The code is compared
// exactly: anything else ("a", "A ", "") has no report.
std::optional<HeartReport> HeartReportFor(const QString& formCode, const HeartReportFacts& facts);

} // namespace chart::clinical::results
