/*
 * Shows the patient list inside the main window's workspace: a left panel with three search boxes,
 * Search and Refresh buttons, chart links and a legend, next to a grid that reads its rows from
 * the database a page at a time. Form_Load runs on the first show and again on each change of
 * patient kind. It reads the user's rights, which decide the chart links and whether charging may
 * open, and then fills the grid. Moving in the grid writes the chosen patient's keys into the
 * shared program values, which the chart windows and the main window read. Opening a patient
 * checks the account, looks up the admission or visit and makes that patient current. A splitter
 * bar resizes the panel, and a timer blinks the title picture until the window closes.
 */
#include "app/frmSearch.h"
#include "his/components/ColumnLimit.h"
#include "app/PatientContext.h"
#include "app/PatientListChecks.h"
#include "app/frmPTMenu.h"
#include "charging/chart/frmFinal.h"
#include "his/components/CurrentUser.h"
#include "his/components/KeyPress.h"
#include "his/components/PatientSearch.h"
#include "his/db/Connection.h"
#include "his/db/ListPages.h"
#include "his/db/procedures/clinical_area/PatientLists.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormatString.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"
#include "shared/rehab/clsRehabilitation.h"
#include "shared/rights/SavedUserRights.h"
#include "shared/userlog/clsPatient.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

