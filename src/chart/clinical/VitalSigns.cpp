/*
 * Holds the rules for one set of vital signs: LeadingNumber reads a number from a box's text,
 * CheckVitalSigns and CheckTakenAt return the first refusal with its message, icon and field to
 * focus, VitalSignsSetOf turns the page's entry into the stored set, and SaveVitalSigns writes it.
 * The page runs both checks before asking for a validated user. SaveVitalSigns runs the date check
 * again inside its transaction, so the vital signs, the monitor marker and the user log land
 * together, or nothing is written when any step throws.
 */
#include "chart/clinical/VitalSigns.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/AuditTrail.h"
#include "his/db/procedures/station/VitalSigns.h"
#include "platform/ui/DateKeys.h"

#include <QLocale>

#include <stdexcept>

namespace chart::clinical {

using platform::ui::MsgBoxStyle;

// The order is the page's list order, and VitalSignsSetOf stores position + 1 as the protocol
// code, so inserting or reordering entries changes the codes of saved sets.
const std::array<const char*, 6> kMonitoringProtocols = {"Once Every Shift", "Every Hour",       "Every 2 hours",
                                                         "Every 4 hours",    "Every 15 minutes", "Every 30 minutes"};

// Worked examples: "  120/80" skips the blanks, collects "120", stops at '/' and gives 120; "-.5x"
// gives -0.5; "1.2.3" stops at the second point and gives 1.2.
double LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    QString number;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        number += text[i++];
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            number += c;
            digits = true;
        } else if (c == u'.' && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
    }
    // A sign or point with no digit ("+", ".", "-.") gives 0 rather than a parse of the partial
    // text.
    if (!digits)
        return 0;
    return number.toDouble();
}

std::optional<VitalSignsRefusal> CheckVitalSigns(const VitalSignsEntry& e, bool patientKnown)
{
    // An unknown patient is refused before anything else, and with no field to focus.
    if (!patientKnown)
        return VitalSignsRefusal{QStringLiteral("Invalid patient information. Please notify your IT department."),
                                 MsgBoxStyle::Critical, VitalSignsField::None};
    if (e.Protocol < 0 || e.Protocol >= int(kMonitoringProtocols.size()))
        return VitalSignsRefusal{QStringLiteral("Please select Monitoring Protocol"), MsgBoxStyle::Information,
                                 VitalSignsField::Protocol};
    // isEmpty is tested on the raw text, so a box of blanks passes here; the limits below trim
    // first and skip such a box.
    if (e.Systolic.isEmpty() || e.Diastolic.isEmpty())
        return VitalSignsRefusal{QStringLiteral("Please enter blood pressure."), MsgBoxStyle::Critical,
                                 VitalSignsField::None};
    if (e.Temperature.isEmpty())
        return VitalSignsRefusal{QStringLiteral("Please enter body temperature."), MsgBoxStyle::Critical,
                                 VitalSignsField::Temperature};
    if (e.RespiratoryRate.isEmpty())
        return VitalSignsRefusal{QStringLiteral("Please enter respiratory rate."), MsgBoxStyle::Critical,
                                 VitalSignsField::RespiratoryRate};
    // Example: " 301" trims to "301", reads as 301 and is refused; "300" passes; text with no
    // leading number reads as 0 and passes this upper limit.
    if (!e.Systolic.trimmed().isEmpty() && LeadingNumber(e.Systolic.trimmed()) > kSystolicLimit)
        return VitalSignsRefusal{QStringLiteral("Please verify the Systolic. It must be equal or lesser than %1.")
                                     .arg(kSystolicLimit),
                                 MsgBoxStyle::Critical, VitalSignsField::Systolic};
    // A diastolic with no leading number reads as 0, below 50, so "abc" is refused here while the
    // same text passes the systolic check.
    if (!e.Diastolic.trimmed().isEmpty() && LeadingNumber(e.Diastolic.trimmed()) < kDiastolicLimit)
        return VitalSignsRefusal{QStringLiteral("Please verify the Diastolic. It must be equal or greater than %1.")
                                     .arg(kDiastolicLimit),
                                 MsgBoxStyle::Critical, VitalSignsField::Diastolic};
    return std::nullopt;
}

