#pragma once
// The steps that bring a hospital database from one schema version to the
// next, in order. A step is its DDL (a file compiled into the program,
// schema/migrations/NNN_*.sql) and, where the rows already stored need a
// value only the program can compute, the routine that computes it, run
// right after the step's DDL in the upgrade's transaction (his/db/Schema.h
// applies them). A new migration is a file and a line of the list in
// Migrations.cpp; each routine lives beside the rule it serves.
#include "his/db/Connection.h"

#include <vector>

namespace his::db {

struct MigrationStep {
    int version = 0;    // the schema version the step reaches
    QStringList files;  // its DDL, as resource paths (":/schema/migrations/…")
    // What the program computes for the rows already stored; none for a
    // step whose DDL is all of it.
    void (*complete)(Connection& conn) = nullptr;
};

// Every step above version 1 (the tables themselves), by version.
const std::vector<MigrationStep>& MigrationSteps();

} // namespace his::db
