/*
 * Offers a physical therapist through an editable combo box, filled from the database's PT
 * therapists. Each entry is shown as the non-blank names joined by spaces, then ", " and the title
 * when one is given. Typed text is capped by the logbook's Therapist column. Key hooks on both the
 * combo and its line edit route each key through cboTechnician_KeyDown. Any key but Up or Down
 * locks the frame and makes the text read-only. From then on the hooks swallow all other keys, so
 * only stepping through the list changes the choice. Therapist() returns whatever the combo shows.
 */
#include "charging/panel/TherapistFrame.h"
#include "charging/panel/ChargeServices.h"
#include "charging/panel/ControlHook.h"
#include "his/components/ColumnLimit.h"
#include "his/db/procedures/clinical_area/Therapists.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace charging::panel {

TherapistFrame::TherapistFrame(ChargeServices& services) : QGroupBox(QStringLiteral("Physical Therapist")), m_services(services)
{
    setObjectName(QStringLiteral("fraTechnician"));
    cboTechnician = new QComboBox(this);
    cboTechnician->setObjectName(QStringLiteral("cboTechnician"));
    cboTechnician->setEditable(true);
    cboTechnician->setInsertPolicy(QComboBox::NoInsert);
    // Every therapist's entry fits the column (names of 40, title of 20).
    his::components::LimitToColumn(*cboTechnician->lineEdit(), QStringLiteral("clinical_area.tbptlogbook"),
                                   QStringLiteral("Therapist"));
    (new QHBoxLayout(this))->addWidget(cboTechnician);
    // The handler runs before the lock test, so the key that sets the lock is already dropped.
    auto key = [this](int& k, int qtKey) {
        cboTechnician_KeyDown(qtKey);
        // Up and Down choose another therapist; any other key (the one that
        // locks the combo included) changes nothing.
        if (m_locked && qtKey != Qt::Key_Up && qtKey != Qt::Key_Down)
            k = -1;
    };
    // Hooking the line edit as well catches keys whichever of the two has focus.
    new ControlHook(this, cboTechnician, key);
    if (cboTechnician->lineEdit())
        new ControlHook(this, cboTechnician->lineEdit(), key);
}

void TherapistFrame::LoadTechnicians()
{
    // Clearing first means repeated loads never duplicate entries.
    cboTechnician->clear();
    for (const auto& t : his::db::clinical_area::PTTherapists(m_services.connection()))
        cboTechnician->addItem(TherapistEntry(t.FirstName, t.MiddleName, t.LastName, t.Title));
}

// Blank parts are skipped and parts are trimmed. For example, ("A", " ", "B", "") gives "A B", and
// adding the title "T" gives "A B, T".
QString TherapistFrame::TherapistEntry(const QString& firstName, const QString& middleName, const QString& lastName,
                                       const QString& title)
{
    QStringList names;
    for (const QString& part : {firstName, middleName, lastName})
        if (!part.trimmed().isEmpty())
            names << part.trimmed();
    QString entry = names.join(u' ');
    if (!title.trimmed().isEmpty())
        entry += QStringLiteral(", ") + title.trimmed();
    return entry;
}

void TherapistFrame::cboTechnician_KeyDown(int keyCode)
{
    if (keyCode == Qt::Key_Up || keyCode == Qt::Key_Down)
        return;
    // Nothing shown here clears m_locked; once set it holds for the frame's life.
    m_locked = true;
    if (QLineEdit* edit = cboTechnician->lineEdit())
        edit->setReadOnly(true);
}

// Returns the combo's text, which may be typed text rather than one of the loaded entries.
QString TherapistFrame::Therapist() const
{
    return cboTechnician->currentText();
}

} // namespace charging::panel
