#pragma once
// The pictures of the main window: the toolbar's image list, the pictures
// of its graphical buttons, the window's icon and the background drawn
// behind the patient list.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace app {

// A picture of the toolbar's image list by its key ("transaction", "notes",
// "ProgressReport", "Notice", "Ledger", "UserRights", "exit", "Treatment")
// or of a graphical button ("pending", "gym", "package", "request",
// "referral", "viewreferral"). An unknown key gives an empty icon.
QIcon MenuPicture(const QString& key, int size = 32);

// The window's icon.
QIcon ProgramIcon();

// The background of the main window's workspace, drawn for its size. The
// second style is the one of sites that show their own department picture
// (ZELKAV, ZELTOW).
QPixmap DrawnBackground(const QSize& size, bool siteStyle, const QString& hospitalName);

} // namespace app
