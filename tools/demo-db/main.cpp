// ./dev demo-db FOLDER [--patients N] [--seed S]
// Builds a demo hospital in FOLDER (SQLite) or in an empty PostgreSQL
// database given as postgresql://user@host:port/dbname, and prints the
// demo log-in.
#include "his/db/Connection.h"
#include "his/db/DatabaseFolder.h"
#include "his/db/HospitalTables.h"
#include "his/db/demo/DemoHospital.h"
#include "his/dberror/DbError.h"
#include "his/dberror/ShownMessage.h"
#include "platform/text/EscapedText.h"
#include "platform/text/Quoting.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

using namespace his::db;
using his::dbsetting::CommandLineSource;
using his::dbsetting::ConnectionSetting;
using platform::text::Escaped;
using platform::text::ShellWord;

namespace {

// A whole number given to an option, or nullopt (after saying so) when the
// text is not one.
std::optional<qint64> number(const QCommandLineParser& parser, const QString& option, qint64 least, qint64 most)
{
    bool ok = false;
    const qint64 n = parser.value(option).toLongLong(&ok);
    if (ok && n >= least && n <= most)
        return n;
    std::fprintf(stderr, "--%s takes a whole number from %lld to %lld, not \"%s\".\n", qPrintable(option), least, most,
                 qPrintable(parser.value(option)));
    return std::nullopt;
}

// What a failed build left, with how to clear it: nothing on PostgreSQL,
// where the build ran in one transaction (unless the connection ended while
// it was being committed); on SQLite what could not be removed of the files
// the build made (and the folder, when it made it). Written as a message
// shows it.
QString whatAFailedBuildLeft(const DbError& e, bool pg, const QString& target, const QStringList& filesMade,
                             bool folderMade, const QString& where)
{
    if (pg && where.isEmpty())
        return {};  // refused before the build began
    if (pg)
        return e.nativeCode() == QLatin1String("08007")
                   ? QStringLiteral("Look at %1 before building again: the demo hospital may or may not be there.")
                         .arg(Escaped(where))
                   : QStringLiteral("Nothing of the demo hospital was left in %1.").arg(Escaped(where));
    const QString left = RemoveWhatAFailedBuildMade(target, filesMade);
    if (!left.isEmpty())
        return QStringLiteral("The demo hospital was not built. ") + left;
    if (folderMade)
        QDir().rmdir(target);
    return QStringLiteral("Nothing of the demo hospital was left in %1.").arg(Escaped(QDir(target).absolutePath()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    his::db::EngineWordsLeftOut();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Builds a demo hospital (demo data, with public passwords) in a new folder or in an empty "
                       "PostgreSQL database, and prints its log-in."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("TARGET"),
                                 QStringLiteral("A new or empty folder, or postgresql://user@host:port/dbname."));
    const QCommandLineOption patients(QStringLiteral("patients"),
                                      QStringLiteral("About this many patients (default: the small test hospital)."),
                                      QStringLiteral("N"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("The seed of the demo's random choices."),
                                  QStringLiteral("S"));
    parser.addOption(patients);
    parser.addOption(seed);
    // Unknown options end the run with a message; --help prints the usage.
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    demo::DemoOptions options;
    options.today = QDate::currentDate();
    if (parser.isSet(patients)) {
        const auto n = number(parser, QStringLiteral("patients"), 0, 100'000'000);
        if (!n)
            return 2;
        options.patients = int(*n);
    }
    if (parser.isSet(seed)) {
        const auto n = number(parser, QStringLiteral("seed"), 0, 0xFFFFFFFFLL);
        if (!n)
            return 2;
        options.seed = quint32(*n);
    }
    // How the build goes, on the error stream: the output stays the log-in alone.
    options.progress = [](const QString& line) {
        std::fprintf(stderr, "%s\n", qPrintable(line));
        std::fflush(stderr);
    };
    const QString target = args[0];
    const bool pg = target.startsWith(QLatin1String("postgres"), Qt::CaseInsensitive);
    if (!pg && QDir(target).exists() && !QDir(target).isEmpty()) {
        std::fprintf(stderr, "%s is not empty: give a new folder\n", qPrintable(target));
        return 1;
    }
    // A folder made here, and the files opening it makes, go again when the
    // build fails.
    const bool folderMadeHere = !pg && !QDir(target).exists();
    const QStringList filesMadeHere = pg ? QStringList() : FilesNotYetMade(target);
    QString where = pg ? QString() : QDir(target).absolutePath();
    try {
        QElapsedTimer t;
        t.start();
        const ConnectionSetting setting = ConnectionSetting::parse(pg ? target : QStringLiteral("sqlite:") + target,
                                                                   CommandLineSource());
        auto conn = Connection::open(setting);
        const QString described = conn->describe();
        // Judged before anything is made: a refusal here left nothing to say.
        if (RequireRoomForHospitalTables(*conn) != 0) {
            std::fprintf(stderr, "%s already holds a hospital database\n", qPrintable(described));
            return 1;
        }
        where = described;
        // The tables and the demo hospital in one transaction: a build that
        // fails leaves the database as it was.
        BringToProgramsSchema(*conn, [&] { demo::BuildDemoHospital(*conn, options); });
        std::printf("Demo hospital built in %s in %.1f s.\n", qPrintable(where), t.elapsed() / 1000.0);
        std::printf("Demo log-in (demo data only): user 0001 to 0005, password \"%s\"; access code \"%s\"; "
                    "administration password \"%s\".\n",
                    qPrintable(options.loginPassword), qPrintable(options.accessCode),
                    qPrintable(options.gatePassword));
        std::printf("Start the program on it: REHABMED_DATABASE=%s ./dev run\n",
                    qPrintable(ShellWord(pg ? setting.text : QStringLiteral("sqlite:") + QDir(target).absolutePath())));
        return 0;
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(ShownMessage(e)));
        if (const QString left = whatAFailedBuildLeft(e, pg, target, filesMadeHere, folderMadeHere, where); !left.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(left));
        return 1;
    }
}
