// Price lists: the department's PT procedures (mirrored in the nursing
// catalogue), the revenue codes and other-revenue items, and the inventory
// of medicines and supplies.
#include "his/db/demo/DemoBuilder.h"
#include "his/db/demo/DemoCases.h"

namespace his::db::demo::detail {

// Writes the PT exam price list and its station mirror, the revenue codes and the miscellaneous
// revenue items, and fills d.exams. Exams are pushed in table order, so index i holds id 1001 + i.
void BuildPriceLists(Demo& d)
{
    Connection& c = d.conn;
    struct X {
        const char* name;
        const char* form;
    };
    // 1001 … 1025; the cases (restricted, open price, inactive, result forms) sit at the codes of DemoCases.h.
    const X exams[] = {
        {"ULTRASOUND THERAPY", ""},
        {"HOT MOIST PACK", ""},
        {"TRANSCUTANEOUS ELECTRICAL NERVE STIMULATION (TENS)", ""},
        {"INTERFERENTIAL CURRENT THERAPY", ""},
        {"CERVICAL TRACTION", ""},
        {"LUMBAR TRACTION", ""},
        {"PARAFFIN WAX BATH", ""},
        {"SHORTWAVE DIATHERMY", ""},
        {"THERAPEUTIC EXERCISES", ""},
        {"GAIT TRAINING", ""},
        {"CHEST PHYSIOTHERAPY", ""},
        {"OCCUPATIONAL THERAPY SESSION", ""},
        {"SPEECH THERAPY SESSION", ""},
        {"INFRARED THERAPY", ""},
        {"BALANCE AND COORDINATION TRAINING", ""},
        {"NERVE CONDUCTION STUDY / EMG", ""},        // restricted
        {"HOME PROGRAM INSTRUCTION", ""},             // open price
        {"WHIRLPOOL BATH", ""},                       // inactive
        {"LUMBOSACRAL CORSET FITTING", "S"},
        {"CERVICAL COLLAR AND SPLINT FITTING", "S"},
        {"PT MODALITIES TREATMENT", "M"},
        {"OT MODALITIES TREATMENT", "M"},
        {"GYM PROGRAM", "G"},
        {"CARDIAC REHABILITATION GYM PROGRAM", "G"},
        {"PT EVALUATION AND ASSESSMENT", ""},
    };
    // The column order must match the row built below: id, name, RateA to RateJ, Fixrate, IcuRate,
    // HMOICURATE, HMORateA to HMORateJ, Unrestricted, Status, ResultForm.
    QStringList cols{QStringLiteral("PTExamID"), QStringLiteral("PTExam")};
    for (char l = 'A'; l <= 'J'; ++l)
        cols << QStringLiteral("Rate") + QLatin1Char(l);
    cols << QStringLiteral("Fixrate") << QStringLiteral("IcuRate") << QStringLiteral("HMOICURATE");
    for (char l = 'A'; l <= 'J'; ++l)
        cols << QStringLiteral("HMORate") + QLatin1Char(l);
    cols << QStringLiteral("Unrestricted") << QStringLiteral("Status") << QStringLiteral("ResultForm");
    Inserter ins(c, QStringLiteral("build_file.tbcoPTExam"), cols);
    Inserter mirror(c, QStringLiteral("station.PTExams"),
                    {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Status")});
    int i = 0;
    for (const X& x : exams) {
        PTExam e;
        e.id = QString::number(1001 + i);
        e.name = QString::fromLatin1(x.name);
        e.form = QString::fromLatin1(x.form);
        // Every rate of an exam differs from every other, so each step of the rate rule shows.
        const int base = 300 + 20 * i;
        for (int k = 0; k < 10; ++k) {
            e.rate[size_t(k)] = whole(base + 50 * k);
            e.hmoRate[size_t(k)] = whole(base + 25 + 50 * k);
        }
        e.icu = whole(base + 525);
        e.hmoIcu = whole(base + 560);
        // Each flag is cleared only for the one exam whose id matches the case in DemoCases.h.
        e.unrestricted = e.id != QLatin1String(cases::RestrictedExam);
        e.fixedPrice = e.id != QLatin1String(cases::OpenPriceExam);
        e.active = e.id != QLatin1String(cases::InactiveExam);

        QVariantList row{e.id, e.name};
        for (Money m : e.rate)
            row << money(m);
        // Fixrate is "N" only for the open-price exam; planGenerated types a price for it.
        row << (e.fixedPrice ? QStringLiteral("Y") : QStringLiteral("N")) << money(e.icu) << money(e.hmoIcu);
        for (Money m : e.hmoRate)
            row << money(m);
        row << (e.unrestricted ? 1 : 0) << (e.active ? QStringLiteral("A") : QStringLiteral("I")) << nn(e.form);
        ins.add(row);
        // The mirror copies only code, name and status, with the same "A"/"I" status as the price
        // list.
        mirror.add({e.id, e.name, e.active ? QStringLiteral("A") : QStringLiteral("I")});
        d.exams.push_back(e);
        ++i;
    }
    ins.finish();
    mirror.finish();

    struct Rev {
        const char *id, *name, *active, *stock, *location, *withItems;
        int search;
    };
    // Only CS and PH have a stock-card revenue id and a location. The stock-card SQL in
    // WritePostings selects rows by that id. The PT code is active with items; MD is active
    // without items.
    const Rev revenues[] = {
        {"PT", "PHYSICAL THERAPY", "Y", "", nullptr, "Y", 0},
        {"MD", "PROFESSIONAL FEE", "Y", "", nullptr, "N", 0},
        {"CS", "CENTRAL SUPPLY", "Y", "CS", "CSR", "Y", 1},
        {"PH", "PHARMACY", "Y", "PH", "PHA", "Y", 1},
        {"MS", "MISCELLANEOUS SERVICES", "Y", "", nullptr, "Y", 0},
        {"XR", "X-RAY", "N", "", nullptr, "Y", 0},
        {"LB", "LABORATORY", "N", "", nullptr, "Y", 0},
        {"RT", "RESPIRATORY THERAPY", "N", "", nullptr, "Y", 0},
    };
    Inserter rev(c, QStringLiteral("build_file.tbCoRevenueCode"),
                 {QStringLiteral("RevenueID"), QStringLiteral("Revenue"), QStringLiteral("PTactive"),
                  QStringLiteral("StockCardRevenueID"), QStringLiteral("LocationID"), QStringLiteral("WithItems"),
                  QStringLiteral("SearchInventory"), QStringLiteral("InvCode"), QStringLiteral("CMcode")});
    for (const Rev& r : revenues) {
        // A missing location is written as a null text. The same value fills both LocationID and
        // InvCode.
        const QVariant location = r.location ? QVariant(QString::fromLatin1(r.location)) : nullText();
        // CMcode is "AR-" plus the id, the same form WritePostings uses for ARCode on reversals.
        rev.add({QString::fromLatin1(r.id), QString::fromLatin1(r.name), QString::fromLatin1(r.active),
                 QString::fromLatin1(r.stock), location, QString::fromLatin1(r.withItems), r.search, location,
                 QStringLiteral("AR-") + QString::fromLatin1(r.id)});
    }
    rev.finish();

    const char* others[] = {"MEDICAL CERTIFICATE FEE", "THERAPY TOWEL RENTAL", "WHEELCHAIR RENTAL",
                            "ELASTIC BANDAGE APPLICATION", "HOME VISIT FEE"};
    QStringList itemCols{QStringLiteral("RevenueID"), QStringLiteral("ItemID"), QStringLiteral("OtherRevenue")};
    for (char l = 'A'; l <= 'J'; ++l)
        itemCols << QStringLiteral("Rate") + QLatin1Char(l);
    itemCols << QStringLiteral("Fixrate") << QStringLiteral("Status");
    Inserter items(c, QStringLiteral("build_file.tbCoRevenueItem"), itemCols);
    // Five items under revenue MS. Item k has rates 100 + 60k + 20l for l = 0 to 9; the first
    // item, for example, runs 100 to 280. Only the fifth has Fixrate "N".
    for (int k = 0; k < 5; ++k) {
        QVariantList row{QStringLiteral("MS"), QStringLiteral("MS") + pad(k + 1, 3), QString::fromLatin1(others[k])};
        for (int l = 0; l < 10; ++l)
            row << money(whole(100 + 60 * k + 20 * l));
        row << (k == 4 ? QStringLiteral("N") : QStringLiteral("Y")) << QStringLiteral("A");
        items.add(row);
    }
    items.finish();
}

// Writes drug classifications, the two stock locations and 30 stock items: 15 medicines, then 15
// supplies. d.items keeps that order. On-hand rows are left to WritePostings.
void BuildInventory(Demo& d)
{
    Connection& c = d.conn;
    Inserter cls(c, QStringLiteral("hemodialysis.tbHemoClassification"),
                 {QStringLiteral("ClassificationID"), QStringLiteral("Description"), QStringLiteral("CoveredByPNF")});
    cls.add({QStringLiteral("ANTIB"), QStringLiteral("ANTIBIOTICS"), 1});
    cls.add({QStringLiteral("ANALG"), QStringLiteral("ANALGESICS AND ANTI-INFLAMMATORIES"), 1});
    cls.add({QStringLiteral("VITS"), QStringLiteral("VITAMINS AND SUPPLEMENTS"), 0});
    cls.finish();

    Inserter loc(c, QStringLiteral("inventory.tbInvLocation"), {QStringLiteral("LocationID"), QStringLiteral("Location")});
    loc.add({QStringLiteral("CSR"), QStringLiteral("CENTRAL SUPPLY ROOM")});
    loc.add({QStringLiteral("PHA"), QStringLiteral("PHARMACY")});
    loc.finish();

    const char* medicines[] = {"PARACETAMOL 500 MG TABLET", "IBUPROFEN 400 MG TABLET", "MEFENAMIC ACID 500 MG CAPSULE",
                               "CELECOXIB 200 MG CAPSULE", "DICLOFENAC GEL 1% 20 G", "NAPROXEN 550 MG TABLET",
                               "TRAMADOL 50 MG CAPSULE", "ORPHENADRINE + PARACETAMOL TABLET", "METHYL SALICYLATE OINTMENT",
                               "CEFUROXIME 500 MG TABLET", "AMOXICILLIN 500 MG CAPSULE", "CLINDAMYCIN 300 MG CAPSULE",
                               "VITAMIN B COMPLEX TABLET", "CALCIUM + VITAMIN D TABLET", "PREGABALIN 75 MG CAPSULE"};
    const char* supplies[] = {"ELASTIC BANDAGE 4 INCHES", "ELASTIC BANDAGE 6 INCHES", "ULTRASOUND GEL 250 ML",
                              "TENS ELECTRODE PADS (PAIR)", "COLD PACK, INSTANT", "KINESIO TAPE 5 CM",
                              "CERVICAL COLLAR, SOFT", "LUMBOSACRAL CORSET, MEDIUM", "ARM SLING, ADULT",
                              "WRIST SPLINT, RIGHT", "KNEE BRACE, HINGED", "THERABAND, RED",
                              "EXERCISE PUTTY, SOFT", "PARAFFIN WAX REFILL 1 KG", "DISPOSABLE UNDERPADS"};
    Inserter master(c, QStringLiteral("inventory.tbInvMaster"),
                    {QStringLiteral("ItemID"), QStringLiteral("ItemName"), QStringLiteral("ItemType"),
                     QStringLiteral("Unrestricted"), QStringLiteral("SellingPriceIn"), QStringLiteral("SellingPriceOut"),
                     QStringLiteral("ClassificationID"), QStringLiteral("IsPNF"), QStringLiteral("Status")});
    for (int kind = 0; kind < 2; ++kind) {
        for (int k = 0; k < 15; ++k) {
            StockItem it;
            it.medicine = kind == 0;
            it.id = (it.medicine ? QStringLiteral("MED") : QStringLiteral("SUP")) + pad(k + 1, 3);
            it.name = QString::fromLatin1(it.medicine ? medicines[k] : supplies[k]);
            // Prices for admitted patients are lower than for the others.
            const long long in = it.medicine ? 850 + 475 * k : 4500 + 2250 * k;
            it.priceIn = cents(in);
            it.priceOut = cents(in * 6 / 5);
            if (it.medicine) {
                // Medicines k 0 to 8 are ANALG, 9 to 11 ANTIB and 12 to 14 VITS. Supplies keep an
                // empty classification and are not PNF.
                it.classification = k < 9 ? QStringLiteral("ANALG") : k < 12 ? QStringLiteral("ANTIB") : QStringLiteral("VITS");
                it.pnf = k < 9 || k == 12 || k == 13; // MED010 … MED012: covered, yet off the PNF list
            }
            it.unrestricted = it.id != QLatin1String(cases::RestrictedItem);
            // The default is 400 + 20k units for a medicine and 60 + 5k for a supply. The four
            // case items then get zero, fromUnits(500), minus one unit, or no value at all.
            it.onHand = units(it.medicine ? 400 + 20 * k : 60 + 5 * k);
            if (it.id == QLatin1String(cases::ZeroOnHandItem))
                it.onHand = Quantity();
            else if (it.id == QLatin1String(cases::HalfOnHandItem))
                it.onHand = Quantity::fromUnits(500);
            else if (it.id == QLatin1String(cases::NegativeOnHandItem))
                it.onHand = -units(1);
            else if (it.id == QLatin1String(cases::NoOnHandRowItem))
                it.onHand.reset();
            // These four items are left out of the generated postings so their on-hand figures
            // stay as set here.
            it.onHandCase = it.id == QLatin1String(cases::ZeroOnHandItem) || it.id == QLatin1String(cases::HalfOnHandItem) ||
                         it.id == QLatin1String(cases::NegativeOnHandItem) || it.id == QLatin1String(cases::NoOnHandRowItem);
            // ItemType is "D" for a medicine and "S" for a supply.
            master.add({it.id, it.name, it.medicine ? QStringLiteral("D") : QStringLiteral("S"), it.unrestricted ? 1 : 0,
                        money(it.priceIn), money(it.priceOut), textOrNull(it.classification), it.pnf ? 1 : 0,
                        QStringLiteral("A")});
            d.items.push_back(it);
        }
    }
    master.finish();
    // On-hand rows are written after the postings (WritePostings).
}

} // namespace his::db::demo::detail
