// "User Audit Trails" for a user whose audit trail holds the remark of a
// paste of 5,252,000 characters into Precautions (written for the run and
// taken out after it): a search, until the list is read, fitted and painted,
// against the list's statement run bare through the engine's own client
// reading the same rows; and a turn of the wheel over the list, until it is
// painted again. Targets: the search within half a second (the read alone of
// the remark, made into the program's text, takes a good part of it on
// SQLite), a turn of the wheel within 50 ms.
#include "BenchSupport.h"

#include "admin/frmTrails.h"
#include "his/db/procedures/clinical_area/AuditTrail.h"
#include "platform/ui/GuardedApplication.h"
#include "shared/ProgramValues.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <QWheelEvent>
#include <string>

using namespace bench;

int main(int argc, char** argv)
{
    platform::ui::GuardedApplication app(argc, argv);  // the program's application object
    his::db::Connection& c = BenchDatabase();
    shared::Values().cnSQL = &c;

    const QString employee = c.scalar(QStringLiteral("SELECT MIN(EmployeeID) FROM clinical_area.tbPT_UserRights")).toString();
    QString remark = QStringLiteral("UPDATE PRECAUTIONS OF 100001: ")
                     + QStringLiteral("No heat on left arm; patient is diabetic, check skin daily. ").repeated(90000);
    remark.truncate(5252000);
    c.transaction([&] { return his::db::clinical_area::spSaveUserLogs(c, QStringLiteral("PT"), employee, remark).rowCount(); });
    const QVariant written = c.scalar(QStringLiteral("SELECT MAX(AuditID) FROM clinical_area.tbPT_AuditTrail"));

    {
        admin::frmTrails window;
        window.resize(1024, 600);
        window.show();
        QApplication::processEvents();
        window.txtUserID->setText(employee);
        QWidget* rows = window.ListView1->viewport();
        const auto search = [&] {
            window.cmdPrint_Click();
            rows->repaint();
        };
        const auto seen = Capture([&] { window.cmdPrint_Click(); });
        const long long read = RunBare(seen);
        const Figure f = Compare("User Audit Trails search, a remark of 5,252,000 characters", search,
                                 [&] { RunBare(seen); }, {1, 3, 2000, 1.0});
        Print(f, {0, 500},
              std::to_string(window.ListView1->topLevelItemCount()) + " rows listed, " + std::to_string(read)
                  + " read bare");

        search();
        const QPoint at = rows->rect().center();
        int turn = 0;
        const Figure w = Measure("a turn of the wheel over the list", [&] {
            const int step = (turn++ % 2 == 0) ? -120 : 120;
            QWheelEvent wheel(at, rows->mapToGlobal(at), QPoint(), QPoint(0, step), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(rows, &wheel);
            rows->repaint();
        }, {1, 5, 2000, 1.0});
        Print(w, {0, 50});
    }

    c.exec(QStringLiteral("DELETE FROM clinical_area.tbPT_AuditTrail WHERE AuditID = ?"), {written});
    return 0;
}
