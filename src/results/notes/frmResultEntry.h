#pragma once
// frmResultEntry, "Patient List": the requests still waiting for their
// rehab note, narrowed by a typed last name. Opening a row opens its note in
// the notes window the hospital setting chooses; the list stays as it was
// when the note is left. Opened by the main window's Rehab Notes > Result
// Entry; it writes nothing itself.
#include "results/notes/RehabPatientList.h"

namespace results {

class frmResultEntry : public RehabPatientList {
    Q_OBJECT
public:
    explicit frmResultEntry(QWidget* parent = nullptr);

public slots:
    // Loads the list (with the search text; empty at opening).
    void Form_Load() override;
    void cmdSearch_Click() override;
    void MSHFlexPTList_DblClick() override;
};

} // namespace results
