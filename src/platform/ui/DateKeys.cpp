#include "platform/ui/DateKeys.h"
#include "platform/text/EscapedText.h"

#include <QTimeZone>

#include <algorithm>

namespace platform::ui {

namespace {
const QString kDateFormat = QStringLiteral("MM/dd/yyyy");
constexpr int kDigits[6] = {2, 2, 4, 2, 2, 2};  // month, day, year, hour, minutes, seconds

bool isDateSeparator(QChar c) { return c == u'/' || c == u'-' || c == u'.'; }
bool isTimeSeparator(QChar c) { return c == u':' || c == u' '; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
QString twoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }
QString twoDigits(const QString& typed) { return typed.rightJustified(2, u'0'); }
// Why a date after the latest is refused; `today`: the latest is today's date.
QString afterLatest(const QString& shown, const QDate& latest, bool today)
{
    return today
        ? QStringLiteral("%1 is after today (%2): a date up to today, please.").arg(shown, latest.toString(kDateFormat))
        : QStringLiteral("%1 is after %2, the latest date this box takes.").arg(shown, latest.toString(kDateFormat));
}
} // namespace

QString TheHospitalsClock()
{
    return QStringLiteral("the hospital's clock (%1)").arg(QString::fromUtf8(QTimeZone::systemTimeZoneId()));
}

QString DateKeys::afterToday(const QDate& date, const QDate& today)
{
    return afterLatest(date.toString(kDateFormat), today, true);
}

DateKeys::DateKeys(const QString& format) : m_value(QDate(2000, 1, 1).startOfDay()) { setFormat(format); }

void DateKeys::setFormat(const QString& format)
{
    if (m_typing)
        return;
    m_has[Month] = format.contains(u'M');
    m_has[Day] = format.contains(u'd');
    m_has[Year] = format.contains(u'y');
    m_has[Hour] = format.contains(u'h', Qt::CaseInsensitive);
    m_has[Minute] = format.contains(u'm');
    m_has[Second] = format.contains(u's');
    m_has[HalfDay] = format.contains(QLatin1String("ap"), Qt::CaseInsensitive);
    if (!shows(m_at))
        m_at = firstPart();
}

int DateKeys::next(int part) const
{
    for (int p = part + 1; p < kParts; ++p)
        if (m_has[p])
            return p;
    return kParts;
}

int DateKeys::previous(int part) const
{
    for (int p = part - 1; p >= 0; --p)
        if (m_has[p])
            return p;
    return part;
}

int DateKeys::lastPart() const { return previous(kParts); }

void DateKeys::hold(const QDateTime& value)
{
    if (!m_typing)
        m_value = value;
}

QDateTime DateKeys::shownOnly(const QString& format, const QDateTime& at, Qt::TimeSpec spec, Round round)
{
    const DateKeys parts(format);
    const bool* has = parts.m_has;
    if (!parts.hasDate() && !parts.hasTime())
        return at;  // a box of neither shows nothing to go by
    const QDateTime on = at.toTimeSpec(spec);
    QDate date = on.date();
    if (parts.hasDate() && !has[Day])
        date = QDate(date.year(), date.month(), 1);
    const QTime time = on.time();
    QDateTime shown;
    if (!parts.hasTime())
        shown = date.startOfDay(spec);
    else if (has[Minute] && date == on.date()) {
        // Within the minute shown: the same moment less what is not shown,
        // counted on UTC's clock, so that a moment in the hour the clocks
        // repeat stays the one it was (the local clock reads that hour
        // again as either).
        const int unshown = time.msec() + (has[Second] ? 0 : time.second() * 1000);
        shown = unshown == 0 ? on : on.toUTC().addMSecs(-unshown).toTimeSpec(spec);
    }
    else {
        shown = QDateTime(date, QTime(time.hour(), has[Minute] ? time.minute() : 0, has[Second] ? time.second() : 0), spec);
        if (!shown.isValid())
            return at;  // (no such wall-clock time: left as it is)
    }
    if (round == Down || shown >= on)
        return shown;
    // The next value the box shows: one of its finest part on.
    if (has[Second])
        return shownOnly(format, shown.addSecs(1), spec);
    if (has[Minute])
        return shownOnly(format, shown.addSecs(60), spec);
    if (has[Hour])
        return shownOnly(format, shown.addSecs(60 * 60), spec);
    return (has[Day] ? date.addDays(1) : date.addMonths(1)).startOfDay(spec);
}

QDateTime DateKeys::named(const QDateTime& read, const QDateTime& held)
{
    const bool same = read.date() == held.date() && read.time() == held.time() && read.timeSpec() == held.timeSpec();
    return same ? held : read;
}

void DateKeys::enter()
{
    if (m_typing)
        return;
    m_at = firstPart();
    offerWhole();
}

void DateKeys::offerWhole()
{
    m_whole = true;
    m_chosen = false;
    m_full = false;
}

void DateKeys::click(int part)
{
    m_at = shows(part) ? part : firstPart();
    m_whole = false;
    m_chosen = false;
    m_full = false;
}

void DateKeys::move(Move to)
{
    switch (to) {
    case Before:
        m_at = previous(m_at);
        break;
    case After:
        if (next(m_at) < kParts)
            m_at = next(m_at);
        break;
    case First:
        m_at = firstPart();
        break;
    case Last:
        m_at = lastPart();
        break;
    }
    m_whole = false;
    m_chosen = false;
    m_full = false;
}

void DateKeys::selectWhole()
{
    m_whole = true;
    m_chosen = true;
}

void DateKeys::begin(bool whole)
{
    m_typing = true;
    m_whole = false;
    m_chosen = false;
    m_full = false;
    const int hour = m_value.time().hour();
    m_sections[Month] = twoDigits(m_value.date().month());
    m_sections[Day] = twoDigits(m_value.date().day());
    m_sections[Year] = QString::number(m_value.date().year());
    m_sections[Hour] = twoDigits(m_has[HalfDay] ? (hour + 11) % 12 + 1 : hour);
    m_sections[Minute] = twoDigits(m_value.time().minute());
    m_sections[Second] = twoDigits(m_value.time().second());
    m_sections[HalfDay] = hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    for (int p = 0; p < kParts; ++p) {
        m_kept[p] = m_has[p] && !whole;
        if (!m_kept[p])
            m_sections[p].clear();  // typed anew, or not shown: a part the box does not show holds none
    }
    if (whole)
        m_at = firstPart();
}

void DateKeys::clear(int part)
{
    m_kept[part] = false;
    m_sections[part].clear();
}

bool DateKeys::put(QChar digit)
{
    if (m_full) {
        // The part is filled: the digit goes on into the next one.
        const int following = next(m_at);
        if (following >= HalfDay)
            return false;  // only A or P is left to type
        m_at = following;
        m_full = false;
    }
    if (m_at >= HalfDay)
        return false;
    if (m_kept[m_at])
        clear(m_at);  // the part held is replaced
    m_sections[m_at] += digit;
    m_full = m_sections[m_at].size() >= kDigits[m_at];
    return true;
}

DateKeys::Outcome DateKeys::digit(QChar digit, bool whole, const Limits& limits)
{
    if (whole || m_whole)
        begin(true);
    else if (!m_typing) {
        if (m_at >= HalfDay)
            return {};  // a digit has no place in AM/PM
        begin(false);
    }
    if (!put(digit) || !m_full)
        return {};
    // The typing is taken at its last digit; a date that cannot be taken is
    // told at once, before a time is typed to it.
    const bool last = next(m_at) >= HalfDay && !m_has[HalfDay];
    if (last || (m_at == Year && hasTime() && !dateFault(limits).isEmpty()))
        return finish(limits);
    return {};
}

bool DateKeys::separator(QChar separator)
{
    if (!m_typing || m_whole || !typedInto(m_at))
        return false;  // a separator ends only a part typed into (the whole selected: none)
    const bool ends = isDateSeparator(separator)
        ? m_at == Month || m_at == Day
        : isTimeSeparator(separator) && ((m_at >= Hour && m_at <= Second) || (separator == u' ' && m_at == Year && m_full && hasTime()));
    if (!ends || next(m_at) >= kParts)
        return false;
    m_at = next(m_at);
    m_full = false;
    return true;
}

void DateKeys::putHalfDay(QChar letter)
{
    // A or P ends the time typed: the parts it passes over that still hold
    // the box's value hold none ("8:30 AM" is 08:30:00).
    for (int p = m_at; p < HalfDay; ++p)
        if (m_kept[p])
            clear(p);
    m_sections[HalfDay] = letter.toUpper() + QStringLiteral("M");
    m_kept[HalfDay] = false;
    m_at = HalfDay;
    m_full = true;
}

DateKeys::Outcome DateKeys::letter(QChar letter, bool whole, const Limits& limits)
{
    if (!m_has[HalfDay])
        return {};
    if (whole || m_whole || !m_typing) {
        // No typing begins with a letter: it turns the time held to the
        // morning or the afternoon.
        begin(false);
        m_at = HalfDay;
    } else if (m_at < Hour)
        return {};  // the date is not typed yet
    putHalfDay(letter);
    return finish(limits);
}

bool DateKeys::wholeGoes(bool selected) const
{
    // The whole text the user selected (Ctrl+A, the mouse) goes; the whole
    // the box offers after a typing leaves the user in their part.
    return m_chosen || (selected && !m_whole);
}

void DateKeys::backspace(bool whole)
{
    if (wholeGoes(whole)) {
        begin(true);
        return;
    }
    if (!m_typing) {
        begin(false);
        clear(m_at);
        return;
    }
    // Back to the part before when nothing is typed into this one (it still
    // holds the box's value, or it is cleared already).
    int part = m_at;
    if (!m_full && !typedInto(part))
        part = previous(part);
    if (m_kept[part] || part == HalfDay)
        clear(part);
    else
        m_sections[part].chop(1);
    m_at = part;
    m_full = false;
}

void DateKeys::erase(bool whole)
{
    if (wholeGoes(whole)) {
        begin(true);
        return;
    }
    if (!m_typing)
        begin(false);
    clear(m_at);
    m_full = false;
}

void DateKeys::cancel()
{
    if (!m_typing)
        return;
    m_typing = false;
    offerWhole();
}

bool DateKeys::partWhole(int part) const
{
    if (!m_has[part] || m_kept[part])
        return true;
    const QString& typed = m_sections[part];
    switch (part) {
    case Month:
    case Day:
    case Hour:
        // One digit is whole once the user leaves the part: a separator, or
        // whatever finishes the typing (Tab, Enter, an arrow, a click).
        return !typed.isEmpty();
    case Second:
        return typed.isEmpty() || typed.size() == kDigits[part];  // no seconds: none
    case HalfDay:
        // None typed: the time typed is read on the 24-hour clock; but an
        // hour held was shown on the 12-hour one, and means nothing without it.
        return !typed.isEmpty() || !m_kept[Hour];
    default:
        return typed.size() == kDigits[part];
    }
}

bool DateKeys::timeTyped() const
{
    return std::any_of(m_sections + Hour, m_sections + kParts, [](const QString& s) { return !s.isEmpty(); });
}

bool DateKeys::composedShows(int part) const
{
    // The parts up to the user's (and the one a full part goes on into), and
    // every later one that holds something; AM/PM when it holds something
    // or is the user's.
    if (!m_has[part])
        return false;
    if (part == m_at || !m_sections[part].isEmpty())
        return true;
    if (m_full && part == next(m_at))
        return true;
    if (part == HalfDay)
        return false;
    for (int p = part + 1; p < HalfDay; ++p)
        if (m_has[p] && (p == m_at || !m_sections[p].isEmpty()))
            return true;
    return false;
}

QString DateKeys::composed(int* cursor) const
{
    // The user's part and every other that holds something: those before it
    // as typed or held, those after it as the box holds them.
    QString text;
    *cursor = 0;
    for (int p = Month; p < kParts; ++p) {
        if (!composedShows(p))
            continue;
        if (p != firstPart())
            text += p == Day || p == Year ? u'/' : p == Minute || p == Second ? u':' : u' ';
        if (p == m_at && m_kept[p])
            *cursor = int(text.size());
        text += m_sections[p];
        if (p == m_at && !m_kept[p])
            *cursor = int(text.size());
    }
    return text;
}

QString DateKeys::typedText() const
{
    int cursor = 0;
    return m_typing ? composed(&cursor) : QString();
}

int DateKeys::cursor() const
{
    int cursor = 0;
    composed(&cursor);
    return m_typing ? cursor : 0;
}

int DateKeys::partAt(int position) const
{
    // The parts as composed() lays them out: the last that begins at or
    // before the position.
    int part = firstPart();
    qsizetype at = 0;
    for (int p = Month; p < kParts; ++p) {
        if (!composedShows(p))
            continue;
        if (p != firstPart())
            ++at;  // the separator
        if (at > position)
            break;
        part = p;
        at += m_sections[p].size();
    }
    return part;
}

QString DateKeys::dateShown() const
{
    QString shown = twoDigits(m_sections[Month]);
    if (m_has[Day])
        shown += u'/' + twoDigits(m_sections[Day]);
    return shown + u'/' + m_sections[Year];
}

QString DateKeys::timeShown() const
{
    QString shown = twoDigits(m_sections[Hour]) + u':' + twoDigits(m_sections[Minute]);
    if (m_has[Second])
        shown += u':' + twoDigits(m_sections[Second]);
    if (!m_sections[HalfDay].isEmpty())
        shown += u' ' + m_sections[HalfDay];
    return shown;
}

bool DateKeys::dateWhole() const { return partWhole(Month) && partWhole(Day) && partWhole(Year); }

QDate DateKeys::typedDate() const
{
    return QDate(m_sections[Year].toInt(), m_sections[Month].toInt(), m_has[Day] ? m_sections[Day].toInt() : 1);
}

QString DateKeys::dateFault(const Limits& limits) const
{
    const QDate typed = typedDate();
    const QString shown = dateShown();
    if (!typed.isValid())
        return QStringLiteral("%1 is not a date.").arg(shown);
    if (limits.earliest.isValid() && typed < limits.earliest.date())
        return QStringLiteral("%1 is before %2, the earliest date this box takes.").arg(shown, limits.earliest.date().toString(kDateFormat));
    const QDate latest = limits.latest.isValid() ? limits.latest.date() : QDate();
    const QDate latestDay = limits.latestDay;
    if ((latest.isValid() && typed > latest) || (latestDay.isValid() && typed > latestDay)) {
        const bool today = latestDay.isValid() && (!latest.isValid() || latestDay <= latest);
        return afterLatest(shown, today ? latestDay : latest, today);
    }
    return {};
}

DateKeys::Outcome DateKeys::refuse(const QString& why)
{
    // What the box showed comes back, its whole text the user's, so that a
    // whole value can be typed at once, as the refusal asks; the user stays
    // in their part for the keys that act on one (the arrows, the wheel).
    m_typing = false;
    offerWhole();
    return {Outcome::Refused, m_value, why};
}

DateKeys::Outcome DateKeys::take(const QDateTime& value)
{
    m_typing = false;
    // What the box shows, typed again, is what it holds.
    m_value = named(value, m_value);
    // What is typed next is a typing of its own, over the whole text;
    // Backspace, Delete and the arrows act on the part typed last.
    offerWhole();
    return {Outcome::Taken, m_value, {}};
}

QString DateKeys::notWhole() const
{
    const QString typed = typedText().trimmed();  // (an AM/PM cleared leaves a blank)
    // The text typed, quoted; a box emptied is said to be empty.
    const auto notWholeText = [&typed](const char* kind, const char* ask) {
        return typed.isEmpty() ? QStringLiteral("The box is empty: %1.").arg(QLatin1String(ask))
                               : QStringLiteral("\"%1\" is not a whole %2: %3.").arg(typed, QLatin1String(kind), QLatin1String(ask));
    };
    if (hasDate() && !dateWhole())
        return m_has[Day] ? notWholeText("date", "type the month, the day and the year (MM/DD/YYYY)")
                          : notWholeText("month", "type the month and the year (MM/YYYY)");
    if (hasDate() && !timeTyped())
        return {};  // a date typed alone keeps the time held
    if (!partWhole(Hour) || !partWhole(Minute) || !partWhole(Second))
        return notWholeText("time", "type the hour and the minutes (hh:mm)");
    if (!partWhole(HalfDay))
        return notWholeText("time", "type A or P for AM or PM");
    return {};
}

DateKeys::Outcome DateKeys::finish(const Limits& limits)
{
    if (!m_typing)
        return {};
    // A date not whole is told first, then one that cannot be, then a time
    // not whole.
    if (hasDate() && !dateWhole())
        return refuse(notWhole());
    QDate date = m_value.date();
    if (hasDate()) {
        if (const QString why = dateFault(limits); !why.isEmpty())
            return refuse(why);
        date = typedDate();
        if (!hasTime())
            return take(date.startOfDay(limits.spec));
        if (!timeTyped()) {
            // A date typed alone keeps the time held.
            const QDateTime at(date, m_value.time(), limits.spec);
            if (!at.isValid())
                return refuse(QStringLiteral("%1 %2 is not on %3: the clocks skip that hour as daylight saving time begins.")
                                  .arg(dateShown(), m_value.time().toString(m_has[Second] ? QStringLiteral("hh:mm:ss AP") : QStringLiteral("hh:mm AP")),
                                       TheHospitalsClock()));
            return take(at);
        }
    }
    if (const QString why = notWhole(); !why.isEmpty())
        return refuse(why);
    const QString shown = hasDate() ? dateShown() + u' ' + timeShown() : timeShown();
    const QString& halfDay = m_sections[HalfDay];
    int hour = m_sections[Hour].toInt();
    const int minute = m_sections[Minute].toInt();
    const int second = m_sections[Second].toInt();
    const bool fits = minute < 60 && second < 60 && (halfDay.isEmpty() ? hour < 24 : hour >= 1 && hour <= 12);
    if (!halfDay.isEmpty())
        hour = hour % 12 + (halfDay == QLatin1String("PM") ? 12 : 0);
    if (!fits)
        return refuse(QStringLiteral("%1 is not a time of day.").arg(shown));
    // The box's own clock: a box of a time alone keeps UTC, which skips no
    // time of day; the others keep the workstation's.
    const QDateTime at(date, QTime(hour, minute, second), limits.spec);
    if (!at.isValid())
        return refuse(QStringLiteral("%1 is not on %2: the clocks skip that hour as daylight saving time begins.")
                          .arg(shown, TheHospitalsClock()));
    if ((limits.earliest.isValid() && at < limits.earliest) || (limits.latest.isValid() && at > limits.latest))
        return refuse(QStringLiteral("%1 is outside the times this box takes.").arg(shown));
    return take(at);
}

QString DateKeys::formName() const
{
    static const char* const names[] = {"MM", "DD", "YYYY", "hh", "mm", "ss"};
    QStringList date, time;
    for (int p = Month; p < HalfDay; ++p)
        if (m_has[p])
            (p < Hour ? date : time) << QLatin1String(names[p]);
    QString form = date.join(u'/');
    if (!time.isEmpty())
        form += (form.isEmpty() ? QString() : QStringLiteral(" ")) + time.join(u':') + (m_has[HalfDay] ? QStringLiteral(" AM") : QString());
    const QString kind = hasDate() && hasTime() ? QStringLiteral("a date and time")
                       : hasDate()              ? (m_has[Day] ? QStringLiteral("a date") : QStringLiteral("a month"))
                                                : QStringLiteral("a time");
    return QStringLiteral("%1 (%2)").arg(kind, form);
}

DateKeys::Outcome DateKeys::paste(const QString& text, const Limits& limits)
{
    const QString pasted = text.trimmed();
    if (pasted.isEmpty())
        return {};
    // Read as if typed over the whole text, every character taken as the
    // box's own form has it; then the same checks as a typing. The user
    // stays in the part they were in.
    const int at = m_at;
    if (m_typing)
        cancel();
    begin(true);
    bool fits = true;
    bool ended = false;  // A or P typed: only its M may follow
    for (qsizetype i = 0; i < pasted.size() && fits; ++i) {
        const QChar c = pasted[i];
        if (ended)
            fits = c.toUpper() == u'M' && pasted[i - 1].toUpper() != u'M';
        else if (isDigit(c))
            fits = put(c);
        else if (isDateSeparator(c) || isTimeSeparator(c))
            fits = separator(c);
        else if (m_has[HalfDay] && (c.toUpper() == u'A' || c.toUpper() == u'P') && m_at >= Hour) {
            putHalfDay(c);
            ended = true;
        } else
            fits = false;
    }
    Outcome outcome;
    if (!fits || !notWhole().isEmpty()) {
        // Quoted as it reads: a character that would show nothing, or a box,
        // or act on the label is written by its code.
        QString shown = pasted.simplified();
        shown = shown.size() > 40 ? platform::text::Escaped(shown.left(40)) + QStringLiteral("...")
                                  : platform::text::Escaped(shown);
        outcome = refuse(QStringLiteral("Nothing was pasted: \"%1\" is not %2.").arg(shown, formName()));
    } else
        outcome = finish(limits);
    m_at = at;
    return outcome;
}

} // namespace platform::ui
