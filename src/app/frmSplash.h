#pragma once
// The splash shown while the main window loads: a fixed, centred picture
// window with no controls, not in the task bar. Its timer closes it at its
// first tick, 0.8 s after it opened.
#include <QDialog>

class QTimer;

namespace app {

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QTimer* Timer1;

public slots:
    void Timer1_Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace app
