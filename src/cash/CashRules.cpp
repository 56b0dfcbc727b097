/*
 * Rules the cash windows call before touching widgets or the database. Each takes plain values and
 * returns a code, a date or an optional refusal message for the caller to show; nullopt means go
 * ahead. The shape of a patient number is judged by his::db's IsAdmissionNumber and
 * IsWalkInNumber, so these rules accept whatever those accept.
 */
#include "cash/CashRules.h"
#include "his/db/PatientKeys.h"

namespace cash {

using charging::panel::ChargeMessage;
using platform::ui::MsgBoxStyle;

QString ListKindOf(const QString& patientType)
{
    // Case and surrounding spaces are ignored. Any other type, including an empty one, falls to
    // list "1"; for example, " w " gives "3".
    const QString t = patientType.trimmed().toUpper();
    if (t == QLatin1String("W"))
        return QStringLiteral("3");
    if (t == QLatin1String("O"))
        return QStringLiteral("2");
    return QStringLiteral("1");
}

std::optional<ChargeMessage> CashBasisRefusal(const QString& idNum, const QString& clientName, std::optional<bool> okeyPT)
{
    // Only admissions are checked. The site name "DOV" is compared trimmed and case-sensitively,
    // and it skips the check entirely.
    if (!his::db::IsAdmissionNumber(idNum) || clientName.trimmed() == QLatin1String("DOV"))
        return std::nullopt;
    if (okeyPT.value_or(false))
        return ChargeMessage{QStringLiteral("Patient is not Under Cash Basis. Use Post Charges Option."),
                             MsgBoxStyle::Information, QStringLiteral("Message Alert")};
    return std::nullopt;
}

QString RoomClassOfPick(const QString& idNum, const std::optional<QString>& admissionRoomClass)
{
    const QString id = idNum.trimmed();
    // An empty id returns here, before IsWalkInNumber sees it.
    if (id.isEmpty() || id.endsWith(u'B') || his::db::IsWalkInNumber(id))
        return QStringLiteral("A");
    if (his::db::IsAdmissionNumber(id) && admissionRoomClass)
        return *admissionRoomClass;
    return QString();
}

int AgeInYears(const QDate& birth, const QDate& today)
{
    const qint64 days = birth.daysTo(today);
    // Negative spans round away from zero: a birth date one day after today gives -1, and a span
    // of 730 days gives 2.
    return int(days >= 0 ? days / 365 : -((-days + 364) / 365));
}

std::optional<QDate> BirthDateOf(const QString& maskedText)
{
    const QString t = maskedText.trimmed();
    QString digits = t;
    // The mask's slashes and spaces are stripped only to detect an untouched box; the date itself
    // is parsed from the trimmed text, slashes included.
    digits.remove(u'/').remove(u' ');
    if (digits.isEmpty())
        return std::nullopt;
    return QDate::fromString(t, QStringLiteral("MM/dd/yyyy"));
}

std::optional<ChargeMessage> RevokeRefusal(const QString& status)
{
    const QString s = status.trimmed();
    if (s == QLatin1String("REVOKED"))
        return ChargeMessage{QStringLiteral("Can't Revoke this Assessment! It is already been REVOKED.."),
                             MsgBoxStyle::Exclamation, QStringLiteral("Message")};
    // The "OR" prefix test is case-sensitive and runs after trimming.
    if (s.startsWith(QLatin1String("OR")))
        return ChargeMessage{QStringLiteral("Can't Revoke this Assessment! It is already been PROCESSED BY the CASHIER.."),
                             MsgBoxStyle::Exclamation, QStringLiteral("Message")};
    return std::nullopt;
}

std::optional<ChargeMessage> ReprintRefusal(const QString& status)
{
    if (status.trimmed() == QLatin1String("REVOKED"))
        return ChargeMessage{QStringLiteral("Can't Reprint this Assessment! It is already been REVOKED.."),
                             MsgBoxStyle::Exclamation, QStringLiteral("Message")};
    return std::nullopt;
}

} // namespace cash