namespace app {

using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
using platform::ui::twipsRect;
using platform::ui::twipsToPixels;
using platform::ui::pixelsToTwips;
using shared::Values;

// Nine columns separated by '|': a blank first column, then the six columns the query fills, then
// PWD ID and Senior ID. listHeaders takes the header texts from this string, so the grid and the
// reshaped pages share one set of names.
const QString frmSearch::kFormatString = QStringLiteral(
    "<        |<Hospital #|<Admission #|< Patient Name                    |<Admission Date     |<Billing Date      "
    "|<Status     |<PWD ID |<Senior ID");
// One width in twips per format column. The blank first column is 1 twip wide. Status (column 6)
// is 0, so it is never seen, but colorRows still reads it to choose the row colour.
const std::array<int, 9> frmSearch::kColWidths = {1, 1300, 1300, 3500, 1800, 1800, 0, 1500, 1500};

namespace {

const QString kTitle = QStringLiteral("Message");
const QString kNoRecord = QStringLiteral("There Are No Record To Be Selected...");
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kLightBlue(197, 226, 254);
const QColor kWhite(255, 255, 255);
const QColor kSplitterGrey(128, 128, 128);

// Design sizes and places, in twips.
constexpr int kFrameHeight = 495;
constexpr int kLeft = 20;
constexpr int kStripWidth = 150;
constexpr int kSplitterMargin = 500;
// The tops of the five links inside Frame3. Label7_MouseMove uses the same values to line the red
// pointer up with the hovered link.
const int kLinkTops[5] = {240, 780, 1320, 1860, 2340};

// Builds control-array names such as "Label7(3)". Load_UserRights compares these object names with
// the controls the saved rights enable.
QString arrayName(const char* name, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index); }

// A date of the list: "MM/dd/yyyy hh:mm". Dates come from SQLite as ISO text,
// from PostgreSQL as date-times; the text is cut into place without parsing,
// a date-time's fields written as digits, one string each.
QVariant listDate(const QVariant& v)
{
    // A null date stays an empty cell rather than becoming text.
    if (v.isNull())
        return {};
    // The output is always 16 characters, "MM/dd/yyyy hh:mm". Both paths below write straight into
    // this buffer through `o`.
    QString out(16, Qt::Uninitialized);
    QChar* o = out.data();
    if (v.typeId() == QMetaType::QString) {
        const QString& s = *static_cast<const QString*>(v.constData());
        // ISO text "yyyy-MM-dd?hh:mm..." is rearranged by position: characters 5-6 give the month,
        // 8-9 the day, 0-3 the year, and 11-15 "hh:mm". Text shorter than 16 characters, or
        // without dashes at 4 and 7, goes on to the date-time path.
        if (s.size() >= 16 && s[4] == u'-' && s[7] == u'-') {
            const QChar* i = s.constData();
            const QChar text[16] = {i[5], i[6], u'/', i[8], i[9], u'/', i[0], i[1],
                                    i[2], i[3], u' ', i[11], i[12], i[13], i[14], i[15]};
            std::copy(std::begin(text), std::end(text), o);
            return out;
        }
    }
    const QDateTime dt = platform::RowSet::toDateTime(v);
    // A value that is not a date keeps its own text, so a bad cell still shows something.
    if (!dt.isValid())
        return v.toString();
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Only a four-digit year fits the fixed buffer. Any other year is formatted by Qt, and the
    // buffer written so far is dropped.
    if (d.year() < 1000 || d.year() > 9999)
        return dt.toString(QStringLiteral("MM/dd/yyyy hh:mm"));
    // Writes `value` as exactly `digits` decimal digits, right to left, padding with zeros. For
    // example month 7 with 2 digits gives "07". It then moves `o` past them.
    const auto put = [&o](int value, int digits) {
        for (int k = digits - 1; k >= 0; --k, value /= 10)
            o[k] = QChar(u'0' + value % 10);
        o += digits;
    };
    put(d.month(), 2);
    *o++ = u'/';
    put(d.day(), 2);
    *o++ = u'/';
    put(d.year(), 4);
    *o++ = u' ';
    put(t.hour(), 2);
    *o++ = u':';
    put(t.minute(), 2);
    return out;
}

// The headers of the list's columns, from its format string.
const QStringList& listHeaders()
{
    // Built once on first use. Every later page and the grid's column-0 header reuse it.
    static const QStringList headers = [] {
        QStringList h;
        for (const auto& column : platform::ui::parseFormatString(frmSearch::kFormatString).columns)
            h << column.header;
        return h;
    }();
    return headers;
}

// A page of the patient list as the grid shows it: columns 1 to 6 from the
// result, each result row becoming its grid row in place, the dates as the
// list writes them; PWD ID and Senior ID stay empty.
void toListColumns(platform::RowSet& page)
{
    // Source positions are looked up by column name once per page, because the query's column
    // order need not match the grid's.
    const int cols[6] = {page.column(QStringLiteral("Hospital #")), page.column(QStringLiteral("Admission #")),
                         page.column(QStringLiteral("Patient Name")), page.column(QStringLiteral("admission date")),
                         page.column(QStringLiteral("Billing Date")), page.column(QStringLiteral("Status"))};
    // Headers without the blank first column: eight names, of which only the first six get cells.
    platform::RowSet shown(listHeaders().mid(1));
    shown.reserve(size_t(page.rowCount()));
    for (auto& row : page.rows()) {
        std::array<QVariant, 6> cell;
        // The six values are moved into a temporary array first. Writing them straight into the
        // row could overwrite a source column that a later target still needs, when the query's
        // order differs.
        for (int c = 0; c < 6; ++c) {
            QVariant& value = row[size_t(cols[c])];
            // Columns 3 and 4 of the page (admission and billing date) go through listDate. The
            // others are moved out unchanged.
            cell[size_t(c)] = (c == 3 || c == 4) ? listDate(value) : std::move(value);
        }
        row.resize(cell.size());
        std::move(cell.begin(), cell.end(), row.begin());
        shown.appendRow(std::move(row));
    }
    // The page now holds the reshaped rows, so the caller's RowSet is replaced in place.
    page = std::move(shown);
}

// True only for a non-empty string of ASCII digits 0-9. MSHFlexList_EnterCell uses it to tell an
// in-patient admission number from an out-patient one.
bool onlyDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A magnifying glass in a 330-twip square. The lens colour is the only difference between the two
// frames Timer1 alternates.
QPixmap searchPicture(const QColor& lens)
{
    QPixmap p(twipsToPixels(QSize(330, 330)));
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal w = p.width();
    g.setPen(QPen(QColor(60, 60, 60), w / 10));
    g.setBrush(lens);
    g.drawEllipse(QRectF(w * 0.1, w * 0.1, w * 0.55, w * 0.55));
    g.setPen(QPen(QColor(90, 60, 30), w / 7, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(w * 0.6, w * 0.6), QPointF(w * 0.9, w * 0.9));
    return p;
}

// The red right-pointing triangle placed beside the hovered link.
QPixmap pointerPicture()
{
    QPixmap p(twipsToPixels(QSize(240, 240)));
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(kRed);
    const qreal w = p.width();
    g.drawPolygon(QPolygonF({QPointF(w * 0.9, w * 0.5), QPointF(w * 0.2, w * 0.1), QPointF(w * 0.2, w * 0.9)}));
    return p;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Every position and size in this file is given in twips and converted to pixels here.
void place(QWidget* w, int left, int top, int width, int height) { w->setGeometry(twipsRect(left, top, width, height)); }

// A window loads when it is shown; one whose page the list chooses before
// showing it loads first, so its load does not turn the page back.
void loadBeforeShowing(QWidget* window)
{
    // The window is loaded by name through Qt's meta-object system, so its Form_Load must be
    // invokable. If it is not, the call does nothing and the window loads on its own show.
    QMetaObject::invokeMethod(window, "Form_Load");
}

} // namespace

frmSearch::frmSearch(QWidget* parent, shared::WindowRegistry& registry) : QWidget(parent), m_registry(registry)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Patient List"));
    // Design size in twips. showEvent maximizes the window inside its MDI subwindow on the first
    // show anyway.
    resize(twipsToPixels(QSize(11880, 7350)));

    // Title strip.
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Picture2 = label(Frame1, QStringLiteral("Picture2"), QString());
    Label1[0] = label(Frame1, arrayName("Label1", 0), QStringLiteral("Patient Searching"));
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(7.5);
    small.setBold(true);
    Label1[0]->setFont(small);
    place(Picture2, 120, 90, 330, 330);
    place(Label1[0], 540, 150, 3000, 240);

    // Patient kind.
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Label2 = label(Frame2, QStringLiteral("Label2"), QStringLiteral("Patient Type"));
    optPatientType[0] = new QRadioButton(QStringLiteral("In Patient"), Frame2);
    optPatientType[1] = new QRadioButton(QStringLiteral("Out Patient"), Frame2);
    for (int i = 0; i < 2; ++i)
        optPatientType[size_t(i)]->setObjectName(arrayName("optPatientType", i));
    // Checked before the toggled connections below exist, so this start-up choice does not trigger
    // a reload.
    optPatientType[0]->setChecked(true);
    place(Label2, 60, 150, 1080, 240);
    place(optPatientType[0], 1140, 120, 1260, 285);
    place(optPatientType[1], 2400, 120, 1470, 285);

    // The white left panel.
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Sunken);
    Picture1->setAutoFillBackground(true);
    {
        QPalette pal = Picture1->palette();
        pal.setColor(QPalette::Window, kWhite);
        Picture1->setPalette(pal);
    }
    Label6[0] = label(Picture1, arrayName("Label6", 0), QStringLiteral("Search Category"));
    Label6[1] = label(Picture1, arrayName("Label6", 1), QStringLiteral("Clinical Procedures"));
    QFont heading = Label6[0]->font();
    heading.setBold(true);
    for (QLabel* l : Label6)
        l->setFont(heading);
    const QString prompts[3] = {QStringLiteral("Enter Lastname :"), QStringLiteral("Enter Hospital Number :"),
                                QStringLiteral("Enter Admission Number :")};
    for (int i = 0; i < 3; ++i) {
        QLabel* prompt = label(Picture1, arrayName("lblSearch", i), prompts[i]);
        auto* box = new QLineEdit(Picture1);
        box->setObjectName(arrayName("txtSearch", i));
        prompt->setBuddy(box);
        txtSearch[size_t(i)] = box;
        place(prompt, 120, 480 + 660 * i, 3000, 240);
        // The filter sees focus events here, so eventFilter can empty the other boxes when the
        // user moves into one.
        box->installEventFilter(this);
        // Each edit reruns the search (see txtSearch_Change), so the list follows the typing.
        connect(box, &QLineEdit::textChanged, this, [this, i] { txtSearch_Change(i); });
    }
    // Each box takes what its column holds.
    his::components::LimitToColumn(*txtSearch[0], QStringLiteral("patient_data.tbmaster"), QStringLiteral("LastName"));
    his::components::LimitToColumn(*txtSearch[1], QStringLiteral("patient_data.tbmaster"), QStringLiteral("HospNum"));
    his::components::LimitToColumn(*txtSearch[2], QStringLiteral("patient_data.tbPatient"), QStringLiteral("IdNum"));
    // The last-name box drops digits and types letters in capitals.
    platform::ui::KeyAsciiFilter::install(txtSearch[0], [](int keyAscii) {
        // Used only when the program values hold no KeyPress component, so the box still filters
        // before start-up has attached one.
        static const his::components::KeyPress fallback;
        const his::components::KeyPress& keys = Values().objKeyPress ? *Values().objKeyPress : fallback;
        if (keyAscii != 8 && keys.IsNumber(keyAscii) != 0)
            return 0;
        return keys.AllUppers(keyAscii);
    });
    Command1[0] = new QPushButton(QStringLiteral("&Search"), Picture1);
    Command1[1] = new QPushButton(QStringLiteral("&Refresh"), Picture1);
    for (int i = 0; i < 2; ++i) {
        Command1[size_t(i)]->setObjectName(arrayName("Command1", i));
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    lblRowLimit = label(Picture1, QStringLiteral("lblRowLimit"), QString());
    lblRowLimit->setWordWrap(true);
    lblRowLimit->setStyleSheet(QStringLiteral("color: #8b0000;"));
    // Shown only by colorRows when the list reaches its row limit. Each Load_PatientList hides it
    // again.
    lblRowLimit->hide();

    // The links: each answers the mouse while the user's right enables it.
    Frame3 = new QFrame(Picture1);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setMouseTracking(true);
    // Mouse tracking on the frame and on each link lets hover colours change without a button
    // held.
    Frame3->installEventFilter(this);
    const QString links[5] = {QStringLiteral("View Results"), QStringLiteral("View Clinical Results"),
                              QStringLiteral("Clinical Summary"), QStringLiteral("Post Charges"),
                              QStringLiteral("Progress Report")};
    for (int i = 0; i < 5; ++i) {
        QLabel* link = label(Frame3, arrayName("Label7", i), links[i]);
        link->setCursor(Qt::PointingHandCursor);
        link->setMouseTracking(true);
        link->installEventFilter(this);
        place(link, 240, kLinkTops[i], 2000, 285);
        Label7[size_t(i)] = link;
    }
    // Link 2 (Clinical Summary) stays hidden. Label7_Click does nothing for index 2.
    Label7[2]->hide();
    Image2 = label(Frame3, QStringLiteral("Image2"), QString());
    Image2->setPixmap(pointerPicture());
    Image2->hide();

    // The legend.
    Frame4 = new QFrame(Picture1);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    lblLegend = label(Frame4, arrayName("lblLegend", 0), QStringLiteral("LEGEND:"));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8.25);
    verdana.setBold(true);
    lblLegend->setFont(verdana);
    Shape1 = new QFrame(Frame4);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("background: rgb(0, 0, 255); border: 1px solid black;"));
    Shape2 = new QFrame(Frame4);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setStyleSheet(QStringLiteral("background: rgb(255, 0, 0); border: 1px solid black;"));
    Label1[2] = label(Frame4, arrayName("Label1", 2), QStringLiteral("Billed Patient"));
    Label1[1] = label(Frame4, arrayName("Label1", 1), QStringLiteral("Cash Basis Patient"));
    QFont legend(QStringLiteral("Arial"));
    legend.setPointSizeF(9.75);
    legend.setBold(true);
    Label1[1]->setFont(legend);
    Label1[2]->setFont(legend);
    // The legend colours match colorRows: blue text for billed rows, red for the others that are
    // not "OKAY".
    Label1[2]->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    Label1[1]->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    place(lblLegend, 0, 0, 1200, 240);
    place(Shape1, 0, 330, 240, 240);
    place(Label1[2], 330, 315, 3000, 285);
    place(Shape2, 0, 690, 240, 240);
    place(Label1[1], 330, 675, 3000, 285);

    chkPrevious = new QCheckBox(QStringLiteral("View &Previous Registration"), Picture1);
    chkPrevious->setObjectName(QStringLiteral("chkPrevious"));
    // Hidden, but ShowListPopup still reads its state to pick which menu to pop up.
    chkPrevious->hide();

    // The second set of links sits left of the panel's visible edge.
    const QString procedures[4] = {links[0], links[1], links[2], links[3]};
    for (int i = 0; i < 4; ++i) {
        QLabel* l = label(Picture1, arrayName("lblProcedures", i), procedures[i]);
        l->setCursor(Qt::PointingHandCursor);
        l->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
        place(l, -3000, 3300 + 300 * i, 2000, 240);
        lblProcedures[size_t(i)] = l;
    }

    // The list.
    MSHFlexList = new platform::ui::FlexGrid(this);
    MSHFlexList->setObjectName(QStringLiteral("MSHFlexList"));
    MSHFlexList->setSelectionByRow(true);
    connect(MSHFlexList, &platform::ui::FlexGrid::EnterCell, this, &frmSearch::MSHFlexList_EnterCell);
    // Rows read as the list is scrolled are coloured as the first ones.
    connect(MSHFlexList, &platform::ui::FlexGrid::RowsRead, this, [this](int first, int last) {
        // The grid's redraw setting is saved and restored, so a caller that already suspended
        // drawing keeps it suspended.
        const bool drawing = MSHFlexList->Redraw();
        MSHFlexList->setRedraw(false);
        colorRows(first, last);
        MSHFlexList->setRedraw(drawing);
    });
    connect(MSHFlexList, &platform::ui::FlexGrid::Click, this, &frmSearch::MSHFlexList_Click);
    connect(MSHFlexList, &platform::ui::FlexGrid::DblClick, this, &frmSearch::MSHFlexList_DblClick);

    // The splitter.
    imgSplitter = label(this, QStringLiteral("imgSplitter"), QString());
    imgSplitter->setCursor(Qt::SizeHorCursor);
    imgSplitter->installEventFilter(this);
    picSplitter = new QFrame(this);
    picSplitter->setObjectName(QStringLiteral("picSplitter"));
    picSplitter->setAutoFillBackground(true);
    {
        QPalette pal = picSplitter->palette();
        pal.setColor(QPalette::Window, kSplitterGrey);
        picSplitter->setPalette(pal);
    }
    // The grey bar is shown only while the splitter is dragged. It marks where the panel edge will
    // land.
    picSplitter->hide();

    // The blinking picture.
    ImageList1 = {searchPicture(QColor(255, 255, 160)), searchPicture(QColor(160, 210, 255))};
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &frmSearch::Timer1_Timer);

    for (int i = 0; i < 2; ++i)
        connect(optPatientType[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optPatientType_Click(i);
        });

    // The grid gets its columns at once but stays disabled until Form_Load has filled it.
    setupGrid();
    MSHFlexList->setEnabled(false);
    layoutControls();
}

