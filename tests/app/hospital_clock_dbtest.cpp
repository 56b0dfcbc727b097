// One clock for one hospital. Two workstations on one hospital database,
// one kept in the hospital's zone and one at UTC, post a charge at the same
// instant: both are stamped alike, each notes the charge the other just
// posted, and both print the day's report alike. The hospitals are Manila
// and a hospital whose day is not UTC's at the hour the test runs. Each
// workstation is this test program started again with
// REHABMED_CLOCK_WORKSTATION set and TZ its own zone; it opens the database
// as the program does and prints what it saw on lines beginning "CLOCK ".
// Each also reads the server's own clock (what a stamp and a day's count
// take) on every session the program works on, which is the hospital's
// clock on both workstations.
// And a workstation in another zone than the hospital's says so once at
// start, naming both.
#include "admin/ReportCalls.h"
#include "admin/ReportHandlers.h"
#include "app/DatabaseBootstrap.h"
#include "app/Startup.h"
#include "charging/chart/ChargePosting.h"
#include "his/components/CurrentUser.h"
#include "his/db/Decimal.h"
#include "his/db/HospitalTimeZone.h"
#include "his/db/Schema.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/RehabNotes.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "platform/report/Report.h"
#include "platform/ui/DialogScript.h"
#include "results/notes/RehabNote.h"
#include "results/notes/frmRehabNotes_Qorin.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportHandlers.h"
#include "shared/report/ReportService.h"
#include "shared/report/frmReport.h"
#include "testkit/Environment.h"
#include "testkit/MessagesKept.h"
#include "testkit/TestDatabase.h"
#include "testkit/TimeZone.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>

using namespace his::db;
using his::dbsetting::ConnectionSetting;
namespace cases = his::db::demo::cases;

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const char* const kWorkstation = "REHABMED_CLOCK_WORKSTATION";  // the database setting
const char* const kOwnPatient = "REHABMED_CLOCK_PATIENT";       // the admission it charges
const char* const kOtherPatient = "REHABMED_CLOCK_OTHER";       // the admission the other charges
const char* const kAfterCharge = "REHABMED_CLOCK_AFTER";        // charges above this ChargeID are the run's
const char* const kPostAt = "REHABMED_CLOCK_POST_AT";           // the instant to post at (ms since the epoch)

void say(const QString& what, const QString& text)
{
    std::printf("CLOCK %s %s\n", qPrintable(what), qPrintable(text));
    std::fflush(stdout);
}

void waitUntil(qint64 msecsSinceEpoch)
{
    const qint64 left = msecsSinceEpoch - QDateTime::currentMSecsSinceEpoch();
    if (left > 0)
        QThread::msleep(quint64(left));
}

// The server's clock as a session reads it, what a stamp and a day's count
// take (its now and its date), said with the program's clock read just
// before and after: "SERVER <session> <before> <after> <now> <date>".
void sayServerClock(const QString& session, const std::function<platform::RowSet(const QString&)>& run,
                    const Dialect& dialect)
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const platform::RowSet clock = run(QStringLiteral("SELECT CAST(%1 AS VARCHAR(19)) AS ServerNow, "
                                                      "CAST(%2 AS VARCHAR(10)) AS ServerToday")
                                           .arg(dialect.now(), dialect.today()));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    say(QStringLiteral("SERVER"), QStringLiteral("%1 %2 %3 %4 %5")
                                      .arg(session)
                                      .arg(before)
                                      .arg(after)
                                      .arg(clock.text(0, 0), clock.text(0, 1)));
}

