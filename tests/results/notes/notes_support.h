#pragma once
// Helpers of the rehab-notes tests: the program's values as after a
// therapist's login on the test hospital, the user's open log row, and a
// screenshot of a window when REHABMED_SHOTS names a folder.
#include "testkit/TestDatabase.h"

#include "platform/data/RowSet.h"
#include "platform/ui/DialogScript.h"

#include <QStringList>
#include <memory>
#include <ostream>

class QWidget;
namespace platform::ui { class FlexGrid; }

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace notes_test {

// The demo's requests this suite uses (patient LAUREL, admission 100006,
// slip C1005P): two requests still waiting for their note.
inline const QString kLaurelHosp = QStringLiteral("0000006");
inline const QString kLaurelAdm = QStringLiteral("100006");
inline const QString kLaurelSlip = QStringLiteral("C1005P");
inline const QString kLaurelRequest = QStringLiteral("PT5015");
inline const QString kLaurelExam = QStringLiteral("1014");
// A written note: SANTIAGO, admission 100001, request PT5001 (exam 1001,
// three codes), PT5002 (exam 1002, ten codes).
inline const QString kSantiagoAdm = QStringLiteral("100001");
inline const QString kSantiagoNote = QStringLiteral("PT5001");
inline const QString kSantiagoTen = QStringLiteral("PT5002");

class NotesDb : public testkit::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The remarks of the therapist's open login row.
    QString logRemarks();
    // The first value of a query.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Fails the running test when the script still holds answers.
    platform::ui::DialogScript& script() { return *m_script; }

    static const QString& employee();

private:
    std::unique_ptr<platform::ui::DialogScript> m_script;
};

// The texts of a grid row from column 1 on.
QStringList rowTexts(const platform::ui::FlexGrid& grid, int row);
// The grid row whose column `col` holds `text`; -1 when none does.
int findRow(const platform::ui::FlexGrid& grid, int col, const QString& text);

// Saves the window as <REHABMED_SHOTS>/<name>.png when that folder is set.
void Shot(QWidget& window, const QString& name);

} // namespace notes_test