frmSearch::~frmSearch() = default;

// ------------------------------------------------------------------ layout

void frmSearch::layoutControls()
{
    // All layout is done in twips from the window's current size.
    const QSize inner = platform::ui::pixelsToTwips(size());
    const int w = m_panelWidth;
    place(Frame1, kLeft, 0, w, kFrameHeight);
    place(Frame2, kLeft, kFrameHeight, w, kFrameHeight);
    const int panelTop = 2 * kFrameHeight;
    // Below the two title strips, 2 × 495 = 990 twips, the panel fills the height less a 100-twip
    // margin. It never goes below 0 on a tiny window.
    const int panelHeight = std::max(inner.height() - panelTop - 100, 0);
    place(Picture1, kLeft, panelTop, w, panelHeight);
    // The grid starts 100 twips right of the placed title strip. The strip's pixel width,
    // converted back to twips, is used when known, so rounding matches what is on screen.
    const int gridLeft = Frame1->width() > 0 ? pixelsToTwips(Frame1->width()) + 100 : w + 100;
    // For example, an 11880-twip window with a 3500-twip panel gives a grid width of 11880 − 3600
    // − 20 = 8260 twips.
    place(MSHFlexList, gridLeft, 0, std::max(inner.width() - (w + 100) - kLeft, 0), panelTop + panelHeight);
    // The splitter strip straddles the panel's right edge and is raised above the grid so it keeps
    // the mouse.
    place(imgSplitter, w - 30, 0, kStripWidth, panelTop + panelHeight);
    imgSplitter->raise();

    // Inside the panel.
    const int inside = std::max(w - 300, 600);
    place(Label6[0], 120, 120, inside, 285);
    for (int i = 0; i < 3; ++i)
        place(txtSearch[size_t(i)], 120, 720 + 660 * i, inside, 315);
    place(Command1[0], 120, 2520, 1200, 375);
    place(Command1[1], 1440, 2520, 1200, 375);
    place(lblRowLimit, 120, 2940, inside, 480);
    place(Label6[1], 120, 3420, inside, 285);
    place(Frame3, 120, 3660, inside, 2700);
    place(Frame4, 120, 6360, inside, 1000);
    place(chkPrevious, 120, 7400, inside, 285);
}

