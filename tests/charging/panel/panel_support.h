#pragma once
// A small window that hosts the charge-entry panel as one of the three
// charging windows does, and the fixture of the panel's database tests.
#include "charging/panel/ChargeEntryPanel.h"
#include "his/components/CodeSearch.h"
#include "platform/ui/DialogScript.h"
#include "testkit/TestDatabase.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace panel_test {

using charging::panel::ChargeHostKind;

class HostWindow : public QWidget, public charging::panel::ChargeHost {
public:
    explicit HostWindow(ChargeHostKind kind);

    ChargeHostKind HostKind() const override { return m_kind; }
    QString HostIdNum() const override { return txtId->text(); }
    QString HostHospNum() const override { return txtPno->text(); }
    bool InventorySwitch() const override { return blnInventorySwitch; }
    void EnableSaveButtons() override;
    void ClearDoctorBoxes() override;

    // frmFinal and frmReceivableEntry: txtId and txtPno; frmAssessment:
    // txtIdnum and txtHospNum (the same boxes here, named by the host).
    QLineEdit* txtId;
    QLineEdit* txtPno;
    QPushButton* cmdSave;
    QPushButton* secondSave;  // Command1, or cmdSavePrint in frmAssessment
    QLineEdit* txtDoctor;
    QLineEdit* txtDoctorID;
    bool blnInventorySwitch = true;
    charging::panel::ChargeEntryPanel* panel = nullptr;

private:
    ChargeHostKind m_kind;
};

// The test hospital, the program's values pointing at it, and a host window
// of the kind asked for, loaded as its window loads.
class PanelDb : public testkit::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a host for the admission or visit `idNum` of patient `hospNum`,
    // as its patient list leaves the program's values (room class of the
    // admission, "A" for a visit), and runs the window's load.
    HostWindow& open(ChargeHostKind kind, const QString& idNum, const QString& hospNum);

    charging::panel::ChargeEntryPanel& panel() { return *host->panel; }
    platform::ui::FlexGrid& grid();
    QString cell(int row, int col);
    int row();
    int col();

    // The user at the editor.
    void type(const QString& text);
    void enter();
    void key(Qt::Key key);
    // Department and Enter, code and Enter.
    void charge(const QString& department, const QString& code);

    // The next `times` message boxes are answered OK.
    void answerOk(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            script->answer(platform::ui::MsgBoxResult::OK);
    }

    // A charge of the item posted to the patient today.
    void postToday(const QString& hospNum, const QString& idNum, const QString& item, const QString& description);

    std::unique_ptr<his::components::CodeSearch> search;
    std::unique_ptr<HostWindow> host;
    std::unique_ptr<platform::ui::DialogScript> script;
};

} // namespace panel_test
