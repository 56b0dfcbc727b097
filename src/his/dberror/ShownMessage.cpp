/*
 * Chooses what a caught error shows: a DbError's message escaped line by line unless it was
 * written to be shown as is, and any other exception's UTF-8 text escaped.
 */
#include "his/dberror/ShownMessage.h"
#include "platform/text/EscapedText.h"

namespace his::db {

using platform::text::EscapedLines;

QString ShownMessage(const DbError& error)
{
    return error.isShownAsWritten() ? error.message() : EscapedLines(error.message());
}

QString ShownMessage(const std::exception& error)
{
    if (const auto* db = dynamic_cast<const DbError*>(&error))
        return ShownMessage(*db);
    return EscapedLines(QString::fromUtf8(error.what()));
}

} // namespace his::db
