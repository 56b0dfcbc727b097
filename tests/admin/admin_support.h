#pragma once
// The administration windows' tests: the chief therapist logged in on the
// test hospital, with an open login record for the activity log, and a
// strict dialog script.
#include "his/components/CurrentUser.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "testkit/TestDatabase.h"

#include <QStringList>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(u'|').toStdString() << ']'; }

namespace admin_test {

class AdminDb : public testkit::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // What the user's open login record holds so far.
    QString logRemarks();
    // The texts of column `col` of the grid's data rows.
    static QStringList column(const platform::ui::FlexGrid& grid, int col);
    // The data row whose column `col` reads `text`; -1 when none does.
    static int rowOf(const platform::ui::FlexGrid& grid, int col, const QString& text);

    std::unique_ptr<his::components::CurrentUser> user;
    std::unique_ptr<platform::ui::DialogScript> script;
    long long loginRow = 0;
};

QStringList words(const char* text);

} // namespace admin_test
