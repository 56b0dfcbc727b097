#include "platform/ui/DateBox.h"

#include "platform/ui/MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>

namespace platform::ui {

namespace {
const QString kFormat = QStringLiteral("MM/dd/yyyy");
constexpr int kDigits[6] = {2, 2, 4, 2, 2, 2};  // month, day, year, hour, minutes, seconds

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
// Why a date after the latest is refused; `today`: the latest is today's date.
QString afterLatest(const QString& shown, const QDate& latest, bool today)
{
    return today
        ? QStringLiteral("%1 is after today (%2): a date up to today, please.").arg(shown, latest.toString(kFormat))
        : QStringLiteral("%1 is after %2, the latest date this box takes.").arg(shown, latest.toString(kFormat));
}
} // namespace

DateTyping::DateTyping(QDateTimeEdit& box, QLineEdit& edit) : QObject(&box), m_box(box), m_edit(edit)
{
    readFormat();
    m_held = box.dateTime();
    edit.installEventFilter(this);
    box.installEventFilter(this);
    connect(&box, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& moved) { this->moved(moved); });
}

void DateTyping::readFormat()
{
    const QString format = m_box.displayFormat();
    m_has[Month] = format.contains(u'M');
    m_has[Day] = format.contains(u'd');
    m_has[Year] = format.contains(u'y');
    m_has[Hour] = format.contains(u'h', Qt::CaseInsensitive);
    m_has[Minute] = format.contains(u'm');
    m_has[Second] = format.contains(u's');
    m_has[HalfDay] = format.contains(QLatin1String("ap"), Qt::CaseInsensitive);
}

int DateTyping::next(int part) const
{
    for (int p = part + 1; p < kParts; ++p)
        if (m_has[p])
            return p;
    return kParts;
}

int DateTyping::previous(int part) const
{
    for (int p = part - 1; p >= 0; --p)
        if (m_has[p])
            return p;
    return part;
}

QString DateTyping::composed(int* cursor) const
{
    // The part being typed and every other that holds something: those
    // before it as typed or held, those after it as the box holds them.
    QString text;
    for (int p = Month; p < kParts; ++p) {
        if (!m_has[p] || (p != m_at && m_sections[p].isEmpty()))
            continue;
        if (p != next(-1))
            text += p == Day || p == Year ? u'/' : p == Minute || p == Second ? u':' : u' ';
        if (p == m_at && m_kept[p])
            *cursor = int(text.size());
        text += m_sections[p];
        if (p == m_at && !m_kept[p])
            *cursor = int(text.size());
    }
    return text;
}

QString DateTyping::typedText() const
{
    int cursor = 0;
    return m_typing ? composed(&cursor) : QString();
}

