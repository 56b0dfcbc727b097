#pragma once
// frmRehabNotes_Qorin: the newer rehab-notes window, opened by the result
// lists when the hospital setting isAllowPTResultEntryNew is on. Besides the
// shared note (RehabNotesForm) it shows the request number and the
// discharge note, prints the stored result ("PTResult.RPT") and offers the
// template picker for the initial evaluation and the progress notes. Its
// management lists are out of sight: it saves the codes the opener loaded.
#include "results/notes/RehabNotesForm.h"

class QGroupBox;
class QPushButton;

namespace results {

class InterpretationPicker;

class frmRehabNotes_Qorin : public RehabNotesForm {
    Q_OBJECT
public:
    explicit frmRehabNotes_Qorin(QWidget* parent = nullptr);

    QGroupBox* Frame2;  // "Exam Details"
    QGroupBox* Frame1;  // "Discharge Note"
    QPushButton* cmdEvaluation;
    QPushButton* cmdProgress;
    QToolButton* cmdPrint;
    InterpretationPicker* pctInterpretations;

    // The box a picked template goes to: "" none, "A" the initial
    // evaluation, "B" the progress notes.
    const QString& strInterpretMode() const { return m_interpretMode; }

public slots:
    void Form_Load() override;
    void cmdPrint_Click();
    void cmdEvaluation_Click();
    void cmdProgress_Click();

protected:
    void ShowReadOnly() override;

private:
    void openPicker(const QString& mode);
    void appendTemplate(const QString& interpretation);

    QString m_interpretMode;
};

} // namespace results
