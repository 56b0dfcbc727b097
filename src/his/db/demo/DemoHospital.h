#pragma once
// A believable demo hospital, deterministic from its seed: small for tests
// (scale 0), large for benchmarks and for trying the program.
#include "his/db/Connection.h"

#include <QDate>
#include <QString>
#include <functional>

namespace his::db::demo {

// The demo hospital's name (patient_data.tbHospitalInfo.Company). It does not
// tell a demo database (HoldsDemoHospital does); the set-up refuses it as a
// real hospital's name.
inline const QString kDemoHospitalName = QStringLiteral("Demo General Hospital");

struct DemoOptions {
    quint32 seed = 20261214;
    QDate today = QDate(2026, 12, 14);  // the demo's reference date
    int scale = 0;                       // 0: the test hospital; N: N × 1,000 more patients
    int patients = 0;                    // when set: scale chosen to give about this many patients
    // The demo's secrets are public (the README, the demo tool's output):
    // DemoOptions{} holds them.
    QString loginPassword = QStringLiteral("demo");       // every demo user's login password
    QString accessCode = QStringLiteral("1234");          // every demo user's access code
    QString gatePassword = QStringLiteral("admin");       // the administration gates' password (frmAccess
                                                          // takes the client-site name in front of it)
    QString clientName;       // patient_data.tbHospitalInfo.ClientName: '' = no site rule
    bool fastHashes = false;  // test databases: lowest hashing cost
    // How many planned rows the builder sorts in memory at once: its memory,
    // not its data, depends on it.
    qint64 batchRows = 1'000'000;
    // Told how the build goes, a line at a time: a line as each part begins,
    // and within a long part a count at most every progressSeconds:
    // "[   42 s] patients: 250,880 of 1,000,000 (25%)".
    std::function<void(const QString& line)> progress;
    int progressSeconds = 5;
};

// The scale a build uses: options.scale, or when options.patients is set the
// smallest scale that gives at least that many patients.
int EffectiveScale(const DemoOptions& options);

// Fills an empty database (schema applied) with the demo hospital, in one
// transaction. The fixed cases of the test hospital are named in DemoCases.h.
void BuildDemoHospital(Connection& conn, const DemoOptions& options);

} // namespace his::db::demo
