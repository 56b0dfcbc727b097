// The drug component's item search and the drug list's choice, over the
// test hospital's inventory.
#include "his/components/Drug.h"
#include "his/components/ListDrugs.h"
#include "his/db/demo/DemoCases.h"
#include "platform/ui/DialogScript.h"
#include "testkit/TestDatabase.h"

#include <QListWidget>

using his::components::Drug;
using his::components::ListDrugs;
using his::db::Money;
namespace cases = his::db::demo::cases;

namespace {

// The fixture adds nothing: each test gets DbTest's connection to the test hospital database.
class DrugSearch : public testkit::DbTest {};

TEST_F(DrugSearch, FindsAnItemAndItsTwoPrices)
{
    Drug drug(&conn());
    // The code is padded with blanks. SearchDrug takes it by reference and writes the trimmed code
    // back into it, as the check after the call shows.
    QString code = QStringLiteral(" MED010 ");
    QString location = QStringLiteral("PHA");
    // Only the item found and its two selling prices are checked. The nullopt and "100003"
    // arguments are passed as they stand.
    ASSERT_TRUE(drug.SearchDrug(code, location, std::nullopt, QStringLiteral("100003")));
    EXPECT_EQ(code, QStringLiteral("MED010"));
    EXPECT_EQ(drug.DrugCode, QStringLiteral("MED010"));
    EXPECT_EQ(drug.DrugName, QStringLiteral("CEFUROXIME 500 MG TABLET"));
    // The two prices differ (5125 against 6150 units), so a swap of SellingPriceIn and
    // SellingPriceOut would fail here.
    EXPECT_EQ(drug.Invent.SellingPriceIn, Money::fromUnits(5125));
    EXPECT_EQ(drug.Invent.SellingPriceOut, Money::fromUnits(6150));
}

TEST_F(DrugSearch, AnItemWithoutStockIsStillFound)
{
    Drug drug(&conn());
    // NoOnHandRowItem has no stock row at CSR. The search must still find it from the item itself.
    QString code = QString::fromLatin1(cases::NoOnHandRowItem);
    QString location = QStringLiteral("CSR");
    EXPECT_TRUE(drug.SearchDrug(code, location));
}

TEST_F(DrugSearch, UnknownItemOrLocationEmptiesTheCurrentItem)
{
    Drug drug(&conn());
    QString code = QStringLiteral("MED001"), location = QStringLiteral("PHA");
    ASSERT_TRUE(drug.SearchDrug(code, location));
    // An unknown code, an unknown location and an empty code each fail. Each failure clears what
    // the earlier successful search loaded: the name goes empty and the price returns to a default
    // Money.
    for (auto [c, l] : {std::pair{"NOPE", "PHA"}, std::pair{"MED001", "NOWHERE"}, std::pair{"", "PHA"}}) {
        QString cc = QString::fromLatin1(c), ll = QString::fromLatin1(l);
        EXPECT_FALSE(drug.SearchDrug(cc, ll)) << c << " " << l;
        EXPECT_EQ(drug.DrugName, QString());
        EXPECT_EQ(drug.Invent.SellingPriceIn, Money());
    }
}

TEST_F(DrugSearch, ListTakesAnExactCodeAtOnceAndOtherwiseShowsTheList)
{
    ListDrugs list(&conn());
    list.ListTitle = QStringLiteral("Pharmacy");
    platform::ui::DialogScript script;
    QString location = QStringLiteral("CSR");
    // An exact code is taken without a list.
    QString text = QStringLiteral("SUP001");
    // An exact code comes back straight away, and script.shown() stays empty because no dialog
    // opened.
    EXPECT_EQ(list.ShowList(text, true, location), QStringLiteral("SUP001"));
    EXPECT_TRUE(script.shown().empty());

    int listed = 0;
    // The scripted answer selects row 1, the second item of the list widget named lstItems, and
    // accepts. It also checks that ListTitle became the dialog's window title.
    script.answerModal([&](QDialog& d) {
        auto* items = d.findChild<QListWidget*>(QStringLiteral("lstItems"));
        listed = items->count();
        items->setCurrentRow(1);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Pharmacy"));
        return int(QDialog::Accepted);
    });
    text = QStringLiteral("elastic");
    // Two elastic bandages, ordered by name: the second is the 6-inch one.
    EXPECT_EQ(list.ShowList(text, true, location), QStringLiteral("SUP002"));
    EXPECT_EQ(listed, 2);

    // Rejecting the list gives an empty string. Text that matches nothing also gives an empty
    // string.
    script.answerModal(int(QDialog::Rejected));
    EXPECT_EQ(list.ShowList(text, true, location), QString());
    text = QStringLiteral("NO SUCH ITEM");
    EXPECT_EQ(list.ShowList(text, true, location), QString());
}

} // namespace
