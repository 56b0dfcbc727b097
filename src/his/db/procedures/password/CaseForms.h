#pragma once
// A user ID in every case a user may type it. The login takes an ID in any
// case (UserIds.h), so an ID stands for each of its case forms: each
// character as written, or in lower, upper or title case, or case-folded,
// one character for one or in full, where one may become several (abc, ABC,
// aBc …; ß01, SS01, ss01; İ01, i̇01). Two IDs look alike when some
// case form of one has the skeleton (LookAlikes.h) of some case form of the
// other: a Cyrillic АВС reads as ABC, which logs in as abc; O001 reads as
// 0001.
//
// The forms are not listed (an ID of ten letters has a thousand): each
// character's forms and their skeletons are, and two IDs are compared by
// walking both at once, so the work grows with their lengths only.
#include <QString>

#include <optional>
#include <vector>

namespace his::db::password {

class CaseForms {
public:
    explicit CaseForms(const QString& id);

    // A case form of this ID and one of the other with one skeleton, the
    // forms nearest the IDs as written (this one's first); none when no
    // case form of one looks like a case form of the other.
    struct Alike {
        QString form, otherForm;
    };
    std::optional<Alike> LookingLike(const CaseForms& other) const;

private:
    struct Walk;
    // A character with the combining marks that follow it, its distinct
    // forms (as written first) and their skeletons, one per skeleton.
    struct Unit {
        std::vector<QString> forms, skeletons;
    };
    std::vector<const Unit*> units_;
};

} // namespace his::db::password
