#pragma once
// The reports that can also be written to disk as an Excel workbook before
// they are previewed: "BiMonthly Report", "Soft Goods Report" and the three
// treatment reports. After the date prompt, the soft-goods report prints
// only when the range has soft-goods results and the treatment reports only
// when it has treatment income (they end quietly otherwise); the treatment
// reports offer the export at client site "DOV" only.
#include <QDateTime>
#include <QString>
#include <functional>

class QWidget;

namespace admin {

// The folder an export goes to: "My Documents" under the folder that
// USERPROFILE names when it is set, else the user's documents folder (which
// the export step makes when it is missing).
QString ExportFolder(const QString& userProfile);
// The workbook's name: the report file's base name, ".", the time
// "yyyy.MM.dd.HH.mm.ss" (24-hour clock), ".xlsx".
QString ExportFileName(const QString& reportFile, const QDateTime& when);
// The folder and the name joined.
QString ExportPath(const QString& userProfile, const QString& reportFile, const QDateTime& when);

// The clock the export names are taken from (the workstation's by default).
std::function<QDateTime()>& ExportClock();

// The export step, on the open report: asks "Do you wish to export the
// report?"; on Yes writes the workbook and says where it went, or why it
// could not be written. Either way the caller goes on to its preview.
void ExportStep(const QString& reportFile);

void mnuBimonthly_Click(QWidget* parent);
void mnuSoftGoodsReport_Click(QWidget* parent);
enum class TreatmentKind { In, Out, InOut };
void mnuTreat_Click(TreatmentKind kind, QWidget* parent);

} // namespace admin