bool DateTyping::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_edit) {
        // A click ends the typing; the next digit goes into the part clicked.
        // The part is taken where the click falls, as it falls: a focus that
        // arrives after it (the window made active again by the click) and
        // the spin box's notion of its current section do not move it.
        if (event->type() == QEvent::MouseButtonPress) {
            if (m_typing)
                commit();
            readFormat();
            m_clickedAt = m_edit.cursorPositionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            m_into = partAt(m_clickedAt);
            m_lastPart = kParts;
        }
        return false;
    }
    if (watched != &m_box)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return key(static_cast<QKeyEvent*>(event));
    case QEvent::ContextMenu:
        showMenu(*static_cast<QContextMenuEvent*>(event));
        return true;
    case QEvent::Wheel:
        // The wheel steps the part the arrows step (the spin box's current
        // section, which readyToStep makes it), the typing taken first.
        if (!m_box.isReadOnly() && static_cast<QWheelEvent*>(event)->angleDelta().y() != 0 && !readyToStep())
            return true;
        break;
    case QEvent::MouseButtonPress:
        // A press on the box beside its text: on a step button, unless the
        // box drops down a calendar there. The button steps the part the
        // arrows step.
        if (!m_box.isReadOnly() && !m_box.calendarPopup() && m_box.buttonSymbols() != QAbstractSpinBox::NoButtons
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !readyToStep())
            return true;
        break;
    case QEvent::FocusIn:
        // A box entered by the keyboard or set in focus by the window is
        // typed anew from its first part. A click says where the typing goes
        // as it arrives, before or after the focus (after it when the click
        // is what makes the window active again, as after a message), and a
        // window or a calendar coming back leaves the typing where it was.
        if (const auto reason = static_cast<QFocusEvent*>(event)->reason();
            reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            m_into = kAnew;
            m_lastPart = kParts;
        } else if (reason == Qt::ActiveWindowFocusReason && m_into >= 0)
            // The spin box selects its first part as the window comes back:
            // the cursor goes back to where the click put it.
            QMetaObject::invokeMethod(this, &DateTyping::showClicked, Qt::QueuedConnection);
        // The spin box writes its value over the text as it takes the
        // focus; a typing that waited is shown again.
        if (m_typing)
            QMetaObject::invokeMethod(this, &DateTyping::showPending, Qt::QueuedConnection);
        break;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A box left for another field is typed anew when it is entered
        // again (unless a click then says where); the window or a calendar
        // taking the keyboard for a while changes nothing.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            m_into = kAnew;
            m_lastPart = kParts;
        }
        if (!m_typing)
            break;
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
            || leftForAButton(static_cast<QFocusEvent*>(event))) {
            // The typing waits: for the window to come back, for the
            // calendar, or for the button clicked (a save finishes it, a
            // cancel drops it).
            QMetaObject::invokeMethod(this, &DateTyping::showPending, Qt::QueuedConnection);
            break;
        }
        // Left for another field: the typing is taken there and then. A
        // refusal leaves the keyboard in the field clicked, if it was a click.
        m_leftFor = reason == Qt::MouseFocusReason ? QApplication::focusWidget() : nullptr;
        commit();
        m_leftFor = nullptr;
        break;
    }
    case QEvent::Hide:
        // The window closes (or the page turns): a half-typed date goes.
        if (m_typing)
            cancel();
        break;
    default:
        break;
    }
    return false;
}

bool DateTyping::leftForAButton(const QFocusEvent* event) const
{
    // At a focus change the application's focus is already the new widget.
    return event->reason() == Qt::MouseFocusReason && qobject_cast<QAbstractButton*>(QApplication::focusWidget());
}

bool DateTyping::key(QKeyEvent* event)
{
    if (m_box.isReadOnly())
        return false;
    if (!m_typing)
        readFormat();
    // The box takes what is typed, key by key: a text pasted would be read
    // by the spin box, which makes of it a date no one typed. The keys with
    // which a text box cuts or deletes act as the box's Delete.
    if (event->matches(QKeySequence::Paste)) {
        event->accept();
        return true;
    }
    if (event->matches(QKeySequence::Cut)) {
        cut();
        event->accept();
        return true;
    }
    if (event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfLine)
        || event->matches(QKeySequence::DeleteCompleteLine)) {
        erasePart();
        event->accept();
        return true;
    }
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
    if (plain && m_has[HalfDay] && t.size() == 1 && (t.front().toUpper() == u'A' || t.front().toUpper() == u'P')) {
        typeHalfDay(t.front().toUpper());
        event->accept();
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        eraseBack();
        event->accept();
        return true;
    case Qt::Key_Delete:
        erasePart();
        event->accept();
        return true;
    case Qt::Key_Escape:
        if (m_typing) {
            cancel();
            event->accept();
            return true;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        // The cursor moves to a part, as a click puts it there.
        if (!commit()) {
            event->accept();
            return true;
        }
        m_into = kAtCursor;
        m_lastPart = kParts;
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!readyToStep()) {
            event->accept();
            return true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!commit()) {
            event->accept();
            return true;
        }
        break;
    default:
        // No other character is typed into the box (Ctrl+A and the like
        // are the box's own).
        if (plain && !t.isEmpty() && t.front().isPrint()) {
            event->accept();
            return true;
        }
        break;
    }
    return false;
}

