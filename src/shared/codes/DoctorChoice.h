#pragma once
// Whether a save may post the doctor a window shows. A window names a doctor
// by a code (found by the code search, handed over by an opener, or "0" for a
// doctor typed by hand) and shows a name beside it. A save posts the code, so
// the code must name a doctor of the build file as the database holds it at
// the save (a doctor no longer active still names one: records made under
// him are saved again), and the name shown must be that code's: a code typed after a pick
// that found nothing ("9" after 295) keeps the boxes as they were, and would
// otherwise be posted under the name of the doctor shown before.
//
// Whatever doctor the program itself stored on a record, a save over that
// record takes, in every window that shows it: a code, the code "0" with the
// name typed by hand when the record was made (posted by a window that takes
// typed doctors, and handed by the opener to one that does not, the rehab
// note of such a charge among them), or none where the doctor may be left
// out.
//
// The doctor is judged twice, by one rule (JudgeDoctor): before the save,
// on what the window shows alone, for a doctor the save needs and does not
// have (the window's own words, DoctorMissing); and inside the save's
// transaction, with the doctor of the code read there and held until the
// save ends (DoctorSaveCheck, his/db/SaveChecks.h).
//
//   shared::DoctorPart part{QStringLiteral("requesting doctor"), true, true};
//   if (shared::DoctorMissing(part, pickers.Requesting())) ... the window's own words
//   his::db::SaveChecked(conn, {shared::DoctorSaveCheck(part, pickers.Requesting())}, [&] { ... });
#include "his/db/SaveChecks.h"
#include "his/db/procedures/build_file/Doctors.h"

#include <QObject>
#include <QString>
#include <optional>

class QLineEdit;

namespace his::db { class Connection; }

namespace shared {

// The code of a doctor typed by hand: the name box holds the doctor.
inline const QString kTypedDoctorCode = QStringLiteral("0");

// One doctor of a window, as the save would post it.
struct DoctorShown {
    QString Code;     // the code the save posts
    QString Name;     // the name the window shows
    // The code the name shown was written for: the code a search found or an
    // opener gave with the name; "0" for a name typed by hand where the
    // window takes one; "" for a name typed that no search has found.
    QString NameFor;
};

// How a window takes one of its doctors.
struct DoctorPart {
    QString Title;               // "requesting doctor", "referring doctor", "physiatrist", "doctor"
    bool Required = true;        // the save needs one
    bool TakesTypedDoctor = true;  // the code "0" with a name typed by hand
};

enum class DoctorVerdict {
    Taken,            // the save may post it
    Missing,          // the save needs a doctor and none is given (the window says so in its own words)
    NamesNobody,      // the code names no doctor of the build file
    NoTypedName,      // the code "0" without a name typed
    NotTheNameShown,  // the name shown is not the doctor of the code
};

// The rule, over what the window shows and `named`, the doctor of the code as
// the build file holds it, active or no longer (none when the code names
// nobody):
// - nothing given (no code, no name): Taken when the doctor may be left out,
//   else Missing; a required doctor without a code or a name is Missing;
// - a name shown without a code: NotTheNameShown (it names no doctor);
// - "0" with a name written for "0" (typed by hand where the window takes
//   typed doctors, or the record's own typed doctor handed by an opener):
//   Taken in every window;
// - "0" elsewhere, where the window takes typed doctors: NoTypedName without
//   a name, NotTheNameShown with a name written for another code;
// - another code: NamesNobody unless it names a doctor; then Taken when no
//   name is shown (of a doctor that may be left unnamed) or the name was
//   written for this code, else NotTheNameShown.
// Codes compare as the code search matches them: trimmed, in any case.
DoctorVerdict JudgeDoctor(const DoctorPart& part, const DoctorShown& shown,
                          const std::optional<his::db::build_file::DoctorName>& named);

// The words of a refusal other than Missing ("" for Taken and Missing).
QString DoctorRefusalText(const DoctorPart& part, DoctorVerdict verdict, const DoctorShown& shown,
                          const std::optional<his::db::build_file::DoctorName>& named);

// Whether the save needs a doctor the window does not show (Missing): what
// the window shows decides it, without the database.
bool DoctorMissing(const DoctorPart& part, const DoctorShown& shown);

// The doctor's check of a save (his/db/SaveChecks.h): reads the doctor of
// the shown code inside the save's transaction, holding it until the save
// ends, and throws his::db::SaveRefused with DoctorRefusalText unless the
// verdict is Taken (Missing is the window's to say before the save).
his::db::SaveCheck DoctorSaveCheck(const DoctorPart& part, const DoctorShown& shown);

struct DoctorCheck {
    DoctorVerdict Verdict = DoctorVerdict::Taken;
    QString Text;  // DoctorRefusalText
};

// Reads the doctor of the shown code from the database as it stands now and
// judges: for a window's step that stores nothing (the fee frame's OK adds
// a row to the grid, whose save checks it again). Throws his::db::DbError
// when the database cannot be read.
DoctorCheck CheckDoctor(his::db::Connection& conn, const DoctorPart& part, const DoctorShown& shown);

// Shows the refusal of a check that is neither Taken nor Missing (title
// "Message") and answers whether the step stops for it.
bool RefuseDoctor(const DoctorCheck& check);

// Keeps, for one doctor's name box, the code its name was written for. A
// name the window writes while its code box holds a code is that code's (an
// opener writes the code, then the name); a window that writes the name
// before the code, or keeps the code itself, says which code with Written().
// A name typed into the box is a doctor typed by hand ("0") where the window
// takes one, else a search text no search has found ("").
class DoctorNameWatch : public QObject {
    Q_OBJECT
public:
    DoctorNameWatch(QLineEdit* nameBox, QLineEdit* codeBox, bool takesTypedDoctor, QObject* parent = nullptr);

    // The name box now shows the name of `code`'s doctor.
    void Written(const QString& code);
    const QString& NameFor() const { return m_nameFor; }
    // What the window shows, with the code its save posts.
    DoctorShown Shown(const QString& code) const;

private:
    QLineEdit* m_name;
    QLineEdit* m_code;
    QString m_nameFor;
};

} // namespace shared