// Every session the program works on, each saying the server's clock: the
// opening's; a report's, read on a session of its own as the report viewer
// reads it; and, on PostgreSQL, the opening's made again after the server
// ended it.
void sayEverySessionsClock(Connection& conn)
{
    const auto onProgramsSession = [&conn](const QString& sql) { return conn.query(sql); };
    sayServerClock(QStringLiteral("opening"), onProgramsSession, conn.dialect());

    const auto onReportsOwn = [&conn](const QString& sql) {
        auto report = platform::report::Report::fromText(
            QStringLiteral(R"({"format": "rehabmed-report/1", "title": "Clock", "query": "%1",
                "bands": {"detail": {"height": 5, "elements": [{"type": "field", "column": "ServerNow", "width": 40}]}}})")
                .arg(sql)
                .toUtf8(),
            QStringLiteral("Clock.RPT"));
        report->setQueryRunner(shared::ConnectionRunner(&conn));
        const auto fetch = shared::FetchOnItsOwnConnection(*report);
        if (!fetch)
            throw std::runtime_error("a report is read on the program's own session");
        return fetch();
    };
    sayServerClock(QStringLiteral("report"), onReportsOwn, conn.dialect());

    if (conn.dialect().isSQLite())
        return;
    const QVariant session = conn.scalar(QStringLiteral("SELECT pg_backend_pid()"));
    Connection::open(conn.setting())->scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {session});
    for (int tries = 0; tries < 100 && conn.scalar(QStringLiteral("SELECT pg_backend_pid()")) == session; ++tries)
        QThread::msleep(50);
    sayServerClock(QStringLiteral("again"), onProgramsSession, conn.dialect());
}

// The report calls of the menu, but the preview: the report's lines are
// said instead.
class PrintedLines : public admin::ReportCalls {
public:
    PrintedLines() { m_previous = install(this); }
    ~PrintedLines() override { install(m_previous); }
    void PreviewReport(bool, const QString&, bool) override
    {
        const platform::report::Document doc = shared::OpenReport()->run();
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const QString& line : doc.pageLines(p))
                say(QStringLiteral("REPORT"), line);
    }

private:
    admin::ReportCalls* m_previous = nullptr;
};

} // namespace

