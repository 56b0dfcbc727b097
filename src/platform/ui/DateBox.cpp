#include "platform/ui/DateBox.h"

#include "platform/ui/MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextCharFormat>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

namespace platform::ui {

namespace {
const QString kFormat = QStringLiteral("MM/dd/yyyy");

bool isSeparator(const QString& t)
{
    return t.size() == 1 && QStringLiteral("/-.: ").contains(t.front());
}

// The rest of a gesture that brought a refusal: the wheel turned over a box,
// the menu a right click asks for, a press on anything but a text (a step
// button, a calendar's arrow, a list) changes nothing. It lasts until the
// gesture ends (a button released, the wheel or the menu eaten, a key) or
// the event loop turns.
class SpentGesture : public QObject {
public:
    // `wheeled`: what a wheel eaten does (the keyboard taken back).
    static void begin(std::function<void()> wheeled)
    {
        if (s_current)
            return;
        s_current = new SpentGesture;
        s_current->m_wheeled = std::move(wheeled);
        QCoreApplication::instance()->installEventFilter(s_current);
        QTimer::singleShot(0, s_current, &SpentGesture::end);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::Wheel:
            // The wheel took the keyboard to the field under it as it
            // turned; it goes back where the refusal left it.
            if (m_wheeled)
                m_wheeled();
            end();
            return true;
        case QEvent::ContextMenu:
            end();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A click on a text says where the keyboard goes, nothing more.
            return !qobject_cast<QLineEdit*>(watched);
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
            end();
            return false;
        default:
            return false;
        }
    }

private:
    void end()
    {
        if (s_current != this)
            return;
        s_current = nullptr;
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }
    static inline SpentGesture* s_current = nullptr;
    std::function<void()> m_wheeled;
};
} // namespace

DateTyping::DateTyping(QDateTimeEdit& box, QLineEdit& edit, StepsTaken stepEnabled)
    : QObject(&box), m_box(box), m_edit(edit), m_keys(box.displayFormat()), m_stepEnabled(std::move(stepEnabled))
{
    valueSet();
    m_keys.hold(box.dateTime());
    edit.installEventFilter(this);
    box.installEventFilter(this);
    connect(&box, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& moved) { this->moved(moved); });
}

void DateTyping::setNoDateAfterToday()
{
    m_noneAfterToday = true;
    if (m_box.calendarPopup())
        if (QCalendarWidget* calendar = m_box.calendarWidget()) {
            calendar->installEventFilter(this);
            connect(calendar, &QCalendarWidget::currentPageChanged, this, [this] { greyLaterDays(); });
        }
}

QDate DateTyping::latestDate() const { return m_noneAfterToday ? QDate::currentDate() : QDate(); }

DateKeys::Limits DateTyping::limits() const
{
    DateKeys::Limits limits;
    limits.earliest = m_box.minimumDateTime();
    limits.latest = m_box.maximumDateTime();
    limits.latestDay = latestDate();
    limits.spec = m_box.timeSpec();
    return limits;
}

void DateTyping::sync()
{
    if (m_keys.typing())
        return;
    m_keys.setFormat(m_box.displayFormat());
    // What the box shows now is what a refusal brings back, however the box
    // came to show it (the window may have set it without a word).
    m_keys.hold(m_box.dateTime());
}

bool DateTyping::wholeSelected() const
{
    return m_edit.hasSelectedText() && m_edit.selectedText() == m_edit.text();
}

