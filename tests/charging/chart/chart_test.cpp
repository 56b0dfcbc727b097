#include "charging/chart/frmFinal.h"
#include "charging/panel/TherapistFrame.h"
#include "his/db/procedures/patient_data/ChartLoad.h"
#include "shared/ProgramValues.h"

#include <QPushButton>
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
        EXPECT_EQ(charging::panel::TherapistFrame::TherapistEntry(QString::fromLatin1(c.first), QString::fromLatin1(c.middle),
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

// The chart window is built without a database (its load runs when it is
// shown); its precautions button blinks by Timer3's ticks.
TEST(PrecautionBlink, TheButtonDarkensAndLightensInTwelveTicksOverItsTwoSettings)
{
    shared::ResetValues();  // no connection: building the window reads nothing
    frmFinal w(charging::chart::PatientChartContext{});
    QVector<QColor> faces, settings[2];
    for (int tick = 0; tick < 24; ++tick) {
        w.Timer3_Timer();
        const QPalette pal = w.cmdPrecaution->palette();
        faces << pal.color(QPalette::Button);
        settings[0] << w.PrecautionColor(0);
        settings[1] << w.PrecautionColor(1);
        // The caption stays readable on the face at every step, the bright
        // yellow ones included (white on yellow is not).
        EXPECT_GE(frmFinal::ContrastOf(pal.color(QPalette::ButtonText), pal.color(QPalette::Button)), 4.5)
            << "tick " << tick;
    }
    // One blink is twelve ticks, from the lightest face down to the darkest
    // and back.
    for (int tick = 0; tick < 12; ++tick)
        EXPECT_EQ(faces[tick], faces[tick + 12]) << "tick " << tick;
    int darkest = 0;
    for (int tick = 1; tick < 12; ++tick)
        if (faces[tick].lightness() < faces[darkest].lightness())
            darkest = tick;
    for (int tick = 1; tick <= darkest; ++tick)
        EXPECT_LE(faces[tick].lightness(), faces[tick - 1].lightness()) << "tick " << tick;
    for (int tick = darkest + 1; tick < 12; ++tick)
        EXPECT_GE(faces[tick].lightness(), faces[tick - 1].lightness()) << "tick " << tick;
    EXPECT_GT(faces[0].lightness(), faces[darkest].lightness());
    EXPECT_EQ(faces[11], faces[0]);
    // The darkening half sets the first setting, the lightening half the
    // second: each tick changes exactly the setting it draws.
    for (int tick = 1; tick < 12; ++tick) {
        const int drawn = settings[0][tick] == faces[tick] && settings[0][tick] != settings[0][tick - 1] ? 0 : 1;
        EXPECT_EQ(settings[drawn][tick], faces[tick]) << "tick " << tick;
        EXPECT_EQ(settings[1 - drawn][tick], settings[1 - drawn][tick - 1]) << "tick " << tick;
        EXPECT_EQ(drawn, tick < darkest ? 0 : 1) << "tick " << tick;
    }
}

} // namespace