// A workstation: opens the hospital database as the program does, posts a
// charge for its patient at the instant given, notes the charge the other
// workstation posted, and prints the day's PT report as the Report menu
// does, on the date its prompt offers.
TEST(ClockWorkstation, Child)
{
    const QString setting = qEnvironmentVariable(kWorkstation);
    if (setting.isEmpty())
        GTEST_SKIP() << "runs only as a workstation started by OneClockForOneHospital";
    const app::OpenedDatabase opened = app::OpenHospitalDatabase(ConnectionSetting::parse(setting, QString::fromLatin1(kWorkstation)));
    Connection& conn = *opened.connection;
    say(QStringLiteral("ZONES"), QString::fromUtf8(opened.workstationZone + ' ' + opened.hospitalZone));
    say(QStringLiteral("TOLD"),
        OtherZoneNote(opened.workstationZone, opened.hospitalZone, QDateTime::currentDateTime()));
    sayEverySessionsClock(conn);

    // Logged in as the chief therapist, who holds every right.
    const QString employee = QString::fromLatin1(cases::ChiefTherapist);
    shared::ResetValues();
    his::components::CurrentUser user(conn);
    user.PasswordDeptCode = QStringLiteral("24");
    ASSERT_EQ(user.LogIn(employee, testkit::TestDatabase::demoOptions().loginPassword),
              his::components::CurrentUser::LoginResult::Accepted);
    auto& v = shared::Values();
    v.cnSQL = &conn;
    v.cnLog = &conn;
    v.objCurrentUser = &user;
    v.strCurrentEmployeeCode = employee;
    v.strDeptCode = QStringLiteral("PT");
    v.strCompanyName = QStringLiteral("Demo General Hospital");
    v.strCompanyAddress = QStringLiteral("1 Demo Avenue, Demo City");
    conn.setEmployeeCode(employee);
    clinical_area::SP_PT_UserLogin(conn, QString(), employee, QStringLiteral("LogIn:"), QDateTime::currentDateTime(),
                                   QString());

    // The charge, at the instant given.
    const QString own = qEnvironmentVariable(kOwnPatient);
    charging::chart::PostingInput in;
    in.HospNum = conn.scalar(QStringLiteral("SELECT HospNum FROM patient_data.tbPatient WHERE IdNum = ?"), {own}).toString();
    in.IdNum = own;
    in.RoomID = QStringLiteral("401");
    in.PatientName = QStringLiteral("PATIENT ") + own;
    in.DoctorID = QString::fromLatin1(cases::DefaultPhysiatrist);
    in.DoctorName = QStringLiteral("DR. SANTOS");
    in.PostingUserID = employee;
    in.StockCardUserID = employee;
    in.StockRevenueCS = QStringLiteral("CS");
    in.StockRevenuePH = QStringLiteral("PH");
    charging::panel::ChargeGridRow row;
    row.Department = QStringLiteral("PT");
    row.Code = QStringLiteral("1001");
    row.Particular = QStringLiteral("ULTRASOUND THERAPY");
    row.Quantity = Quantity::parse(QStringLiteral("1"));
    row.Amount = row.Price = Money::parse(QStringLiteral("450.00"));
    in.Rows = {row};
    waitUntil(qEnvironmentVariable(kPostAt).toLongLong());
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const charging::chart::PostingOutcome posted = charging::chart::PostCharges(conn, in);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    const QString stamped = conn.scalar(QStringLiteral("SELECT CAST(TransDate AS VARCHAR(19)) FROM billing.tbBillCharges "
                                                       "WHERE ChargeSlip = ?"),
                                        {posted.ChargeSlipNo})
                                .toString();
    say(QStringLiteral("POSTED"),
        QStringLiteral("%1 %2 %3 %4").arg(posted.ChargeSlipNo, stamped).arg(before).arg(after));

    // The other's charge, once it is there.
    const QString other = qEnvironmentVariable(kOtherPatient);
    const QString otherCharge = QStringLiteral("SELECT ChargeSlip, HospNum FROM billing.tbBillCharges WHERE IdNum = ? "
                                               "AND ChargeID > ? ORDER BY ChargeID");
    platform::RowSet theirs;
    for (int tries = 0; tries < 600 && theirs.isEmpty(); ++tries) {
        theirs = conn.query(otherCharge, {other, qEnvironmentVariable(kAfterCharge).toLongLong()});
        if (theirs.isEmpty())
            QThread::msleep(100);
    }
    ASSERT_FALSE(theirs.isEmpty()) << "the other workstation posted nothing";
    const QString slip = theirs.text(0, QStringLiteral("ChargeSlip"));
    const QString request = conn.scalar(QStringLiteral("SELECT RequestNum FROM clinical_area.tbptlogbook WHERE RefNum = ?"),
                                        {slip})
                                .toString();

    // Its note, as the result entry opens it: the Date box holds the time
    // the charge was posted.
    {
        platform::ui::DialogScript script;
        results::frmRehabNotes_Qorin form;
        form.setNote(results::RehabNoteContext::fromRow(
            clinical_area::sp_Search_PTPatientInfo(conn, theirs.text(0, QStringLiteral("HospNum")), other, slip,
                                                   request, QStringLiteral("1001")),
            0));
        form.show();
        form.txtInitial->setPlainText(QStringLiteral("Seen after the charge of the other workstation."));
        form.cmdSave_Click();
        say(QStringLiteral("NOTE"), form.saved() ? QStringLiteral("taken") : QStringLiteral("refused: ") + script.lastText());
    }

    // The day's report, on the date the prompt offers.
    shared::ReportHandlers handlers;
    admin::RegisterReportHandlers(handlers);
    PrintedLines lines;
    platform::ui::DialogScript script;
    script.answerModal([](QDialog& d) {
        auto& prompt = static_cast<shared::frmReport&>(d);
        say(QStringLiteral("PROMPT"), prompt.dtpFrom->date().toString(QStringLiteral("MM/dd/yyyy")));
        prompt.cmdOption[0]->click();
        return prompt.result();
    });
    const qint64 printing = QDateTime::currentMSecsSinceEpoch();
    handlers.run(QStringLiteral("mnuDailyCensus"), nullptr);
    say(QStringLiteral("PRINTED"), QStringLiteral("%1 %2").arg(printing).arg(QDateTime::currentMSecsSinceEpoch()));
    shared::ReleaseReport();
    shared::ResetValues();
}

