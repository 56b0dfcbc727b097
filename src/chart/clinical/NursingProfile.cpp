/*
 * Holds the nursing profile's check-box tables and the rules that map stored values to box indices
 * and cap how many boxes a group may tick. Allergy boxes are found by their code and history boxes
 * by their 1-based number; both become 0-based indices into the tables here.
 */
#include "chart/clinical/NursingProfile.h"

#include <algorithm>

namespace chart::clinical {

// A box's index is its position in this table; the code is what AllergyBoxesOf compares stored
// codes against.
const std::array<AllergyBox, 12> kAllergyBoxes = {{
    {"Fish (tuna)", "F1"},
    {"Eggs", "F2"},
    {"Shrimps", "F3"},
    {"Crabs", "F4"},
    {"Chicken", "F5"},
    {"Salted Fish", "F6"},
    {"Anchovy Sauce", "F7"},
    {"Penicillin", "M1"},
    {"Aspirin", "M2"},
    {"Urobison (IVP)", "M3"},
    {"Pollens", "O1"},
    {"House Dust", "O2"},
}};

const std::array<const char*, 18> kPastHistory = {
    "Measles",        "Whooping Cough", "Mumps",    "Chicken Pox", "Tonsilitis", "Scarlet Fever",
    "Diptheria",      "Rhuematic Fever", "Typhoid Fever", "Malaria", "Pleurisy", "Asthma",
    "Influenza",      "Arthritis",      "Amoebiasis", "HIV",        "Gonorrhea",  "Syphilis"};

const std::array<const char*, 8> kFamilyHistory = {"Cancer",   "Tuberculosis", "Kidney Disease", "Heart Disease",
                                                   "Diabetes", "Henophilia",   "Arthritis",      "Nervous"};

const std::array<const char*, 3> kPersonalSocialHistory = {"Smoking", "Alcohol Intake", "Use/Abuse of Prohibited Drugs"};

std::vector<int> AllergyBoxesOf(const std::array<QString, 5>& codes)
{
    std::vector<int> boxes;
    for (const QString& code : codes)
        for (int i = 0; i < int(kAllergyBoxes.size()); ++i)
            if (code == QLatin1String(kAllergyBoxes[size_t(i)].code))
                boxes.push_back(i);
    // Sorting and removing duplicates means a code stored twice, or codes in any order, tick each
    // box once; unknown or empty codes add nothing.
    std::sort(boxes.begin(), boxes.end());
    boxes.erase(std::unique(boxes.begin(), boxes.end()), boxes.end());
    return boxes;
}

std::optional<int> HistoryBoxOf(const QString& value, int boxes)
{
    // Only the exact texts "1" up to boxes match. Example: "3" with 18 boxes gives index 2, while
    // "03", "0" or "19" give nullopt.
    for (int n = 1; n <= boxes; ++n)
        if (value == QString::number(n))
            return n - 1;
    return std::nullopt;
}

std::optional<int> TickLimit(ProfileGroup group)
{
    switch (group) {
    case ProfileGroup::Allergy:
        return 5;
    case ProfileGroup::PastHistory:
    case ProfileGroup::FamilyHistory:
        return 4;
    case ProfileGroup::PersonalSocialHistory:
        // Personal and social history has no limit and falls through to nullopt.
        break;
    }
    return std::nullopt;
}

QString TickLimitMessage(ProfileGroup group)
{
    // Only Allergy gets the "Five" text; every other group, including the one with no limit, gets
    // "Four".
    return group == ProfileGroup::Allergy ? QStringLiteral("Choose only Five") : QStringLiteral("Choose only Four");
}

} // namespace chart::clinical
