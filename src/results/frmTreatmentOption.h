#pragma once
// frmTreatmentOption: the chooser of the treatment sheets, opened by the main
// window's Treatment buttons. "OK" opens the chosen sheet modally for the
// patient then selected in the patient list, and the chooser stays open
// behind it, so "OK" can open a sheet again; "Close" ends it.
#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace results {

class frmTreatmentOption : public QDialog {
    Q_OBJECT
public:
    explicit frmTreatmentOption(QWidget* parent = nullptr);

    // Where the sheets take their patient: the admission or visit number of
    // the row selected in the patient list ("" when none). Set by the opener.
    void setSelectedIdNum(std::function<QString()> selected) { m_selected = std::move(selected); }

    QLabel* lblHeading;
    QLabel* lblPrompt;
    std::array<QRadioButton*, 2> opt;  // 0 "Treatment (Equipment)", 1 "Treatment (Modalities)"
    QPushButton* cmdOk;
    QPushButton* cmdClose;

public slots:
    void opt_Click(int index);
    void cmdOk_Click();
    void cmdClose_Click();

private:
    std::function<QString()> m_selected;
};

} // namespace results