std::optional<VitalSignsRefusal> CheckTakenAt(const QDateTime& takenAt, shared::DateFacts& facts)
{
    // An invalid date and time are refused with a message built from the date and time parts that
    // were entered.
    if (!takenAt.isValid())
        // A date and a time of day the hospital's clock never shows together.
        return VitalSignsRefusal{QStringLiteral("These vital signs are dated %1, a time %2 skips as daylight saving time "
                                                "begins. Enter the date and time they were taken.")
                                     .arg(takenAt.date().toString(QStringLiteral("MM/dd/yyyy")) + u' '
                                              + takenAt.time().toString(QStringLiteral("hh:mm:ss AP")),
                                          platform::ui::TheHospitalsClock()),
                                 MsgBoxStyle::Exclamation, VitalSignsField::TakenAt};
    // A valid time is handed to the shared date rule as a "done at" date, with the opening and
    // closing sentences of its message and the format to show it in; only the text of its refusal
    // is kept.
    const shared::EnteredDate taken{shared::DateKind::DoneAt, takenAt, QStringLiteral("These vital signs are dated"),
                                    QStringLiteral("MM/dd/yyyy hh:mm:ss AP"),
                                    QStringLiteral("Enter the date and time they were taken.")};
    const auto refusal = shared::CheckDate(taken, facts);
    if (!refusal)
        return std::nullopt;
    return VitalSignsRefusal{refusal->text, MsgBoxStyle::Exclamation, VitalSignsField::TakenAt};
}

// HospNum, ValidatedUser, PatientName and ServerDate are left empty for the caller to fill.
VitalSignsSet VitalSignsSetOf(const QString& idNum, const VitalSignsEntry& e, const QDateTime& takenAt)
{
    VitalSignsSet s;
    s.IdNum = idNum;
    s.TakenAt = takenAt;
    // Each pressure is trimmed before joining: " 120 " and "80" give "120/80".
    s.BloodPressure = e.Systolic.trimmed() + u'/' + e.Diastolic.trimmed();
    s.Temperature = e.Temperature;
    s.PulseRate = e.PulseRate;
    s.RespiratoryRate = e.RespiratoryRate;
    s.O2Sat = e.O2Sat;
    // An entry with no protocol (-1) leaves Protocol and ProtocolCode empty; Protocol 0 gives
    // "Once Every Shift" and code "1".
    if (e.Protocol >= 0 && e.Protocol < int(kMonitoringProtocols.size())) {
        s.Protocol = QString::fromLatin1(kMonitoringProtocols[size_t(e.Protocol)]);
        s.ProtocolCode = QString::number(e.Protocol + 1);
    }
    return s;
}

QString VitalSignsAuditRemarks(const QString& patientName, const QDateTime& serverDate)
{
    // A default QLocale follows the workstation's settings, so the date part's layout depends on
    // the machine that saves; the time is always "h:mm:ss AP".
    const QLocale locale;
    const QString when = locale.toString(serverDate.date(), QLocale::ShortFormat) + u' '
                         + locale.toString(serverDate.time(), QStringLiteral("h:mm:ss AP"));
    return QStringLiteral("Save Vital Signs for : ") + patientName + QStringLiteral("  ( ") + when + QStringLiteral(" )");
}

void SaveVitalSigns(his::db::Connection& conn, const VitalSignsSet& s)
{
    const QString done = QStringLiteral("DONE");
    // Every write is inside the transaction's lambda, so an exception from any step, or from the
    // date check, leaves none of the three writes behind.
    conn.transaction([&] {
        // The patient's date facts are read inside the same transaction as the writes.
        shared::PatientDateFacts facts(conn, s.HospNum);
        // A refusal becomes an exception here, carrying its text out to the caller's error
        // message.
        if (const auto refusal = CheckTakenAt(s.TakenAt, facts))
            throw std::runtime_error(refusal->Text.toStdString());
        // Both the set and the monitor marker carry the status "DONE"; the last argument passes an
        // empty string.
        his::db::station::Nurse_UpdateVitalSigns(conn, s.IdNum, s.TakenAt, s.BloodPressure, s.Temperature, s.PulseRate,
                                                 s.RespiratoryRate, s.ValidatedUser, s.O2Sat, s.Protocol,
                                                 s.ProtocolCode, done, QString(QLatin1String("")));
        his::db::station::sp_Update_MarkerForMonitor(conn, s.IdNum, s.BloodPressure, s.Temperature, s.PulseRate,
                                                     s.RespiratoryRate, s.ValidatedUser, s.Protocol, s.ProtocolCode,
                                                     done);
        // The log entry is filed under "PT" against the validated user, with remarks naming the
        // patient and when the save began.
        his::db::clinical_area::spSaveUserLogs(conn, QStringLiteral("PT"), s.ValidatedUser,
                                               VitalSignsAuditRemarks(s.PatientName, s.ServerDate));
    });
}

} // namespace chart::clinical