bool DateTyping::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_edit) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return !m_box.isReadOnly() && clicked(*static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            // (X11's middle button pastes the text selected elsewhere: read as a paste.)
            return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
        default:
            return false;
        }
    }
    if (watched != &m_box) {
        if (event->type() == QEvent::Show)
            holdCalendar();
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        return key(static_cast<QKeyEvent*>(event));
    case QEvent::ContextMenu:
        showMenu(*static_cast<QContextMenuEvent*>(event));
        return true;
    case QEvent::Wheel: {
        // The wheel steps the part the arrows step, the typing taken first.
        if (m_box.isReadOnly() || static_cast<QWheelEvent*>(event)->angleDelta().y() == 0)
            break;
        const QScopedValueRollback gesture(m_inGesture, true);
        if (!readyToStep())
            return true;
        break;
    }
    case QEvent::MouseButtonPress: {
        // A press on the box beside its text: on a step button, unless the
        // box drops down a calendar there. The button steps the part the
        // arrows step.
        if (m_box.isReadOnly() || m_box.calendarPopup() || m_box.buttonSymbols() == QAbstractSpinBox::NoButtons
            || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        const QScopedValueRollback gesture(m_inGesture, true);
        if (!readyToStep())
            return true;
        break;
    }
    case QEvent::FocusIn: {
        // A box entered by the keyboard or set in focus by the window is
        // typed anew, its whole text selected. A click says where the
        // typing goes as it arrives, before or after the focus (after it
        // when the click is what makes the window active again, as after a
        // message), and a window or a calendar coming back leaves the user
        // where they were.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (m_returning)
            break;
        if (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && !m_keys.typing()) {
            m_keys.enter();
            m_clickedAt = -1;
        }
        if (reason == Qt::ActiveWindowFocusReason && m_clickedAt >= 0)
            // The spin box selects its first part as the window comes back:
            // the cursor goes back to where the click put it.
            QMetaObject::invokeMethod(this, &DateTyping::showClicked, Qt::QueuedConnection);
        else if (!m_keys.typing() && m_keys.whole())
            // The spin box selects a part as it takes the focus: the whole,
            // which is the user's, is shown selected. (A click on the text
            // makes a part the user's first; a press the box does not take,
            // the rest of a gesture that brought a refusal, leaves the whole.)
            QMetaObject::invokeMethod(
                this, [this] { if (m_box.hasFocus() && !m_keys.typing() && m_keys.whole()) m_edit.selectAll(); },
                Qt::QueuedConnection);
        // The spin box writes its value over the text as it takes the
        // focus; a typing that waited is shown again.
        if (m_keys.typing())
            QMetaObject::invokeMethod(this, &DateTyping::showPending, Qt::QueuedConnection);
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_clickedAt = -1;
        if (!m_keys.typing())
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
        // refusal leaves the keyboard in the field clicked (or turned the
        // wheel over), and the rest of that gesture changes nothing.
        const bool byMouse = reason == Qt::MouseFocusReason;
        m_leftFor = byMouse ? QApplication::focusWidget() : nullptr;
        const QScopedValueRollback gesture(m_inGesture, byMouse);
        commit();
        m_leftFor = nullptr;
        break;
    }
    case QEvent::Hide:
        // The window closes (or the page turns): a half-typed date goes.
        if (m_keys.typing()) {
            m_keys.cancel();
            showHeld();
        }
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

int DateTyping::partClicked(const QPoint& at) const
{
    const int position = m_edit.cursorPositionAt(at);
    return m_keys.typing() ? m_keys.partAt(position) : partAt(position);
}

bool DateTyping::clicked(const QMouseEvent& event)
{
    if (event.button() == Qt::MiddleButton) {
        // X11's paste of the text selected elsewhere.
        if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard->supportsSelection()) {
            sync();
            paste(clipboard->text(QClipboard::Selection));
        }
        return true;
    }
    // A click (either button) ends the typing; the part clicked is the
    // user's, taken where the click falls, as it falls, in the text shown:
    // a focus that arrives after it (the window made active again by the
    // click) does not move it.
    const int part = partClicked(event.position().toPoint());
    const bool wasTyping = m_keys.typing();
    if (wasTyping) {
        const QScopedValueRollback gesture(m_inGesture, true);
        commit();
    }
    sync();
    m_keys.click(part);
    if (!wasTyping) {
        m_clickedAt = m_edit.cursorPositionAt(event.position().toPoint());
        // The text box puts its cursor where a left click falls; a right
        // click there too, unless it falls on the text selected, which the
        // menu's Cut and Copy then take, as in every text box.
        const bool onSelection = m_edit.hasSelectedText() && m_clickedAt >= m_edit.selectionStart()
            && m_clickedAt <= m_edit.selectionEnd();
        if (event.button() == Qt::RightButton && !onSelection)
            m_edit.setCursorPosition(m_clickedAt);
        return false;
    }
    // The text changed under the click: the cursor goes into the part clicked.
    selectPart(part);
    m_edit.deselect();
    m_clickedAt = m_edit.cursorPosition();
    return true;
}

bool DateTyping::key(QKeyEvent* event)
{
    if (m_box.isReadOnly())
        return false;
    sync();
    const auto done = [event] {
        event->accept();
        return true;
    };
    if (event->matches(QKeySequence::Paste)) {
        paste(QGuiApplication::clipboard()->text());
        return done();
    }
    if (event->matches(QKeySequence::Cut)) {
        cut();
        return done();
    }
    // The keys with which a text box deletes act as the box's Delete.
    if (event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfLine)
        || event->matches(QKeySequence::DeleteCompleteLine) || event->key() == Qt::Key_Delete) {
        m_keys.erase(wholeSelected());
        showTyped();
        return done();
    }
    if (event->matches(QKeySequence::SelectAll)) {
        m_keys.selectWhole();
        m_clickedAt = -1;
        return false;  // the text box selects it
    }
    const QString t = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && t.size() == 1 && t.front() >= u'0' && t.front() <= u'9') {
        show(m_keys.digit(t.front(), wholeSelected(), limits()));
        return done();
    }
    if (plain && isSeparator(t)) {
        if (m_keys.separator(t.front()))
            showTyped();
        return done();
    }
    if (plain && m_keys.shows(DateKeys::HalfDay) && t.size() == 1 && (t.front().toUpper() == u'A' || t.front().toUpper() == u'P')) {
        show(m_keys.letter(t.front(), wholeSelected(), limits()));
        return done();
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        m_keys.backspace(wholeSelected());
        showTyped();
        return done();
    case Qt::Key_Escape:
        if (!m_keys.typing())
            return false;
        m_keys.cancel();
        showHeld();
        return done();
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        // The typing is taken; the user moves to the part before or after,
        // the first or the last. With Shift the text box selects as it does.
        if (!commit())
            return done();
        if (event->modifiers() & Qt::ShiftModifier)
            return false;
        m_keys.move(event->key() == Qt::Key_Left    ? DateKeys::Before
                    : event->key() == Qt::Key_Right ? DateKeys::After
                    : event->key() == Qt::Key_Home  ? DateKeys::First
                                                    : DateKeys::Last);
        m_clickedAt = -1;
        selectPart(m_keys.part());
        return done();
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // One step a press (ten for Page Up and Page Down), a repeat of the
        // key held down too: the spin box's own would step twice at a repeat
        // the platform flags. None where the box takes no step that way.
        if (readyToStep()) {
            const int key = event->key();
            const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp;
            const int by = key == Qt::Key_PageUp || key == Qt::Key_PageDown ? 10 : 1;
            if (m_stepEnabled() & (up ? QAbstractSpinBox::StepUpEnabled : QAbstractSpinBox::StepDownEnabled))
                m_box.stepBy(up ? by : -by);
        }
        return done();
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!commit())
            return done();
        // The typing is taken (the window told of the change, if it was
        // one). The spin box's own Enter would tell the window of a change
        // again, whether or not there was one: it is done here without it,
        // and the key goes on to the window (its default button).
        showHeld();
        emit m_box.editingFinished();
        emit m_edit.returnPressed();
        event->ignore();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return commit() ? false : done();
    default:
        // No other character is typed into the box (Ctrl+A and the like
        // are the box's own).
        if (plain && !t.isEmpty() && t.front().isPrint())
            return done();
        return false;
    }
}

