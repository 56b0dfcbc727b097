#pragma once
// A small window that hosts the charge-entry panel as one of the three
// charging windows does, and the fixture of the panel's database tests.
#include "charging/panel/ChargeContext.h"
#include "charging/panel/ChargeEntryPanel.h"
#include "charging/panel/ChargeGrid.h"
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

namespace platform::ui { class FlexGrid; }

namespace panel_test {

using charging::panel::ChargeHostKind;

// A charge of the item posted to the patient today (slip C9001P, 300.00).
void PostToday(his::db::Connection& conn, const QString& hospNum, const QString& idNum, const QString& item,
               const QString& description);

class HostWindow : public QWidget, public charging::panel::ChargeHost {
public:
    HostWindow(ChargeHostKind kind, charging::panel::ChargeContext context);

    ChargeHostKind HostKind() const override { return m_kind; }
    charging::panel::ChargeContext& Context() override { return context; }
    void EnableSaveButtons() override;

    charging::panel::ChargeContext context;
    QPushButton* cmdSave;
    QPushButton* secondSave;  // Command1, or cmdSavePrint in frmAssessment
    charging::panel::ChargeEntryPanel* panel = nullptr;

    // A control of the window (the panel's frames included) by object name.
    template <class T>
    T* control(const char* name) const
    {
        T* found = findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

private:
    ChargeHostKind m_kind;
};

// The test hospital, the program's values pointing at it, and a host window
// of the kind asked for, loaded as its window loads.
class PanelDb : public testkit::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a host for the admission or visit `idNum` of patient `hospNum`
    // as its opener leaves the program's values (room class of the
    // admission, "A" for a visit; the receivable search sets none), builds
    // its context from them and runs the window's load.
    HostWindow& open(ChargeHostKind kind, const QString& idNum, const QString& hospNum);

    charging::panel::ChargeEntryPanel& panel() { return *host->panel; }
    charging::panel::ChargeGrid& chargeGrid() { return panel().grid(); }
    platform::ui::FlexGrid& grid();
    QLineEdit* entry() { return host->control<QLineEdit>("txtEntry"); }
    // The window's controls by object name.
    QLineEdit* box(const char* name) { return host->control<QLineEdit>(name); }
    QPushButton* button(const char* name) { return host->control<QPushButton>(name); }
    QString gross() { return host->control<QLineEdit>("txtGross")->text(); }
    QString hint();
    QString cell(int row, int col);
    charging::panel::ChargeGridRow gridRow(int row) { return chargeGrid().GridRow(row); }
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

    void postToday(const QString& hospNum, const QString& idNum, const QString& item, const QString& description)
    {
        PostToday(conn(), hospNum, idNum, item, description);
    }

    std::unique_ptr<his::components::CodeSearch> search;
    std::unique_ptr<HostWindow> host;
    std::unique_ptr<platform::ui::DialogScript> script;
};

} // namespace panel_test
