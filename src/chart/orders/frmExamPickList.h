#pragma once
// The pick lists of the other departments' exams (frmPTFile, frmCTfile,
// frmRTfile, frmAudio, frmHeart, frmNuclear): one sorted check-box list, a
// hidden box with the "Other Departments" entry that opened the list, and
// "&Exit". The orders page fills the lists and answers their clicks.
#include <QDialog>
#include <QString>
#include <vector>

class QLineEdit;
class QPushButton;

namespace chart::orders {

class CheckList;

struct PickListKind {
    QString Dept;        // "PT", "CT", "PA", "AU", "NU", "HS"
    QString Form;        // "frmPTFile" ...
    QString Caption;     // "PTExaminations" ...
    QString List;        // "lstListPT" ...
    QString HiddenBox;   // "txtPtDept" ...
    QString ExitButton;  // "cmdPTExit" ...
};

// The six, in the order of the departments' table.
const std::vector<PickListKind>& PickListKinds();
// The kind of a department code or a list name; nullptr for none.
const PickListKind* PickListByDept(const QString& dept);
const PickListKind* PickListByList(const QString& listName);

class frmExamPickList : public QDialog {
    Q_OBJECT
public:
    explicit frmExamPickList(const PickListKind& kind, QWidget* parent = nullptr);

    const PickListKind& kind() const { return m_kind; }

    CheckList* lstList;
    QLineEdit* txtDept;  // hidden
    QPushButton* cmdExit;

signals:
    void ExamClicked();
    void ExitClicked();

protected:
    void reject() override;  // Esc works as "&Exit"

private:
    const PickListKind& m_kind;
};

} // namespace chart::orders
