#pragma once
// Rows read as they are wanted. A list whose rows grow with the hospital
// (every request awaiting its note, every login, a day's audit trail) is not
// read whole before it shows: the grid takes its first page, and the next
// whenever the user scrolls to the end of what it holds. The grid knows only
// this interface; the database layer gives the rows of its statements
// through it, a page a statement, and a test gives rows of its own.
#include "platform/data/RowSet.h"

#include <functional>
#include <memory>

namespace platform {

class RowSource {
public:
    virtual ~RowSource() = default;
    // The next rows, in the list's order: at most `count` of them, with the
    // list's columns (an empty page has them too). Throws when the rows
    // cannot be read; the rows read before stay good.
    virtual RowSet next(int count) = 0;
    // Whether every row has been read.
    virtual bool atEnd() const = 0;
};

// The rows of a set already read, handed out a page at a time.
class RowSetSource final : public RowSource {
public:
    explicit RowSetSource(RowSet rows) : m_rows(std::move(rows)) {}
    RowSet next(int count) override;
    bool atEnd() const override { return m_next >= m_rows.rowCount(); }

private:
    RowSet m_rows;
    int m_next = 0;
};

// The rows of `first`, a page already read from `rest` (to see whether the
// list has any), and then the rows `rest` has left.
std::unique_ptr<RowSource> StartingWith(RowSet first, std::unique_ptr<RowSource> rest);

// Every page of `source` passed through `shape` before it is handed on: the
// way a window writes a list's dates, done to each page as it is read.
std::unique_ptr<RowSource> Reshaped(std::unique_ptr<RowSource> source, std::function<void(RowSet&)> shape);

// Every row `source` has left, read to its end (a report lays out all rows).
RowSet ReadToEnd(RowSource& source);

} // namespace platform
