#pragma once
// frmPrecautions, "Precautions Entry": shows the precautions of an admission
// or visit (IdNum) and lets a validated user replace them. Two states:
// reading (the text locked, button 1 "Edit") and editing (the text open,
// button 1 "Save"). The only ways out are "Close" and a completed save.
// A save replaces the precautions only as the window read them: changed at
// another workstation meanwhile, they are replaced when the user chooses to,
// and otherwise shown, read again, in the reading state.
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
    // Shows `text` locked, button 1 "Edit".
    void showReading(const QString& text);
    QString m_idNum;
    QString m_read;  // the precautions as the window last read them
    bool m_loaded = false;
};

} // namespace charging::chart
