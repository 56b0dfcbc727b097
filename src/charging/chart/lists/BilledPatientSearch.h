#pragma once
// The search of billed patients: a search line ("Last Name" / "Admission #"
// and the text, upper-cased as typed; Enter searches, Down goes to the
// list), the list of the billed patients the search procedure returns, and
// the "Current Registration Only" box. The kind and the box do not change
// the search: the procedure gets the text alone. Windows that start from a
// billed patient embed it with their own procedure and column widths.
#include "platform/data/RowSet.h"

#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace his::db { class Connection; }
namespace platform::ui { class FlexGrid; }

namespace charging::chart {

struct BilledPatientRow {
    QString HospNum, IdNum, LastName, FirstName, MiddleName, Room, Status, Sex, BirthDate, Age, Company;
};

class BilledPatientSearch : public QWidget {
    Q_OBJECT
public:
    using Procedure = std::function<platform::RowSet(his::db::Connection&, const QString&)>;
    // Widths of columns 1, 2 and 6 (Hosp. #, Adm. #, Room #), in twips.
    struct Widths {
        int HospNum = 900, IdNum = 1000, Room = 800;
    };
    BilledPatientSearch(his::db::Connection* connection, Procedure procedure, Widths widths, QWidget* parent = nullptr);

    QComboBox* cmbSearch;
    QLineEdit* txtSearch;
    QGroupBox* fraPatients;  // "Patient List"
    platform::ui::FlexGrid* grdTable;
    QCheckBox* chkCurrent;

    // Runs the search with the box's text and binds the list; true when it
    // found a patient.
    bool SearchBilledPatients();
    // Lays out the list's twenty columns.
    void FormatPatientGrid();
    // The patient of a list row; nullopt for a row without a patient.
    std::optional<BilledPatientRow> patientAt(int row) const;

signals:
    // The list was laid out again (a window disables its action here).
    void formatted();
    // Double-click on the list.
    void chosen(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The widths of columns 0 to 8 (the others are hidden), in twips.
    std::array<int, 9> namedWidths() const;

    his::db::Connection* m_connection;
    Procedure m_procedure;
    Widths m_widths;
};

} // namespace charging::chart
