#include "his/components/ColumnLimit.h"
#include "his/db/ColumnCatalogue.h"

#include <QLineEdit>

namespace his::components {

void LimitToColumn(QLineEdit& box, const QString& table, const QString& column)
{
    // QLineEdit's own default: no practical limit.
    constexpr int kUnlimited = 32767;
    const int width = his::db::ColumnWidth(table, column);
    box.setMaxLength(width > 0 ? width : kUnlimited);
}

} // namespace his::components
