#pragma once
// "Revenue Codes": the pick list of the department's revenue codes whose
// code or description starts with the search text; the chosen row's code.
#include "shared/codes/CodePickerDialog.h"

namespace shared {

class frmRevenue : public CodePickerDialog {
    Q_OBJECT
public:
    explicit frmRevenue(QWidget* parent = nullptr);

protected:
    platform::RowSet records(const QString& criteria) override;
    int resultColumn() const override { return 2; }
    std::array<int, 3> columnWidths() const override { return {200, 4150, 1500}; }
};

} // namespace shared
