/*
 * Registers a two-argument SQLite function named normalize that returns its first argument in
 * Unicode form C, and builds the quoted SQL call to it. The function refuses any form but 'NFC',
 * passes NULL through, and returns the argument value itself when its bytes are all ASCII or Qt's
 * form C normalisation leaves it unchanged; only changed text is converted back to UTF-8 and
 * returned as new text.
 */
#include "his/db/FormC.h"
#include "his/dberror/DbError.h"

#include <sqlite3.h>

#include <cstring>

namespace his::db {

namespace {

void normalize(sqlite3_context* context, int, sqlite3_value** args)
{
    const unsigned char* form = sqlite3_value_text(args[1]);
    if (!form || std::strcmp(reinterpret_cast<const char*>(form), "NFC") != 0) {
        sqlite3_result_error(context, "normalize: the program knows the form NFC alone", -1);
        return;
    }
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const int bytes = sqlite3_value_bytes(args[0]);
    bool ascii = true;
    for (int i = 0; i < bytes && ascii; ++i)
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
    if (ascii) {  // quick for the usual text, which every form holds alike
        sqlite3_result_value(context, args[0]);
        return;
    }
    const QString given = QString::fromUtf8(text, bytes);
    const QString formC = given.normalized(QString::NormalizationForm_C);
    if (formC == given) {
        sqlite3_result_value(context, args[0]);
        return;
    }
    const QByteArray utf8 = formC.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as utf8 is freed when the function returns.
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace

QString InFormC(const QString& expr) { return QStringLiteral("\"normalize\"(%1, 'NFC')").arg(expr); }

void AddFormCFunction(sqlite3* db)
{
    // A failed registration throws DbError with SQLite's own message, so a connection without the
    // function is never used.
    if (sqlite3_create_function_v2(db, "normalize", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   &normalize, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        throw DbError(QStringLiteral("SQLite did not take the program's text function: %1")
                          .arg(QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace his::db
