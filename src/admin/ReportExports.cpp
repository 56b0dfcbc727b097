/*
 * Runs the date-range reports that may also be saved as an Excel workbook before their preview.
 * Each menu routine asks for the dates. Then, inside TellingFailures, it loads its report through
 * the current ReportCalls with values from BuildReportParams, offers ExportStep on the loaded
 * report, and finally previews it. ExportStep takes the file name from the report file and
 * ExportClock's time, and the folder from USERPROFILE or the documents folder, joined through the
 * program's file-system object.
 */
#include "admin/ReportExports.h"

#include "admin/ReportMenu.h"
#include "his/db/Connection.h"
#include "his/db/Decimal.h"
#include "his/db/procedures/clinical_area/Reports.h"
#include "platform/report/ReportError.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"
#include "shared/report/FileSystemObject.h"

#include <QDir>

namespace admin {

using platform::ui::MsgBox;
using platform::ui::MsgBoxResult;
using platform::ui::MsgBoxStyle;
using shared::Values;

namespace {

const QString kExportTitle = QStringLiteral("Export Report to Disk");
const QString kDateText = QStringLiteral("MM/dd/yyyy");

const shared::FileSystemObject& fileSystem()
{
    // Used when the program values hold no file-system object, so the name helpers still work.
    static const shared::FileSystemObject own;
    return Values().objFileSystem ? *Values().objFileSystem : own;
}

// Reads the prompt's stored date text as month/day/year; text in any other shape gives an invalid
// QDate.
QDate promptDate(const QString& text) { return QDate::fromString(text, kDateText); }

// Loads one of these reports with its values (the loader is LoadReport).
void load(const QString& file, const shared::ReportParams& values)
{
    ReportCalls::current().Load(Loader::LoadReport, shared::ReportPath(file), QString(), values);
}

void preview(bool showGroupTree, const QString& caption)
{
    ReportCalls::current().PreviewReport(showGroupTree, caption, false);
}

// Throws DbError when there is no connection, which TellingFailures shows as a report failure.
his::db::Connection& connection()
{
    his::db::Connection* conn = Values().cnSQL;
    if (!conn)
        throw his::db::DbError(QStringLiteral("The program is not connected to the hospital database."));
    return *conn;
}

} // namespace

QString ExportFolder(const QString& userProfile)
{
    // An empty profile, not only an unset one, falls back to the documents folder, asked for
    // without creating it.
    if (!userProfile.isEmpty())
        return fileSystem().BuildPath(userProfile, QStringLiteral("My Documents"));
    return shared::DocumentsFolder(false);
}

QString ExportFileName(const QString& reportFile, const QDateTime& when)
{
    // The base name, a dot, the time with dots between its six fields, then ".xlsx"; two exports
    // of one report within the same second get the same name.
    return fileSystem().GetBaseName(reportFile) + u'.' + when.toString(QStringLiteral("yyyy.MM.dd.HH.mm.ss"))
           + QStringLiteral(".xlsx");
}

QString ExportPath(const QString& userProfile, const QString& reportFile, const QDateTime& when)
{
    return fileSystem().BuildPath(ExportFolder(userProfile), ExportFileName(reportFile, when));
}

std::function<QDateTime()>& ExportClock()
{
    // Kept as a replaceable function; the default reads the workstation's local time.
    static std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    return clock;
}

void ExportStep(const QString& reportFile)
{
    const QString profile = qEnvironmentVariable("USERPROFILE");
    // The path and its time are fixed before the question, so the name carries the moment of the
    // prompt, not of the writing.
    const QString path = ExportPath(profile, reportFile, ExportClock()());
    if (MsgBox(QStringLiteral("Do you wish to export the report?"), MsgBoxStyle::YesNo, kExportTitle) != MsgBoxResult::Yes)
        return;
    // The desktop's documents folder is made when the account has none yet;
    // a "My Documents" under USERPROFILE belongs to that profile and is not.
    if (profile.isEmpty())
        shared::DocumentsFolder(true);
    QString notice;
    try {
        // Only ReportError is caught here; any other exception leaves through the caller, which
        // then skips its preview.
        notice = ReportCalls::current().ExportToWorkbook(path);
    } catch (const platform::report::ReportError& e) {
        MsgBox(QStringLiteral("The report was not exported to %1.\n\n%2").arg(QDir::toNativeSeparators(path), e.message()),
               MsgBoxStyle::Critical, kExportTitle);
        return;
    }
    // A non-empty notice means the workbook was written but with something to tell, so it is shown
    // as a warning rather than plain success.
    if (notice.isEmpty())
        MsgBox(QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(path),
               MsgBoxStyle::Information | MsgBoxStyle::OKOnly, QStringLiteral("Information"));
    else
        MsgBox(QStringLiteral("Report was exported to %1.\n\n%2").arg(QDir::toNativeSeparators(path), notice),
               MsgBoxStyle::Exclamation | MsgBoxStyle::OKOnly, QStringLiteral("Information"));
}

void mnuBimonthly_Click(QWidget* parent)
{
    if (!AskReportDates(QStringLiteral("Enter Report Date for BIMonthly Report"), parent))
        return;
    const QString file = QStringLiteral("By_Doctor.RPT");
    TellingFailures([&] {
        // Values by position: the two dates, the title text, the company name and address, and the
        // preparer with its suffix.
        load(file, BuildReportParams({{ValueKind::From, {}},
                                      {ValueKind::To, {}},
                                      {ValueKind::Text, QStringLiteral("BIMONTHLY REPORT")},
                                      {ValueKind::Name, {}},
                                      {ValueKind::Address, {}},
                                      {ValueKind::PreparerTrimmed, {}}}));
        ExportStep(file);
        // The preview follows the export offer whatever the answer, under the caption "Monthly
        // Report".
        preview(false, QStringLiteral("Monthly Report"));
    });
}

void mnuSoftGoodsReport_Click(QWidget* parent)
{
    if (!AskReportDates(QStringLiteral("Enter Report Date for Soft Goods Report"), parent))
        return;
    const QString file = QStringLiteral("PTSoftGoodsExam.RPT");
    TellingFailures([&] {
        const auto& v = Values();
        // A range without soft-goods results prints nothing.
        if (his::db::clinical_area::sp_PTSoftGoodsExam(connection(), promptDate(v.strReportDateFrom),
                                                       promptDate(v.strReportDateTo))
                .isEmpty())
            return;
        // The procedure's rows are only tested for being there; the report itself gets just the
        // two dates.
        load(file, BuildReportParams({{ValueKind::From, {}}, {ValueKind::To, {}}}));
        ExportStep(file);
        preview(true, QString());
    });
}

void mnuTreat_Click(TreatmentKind kind, QWidget* parent)
{
    if (!AskReportDates(QStringLiteral("Enter Report Date for Treatment Report"), parent))
        return;
    // In and Out each have their own file; InOut, the only other kind, takes Treatment.RPT.
    const QString file = kind == TreatmentKind::In    ? QStringLiteral("TreatmentIn.RPT")
                         : kind == TreatmentKind::Out ? QStringLiteral("TreatmentOut.RPT")
                                                      : QStringLiteral("Treatment.RPT");
    TellingFailures([&] {
        const auto& v = Values();
        const platform::RowSet sums = his::db::clinical_area::Get_SummaryTreatmentReports(
            connection(), promptDate(v.strReportDateFrom), promptDate(v.strReportDateTo));
        // A range without treatment income prints nothing.
        if (sums.isEmpty())
            return;
        shared::ReportParams values = BuildReportParams(
            {{ValueKind::From, {}},
             {ValueKind::To, {}},
             {ValueKind::Name, {}},
             {ValueKind::Address, {}},
             {ValueKind::Text, QStringLiteral("REHABILITATION MEDICINE TREATMENT REPORT")},
             {ValueKind::PreparerTrimmed, {}}});
        // The first summary row's INAmount and OutAmount become the seventh and eighth values, as
        // Money.
        values << QVariant::fromValue(his::db::Money::fromVariant(sums.value(0, QStringLiteral("INAmount"))))
               << QVariant::fromValue(his::db::Money::fromVariant(sums.value(0, QStringLiteral("OutAmount"))));
        load(file, values);
        // Only client site DOV gets the export offer and always the group tree; elsewhere the tree
        // shows only for InOut.
        if (v.strClientName == QLatin1String("DOV")) {
            ExportStep(file);
            preview(true, QString());
        } else {
            preview(kind == TreatmentKind::InOut, QString());
        }
    });
}

} // namespace admin
