#pragma once
// The management lists of the rehab notes: the codes to choose from
// (mshflexExam, frame "Choose Management  Here") and the codes posted on the
// note (MSHFlexPosted, frame "Management Posted"), with the move buttons
// ">" and "<" between them. One component for both notes windows; each
// window places (or hides) the frames.
//
// Each list is a three-column grid (a 1-twip fixed column, "CODE",
// "DESCRIPTION") that never has fewer than two rows: an empty list is its
// header and one blank row. At most ten codes are posted.
#include "platform/data/RowSet.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>

class QGroupBox;
class QPushButton;
class QWidget;

namespace platform::ui { class FlexGrid; }

namespace results {

class ManagementLists : public QObject {
    Q_OBJECT
public:
    // The most codes a note takes.
    static constexpr int MaxPosted = 10;

    // The controls are made as children of `parent`.
    explicit ManagementLists(QWidget* parent);

    QGroupBox* fraExam;
    platform::ui::FlexGrid* mshflexExam;
    QGroupBox* fraExamMade;
    platform::ui::FlexGrid* MSHFlexPosted;
    std::array<QPushButton*, 2> cmdOption{};  // 0 ">" choices to posted, 1 "<" posted to choices

    // Where "<" reads the codes not yet posted on the request (the
    // window's own request); unset, the choices are left as they are.
    using ChoicesOfRequest = std::function<platform::RowSet()>;
    void setChoicesOfRequest(ChoicesOfRequest read) { m_choicesOfRequest = std::move(read); }

    // Clears a list and lays it out: header and one blank row, the column
    // widths and the header texts. The lists are fitted to their texts
    // whenever they change.
    static void LayOut(platform::ui::FlexGrid& grid);
    // Lays a list out and fills it with rows of a code and a description.
    static void Fill(platform::ui::FlexGrid& grid, platform::RowSet rows);

    // The choices become `choices`; the posted list is emptied.
    void Reset(platform::RowSet choices);
    // Both lists at once, as the note's request has them.
    void Load(platform::RowSet choices, platform::RowSet posted);

    // ">": the current choice goes to the end of the posted list. Refused
    // with a message when ten codes are posted.
    void MoveToPosted();
    // "<": the current posted code comes off; the choices are read again.
    void MoveToChoices();

    // The posted codes in order, at most ten (blank rows give "").
    std::array<QString, MaxPosted> PostedCodes() const;
    // True when no code is posted (the posted list is its blank row).
    bool NothingPosted() const;
    // The codes of a list, in order, blank rows left out.
    static QStringList Codes(const platform::ui::FlexGrid& grid);

public slots:
    void cmdOption_Click(int index);

private:
    ChoicesOfRequest m_choicesOfRequest;
};

} // namespace results
