#pragma once
// "PT Diagnosis Codes": the pick list of the PT diagnoses a search text finds,
// by their code or the start of their description; the chosen row's code
// (column 1).
#include "shared/codes/CodePickerDialog.h"

namespace shared {

class frmPTDiagnosis : public CodePickerDialog {
    Q_OBJECT
public:
    explicit frmPTDiagnosis(QWidget* parent = nullptr);

    // The diagnoses `text` finds: the one of that code, then those whose
    // description starts with it (Code, Diagnosis, Status).
    static platform::RowSet SearchDiagnoses(const QString& text);

protected:
    platform::RowSet records(const QString& criteria) override { return SearchDiagnoses(criteria); }
    int resultColumn() const override { return 1; }
    std::array<int, 3> columnWidths() const override { return {500, 800, 3000}; }
};

} // namespace shared