namespace {

// The server's clock as one session read it, between two reads of the
// program's clock.
struct ServerClock {
    QString session;
    qint64 before = 0, after = 0;
    QString now, today;
};

// What a workstation said.
struct Said {
    QString workstationZone, hospitalZone, told, slip, stamped, note, prompt;
    std::vector<ServerClock> serverClocks;
    qint64 before = 0, after = 0;
    QStringList report;
    qint64 printing = 0, printed = 0;
    int status = -1;
    QString errors;
};

Said readSaid(QProcess& p)
{
    Said s;
    s.status = p.exitCode();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    s.errors = out + QString::fromLocal8Bit(p.readAllStandardError());
    for (const QString& line : out.split(u'\n')) {
        if (!line.startsWith(QLatin1String("CLOCK ")))
            continue;
        const QString what = line.section(u' ', 1, 1);
        const QString rest = line.section(u' ', 2);
        if (what == QLatin1String("ZONES")) {
            s.workstationZone = rest.section(u' ', 0, 0);
            s.hospitalZone = rest.section(u' ', 1, 1);
        } else if (what == QLatin1String("SERVER")) {
            s.serverClocks.push_back({rest.section(u' ', 0, 0), rest.section(u' ', 1, 1).toLongLong(),
                                      rest.section(u' ', 2, 2).toLongLong(), rest.section(u' ', 3, 4),
                                      rest.section(u' ', 5, 5)});
        } else if (what == QLatin1String("TOLD")) {
            s.told = rest;
        } else if (what == QLatin1String("POSTED")) {
            s.slip = rest.section(u' ', 0, 0);
            s.stamped = rest.section(u' ', 1, 2);
            s.before = rest.section(u' ', 3, 3).toLongLong();
            s.after = rest.section(u' ', 4, 4).toLongLong();
        } else if (what == QLatin1String("NOTE")) {
            s.note = rest;
        } else if (what == QLatin1String("PROMPT")) {
            s.prompt = rest;
        } else if (what == QLatin1String("REPORT")) {
            s.report << rest;
        } else if (what == QLatin1String("PRINTED")) {
            s.printing = rest.section(u' ', 0, 0).toLongLong();
            s.printed = rest.section(u' ', 1, 1).toLongLong();
        }
    }
    return s;
}

// A zone whose date is not UTC's at this hour: fourteen hours east from
// 10:00 UTC, eleven hours west before it.
const char* zoneADayApartFromUtc()
{
    return QDateTime::currentDateTimeUtc().time().hour() >= 10 ? "Pacific/Kiritimati" : "Pacific/Pago_Pago";
}

class OneClockForOneHospital : public testkit::DbTest {
protected:
    std::unique_ptr<QProcess> workstation(const testkit::TestDatabase& hospitalDb, const char* zone, const char* patient,
                                          const char* other, qint64 after, qint64 postAt)
    {
        auto p = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TZ"), QString::fromLatin1(zone));
        env.insert(QString::fromLatin1(kWorkstation), hospitalDb.settingText());
        env.insert(QString::fromLatin1(kOwnPatient), QString::fromLatin1(patient));
        env.insert(QString::fromLatin1(kOtherPatient), QString::fromLatin1(other));
        env.insert(QString::fromLatin1(kAfterCharge), QString::number(after));
        env.insert(QString::fromLatin1(kPostAt), QString::number(postAt));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ClockWorkstation.Child")});
        return p;
    }
};

// The wall-clock time of an instant in a zone, to the second, as stored.
QString wallClock(qint64 msecs, const QByteArray& zone)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone(zone)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The time a report printed in its footer ("Printed 12/17/2026 09:13 PM …")
// as its wall-clock text ("2026-12-17 21:13"), and the report without it.
QString printTime(const QStringList& report)
{
    static const QRegularExpression printed(QStringLiteral("^Printed (\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d [AP]M) "));
    for (const QString& line : report)
        if (const auto m = printed.match(line); m.hasMatch())
            return QDateTime::fromString(m.captured(1), QStringLiteral("MM/dd/yyyy hh:mm AP"))
                .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return {};
}
QStringList withoutPrintTime(QStringList report)
{
    report.removeIf([](const QString& line) { return line.startsWith(QLatin1String("Printed ")); });
    return report;
}

} // namespace

