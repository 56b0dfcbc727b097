/*
 * Lays out the soft goods checklist over two pages and connects both windows to the soft goods
 * procedures. A pick reads the stored flag string into m_read and applies it. StoredResultWords
 * reads it again. Every save passes m_read, so a single procedure call covers both a first save
 * and a change. The inquiry window differs only in the request search it uses.
 */
#include "results/frmSoftGoods.h"
#include "results/ChecklistLayout.h"
#include "his/db/procedures/clinical_area/ChecklistResults.h"

namespace results {

namespace cr = his::db::clinical_area;

namespace {

// The boxes of the two pages, in their index order.
std::vector<ChecklistLine> ScreenOne()
{
    // Each sized line takes five indices in a row, while box takes one. Below Knee - Open Toe
    // covers 3-7, and the last garment covers 28-32, just before box 33.
    return {heading(QStringLiteral("Compression Garment")),
            box(0, QStringLiteral("Elastic Bandage 4\"")),
            box(1, QStringLiteral("Stockinette/yard")),
            box(2, QStringLiteral("Venosan")),
            sized(3, QStringLiteral("Below Knee - Open Toe"), 1),
            sized(8, QStringLiteral("Below Knee - Close Toe"), 1),
            sized(13, QStringLiteral("Mid Thigh - Open Toe"), 1),
            sized(18, QStringLiteral("Mid Thigh - Close Toe"), 1),
            sized(23, QStringLiteral("Thigh High - Open Toe"), 1),
            sized(28, QStringLiteral("Thigh High - Close Toe"), 1),
            nextColumn(),
            heading(QStringLiteral("Modalities")),
            box(33, QStringLiteral("ES/TENS/FES")),
            box(34, QStringLiteral("Gloves and Electrodes")),
            box(35, QStringLiteral("Head Halter Traction")),
            box(36, QStringLiteral("Pedal Restorator")),
            box(37, QStringLiteral("Techni Ice"))};
}

std::vector<ChecklistLine> ScreenTwo()
{
    // Screen two goes on from 38. sized(106) covers 106-110, which ends the 111 indices counted by
    // kBoxes.
    return {heading(QStringLiteral("Orthosis")),
            box(38, QStringLiteral("Ankle")),
            sized(39, QStringLiteral("Right"), 1),
            sized(44, QStringLiteral("Left"), 1),
            box(49, QStringLiteral("Arm Sling")),
            sized(50, QStringLiteral("Blue"), 1),
            sized(55, QStringLiteral("Economy"), 1),
            sized(60, QStringLiteral("Cervical Foam Collar")),
            sized(65, QStringLiteral("Fold - Over Finger Splint")),
            nextColumn(),
            heading(QString()),
            sized(70, QStringLiteral("Gait Belt")),
            sized(75, QStringLiteral("Heel Spur")),
            box(80, QStringLiteral("Kinesio Tape")),
            box(81, QStringLiteral("Roll"), 1),
            box(82, QStringLiteral("Per Block"), 1),
            sized(83, QStringLiteral("Knee Immobilizer")),
            box(88, QStringLiteral("Knee Support")),
            sized(89, QStringLiteral("Lumbo Sacral Support")),
            nextColumn(),
            heading(QString()),
            sized(94, QStringLiteral("Pelvic Belt")),
            box(99, QStringLiteral("Quick Wrap")),
            box(100, QStringLiteral("Splint Fabrication")),
            sized(101, QStringLiteral("Wrist Splint - Skeletal")),
            sized(106, QStringLiteral("Wrist Splint Brace - Elastic"))};
}

} // namespace

frmSoftGoods::frmSoftGoods(QWidget* parent, shared::WindowRegistry& registry)
    : frmSoftGoods(QStringLiteral("frmSoftGoods"), registry, parent)
{
}

frmSoftGoods::frmSoftGoods(const QString& name, shared::WindowRegistry& registry, QWidget* parent)
    : ChecklistResultForm({name, QStringLiteral("Soft Goods"), false}, registry, parent)
{
    // Both pages register into the one chkPT under the same name, so their indices must not
    // overlap.
    LayOutChecklist(addResultPage(QStringLiteral("Screen 1")), ScreenOne(), chkPT, QStringLiteral("chkPT"));
    LayOutChecklist(addResultPage(QStringLiteral("Screen 2")), ScreenTwo(), chkPT, QStringLiteral("chkPT"));
}

his::db::ListStatement frmSoftGoods::SearchPatientRequests(const QString& text)
{
    return cr::ChecklistRequests(cr::ChecklistSearch::SoftGoods, text);
}

void frmSoftGoods::LoadSavedResult(his::db::Connection& conn, const PickedRequest& request)
{
    // m_read is replaced on every pick. A request with nothing stored leaves it empty, and the
    // boxes stay as they were.
    m_read = cr::StoredSoftGoods(conn, request.RequestNum);
    if (m_read)
        ApplyResultFlags(*m_read);
}

void frmSoftGoods::StoreResult(his::db::Connection& conn, const PickedRequest& request, const QString& flags,
                               const QString& user)
{
    // An empty m_read marks a first save. A filled one gives the flags the change is made against.
    cr::spPT_SaveSoftGoods(conn, request.HospNum, request.IdNum, request.RequestNum, flags, user, m_read);
}

QString frmSoftGoods::StoredResultWords(his::db::Connection& conn, const PickedRequest& request)
{
    // The result is read again, so the words and the next save both match what is stored now.
    m_read = cr::StoredSoftGoods(conn, request.RequestNum);
    return m_read ? TypedResultWords(*m_read) : QString();
}

// With nothing read, an empty flag string is applied.
void frmSoftGoods::ShowStoredResult() { ApplyResultFlags(m_read.value_or(QString())); }

frmSoftGoods_Inquiry::frmSoftGoods_Inquiry(QWidget* parent, shared::WindowRegistry& registry)
    : frmSoftGoods(QStringLiteral("frmSoftGoods_Inquiry"), registry, parent)
{
}

his::db::ListStatement frmSoftGoods_Inquiry::SearchPatientRequests(const QString& text)
{
    return cr::ChecklistRequests(cr::ChecklistSearch::SoftGoodsInquiry, text);
}

} // namespace results
