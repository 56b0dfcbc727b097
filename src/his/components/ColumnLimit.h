#pragma once
// A text box takes at most what its column holds: the width comes from the
// schema's catalogue (his/db/ColumnCatalogue.h), so box and table never
// disagree. Typing stops at the width; a save still checks every text
// (his/db/WriteCheck.h), so nothing is ever cut on the way to the database.
//
//   LimitToColumn(*txtDoctor, u"billing.tbBillCharges", u"DoctorName");
//   LimitToColumn(*cboTherapist->lineEdit(), u"clinical_area.tbptlogbook", u"Therapist");
//
// A grid's floating editor calls it again as it moves to another column.
#include <QString>

class QLineEdit;

namespace his::components {

// Sets the box's maxLength to the column's width (no limit for a column
// without one, such as TEXT). A name the schema does not hold throws
// std::invalid_argument.
void LimitToColumn(QLineEdit& box, const QString& table, const QString& column);

} // namespace his::components