int DateTyping::partOf(QDateTimeEdit::Section section)
{
    switch (section) {
    case QDateTimeEdit::MonthSection:
        return Month;
    case QDateTimeEdit::DaySection:
        return Day;
    case QDateTimeEdit::YearSection:
        return Year;
    case QDateTimeEdit::HourSection:
        return Hour;
    case QDateTimeEdit::MinuteSection:
        return Minute;
    case QDateTimeEdit::SecondSection:
    case QDateTimeEdit::MSecSection:
        return Second;
    case QDateTimeEdit::AmPmSection:
        return HalfDay;
    default:
        return kParts;
    }
}

int DateTyping::partAt(int position) const
{
    // The box's sections stand in its text in their order: the part is the
    // last that begins at or before the position (one just after a part's
    // end, or past the last part, is that part).
    const QString text = m_edit.text();
    int part = next(-1);
    qsizetype from = 0;
    for (int i = 0; i < m_box.sectionCount(); ++i) {
        const QDateTimeEdit::Section section = m_box.sectionAt(i);
        const QString shown = m_box.sectionText(section);
        const qsizetype at = text.indexOf(shown, from);
        if (at < 0 || at > position)
            break;
        if (const int p = partOf(section); p < kParts)
            part = p;
        from = at + shown.size();
    }
    return part;
}

int DateTyping::partAtCursor() const
{
    return partAt(m_edit.hasSelectedText() ? m_edit.selectionStart() : m_edit.cursorPosition());
}

int DateTyping::partActedOn() const
{
    const int part = m_lastPart < kParts ? m_lastPart : m_into >= 0 ? m_into : partAtCursor();
    return part < kParts && m_has[part] ? part : next(-1);
}

bool DateTyping::wholeSelected() const
{
    return m_edit.hasSelectedText() && m_edit.selectedText() == m_edit.text();
}

bool DateTyping::startOverSelected()
{
    if (!wholeSelected())
        return false;
    beginFromHeld(next(-1));
    return true;
}

QDate DateTyping::latestDate() const { return m_noneAfterToday ? QDate::currentDate() : QDate(); }

bool DateTyping::cursorInTime() const { return partAtCursor() >= Hour; }

void DateTyping::begin()
{
    const int into = m_into == kAtCursor ? partAtCursor() : m_into;
    if (into >= 0 && into < kParts && m_has[into]) {
        // Into the part clicked (or moved to); the others keep what the box holds.
        beginFromHeld(kParts);
        m_at = into;
        return;
    }
    // Anew: the time from its hour when the cursor stood in it, the date
    // held staying; else the box from its first part.
    beginFromHeld(hasDate() && hasTime() && cursorInTime() ? Hour : next(-1));
}

void DateTyping::beginFromHeld(int from)
{
    m_typing = true;
    // What the box shows now is what a refusal brings back, however the box
    // came to show it (the window may have set it without a word).
    const QDateTime held = shownOnly(m_box.dateTime());
    m_held = held;
    const int hour = held.time().hour();
    m_sections[Month] = twoDigits(held.date().month());
    m_sections[Day] = twoDigits(held.date().day());
    m_sections[Year] = QString::number(held.date().year());
    m_sections[Hour] = twoDigits(m_has[HalfDay] ? (hour + 11) % 12 + 1 : hour);
    m_sections[Minute] = twoDigits(held.time().minute());
    m_sections[Second] = twoDigits(held.time().second());
    m_sections[HalfDay] = hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    for (int p = 0; p < kParts; ++p) {
        m_kept[p] = p < from && m_has[p];
        if (!m_kept[p])
            m_sections[p].clear();  // typed anew, or not shown: a part the box does not show holds none
    }
    m_at = std::min(from, int(HalfDay));
}

