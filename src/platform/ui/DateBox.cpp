#include "platform/ui/DateBox.h"

#include "platform/ui/MsgBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>

#include <algorithm>

namespace platform::ui {

namespace {
const QString kFormat = QStringLiteral("MM/dd/yyyy");
constexpr int kDigits[6] = {2, 2, 4, 2, 2, 2};  // month, day, year, hour, minutes, seconds
constexpr int kYear = 2;
constexpr int kHour = 3;
constexpr int kHalfDay = 6;

bool isDateSeparator(const QString& t)
{
    return t == QLatin1String("/") || t == QLatin1String("-") || t == QLatin1String(".");
}
bool isTimeSeparator(const QString& t)
{
    return t == QLatin1String(":") || t == QLatin1String(" ");
}
QString twoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }
QString twoDigits(const QString& typed) { return typed.rightJustified(2, u'0'); }
// Why a date after the latest is refused.
QString afterLatest(const QString& shown, const QDate& latest)
{
    return latest == QDate::currentDate()
        ? QStringLiteral("%1 is after today (%2): a date up to today, please.").arg(shown, latest.toString(kFormat))
        : QStringLiteral("%1 is after %2, the latest date this box takes.").arg(shown, latest.toString(kFormat));
}
} // namespace

DateTyping::DateTyping(QDateTimeEdit& box, QLineEdit& edit) : QObject(&box), m_box(box), m_edit(edit)
{
    m_held = box.dateTime();
    edit.installEventFilter(this);
    box.installEventFilter(this);
    connect(&box, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& moved) { this->moved(moved); });
}

QString DateTyping::typedText() const
{
    if (!m_typing)
        return {};
    QString text = m_sections[0];
    for (int i = 1; i <= std::min(m_section, kYear); ++i)
        text += u'/' + m_sections[i];
    if (m_section >= kHour) {
        text += u' ' + m_sections[kHour];
        for (int i = kHour + 1; i <= std::min(m_section, kYear + m_timeSections); ++i)
            text += u':' + m_sections[i];
        if (m_section == kHalfDay)
            text += u' ' + m_sections[kHalfDay];
    }
    return text;
}

bool DateTyping::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_edit) {
        // A click ends the typing; the next digit begins a new date.
        if (event->type() == QEvent::MouseButtonPress && m_typing)
            commit();
        return false;
    }
    if (watched != &m_box)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return key(static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        m_typing = false;
        break;
    case QEvent::FocusOut:
        commit();
        break;
    default:
        break;
    }
    return false;
}

bool DateTyping::key(QKeyEvent* event)
{
    if (m_box.isReadOnly())
        return false;
    const QString t = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && t.size() == 1 && t.front().isDigit() && t.front().unicode() < 128) {
        typeDigit(t.front());
        event->accept();
        return true;
    }
    if (plain && m_typing && (isDateSeparator(t) || isTimeSeparator(t))) {
        endSection(isDateSeparator(t));
        event->accept();
        return true;
    }
    if (plain && m_typing && t.size() == 1 && (t.front().toUpper() == u'A' || t.front().toUpper() == u'P')) {
        typeHalfDay(t.front().toUpper());
        event->accept();
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        eraseLast();
        event->accept();
        return true;
    case Qt::Key_Escape:
        if (m_typing) {
            cancel();
            event->accept();
            return true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!commit()) {
            event->accept();
            return true;
        }
        break;
    default:
        // No other character is typed into the date.
        if (!t.isEmpty() && t.front().isPrint()) {
            event->accept();
            return true;
        }
        break;
    }
    return false;
}

void DateTyping::begin()
{
    const QString format = m_box.displayFormat();
    m_timeSections = !format.contains(u'h', Qt::CaseInsensitive) ? 0 : format.contains(QLatin1String("ss")) ? 3 : 2;
    m_halfDay = m_timeSections > 0 && format.contains(QLatin1String("ap"), Qt::CaseInsensitive);
    m_typing = true;
    m_section = 0;
    for (QString& s : m_sections)
        s.clear();
}

int DateTyping::lastSection() const
{
    return m_halfDay ? kHalfDay : kYear + m_timeSections;
}

