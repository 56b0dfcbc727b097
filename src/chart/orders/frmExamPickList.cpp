/*
 * Holds the table of the six other-department pick lists and builds the dialog each one uses.
 * PickListKinds owns one static vector, and the lookups return pointers into it that stay valid
 * for the program's life. frmExamPickList keeps a reference to its kind for the same reason. The
 * dialog only lays out a check list, a hidden department box and an Exit button, and passes their
 * clicks on as ExamClicked and ExitClicked; the code connected to those signals fills the list and
 * acts on the clicks.
 */
#include "chart/orders/frmExamPickList.h"
#include "chart/orders/CheckList.h"

#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace chart::orders {

const std::vector<PickListKind>& PickListKinds()
{
    // A function-local static, built once on the first call; each entry lists Dept, Form, Caption,
    // List, HiddenBox and ExitButton in that order.
    static const std::vector<PickListKind> kinds{
        {QStringLiteral("PT"), QStringLiteral("frmPTFile"), QStringLiteral("PTExaminations"), QStringLiteral("lstListPT"),
         QStringLiteral("txtPtDept"), QStringLiteral("cmdPTExit")},
        {QStringLiteral("CT"), QStringLiteral("frmCTfile"), QStringLiteral("CT Scan Examinations"), QStringLiteral("lstListCT"),
         QStringLiteral("txtCtdept"), QStringLiteral("cmdCtexit")},
        {QStringLiteral("PA"), QStringLiteral("frmRTfile"), QStringLiteral("Pulmonary Examinations"),
         QStringLiteral("lstListRTS"), QStringLiteral("txtRTdept"), QStringLiteral("cmdRTExit")},
        {QStringLiteral("AU"), QStringLiteral("frmAudio"), QStringLiteral("Audiometry Examinations"),
         QStringLiteral("lstListAudio"), QStringLiteral("txtAUDept"), QStringLiteral("cmdAUexit")},
        {QStringLiteral("NU"), QStringLiteral("frmNuclear"), QStringLiteral("Nuclear Medicine Examinations"),
         QStringLiteral("lstListNuclear"), QStringLiteral("txtNUDept"), QStringLiteral("cmdNUexit")},
        {QStringLiteral("HS"), QStringLiteral("frmHeart"), QStringLiteral("Heart Station Examinations"),
         QStringLiteral("lstListHS"), QStringLiteral("txtHSDept"), QStringLiteral("cmdHSexit")},
    };
    return kinds;
}

const PickListKind* PickListByDept(const QString& dept)
{
    // A linear search where the first match wins; the comparison is exact and case-sensitive, so
    // "pt" finds nothing.
    for (const PickListKind& k : PickListKinds())
        if (k.Dept == dept)
            return &k;
    return nullptr;
}

const PickListKind* PickListByList(const QString& listName)
{
    for (const PickListKind& k : PickListKinds())
        if (k.List == listName)
            return &k;
    return nullptr;
}

// m_kind binds to the caller's object, so the kind passed in must outlive the dialog; elements of
// PickListKinds always do, and a temporary would leave a dangling reference.
frmExamPickList::frmExamPickList(const PickListKind& kind, QWidget* parent) : QDialog(parent), m_kind(kind)
{
    setObjectName(kind.Form);
    setWindowTitle(kind.Caption);
    // WindowCloseButtonHint is left out, so the title bar shows no close button and only Exit or
    // Esc remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    lstList = new CheckList(this);
    lstList->setObjectName(kind.List);
    lstList->setFont(QFont(QStringLiteral("Courier New"), 10));
    lstList->setMinimumWidth(520);
    lstList->setMinimumHeight(260);
    layout->addWidget(lstList, 1);
    txtDept = new QLineEdit(this);
    txtDept->setObjectName(kind.HiddenBox);
    // Never shown; its text is set and read elsewhere through the public txtDept pointer.
    txtDept->setVisible(false);
    cmdExit = new QPushButton(QStringLiteral("&Exit"), this);
    cmdExit->setObjectName(kind.ExitButton);
    // Not auto-default, so the button does not become the dialog's default on focus and Enter does
    // not fire Exit.
    cmdExit->setAutoDefault(false);
    layout->addWidget(cmdExit, 0, Qt::AlignRight);
    connect(lstList, &CheckList::Click, this, &frmExamPickList::ExamClicked);
    connect(cmdExit, &QPushButton::clicked, this, &frmExamPickList::ExitClicked);
}

// Esc and every other reject path emit ExitClicked instead of closing, so the dialog stays open
// until the receiver of the signal acts.
void frmExamPickList::reject()
{
    emit ExitClicked();
}

} // namespace chart::orders