TEST_F(OneClockForOneHospital, TwoWorkstationsInTwoZonesStampNoteAndCountAsTheHospital)
{
    for (const char* hospital : {"Asia/Manila", zoneADayApartFromUtc()}) {
        SCOPED_TRACE(hospital);
        // A hospital of its own each time: the two hospitals' days may be one
        // date (from 16:00 UTC, Manila's and Kiritimati's are), and each
        // report counts its own hospital's charges.
        testkit::TestDatabase hospitalDb;
        Connection& conn = hospitalDb.conn();
        conn.exec(QStringLiteral("UPDATE clinical_area.tbHospitalTimeZone SET TimeZone = ?"), {QString::fromLatin1(hospital)});
        const qint64 after = conn.scalar(QStringLiteral("SELECT MAX(ChargeID) FROM billing.tbBillCharges")).toLongLong();
        // The instant both post at: once both have started.
        const qint64 postAt = QDateTime::currentMSecsSinceEpoch() + 6000;
        const auto local = workstation(hospitalDb, hospital, cases::OpenWardA, cases::OpenWardB, after, postAt);
        const auto utc = workstation(hospitalDb, "UTC", cases::OpenWardB, cases::OpenWardA, after, postAt);
        ASSERT_TRUE(local->waitForFinished(240000) && utc->waitForFinished(240000));
        const Said a = readSaid(*local);
        const Said b = readSaid(*utc);
        ASSERT_EQ(a.status, 0) << a.errors.toStdString();
        ASSERT_EQ(b.status, 0) << b.errors.toStdString();

        EXPECT_EQ(a.hospitalZone, QString::fromLatin1(hospital));
        EXPECT_EQ(b.hospitalZone, QString::fromLatin1(hospital));
        EXPECT_EQ(b.workstationZone, QStringLiteral("UTC"));
        EXPECT_EQ(a.told, QString()) << "a workstation in the hospital's zone says nothing";
        EXPECT_TRUE(b.told.startsWith(QStringLiteral("This workstation's time zone is UTC; the hospital's is %1.")
                                          .arg(QString::fromLatin1(hospital))))
            << b.told.toStdString();

        // The server's clock, as every session of either workstation reads
        // it, is the hospital's: its now between the program's reads (to the
        // second, which the server may round up) and its date the
        // hospital's date then.
        for (const Said* s : {&a, &b}) {
            QStringList sessions;
            for (const ServerClock& c : s->serverClocks) {
                SCOPED_TRACE(s->workstationZone.toStdString() + ", session " + c.session.toStdString());
                sessions << c.session;
                EXPECT_GE(c.now, wallClock(c.before, hospital));
                EXPECT_LE(c.now, wallClock(c.after + 1000, hospital));
                EXPECT_TRUE(c.today == wallClock(c.before, hospital).left(10) || c.today == wallClock(c.after, hospital).left(10))
                    << c.today.toStdString();
            }
            EXPECT_EQ(sessions, testkit::TestDatabase::onPostgreSQL()
                                    ? QStringList({QStringLiteral("opening"), QStringLiteral("report"), QStringLiteral("again")})
                                    : QStringList({QStringLiteral("opening"), QStringLiteral("report")}))
                << s->errors.toStdString();
        }

        // Each stamp is the hospital's wall clock at the instant of the save
        // (to the second, which the server may round up), whichever
        // workstation saved; so the two are alike, but for the seconds
        // between the saves.
        for (const Said* s : {&a, &b}) {
            EXPECT_GE(s->stamped, wallClock(s->before, hospital)) << s->workstationZone.toStdString();
            EXPECT_LE(s->stamped, wallClock(s->after + 1000, hospital)) << s->workstationZone.toStdString();
        }
        const auto stampedAt = [&](const Said& s) {
            return QDateTime::fromString(s.stamped, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        };
        const qint64 apart = (std::max(a.after, b.after) - std::min(a.before, b.before)) / 1000 + 1;
        EXPECT_LE(qAbs(stampedAt(a).secsTo(stampedAt(b))), apart) << a.stamped.toStdString() << " / " << b.stamped.toStdString();

        // Each notes the charge the other just posted.
        EXPECT_EQ(a.note, QStringLiteral("taken"));
        EXPECT_EQ(b.note, QStringLiteral("taken"));

        // The same day's report: the hospital's today, both charges under
        // it, printed at the hospital's time.
        for (const Said* s : {&a, &b}) {
            EXPECT_EQ(s->prompt, QDateTime::fromMSecsSinceEpoch(s->printing, QTimeZone(hospital)).toString(QStringLiteral("MM/dd/yyyy")));
            EXPECT_GE(printTime(s->report), wallClock(s->printing, hospital).left(16)) << s->workstationZone.toStdString();
            EXPECT_LE(printTime(s->report), wallClock(s->printed, hospital).left(16)) << s->workstationZone.toStdString();
        }
        EXPECT_EQ(withoutPrintTime(a.report), withoutPrintTime(b.report));
        const QString day = QDate::fromString(a.stamped.left(10), QStringLiteral("yyyy-MM-dd"))
                                .toString(QStringLiteral("dddd, MMMM d, yyyy"));
        EXPECT_TRUE(a.report.contains(day)) << a.report.join(u'\n').toStdString();
        EXPECT_EQ(a.report.filter(QStringLiteral("ULTRASOUND THERAPY 1 450.00")).size(), 2)
            << a.report.join(u'\n').toStdString();
        if (!qEnvironmentVariableIsEmpty("REHABMED_SHOW_CLOCK")) {
            for (const Said* s : {&a, &b})
                std::printf("Workstation in %s, hospital in %s: slip %s stamped %s (saved %s UTC); the other's charge "
                            "noted: %s; told: %s\n",
                            qPrintable(s->workstationZone), qPrintable(s->hospitalZone), qPrintable(s->slip),
                            qPrintable(s->stamped), qPrintable(wallClock(s->before, "UTC")), qPrintable(s->note),
                            qPrintable(s->told.isEmpty() ? QStringLiteral("nothing") : s->told));
            std::printf("The day's report of each:\n  %s\n", qPrintable(a.report.join(QStringLiteral("\n  "))));
        }
    }
}

// Started at UTC on the hospital in Manila, the program says so once, before
// the login, on stderr and in a message box naming both zones; started in
// Manila it says nothing.
TEST_F(OneClockForOneHospital, AWorkstationInAnotherZoneSaysSoOnceAtStart)
{
    QTemporaryDir home;
    testkit::Environment env({{"HOME", home.path()}, {"REHABMED_DATABASE", db().settingText()}});
    conn().exec(QStringLiteral("UPDATE clinical_area.tbHospitalTimeZone SET TimeZone = 'Asia/Manila'"));
    for (const char* zone : {"UTC", "Asia/Manila"}) {
        SCOPED_TRACE(zone);
        const testkit::InTimeZone workstation(zone);
        const bool told = QByteArray(zone) != "Asia/Manila";
        platform::ui::DialogScript script;
        if (told)
            script.answer(platform::ui::MsgBoxResult::OK);
        script.answerModal(QDialog::Rejected);  // the login, cancelled
        const testkit::MessagesKept log;
        EXPECT_EQ(app::Run(), 0);
        shared::ResetValues();
        EXPECT_EQ(script.shown(platform::ui::DialogKind::Modal).size(), 1u) << "the login showed";
        if (!told) {
            EXPECT_EQ(script.texts(), QStringList());
            continue;
        }
        ASSERT_EQ(script.texts().size(), 1);
        const QString note = script.texts().front();
        EXPECT_TRUE(note.startsWith(QStringLiteral("This workstation's time zone is UTC; the hospital's is Asia/Manila. "
                                                   "The program stamps, shows and counts every time in Asia/Manila time (now ")))
            << note.toStdString();
        EXPECT_EQ(log.all().count(note), 1) << log.all().toStdString();
        EXPECT_EQ(ProcessTimeZone(), QByteArray("Asia/Manila")) << "the program keeps the hospital's clock";
    }
}

namespace {

QByteArray storedZoneOf(const QString& setting)
{
    auto conn = Connection::open(ConnectionSetting::parse(setting, QStringLiteral("test")));
    return StoredTimeZone(*conn);
}

// The version the database holds, and the time its last version was
// recorded, as stored (wall clock, spec UTC).
std::pair<int, QDateTime> versionOf(const QString& setting)
{
    auto conn = Connection::open(ConnectionSetting::parse(setting, QStringLiteral("test")));
    const QString applied = conn->scalar(QStringLiteral("SELECT CAST(MAX(AppliedAt) AS VARCHAR(19)) FROM "
                                                        "clinical_area.tbSchemaVersion WHERE Version = ?"),
                                         {schemaVersion(*conn)})
                                .toString();
    return {schemaVersion(*conn),
            QDateTime(QDate::fromString(applied.left(10), QStringLiteral("yyyy-MM-dd")),
                      QTime::fromString(applied.mid(11, 8), QStringLiteral("HH:mm:ss")), Qt::UTC)};
}

// The wall clock now in a zone, to the second, as a stamp is stored.
QDateTime wallClockNow(const char* zone)
{
    const QDateTime there = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(zone));
    return QDateTime(there.date(), QTime(there.time().hour(), there.time().minute(), there.time().second()), Qt::UTC);
}

} // namespace

