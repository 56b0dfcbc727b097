// Logins of the program's users and the audit trail of what they did. The
// audit rows come from the events the other parts recorded (saves,
// cancellations, clearances …), numbered in time order.
#include "his/db/demo/DemoBuilder.h"
#include "his/db/demo/DemoCases.h"

#include <algorithm>

namespace his::db::demo::detail {

namespace {

struct Login {
    QString employee;
    QDateTime in, out; // out invalid: still logged in
    QString remarks;
};

} // namespace

void BuildLogs(Demo& d)
{
    Random rnd = d.random(81);
    const QDate yesterday = d.today.addDays(-1);
    std::vector<Login> logins;
    // Each user of the program worked yesterday; the chief therapist is logged in now.
    const QString users[] = {QString::fromLatin1(cases::ChiefTherapist), QString::fromLatin1(cases::StaffTherapist),
                             QString::fromLatin1(cases::AssessmentClerk), QString::fromLatin1(cases::ChargeClerk),
                             QString::fromLatin1(cases::NoRightsMember)};
    for (int k = 0; k < 5; ++k)
        logins.push_back({users[k], at(yesterday, 7, 30 + 5 * k), at(yesterday, 17, 5 * k),
                          QStringLiteral("LogIn:Patient List;Exit program;")});
    logins.push_back({users[0], at(d.today, 7, 45), QDateTime(), QStringLiteral("LogIn:")});
    // The days before: a few sessions with what was done in them.
    const struct {
        int daysAgo, user, inHour, outHour;
        const char* remarks;
    } earlier[] = {
        {3, 1, 7, 16,
         "LogIn:Open Clinical Procedures Form; Click Save and Print; Exit Clinical Procedures Form; Exit program;"},
        {3, 3, 8, 17, "LogIn:Open Clinical Procedures Form; Click List of Charges Entered; Exit program;"},
        {2, 0, 7, 18, "LogIn:Open Program Access Settings Form; Click Edit; Click Save; Click Close; "
                      "Exit Program Access Settings Form; Exit program;"},
        {2, 1, 7, 15, "LogIn:Open Rehab. Notes Form; Click Save; Exit Rehab. Notes Form; Exit program;"},
        {2, 2, 9, 17, "LogIn:Open Assessment Entry Form; Click Save; Exit Assessment Entry Form; Exit program;"},
    };
    for (const auto& e : earlier)
        logins.push_back({users[e.user], at(d.today.addDays(-e.daysAgo), e.inHour, 5 * e.user),
                          at(d.today.addDays(-e.daysAgo), e.outHour, 10 + e.user), QString::fromLatin1(e.remarks)});

    // Numbered in the order of their log-ins.
    struct Record {
        qint64 in, out;
        qint32 employee, remarks;
    };
    RecordFile<Record> sorted;
    auto keep = [&](const Login& l) {
        sorted.push_back({toSeconds(l.in), toSeconds(l.out), d.pool.id(l.employee), d.pool.id(l.remarks)});
    };
    for (const Login& l : logins)
        keep(l);
    // Generated: two hundred past sessions per scale unit.
    for (long long k = 0; k < 200LL * d.scale; ++k) {
        const QDateTime in = rnd.timeOn(d.today.addDays(-rnd.between(2, 730)), 6, 9);
        const int hours = rnd.between(6, 10);
        const int seconds = rnd.below(3600);
        keep({users[rnd.below(4)], in, in.addSecs(hours * 3600 + seconds),
              QStringLiteral("LogIn:Post Charges;Rehab. Notes;Exit program;")});
    }
    SortRecords(sorted, [](const Record& a, const Record& b) { return a.in < b.in; }, d.batch());
    Inserter log(d.conn, QStringLiteral("clinical_area.tbPT_UserLogin"),
                 {QStringLiteral("logsequence"), QStringLiteral("EmployeeID"), QStringLiteral("LoginDate"),
                  QStringLiteral("LogOutDate"), QStringLiteral("Remarks"), QStringLiteral("Workstation")});
    for (qint64 k = 0; k < sorted.size(); ++k) {
        const Record l = sorted[k];
        log.add({d.take(QStringLiteral("clinical_area"), QStringLiteral("LOGIN")), d.pool.text(l.employee),
                 fromSeconds(l.in), when(fromSeconds(l.out)), d.pool.text(l.remarks), QStringLiteral("")});
    }
    log.finish();

    // The busy history of a large hospital: reprints top the trail up to two thousand rows per unit.
    const long long wanted = 27 + 2000LL * d.scale;  // the fixed cases hold 27
    const int firstGenerated = d.fixedSlips;
    const int generatedSlips = int(d.slips.size()) - firstGenerated;
    while ((long long)d.audit.size() < wanted && generatedSlips > 0) {
        if ((d.audit.size() & 0xFFFF) == 0)
            d.progress("audit trail planned", qint64(d.audit.size()), wanted);
        const ChargeSlipPlan s = d.slips[size_t(firstGenerated + rnd.below(generatedSlips))];
        d.audit.push_back({std::min(s.at.addSecs(rnd.between(1, 72) * 3600), d.now), s.user,
                           QStringLiteral("Reprint Charge Slip : %1").arg(s.number)});
    }
    d.audit.sortByTime(d.batch());
    Inserter audit(d.conn, QStringLiteral("clinical_area.tbPT_AuditTrail"),
                   {QStringLiteral("AuditID"), QStringLiteral("TRANSDATE"), QStringLiteral("DeptCode"),
                    QStringLiteral("EmployeeID"), QStringLiteral("Remarks")});
    for (size_t k = 0; k < d.audit.size(); ++k) {
        if ((k & 0xFFFF) == 0xFFFF)
            d.progress("audit trail written", qint64(k), qint64(d.audit.size()));
        const AuditEvent a = d.audit[k];
        audit.add({d.take(QStringLiteral("clinical_area"), QStringLiteral("AUDIT")), a.at, QStringLiteral("PT"), a.employee,
                   a.remarks});
    }
    audit.finish();
}

} // namespace his::db::demo::detail
