/*
 * Judges the doctor a window would post and words any refusal, then runs that judgement at two
 * moments: inside the save's transaction, where a refusal is thrown as SaveRefused, and against
 * the database as it stands now, where RefuseDoctor shows it. JudgeDoctor decides on three things:
 * the code, the name shown, and the code that name was written for. DoctorRefusalText only words a
 * verdict from the same inputs. DoctorNameWatch supplies the third input by following the name
 * box, so the watch must exist before the window writes any name it is to judge.
 */
#include "shared/codes/DoctorChoice.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>

namespace shared {

using his::db::build_file::DoctorName;

namespace {

// Codes are trimmed and compared in any case, so " d12" and "D12" are the same code.
bool sameCode(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// The name is trimmed inside the quotes, so "  Smith " is quoted as "Smith".
QString quoted(const QString& text) { return u'"' + text.trimmed() + u'"'; }

// "The requesting doctor" at the start of a sentence.
QString subject(const DoctorPart& part) { return QStringLiteral("The ") + part.Title; }

QString doctorOf(const DoctorName& d)
{
    return QStringLiteral("DR. ") + d.FirstName.trimmed() + u' ' + d.LastName.trimmed();
}

// Closes every refusal except NoTypedName, which gives its own advice; the code 0 is offered only
// to a window that takes typed doctors.
QString remedy(const DoctorPart& part)
{
    QString text = QStringLiteral("Search for the ") + part.Title + QStringLiteral(" again");
    if (part.TakesTypedDoctor)
        text += QStringLiteral(", or give the code 0 and type the name of a doctor who has no code");
    return text + u'.';
}

// Ends the first sentence and leaves a blank line before the advice.
const QString kNothingSaved = QStringLiteral(" Nothing was saved.\n\n");

} // namespace

DoctorVerdict JudgeDoctor(const DoctorPart& part, const DoctorShown& shown, const std::optional<DoctorName>& named)
{
    const QString code = shown.Code.trimmed();
    const bool nameShown = !shown.Name.trimmed().isEmpty();
    // Runs before every other test, so a required doctor with a name but no code is Missing, never
    // NotTheNameShown.
    if (part.Required && (code.isEmpty() || !nameShown))
        return DoctorVerdict::Missing;
    // Only a doctor that may be left out gets here without a code: a lone name is refused, and
    // nothing at all passes.
    if (code.isEmpty())
        return nameShown ? DoctorVerdict::NotTheNameShown : DoctorVerdict::Taken;
    const bool nameOfCode = sameCode(shown.NameFor, code);
    // A "0" whose name was written for "0" passes before TakesTypedDoctor is read, so a window
    // that takes no typed doctors still saves a record's own typed doctor handed over by its
    // opener.
    if (code == kTypedDoctorCode && nameShown && nameOfCode)
        return DoctorVerdict::Taken;
    // In a window that takes no typed doctors, "0" goes on like any other code and must name a
    // doctor.
    if (part.TakesTypedDoctor && code == kTypedDoctorCode)
        return nameShown ? DoctorVerdict::NotTheNameShown : DoctorVerdict::NoTypedName;
    if (!named)
        return DoctorVerdict::NamesNobody;
    // With code 9 shown, a name written for 295 is refused, while a name written for "9 " passes.
    if (!nameShown || nameOfCode)
        return DoctorVerdict::Taken;
    return DoctorVerdict::NotTheNameShown;
}

// Only NotTheNameShown leaves the switch; its sentence depends on which of JudgeDoctor's three
// routes led to it.
QString DoctorRefusalText(const DoctorPart& part, DoctorVerdict verdict, const DoctorShown& shown,
                          const std::optional<DoctorName>& named)
{
    const QString code = shown.Code.trimmed();
    switch (verdict) {
    case DoctorVerdict::Taken:
    case DoctorVerdict::Missing:
        return {};
    case DoctorVerdict::NamesNobody:
        return subject(part) + QStringLiteral("'s code ") + code + QStringLiteral(" names no doctor.") + kNothingSaved
               + remedy(part);
    case DoctorVerdict::NoTypedName:
        return subject(part) + QStringLiteral("'s code is 0, a doctor typed by hand, but no name was typed.")
               + kNothingSaved + QStringLiteral("Type the ") + part.Title
               + QStringLiteral("'s name, or give the code of a doctor.");
    case DoctorVerdict::NotTheNameShown:
        break;
    }
    QString text = subject(part) + QStringLiteral(" shown, ") + quoted(shown.Name);
    if (code.isEmpty())
        text += QStringLiteral(", has no code: no search has found that doctor.");
    else if (part.TakesTypedDoctor && code == kTypedDoctorCode)
        text += QStringLiteral(", was not typed for the code 0 (a doctor typed by hand).");
    else
        text += QStringLiteral(", is not the doctor of the code ") + code
                + (named ? QStringLiteral(" (") + doctorOf(*named) + u')' : QString()) + u'.';
    return text + kNothingSaved + remedy(part);
}

namespace {

// Whether the verdict hangs on the doctor of the code: every code but the
// one of a doctor typed by hand.
bool readsTheCode(const DoctorPart& part, const DoctorShown& shown)
{
    // Mirrors the branches of JudgeDoctor that read `named`, so no query runs for an empty code or
    // for a typed "0" where typed doctors are taken.
    const QString code = shown.Code.trimmed();
    return !code.isEmpty() && !(part.TakesTypedDoctor && code == kTypedDoctorCode);
}

DoctorCheck judged(const DoctorPart& part, const DoctorShown& shown, const std::optional<DoctorName>& named)
{
    DoctorCheck check;
    check.Verdict = JudgeDoctor(part, shown, named);
    check.Text = DoctorRefusalText(part, check.Verdict, shown, named);
    return check;
}

} // namespace

// No doctor needs to be read, because Missing is decided before JudgeDoctor looks at `named`.
bool DoctorMissing(const DoctorPart& part, const DoctorShown& shown)
{
    return JudgeDoctor(part, shown, std::nullopt) == DoctorVerdict::Missing;
}

his::db::SaveCheck DoctorSaveCheck(const DoctorPart& part, const DoctorShown& shown)
{
    // Captures `part` and `shown` by value, so the save judges what the window showed when the
    // check was built, not the boxes at the time the save runs.
    return [part, shown](his::db::Connection& conn) {
        std::optional<DoctorName> named;
        if (readsTheCode(part, shown))
            named = his::db::build_file::DoctorOfCodeForSave(conn, shown.Code);
        const DoctorCheck check = judged(part, shown, named);
        // Missing and Taken have empty text and pass here; Missing is for the window to refuse
        // before the save.
        if (!check.Text.isEmpty())
            throw his::db::SaveRefused(check.Text);
    };
}

// Same judgement as the save check, but it reads with DoctorOfCode and returns the verdict instead
// of throwing.
DoctorCheck CheckDoctor(his::db::Connection& conn, const DoctorPart& part, const DoctorShown& shown)
{
    std::optional<DoctorName> named;
    if (readsTheCode(part, shown))
        named = his::db::build_file::DoctorOfCode(conn, shown.Code);
    return judged(part, shown, named);
}

bool RefuseDoctor(const DoctorCheck& check)
{
    // Missing returns false with no message, so the caller must have handled it already.
    if (check.Verdict == DoctorVerdict::Taken || check.Verdict == DoctorVerdict::Missing)
        return false;
    platform::ui::MsgBox(check.Text, platform::ui::MsgBoxStyle::Exclamation, QStringLiteral("Message"));
    return true;
}

// With no parent given, the name box owns the watch, so the watch is deleted together with the
// box.
DoctorNameWatch::DoctorNameWatch(QLineEdit* nameBox, QLineEdit* codeBox, bool takesTypedDoctor, QObject* parent)
    : QObject(parent ? parent : nameBox), m_name(nameBox), m_code(codeBox)
{
    // The box tells a change the user made (typing, pasting) from one the
    // window wrote, which sets the text anew and clears the mark.
    connect(m_name, &QLineEdit::textChanged, this, [this, takesTypedDoctor] {
        // The user's edits set the modified flag, and the window's setText clears it. A name the
        // window writes is therefore taken to belong to whatever the code box holds at that
        // moment.
        if (m_name->isModified())
            m_nameFor = takesTypedDoctor ? kTypedDoctorCode : QString();
        else
            m_nameFor = m_code ? m_code->text() : QString();
    });
}

// Must be called after the name is written: writing the name fires textChanged, which would
// replace this value. Writing an unchanged text fires nothing, so the earlier value stays.
void DoctorNameWatch::Written(const QString& code) { m_nameFor = code; }

// The code passed in is the one the save posts; it is not read from the code box.
DoctorShown DoctorNameWatch::Shown(const QString& code) const { return {code, m_name->text(), m_nameFor}; }

} // namespace shared