void frmSearch::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void frmSearch::setupGrid()
{
    // Two rows (header plus one empty) and a Clear reset the grid before the format string and
    // widths are applied again.
    MSHFlexList->setRows(2);
    MSHFlexList->Clear();
    MSHFlexList->setFormatString(kFormatString);
    MSHFlexList->setCols(9);
    for (int c = 0; c < 9; ++c)
        MSHFlexList->setColWidth(c, kColWidths[size_t(c)]);
}

// -------------------------------------------------------------- main window

frmPTMenu* frmSearch::mainWindow() const
{
    // The list sits in an MDI subwindow inside the main window's workspace, so the parent chain is
    // climbed until the main window is found. nullptr when the list is shown on its own.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* menu = qobject_cast<frmPTMenu*>(w))
            return menu;
    return nullptr;
}

void frmSearch::setToolbarButton(int index, bool enabled)
{
    // Nothing happens when there is no main window or no button at that index.
    if (frmPTMenu* menu = mainWindow())
        if (QAction* button = menu->toolbarButton(index))
            button->setEnabled(enabled);
}

// --------------------------------------------------------------------- load

void frmSearch::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Maximized only on the first show, so a window the user later resized keeps its size.
    if (!m_placed) {
        m_placed = true;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->showMaximized();
    }
    // Form_Load sets m_loaded itself. A second show does not reload, but optPatientType_Click
    // calls Form_Load directly.
    if (!m_loaded)
        Form_Load();
}

void frmSearch::Form_Load()
{
    // Set first, so the show that may follow a direct call does not load a second time.
    m_loaded = true;
    auto& v = Values();
    // 1. The legend names the red rows by the patient kind.
    Label1[1]->setText(optPatientType[1]->isChecked() ? QStringLiteral("Self - Pay Patient")
                                                      : QStringLiteral("Cash Basis Patient"));
    // 2. Links blue, the blinking on, the hidden links disabled.
    for (int i = 0; i < 4; ++i)
        setLinkColor(Label7[size_t(i)], kBlue);
    // Started on every load and stopped only in closeEvent.
    Timer1->start();
    // Reset here; Load_PatientList's EnterCell sets the row once the list is in.
    v.intPrevRow = 0;
    for (QLabel* l : lblProcedures)
        l->setEnabled(false);
    // 3. The main window's Transactions and Monitoring buttons.
    setToolbarButton(1, false);
    // closeEvent turns button 1 back on and leaves button 3 off.
    setToolbarButton(3, false);
    // 4. The user's rights.
    Load_UserRights();
    // 5. The grid's layout, disabled until the list is in.
    setupGrid();
    MSHFlexList->setEnabled(false);
    // 6. The list.
    Load_PatientList();
}

