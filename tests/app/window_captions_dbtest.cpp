// Every window of the program shows a caption: its own, or, for a window
// without one (the walk-in pick list, a report preview, Re-Print Chargeslip,
// Build Interpretation, the rehab notes, the receivable search), the
// program's title. None is captioned with its form name.
#include "app/Startup.h"
#include "shared/ProgramValues.h"
#include "shared/windows/WindowRegistry.h"
#include "testkit/TestDatabase.h"

#include <QCoreApplication>
#include <QDialog>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class WindowCaptions : public testkit::DbTest {
protected:
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        shared::ResetValues();
        shared::Values().cnSQL = &conn();
        shared::Values().cnLog = &conn();
        app::NameTheProgram();
    }
    void TearDown() override
    {
        QCoreApplication::setOrganizationName(m_organization);
        QCoreApplication::setApplicationName(m_application);
        shared::ResetValues();
        testkit::DbTest::TearDown();
    }

private:
    const QString m_organization = QCoreApplication::organizationName();
    const QString m_application = QCoreApplication::applicationName();
};

TEST_F(WindowCaptions, NoWindowIsCaptionedWithItsFormNameAndAnUntitledOneCarriesTheProgramsTitle)
{
    const shared::WindowRegistry& windows = shared::WindowRegistry::instance();
    ASSERT_FALSE(windows.names().isEmpty());
    for (const QString& name : windows.names()) {
        SCOPED_TRACE(name.toStdString());
        std::unique_ptr<QWidget> w;
        try {
            w.reset(windows.create(name));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        if (!w)
            continue;
        EXPECT_NE(w->windowTitle(), name);
        EXPECT_NE(windows.caption(name), name);
    }
    // A window without a caption of its own reads as the program once shown.
    QDialog untitled;
    untitled.setAttribute(Qt::WA_DontShowOnScreen);
    untitled.show();
    EXPECT_EQ(untitled.windowTitle(), QStringLiteral("Rehabilitation Medicine System"));
}

} // namespace
