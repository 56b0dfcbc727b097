// ./dev demo-db FOLDER [--patients N] [--seed S]
// Builds a demo hospital in FOLDER (SQLite) or in an empty PostgreSQL
// database given as postgresql://user@host:port/dbname, and prints the
// demo log-in.
#include "his/db/Connection.h"
#include "his/db/Schema.h"
#include "his/db/demo/DemoHospital.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

using namespace his::db;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: rehabmed-demo-db FOLDER|postgresql://… [--patients N] [--seed S]\n");
        return 2;
    }
    demo::DemoOptions options;
    options.today = QDate::currentDate();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--patients") && i + 1 < args.size())
            options.patients = args[++i].toInt();
        else if (args[i] == QLatin1String("--seed") && i + 1 < args.size())
            options.seed = args[++i].toUInt();
        else {
            std::fprintf(stderr, "unknown argument %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    const QString target = args[0];
    const bool pg = target.startsWith(QLatin1String("postgres"));
    try {
        if (!pg && QDir(target).exists() && !QDir(target).isEmpty()) {
            std::fprintf(stderr, "%s is not empty: give a new folder\n", qPrintable(target));
            return 1;
        }
        QElapsedTimer t;
        t.start();
        auto conn = Connection::open(ConnectionSetting::parse(pg ? target : QStringLiteral("sqlite:") + target,
                                                              QStringLiteral("the command line")));
        if (schemaVersion(*conn) != 0) {
            std::fprintf(stderr, "%s already holds a hospital database\n", qPrintable(target));
            return 1;
        }
        upgradeSchema(*conn);
        demo::BuildDemoHospital(*conn, options);
        std::printf("Demo hospital built in %s in %.1f s.\n", qPrintable(conn->describe()), t.elapsed() / 1000.0);
        std::printf("Demo log-in (demo data only): user 0001 to 0005, password \"%s\"; access code \"%s\"; "
                    "administration password \"%s\".\n",
                    qPrintable(options.loginPassword), qPrintable(options.accessCode),
                    qPrintable(options.gatePassword));
        std::printf("Start the program on it: REHABMED_DATABASE=%s ./dev run\n",
                    qPrintable(pg ? target : QStringLiteral("sqlite:") + QDir(target).absolutePath()));
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
