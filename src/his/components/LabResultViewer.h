#pragma once
// The laboratory result viewer component: shows the results of one
// laboratory request under the patient header its caller gives, and prints
// them on the laboratory's form (its own report file). The program keeps
// one instance (objLabResultViewer); a caller sets the properties, then
// calls Show_Results.
#include <QString>

namespace his::db { class Connection; }

namespace his::components {

class LabResultViewer {
public:
    // --- what the caller hands over
    QString CSNumber;
    QString REQUESTNUM;   // the laboratory request to show
    bool AutoPrint = false;  // print as soon as the results are shown
    db::Connection* SQLConnection = nullptr;  // the program's own connection
    QString HospitalNumber;
    QString IDNumber;     // the admission or visit the request belongs to
    QString RoomNumber;
    QString PatientName;
    QString Age;
    QString Sex;
    QString Status;
    QString UserID;
    QString StationID;

    // The report file the results print on (set once at start-up).
    QString ReportFile;

    // Reads the request's exams (those of IDNumber only) and shows them in
    // the viewer window, modally, each with its section, result and result
    // date; with AutoPrint on it first prints them on the default printer.
    // Says so, and shows nothing, when there is no connection, no request
    // or no result of the request; says so when the report fails. Without a
    // printer the print dialog offers a PDF file instead.
    void Show_Results();

    // Prints the request's results on the default printer (on a computer
    // without one, to the PDF file the print dialog offers). False when the
    // user cancels that dialog, or after telling the user the report failed.
    bool PrintResults();
};

} // namespace his::components
