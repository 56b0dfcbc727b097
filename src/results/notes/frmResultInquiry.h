#pragma once
// frmResultInquiry, "Result Inquiry": the saved results of the admission or
// visit the PT patient list chose (clsRehabilitation.IdNum). "&Select" or a
// double-click opens the chosen result in the notes window the hospital
// setting chooses, where it can be read and saved again; the inquiry stays
// open as it was. The picture button closes it.
#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;

namespace platform::ui { class FlexGrid; }

namespace results {

class frmResultInquiry : public QDialog {
    Q_OBJECT
public:
    explicit frmResultInquiry(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Image1;
    QGroupBox* Frame1;  // "Patient's"
    platform::ui::FlexGrid* grdPatientsWithResult;
    QGroupBox* Frame2;
    std::array<QPushButton*, 2> cmdInquiry{};  // 0 closes, 1 "&Select"

public slots:
    void Form_Load();
    void cmdInquiry_Click(int index);
    void OpenSelectedResult();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_loaded = false;
};

} // namespace results