int DateTyping::partOf(QDateTimeEdit::Section section)
{
    switch (section) {
    case QDateTimeEdit::MonthSection:
        return DateKeys::Month;
    case QDateTimeEdit::DaySection:
        return DateKeys::Day;
    case QDateTimeEdit::YearSection:
        return DateKeys::Year;
    case QDateTimeEdit::HourSection:
        return DateKeys::Hour;
    case QDateTimeEdit::MinuteSection:
        return DateKeys::Minute;
    case QDateTimeEdit::SecondSection:
    case QDateTimeEdit::MSecSection:
        return DateKeys::Second;
    case QDateTimeEdit::AmPmSection:
        return DateKeys::HalfDay;
    default:
        return DateKeys::kParts;
    }
}

int DateTyping::partAt(int position) const
{
    // The box's sections stand in its text in their order: the part is the
    // last that begins at or before the position (one just after a part's
    // end, or past the last part, is that part).
    const QString text = m_edit.text();
    int part = m_keys.firstPart();
    qsizetype from = 0;
    for (int i = 0; i < m_box.sectionCount(); ++i) {
        const QDateTimeEdit::Section section = m_box.sectionAt(i);
        const QString shown = m_box.sectionText(section);
        const qsizetype at = text.indexOf(shown, from);
        if (at < 0 || at > position)
            break;
        if (const int p = partOf(section); p < DateKeys::kParts)
            part = p;
        from = at + shown.size();
    }
    return part;
}

