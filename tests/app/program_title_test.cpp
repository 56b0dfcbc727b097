// The program's name as the user meets it: a box without a title of its own
// carries the program's title, never the executable's name, and nothing is
// added to a window's caption.
#include "app/Startup.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// Gives the test program its own names back afterwards.
struct ProgramNamed {
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    ProgramNamed() { app::NameTheProgram(); }
    ~ProgramNamed()
    {
        QCoreApplication::setOrganizationName(organization);
        QCoreApplication::setApplicationName(application);
    }
};

TEST(ProgramTitle, UntitledBoxesCarryTheProgramsTitleAndCaptionsGetNothingAdded)
{
    ProgramNamed named;
    DialogScript script;
    script.answer(MsgBoxResult::OK).answerInput(QStringLiteral("TRANSFERRED")).answer(MsgBoxResult::Cancel);
    MsgBox(QStringLiteral("Item does not exists."), MsgBoxStyle::Exclamation);
    InputBox(QStringLiteral("Reason:"));
    MsgBox(QStringLiteral("Exit Program?"), MsgBoxStyle::Question | MsgBoxStyle::OKCancel, QStringLiteral("Message"));

    ASSERT_EQ(script.shown().size(), 3u);
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Rehabilitation Medicine System"));
    EXPECT_EQ(script.shown()[1].title, QStringLiteral("Rehabilitation Medicine System"));
    EXPECT_EQ(script.shown()[2].title, QStringLiteral("Message")) << "a box's own title is kept";

    // A display name of its own is what the windowing system appends to
    // every caption ("Patient List — ..."): the program has none.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

} // namespace
