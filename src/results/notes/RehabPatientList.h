#pragma once
// The frame the result-entry list (frmResultEntry) and the PT patient list
// (frmPTList) share, both captioned "Patient List": the guidelines with
// their blinking picture, the search box with its "..." button and the
// grid of requests. Typed letters go in capitals; Enter in the search box
// or "..." searches; a double-click or any key in the grid but Esc opens the
// current row. Esc, from the grid or the search box, closes the list.
#include <QDialog>
#include <QPixmap>
#include <array>
#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace platform { class RowSource; }
namespace platform::ui { class FlexGrid; }

namespace results {

class RehabPatientList : public QDialog {
    Q_OBJECT
public:
    QGroupBox* fraGuide;
    QLabel* lblGuide;
    QLabel* Picture1;
    QGroupBox* fraSearch;
    QLineEdit* txtSearch;
    QPushButton* cmdSearch;
    QGroupBox* fraPT;
    platform::ui::FlexGrid* MSHFlexPTList;
    QTimer* Timer1;
    // ImageList1: the two pictures of the blink.
    std::array<QPixmap, 2> ImageList1;

    bool loaded() const { return m_loaded; }

public slots:
    virtual void Form_Load() = 0;
    virtual void cmdSearch_Click() = 0;
    // Opens the current row (double-click, any key in the grid).
    virtual void MSHFlexPTList_DblClick() = 0;
    void Timer1_Timer();

protected:
    explicit RehabPatientList(QWidget* parent);
    // Sets the grid's column widths (twips), from column 0.
    void setWidths(const QList<int>& twips);
    // Binds the rows `read` gives (their dates as the lists show them), read
    // as the grid shows them, and sets the widths; a read that fails leaves
    // no row and is told.
    void showRows(const std::function<std::unique_ptr<platform::RowSource>()>& read, const QList<int>& twips);

    void showEvent(QShowEvent* event) override;
    // Esc closes the list, as the close box (or "&Close") does.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_blink = false;
    bool m_loaded = false;
};

} // namespace results
