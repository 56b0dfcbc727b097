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
//   shared::DoctorPart part{QStringLiteral("requesting doctor"), true, true};
//   const shared::DoctorCheck check = shared::CheckDoctor(conn, part, pickers.Requesting());
//   if (check.Verdict == shared::DoctorVerdict::Missing) ... the window's own words
//   else if (shared::RefuseDoctor(check)) return;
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
// - "0": Taken with a name written for "0", NoTypedName without a name,
//   NotTheNameShown with a name written for another code;
// - another code: NamesNobody unless it names a doctor; then Taken when no
//   name is shown (of a doctor that may be left unnamed) or the name was
//   written for this code, else NotTheNameShown.
// Codes compare as the code search matches them: trimmed, in any case.
DoctorVerdict JudgeDoctor(const DoctorPart& part, const DoctorShown& shown,
                          const std::optional<his::db::build_file::DoctorName>& named);

// The words of a refusal other than Missing ("" for Taken and Missing).
QString DoctorRefusalText(const DoctorPart& part, DoctorVerdict verdict, const DoctorShown& shown,
                          const std::optional<his::db::build_file::DoctorName>& named);

struct DoctorCheck {
    DoctorVerdict Verdict = DoctorVerdict::Taken;
    QString Text;  // DoctorRefusalText
};

// Reads the doctor of the shown code from the database as it stands now and
// judges. Throws his::db::DbError when the database cannot be read.
DoctorCheck CheckDoctor(his::db::Connection& conn, const DoctorPart& part, const DoctorShown& shown);

// Shows the refusal of a check that is neither Taken nor Missing (title
// "Message") and answers whether the save stops for it.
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
