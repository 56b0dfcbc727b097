#pragma once
// What every benchmark program shares: the benchmark hospital named by
// REHABMED_BENCH_DATABASE (./dev bench makes it, on SQLite and on
// PostgreSQL), the bare client on the same database, the interleaved timing
// (kit/Compare.h) and the capture of the statements the program runs.
#include "his/db/Connection.h"
#include "his/db/Schema.h"
#include "kit/BareClient.h"
#include "kit/Compare.h"
#include "platform/data/Allocator.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

inline his::dbsetting::ConnectionSetting BenchSetting()
{
    const QString setting = qEnvironmentVariable("REHABMED_BENCH_DATABASE");
    if (setting.isEmpty()) {
        std::fprintf(stderr, "REHABMED_BENCH_DATABASE is not set: run ./dev bench\n");
        std::exit(2);
    }
    return his::dbsetting::ConnectionSetting::parse(setting, QStringLiteral("REHABMED_BENCH_DATABASE"));
}

// Opened once; a hospital made by an older program gets this program's schema.
inline his::db::Connection& BenchDatabase()
{
    static std::unique_ptr<his::db::Connection> conn = [] {
        platform::TuneAllocatorForLargeReads();  // as the program starts
        auto c = his::db::Connection::open(BenchSetting());
        his::db::upgradeSchema(*c);
        if (!c->dialect().isSQLite())
            c->exec(QStringLiteral("ANALYZE"));
        return c;
    }();
    return *conn;
}

// The bare client on the benchmark hospital.
inline BareClient& Bare()
{
    static std::unique_ptr<BareClient> bare = std::make_unique<BareClient>(BenchSetting());
    return *bare;
}

struct Statement {
    QString sql;
    QVariantList params;
};

// The statements work() runs on the benchmark connection, with their values.
inline std::vector<Statement> Capture(const std::function<void()>& work)
{
    std::vector<Statement> seen;
    BenchDatabase().setStatementObserver(
        [&](const QString& sql, const QVariantList& params) { seen.push_back({sql, params}); });
    work();
    BenchDatabase().setStatementObserver({});
    return seen;
}

// Runs the statements through the bare client; returns the rows they read.
inline long long RunBare(const std::vector<Statement>& statements)
{
    long long rows = 0;
    for (const Statement& s : statements)
        rows += Bare().run(s.sql, s.params);
    return rows;
}

// Prints the engine's plan of a statement under a heading.
inline void PrintPlan(const std::string& what, const Statement& s)
{
    std::printf("  plan of %s:\n", what.c_str());
    for (const QString& line : Bare().explain(s.sql, s.params))
        std::printf("    %s\n", qPrintable(line));
}

} // namespace bench