int DateTyping::sectionOf(int part) const
{
    for (int i = 0; i < m_box.sectionCount(); ++i)
        if (partOf(m_box.sectionAt(i)) == part)
            return i;
    return -1;
}

void DateTyping::selectPart(int part)
{
    if (const int i = sectionOf(part); i >= 0) {
        m_box.setCurrentSectionIndex(i);
        m_box.setSelectedSection(m_box.sectionAt(i));
    }
}

bool DateTyping::show(const DateKeys::Outcome& outcome)
{
    switch (outcome.kind) {
    case DateKeys::Outcome::Going:
        showTyped();
        return true;
    case DateKeys::Outcome::Taken:
        m_box.setDateTime(outcome.value);
        showHeld();
        return true;
    case DateKeys::Outcome::Refused:
        refuse(outcome.why);
        return false;
    }
    return true;
}

void DateTyping::showTyped()
{
    if (!m_keys.typing()) {
        showHeld();
        return;
    }
    // The spin box's own validator would read a part-typed text as a date
    // and change it: the typed text is shown without it.
    if (const QValidator* own = m_edit.validator())
        m_validator = own;
    const QSignalBlocker quiet(&m_edit);
    m_edit.setValidator(nullptr);
    m_edit.setText(m_keys.typedText());
    m_edit.setCursorPosition(m_keys.cursor());
}

void DateTyping::showHeld()
{
    {
        const QSignalBlocker quiet(&m_edit);
        const QString shown = m_box.locale().toString(m_box.dateTime(), m_box.displayFormat());
        m_edit.setText(shown);
        if (m_validator)
            m_edit.setValidator(m_validator);
        forgetTyped(shown);
    }
    // The part the user is in is selected (the whole when the whole is
    // theirs): what is typed next replaces it.
    if (m_keys.whole()) {
        m_edit.selectAll();
        m_clickedAt = -1;
    } else
        selectPart(m_keys.part());
}

void DateTyping::forgetTyped(QString shown)
{
    // The value set again, unchanged (no one is told), clears what the spin
    // box read; its validator reads the text shown now.
    m_box.setDateTime(m_box.dateTime());
    int at = 0;
    if (const QValidator* own = m_edit.validator())
        own->validate(shown, at);
}

void DateTyping::showClicked()
{
    if (!m_keys.typing() && m_clickedAt >= 0 && m_box.hasFocus())
        m_edit.setCursorPosition(m_clickedAt);
}

void DateTyping::showPending()
{
    if (m_keys.typing() && m_edit.text() != typedText())
        showTyped();
}

bool DateTyping::readyToStep()
{
    if (!commit())
        return false;
    // The spin box steps its current section: the user's part is made it,
    // and the typing that follows goes into the part stepped.
    const int part = m_keys.part();
    if (const int i = sectionOf(part); i >= 0)
        m_box.setCurrentSectionIndex(i);
    m_keys.click(part);
    m_clickedAt = -1;
    return true;
}

void DateTyping::paste(const QString& text)
{
    // Read as if typed over the whole text, with the same checks; a text
    // that is not the box's own form is refused in words.
    if (!text.trimmed().isEmpty())
        show(m_keys.paste(text, limits()));
}

void DateTyping::cut()
{
    if (!m_edit.hasSelectedText())
        return;
    m_edit.copy();
    m_keys.erase(wholeSelected());
    showTyped();
}

