/*
 * Holds the widget-free ordering rules and the one account read they use. ReadOrderAccount turns
 * the account row into OrderAccountFacts, keeping a Null clearance flag apart from false.
 * CheckAccount then finds the department's flag through ClearanceFlagOf, and AccountRefusalMessage
 * words the outcome. StatByClock, AmountText, PatientTypeOf and UnfoundCodesMessage depend only on
 * their inputs.
 */
#include "chart/orders/OrderRules.h"
#include "his/db/procedures/patient_data/OrderAccount.h"

namespace chart::orders {

QString StatByClock(const QTime& time)
{
    const QString t = time.toString(QStringLiteral("HH:mm:ss"));
    // The fixed-width, zero-padded "HH:mm:ss" text sorts in clock order, so plain string
    // comparison works: 18:00:00 is not greater than itself and gives "N", while 18:00:01 and
    // 05:59:59 give "Y".
    return (t > QLatin1String("18:00:00") || t < QLatin1String("06:00:00")) ? QStringLiteral("Y") : QStringLiteral("N");
}

QString AmountText(his::db::Money amount)
{
    QString text = amount.toString();  // "150.00"
    // Trailing zeros go first, then a bare point: "150.00" becomes "150." and then "150", and
    // "150.50" becomes "150.5".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    // An all-zero amount strips to nothing, or to a lone "-", and shows as "0".
    if (text.isEmpty() || text == QLatin1String("-"))
        text = QStringLiteral("0");
    return amount.isNegative() ? text : QStringLiteral(" ") + text;
}

QString UnfoundCodesMessage(const QStringList& codes)
{
    const QString named = codes.join(QStringLiteral(", "));
    if (codes.size() == 1)
        return QStringLiteral("No examination was found for the code %1. Look it up again with <Enter>, or delete "
                              "its row, before saving.")
            .arg(named);
    return QStringLiteral("No examination was found for the codes %1. Look each one up again with <Enter>, or "
                          "delete its row, before saving.")
        .arg(named);
}

QString PatientTypeOf(const QString& idNum)
{
    // Surrounding blanks are ignored; an empty number, or any non-digit such as a letter prefix,
    // makes the order an out-patient one: " 12345 " gives "I", "V123" gives "O".
    const QString id = idNum.trimmed();
    if (id.isEmpty())
        return QStringLiteral("O");
    for (QChar c : id)
        if (!his::db::IsAsciiDigit(c))
            return QStringLiteral("O");
    return QStringLiteral("I");
}

QString ClearanceFlagOf(const QString& deptCode)
{
    static const std::map<QString, QString> flags{
        {QStringLiteral("LB"), QStringLiteral("OkeyLab")}, {QStringLiteral("US"), QStringLiteral("OkeyUltra")},
        {QStringLiteral("XR"), QStringLiteral("OkeyXray")}, {QStringLiteral("CT"), QStringLiteral("OkeyCT")},
        {QStringLiteral("PA"), QStringLiteral("OkeyRTS")},  {QStringLiteral("AU"), QStringLiteral("OkeyAU")},
        {QStringLiteral("HS"), QStringLiteral("OkeyHS")},   {QStringLiteral("NU"), QStringLiteral("OkeyNU")},
        {QStringLiteral("PT"), QStringLiteral("OkeyPT")}};
    // The code is trimmed and upper-cased first, so " lb" finds "OkeyLab"; an unknown code gives
    // an empty flag name, which none of the names ReadOrderAccount stores can match.
    const auto it = flags.find(deptCode.trimmed().toUpper());
    return it == flags.end() ? QString() : it->second;
}

AccountRefusal CheckAccount(const OrderAccountFacts& facts, const QString& deptCode)
{
    // A closed account refuses every department before any flag is looked at.
    if (facts.closed)
        return AccountRefusal::Closed;
    const QString flag = ClearanceFlagOf(deptCode);
    const auto it = facts.flags.find(flag);
    // A flag missing from the map and a flag stored as Null both end here as no value, and only
    // then does the patient type decide.
    const std::optional<bool> value = it == facts.flags.end() ? std::nullopt : it->second;
    if (value.has_value())
        return *value ? AccountRefusal::None : AccountRefusal::CashBasis;
    // With no value, a visit is cleared and an admission is refused: an admission whose OkeyLab is
    // Null gets CashBasis for "LB".
    return facts.visit ? AccountRefusal::None : AccountRefusal::CashBasis;
}

QString AccountRefusalMessage(AccountRefusal refusal, const QString& deptCode)
{
    switch (refusal) {
    case AccountRefusal::None:
        return QString();
    case AccountRefusal::Closed:
        return QStringLiteral("The patient's account has already been closed . ") +
               QStringLiteral("If you have charges to make, notify the Billing staff") +
               QStringLiteral(" immediateley for further instructions.....");
    case AccountRefusal::CashBasis:
        if (deptCode.trimmed().toUpper() == QLatin1String("AU"))
            return QStringLiteral("The patient's account has been placed under cash basis ") +
                   QStringLiteral("for ( Audiometry Charges ) by the Credit & Collection Officer. ") +
                   QStringLiteral("Please refer to Credit & Collection Department for further instructions.");
        return QStringLiteral("The patient's account has been placed under cash basis ") +
               QStringLiteral("for ( Ultrasound Charges ) by the Billing Officer. ") +
               QStringLiteral("Please refer to Billing Department for further instructions.");
    }
    return QString();
}

const QString IncompleteAdmissionMessage = QStringLiteral(
    "Patient Has Incomplete Admission Records! Please Refer to the Admission Dept. To Check His/Her Record "
    "Especially the Room.");

OtherDepartmentsCheck CheckAccountForOtherDepartments(bool inPatientList, bool billed, const QString& roomClassId)
{
    if (billed)
        return OtherDepartmentsCheck::Closed;
    if (inPatientList && roomClassId.trimmed().isEmpty())
        return OtherDepartmentsCheck::IncompleteRoom;
    return OtherDepartmentsCheck::ReadChargingCodes;
}

OrderAccountFacts ReadOrderAccount(his::db::Connection& conn, const QString& idNum)
{
    OrderAccountFacts facts;
    // The patient type is set before the read, so it holds even when no account row comes back.
    facts.visit = PatientTypeOf(idNum) == QLatin1String("O");
    const platform::RowSet rs = his::db::patient_data::OrderAccount(conn, idNum);
    // With no row, found stays false and the map stays empty, so CheckAccount falls back on the
    // patient type alone.
    if (rs.isEmpty())
        return facts;
    facts.found = true;
    // Any BillingDate, whatever its value, marks the account closed.
    facts.closed = !rs.isNull(0, QStringLiteral("BillingDate"));
    bool anyFlag = false;
    // Only these nine names are read; each is stored, Null as no value and any nonzero integer as
    // true.
    for (const char* name : {"OkeyPT", "OkeyLab", "OkeyUltra", "OkeyXray", "OkeyCT", "OkeyRTS", "OkeyAU", "OkeyHS", "OkeyNU"}) {
        const QString n = QLatin1String(name);
        if (rs.isNull(0, n)) {
            facts.flags[n] = std::nullopt;
        } else {
            facts.flags[n] = rs.integer(0, n) != 0;
            anyFlag = true;
        }
    }
    // A visit without a flag row: nothing was put on cash basis.
    if (!anyFlag && facts.visit)
        facts.flags.clear();
    return facts;
}

} // namespace chart::orders
