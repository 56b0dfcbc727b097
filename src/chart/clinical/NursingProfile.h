#pragma once
// The rules of the nursing profile page: which allergy code each allergy box
// stands for, how the profile's history numbers tick the history boxes, and
// how many boxes of a group may be ticked at once.
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace chart::clinical {

// The allergy boxes, in box order: caption and the patient master's code.
struct AllergyBox {
    const char* caption;
    const char* code;
};
extern const std::array<AllergyBox, 12> kAllergyBoxes;

// The captions of the history boxes; box i stands for item number i + 1.
extern const std::array<const char*, 18> kPastHistory;
extern const std::array<const char*, 8> kFamilyHistory;
extern const std::array<const char*, 3> kPersonalSocialHistory;

// The allergy boxes the patient's codes tick, in box order: a code ticks the
// box of exactly that code (case counts); an empty or unknown code ticks
// nothing, and a code given twice ticks its box once.
std::vector<int> AllergyBoxesOf(const std::array<QString, 5>& codes);

// The box a stored history value ticks in a group of `boxes` boxes: the
// value "1" ticks box 0, … the value of the group's size its last box; any
// other value (empty, "0", "01", "19", a letter) none.
std::optional<int> HistoryBoxOf(const QString& value, int boxes);

enum class ProfileGroup { Allergy, PastHistory, FamilyHistory, PersonalSocialHistory };

// The most boxes of a group that may be ticked together; nullopt: no limit.
std::optional<int> TickLimit(ProfileGroup group);
// What the page says when a tick goes over the group's limit.
QString TickLimitMessage(ProfileGroup group);

} // namespace chart::clinical
