#pragma once
// A date box (MM/dd/yyyy, with its calendar) that holds the date typed into
// it, or refuses it in words; never another date in its place.
//
// Typing is read as a whole: digits fill the month, the day and the year in
// turn (two, two and four digits; a "/", "-" or "." ends a shorter month or
// day early, so 1/5/2025 is taken as well as 01052025), whatever section the
// cursor stood in when typing began (a click, then digits, types a new date).
// The date is taken when its fourth year digit is typed, or on Enter or when
// the box is left. An impossible date (02/30/2025), a date not whole, or one
// outside the box's dates is told by a message and the box goes back to the
// date it held. Esc while typing puts the held date back.
//
// The latest date (setLatestDate) is the box's own limit, not the spin
// box's maximum, whose clamping would change each section as it is typed;
// the arrows and the calendar are held to it as well.
#include <QDate>
#include <QDateEdit>
#include <QString>

class QValidator;

namespace platform::ui {

class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    // No date after `latest` is taken (an invalid date: no limit).
    void setLatestDate(const QDate& latest);
    QDate latestDate() const { return m_latest; }

    // Ends a typing still under way: true when the box holds the date typed
    // (or nothing was being typed), false when it was refused and told.
    bool commitTyping();

    // The text typed so far, while typing ("" otherwise).
    QString typedText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    StepEnabled stepEnabled() const override;

private:
    void typeDigit(QChar digit);
    void endSection();
    void eraseLast();
    void showTyped();
    void cancelTyping();
    // Refuses `text` with `why`: the held date comes back.
    void refuse(const QString& why);
    void dateMoved(const QDate& date);

    const QValidator* m_validator = nullptr;  // the spin box's, set aside while typing
    QDate m_latest;
    QDate m_held;            // the date last taken
    bool m_typing = false;
    bool m_refusing = false;
    QString m_sections[3];   // month, day, year as typed
    int m_section = 0;
};

} // namespace platform::ui
