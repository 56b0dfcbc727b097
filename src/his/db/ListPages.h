#pragma once
// A list whose rows grow with the hospital (every request awaiting its note,
// every login, a day's audit trail), read a page at a time as a grid shows
// it (platform/data/RowSource.h).
//
// Each page is a statement of its own that starts after the last row read:
// the list's order is a key unique to each row, and a page asks for the rows
// whose key comes after that row's, in the order, up to the page's size. An
// index that holds the order serves each page by reading only its rows, so
// the first page of a list of eight million rows comes in milliseconds and
// a page further down costs the same. Nothing is held open between pages: a
// statement kept stepping would keep a shared lock on the SQLite files (no
// other workstation could save while the list stays open), and a cursor on
// PostgreSQL would keep a transaction open for as long as the window stays.
// So a page reads the rows as they are when it is read: a row that leaves
// the list meanwhile (its note written) is not read again, one that joins it
// where the grid has not yet read comes in its place, and no row is read
// twice.
//
// The whole list, read at once, is the same statement without the pages
// (ReadWhole): a report lays out every row, and the procedures whose result
// is a RowSet give it so.
#include "his/db/Connection.h"
#include "platform/data/RowSource.h"

#include <memory>
#include <vector>

namespace his::db {

// One term of a list's order. Its value is never Null.
struct OrderKey {
    QString expression;
    bool descending = false;
};

// A list's statement in its parts, without its order: "SELECT <columns>
// <from> WHERE <where, joined with AND>".
struct ListStatement {
    QString columns;
    QString from;  // "FROM …" with its joins
    QStringList where;
    QVariantList values;  // the values of `columns`, `from` and `where`, in that order
    // The order, unique to each row: no two rows share every term.
    std::vector<OrderKey> order;
    // At most this many rows (0: every row).
    int limit = 0;
};

// Every row of the list, in its order.
RowSet ReadWhole(Connection& conn, const ListStatement& list);

// The list read a page at a time. The connection must outlive the source.
std::unique_ptr<platform::RowSource> ReadAsShown(Connection& conn, ListStatement list);

} // namespace his::db
