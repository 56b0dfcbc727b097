#pragma once
// Inside the demo builder: the state its parts share while one hospital is
// built. Every part first plans its rows in the stores below (so that later
// parts can change a row's state before it is written, e.g. a note turning a
// request to "W"), then writes them through bulk inserters. Nothing here
// reads the clock (but to time the progress lines) or anything but the
// options: one seed gives one database.
#include "his/db/Connection.h"
#include "his/db/Decimal.h"
#include "his/db/demo/DemoHospital.h"
#include "his/db/demo/DemoStore.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace his::db::demo::detail {

// A seeded random stream. Only the generator's raw output is used (never a
// library distribution), so the sequence is the same with every compiler.
// Callers draw at most one number per function-call argument list (the
// order in which arguments are evaluated is the compiler's choice).
class Random {
public:
    explicit Random(quint32 seed, quint32 stream);
    // 0 … n-1 (n > 0).
    int below(int n);
    // lo … hi, both included.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool percent(int p) { return below(100) < p; }
    // A moment of that day: an hour from firstHour to lastHour, any minute.
    QDateTime timeOn(const QDate& day, int firstHour, int lastHour);
    template <class C>
    const auto& pick(const C& c)
    {
        return c[size_t(below(int(std::size(c))))];
    }

private:
    std::mt19937 m_gen;
};

// Rows of one table, written in batches; finish() writes what is still
// pending.
//
// A build writes millions of values, and the SQL driver's own cost per
// bound value is several times what the engine needs to store it. So a
// batch of rows travels as ONE bound JSON text that the engine unfolds into
// rows: json_each() on SQLite (each row materialised once, then read column
// by column), json_populate_recordset() on PostgreSQL (which converts each
// field with the column's own type). The rows land exactly as if every
// value had been bound: texts, dates, money and quantities as text, whole
// numbers as numbers, Null as Null.
class Inserter {
public:
    Inserter(Connection& conn, const QString& table, const QStringList& columns);
    ~Inserter();
    Inserter(const Inserter&) = delete;
    Inserter& operator=(const Inserter&) = delete;
    void add(const QVariantList& row);
    void finish();

private:
    QString sql() const;
    void flush();

    Connection& m_conn;
    QString m_table;
    QStringList m_columns;
    bool m_rowsAsArrays;
    QList<QByteArray> m_keys; // PostgreSQL: "\"column\":" per column
    QByteArray m_batch;       // "[row,row…" until flushed
    int m_pendingRows = 0;
    std::optional<Connection::Statement> m_statement;
};

// ---- values ----
// A null QString binds as SQL Null: nn() gives '' for the NOT NULL texts.
inline QVariant nullText() { return QVariant(QMetaType(QMetaType::QString)); }
inline QVariant nn(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }
inline QVariant textOrNull(const QString& s) { return s.isNull() ? nullText() : QVariant(s); }
inline QVariant money(Money m) { return QVariant::fromValue(m); }
inline QVariant qty(Quantity q) { return QVariant::fromValue(q); }
inline QVariant when(const QDateTime& t) { return t.isValid() ? QVariant(t) : QVariant(QMetaType(QMetaType::QDateTime)); }
inline QVariant day(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }
// Dates are wall-clock times without a zone: built in UTC so that no day
// of a daylight-saving change can make one invalid.
inline QDateTime at(const QDate& d, int hour, int minute) { return QDateTime(d, QTime(hour, minute), Qt::UTC); }
Money whole(int pesos);
Money cents(long long c);
Quantity units(int n);
// "0|1|…|": one 0 or 1 followed by a bar per box.
QString flagString(Random& rnd, int boxes, int percentOn);

// ---- the build files the activity refers to ----
struct Employee {
    QString id, last, first, middle, position, rights, dept;
    bool active = true;
    QString name() const; // "LAST, FIRST MIDDLE"
};

// The demo's employees (password.tbpasswordmain), in the order they are written.
std::vector<Employee> DemoEmployees();

struct Doctor {
    QString id, last, first, middle, type;
    QString name() const; // "DR. FIRST LAST"
};

struct Therapist {
    QString code, last, first, middle, title;
    bool active = true;
    QString comboText() const; // "First Middle Last, Title", a Null name left out
};

struct PTExam {
    QString id, name;
    std::array<Money, 10> rate{};    // RateA … RateJ
    std::array<Money, 10> hmoRate{}; // HMORateA … HMORateJ
    Money icu, hmoIcu;
    bool fixedPrice = true, unrestricted = true, active = true;
    QString form; // '' notes, S, M, G
    bool chargeable() const { return active && unrestricted; }
};