bool DateTyping::whole(int part) const
{
    if (!m_has[part] || m_kept[part])
        return true;
    const QString& typed = m_sections[part];
    switch (part) {
    case Month:
    case Day:
    case Hour:
        // Fewer digits when a separator ended the part (the typing went on past it).
        return typed.size() == kDigits[part] || (!typed.isEmpty() && m_at > part);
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

bool DateTyping::timeTyped() const
{
    return std::any_of(m_sections + Hour, m_sections + kParts, [](const QString& s) { return !s.isEmpty(); });
}

void DateTyping::typeDigit(QChar digit)
{
    if (!startOverSelected() && !m_typing)
        begin();
    if (m_at >= HalfDay)
        return;  // only A or P is left to type
    if (m_kept[m_at])
        clearPart(m_at);  // the part held is replaced
    m_sections[m_at] += digit;
    m_lastPart = m_at;
    if (m_sections[m_at].size() >= kDigits[m_at]) {
        // The typing is taken at its last digit; a date that cannot be taken
        // is told at once, before a time is typed to it.
        const int following = next(m_at);
        const bool whole = following >= HalfDay && !m_has[HalfDay];
        if (whole || (m_at == Year && hasTime() && !dateFault().isEmpty())) {
            showTyped();
            commit();
            return;
        }
        m_at = following;
    }
    showTyped();
}

void DateTyping::endSection(bool dateSeparator)
{
    const bool ends = dateSeparator ? m_at == Month || m_at == Day : m_at >= Hour && m_at <= Second;
    // A separator ends a part typed into; one still holding the box's value
    // (reached as the part before it filled) waits for its digits.
    if (ends && !m_kept[m_at] && !m_sections[m_at].isEmpty())
        m_at = next(m_at);
    showTyped();
}

void DateTyping::typeHalfDay(QChar letter)
{
    if (wholeSelected()) {
        if (hasDate())
            return;  // a letter begins no date: the text stays as it is
        beginFromHeld(next(-1));  // typed over the whole time
    } else if (!m_typing)
        beginFromHeld(HalfDay);  // AM or PM of the time held
    else if (m_at < Hour)
        return;
    // A or P ends the time typed: the parts it passes over that still hold
    // the box's value hold none ("8:30 AM" is 08:30:00).
    for (int p = m_at; p < HalfDay; ++p)
        if (m_kept[p])
            clearPart(p);
    m_sections[HalfDay] = letter + QStringLiteral("M");
    m_kept[HalfDay] = false;
    m_at = HalfDay;
    m_lastPart = HalfDay;
    showTyped();
    commit();
}

void DateTyping::clearPart(int part)
{
    m_kept[part] = false;
    m_sections[part].clear();
}

void DateTyping::beginClearing(int part)
{
    beginFromHeld(kParts);
    m_at = part;
    clearPart(part);
}

void DateTyping::eraseBack()
{
    if (startOverSelected()) {
        // The whole text selected goes.
    } else if (!m_typing) {
        beginClearing(partActedOn());
    } else {
        // Back to the part typed before when nothing is typed into this one
        // (the typing ran on into a part that still holds the box's value,
        // or this one is cleared already).
        int part = m_at;
        if (m_kept[part] || m_sections[part].isEmpty())
            part = previous(part);
        if (m_kept[part])
            clearPart(part);
        else
            m_sections[part].chop(1);
        m_at = part;
    }
    m_lastPart = m_at;
    showTyped();
}

void DateTyping::erasePart()
{
    if (startOverSelected()) {
        // The whole text selected goes.
    } else if (!m_typing)
        beginClearing(partActedOn());
    else
        clearPart(m_at);
    m_lastPart = m_at;
    showTyped();
}

void DateTyping::cut()
{
    if (!m_edit.hasSelectedText())
        return;
    m_edit.copy();
    erasePart();
}

bool DateTyping::readyToStep()
{
    if (!commit())
        return false;
    // The spin box steps its current section: the part acted on is made it,
    // the cursor in it, and the typing that follows goes into it.
    const int part = partActedOn();
    for (int i = 0; i < m_box.sectionCount(); ++i)
        if (partOf(m_box.sectionAt(i)) == part) {
            m_box.setCurrentSectionIndex(i);
            break;
        }
    m_into = part;
    m_clickedAt = m_edit.cursorPosition();
    m_lastPart = kParts;
    return true;
}

void DateTyping::showMenu(const QContextMenuEvent& event)
{
    // The spin box's own menu would cut, delete and paste through its text
    // box, past the reader. Each entry of this one, named as in a text box's
    // menu, presses the box's own key for it; nothing is pasted.
    auto* menu = new QMenu(&m_box);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !m_box.isReadOnly();
    const bool selected = m_edit.hasSelectedText();
    const auto add = [&](const QString& name, QKeyCombination key, bool named, bool enabled) {
        const QString text = named ? name + u'\t' + QKeySequence(key).toString(QKeySequence::NativeText) : name;
        menu->addAction(text, this, [this, key] { press(key); })->setEnabled(enabled);
    };
    add(QLineEdit::tr("Cu&t"), QKeySequence(QKeySequence::Cut)[0], true, editable && selected);
    add(QLineEdit::tr("&Copy"), QKeySequence(QKeySequence::Copy)[0], true, selected);
    add(QLineEdit::tr("&Paste"), QKeySequence(QKeySequence::Paste)[0], true, false);
    add(QLineEdit::tr("Delete"), Qt::Key_Delete, false, editable);
    menu->addSeparator();
    add(QAbstractSpinBox::tr("&Select All"), QKeySequence(QKeySequence::SelectAll)[0], true, true);
    menu->addSeparator();
    add(QAbstractSpinBox::tr("&Step up"), Qt::Key_Up, false, editable);
    add(QAbstractSpinBox::tr("Step &down"), Qt::Key_Down, false, editable);
    menu->popup(event.reason() == QContextMenuEvent::Mouse ? event.globalPos()
                                                           : m_box.mapToGlobal(QPoint(m_box.width() / 2, m_box.height() / 2)));
}

void DateTyping::press(QKeyCombination key)
{
    QKeyEvent down(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    QCoreApplication::sendEvent(&m_box, &down);
    QKeyEvent up(QEvent::KeyRelease, key.key(), key.keyboardModifiers());
    QCoreApplication::sendEvent(&m_box, &up);
}

void DateTyping::showTyped()
{
    // The spin box's own validator would read a part-typed text as a date
    // and change it: the typed text is shown without it.
    if (const QValidator* own = m_edit.validator())
        m_validator = own;
    const QSignalBlocker quiet(&m_edit);
    m_edit.setValidator(nullptr);
    int cursor = 0;
    m_edit.setText(composed(&cursor));
    m_edit.setCursorPosition(cursor);
}

void DateTyping::showClicked()
{
    if (!m_typing && m_into >= 0 && m_box.hasFocus())
        m_edit.setCursorPosition(m_clickedAt);
}

void DateTyping::showPending()
{
    if (m_typing && m_edit.text() != typedText())
        showTyped();
}

void DateTyping::cancel()
{
    m_typing = false;
    m_into = kAnew;
    {
        const QSignalBlocker quiet(&m_edit);
        m_edit.setText(m_box.locale().toString(m_box.dateTime(), m_box.displayFormat()));
        if (m_validator)
            m_edit.setValidator(m_validator);
    }
    // The cursor stands at the first part, where a typing that follows
    // begins; the spin box hears of it, so that no section it held before
    // the text was set stays its current one.
    m_edit.setCursorPosition(0);
}

QString DateTyping::dateShown() const
{
    QString shown = twoDigits(m_sections[Month]);
    if (m_has[Day])
        shown += u'/' + twoDigits(m_sections[Day]);
    return shown + u'/' + m_sections[Year];
}

QString DateTyping::timeShown() const
{
    QString shown = twoDigits(m_sections[Hour]) + u':' + twoDigits(m_sections[Minute]);
    if (m_has[Second])
        shown += u':' + twoDigits(m_sections[Second]);
    if (!m_sections[HalfDay].isEmpty())
        shown += u' ' + m_sections[HalfDay];
    return shown;
}

QString DateTyping::dateFault() const
{
    const QDate typed(m_sections[Year].toInt(), m_sections[Month].toInt(), m_has[Day] ? m_sections[Day].toInt() : 1);
    const QString shown = dateShown();
    if (!typed.isValid())
        return QStringLiteral("%1 is not a date.").arg(shown);
    if (typed < m_box.minimumDate())
        return QStringLiteral("%1 is before %2, the earliest date this box takes.").arg(shown, m_box.minimumDate().toString(kFormat));
    const QDate latest = latestDate();
    if (typed > m_box.maximumDate() || (latest.isValid() && typed > latest)) {
        const bool today = latest.isValid() && latest <= m_box.maximumDate();
        return afterLatest(shown, today ? latest : m_box.maximumDate(), today);
    }
    return {};
}

bool DateTyping::commit()
{
    if (!m_typing) {
        // What the window reads next is what the box shows, also of a value
        // the window set without a word.
        keepShownOnly();
        return true;
    }
    const QString typed = typedText().trimmed();  // (an AM/PM cleared leaves a blank)
    m_typing = false;
    QDate date = m_box.date();
    if (hasDate()) {
        if (!whole(Month) || !whole(Day) || !whole(Year)) {
            refuse(m_has[Day] ? QStringLiteral("\"%1\" is not a whole date: type the month, the day and the year (MM/DD/YYYY).").arg(typed)
                              : QStringLiteral("\"%1\" is not a whole month: type the month and the year (MM/YYYY).").arg(typed));
            return false;
        }
        if (const QString why = dateFault(); !why.isEmpty()) {
            refuse(why);
            return false;
        }
        date = QDate(m_sections[Year].toInt(), m_sections[Month].toInt(), m_has[Day] ? m_sections[Day].toInt() : 1);
        if (!hasTime() || !timeTyped()) {
            m_box.setDate(date);  // the time held stays
            cancel();             // shows the date as held
            return true;
        }
    }
    if (!whole(Hour) || !whole(Minute) || !whole(Second)) {
        refuse(QStringLiteral("\"%1\" is not a whole time: type the hour and the minutes (hh:mm).").arg(typed));
        return false;
    }
    if (!whole(HalfDay)) {
        refuse(QStringLiteral("\"%1\" is not a whole time: type A or P for AM or PM.").arg(typed));
        return false;
    }
    const QString shown = hasDate() ? dateShown() + u' ' + timeShown() : timeShown();
    const QString& halfDay = m_sections[HalfDay];
    int hour = m_sections[Hour].toInt();
    const int minute = m_sections[Minute].toInt();
    const int second = m_sections[Second].toInt();
    const bool fits = minute < 60 && second < 60 && (halfDay.isEmpty() ? hour < 24 : hour >= 1 && hour <= 12);
    if (!halfDay.isEmpty())
        hour = hour % 12 + (halfDay == QLatin1String("PM") ? 12 : 0);
    if (!fits) {
        refuse(QStringLiteral("%1 is not a time of day.").arg(shown));
        return false;
    }
    // The box's own clock: a box of a time alone keeps UTC, which skips no
    // time of day; the others keep the workstation's.
    const QDateTime at(date, QTime(hour, minute, second), m_box.timeSpec());
    if (!at.isValid()) {
        refuse(QStringLiteral("%1 is not on this workstation's clock: the clocks skip that hour as daylight saving time begins.")
                   .arg(shown));
        return false;
    }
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
    // A typing leaves the value as it was (it only shows the text typed):
    // the box tells no one of a change when it differs from what it held in
    // the parts it does not show alone.
    if (shownOnly(m_box.dateTime()) == m_held)
        keepShownOnly();
    else
        m_box.setDateTime(m_held);
    cancel();
    m_lastPart = kParts;  // the box is as entered anew, its text selected
    m_refusing = false;
    const QPointer<QWidget> clicked = m_leftFor;
    MsgBox(why, MsgBoxStyle::Exclamation);
    // The box keeps the keyboard, its date selected, so that the date can be
    // typed again at once (a window the message covered is not always made
    // active again when it closes); but a box left by a click on another
    // field leaves the keyboard there, where the click put it.
    if (QWidget* window = m_box.window(); window && window->isVisible()) {
        window->activateWindow();
        if (clicked && clicked != &m_box && clicked->isVisible() && clicked->isEnabled())
            clicked->setFocus(Qt::MouseFocusReason);
        else {
            m_box.setFocus(Qt::OtherFocusReason);
            m_box.selectAll();
        }
    }
}

void DateTyping::moved(const QDateTime& moved)
{
    if (m_refusing)
        return;
    // Set by another hand (the calendar, the window): a typing under way goes.
    if (m_typing)
        cancel();
    if (const QDate latest = latestDate(); latest.isValid() && moved.date() > latest) {
        refuse(afterLatest(moved.date().toString(kFormat), latest, true));
        return;
    }
    keepShownOnly();
    m_held = m_box.dateTime();
}

QDateTime DateTyping::shownOnly(const QDateTime& at) const
{
    if (!hasTime()) {
        // A date alone: the first moment of its day (of its month in a box
        // of a month). A box of neither shows nothing to go by.
        if (!hasDate())
            return at;
        const QDate date = at.date();
        return (m_has[Day] ? date : QDate(date.year(), date.month(), 1)).startOfDay(m_box.timeSpec());
    }
    const QTime time = at.time();
    QDate date = at.date();
    if (hasDate() && !m_has[Day])
        date = QDate(date.year(), date.month(), 1);
    const QDateTime shown(date, QTime(time.hour(), m_has[Minute] ? time.minute() : 0, m_has[Second] ? time.second() : 0),
                          m_box.timeSpec());
    return shown.isValid() ? shown : at;
}

void DateTyping::keepShownOnly()
{
    readFormat();
    const QDateTime held = m_box.dateTime();
    const QDateTime shown = shownOnly(held);
    if (shown == held)
        return;
    // The text stays as it is: only what it does not show changes, and no
    // one is told of a change they could not see.
    const QSignalBlocker quiet(&m_box);
    m_box.setDateTime(shown);
}

bool FinishTyping(QWidget& within)
{
    for (DateTyping* typing : within.findChildren<DateTyping*>())
        if (!typing->commit())
            return false;
    return true;
}

namespace {
class EmptyMaskFromStart : public QObject {
public:
    explicit EmptyMaskFromStart(QLineEdit& edit) : QObject(&edit) { edit.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* edit = static_cast<QLineEdit*>(watched);
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        const QString held = edit->text();
        if (typed.size() == 1 && typed.front().isDigit()
            && std::none_of(held.begin(), held.end(), [](QChar c) { return c.isDigit(); }))
            edit->setCursorPosition(0);
        return false;
    }
};
} // namespace

void TypeEmptyMaskFromStart(QLineEdit& masked) { new EmptyMaskFromStart(masked); }

DateBox::DateBox(QWidget* parent) : QDateEdit(parent)
{
    // The workstation's clock, as the other boxes of a date keep: a date and
    // time set into the box shows its date on this clock (QDateEdit keeps
    // UTC, where an evening west of Greenwich is the next day). The range and
    // the date held stay as they were.
    const QDate earliest = minimumDate(), latest = maximumDate(), held = date();
    setTimeSpec(Qt::LocalTime);
    setDateTimeRange(earliest.startOfDay(), latest.endOfDay());
    setDateTime(held.startOfDay());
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

void DateBox::stepBy(int steps)
{
    // The step is taken on the side, and what it gives is held to the
    // latest date before the box shows it.
    const QDate before = date();
    QDate after;
    {
        const QSignalBlocker quiet(this);
        QDateEdit::stepBy(steps);
        after = date();
        setDate(before);
    }
    if (const QDate latest = latestDate(); latest.isValid() && after > latest)
        after = std::max(before, latest);
    setDate(after);
}

bool DateBox::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

DateTimeBox::DateTimeBox(const QString& format, QWidget* parent) : QDateTimeEdit(parent)
{
    setDisplayFormat(format);
    setCalendarPopup(true);
    m_typing = new DateTyping(*this, *lineEdit());
}

bool DateTimeBox::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

TimeBox::TimeBox(const QString& format, QWidget* parent) : QTimeEdit(parent)
{
    setDisplayFormat(format);
    m_typing = new DateTyping(*this, *lineEdit());
}

bool TimeBox::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

} // namespace platform::ui