void frmSearch::Load_UserRights()
{
    // Every link right and charging are cleared before the rights are read. If the connection, the
    // user or the read is missing, all links stay disabled and charging closed.
    for (int i = 0; i < 5; ++i)
        m_linkRights[size_t(i)] = false;
    m_blnAllowCharging = false;
    showLinkRights();
    auto& v = Values();
    if (!v.cnSQL || !v.objCurrentUser)
        return;
    QStringList rights;
    try {
        // Rights are looked up by the user's trimmed employee code.
        rights = shared::LoadSavedUserRights(*v.cnSQL, v.objCurrentUser->employeecode().trimmed());
    } catch (const his::db::DbError& e) {
        MsgBox(QStringLiteral("Your rights could not be read; charging stays closed.\n\n") + e.message(),
               MsgBoxStyle::Exclamation, kTitle);
        return;
    }
    // The rights enable control names. "blnAllowCharging" opens charging, and a Label7 object name
    // such as "Label7(1)" enables that link.
    for (const QString& control : shared::ControlsEnabledBy(shared::PatientListRights(), rights)) {
        if (control == QLatin1String("blnAllowCharging"))
            m_blnAllowCharging = true;
        for (int i = 0; i < 5; ++i)
            if (control == Label7[size_t(i)]->objectName())
                m_linkRights[size_t(i)] = true;
    }
    // Shown again so the colours follow the rights just granted.
    showLinkRights();
}