bool DateTyping::timeTyped() const
{
    return std::any_of(m_sections + kHour, m_sections + kSections, [](const QString& s) { return !s.isEmpty(); });
}

void DateTyping::typeDigit(QChar digit)
{
    if (!m_typing)
        begin();
    const int lastDigits = kYear + m_timeSections;
    if (m_section > lastDigits)
        return;  // only A or P is left to type
    m_sections[m_section] += digit;
    if (m_sections[m_section].size() >= kDigits[m_section]) {
        // The date is taken at its last digit, or told at once when it
        // cannot be taken, before a time is typed to it.
        const bool whole = m_section == lastDigits && !m_halfDay;
        if (whole || (m_section == kYear && !dateFault().isEmpty())) {
            showTyped();
            commit();
            return;
        }
        m_section = m_section == lastDigits ? kHalfDay : m_section + 1;
    }
    showTyped();
}

void DateTyping::endSection(bool dateSeparator)
{
    const int lastDigits = kYear + m_timeSections;
    const bool ends = dateSeparator ? m_section < kYear : m_section >= kHour && m_section <= lastDigits;
    if (ends && !m_sections[m_section].isEmpty())
        m_section = m_section == lastDigits ? lastSection() : m_section + 1;
    showTyped();
}

void DateTyping::typeHalfDay(QChar letter)
{
    if (!m_halfDay || m_section < kHour)
        return;
    m_sections[kHalfDay] = letter + QStringLiteral("M");
    m_section = kHalfDay;
    showTyped();
    commit();
}

void DateTyping::eraseLast()
{
    if (!m_typing) {
        // Backspace begins typing from what the box holds, less its last character.
        begin();
        const QDateTime held = m_box.dateTime();
        m_sections[0] = twoDigits(held.date().month());
        m_sections[1] = twoDigits(held.date().day());
        m_sections[2] = QString::number(held.date().year());
        if (m_timeSections > 0) {
            const int hour = held.time().hour();
            m_sections[kHour] = twoDigits(m_halfDay ? (hour + 11) % 12 + 1 : hour);
            m_sections[kHour + 1] = twoDigits(held.time().minute());
            if (m_timeSections == 3)
                m_sections[kHour + 2] = twoDigits(held.time().second());
            if (m_halfDay)
                m_sections[kHalfDay] = hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        }
        m_section = lastSection();
    }
    if (m_section == kHalfDay) {
        if (!m_sections[kHalfDay].isEmpty()) {
            m_sections[kHalfDay].clear();
            showTyped();
            return;
        }
        m_section = kYear + m_timeSections;
    }
    if (m_sections[m_section].isEmpty() && m_section > 0)
        --m_section;
    m_sections[m_section].chop(1);
    showTyped();
}

void DateTyping::showTyped()
{
    // The spin box's own validator would read a part-typed text as a date
    // and change it: the typed text is shown without it.
    if (const QValidator* own = m_edit.validator())
        m_validator = own;
    const QSignalBlocker quiet(&m_edit);
    m_edit.setValidator(nullptr);
    m_edit.setText(typedText());
    m_edit.setCursorPosition(int(m_edit.text().size()));
}

void DateTyping::cancel()
{
    m_typing = false;
    const QSignalBlocker quiet(&m_edit);
    m_edit.setText(m_box.locale().toString(m_box.dateTime(), m_box.displayFormat()));
    if (m_validator)
        m_edit.setValidator(m_validator);
}

QString DateTyping::dateFault() const
{
    const QDate typed(m_sections[2].toInt(), m_sections[0].toInt(), m_sections[1].toInt());
    const QString shown = QStringLiteral("%1/%2/%3").arg(twoDigits(m_sections[0]), twoDigits(m_sections[1]), m_sections[2]);
    if (!typed.isValid())
        return QStringLiteral("%1 is not a date.").arg(shown);
    if (typed < m_box.minimumDate())
        return QStringLiteral("%1 is before %2, the earliest date this box takes.").arg(shown, m_box.minimumDate().toString(kFormat));
    if (typed > m_box.maximumDate() || (m_latest.isValid() && typed > m_latest))
        return afterLatest(shown, m_latest.isValid() ? std::min(m_latest, m_box.maximumDate()) : m_box.maximumDate());
    return {};
}

