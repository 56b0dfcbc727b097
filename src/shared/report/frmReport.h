#pragma once
// The report date prompt: a start and an end date. The caller sets the
// caption ("Enter Report Date for Income Report"), shows it modally and,
// when ShowReport is true, reads Values().strReportDateFrom and
// strReportDateTo ("MM/dd/yyyy"; "" after CANCEL).
#include "platform/ui/DateBox.h"

#include <QDate>
#include <QDialog>

class QGroupBox;
class QPushButton;
class QSpacerItem;

namespace shared {

class frmReport : public QDialog {
    Q_OBJECT
public:
    explicit frmReport(QWidget* parent = nullptr);

    // True after OK.
    bool ShowReport = false;

    QGroupBox* Frame1;  // "FROM"
    QGroupBox* Frame2;  // "TO"
    platform::ui::DateBox* dtpFrom;
    platform::ui::DateBox* dtpTo;
    QPushButton* cmdOption[2];  // "&OK", "&CANCEL"

public slots:
    void Form_Load();
    void cmdOption_Click(int Index);

protected:
    // The caption names the report: the prompt is made wide enough to show
    // it whole, and stays centred.
    void changeEvent(QEvent* event) override;

private:
    void fitCaption();
    QSpacerItem* m_captionRoom = nullptr;
};

} // namespace shared
