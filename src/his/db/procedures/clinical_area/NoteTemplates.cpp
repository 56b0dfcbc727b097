/*
 * Saves, lists and reads the department's note templates in clinical_area.tbPTNotes. sp_PT_Notes
 * checks the status and mode first. Inside one transaction it then either takes the next PTNOTES
 * number as a new code and inserts a row, or rewrites the row with the given code. Either way it
 * returns that code as one row. Both list functions go through templates(), which adds an optional
 * description filter and sorts by code; the two lookups read one template by its trimmed code.
 */
#include "his/db/procedures/clinical_area/NoteTemplates.h"
#include "his/db/Counter.h"

namespace his::db::clinical_area {

namespace {

// The highest code a template may take.
constexpr long long kLastCode = 32767;

// " AND UPPER(Description) LIKE ?" with its value, for a search text: the
// templates whose description holds the text anywhere.
QString descriptionHolds(const QString& search, QVariantList& params)
{
    // A blank or all-space search adds neither a condition nor a parameter, so the list is
    // unfiltered.
    const QString text = search.trimmed();
    if (text.isEmpty())
        return {};
    // The leading "%" lets the typed text sit anywhere in the description, not only at its start.
    params << QStringLiteral("%") + Dialect::prefixPattern(text);
    return QStringLiteral(" AND ") + Dialect::likePrefix(QStringLiteral("Description"));
}

// The templates that `condition` keeps, narrowed by a search text, in code
// order (shorter codes first: the codes are digits).
RowSet templates(Connection& conn, const QString& columns, const QString& condition, const QString& search)
{
    QVariantList params;
    const QString filter = descriptionHolds(search, params);
    // Sorting by length first puts "9" before "10", which plain text order would reverse.
    return conn.query(QStringLiteral("SELECT %1 FROM clinical_area.tbPTNotes WHERE %2%3 ORDER BY LENGTH(Code), Code")
                          .arg(columns, condition, filter),
                      params);
}

} // namespace

RowSet sp_PT_Notes(Connection& conn, const QString& Code, const QString& Interpretation, const QString& Description,
                   const QString& Unused4, const QString& Unused5, const QString& CreatedBy, const QString& UpdatedBy,
                   const QString& Status, const QString& Mode)
{
    Q_UNUSED(Unused4);
    Q_UNUSED(Unused5);
    // The status is checked before any transaction opens; " Active " passes once trimmed, "active"
    // does not.
    const QString status = Status.trimmed();
    if (status != QLatin1String("Active") && status != QLatin1String("InActive"))
        throw DbError(QStringLiteral("sp_PT_Notes: the status must be \"Active\" or \"InActive\", not \"%1\".").arg(Status));
    const QString mode = Mode.trimmed();
    return conn.transaction([&] {
        // The dialect's SQL expression for the server time is pasted into the statements, not
        // bound.
        const QString now = conn.dialect().now();
        QString code;
        if (mode == QLatin1String("0")) {
            const long long next = TakeSeries(conn, QStringLiteral("clinical_area"), QStringLiteral("PTNOTES"));
            // The number is taken before the check, so a series already at 32767 yields 32768 and
            // the save is refused.
            if (next > kLastCode)
                throw DbError(QStringLiteral("Every template code up to %1 is taken; no new template can be added.")
                                  .arg(kLastCode));
            code = QString::number(next);
            conn.exec(QStringLiteral("INSERT INTO clinical_area.tbPTNotes (Code, Description, Interpretation, Status, "
                                     "CreatedBy, CreatedAt) VALUES (?, ?, ?, ?, ?, %1)")
                          .arg(now),
                      {code, Description, Interpretation, status, CreatedBy.trimmed()});
        } else if (mode == QLatin1String("1")) {
            code = Code.trimmed();
            const int changed = conn.exec(QStringLiteral("UPDATE clinical_area.tbPTNotes SET Description = ?, "
                                                         "Interpretation = ?, Status = ?, UpdatedBy = ?, UpdatedAt = %1 "
                                                         "WHERE Code = ?")
                                              .arg(now),
                                          {Description, Interpretation, status, UpdatedBy.trimmed(), code});
            // An update that matches no row changes nothing; throwing here turns a missing
            // template into an error instead of a silent success.
            if (changed == 0)
                throw DbError(QStringLiteral("There is no template with the code \"%1\".").arg(code));
        } else {
            throw DbError(QStringLiteral("sp_PT_Notes: the mode must be \"0\" or \"1\", not \"%1\".").arg(Mode));
        }
        // Both modes answer with the same one-row shape, the code as text.
        RowSet out(QStringList{QStringLiteral("Code")});
        out.appendRow({code});
        return out;
    });
}

RowSet PTNotesList(Connection& conn, const QString& search)
{
    return templates(conn, QStringLiteral("Code, Description, Status"), QStringLiteral("1 = 1"), search);
}

RowSet PTNotesActive(Connection& conn, const QString& search)
{
    return templates(conn, QStringLiteral("Description, Code"), QStringLiteral("Status = 'Active'"), search);
}

RowSet PTNoteInterpretation(Connection& conn, const QString& code)
{
    // The code is trimmed and bound as text, so " 12 " finds template "12".
    return conn.query(QStringLiteral("SELECT Interpretation FROM clinical_area.tbPTNotes WHERE Code = ?"), {code.trimmed()});
}

RowSet PTNoteForEdit(Connection& conn, const QString& code)
{
    return conn.query(
        QStringLiteral("SELECT Code, Interpretation, Description, Status FROM clinical_area.tbPTNotes WHERE Code = ?"),
        {code.trimmed()});
}

} // namespace his::db::clinical_area
