#pragma once
// Another's work in a PostgreSQL database that is not yet done, and so not
// yet seen: a prepared transaction (PREPARE TRANSACTION: a transaction
// kept, its locks held, until its administrator ends it with COMMIT
// PREPARED or ROLLBACK PREPARED), and another session in a transaction.
// The program never prepares a transaction, so a prepared one in the
// database is always another program's work: counted with its objects
// (his/db/DatabaseObjects). A lock one of them holds is waited for only as
// long as the connection allows (Connection::setLockWait), and then refused
// in words naming each that holds a lock in the database.
#include "his/db/Connection.h"

#include <QStringList>

namespace his::db {

// The database's prepared transactions, each as a message names it, by its
// name (gid), the role that prepared it and when, oldest first:
// "prepared transaction "billing_ddl" (prepared by the role postgres at
// 2026-12-17 21:40:05, 3 minutes ago)". Reads only.
QStringList PreparedTransactions(Connection& conn);

// The refusal of a statement that waited `seconds` for a lock and did not
// get it, naming what holds a lock in the database now (the server keeps no
// record of what the statement waited for once it stopped waiting): each
// prepared transaction (as above, with how its administrator ends it) and
// each other session that holds one and waits for none itself, by its
// application's name, its user and when its transaction began. Run outside
// any transaction.
DbError LockWaitRefusal(Connection& conn, int seconds);

} // namespace his::db
