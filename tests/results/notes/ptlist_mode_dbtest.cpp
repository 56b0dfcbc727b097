// The mode of the PT patient list behind the main window's Notes button,
// after each sequence of result menu items: inquiry until a result-entry
// item has been used, entry after that, inquiry again after either result
// inquiry item. The list shows it by what it finds: in inquiry mode one row
// per admission with a written note, in entry mode every written note.
#include "notes_support.h"

#include "app/WindowList.h"
#include "app/frmPTMenu.h"
#include "platform/ui/FlexGrid.h"
#include "results/notes/frmPTList.h"
#include "shared/rehab/clsRehabilitation.h"
#include "shared/windows/WindowRegistry.h"

#include <QLineEdit>

using namespace notes_test;

namespace {

class PTListMode : public NotesDb {
protected:
    void SetUp() override
    {
        NotesDb::SetUp();
        app::RegisterWindows(registry);
        // The result-entry list and the medical certificate stand in as plain
        // dialogs: only the PT patient list is looked into.
        for (const char* name : {"frmResultEntry", "frmMedCert"})
            registry.add(QString::fromLatin1(name), QString::fromLatin1(name), [name](QWidget* parent) {
                auto* d = new QDialog(parent);
                d->setObjectName(QString::fromLatin1(name));
                return d;
            });
    }
    shared::WindowRegistry registry;
};

TEST_F(PTListMode, AfterEachSequenceOfMenuItems)
{
    using Item = void (app::frmPTMenu::*)();
    const Item entry = &app::frmPTMenu::mnuResult_Click;
    const Item certEntry = &app::frmPTMenu::mnuMedCertResultEntry_Click;
    const Item inquiry = &app::frmPTMenu::mnuResultInquiry_Click;
    const Item certInquiry = &app::frmPTMenu::mnuMedCertResultInquiry_Click;
    const struct {
        const char* what;
        std::vector<Item> items;
        bool entryMode;
    } cases[] = {
        {"right after start-up", {}, false},
        {"after Result Entry", {entry}, true},
        {"after the certificate's Result Entry", {certEntry}, true},
        {"after Result Entry, Result Inquiry", {entry, inquiry}, false},
        {"after Result Entry, the certificate's Result Inquiry", {entry, certInquiry}, false},
        {"after an inquiry, then Result Entry", {certInquiry, inquiry, entry}, true},
        {"after the certificate's entry, an inquiry, the certificate's entry", {certEntry, inquiry, certEntry}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shared::ResetRehabilitation();
        app::frmPTMenu window(registry);
        for (Item item : c.items) {
            script().answerModal(QDialog::Rejected);
            (window.*item)();
        }
        int found = -1;
        script().answerModal([&](QDialog& d) {
            auto& list = static_cast<results::frmPTList&>(d);
            list.txtSearch->setText(QStringLiteral("SANTIAGO"));
            list.cmdSearch_Click();
            found = list.MSHFlexPTList->Rows() - 1;
            return int(QDialog::Rejected);
        });
        window.Toolbar1_ButtonClick(QStringLiteral("NOTES"));
        EXPECT_EQ(found, c.entryMode ? 2 : 1);
        EXPECT_EQ(script().remaining(), 0);
    }
}

} // namespace
