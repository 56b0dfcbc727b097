/*
 * Reads one laboratory request's results and shows them in a modal viewer window under the patient
 * header the caller set, and prints them through the report file. Show_Results checks the
 * connection and the request, runs the query, prints first when asked, then builds ViewerWindow
 * from the rows. The window's Print button calls back into PrintResults on the same
 * LabResultViewer, so both read its properties as they stand at the click. Report and database
 * errors are caught and shown in a message box titled kTitle.
 */
#include "his/components/LabResultViewer.h"

#include "his/db/Connection.h"
#include "his/dberror/DbError.h"
#include "his/db/procedures/laboratory/Results.h"
#include "platform/report/PrinterSource.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace his::components {

namespace {

const QString kTitle = QStringLiteral("Laboratory Results");

// Formats a result date as month/day/year with a 12-hour time. A value that does not convert to a
// valid date-time is shown as its plain text instead, so an odd value still fills its cell.
QString dateText(const QVariant& v)
{
    const QDateTime when = platform::RowSet::toDateTime(v);
    return when.isValid() ? when.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")) : platform::RowSet::toText(v);
}

// The viewer window: the patient header, the request and its exams.
class ViewerWindow : public QDialog {
public:
    ViewerWindow(LabResultViewer& viewer, const platform::RowSet& rows)
    {
        setObjectName(QStringLiteral("frmLabResultViewer"));
        setWindowTitle(kTitle);
        resize(860, 520);
        auto* layout = new QVBoxLayout(this);
        auto* header = new QGridLayout;
        const std::pair<const char*, QString> fields[] = {
            {"Patient", viewer.PatientName},       {"Hospital No.", viewer.HospitalNumber},
            {"Adm./Visit No.", viewer.IDNumber},   {"Room", viewer.RoomNumber},
            {"Age", viewer.Age},                   {"Sex", viewer.Sex},
            {"Request No.", viewer.REQUESTNUM},    {"Station", viewer.StationID}};
        // The header fields are placed two to a row: field i goes to row i/2, with its caption in
        // column (i%2)*2 and its value beside it. For i=3 ("Room") that is row 1, columns 2 and 3.
        int i = 0;
        for (const auto& [caption, value] : fields) {
            auto* name = new QLabel(QString::fromLatin1(caption) + u':');
            auto* text = new QLabel(value);
            text->setObjectName(QStringLiteral("lblHeader(%1)").arg(i));
            text->setStyleSheet(QStringLiteral("font-weight: bold"));
            header->addWidget(name, i / 2, (i % 2) * 2);
            header->addWidget(text, i / 2, (i % 2) * 2 + 1);
            ++i;
        }
        layout->addLayout(header);
        grdResults = new platform::ui::FlexGrid(this);
        grdResults->setObjectName(QStringLiteral("grdResults"));
        grdResults->setCols(6);
        grdResults->setRows(1);
        grdResults->setFormatString(QStringLiteral(" |<Exam. Code |<Examination |<Section |<Result |<Result Date"));
        // The first column is a narrow blank lead column, which is why each added row starts with
        // an empty cell.
        const int widths[] = {1, 1000, 3000, 2600, 4000, 2700};
        for (int c = 0; c < 6; ++c)
            grdResults->setColWidth(c, widths[c]);
        // Each row goes to the grid as one tab-separated line, in the same order as the six
        // captions of the format string.
        for (int r = 0; r < rows.rowCount(); ++r)
            grdResults->AddItem(QStringList{QString(), rows.text(r, QStringLiteral("LabExamID")),
                                            rows.text(r, QStringLiteral("LabExam")),
                                            rows.text(r, QStringLiteral("SectionName")),
                                            rows.text(r, QStringLiteral("ResultText")),
                                            dateText(rows.value(r, QStringLiteral("RESULTDATE")))}
                                    .join(u'\t'));
        grdResults->FitColumnsToText();
        layout->addWidget(grdResults, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
        cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
        cmdClose = new QPushButton(QStringLiteral("&Close"), this);
        cmdClose->setObjectName(QStringLiteral("cmdClose"));
        buttons->addWidget(cmdPrint);
        buttons->addWidget(cmdClose);
        layout->addLayout(buttons);
        // The lambda holds the viewer by reference; Show_Results keeps that viewer alive for the
        // whole modal run of the window.
        connect(cmdPrint, &QPushButton::clicked, this, [&viewer] { viewer.PrintResults(); });
        connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    }

    platform::ui::FlexGrid* grdResults;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;
};

} // namespace

bool LabResultViewer::PrintResults()
{
    try {
        // The report parameters go in this fixed order, and only the request and admission numbers
        // are trimmed. The report reads its data through query on the program's own connection.
        std::unique_ptr<platform::report::Report> report = platform::report::Report::open(ReportFile);
        report->setParameterValues({REQUESTNUM.trimmed(), IDNumber.trimmed(), HospitalNumber, PatientName, RoomNumber,
                                    Age, Sex, Status, UserID, StationID});
        db::Connection* connection = SQLConnection;
        report->setQueryRunner(
            [connection](const QString& sql, const QVariantList& params) { return connection->query(sql, params); });
        const platform::report::Document doc = report->run();
        // A null printer means the user cancelled the print dialog, so nothing is printed and the
        // answer is false.
        std::unique_ptr<QPrinter> printer = platform::report::printerForDirectPrint(doc);
        if (!printer)
            return false;
        platform::report::printDocument(doc, *printer);
        return true;
    } catch (const platform::report::ReportError& e) {
        platform::ui::MsgBox(e.message(), platform::ui::MsgBoxStyle::Critical, kTitle);
    } catch (const db::DbError& e) {
        platform::ui::MsgBox(e.message(), platform::ui::MsgBoxStyle::Critical, kTitle);
    }
    return false;
}

void LabResultViewer::Show_Results()
{
    // A blank or all-space request number counts as no request.
    if (!SQLConnection || REQUESTNUM.trimmed().isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("There is no laboratory request to show."),
                             platform::ui::MsgBoxStyle::Exclamation, kTitle);
        return;
    }
    platform::RowSet rows;
    try {
        rows = db::laboratory::RequestResults(*SQLConnection, REQUESTNUM, IDNumber);
    } catch (const db::DbError& e) {
        platform::ui::MsgBox(e.message(), platform::ui::MsgBoxStyle::Critical, kTitle);
        return;
    }
    if (rows.isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("The laboratory request %1 has no results for this patient.")
                                 .arg(REQUESTNUM.trimmed()),
                             platform::ui::MsgBoxStyle::Information, kTitle);
        return;
    }
    // Printing happens before the window opens and its answer is not used; the window is shown
    // whether or not printing worked.
    if (AutoPrint)
        PrintResults();
    ViewerWindow window(*this, rows);
    platform::ui::showModal(window);
}

} // namespace his::components
