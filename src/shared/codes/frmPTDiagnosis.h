#pragma once
// "PT Diagnosis Codes": the pick list of PT diagnoses whose description
// starts with the search text; the chosen row's code (column 1).
#include "shared/codes/CodePickerDialog.h"

namespace shared {

class frmPTDiagnosis : public CodePickerDialog {
    Q_OBJECT
public:
    explicit frmPTDiagnosis(QWidget* parent = nullptr);

    // The diagnoses whose description starts with `text`: Code, Diagnosis,
    // Status (the columns of the build file, in its order).
    static platform::RowSet SearchDiagnoses(const QString& text);

protected:
    platform::RowSet records(const QString& criteria) override { return SearchDiagnoses(criteria); }
    int resultColumn() const override { return 1; }
    std::array<int, 3> columnWidths() const override { return {500, 800, 3000}; }
};

} // namespace shared