struct StockItem {
    QString id, name;
    bool medicine = true; // D (pharmacy, PH) or S (central supply, CS)
    Money priceIn, priceOut;
    bool unrestricted = true, pnf = false;
    QString classification;
    std::optional<Quantity> onHand; // nullopt: no tbinvent row
    bool onHandCase = false;        // kept at its on-hand case: never charged
    QString revenue() const { return medicine ? QStringLiteral("PH") : QStringLiteral("CS"); }
    QString location() const { return medicine ? QStringLiteral("PHA") : QStringLiteral("CSR"); }
};

// An active exam of another department's catalogue.
struct OtherExam {
    QString code, name, section; // section: laboratory only
    Money rate;                  // RateA of tbNurseExamRate
};

struct Company {
    QString account, name;
    bool hmo = false;
};

// The builder's state.
struct Demo {
    Demo(Connection& conn, const DemoOptions& options, int scale);

    Connection& conn;
    const DemoOptions& options;
    int scale;
    QDate today;
    QDateTime now; // the reference date at 16:00, "the moment" of the demo
    QString passwordHash, accessCodeHash, gateHash;

    Random random(quint32 part) const { return Random(options.seed, part); }

    // Surrogate-key series of the tbCounter tables: next value to give.
    long long take(const QString& schema, const QString& series);
    std::map<QString, long long> series; // "schema.SERIES" -> next
    // Document counters, as they stand once the demo's own documents are numbered.
    long long nextChargeSlip = 1001, nextLabnum = 5001;
    long long nextIpdSlip = 1, nextOpdSlip = 1;
    long long nextAssessment = 101, lastAssessmentRow = 1000;
    long long lastCertificate = 40, nextResultId = 500;
    QString takeChartSlip();      // "C1234P"
    QString takeReceivableSlip(); // "C01234P"
    QString takeTaxSlip(bool admitted);
    QString takeRequestNum() { return QStringLiteral("PT") + QString::number(nextLabnum++); }

    // Build files.
    std::vector<Employee> employees;
    std::vector<Doctor> doctors;
    std::vector<Therapist> therapists;
    std::vector<PTExam> exams;
    std::vector<StockItem> items;
    std::vector<Room> rooms;
    std::vector<Company> companies;
    QStringList activeDiagnoses, managementCodes;
    std::map<QString, std::vector<OtherExam>> otherExams; // LB, XR, US, CT, PA, AU, HS, NU
    const Doctor& doctor(const QString& id) const;
    const PTExam& exam(const QString& id) const;
    int examIndex(const QString& id) const;
    int itemIndex(const QString& id) const;
    const Room& room(const QString& id) const;
    const OtherExam& otherExam(const QString& dept, const QString& code) const;
    QStringList activeTherapistTexts() const;
    QStringList generalDoctors() const;

    // Short texts of the plans, by number.
    StringPool pool;

    // Patients.
    PatientStore patients{pool};
    EncounterStore encounters{pool, patients, rooms};
    int fixedEncounters = 0; // the first ones: the test hospital's cases
    int encounter(const QString& idNum) const;
    const Patient patientOf(const Encounter& e) const { return patients[size_t(e.patient)]; }

    // Postings, written once every part has set their state.
    SlipStore slips{pool};
    LineStore lines{pool};
    int fixedSlips = 0;
    // The price of an exam for an encounter under the demo's switches.
    Money priceOf(const PTExam& exam, const Encounter& e) const;

    AuditStore audit{pool};
    QHash<QString, int> encounterIndex; // IdNum -> index into encounters, for the fixed cases

    // How many planned rows a sort holds in memory at once.
    qint64 batch() const { return std::max<qint64>(1, options.batchRows); }
    // Tells the progress of a part: done of total (total 0: a part without steps).
    void progress(const char* part, qint64 done, qint64 total);
    QElapsedTimer clock; // since the build began
    qint64 lastProgressMs = -1;
};

// The columns of station.tbNurseLogBook, shared by the orders and the package lines.
QStringList NurseLogBookColumns();

// The parts, in the order the build runs them.
void BuildSettings(Demo&);
void BuildPeople(Demo&);
void BuildCodeTables(Demo&);
void BuildPriceLists(Demo&);
void BuildExamCatalogues(Demo&);
void BuildInventory(Demo&);
void BuildPatients(Demo&);
void PlanPostings(Demo&);
void BuildWardRequests(Demo&);
void BuildTherapyResults(Demo&);
void WritePostings(Demo&);
void BuildAssessments(Demo&);
void BuildNursing(Demo&);
void BuildOtherResults(Demo&);
void BuildLogs(Demo&);
void WriteCounters(Demo&);

} // namespace his::db::demo::detail
