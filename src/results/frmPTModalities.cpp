/*
 * Builds the PT/OT modalities checklist of 26 boxes and connects the entry and inquiry windows to
 * the checklist procedures. The entry window searches with the Modalities search and saves in mode
 * "0", with no treatment number and no earlier ticks. The inquiry window adds a technician band to
 * the footer and reads the picked treatment into m_read through readTreatment. It saves in mode
 * "1", passing the request's Column9 and the ticks as read. LoadSavedResult and StoredResultWords
 * both read again into m_read, so a later save always goes against the latest read.
 */
#include "results/frmPTModalities.h"
#include "results/ChecklistLayout.h"
#include "his/db/Decimal.h"
#include "his/db/procedures/clinical_area/ChecklistResults.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace results {

namespace cr = his::db::clinical_area;

namespace {

std::vector<ChecklistLine> ModalitiesBoxes()
{
    // Caption i labels box index i. The array is sized by kBoxes, so the loop below takes one
    // caption for each box.
    const char* const captions[frmPTModalities::kBoxes] = {
        "ES",          "IFC",        "TNS",         "US",           "HMP",        "INFRARED",          "LASER",
        "JOBST",       "PARRAFIN",   "BALTRAINER",  "BIOFEEDBACK",  "CRYOTHERAPY", "CERVICAL TRACTION",
        "LUMBAR TRACTION", "TILT TABLE", "WHIRLPOOL", "DUMB BELLS", "ANKLE WEIGHTS", "LE BIKE", "TREADMILL",
        "X TRAINER",   "EN DYNAMIC", "POWERCAGE",   "VOCASTIM",     "ARM BIKE",   "PHONOPHORESIS"};
    std::vector<ChecklistLine> lines;
    for (int i = 0; i < frmPTModalities::kBoxes; ++i) {
        // Index 13 starts the second column. Boxes 0-12 fill the first column and 13-25 the
        // second, thirteen in each.
        if (i == 13)
            lines.push_back(nextColumn());
        lines.push_back(box(i, QString::fromLatin1(captions[i])));
    }
    return lines;
}

// A treatment of a request that orders more than one carries its number.
bool numberedTreatment(const PickedRequest& request)
{
    // The Column8 quantity is compared as a Quantity. A value of 3 gives true, so readTreatment
    // passes the Column9 number. A value of 1 gives false, so no number is passed.
    return his::db::Quantity::fromVariant(request.Column8) > his::db::Quantity::fromWhole(1);
}

} // namespace

// The public constructor gives the window's own object name. The inquiry window calls the
// protected constructor with its own name and reuses the same page.
frmPTModalities::frmPTModalities(QWidget* parent, shared::WindowRegistry& registry)
    : frmPTModalities(QStringLiteral("frmPTModalities"), registry, parent)
{
}

frmPTModalities::frmPTModalities(const QString& name, shared::WindowRegistry& registry, QWidget* parent)
    : ChecklistResultForm({name, QStringLiteral("PT/OT Modalities"), true}, registry, parent)
{
    // A single page holds every box. The boxes are registered in chkPT under the name "chkPT".
    LayOutChecklist(addResultPage(QStringLiteral("Modalities")), ModalitiesBoxes(), chkPT, QStringLiteral("chkPT"));
}

his::db::ListStatement frmPTModalities::SearchPatientRequests(const QString& text)
{
    return cr::ChecklistRequests(cr::ChecklistSearch::Modalities, text);
}

void frmPTModalities::StoreResult(his::db::Connection& conn, const PickedRequest& request, const QString& flags,
                                  const QString& user)
{
    // Mode "0" goes with an empty treatment number and no earlier ticks, so the call records a new
    // treatment instead of changing one.
    cr::spPT_SaveModalities(conn, QStringLiteral("0"), request.HospNum, request.IdNum, request.RequestNum, flags, user,
                            QString(), std::nullopt);
}

frmPTModalities_Inquiry::frmPTModalities_Inquiry(QWidget* parent, shared::WindowRegistry& registry)
    : frmPTModalities(QStringLiteral("frmPTModalities_Inquiry"), registry, parent)
{
    // A navy band shows the technician of the loaded treatment. Only the name box is read-only.
    // The code box stays editable but is not part of the save.
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("fraTechnician"));
    band->setAutoFillBackground(true);
    band->setStyleSheet(QStringLiteral("QFrame#fraTechnician { background: #000080; }"
                                       "QLineEdit { color: #c0c0c0; background: #000080; border: none;"
                                       " font-weight: bold; font-style: italic; }"));
    auto* picture = new QLabel(band);
    picture->setPixmap(QApplication::style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(24, 24));
    txtUserID = new QLineEdit(QStringLiteral("User ID"), band);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    txtUserName = new QLineEdit(QStringLiteral("Technician Name"), band);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->setReadOnly(true);
    txtUserID->setFixedWidth(90);
    txtUserName->setMinimumWidth(240);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(picture);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(txtUserID);
    texts->addWidget(txtUserName);
    row->addLayout(texts);
    footer()->addWidget(band);
}

his::db::ListStatement frmPTModalities_Inquiry::SearchPatientRequests(const QString& text)
{
    return cr::ChecklistRequests(cr::ChecklistSearch::ModalitiesInquiry, text);
}

void frmPTModalities_Inquiry::readTreatment(his::db::Connection& conn, const PickedRequest& request)
{
    // The Column9 number narrows the read only when the request orders more than one treatment.
    // Otherwise nullopt is passed.
    const std::optional<QString> number =
        numberedTreatment(request) ? std::optional<QString>(request.Column9.toString()) : std::nullopt;
    // m_read is replaced on every read. When nothing is found it is empty, and a later save passes
    // no earlier ticks.
    m_read = cr::StoredModalities(conn, request.RequestNum, number);
}

void frmPTModalities_Inquiry::LoadSavedResult(his::db::Connection& conn, const PickedRequest& request)
{
    readTreatment(conn, request);
    // When no treatment is found nothing is applied, and the boxes keep what they showed.
    if (m_read)
        ShowStoredResult();
}

void frmPTModalities_Inquiry::StoreResult(his::db::Connection& conn, const PickedRequest& request, const QString& flags,
                                          const QString& user)
{
    // Mode "1" carries the picked treatment's number and the ticks as read, so the procedure
    // writes over that treatment. With m_read empty, nullopt goes instead.
    cr::spPT_SaveModalities(conn, QStringLiteral("1"), request.HospNum, request.IdNum, request.RequestNum, flags, user,
                            request.Column9.toString(),
                            m_read ? std::optional<QString>(m_read->Modalities) : std::nullopt);
}

QString frmPTModalities_Inquiry::StoredResultWords(his::db::Connection& conn, const PickedRequest& request)
{
    // The treatment is read again instead of trusting m_read. The words then describe what is
    // stored now, and the next save compares against that read.
    readTreatment(conn, request);
    return m_read ? TypedResultWords(m_read->Modalities) : QString();
}

void frmPTModalities_Inquiry::ShowStoredResult()
{
    // With nothing read, an empty flag string is applied and both technician boxes are cleared.
    ApplyResultFlags(m_read ? m_read->Modalities : QString());
    // The technician who stored the treatment shown.
    txtUserID->setText(m_read ? m_read->UserID : QString());
    txtUserName->setText(m_read ? m_read->TechnicianName : QString());
}

} // namespace results
