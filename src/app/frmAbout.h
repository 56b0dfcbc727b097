#pragma once
// The About window: a fixed dialog whose panel of texts scrolls upward,
// 25 twips at every tick of its timer; when the panel has moved wholly above
// the top of its frame it starts again with its top at the frame's height
// less one twip.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace app {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QFrame* fraCredits;  // the frame the texts scroll in
    QLabel* picCredits;  // the panel of texts
    QPushButton* cmdOK;
    QTimer* Timer1;

public slots:
    void Timer1_Timer();
};

} // namespace app