void DateTyping::showMenu(const QContextMenuEvent& event)
{
    // The spin box's own menu would cut, delete and paste through its text
    // box, past the reader. Each entry of this one, named as in a text box's
    // menu, presses the box's own key for it.
    auto* menu = new QMenu(&m_box);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !m_box.isReadOnly();
    const bool selected = m_edit.hasSelectedText();
    const bool pasteable = !QGuiApplication::clipboard()->text().trimmed().isEmpty();
    const auto add = [&](const QString& name, QKeyCombination key, bool named, bool enabled) {
        const QString text = named ? name + u'\t' + QKeySequence(key).toString(QKeySequence::NativeText) : name;
        menu->addAction(text, this, [this, key] { press(key); })->setEnabled(enabled);
    };
    add(QLineEdit::tr("Cu&t"), QKeySequence(QKeySequence::Cut)[0], true, editable && selected);
    add(QLineEdit::tr("&Copy"), QKeySequence(QKeySequence::Copy)[0], true, selected);
    add(QLineEdit::tr("&Paste"), QKeySequence(QKeySequence::Paste)[0], true, editable && pasteable);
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

bool DateTyping::commit()
{
    if (!m_keys.typing())
        return true;
    return show(m_keys.finish(limits()));
}

void DateTyping::refuse(const QString& why)
{
    // What the box held comes back before the message, so that nothing
    // reads the refused text meanwhile. A typing leaves the value as it was
    // (it only shows the text typed), and the box tells no one of a change;
    // a date set past the latest is set back.
    m_refusing = true;
    const QDateTime held = m_keys.value();
    if (m_box.dateTime() != held)
        m_box.setDateTime(held);
    showHeld();
    m_refusing = false;
    const QPointer<QWidget> clicked = m_leftFor;
    MsgBox(why, MsgBoxStyle::Exclamation);
    // The box keeps the keyboard, its text selected, so that it can be typed
    // again at once (a window the message covered is not always made active
    // again when it closes); but a box left by a click on another field
    // leaves the keyboard there, where the click put it.
    const auto keepKeyboard = [this, box = QPointer<QDateTimeEdit>(&m_box)] {
        if (!box)
            return;
        const QScopedValueRollback returning(m_returning, true);
        m_box.setFocus(Qt::OtherFocusReason);
        showHeld();
    };
    if (m_inGesture)
        SpentGesture::begin(keepKeyboard);
    if (QWidget* window = m_box.window(); window && window->isVisible()) {
        window->activateWindow();
        if (clicked && clicked != &m_box && clicked->isVisible() && clicked->isEnabled())
            clicked->setFocus(Qt::MouseFocusReason);
        else
            keepKeyboard();
    }
}

void DateTyping::moved(const QDateTime& moved)
{
    if (m_refusing)
        return;
    // Set by another hand (the calendar, the window): a typing under way goes.
    if (m_keys.typing()) {
        m_keys.cancel();
        showHeld();
    }
    if (const QDate latest = latestDate(); latest.isValid() && moved.date() > latest) {
        refuse(DateKeys::afterToday(moved.date(), latest));
        return;
    }
    m_keys.hold(m_box.dateTime());
}

QDateTime DateTyping::shownOnly(const QDateTime& set) const
{
    const QString format = m_box.displayFormat();
    const Qt::TimeSpec spec = m_box.timeSpec();
    const QDateTime earliest = m_box.minimumDateTime(), latest = m_box.maximumDateTime();
    QDateTime held = DateKeys::shownOnly(format, set, spec);
    if (held < earliest)
        held = DateKeys::shownOnly(format, earliest, spec, DateKeys::Up);
    // (A range too narrow to hold a value the box shows: left as it is.)
    return held.isValid() && held >= earliest && held <= latest ? held : set;
}

QDateTime DateTyping::readBack(const QDateTime& read) const
{
    return DateKeys::named(shownOnly(read), m_box.dateTime());
}

void DateTyping::valueSet()
{
    // (The value being set again here asks for its text too.)
    if (m_keeping)
        return;
    const QDateTime set = m_box.dateTime();
    const QDateTime held = shownOnly(set);
    if (held == set && held.timeSpec() == set.timeSpec())
        return;
    // Set again as the box shows it; no one is told of a change they could
    // not see (the setter that set it tells of what the text shows, if that
    // changed).
    const QScopedValueRollback keeping(m_keeping, true);
    const QSignalBlocker quiet(&m_box);
    m_box.setDateTime(held);
}

void DateTyping::holdCalendar()
{
    // The spin box sets its calendar's range to its own as the calendar
    // opens; the latest day the box takes is held here, quietly (the
    // calendar would otherwise tell the box of a date it moved to).
    const QDate latest = latestDate();
    QCalendarWidget* calendar = m_box.calendarWidget();
    if (!latest.isValid() || !calendar)
        return;
    {
        const QSignalBlocker quiet(calendar);
        calendar->setMaximumDate(std::min(latest, m_box.maximumDate()));
    }
    greyLaterDays();
}

void DateTyping::greyLaterDays()
{
    // The calendar takes no day after its latest, but draws those days and
    // its next-month arrow like the others: they are drawn as not offered.
    QCalendarWidget* calendar = m_box.calendarWidget();
    if (!m_noneAfterToday || !calendar)
        return;
    const QDate latest = calendar->maximumDate();
    const QDate page(calendar->yearShown(), calendar->monthShown(), 1);
    QTextCharFormat notOffered;
    notOffered.setForeground(calendar->palette().brush(QPalette::Disabled, QPalette::Text));
    calendar->setDateTextFormat(QDate(), QTextCharFormat());  // (the page before: cleared)
    // The page shows up to six weeks, from the week before its first day.
    for (QDate day = std::max(page.addDays(-7), latest.addDays(1)); day <= page.addDays(6 * 7); day = day.addDays(1))
        calendar->setDateTextFormat(day, notOffered);
    if (auto* next = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
        next->setEnabled(page.addMonths(1) <= latest);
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
    m_typing = new DateTyping(*this, *lineEdit(), [this] { return stepEnabled(); });
}

QString DateBox::textFromDateTime(const QDateTime& dateTime) const
{
    if (!m_typing)
        return QDateEdit::textFromDateTime(dateTime);
    m_typing->valueSet();
    return QDateEdit::textFromDateTime(m_typing->shownOnly(dateTime));
}

QDateTime DateBox::dateTimeFromText(const QString& text) const
{
    const QDateTime read = QDateEdit::dateTimeFromText(text);
    return m_typing && read.isValid() ? m_typing->readBack(read) : read;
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
    // Set as the box shows it: a box of a month holds the first of it.
    setDateTime(m_typing->shownOnly(after.startOfDay()));
}

bool DateBox::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

namespace {
bool showsADate(const QString& format) { return format.contains(u'd') || format.contains(u'M') || format.contains(u'y'); }
} // namespace

// A box of a time alone is made as a QTimeEdit is: its time of day in UTC.
DateTimeBox::DateTimeBox(const QString& format, QWidget* parent)
    : QDateTimeEdit(showsADate(format) ? QVariant(QDate(2000, 1, 1).startOfDay()) : QVariant(QTime(0, 0)),
                    showsADate(format) ? QMetaType::QDateTime : QMetaType::QTime, parent)
{
    setDisplayFormat(format);
    if (showsADate(format))
        setCalendarPopup(true);
    m_typing = new DateTyping(*this, *lineEdit(), [this] { return stepEnabled(); });
}

void DateTimeBox::stepBy(int steps)
{
    const Section section = currentSection();
    const bool ofTheDate = section == DaySection || section == MonthSection || section == YearSection;
    if (!ofTheDate || timeSpec() != Qt::LocalTime || !(displayedSections() & TimeSections_Mask)) {
        QDateTimeEdit::stepBy(steps);
        return;
    }
    // The spin box would move a time the clock skips on the day reached past
    // the gap, and keep it so on the days after: the step is taken on the
    // side, and the day reached keeps the time shown, or is passed over.
    const QDateTime before = dateTime();
    QDateTime after = before;
    {
        const QSignalBlocker quiet(this);
        for (int passed = 0; passed < 3; ++passed) {
            const QDate from = date();
            QDateTimeEdit::stepBy(steps);
            if (date() == from)
                break;  // at the end of the range
            const QDateTime reached(date(), before.time(), Qt::LocalTime);
            if (reached.isValid()) {
                after = reached;
                break;
            }
        }
        setDateTime(before);
    }
    setDateTime(after);
}

bool DateTimeBox::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

QString DateTimeBox::textFromDateTime(const QDateTime& dateTime) const
{
    if (!m_typing)
        return QDateTimeEdit::textFromDateTime(dateTime);
    m_typing->valueSet();
    return QDateTimeEdit::textFromDateTime(m_typing->shownOnly(dateTime));
}

QDateTime DateTimeBox::dateTimeFromText(const QString& text) const
{
    const QDateTime read = QDateTimeEdit::dateTimeFromText(text);
    return m_typing && read.isValid() ? m_typing->readBack(read) : read;
}

} // namespace platform::ui
