/*
 * Shows the About dialog: a header with the program icon and version, and a coloured frame holding
 * one label of credits. The credits label starts at the bottom edge of the frame, and a timer
 * moves it up by a fixed step. The company name, address and phone come from the program-wide
 * values at construction, so later changes to them do not show in an open dialog.
 */
#include "app/frmAbout.h"
#include "app/MenuPictures.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

namespace {
// The step the credits move on each tick, in twips. It is converted to pixels on every tick.
constexpr int kStepTwips = 25;
// The credits move at the pace of the system clock's tick (about 64 times a
// second): fast enough to flow, slow enough to read.
constexpr int kTickMs = 16;
} // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      fraCredits(new QFrame(this)),
      picCredits(new QLabel(fraCredits)),
      cmdOK(new QPushButton(QStringLiteral("&OK"), this)),
      Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Rehabilitation Medicine"));
    setFixedSize(430, 320);

    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(48, 48));
    auto* name = new QLabel(QStringLiteral("<b style='font-size:15pt'>Rehabilitation Medicine</b><br>Version %1.%2.%3")
                                .arg(REHABMED_VERSION_MAJOR)
                                .arg(REHABMED_VERSION_MINOR)
                                .arg(REHABMED_VERSION_PATCH),
                            this);
    auto* head = new QHBoxLayout;
    head->addWidget(icon);
    head->addWidget(name, 1);

    fraCredits->setObjectName(QStringLiteral("fraCredits"));
    fraCredits->setFrameShape(QFrame::StyledPanel);
    fraCredits->setMinimumHeight(170);
    fraCredits->setAutoFillBackground(true);
    QPalette pal = fraCredits->palette();
    pal.setColor(QPalette::Window, QColor(54, 89, 131));
    fraCredits->setPalette(pal);

    picCredits->setObjectName(QStringLiteral("picCredits"));
    picCredits->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    picCredits->setWordWrap(true);
    picCredits->setStyleSheet(QStringLiteral("color: white;"));
    const auto& v = shared::Values();
    // The company fields are HTML-escaped because the label renders rich text. A name holding "&"
    // or "<" then shows as typed instead of being read as markup.
    picCredits->setText(QStringLiteral("<p><b>Rehabilitation Medicine</b></p>"
                                       "<p>Physical, Occupational and Speech Therapy</p>"
                                       "<p>%1<br>%2<br>%3</p>"
                                       "<p><b>Charges and charge slips</b><br>Cash assessments<br>Receivables</p>"
                                       "<p><b>Therapy results</b><br>Rehab notes, medical certificates,<br>"
                                       "modalities, soft goods and gym records</p>"
                                       "<p><b>Department reports</b><br>User rights and audit trail</p>"
                                       "<p>Part of the hospital information system.</p>")
                            .arg(v.strCompanyName.toHtmlEscaped(), v.strCompanyAddress.toHtmlEscaped(),
                                 v.strPhoneNum.toHtmlEscaped()));

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(fraCredits, 1);
    layout->addLayout(buttons);

    // The layout is activated here so that fraCredits already has its final width and height. The
    // label's width and starting position below are computed from them.
    layout->activate();
    // Four pixels are left on each side: the label starts at x = 4 and is 8 narrower than the
    // frame.
    picCredits->setFixedWidth(fraCredits->width() - 8);
    // adjustSize lets the word-wrapped label take the height its text needs at the fixed width.
    // The wrap test in Timer1_Timer uses that height.
    picCredits->adjustSize();
    // The label starts at the frame's bottom edge, less one twip, so the credits rise into view
    // from below.
    picCredits->move(4, fraCredits->height() - platform::ui::twipsToPixels(1));

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTickMs);
    connect(Timer1, &QTimer::timeout, this, &frmAbout::Timer1_Timer);
    Timer1->start();
}

void frmAbout::Timer1_Timer()
{
    // The std::max keeps the step at least one pixel, so the credits still move where 25 twips
    // converts to zero pixels.
    int top = picCredits->y() - std::max(1, platform::ui::twipsToPixels(kStepTwips));
    // The label has wholly left the top once its bottom edge, top + height, is above 0. For
    // example, with a height of 300 the wrap happens at top = -301, not at -300.
    if (top + picCredits->height() < 0)
        top = fraCredits->height() - std::max(1, platform::ui::twipsToPixels(1));
    picCredits->move(picCredits->x(), top);
}

} // namespace app
