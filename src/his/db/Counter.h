#pragma once
// Numbers that must never repeat are taken by one statement inside the
// transaction of the save that uses them: the row stays locked until that
// save commits, and a failed save gives its number back.
#include "his/db/Connection.h"

#include <optional>
#include <vector>

namespace his::db {

enum class CounterMode {
    Next,      // the row holds the next number to give
    LastGiven  // the row holds the last number given
};

// Takes one number. Must run inside Connection::transaction; a missing
// counter row is an error, never "the previous number".
long long TakeCounter(Connection& conn, const QString& table, const QString& column, const QString& keyColumn,
                      const QVariant& keyValue, CounterMode mode);

// The surrogate-key series of a schema's tbCounter (LOGIN, AUDIT, CHARGE …).
long long TakeSeries(Connection& conn, const QString& schema, const QString& series);

// A save that knows how many numbers of a counter its rows will take, one at
// a time and in whatever procedures write them, reserves them here. While
// the reservation lives (inside the saving transaction, on that connection)
// the first TakeCounter/TakeSeries of a reserved counter moves it by the
// whole count in one statement, and that call and the next ones hand out the
// block in order: the rows get exactly the numbers they would have got one
// by one, and the counter ends where it would have. Past the count, or for a
// counter not reserved, a number is taken as usual. A counter not reached
// by the save is not touched. Reservations nest (the innermost answers).
class CounterReservation {
public:
    explicit CounterReservation(Connection& conn);
    ~CounterReservation();
    CounterReservation(const CounterReservation&) = delete;
    CounterReservation& operator=(const CounterReservation&) = delete;

    void reserve(const QString& table, const QString& column, const QString& keyColumn, const QVariant& keyValue,
                 int count);
    void reserveSeries(const QString& schema, const QString& series, int count);

    // The next number of the block of that counter; nullopt when the counter
    // is not reserved here or its block is used up.
    std::optional<long long> take(const QString& table, const QString& column, const QString& keyColumn,
                                  const QVariant& keyValue, CounterMode mode);

private:
    struct Block {
        QString table, column, keyColumn;
        QVariant keyValue;
        int count = 0;
        int given = 0;
        long long first = 0;  // the first number of the block, once taken
        bool taken = false;
    };
    Connection& m_conn;
    CounterReservation* m_outer = nullptr;
    std::vector<Block> m_blocks;
};

} // namespace his::db