// A database the previous version made and used on a workstation in Manila
// names no zone but holds times: the program takes a zone for it only when
// the user says so. It asks whether the times were stamped in this
// workstation's zone, naming it and showing the latest time beside the time
// now there; No leaves the database as it was and names the set-up's
// command. A zone in which the latest time is still to come (UTC, a minute
// after a Manila workstation stamped) is not offered. Yes brings the
// database up to date in the zone taken, its upgrade stamped in it.
TEST(HospitalClockUpgrade, ADatabaseThatHoldsTimesTakesAZoneOnlyWhenTheUserNamesIt)
{
    using platform::ui::MsgBoxResult;
    const int before = testkit::VersionBeforeTheZoneWasKept();
    const struct {
        const char* workstation;
        qint64 stampedAgo;  // seconds before now, on Manila's clock
        bool asked;
        MsgBoxResult answer;
    } cases[] = {
        {"UTC", 60, false, MsgBoxResult::OK},
        {"UTC", 12 * 3600, true, MsgBoxResult::No},
        {"UTC", 12 * 3600, true, MsgBoxResult::Yes},
        {"Asia/Manila", 60, true, MsgBoxResult::No},
        {"Asia/Manila", 60, true, MsgBoxResult::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.workstation) + (c.asked ? c.answer == MsgBoxResult::Yes ? ", yes" : ", no" : ""));
        testkit::EmptyDatabase db;
        const QDateTime latest = testkit::MakeHospitalBeforeTheZoneWasKept(db.settingText(), c.stampedAgo);
        QTemporaryDir home;
        testkit::Environment env({{"HOME", home.path()}, {"REHABMED_DATABASE", db.settingText()}});
        const testkit::InTimeZone workstation(c.workstation);
        const bool taken = c.asked && c.answer == MsgBoxResult::Yes;
        platform::ui::DialogScript script;
        if (c.asked)
            script.answer(c.answer);
        if (taken)
            script.answerModal(QDialog::Rejected);  // the login, cancelled
        else
            script.answer(MsgBoxResult::OK);  // the refusal
        const QDateTime start = wallClockNow(c.workstation);
        const int status = app::Run();
        const QDateTime end = wallClockNow(c.workstation);
        shared::ResetValues();

        const QStringList shown = script.texts();
        ASSERT_FALSE(shown.isEmpty());
        if (!qEnvironmentVariableIsEmpty("REHABMED_SHOW_CLOCK"))
            std::printf("Opened from %s, the latest time %s in Manila; the program said:\n  %s\n", c.workstation,
                        qPrintable(ShownTime(latest)), qPrintable(shown.join(QStringLiteral("\n  "))));
        if (c.asked) {
            const QString question = shown.front();
            EXPECT_TRUE(question.startsWith(QStringLiteral("The hospital database names no time zone yet, and holds "
                                                           "times stamped before it kept one (the latest: %1). This "
                                                           "workstation's time zone is %2, where it is now ")
                                                .arg(ShownTime(latest), QString::fromLatin1(c.workstation))))
                << question.toStdString();
            EXPECT_TRUE(question.contains(QStringLiteral("Were the database's times stamped in %1? Yes makes %1 the "
                                                         "hospital's time zone")
                                              .arg(QString::fromLatin1(c.workstation))))
                << question.toStdString();
            EXPECT_TRUE(question.contains(QStringLiteral("rehabmed-setup SETTING hospital --time-zone ZONE")));
            ASSERT_EQ(script.shown(platform::ui::DialogKind::Message).front().buttons, platform::ui::MsgBoxButtons::YesNo);
        }
        if (!taken) {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(script.shown(platform::ui::DialogKind::Message).size(), c.asked ? 2u : 1u) << "no question";
            const QString refusal = script.lastText();
            EXPECT_TRUE(refusal.contains(QStringLiteral("It takes a zone only when a person names the one its times were "
                                                        "stamped in, with the set-up: rehabmed-setup SETTING hospital "
                                                        "--time-zone ZONE. Nothing is changed.")))
                << refusal.toStdString();
            if (!c.asked) {
                EXPECT_TRUE(refusal.contains(QStringLiteral("a time still to come in this workstation's zone UTC")))
                    << refusal.toStdString();
            }
            EXPECT_EQ(storedZoneOf(db.settingText()), QByteArray());
            EXPECT_EQ(versionOf(db.settingText()).first, before) << "left as it was";
            continue;
        }
        EXPECT_EQ(status, 0);
        EXPECT_EQ(storedZoneOf(db.settingText()), QByteArray(c.workstation));
        const auto [version, applied] = versionOf(db.settingText());
        EXPECT_EQ(version, latestSchemaVersion());
        // The upgrade's own record, stamped in the zone taken, and after
        // every time the database held.
        EXPECT_GE(applied, start) << applied.toString(Qt::ISODate).toStdString();
        EXPECT_LE(applied, end.addSecs(1)) << applied.toString(Qt::ISODate).toStdString();
        EXPECT_GE(applied, latest) << applied.toString(Qt::ISODate).toStdString();
    }
}
