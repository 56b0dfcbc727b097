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
constexpr int kDigits[3] = {2, 2, 4};  // month, day, year

bool isSeparator(const QString& t)
{
    return t == QLatin1String("/") || t == QLatin1String("-") || t == QLatin1String(".");
}
// Why a date after the latest is refused.
QString afterLatest(const QString& shown, const QDate& latest)
{
    return latest == QDate::currentDate()
        ? QStringLiteral("%1 is after today (%2): a date up to today, please.").arg(shown, latest.toString(kFormat))
        : QStringLiteral("%1 is after %2, the latest date this box takes.").arg(shown, latest.toString(kFormat));
}
} // namespace

DateBox::DateBox(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(kFormat);
    setCalendarPopup(true);
    m_held = date();
    lineEdit()->installEventFilter(this);
    connect(this, &QDateEdit::dateChanged, this, &DateBox::dateMoved);
}

void DateBox::setLatestDate(const QDate& latest)
{
    m_latest = latest;
}

QString DateBox::typedText() const
{
    if (!m_typing)
        return {};
    QString text = m_sections[0];
    for (int i = 1; i <= m_section; ++i)
        text += u'/' + m_sections[i];
    return text;
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    const QString t = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && t.size() == 1 && t.front().isDigit() && t.front().unicode() < 128) {
        typeDigit(t.front());
        event->accept();
        return;
    }
    if (plain && isSeparator(t)) {
        if (m_typing)
            endSection();
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        eraseLast();
        event->accept();
        return;
    case Qt::Key_Escape:
        if (m_typing) {
            cancelTyping();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!commitTyping()) {
            event->accept();
            return;
        }
        break;
    default:
        // No other character is typed into the date.
        if (!t.isEmpty() && t.front().isPrint()) {
            event->accept();
            return;
        }
        break;
    }
    QDateEdit::keyPressEvent(event);
}

void DateBox::focusInEvent(QFocusEvent* event)
{
    m_typing = false;
    QDateEdit::focusInEvent(event);
}

void DateBox::focusOutEvent(QFocusEvent* event)
{
    commitTyping();
    QDateEdit::focusOutEvent(event);
}

bool DateBox::eventFilter(QObject* watched, QEvent* event)
{
    // A click ends the typing; the next digit begins a new date.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress && m_typing)
        commitTyping();
    return QDateEdit::eventFilter(watched, event);
}

QAbstractSpinBox::StepEnabled DateBox::stepEnabled() const
{
    StepEnabled steps = QDateEdit::stepEnabled();
    if (m_latest.isValid() && date() >= m_latest)
        steps &= ~StepUpEnabled;
    return steps;
}

void DateBox::typeDigit(QChar digit)
{
    if (!m_typing) {
        m_typing = true;
        m_section = 0;
        for (QString& s : m_sections)
            s.clear();
    }
    m_sections[m_section] += digit;
    if (m_sections[m_section].size() >= kDigits[m_section]) {
        if (m_section == 2) {
            showTyped();
            commitTyping();
            return;
        }
        ++m_section;
    }
    showTyped();
}

void DateBox::endSection()
{
    if (m_section < 2 && !m_sections[m_section].isEmpty())
        ++m_section;
    showTyped();
}

void DateBox::eraseLast()
{
    if (!m_typing) {
        // Backspace begins typing from the date held, less its last digit.
        const QString held = date().toString(kFormat);
        m_typing = true;
        m_sections[0] = held.mid(0, 2);
        m_sections[1] = held.mid(3, 2);
        m_sections[2] = held.mid(6);
        m_section = 2;
    }
    if (m_sections[m_section].isEmpty() && m_section > 0)
        --m_section;
    m_sections[m_section].chop(1);
    showTyped();
}

void DateBox::showTyped()
{
    // The spin box's own validator would read a part-typed text as a date
    // and change it: the typed text is shown without it.
    if (const QValidator* own = lineEdit()->validator())
        m_validator = own;
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setValidator(nullptr);
    lineEdit()->setText(typedText());
    lineEdit()->setCursorPosition(int(lineEdit()->text().size()));
}

void DateBox::cancelTyping()
{
    m_typing = false;
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(date().toString(kFormat));
    if (m_validator)
        lineEdit()->setValidator(m_validator);
}

bool DateBox::commitTyping()
{
    if (!m_typing)
        return true;
    const QString typed = typedText();
    m_typing = false;
    if (m_section < 2 || m_sections[0].isEmpty() || m_sections[1].isEmpty() || m_sections[2].size() != 4) {
        refuse(QStringLiteral("\"%1\" is not a whole date: type the month, the day and the year (MM/DD/YYYY).").arg(typed));
        return false;
    }
    const QDate typedDate(m_sections[2].toInt(), m_sections[0].toInt(), m_sections[1].toInt());
    const QString shown = QStringLiteral("%1/%2/%3")
                              .arg(m_sections[0].rightJustified(2, u'0'), m_sections[1].rightJustified(2, u'0'), m_sections[2]);
    if (!typedDate.isValid()) {
        refuse(QStringLiteral("%1 is not a date.").arg(shown));
        return false;
    }
    if (typedDate < minimumDate()) {
        refuse(QStringLiteral("%1 is before %2, the earliest date this box takes.").arg(shown, minimumDate().toString(kFormat)));
        return false;
    }
    if (typedDate > maximumDate() || (m_latest.isValid() && typedDate > m_latest)) {
        refuse(afterLatest(shown, m_latest.isValid() ? std::min(m_latest, maximumDate()) : maximumDate()));
        return false;
    }
    setDate(typedDate);
    cancelTyping();  // shows the date as held
    return true;
}

void DateBox::refuse(const QString& why)
{
    // The held date comes back before the message, so that nothing reads
    // the refused text meanwhile.
    m_refusing = true;
    m_typing = false;
    setDate(m_held);
    cancelTyping();
    m_refusing = false;
    MsgBox(why, MsgBoxStyle::Exclamation);
}

void DateBox::dateMoved(const QDate& date)
{
    if (m_refusing)
        return;
    if (m_latest.isValid() && date > m_latest) {
        refuse(afterLatest(date.toString(kFormat), m_latest));
        return;
    }
    m_held = date;
}

} // namespace platform::ui
