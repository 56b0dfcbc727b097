#pragma once
// frmReprint, "Reprint Charge_Slip": the PT charges posted to the patient
// its opener hands it; PRINT reprints the slip of the current row as
// "REPRINT COPY" with the therapist of the slip and the patient's PT
// diagnosis looked up afresh. The window stays open for further reprints.
//
// Its twin frmReprintLateCharges ("RePrinting of Late Charges", LateCharges
// kind) is sizable, names its second button "CANCEL", takes the patient from
// its opener the same way, logs its own remarks and looks nothing up.
#include "charging/chart/lists/ChargeListContext.h"

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace platform::ui { class FlexGrid; }

namespace charging::chart {

class BlinkingPicture;

class frmReprint : public QDialog {
    Q_OBJECT
public:
    enum class Kind { ChartWindow, LateCharges };
    explicit frmReprint(ChargeListContext context, QWidget* parent = nullptr, Kind kind = Kind::ChartWindow);

    const ChargeListContext& context() const { return m_context; }
    Kind kind() const { return m_kind; }
    // The late-charge twin's patient, set by its opener before showing it.
    void setHospNum(const QString& hospNum) { m_context.HospNum = hospNum; }
    void setIdNum(const QString& idNum) { m_context.IdNum = idNum; }

    platform::ui::FlexGrid* mshflexReprint;
    std::array<QPushButton*, 2> cmdOption{};  // 0 "PRINT", 1 "EXIT" ("CANCEL" for late charges)
    QLabel* lblMessage;
    BlinkingPicture* Picture1;

public slots:
    void Form_Load();
    void cmdOption_Click(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void logRemark(const QString& remark);
    QString formName() const;
    ChargeListContext m_context;
    Kind m_kind;
    bool m_loaded = false;
};

} // namespace charging::chart