bool DateTyping::commit()
{
    if (!m_typing)
        return true;
    const QString typed = typedText();
    m_typing = false;
    if (m_section < kYear || m_sections[0].isEmpty() || m_sections[1].isEmpty() || m_sections[2].size() != 4) {
        refuse(QStringLiteral("\"%1\" is not a whole date: type the month, the day and the year (MM/DD/YYYY).").arg(typed));
        return false;
    }
    if (const QString why = dateFault(); !why.isEmpty()) {
        refuse(why);
        return false;
    }
    const QDate date(m_sections[2].toInt(), m_sections[0].toInt(), m_sections[1].toInt());
    if (!timeTyped()) {
        m_box.setDate(date);  // the time held stays
        cancel();             // shows the date as held
        return true;
    }
    if (m_sections[kHour].isEmpty() || m_sections[kHour + 1].isEmpty()) {
        refuse(QStringLiteral("\"%1\" is not a whole time: type the hour and the minutes (hh:mm).").arg(typed));
        return false;
    }
    const QString& halfDay = m_sections[kHalfDay];
    QString shown = QStringLiteral("%1/%2/%3 %4:%5")
                        .arg(twoDigits(m_sections[0]), twoDigits(m_sections[1]), m_sections[2], twoDigits(m_sections[kHour]),
                             twoDigits(m_sections[kHour + 1]));
    if (m_timeSections == 3)
        shown += u':' + twoDigits(m_sections[kHour + 2]);
    if (!halfDay.isEmpty())
        shown += u' ' + halfDay;
    int hour = m_sections[kHour].toInt();
    const int minute = m_sections[kHour + 1].toInt();
    const int second = m_sections[kHour + 2].toInt();
    bool fits = minute < 60 && second < 60 && (halfDay.isEmpty() ? hour < 24 : hour >= 1 && hour <= 12);
    if (!halfDay.isEmpty())
        hour = hour % 12 + (halfDay == QLatin1String("PM") ? 12 : 0);
    if (!fits) {
        refuse(QStringLiteral("%1 is not a time of day.").arg(shown));
        return false;
    }
    const QDateTime at(date, QTime(hour, minute, second));
    if (at < m_box.minimumDateTime() || at > m_box.maximumDateTime()) {
        refuse(QStringLiteral("%1 is outside the times this box takes.").arg(shown));
        return false;
    }
    m_box.setDateTime(at);
    cancel();
    return true;
}

void DateTyping::refuse(const QString& why)
{
    // What the box held comes back before the message, so that nothing
    // reads the refused text meanwhile.
    m_refusing = true;
    m_typing = false;
    m_box.setDateTime(m_held);
    cancel();
    m_refusing = false;
    MsgBox(why, MsgBoxStyle::Exclamation);
    // The box keeps the keyboard, its date selected, so that the date can be
    // typed again at once (a window the message covered is not always made
    // active again when it closes).
    if (QWidget* window = m_box.window(); window && window->isVisible()) {
        window->activateWindow();
        m_box.setFocus(Qt::OtherFocusReason);
        m_box.selectAll();
    }
}

void DateTyping::moved(const QDateTime& moved)
{
    if (m_refusing)
        return;
    if (m_latest.isValid() && moved.date() > m_latest) {
        refuse(afterLatest(moved.date().toString(kFormat), m_latest));
        return;
    }
    m_held = moved;
}

DateBox::DateBox(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(kFormat);
    setCalendarPopup(true);
    m_typing = new DateTyping(*this, *lineEdit());
}

QAbstractSpinBox::StepEnabled DateBox::stepEnabled() const
{
    StepEnabled steps = QDateEdit::stepEnabled();
    if (latestDate().isValid() && date() >= latestDate())
        steps &= ~StepUpEnabled;
    return steps;
}

DateTimeBox::DateTimeBox(const QString& format, QWidget* parent) : QDateTimeEdit(parent)
{
    setDisplayFormat(format);
    setCalendarPopup(true);
    m_typing = new DateTyping(*this, *lineEdit());
}

} // namespace platform::ui
