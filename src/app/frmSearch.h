#pragma once
// frmSearch: the patient list, the department's usual way into a patient's
// chart. A child window of the main window's workspace. The user chooses
// in-patients or out-patients and narrows the list as they type a last
// name, a hospital number or an admission number; rows are coloured by
// account status. A click makes the row the current patient; a
// double-click checks the user's charging right and the patient's account
// and opens the Clinical Procedures window for the patient.
#include "charging/chart/PatientChartContext.h"
#include "shared/windows/WindowRegistry.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace platform::ui { class FlexGrid; }
namespace his::components { class PatientSearch; }

namespace app {

class frmPTMenu;

class frmSearch : public QWidget {
    Q_OBJECT
    // The hospital and admission numbers of the row last clicked.
    Q_PROPERTY(QString IdNum READ IdNum)
    Q_PROPERTY(QString HospNum READ HospNum)
public:
    explicit frmSearch(QWidget* parent = nullptr, shared::WindowRegistry& registry = shared::WindowRegistry::instance());
    ~frmSearch() override;

    // The grid's layout: headers, and widths in twips of columns 0 to 8.
    static const QString kFormatString;
    static const std::array<int, 9> kColWidths;

    // --- controls (object names as the department's developers know them)
    QGroupBox* Frame1;
    QLabel* Picture2;
    std::array<QLabel*, 3> Label1;  // 0 "Patient Searching", 1 legend red, 2 legend blue
    QGroupBox* Frame2;
    QLabel* Label2;
    std::array<QRadioButton*, 2> optPatientType;  // 0 In Patient, 1 Out Patient
    QFrame* Picture1;
    std::array<QLabel*, 2> Label6;
    std::array<QLineEdit*, 3> txtSearch;  // last name, hospital number, admission number
    std::array<QPushButton*, 2> Command1;  // 0 Search, 1 Refresh
    QLabel* lblRowLimit;  // shown when a search reached the list's row limit
    QFrame* Frame3;
    std::array<QLabel*, 5> Label7;
    QLabel* Image2;
    QFrame* Frame4;
    QLabel* lblLegend;
    QFrame* Shape1;
    QFrame* Shape2;
    QCheckBox* chkPrevious;
    std::array<QLabel*, 4> lblProcedures;
    platform::ui::FlexGrid* MSHFlexList;
    QLabel* imgSplitter;
    QFrame* picSplitter;
    QTimer* Timer1;
    std::array<QPixmap, 2> ImageList1;

    QString IdNum() const { return m_idNum; }
    QString HospNum() const { return m_hospNum; }
    // The patient the list shows chosen: the keys of the grid's current row
    // (the first row after a load, the row clicked or moved to since); both
    // empty when the list holds no patient.
    shared::Shell::ChosenPatientKeys ChosenPatient() const;
    // The user may charge (right 3), as read by the last load.
    bool blnAllowCharging() const { return m_blnAllowCharging; }
    // The splitter is being dragged.
    bool dragging() const { return m_dragging; }
    // The width of the left panel, in twips.
    int panelWidth() const { return m_panelWidth; }

    // The window's load: legend, links, toolbar, rights, the grid's layout,
    // the list. Runs when the window first shows and again at each switch
    // between in- and out-patients.
    void Form_Load();
    bool loaded() const { return m_loaded; }
    // Rebuilds the list for the search texts and the patient kind.
    void Load_PatientList();
    // Colours every row by its account status.
    void ColorPatientList();

public slots:
    void optPatientType_Click(int index);
    void txtSearch_Change(int index);
    void txtSearch_GotFocus(int index);
    void Command1_Click(int index);
    void MSHFlexList_EnterCell();
    void MSHFlexList_Click();
    void MSHFlexList_DblClick();
    void Timer1_Timer();
    // The splitter; x is the pointer's position on the strip, in twips.
    void imgSplitter_MouseDown(int x);
    void imgSplitter_MouseMove(int x);
    void imgSplitter_MouseUp(int x);
    // The links: hovering marks a link, a click on an enabled one runs it.
    void Label7_MouseMove(int index);
    void Frame3_MouseMove();
    void lblProcedures_MouseMove(int index);
    void Label7_Click(int index);
    void lblProcedures_Click(int index);
    // After a chart window: on closing, links 0 to 2 turn blue and the
    // pointer hides (the links keep answering the mouse); on the chart's
    // Exit the procedure links 0 to 2 are disabled.
    void ResetChartLinks(bool closing);
    // Right button: the main window's "Report" menu ("Receivable Entry" when
    // chkPrevious is ticked). Nothing calls it.
    void ShowListPopup(Qt::MouseButton button);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Colours rows first to last by their status, and shows the notice of
    // the list's limit once the rows read reach it.
    void colorRows(int first, int last);
    void Load_UserRights();
    void layoutControls();
    void setupGrid();
    void setLinkColor(QLabel* link, const QColor& color);
    void showLinkRights();
    frmPTMenu* mainWindow() const;
    void setToolbarButton(int index, bool enabled);
    his::components::PatientSearch* patientSearch();
    // The double-click's checks and loads; false when the patient was refused.
    bool OpenPatient();
    // The chart window of the current patient, not modal, on the page a
    // link chooses.
    void openChart(charging::chart::PatientChartContext::StartPage start, int procedureIndex = 0);

    shared::WindowRegistry& m_registry;
    QString m_idNum;
    QString m_hospNum;
    bool m_blnAllowCharging = false;
    std::array<bool, 5> m_linkRights{};
    bool m_loaded = false;
    bool m_dragging = false;
    bool m_blink = false;
    bool m_placed = false;
    int m_panelWidth = 3900;
    std::unique_ptr<his::components::PatientSearch> m_ownSearch;
    QPointer<QWidget> m_linkedChart;  // the chart window a link opened, while it is open
};

} // namespace app
