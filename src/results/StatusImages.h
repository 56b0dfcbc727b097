#pragma once
// imlStatus: the small pictures of the discharge-notice list, by key:
// "Check" (a notice the department has cleared), "Uncheck" (not cleared),
// "clear", "open" and "lt". Drawn, so the list needs no picture files.
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace results {

class StatusImages {
public:
    static const QStringList& keys();
    // The picture of a key; a null pixmap for an unknown key.
    static QPixmap ListImages(const QString& key, int size = 16);
};

} // namespace results
