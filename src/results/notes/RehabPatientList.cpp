/*
 * Builds the shared patient-list dialog: a guidelines frame whose arrow picture blinks, a search
 * frame and a grid that selects whole rows, which subclasses place in their own layouts.
 * Subclasses supply Form_Load, cmdSearch_Click and MSHFlexPTList_DblClick. The base wires Enter in
 * the search box and the "..." button to the search, and a grid double-click or typed key to the
 * row opener. On the first show it centres itself, starts the blink and runs Form_Load; showRows
 * fills the grid for a search and reports a failed read instead of throwing.
 */
#include "results/notes/RehabPatientList.h"
#include "results/notes/NotesSupport.h"

#include "platform/data/RowSource.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace results {

namespace {

// ASCII code of Esc, as the grid's KeyPress signal reports typed keys.
constexpr int kEscape = 27;

// A pointing hand of the guidelines: lit, then dimmed.
QPixmap guidePicture(const QColor& color)
{
    // Draws a right-pointing arrow on a 32x32 transparent square: the shaft spans x 4 to 18
    // between y 12 and 20, and the head runs from (18,5) to the tip at (29,16) and back to
    // (18,27), filled in color and outlined 160% darker.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(4, 12);
    arrow.lineTo(18, 12);
    arrow.lineTo(18, 5);
    arrow.lineTo(29, 16);
    arrow.lineTo(18, 27);
    arrow.lineTo(18, 20);
    arrow.lineTo(4, 20);
    arrow.closeSubpath();
    p.setPen(QPen(color.darker(160), 1.5));
    p.setBrush(color);
    p.drawPath(arrow);
    return pm;
}

} // namespace

RehabPatientList::RehabPatientList(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Patient List"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    fraGuide = new QGroupBox(QStringLiteral("Guidelines"), this);
    fraGuide->setObjectName(QStringLiteral("fraGuide"));
    lblGuide = new QLabel(
        QStringLiteral("Type the Lastname to search then Press the <Enter> Key / click the search button"), fraGuide);
    lblGuide->setObjectName(QStringLiteral("lblGuide"));
    lblGuide->setTextFormat(Qt::PlainText);
    lblGuide->setWordWrap(true);
    Picture1 = new QLabel(fraGuide);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // Slot 0 is the amber picture shown first, and slot 1 the grey one.
    ImageList1 = {guidePicture(QColor(255, 196, 0)), guidePicture(QColor(200, 200, 200))};
    Picture1->setPixmap(ImageList1[0]);
    auto* guide = new QHBoxLayout(fraGuide);
    guide->addWidget(Picture1);
    guide->addWidget(lblGuide, 1);

    fraSearch = new QGroupBox(this);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    txtSearch = new QLineEdit(fraSearch);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    cmdSearch = new QPushButton(QStringLiteral("..."), fraSearch);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setAutoDefault(false);
    cmdSearch->setFixedWidth(36);
    auto* search = new QHBoxLayout(fraSearch);
    search->addWidget(txtSearch, 1);
    search->addWidget(cmdSearch);

    fraPT = new QGroupBox(this);
    fraPT->setObjectName(QStringLiteral("fraPT"));
    MSHFlexPTList = new platform::ui::FlexGrid(fraPT);
    MSHFlexPTList->setObjectName(QStringLiteral("MSHFlexPTList"));
    MSHFlexPTList->setSelectionByRow(true);
    (new QVBoxLayout(fraPT))->addWidget(MSHFlexPTList);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Each 500 ms tick swaps the picture, so one lit-and-dimmed cycle lasts one second.
    Timer1->setInterval(500);

    platform::ui::UpperCaseFilter::install(txtSearch);
    txtSearch->installEventFilter(this);
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(MSHFlexPTList, &platform::ui::FlexGrid::DblClick, this, [this] { MSHFlexPTList_DblClick(); });
    // Any key in the grid opens the row, as a double-click does; Esc closes
    // the list instead (keyPressEvent), opening nothing.
    MSHFlexPTList->setKeysActedOn(platform::ui::AnyTypedKey);
    connect(MSHFlexPTList, &platform::ui::FlexGrid::KeyPress, this, [this](int keyAscii, const QString&) {
        if (keyAscii != kEscape)
            MSHFlexPTList_DblClick();
    });
    connect(Timer1, &QTimer::timeout, this, &RehabPatientList::Timer1_Timer);
}

void RehabPatientList::setWidths(const QList<int>& twips)
{
    for (int c = 0; c < twips.size(); ++c)
        MSHFlexPTList->setColWidth(c, twips[c]);
}

void RehabPatientList::showRows(const std::function<std::unique_ptr<platform::RowSource>()>& read,
                                const QList<int>& twips)
{
    try {
        // read runs inside the try, so a throw from opening the source or from binding it reaches
        // the same handler; each page passes through ListDates before the grid sees it.
        MSHFlexPTList->bindRows(platform::Reshaped(read(), [](platform::RowSet& page) { ListDates(page); }));
    } catch (const std::exception& e) {
        // On failure the grid is emptied rather than left holding an earlier search's rows.
        MSHFlexPTList->clearRows();
        TellFailure(QStringLiteral("The patient list could not be read."), e);
    }
    // Widths are applied whether or not the read worked, and FitColumnsToText runs after them.
    setWidths(twips);
    MSHFlexPTList->FitColumnsToText();
}

void RehabPatientList::Timer1_Timer()
{
    // m_blink starts false, so the first tick replaces the amber picture with the grey one, the
    // next brings amber back, and so on.
    Picture1->setPixmap(m_blink ? ImageList1[0] : ImageList1[1]);
    m_blink = !m_blink;
}

void RehabPatientList::showEvent(QShowEvent* event)
{
    // Only the first show runs this, so a later show neither recentres, restarts the timer nor
    // reloads. Form_Load runs here rather than in the constructor because a virtual call there
    // would not reach the subclass.
    if (!m_loaded) {
        m_loaded = true;
        if (const QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
        Timer1->start();
        Form_Load();
    }
    QDialog::showEvent(event);
}

void RehabPatientList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool RehabPatientList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdSearch_Click();
            // Returning true consumes Enter, so neither the line edit nor the dialog also reacts
            // to it; other keys pass on.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace results