void frmSearch::setLinkColor(QLabel* link, const QColor& color)
{
    // The colour is kept on the label so showLinkRights can repaint it after its enabled state
    // changes.
    link->setProperty("linkColor", color);
    QPalette pal = link->palette();
    pal.setColor(QPalette::Active, QPalette::WindowText, color);
    pal.setColor(QPalette::Inactive, QPalette::WindowText, color);
    // A link the user's right enables is drawn in its colour, one it does
    // not in grey.
    pal.setColor(QPalette::Disabled, QPalette::WindowText,
                 link->isEnabledTo(Frame3) ? color : QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    link->setPalette(pal);
}

void frmSearch::showLinkRights()
{
    for (int i = 0; i < 5; ++i) {
        QLabel* link = Label7[size_t(i)];
        // The enabled state is set before the colour, because setLinkColor chooses the disabled
        // colour from it.
        link->setEnabled(m_linkRights[size_t(i)]);
        setLinkColor(link, link->property("linkColor").isValid() ? link->property("linkColor").value<QColor>() : kBlue);
    }
}

// --------------------------------------------------------------------- list

void frmSearch::Load_PatientList()
{
    auto& v = Values();
    // The current keys are emptied first, so a failed or empty read leaves no patient chosen.
    v.strCurrentHospNum.clear();
    v.strCurrentIdNum.clear();

    MSHFlexList->setEnabled(true);
    MSHFlexList->setRedraw(false);
    lblRowLimit->hide();

    const bool outPatients = optPatientType[1]->isChecked();
    // Set from the radio buttons for the load. MSHFlexList_EnterCell then sets it again from the
    // chosen row's admission number.
    v.strCurrentPatientType = outPatients ? QStringLiteral("O") : QStringLiteral("I");

    // Read as it is shown, a page at a time up to the list's limit.
    std::unique_ptr<platform::RowSource> rest;
    platform::RowSet first;
    QString failure;
    if (v.cnSQL) {
        try {
            // The in-patient choice asks the query with "A". Each page is reshaped by
            // toListColumns as it is read. Only the first page is read now; the rest is read as
            // the grid scrolls.
            rest = platform::Reshaped(
                his::db::ReadAsShown(*v.cnSQL, his::db::clinical_area::PatientListRows(
                                                   *v.cnSQL, outPatients ? QStringLiteral("O") : QStringLiteral("A"),
                                                   txtSearch[0]->text(), txtSearch[1]->text(), txtSearch[2]->text())),
                toListColumns);
            first = rest->next(platform::ui::FlexGridModel::kPageRows);
        } catch (const his::db::DbError& e) {
            // The error is kept and shown only after the grid has been reset, so the message
            // appears over an empty, disabled list.
            failure = e.message();
        }
    }
    // The record flag is shared with OpenPatient and MSHFlexList_Click, which refuse to act on an
    // empty list.
    shared::objRehabilitation().setBlnRecord(!first.isEmpty());

    if (first.isEmpty()) {
        // The headers and one empty row.
        setupGrid();
        MSHFlexList->setEnabled(false);
        // With no rows, the first three links are closed even when the user's rights allow them.
        // The next Load_UserRights reopens them.
        for (int i = 0; i < 3; ++i)
            m_linkRights[size_t(i)] = false;
        showLinkRights();
        MSHFlexList->setRedraw(true);
        if (!failure.isEmpty())
            MsgBox(QStringLiteral("The patient list could not be read.\n\n") + failure, MsgBoxStyle::Exclamation, kTitle);
        return;
    }

    // Binding replaces every row; the columns keep the widths and alignments
    // the load gave them.
    MSHFlexList->bindRows(platform::StartingWith(std::move(first), std::move(rest)), true);
    // Column 0's header is put back after binding, as binding carries only the data columns'
    // names.
    MSHFlexList->setTextMatrix(0, 0, listHeaders().front());
    ColorPatientList();

    // The first listed patient becomes the current patient.
    MSHFlexList_EnterCell();
    MSHFlexList->setRedraw(true);
}

void frmSearch::colorRows(int first, int last)
{
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    for (int i = first; i <= last; ++i) {
        QColor fore = windowText;
        // Odd rows are white and even rows light blue. Row 1, the first data row, is white.
        const QColor back = (i % 2 == 1) ? kWhite : kLightBlue;
        // Column 6 is Status and column 5 is Billing Date. A row that is not "OKAY" is red, or
        // blue when it has a billing date. An "OKAY" row keeps the normal text colour.
        if (MSHFlexList->TextMatrix(i, 6).trimmed() != QLatin1String("OKAY")) {
            fore = kRed;
            if (!MSHFlexList->TextMatrix(i, 5).trimmed().isEmpty())
                fore = kBlue;
        }
        MSHFlexList->setRowColors(i, fore, back);
    }
    // The list's limit reached: the user is told where the rows end.
    if (MSHFlexList->Rows() - MSHFlexList->FixedRows() >= his::db::clinical_area::RehabMedsRowLimit) {
        lblRowLimit->setText(QStringLiteral("Only the first %1 patients are listed. Type more of the name or "
                                            "number to narrow the list.")
                                 .arg(his::db::clinical_area::RehabMedsRowLimit));
        lblRowLimit->show();
    }
}

void frmSearch::ColorPatientList()
{
    // Drawn once at the end, or by the caller that holds the drawing.
    const bool drawing = MSHFlexList->Redraw();
    MSHFlexList->setRedraw(false);
    // Colours every data row from row 1 to the last. Rows read later while scrolling are coloured
    // through the RowsRead connection.
    colorRows(1, MSHFlexList->Rows() - 1);
    // Moving to row 1 only when needed avoids firing a cell change when the grid is already there.
    if (MSHFlexList->Rows() > 1 && MSHFlexList->Row() != 1)
        MSHFlexList->setRow(1);
    MSHFlexList->setRedraw(drawing);
}

// ------------------------------------------------------------ search boxes

void frmSearch::txtSearch_Change(int index)
{
    // Emptying a box disables Search and leaves the list as it is, so clearing boxes in
    // txtSearch_GotFocus does not reload.
    if (txtSearch[size_t(index)]->text().isEmpty()) {
        Command1[0]->setEnabled(false);
        return;
    }
    Command1[0]->setEnabled(true);
    // Any non-empty text reloads at once with all three boxes' texts.
    Command1_Click(0);
}

void frmSearch::txtSearch_GotFocus(int index)
{
    // Only one search text is in force at a time.
    for (int i = 0; i < 3; ++i)
        if (index == 0 || i != index)
            txtSearch[size_t(i)]->clear();
}

void frmSearch::Command1_Click(int index)
{
    auto& v = Values();
    // Search (0) forgets the chosen patient before reloading and then marks row 1 as the previous
    // row. Refresh (1) reloads only.
    if (index == 0) {
        v.strCurrentHospNum.clear();
        v.strCurrentIdNum.clear();
        Load_PatientList();
        v.intPrevRow = 1;
    } else {
        Load_PatientList();
    }
}

void frmSearch::optPatientType_Click(int index)
{
    // Either choice is handled the same way. Form_Load reads which button is checked.
    Q_UNUSED(index);
    auto& v = Values();
    v.strCurrentHospNum.clear();
    v.strCurrentIdNum.clear();
    // A change of patient kind reruns the whole load: legend text, rights and list.
    Form_Load();
    txtSearch[0]->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- the rows

void frmSearch::MSHFlexList_EnterCell()
{
    auto& v = Values();
    const int row = MSHFlexList->Row();
    v.strCurrentHospNum = MSHFlexList->TextMatrix(row, 1);
    v.strCurrentIdNum = MSHFlexList->TextMatrix(row, 2);
    // An admission number made only of digits marks an in-patient; anything else, including an
    // empty cell, an out-patient.
    v.strCurrentPatientType = onlyDigits(v.strCurrentIdNum) ? QStringLiteral("I") : QStringLiteral("O");
    // Stored as a 16-bit value. The row is kept as the previous row for windows that read it.
    v.intPrevRow = qint16(row);
}

shared::Shell::ChosenPatientKeys frmSearch::ChosenPatient() const
{
    const int row = MSHFlexList->Row();
    // Gives empty keys when the list is disabled (no rows), or when the current row is the header
    // or past the end.
    if (!MSHFlexList->isEnabled() || row < MSHFlexList->FixedRows() || row >= MSHFlexList->Rows())
        return {};
    return {MSHFlexList->TextMatrix(row, 1), MSHFlexList->TextMatrix(row, 2)};
}

void frmSearch::MSHFlexList_Click()
{
    auto& v = Values();
    frmPTMenu* menu = mainWindow();
    QAction* treatment = menu ? menu->toolbarButton(9) : nullptr;
    // Button 9 is first shown by the new result-entry right. When there is a record, it is then
    // shown by the sheet right, so the sheet right decides whenever a row can be chosen.
    if (treatment)
        treatment->setVisible(v.blnIsAllowPTResultEntryNew);
    if (!shared::objRehabilitation().blnRecord()) {
        MsgBox(kNoRecord, MsgBoxStyle::Information, kTitle);
        return;
    }
    const int row = MSHFlexList->Row();
    // The clicked row's keys are kept on the window and also made the program's current patient.
    m_hospNum = MSHFlexList->TextMatrix(row, 1);
    m_idNum = MSHFlexList->TextMatrix(row, 2);
    v.strCurrentHospNum = m_hospNum;
    v.strCurrentIdNum = m_idNum;
    v.intPrevRow = qint16(row);
    if (treatment)
        treatment->setVisible(v.blnIsAllowedPTSheet);
}

void frmSearch::MSHFlexList_DblClick()
{
    // Nothing opens unless OpenPatient accepted the row and made it current.
    if (!OpenPatient())
        return;
    // The chart window opens on its results page; the list waits for it.
    m_registry.showModal(QStringLiteral("frmFinal"), this, [](QWidget& chart) {
        loadBeforeShowing(&chart);
        if (auto* tabs = chart.findChild<QTabWidget*>(QStringLiteral("tabSSTab1")))
            tabs->setCurrentIndex(0);
    });
}

bool frmSearch::OpenPatient()
{
    auto& v = Values();
    // Checks run in order: a record, the charging right, a connection, personal account
    // (out-patient only), closed account, already cleared. The first that fails shows its message
    // and returns false.
    if (!shared::objRehabilitation().blnRecord()) {
        MsgBox(kNoRecord, MsgBoxStyle::Information, kTitle);
        return false;
    }
    if (!m_blnAllowCharging) {
        MsgBox(QStringLiteral("You have no access in the charging portion of the program."), MsgBoxStyle::Information,
               kTitle);
        return false;
    }
    const int row = MSHFlexList->Row();
    const QString hospNum = MSHFlexList->TextMatrix(row, 1);
    const QString idNum = MSHFlexList->TextMatrix(row, 2);
    v.strCurrentHospNum = hospNum;
    v.strCurrentIdNum = idNum;
    const bool outPatient = optPatientType[1]->isChecked();

    // A refused patient stays the current patient (its keys, and for an
    // out-patient the type): the ledger and the reports run for the row the
    // user sees chosen. Room and dates are set only for a patient opened.
    const auto refuse = [](const QString& text, MsgBoxStyle icon, const QString& title) {
        MsgBox(text, icon, title);
        return false;
    };
    try {
        // Thrown so the same catch reports a missing connection and other database errors alike.
        if (!v.cnSQL)
            throw his::db::DbError(QStringLiteral("There is no connection to the database."));
        // Called for every patient, in-patient or out-patient, before any refusal check.
        shared::objPatient().PatientsAccount(idNum);
        if (outPatient) {
            v.strCurrentPatientType = QStringLiteral("O");
            if (IsPersonalAccount(*v.cnSQL, idNum))
                return refuse(QStringLiteral("Patient`s with Personal Account is Not Allowed.\r\n"
                                             "Please Use Cash Assessment Entry Option for this Patient."),
                              MsgBoxStyle::Information, kTitle);
        }
        // The closed test reads the row's Status (column 6) and Billing Date (column 5), not the
        // database.
        if (IsAccountClosed(MSHFlexList->TextMatrix(row, 6), MSHFlexList->TextMatrix(row, 5)))
            return refuse(QStringLiteral("Patient's Account has already been closed, If you have charges to adjust, "
                                         "pls. notify the billing for further instructions."),
                          MsgBoxStyle::Exclamation, kTitle);
        if (IsClearedForPT(*v.cnSQL, idNum.trimmed()))
            return refuse(QStringLiteral("Patient is already cleared in your department. \r\n"
                                         "Please refer to Billing department for further instructions"),
                          MsgBoxStyle::Exclamation, kTitle);

        his::components::PatientSearch* search = patientSearch();
        // The search calls receive these local copies. The patient context is built from the keys
        // read off the row.
        QString id = idNum;
        QString hosp = hospNum;
        PatientContext chosen;
        if (!outPatient) {
            // An in-patient must have an admission; its room class, room and dates go into the
            // context.
            if (!search->ValidateAdmission(id))
                return refuse(QStringLiteral("No Records Found!"), MsgBoxStyle::OKOnly, QString());
            const auto& a = search->Admission;
            chosen = PatientContext::ForAdmission(hospNum, idNum, a.Room.RoomClassID, a.Room.RoomID, a.AdmissionDate,
                                                  a.DischargeDate);
        } else {
            auto& visit = search->PatientClass.clsOutPatient;
            // An out-patient must have a visit matching both keys. Its context has dates but no
            // room.
            if (!visit.OpenOutPatient(id, hosp))
                return refuse(QStringLiteral("No Records Found!"), MsgBoxStyle::OKOnly, QString());
            chosen = PatientContext::ForOutPatient(hospNum, idNum, visit.AdmissionDate, visit.DischargeDate);
        }
        // The patient becomes current only after every check and lookup has worked.
        chosen.MakeCurrent();
        return true;
    } catch (const his::db::DbError& e) {
        return refuse(QStringLiteral("The patient could not be opened.\n\n") + e.message(), MsgBoxStyle::Exclamation,
                      kTitle);
    }
}

his::components::PatientSearch* frmSearch::patientSearch()
{
    auto& v = Values();
    // The program's own component is used whenever it exists and is connected.
    if (v.objPatientSearch && v.objPatientSearch->Connected())
        return v.objPatientSearch;
    // Start-up attaches the program's component; without it the list keeps
    // one of its own on the login connection.
    if (!m_ownSearch) {
        m_ownSearch = std::make_unique<his::components::PatientSearch>();
        QString server;
        // Uses the login connection. OpenPatient has already made sure it exists before calling
        // here.
        if (!m_ownSearch->InitConnection(*v.cnSQL, server))
            throw his::db::DbError(QStringLiteral("The patient search cannot reach the patient records."));
    }
    return m_ownSearch.get();
}

// --------------------------------------------------------------- the timer

void frmSearch::Timer1_Timer()
{
    // m_blink picks the frame and flips each tick, giving a two-frame blink every 500 ms.
    Picture2->setPixmap(ImageList1[m_blink ? 0 : 1]);
    m_blink = !m_blink;
}

// ------------------------------------------------------------ the splitter

void frmSearch::imgSplitter_MouseDown(int x)
{
    Q_UNUSED(x);
    const QRect strip = imgSplitter->geometry();
    // The grey bar covers the strip's left half and stops 20 twips short of its bottom.
    picSplitter->setGeometry(strip.x(), strip.y(), strip.width() / 2, std::max(strip.height() - twipsToPixels(20), 0));
    picSplitter->show();
    picSplitter->raise();
    m_dragging = true;
}

void frmSearch::imgSplitter_MouseMove(int x)
{
    if (!m_dragging)
        return;
    const int windowWidth = pixelsToTwips(width());
    // `x` is relative to the strip, so the strip's own left edge is added to get a window
    // position.
    int left = pixelsToTwips(imgSplitter->x()) + x;
    // The bar stays at least 500 twips from either window edge. In an 11880-twip window it moves
    // between 500 and 11380.
    left = std::min(std::max(left, kSplitterMargin), windowWidth - kSplitterMargin);
    picSplitter->move(twipsToPixels(left), picSplitter->y());
}

void frmSearch::imgSplitter_MouseUp(int x)
{
    Q_UNUSED(x);
    if (!m_dragging)
        return;
    // Where the bar was let go becomes the panel's right edge.
    m_dragging = false;
    picSplitter->hide();
    // The new panel width is the bar's left edge less the 20-twip left margin, but never below 500
    // twips. layoutControls then moves everything to match.
    m_panelWidth = std::max(pixelsToTwips(picSplitter->x()) - kLeft, kSplitterMargin);
    layoutControls();
}

bool frmSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgSplitter) {
        const auto x = [&] {
            // Mouse positions are turned into twips, the unit the splitter handlers work in.
            return pixelsToTwips(int(static_cast<QMouseEvent*>(event)->position().x()));
        };
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Only the left button starts a drag. Every press on the strip is consumed, so the
            // grid beneath never sees it.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                imgSplitter_MouseDown(x());
            return true;
        case QEvent::MouseMove:
            // Moves and releases on the strip are consumed too. The handlers ignore them unless a
            // drag is under way.
            imgSplitter_MouseMove(x());
            return true;
        case QEvent::MouseButtonRelease:
            imgSplitter_MouseUp(x());
            return true;
        default:
            break;
        }
    }
    if (watched == Frame3 && event->type() == QEvent::MouseMove) {
        Frame3_MouseMove();
        // Not consumed, so the frame keeps its normal handling after the hover is cleared.
        return false;
    }
    for (int i = 0; i < 5; ++i) {
        QLabel* link = Label7[size_t(i)];
        // Disabled links get no hover or click. Their events go on to the default handling.
        if (watched != link || !link->isEnabled())
            continue;
        // Taken here, so the frame under the link does not undo the hover.
        if (event->type() == QEvent::MouseMove) {
            Label7_MouseMove(i);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A click counts only when the left button is released over the link, so a press
            // dragged off the link does nothing.
            if (mouse->button() == Qt::LeftButton && link->rect().contains(mouse->position().toPoint()))
                Label7_Click(i);
            return true;
        }
        break;
    }
    if (event->type() == QEvent::FocusIn) {
        // The user moving to a box (not the window coming back to the front
        // after a message) empties the other boxes.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
            for (int i = 0; i < 3; ++i)
                if (watched == txtSearch[size_t(i)])
                    txtSearch_GotFocus(i);
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the links

void frmSearch::Label7_MouseMove(int index)
{
    // The hovered link turns red and every other link blue.
    for (int i = 0; i < 5; ++i)
        setLinkColor(Label7[size_t(i)], i == index ? kRed : kBlue);
    // The pointer sits 2340 twips from the frame's left, level with the hovered link's top from
    // kLinkTops.
    Image2->move(twipsToPixels(2340), twipsToPixels(kLinkTops[index]));
    Image2->show();
}

void frmSearch::Frame3_MouseMove()
{
    // Only links 0 to 3 turn blue and the pointer hides when the mouse is over the frame between
    // links.
    for (int i = 0; i < 4; ++i)
        setLinkColor(Label7[size_t(i)], kBlue);
    Image2->hide();
}

void frmSearch::ResetChartLinks(bool closing)
{
    if (closing) {
        // The links turn blue and the pointer goes; they keep answering the
        // mouse for the next patient.
        for (int i = 0; i < 3; ++i)
            setLinkColor(Label7[size_t(i)], kBlue);
        Image2->hide();
    } else {
        // When the chart is not closing, the first three procedure links are disabled.
        for (int i = 0; i < 3; ++i)
            lblProcedures[size_t(i)]->setEnabled(false);
    }
}

void frmSearch::lblProcedures_MouseMove(int index)
{
    // Only the hovered procedure link is underlined; the others lose their underline.
    for (int i = 0; i < 4; ++i) {
        QFont f = lblProcedures[size_t(i)]->font();
        f.setUnderline(i == index);
        lblProcedures[size_t(i)]->setFont(f);
    }
}

void frmSearch::Label7_Click(int index)
{
    // A bad index or a link the rights disabled does nothing, even when called directly.
    if (index < 0 || index > 4 || !Label7[size_t(index)]->isEnabled())
        return;
    using Start = charging::chart::PatientChartContext::StartPage;
    switch (index) {
    case 0:  // the orders and results of other departments: REQUEST
        openChart(Start::ViewResults);
        break;
    case 1:  // the results, profile and summary: VIEW
        openChart(Start::ViewClinicalResults);
        break;
    case 3:
        // Post Charges goes through the double-click path: OpenPatient's checks, then the modal
        // chart.
        MSHFlexList_DblClick();
        break;
    case 4:
        if (frmPTMenu* menu = mainWindow())
            m_registry.showChild(QStringLiteral("frmPtHistory"), menu->mdiArea);
        break;
    default:
        break;
    }
}

void frmSearch::lblProcedures_Click(int index)
{
    auto& v = Values();
    // All five result kinds are asked to load before the chart opens on the procedure page.
    v.blnLoadUltraResults = true;
    v.blnLoadLabResults = true;
    v.blnLoadHeartResults = true;
    v.blnLoadNuclearResults = true;
    v.blnLoadPulmoResults = true;
    openChart(charging::chart::PatientChartContext::StartPage::Procedure, index);
}

void frmSearch::openChart(charging::chart::PatientChartContext::StartPage start, int procedureIndex)
{
    // One chart window opened from these links at a time: the open one comes
    // forward when it shows this patient on this page; otherwise it is
    // closed (with its own question) before the next one opens.
    if (m_linkedChart) {
        const auto* open = qobject_cast<charging::chart::frmFinal*>(m_linkedChart.data());
        if (open && open->context().IdNum == Values().strCurrentIdNum && open->context().Start == start
            && open->context().ProcedureIndex == procedureIndex) {
            m_linkedChart->raise();
            m_linkedChart->activateWindow();
            return;
        }
        // The open chart may refuse to close after its own question; then no new chart opens.
        if (!m_linkedChart->close())
            return;
    }
    // The chart belongs to this list's top-level window but is shown on its own, not modally.
    QWidget* chart = m_registry.create(QStringLiteral("frmFinal"), window());
    if (!chart)
        return;
    // Deleted when closed, so the guarded pointer empties and the next call opens a fresh chart.
    chart->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* chartWindow = qobject_cast<charging::chart::frmFinal*>(chart))
        chartWindow->setStartPage(start, procedureIndex);
    loadBeforeShowing(chart);
    // Kept so the next link click can find, compare and raise or close this chart.
    m_linkedChart = chart;
    chart->show();
}

void frmSearch::ShowListPopup(Qt::MouseButton button)
{
    // Only a right click pops up a menu.
    if (button != Qt::RightButton)
        return;
    frmPTMenu* menu = mainWindow();
    if (!menu)
        return;
    // The main window's receivable-entry menu appears when previous registrations are chosen,
    // otherwise its report menu. Both are found by object name.
    const QString name = chkPrevious->isChecked() ? QStringLiteral("mnureceivableEntry") : QStringLiteral("mnuReport");
    if (auto* popup = menu->findChild<QMenu*>(name))
        popup->popup(QCursor::pos());
}

// -------------------------------------------------------------------- close

void frmSearch::closeEvent(QCloseEvent* event)
{
    // The main window's button 1 is turned back on and button 3 left off, and the title picture
    // stops blinking before the window closes.
    setToolbarButton(1, true);
    setToolbarButton(3, false);
    Timer1->stop();
    QWidget::closeEvent(event);
}

} // namespace app
