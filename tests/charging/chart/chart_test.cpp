#include "charging/chart/frmFinal.h"
#include "charging/panel/ChargeEntryPanel.h"
#include "his/db/procedures/patient_data/ChartLoad.h"

#include <gtest/gtest.h>

namespace {

namespace pd = his::db::patient_data;
using charging::chart::frmFinal;

TEST(TherapistEntry, NamesEveryPartThatIsThere)
{
    struct Case { const char *first, *middle, *last, *title, *entry; };
    const Case table[] = {
        {"MARICEL", "RAMOS", "SALAZAR", "PTRP", "MARICEL RAMOS SALAZAR, PTRP"},
        {"KRISTINE", "", "FLORES", "PTRP", "KRISTINE FLORES, PTRP"},
        {"MARK ANTHONY", "LIM", "CASTILLO", "", "MARK ANTHONY LIM CASTILLO"},
        {"NOEL", " ", "RIVERA", " PTRP ", "NOEL RIVERA, PTRP"},
    };
    for (const Case& c : table)
        EXPECT_EQ(charging::panel::ChargeEntryPanel::TherapistEntry(QString::fromLatin1(c.first), QString::fromLatin1(c.middle),
                                     QString::fromLatin1(c.last), QString::fromLatin1(c.title)),
                  QString::fromLatin1(c.entry))
            << c.entry;
}

TEST(ChartPatient, DisplayNameTrimsEachPart)
{
    struct Case { const char *last, *first, *middle, *shown; };
    const Case table[] = {
        {"DELA CRUZ", "JUAN", "SANTOS", "DELA CRUZ, JUAN SANTOS"},
        {"DELA CRUZ  ", "JUAN  ", "", "DELA CRUZ, JUAN"},
        {"O'NEILL", "MARY", "  ", "O'NEILL, MARY"},
    };
    for (const Case& c : table) {
        pd::ChartPatient p;
        p.LastName = QString::fromLatin1(c.last);
        p.FirstName = QString::fromLatin1(c.first);
        p.MiddleName = QString::fromLatin1(c.middle);
        EXPECT_EQ(p.DisplayName(), QString::fromLatin1(c.shown)) << c.shown;
    }
}

TEST(ChartPatient, AgeCountsWholeYears)
{
    struct Case { QDate born, today; const char* age; };
    const Case table[] = {
        {QDate(1980, 6, 15), QDate(2026, 6, 14), "45"},
        {QDate(1980, 6, 15), QDate(2026, 6, 15), "46"},
        {QDate(2000, 2, 29), QDate(2026, 3, 1), "26"},
        {QDate(), QDate(2026, 1, 1), ""},
    };
    for (const Case& c : table) {
        pd::ChartPatient p;
        p.BirthDate = c.born;
        EXPECT_EQ(p.AgeOn(c.today), QString::fromLatin1(c.age));
    }
}

TEST(PrecautionBlink, TwelveStepsOverTwoSettings)
{
    struct Case { int step, setting; QColor color; };
    const Case table[] = {
        {0, 0, QColor(255, 255, 192)}, {1, 0, QColor(255, 255, 128)}, {2, 0, QColor(255, 255, 0)},
        {3, 0, QColor(192, 192, 0)},   {4, 0, QColor(128, 128, 0)},   {5, 1, QColor(64, 64, 0)},
        {6, 1, QColor(64, 64, 0)},     {7, 1, QColor(128, 128, 0)},   {8, 1, QColor(192, 192, 0)},
        {9, 1, QColor(255, 255, 0)},   {10, 1, QColor(255, 255, 128)}, {11, 1, QColor(255, 255, 192)},
    };
    for (const Case& c : table) {
        const auto [setting, color] = frmFinal::BlinkColorOf(c.step);
        EXPECT_EQ(setting, c.setting) << c.step;
        EXPECT_EQ(color, c.color) << c.step;
    }
}

} // namespace
