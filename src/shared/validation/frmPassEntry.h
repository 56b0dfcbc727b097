#pragma once
// "Password Entry": a second gate to the user audit-trail window, asking for
// the gate password alone (frmAccess wants the client-site name in front of
// it). A wrong password says so and lets the user try again; the right one
// opens frmTrails. (No menu of the program opens this window.)
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace shared {

class frmPassEntry : public QDialog {
    Q_OBJECT
public:
    explicit frmPassEntry(QWidget* parent = nullptr);

    static constexpr int kWidth = 4275;   // twips
    static constexpr int kHeight = 1620;

    QLineEdit* txtPassword;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

public slots:
    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace shared
