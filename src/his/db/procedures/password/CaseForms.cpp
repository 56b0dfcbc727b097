#include "his/db/procedures/password/CaseForms.h"
#include "his/db/procedures/password/LookAlikes.h"
#include "platform/text/CaseMapping.h"

#include <QList>

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace his::db::password {

namespace {

// The text with each character mapped one for one.
QString mapped(const QList<uint>& characters, char32_t (*map)(char32_t))
{
    QString text;
    for (const uint c : characters) {
        const char32_t m = map(char32_t(c));
        text += QString::fromUcs4(&m, 1);
    }
    return text;
}

// Each character with the combining marks that follow it.
QStringList unitsOf(const QString& id)
{
    QStringList units;
    for (const char32_t c : id.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (QChar::isMark(c) && !units.isEmpty())
            units.back() += one;
        else
            units << one;
    }
    return units;
}

} // namespace

// The walk of two IDs' units at once: the skeleton text the forms chosen so
// far give on the side ahead, beyond what the other side gives, is all that
// matters of them. A state that failed once fails again and is not walked
// twice, so the walk is bounded by the two lengths, not by the number of
// forms.
struct CaseForms::Walk {
    using Units = std::vector<const Unit*>;
    Walk(const Units& first, const Units& second)
        : a(first), b(second), chosenA(first.size()), chosenB(second.size())
    {
    }
    const Units& a;
    const Units& b;
    // The form of each unit on the way walked.
    std::vector<size_t> chosenA, chosenB;
    struct State {
        size_t i, j;
        bool aAhead;
        QStringView beyond;
        bool operator==(const State& o) const
        {
            return i == o.i && j == o.j && aAhead == o.aAhead && beyond == o.beyond;
        }
    };
    std::vector<State> failed;

    bool from(const State& s)
    {
        if (s.i == a.size() && s.j == b.size() && s.beyond.isEmpty())
            return true;
        for (const State& f : failed)
            if (f == s)
                return false;
        if (tryNext(s))
            return true;
        failed.push_back(s);
        return false;
    }

    // The next unit of the side behind (of the first ID when even) in each
    // of its forms that goes on from what the side ahead gives.
    bool tryNext(const State& s)
    {
        const bool even = s.beyond.isEmpty();
        const bool nextOfA = even ? s.i < a.size() : !s.aAhead;
        if (nextOfA ? s.i == a.size() : s.j == b.size())
            return false;
        const Unit& unit = nextOfA ? *a[s.i] : *b[s.j];
        for (size_t f = 0; f < unit.skeletons.size(); ++f) {
            const QStringView piece = unit.skeletons[f];
            (nextOfA ? chosenA[s.i] : chosenB[s.j]) = f;
            State next{s.i + (nextOfA ? 1 : 0), s.j + (nextOfA ? 0 : 1), s.aAhead, {}};
            if (even) {
                next.aAhead = nextOfA;
                next.beyond = piece;
            } else if (s.beyond.startsWith(piece)) {
                next.beyond = s.beyond.mid(piece.size());
            } else if (piece.startsWith(s.beyond)) {
                next.aAhead = nextOfA;
                next.beyond = piece.mid(s.beyond.size());
            } else {
                continue;
            }
            if (from(next))
                return true;
        }
        return false;
    }
};

CaseForms::CaseForms(const QString& id)
{
    // Each character's forms once for the process: IDs are made of few.
    static std::mutex guard;
    static std::unordered_map<QString, Unit> known;
    const std::lock_guard lock(guard);
    for (const QString& text : unitsOf(id)) {
        auto found = known.find(text);
        if (found == known.end()) {
            const QList<uint> characters = text.toUcs4();
            Unit unit;
            for (const QString& form :
                 {text, mapped(characters, QChar::toLower), mapped(characters, QChar::toUpper),
                  mapped(characters, QChar::toTitleCase), mapped(characters, QChar::toCaseFolded),
                  platform::text::FullyLowerCased(text), platform::text::FullyUpperCased(text),
                  platform::text::FullyCaseFolded(text)}) {
                const QString skeleton = Skeleton(form);
                if (std::find(unit.skeletons.begin(), unit.skeletons.end(), skeleton) == unit.skeletons.end()) {
                    unit.forms.push_back(form);
                    unit.skeletons.push_back(skeleton);
                }
            }
            found = known.emplace(text, std::move(unit)).first;
        }
        units_.push_back(&found->second);
    }
}

std::optional<CaseForms::Alike> CaseForms::LookingLike(const CaseForms& other) const
{
    Walk walk(units_, other.units_);
    if (!walk.from({0, 0, true, {}}))
        return std::nullopt;
    Alike alike;
    for (size_t i = 0; i < units_.size(); ++i)
        alike.form += units_[i]->forms[walk.chosenA[i]];
    for (size_t j = 0; j < other.units_.size(); ++j)
        alike.otherForm += other.units_[j]->forms[walk.chosenB[j]];
    return alike;
}

} // namespace his::db::password
