// Every window of the program, opened on the test hospital as its opener
// opens it (the patient chosen in the patient list, the values and the
// patient its opener hands it) at the size it takes on a 1366 x 768 screen,
// shows every heading and cell of every list and grid whole, on every page of
// its tabs; so do the windows they open on the user's first steps. A list too
// narrow for its texts scrolls sideways instead.
#include "every_window_support.h"
#include "testkit/ShownWhole.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace {

using every_window::EveryWindow;
using every_window::everyPage;

// The texts cut in the lists and grids of the shown window, on every page,
// each after the window's name.
void measure(QWidget& window, const QString& name, QStringList& cut)
{
    everyPage(window, [&] {
        for (const QString& c : testkit::CutListTexts(window)) {
            const QString entry = name + u' ' + c;
            if (!c.endsWith(QLatin1String(": scrolls sideways")) && !cut.contains(entry))
                cut << entry;
        }
    });
}

TEST_F(EveryWindow, ShowsEveryHeadingAndCellOfItsListsWhole)
{
    QStringList cut;
    forEachWindow([&](QWidget& window, const QString& name) { measure(window, name, cut); },
                  [&](QDialog& dialog) { measure(dialog, dialog.objectName(), cut); });
    EXPECT_EQ(cut.join(u'\n').toStdString(), "");
}

} // namespace
