/*
 * Posts a batch of PT charge lines under one new charge slip, and provides the text-to-number
 * parsing and the number formatting those lines use. PostBatch checks every line's amount before
 * any write. Then, inside one transaction, it checks the charging right, takes the next slip
 * counter and clears that slip's print rows. It appends each line as a "D" charge and collects the
 * request numbers.
 */
#include "charging/chart/older/BatchPosting.h"
#include "his/db/Connection.h"
#include "his/db/Counter.h"
#include "his/db/procedures/clinical_area/ChargeSlipPrint.h"
#include "his/db/procedures/station/NurseCharging.h"
#include "shared/rights/RightGuard.h"

namespace charging::chart {

using his::db::Money;
using his::db::Quantity;

namespace {

// The units of the number at the start of `text` at `scale` decimals.
int64_t leadingUnits(const QString& text, int scale)
{
    int i = 0;
    // Leading blanks and one sign are skipped, and commas among the whole digits are ignored, so "
    // -1,234.5" at scale 2 gives -123450.
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int64_t whole = 0;
    bool any = false;
    // Once whole reaches the cap it stops growing, so a long run of digits cannot overflow int64.
    constexpr int64_t kCap = 100000000000000LL;  // past every column's range
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u',')
            continue;
        if (!his::db::IsAsciiDigit(c))
            break;
        any = true;
        if (whole < kCap)
            whole = whole * 10 + (c.unicode() - u'0');
    }
    int64_t fraction = 0;
    int digits = 0;
    if (i < text.size() && text[i] == u'.') {
        for (++i; i < text.size() && his::db::IsAsciiDigit(text[i]); ++i) {
            any = true;
            // Decimals past the scale are dropped, not rounded: "1.239" at scale 2 gives 123.
            if (digits < scale) {
                fraction = fraction * 10 + (text[i].unicode() - u'0');
                ++digits;
            }
        }
    }
    // Text with no digit at all, such as "abc" or "-", gives 0.
    if (!any)
        return 0;
    // Short fractions are padded: "2.5" at scale 3 gives fraction 500 and units 2500.
    for (; digits < scale; ++digits)
        fraction *= 10;
    int64_t unit = 1;
    for (int d = 0; d < scale; ++d)
        unit *= 10;
    const int64_t units = whole * unit + fraction;
    return negative ? -units : units;
}

} // namespace

QString PictureSlipText(long long counter)
{
    const QString digits = QString::number(counter);
    // A number under eight digits gets one leading zero: 1234 gives "C01234P", while 12345678
    // gives "C12345678P".
    return QStringLiteral("C") + (digits.size() < 8 ? QStringLiteral("0") + digits : digits) + QStringLiteral("P");
}

// Money reads two decimals and Quantity three, so "12.5abc" gives 1250 and 12500 units.
Money LeadingMoney(const QString& text) { return Money::fromUnits(leadingUnits(text, 2)); }
Quantity LeadingQuantity(const QString& text) { return Quantity::fromUnits(leadingUnits(text, 3)); }

bool IsPriceText(const QString& text)
{
    const auto m = Money::parse(text.trimmed());
    // A price must parse whole after trimming and lie within Money's range.
    return m && m->inRange();
}

namespace {

QString withoutTrailingZeros(QString s)
{
    // Only text with a decimal point loses trailing zeros: "12.50" becomes "12.5", "3.000" becomes
    // "3", and "100" stays as it is. "-0.00" ends up as "0".
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

} // namespace

QString PlainNumber(Money amount) { return withoutTrailingZeros(amount.toString()); }
QString PlainNumber(Quantity quantity) { return withoutTrailingZeros(quantity.toString()); }

Money BatchTotal(const QVector<BatchLine>& lines)
{
    Money total;
    for (const auto& l : lines)
        total += l.Amount();
    return total;
}

BatchPostingOutcome PostBatch(his::db::Connection& conn, const BatchPostingInput& in)
{
    // An empty batch throws before any transaction starts.
    if (in.Lines.isEmpty())
        throw his::db::DbError(QStringLiteral("There is nothing to post."));
    for (const auto& l : in.Lines) {
        // Any RangeRefusal text stops the whole batch before anything is written.
        const QString range = his::db::RangeRefusal(l.Amount(), l.Description.trimmed());
        if (!range.isEmpty())
            throw his::db::DbError(range);
    }
    // Everything the save learns lives inside the lambda, so a retried
    // transaction starts afresh.
    return conn.transaction([&] {
        // The right is checked inside the transaction, before the counter is taken.
        shared::RequireRight(conn, in.EmployeeCode, shared::Right::Charging);
        BatchPostingOutcome out;
        // The counter's next value becomes the one slip number shared by every line of the batch.
        out.ChargeSlipNo = PictureSlipText(his::db::TakeCounter(conn, QStringLiteral("clinical_area.tbPTChargeSlip"),
                                                                QStringLiteral("ChargeSlip"), QStringLiteral("RowNo"), 1,
                                                                his::db::CounterMode::Next));
        his::db::clinical_area::ClearChargeSlipPrint(conn, out.ChargeSlipNo);
        for (const auto& l : in.Lines) {
            his::db::clinical_area::ChargeLine line;
            line.HospNum = in.HospNum;
            line.IdNum = in.IdNum;
            line.ItemID = l.Code;
            line.Amount = l.Amount();
            line.Qty = l.Qty;
            line.TransDate = in.ChargeTime;
            line.RevenueID = QStringLiteral("PT");
            line.UserID = in.EmployeeCode;
            line.Description = l.Description;
            line.PatientType = in.PatientType;
            // Each line is posted as type "D", with "PT" as both revenue and posting department.
            line.TransType = QStringLiteral("D");
            line.RoomID = in.RoomID;
            line.PostingDept = QStringLiteral("PT");
            line.DoctorID = in.DoctorID;
            line.ChargeSlip = out.ChargeSlipNo;
            // The RequestNum of each appended row is collected in line order.
            out.RequestNums << his::db::station::Nurse_AppendCharging(conn, line).text(0, QStringLiteral("RequestNum"));
        }
        return out;
    });
}

} // namespace charging::chart
