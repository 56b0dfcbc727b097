// Whether a save may post the doctor a window shows: the rule over every
// code, name and mark a window can hold, and its words.
#include "shared/codes/DoctorChoice.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace shared;
using his::db::build_file::DoctorName;

namespace {

// The build file of the cases: 295 names a doctor, 2959 nobody.
std::optional<DoctorName> namedBy(const QString& code)
{
    if (code.trimmed().compare(QStringLiteral("295"), Qt::CaseInsensitive) == 0)
        return DoctorName{QStringLiteral("295"), QStringLiteral("MAGSAYSAY"), QStringLiteral("LEONORA"), QStringLiteral("UY")};
    return std::nullopt;
}

const char* nameOf(DoctorVerdict v)
{
    switch (v) {
    case DoctorVerdict::Taken: return "Taken";
    case DoctorVerdict::Missing: return "Missing";
    case DoctorVerdict::NamesNobody: return "NamesNobody";
    case DoctorVerdict::NoTypedName: return "NoTypedName";
    case DoctorVerdict::NotTheNameShown: return "NotTheNameShown";
    }
    return "?";
}

// Every code, name and mark a window can hold, for every kind of doctor.
TEST(DoctorRule, EveryCombinationOfCodeNameAndMark)
{
    const QString codes[] = {QString(), QStringLiteral("0"), QStringLiteral("295"), QStringLiteral(" 295 "),
                             QStringLiteral("2959")};
    const QString names[] = {QString(), QStringLiteral("   "), QStringLiteral("DR. LEONORA MAGSAYSAY")};
    const QString marks[] = {QString(), QStringLiteral("0"), QStringLiteral("295"), QStringLiteral("2959"),
                             QStringLiteral("301")};
    int taken = 0;
    for (bool required : {true, false})
        for (bool takesTyped : {true, false})
            for (const QString& code : codes)
                for (const QString& name : names)
                    for (const QString& mark : marks) {
                        const DoctorPart part{QStringLiteral("doctor"), required, takesTyped};
                        const DoctorShown shown{code, name, mark};
                        const auto named = namedBy(code);
                        const DoctorVerdict v = JudgeDoctor(part, shown, named);
                        SCOPED_TRACE(QStringLiteral("required %1, typed %2, code '%3', name '%4', written for '%5': %6")
                                         .arg(required)
                                         .arg(takesTyped)
                                         .arg(code, name, mark, QString::fromLatin1(nameOf(v)))
                                         .toStdString());
                        const bool hasCode = !code.trimmed().isEmpty();
                        const bool hasName = !name.trimmed().isEmpty();
                        const bool markIsCode = mark.trimmed() == code.trimmed();
                        // A doctor typed by hand: "0" where the window takes
                        // one, or "0" with the name written for it (the
                        // record's own, handed by its opener) anywhere.
                        const bool zero = code.trimmed() == QLatin1String("0");
                        const bool typed = zero && (takesTyped || (hasName && markIsCode));
                        // What the save would post names a doctor: one of the
                        // build file, or one typed by hand under "0".
                        const bool namesADoctor = (hasCode && named) || (typed && hasName);
                        // The name shown is the doctor of the code.
                        const bool nameIsTheCodes = !hasName || markIsCode;

                        // A required doctor needs a code and a name, in its
                        // window's own words; no other doctor is Missing.
                        EXPECT_EQ(v == DoctorVerdict::Missing, required && (!hasCode || !hasName));
                        if (v == DoctorVerdict::Missing)
                            continue;
                        // Taken exactly when the save posts a doctor whose
                        // name is the one shown, or posts none and shows none.
                        const bool nothing = !hasCode && !hasName;
                        EXPECT_EQ(v == DoctorVerdict::Taken, nothing || (namesADoctor && nameIsTheCodes));
                        // Each refusal says what is wrong.
                        if (v == DoctorVerdict::NamesNobody) {
                            EXPECT_TRUE(hasCode && !typed && !named);
                        }
                        if (v == DoctorVerdict::NoTypedName) {
                            EXPECT_TRUE(typed && !hasName);
                        }
                        // The record's own typed doctor is taken whatever
                        // the window takes from its user.
                        if (zero && hasName && markIsCode) {
                            EXPECT_EQ(v, DoctorVerdict::Taken);
                        }
                        if (v == DoctorVerdict::NotTheNameShown) {
                            EXPECT_TRUE(hasName && (!hasCode || !markIsCode));
                        }
                        // A code that names nobody is never posted.
                        if (hasCode && !typed && !named) {
                            EXPECT_EQ(v, DoctorVerdict::NamesNobody);
                        }
                        taken += v == DoctorVerdict::Taken ? 1 : 0;
                    }
    EXPECT_GT(taken, 0);
}

// The cases the users meet, with the words they read.
TEST(DoctorRule, TheWordsOfEachRefusal)
{
    struct Case {
        const char* what;
        DoctorPart part;
        DoctorShown shown;
        DoctorVerdict verdict;
        const char* text;
    };
    const DoctorPart requesting{QStringLiteral("requesting doctor"), true, true};
    const DoctorPart referring{QStringLiteral("referring doctor"), false, true};
    const DoctorPart cashDoctor{QStringLiteral("doctor"), false, false};
    const QString leonora = QStringLiteral("DR. LEONORA MAGSAYSAY");
    const Case cases[] = {
        {"a code that names its doctor", requesting, {"295", leonora, "295"}, DoctorVerdict::Taken, ""},
        {"a 9 typed after 295", requesting, {"2959", leonora, "295"}, DoctorVerdict::NamesNobody,
         "The requesting doctor's code 2959 names no doctor. Nothing was saved.\n\nSearch for the requesting doctor "
         "again, or give the code 0 and type the name of a doctor who has no code."},
        {"a code changed to another doctor's without Enter", requesting, {"295", "DR. BENJAMIN LACSON", "301"},
         DoctorVerdict::NotTheNameShown,
         "The requesting doctor shown, \"DR. BENJAMIN LACSON\", is not the doctor of the code 295 (DR. LEONORA "
         "MAGSAYSAY). Nothing was saved.\n\nSearch for the requesting doctor again, or give the code 0 and type the "
         "name of a doctor who has no code."},
        {"0 with a typed name", requesting, {"0", "DR. O'HARA", "0"}, DoctorVerdict::Taken, ""},
        {"0 after a pick, the found name left", referring, {"0", leonora, "295"}, DoctorVerdict::NotTheNameShown,
         "The referring doctor shown, \"DR. LEONORA MAGSAYSAY\", was not typed for the code 0 (a doctor typed by "
         "hand). Nothing was saved.\n\nSearch for the referring doctor again, or give the code 0 and type the name "
         "of a doctor who has no code."},
        {"0 without a name", referring, {"0", "", "0"}, DoctorVerdict::NoTypedName,
         "The referring doctor's code is 0, a doctor typed by hand, but no name was typed. Nothing was saved.\n\n"
         "Type the referring doctor's name, or give the code of a doctor."},
        {"0 without a name, required", requesting, {"0", "", "0"}, DoctorVerdict::Missing, ""},
        {"no referring doctor", referring, {"", "", ""}, DoctorVerdict::Taken, ""},
        {"a name typed and never searched", cashDoctor, {"", "ESPIRITU", ""}, DoctorVerdict::NotTheNameShown,
         "The doctor shown, \"ESPIRITU\", has no code: no search has found that doctor. Nothing was saved.\n\n"
         "Search for the doctor again."},
        {"a code given with no name shown", cashDoctor, {"295", "", "2959"}, DoctorVerdict::Taken, ""},
        {"0 and a name typed where no doctor is typed by hand", cashDoctor, {"0", "X", ""}, DoctorVerdict::NamesNobody,
         "The doctor's code 0 names no doctor. Nothing was saved.\n\nSearch for the doctor again."},
        {"the record's doctor typed by hand, where none is typed now", cashDoctor, {"0", "DR. FREE TYPED", "0"},
         DoctorVerdict::Taken, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto named = namedBy(c.shown.Code);
        EXPECT_EQ(nameOf(JudgeDoctor(c.part, c.shown, named)), nameOf(c.verdict));
        EXPECT_EQ(DoctorRefusalText(c.part, c.verdict, c.shown, named).toStdString(), c.text);
    }
}

// The mark of a name box: written with its code, or typed.
TEST(DoctorNameWatch, AWrittenNameIsItsCodesATypedOneNoDoctorsButZero)
{
    for (bool takesTyped : {true, false}) {
        SCOPED_TRACE(takesTyped);
        QLineEdit code, name;
        DoctorNameWatch watch(&name, &code, takesTyped);
        // An opener writes the code, then the name.
        code.setText(QStringLiteral("295"));
        name.setText(QStringLiteral("DR. LEONORA MAGSAYSAY"));
        EXPECT_EQ(watch.NameFor(), QStringLiteral("295"));
        // A code typed after it leaves the name written for 295.
        QTest::keyClick(&code, Qt::Key_9);
        EXPECT_EQ(watch.Shown(code.text()).Code, QStringLiteral("2959"));
        EXPECT_EQ(watch.NameFor(), QStringLiteral("295"));
        // A search writes the name before the code and says which.
        name.setText(QStringLiteral("DR. BENJAMIN LACSON"));
        code.setText(QStringLiteral("301"));
        watch.Written(QStringLiteral("301"));
        EXPECT_EQ(watch.NameFor(), QStringLiteral("301"));
        // Typed into, the name is a doctor typed by hand, or nobody's.
        name.setFocus();
        QTest::keyClick(&name, Qt::Key_X);
        EXPECT_EQ(watch.NameFor(), takesTyped ? QStringLiteral("0") : QString());
        // Written again by the window, it is the code's again.
        name.setText(QStringLiteral("DR. BENJAMIN LACSON"));
        EXPECT_EQ(watch.NameFor(), QStringLiteral("301"));
    }
}

} // namespace
