#pragma once
// frmListCharges, "List of Charges Entered": the PT charges posted to the
// patient its opener hands it, where one is cancelled (Enter or a
// double-click on the row, or "&Cancel"). The list is laid out and read
// again when the window is shown and after every cancellation.
#include "charging/chart/lists/ChargeCancellation.h"
#include "charging/chart/lists/ChargeListContext.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
namespace platform::ui {
class FlexGrid;
class FormTimer;
}

namespace charging::chart {

class BlinkingPicture;

class frmListCharges : public QDialog {
    Q_OBJECT
public:
    explicit frmListCharges(ChargeListContext context, QWidget* parent = nullptr,
                            CancellationWay way = CancellationWay::ChartWindow());

    const ChargeListContext& context() const { return m_context; }

    platform::ui::FlexGrid* mshflexList;
    QLineEdit* txtMessage;
    std::array<QPushButton*, 2> cmdCancel{};  // 0 "&Cancel", 1 "&Exit"
    QLabel* lblNote;
    BlinkingPicture* Picture1;
    // The reload timer: switched off during a cancellation and on again
    // after it; it has no interval, so it never ticks.
    platform::ui::FormTimer* tmrTimer;

public slots:
    void Form_Load();
    void mshflexList_DblClick();
    void cmdCancel_Click(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    ChargeToCancel currentRow() const;
    ChargeListContext m_context;
    CancellationWay m_way;
    bool m_loaded = false;
};

} // namespace charging::chart
