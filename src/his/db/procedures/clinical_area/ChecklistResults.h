#pragma once
// CLINICAL_AREA: the check-box results of a PT request (soft goods, modality
// treatments, gym log-in sheets): the searches that list the requests of a
// patient, the reads of a stored result and the saves. A result is stored
// as its flag text, one "0" or "1" followed by "|" per check box.
//
// The searches find the requests (PT logbook lines, not cancelled) of the
// exams whose ResultForm is "S" (soft goods), "M" (modalities) or "G" (gym),
// whose hospital number or admission/visit number equals the typed text or
// whose patient's last name starts with it. Every search returns the request
// row, in this column order:
//   1 HospNum, 2 IdNum, 3 PatientName, 4 TransDate, 5 RequestNum, 6 RefNum,
//   7 Exam
// and the inquiry searches two columns more (see each one).
#include "his/db/Connection.h"
#include "his/db/ListPages.h"
#include "his/db/SavedAsRead.h"

#include <QDate>
#include <QString>
#include <optional>

namespace his::db::clinical_area {

// The entry searches list every request of their form, whatever is stored
// for it already: a soft-goods result or a gym sheet is saved again over
// the stored one, and a treatment beyond the ordered quantity is recorded
// as one more.
RowSet spPT_SearchSoftGoods(Connection& conn, const QString& Search);
RowSet spPT_SearchPTMod(Connection& conn, const QString& Search);
RowSet spPT_SearchGym(Connection& conn, const QString& Search);

// Requests with a stored soft-goods result.
RowSet spPT_SearchSoftGoodsInquiry(Connection& conn, const QString& Search);
// One row per stored treatment, in the order of the saves, with 8 Quantity
// (the treatments ordered) and 9 ResultID (the treatment's number, '' for a
// request of one treatment).
RowSet spPT_SearchPTModInquiry(Connection& conn, const QString& Search);
// Requests with a stored gym sheet, with 8 AlertDate and 9 DueDate.
RowSet spPT_SearchGymInquiry(Connection& conn, const QString& Search);

// Each search above as its statement (his/db/ListPages.h), for a window to
// read as it shows it: an empty text finds every request of the form.
enum class ChecklistSearch { SoftGoods, Modalities, Gym, SoftGoodsInquiry, ModalitiesInquiry, GymInquiry };
ListStatement ChecklistRequests(ChecklistSearch which, const QString& Search);

// The saves below that store over a result store over it only as the
// window read it (his/db/SavedAsRead.h): `AsRead` is what the window read
// (nullopt: nothing stored), and a result changed, made or removed since
// then stops the save with ChangedElsewhere, storing nothing. A result is
// written on a posted charge: a request whose charge was cancelled since the
// window read it refuses the save (his::db::SaveRefused,
// clinical_area/PostedRequest.h). Each runs in one transaction (the
// caller's, when it has one).

// Stores the soft goods of a request, for a first save and a change alike.
void spPT_SaveSoftGoods(Connection& conn, const QString& HospNum, const QString& IdNum, const QString& RequestNum,
                        const QString& SoftGoods, const QString& UserID, const std::optional<QString>& AsRead);

// Mode "0" (entry) stores one new treatment of a request in one transaction:
// it locks the request's logbook row (a request without one is refused with
// an error and nothing is written), counts the treatments stored, gives a
// treatment number from tbpt_ResultID when the request orders more than one
// treatment (else ''), marks the logbook result "W" when this is the last
// ordered treatment, and inserts exactly one row; ResultID is not read.
// Mode "1" (correction) stores the flags and the user over the treatment
// (RequestNum, ResultID), the first one stored when several share the key,
// when its flags are still `AsRead`; none is an error. Returns the
// treatment's number. `AsRead` is not read in mode "0".
QString spPT_SaveModalities(Connection& conn, const QString& Mode, const QString& HospNum, const QString& IdNum,
                            const QString& RequestNum, const QString& Modalities, const QString& UserID,
                            const QString& ResultID, const std::optional<QString>& AsRead);

// A request's gym sheet as stored: its day flags and its two dates (an
// invalid date where none is stored).
struct StoredGymSheet {
    QString Gym;
    QDate AlertDate;
    QDate DueDate;
    bool operator==(const StoredGymSheet&) const = default;
};

// Stores the gym days of a request with its alert and due dates, for a
// first save and a change alike.
void spPT_SaveGym(Connection& conn, const QString& HospNum, const QString& IdNum, const QString& RequestNum,
                  const QString& Gym, const QString& UserID, const QDate& AlertDate, const QDate& DueDate,
                  const std::optional<StoredGymSheet>& AsRead);

// How a message names each record: "The soft goods of request PT123"
// (plural), "The gym sheet of request PT123", "The modalities of request
// PT95" (plural; with "treatment 701" for a numbered treatment).
RecordName SoftGoodsRecordName(const QString& RequestNum);
RecordName GymRecordName(const QString& RequestNum);
RecordName ModalitiesRecordName(const QString& RequestNum, const QString& ResultID);

// --- the stored results the windows read

// The soft-goods flags of a request; nullopt when none is stored.
std::optional<QString> StoredSoftGoods(Connection& conn, const QString& RequestNum);
// The gym sheet of a request; nullopt when none is stored.
std::optional<StoredGymSheet> StoredGym(Connection& conn, const QString& RequestNum);

// A stored treatment with the technician who stored it.
struct StoredTreatment {
    QString Modalities;
    QString UserID;
    QString TechnicianName;  // "LAST, FIRST MIDDLE"; '' when the user is not in the user master
};
// The treatment (RequestNum, ResultID), or with no ResultID the first one
// stored for the request; nullopt when there is none.
std::optional<StoredTreatment> StoredModalities(Connection& conn, const QString& RequestNum,
                                                const std::optional<QString>& ResultID);

} // namespace his::db::clinical_area
