#include "admin/ReportHandlers.h"

#include "admin/PatientLedger.h"
#include "admin/ReportExports.h"
#include "admin/ReportMenu.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportHandlers.h"

#include <QSet>

namespace admin {

namespace {

// A report prints only for a user who holds the report right, however its
// routine was reached.
shared::ReportHandlers::Handler checked(std::function<void(QWidget*)> routine)
{
    return [routine = std::move(routine)](QWidget* mainWindow) {
        if (MayPrintReports())
            routine(mainWindow);
    };
}

} // namespace

void RegisterReportHandlers(shared::ReportHandlers& handlers)
{
    QSet<QString> items;
    for (const ReportItem& item : ReportMenuItems())
        items.insert(item.control);
    for (const QString& control : items)
        handlers.add(control, checked([control](QWidget* mainWindow) {
                         // An item chosen by client site takes the site's row.
                         if (const ReportItem* item = ReportItemFor(control, shared::Values().strClientName))
                             RunReportItem(*item, mainWindow);
                     }));
    handlers.add(QStringLiteral("mnuBimonthly"), checked(mnuBimonthly_Click));
    handlers.add(QStringLiteral("mnuSoftGoodsReport"), checked(mnuSoftGoodsReport_Click));
    handlers.add(QStringLiteral("mnuTreatIn"), checked([](QWidget* w) { mnuTreat_Click(TreatmentKind::In, w); }));
    handlers.add(QStringLiteral("mnuTreatOut"), checked([](QWidget* w) { mnuTreat_Click(TreatmentKind::Out, w); }));
    handlers.add(QStringLiteral("mnuTreatInOut"), checked([](QWidget* w) { mnuTreat_Click(TreatmentKind::InOut, w); }));
    handlers.add(QStringLiteral("mnuPatientsLedger"), checked(Show_PatientLedger));
    // The toolbar's Patient Ledger button is open to every user; the menu's
    // item goes with the Report menu and its right.
    handlers.add(QStringLiteral("Show_PatientLedger"), Show_PatientLedger);
    handlers.add(QStringLiteral("mnuReceivableSo"), checked(mnuReceivableSo_Click));
}

} // namespace admin
