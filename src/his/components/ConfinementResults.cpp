/*
 * GetConfinementResults dispatches on the kind text: medications come from the nurse medication
 * table, while the other kinds are mapped by sectionOf to a radiology section code and read from
 * the results table. The helpers format each value for display and keep a Null as a Null string
 * value rather than an empty text.
 */
#include "his/components/ConfinementResults.h"
#include "his/db/Decimal.h"

namespace his::components {

namespace {

QVariant dateText(const db::RowSet& rs, int row, const QString& column)
{
    const QDateTime when = rs.dateTime(row, column);
    // A Null or unreadable date stays a Null string value rather than an empty text.
    return when.isValid() ? QVariant(when.toString(QStringLiteral("MM/dd/yyyy"))) : QVariant(QMetaType(QMetaType::QString));
}

// A quantity as a person writes it: 2, 0.5, 1.25.
QVariant quantityText(const db::RowSet& rs, int row, const QString& column)
{
    if (rs.isNull(row, column))
        return QVariant(QMetaType(QMetaType::QString));
    QString text = rs.text(row, column);
    // Trailing zeros are cut only after a decimal point: "1.2500" becomes "1.25", "2.000" becomes
    // "2." and then "2", while "100" has no point and is left whole.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

QString sectionOf(const QString& kind)
{
    // Kinds are compared as text with the class's constants; any other text maps to an empty
    // section code.
    if (kind == QLatin1String(ConfinementResults::Xray))
        return QStringLiteral("XR");
    if (kind == QLatin1String(ConfinementResults::Ultrasound))
        return QStringLiteral("US");
    if (kind == QLatin1String(ConfinementResults::CTScan))
        return QStringLiteral("CT");
    return {};
}

} // namespace

db::RowSet ConfinementResults::GetConfinementResults(db::Connection& conn, const QString& admissionNumber,
                                                     const QString& kind) const
{
    const QString id = admissionNumber.trimmed();
    if (kind == QLatin1String(Medications)) {
        const db::RowSet rs = conn.query(QStringLiteral("SELECT TRANSDATE, DrugName, Dosage, Quantity "
                                                        "FROM station.tbNurseMedication WHERE IdNum = ? "
                                                        "ORDER BY TRANSDATE, MedID"),
                                         {id});
        db::RowSet out({QStringLiteral("TRANSDATE"), QStringLiteral("Drug Name"), QStringLiteral("Dosage"),
                        QStringLiteral("Quantity")});
        for (int r = 0; r < rs.rowCount(); ++r)
            out.appendRow({dateText(rs, r, QStringLiteral("TRANSDATE")), rs.value(r, 1), rs.value(r, 2),
                           quantityText(rs, r, QStringLiteral("Quantity"))});
        return out;
    }
    const QString section = sectionOf(kind);
    // An unknown kind is refused before any query is run.
    if (section.isEmpty())
        throw db::DbError(QStringLiteral("There are no confinement results of kind \"%1\".").arg(kind));
    const db::RowSet rs = conn.query(QStringLiteral("SELECT ExamName, TransDate, Interpretation FROM radiology.tbRadioResult "
                                                    "WHERE IdNum = ? AND SectionCode = ? ORDER BY TransDate, TransNum"),
                                     {id, section});
    db::RowSet out({QStringLiteral("Examination"), QStringLiteral("Exam. Date"), QStringLiteral("Interpretation")});
    for (int r = 0; r < rs.rowCount(); ++r)
        out.appendRow({rs.value(r, 0), dateText(rs, r, QStringLiteral("TransDate")), rs.value(r, 2)});
    return out;
}

} // namespace his::components
