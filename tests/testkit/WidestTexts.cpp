/*
 * Queries the test hospital for each kind of name and text the windows show, formats each the way
 * the windows' own code does, and keeps the widest in the application's font.
 */
#include "testkit/WidestTexts.h"
#include "charging/panel/DoctorPickers.h"
#include "charging/panel/TherapistFrame.h"
#include "his/components/CodeSearch.h"
#include "his/db/Connection.h"

#include <QApplication>
#include <QFontMetrics>

namespace testkit {

namespace {

QString widest(const QStringList& texts)
{
    // Measures width in the application font rather than length, so narrow letters count for less;
    // on a tie the earlier text is kept, and an empty list gives an empty text.
    const QFontMetrics font(QApplication::font());
    QString best;
    for (const QString& t : texts)
        if (font.horizontalAdvance(t) > font.horizontalAdvance(best))
            best = t;
    return best;
}

QStringList column(his::db::Connection& conn, const QString& sql)
{
    // Gives the first column of every row, as text.
    const auto rows = conn.query(sql);
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.text(r, 0);
    return out;
}

} // namespace

WidestTexts WidestDemoTexts(his::db::Connection& conn)
{
    WidestTexts w;
    w.PatientName = widest(column(conn, QStringLiteral("SELECT LastName || ', ' || FirstName || ' ' || COALESCE(MiddleName, '') "
                                                       "FROM patient_data.tbmaster")));
    w.Diagnosis = widest(column(conn, QStringLiteral("SELECT Diagnosis FROM clinical_area.tbcoPTDiagnosis")));
    w.Particular = widest(column(conn, QStringLiteral("SELECT PTExam FROM build_file.tbcoPTExam UNION ALL "
                                                      "SELECT OtherRevenue FROM build_file.tbCoRevenueItem UNION ALL "
                                                      "SELECT ItemName FROM inventory.tbInvMaster")));
    w.AdmittingDiagnosis = widest(
        column(conn, QStringLiteral("SELECT COALESCE(AdmittingDiagnosis, '') FROM patient_data.tbPatientHistory")));
    w.Company = widest(column(conn, QStringLiteral("SELECT Company FROM build_file.tbCoCompany")));

    QStringList therapists;
    const auto t = conn.query(QStringLiteral("SELECT FirstName, MiddleName, LastName, Title FROM clinical_area.tbcoPTTechnician"));
    for (int r = 0; r < t.rowCount(); ++r)
        therapists << charging::panel::TherapistFrame::TherapistEntry(t.text(r, 0), t.text(r, 1), t.text(r, 2), t.text(r, 3));
    w.Therapist = widest(therapists);

    QStringList fee, given, surname, complete;
    const auto d = conn.query(QStringLiteral("SELECT DoctorID, LastName, FirstName, MiddleName FROM build_file.tbCoDoctor"));
    for (int r = 0; r < d.rowCount(); ++r) {
        // Each doctor is formatted by the three picker functions; only the complete form is built
        // here.
        const his::components::DoctorItem doctor{d.text(r, 0), d.text(r, 1), d.text(r, 2), d.text(r, 3)};
        using charging::panel::DoctorPickers;
        fee << DoctorPickers::FeeForm(doctor);
        given << DoctorPickers::GivenNameForm(doctor);
        surname << DoctorPickers::SurnameCommaForm(doctor);
        QStringList parts{doctor.FirstName, doctor.MiddleName, doctor.LastName};
        // QString() compares equal to an empty text, so empty parts are removed too: FIRST, empty,
        // LAST gives "DR. FIRST LAST".
        parts.removeAll(QString());
        complete << QStringLiteral("DR. ") + parts.join(u' ');
    }
    w.FeeDoctor = widest(fee);
    w.GivenNameDoctor = widest(given);
    w.SurnameDoctor = widest(surname);
    w.CompleteDoctor = widest(complete);
    return w;
}

} // namespace testkit
