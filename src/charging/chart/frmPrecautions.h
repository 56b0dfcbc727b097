#pragma once
// frmPrecautions, "Precautions Entry": shows the precautions of an admission
// or visit (IdNum) and lets a validated user replace them. Two states:
// reading (the text locked, button 1 "Edit") and editing (the text open,
// button 1 "Save"). The only ways out are "Close" and a completed save.
#include <QDialog>
#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace charging::chart {

class frmPrecautions : public QDialog {
    Q_OBJECT
public:
    explicit frmPrecautions(QWidget* parent = nullptr);

    const QString& IdNum() const { return m_idNum; }
    void setIdNum(const QString& idNum) { m_idNum = idNum; }

    QLabel* lblHeading;
    QLabel* imgPicture;
    QLabel* lblDetails;
    QPlainTextEdit* txtPrecautions;
    std::array<QPushButton*, 2> cmdBtn{};  // 0 "Close", 1 "Edit" / "Save"

    bool isEditing() const;

public slots:
    // Reads the precautions of IdNum into the box (also at the first show).
    void Form_Load();
    void cmdBtn_Click(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;  // Esc does not close: only the buttons do

private:
    bool save();
    QString m_idNum;
    bool m_loaded = false;
};

} // namespace charging::chart
