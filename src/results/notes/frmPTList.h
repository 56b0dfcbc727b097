#pragma once
// frmPTList, "Patient List": the rehab-notes patient list, in the mode the
// rehabilitation data class holds (clsRehabilitation.blnStatus, read at
// every search and every opening). Inquiry mode lists one row per admission
// or visit with a written note and opens the result inquiry of the chosen
// one; entry mode lists the requests with a written note and opens the
// chosen note, then closes. Empty until the user searches.
#include "results/notes/RehabPatientList.h"

class QPushButton;

namespace results {

class frmPTList : public RehabPatientList {
    Q_OBJECT
public:
    explicit frmPTList(QWidget* parent = nullptr);

    QPushButton* cmdProcess;
    QPushButton* cmdClose;

    // True: entry mode (as clsRehabilitation.blnStatus says now).
    static bool EntryMode();

public slots:
    // Lays the empty grid out; nothing is read.
    void Form_Load() override;
    void cmdSearch_Click() override;
    void MSHFlexPTList_DblClick() override;
    void cmdProcess_Click() { MSHFlexPTList_DblClick(); }
    void cmdClose_Click();
};

} // namespace results
