/*
 * Builds the frameless modal dialog that confirms one examination's quantity and unit price. Each
 * time it is shown, Form_Load locks the price frame and Form_Activate unlocks it and moves focus
 * there when the shown price reads as zero. While the price text changes, txtUPrice_Change keeps
 * OK enabled only for a price above zero or a classification of "0", and setClassification re-runs
 * that check. OK refuses a quantity not above zero and a price text that fails IsPriceText, and
 * asks before a price below txtTemp. It then stores both texts, sets HasEntry and accepts. Close
 * clears HasEntry and rejects.
 */
#include "charging/chart/older/frmValidate.h"
#include "charging/chart/older/BatchPosting.h"

#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"

#include <QEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace charging::chart {

using his::db::Money;
using platform::ui::MsgBox;
using platform::ui::MsgBoxResult;
using platform::ui::MsgBoxStyle;

namespace {

// The most characters typing may leave in the quantity box, counting the selection as replaced.
// With "12" and nothing selected, 2 - 0 >= 2 and the key is dropped. With "2" selected, 2 - 1 = 1
// and the key replaces it.
constexpr int kQuantityKeys = 2;

// A named line edit. 32767 is Qt's default maxLength, so the boxes given it have no length limit
// of their own.
QLineEdit* box(QWidget* parent, const char* name, int maxLength)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMaxLength(maxLength);
    return b;
}

// "###,###,##0.00"
QString Grouped(Money m) { return m.toGroupedString(); }

} // namespace

frmValidate::frmValidate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmValidate"));
    setModal(true);
    // No caption and no control box.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    fraQuantity = new QGroupBox(QStringLiteral("Quantity"), this);
    fraQuantity->setObjectName(QStringLiteral("fraQuantity"));
    // Two typed characters at most; the arrows may write more, so the limit
    // is the key filter's, not the box's.
    txtQTY = box(fraQuantity, "txtQTY", 32767);
    UpDown1Up = new QToolButton(fraQuantity);
    UpDown1Up->setObjectName(QStringLiteral("UpDown1Up"));
    UpDown1Up->setArrowType(Qt::UpArrow);
    UpDown1Down = new QToolButton(fraQuantity);
    UpDown1Down->setObjectName(QStringLiteral("UpDown1Down"));
    UpDown1Down->setArrowType(Qt::DownArrow);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(UpDown1Up);
    arrows->addWidget(UpDown1Down);
    auto* q = new QHBoxLayout(fraQuantity);
    q->addWidget(txtQTY);
    q->addLayout(arrows);

    fraUnitPrice = new QGroupBox(QStringLiteral("Unit Price"), this);
    fraUnitPrice->setObjectName(QStringLiteral("fraUnitPrice"));
    // A price text is held to 12 characters, separators included.
    txtUPrice = box(fraUnitPrice, "txtUPrice", 12);
    txtUPrice->setAlignment(Qt::AlignRight);
    (new QHBoxLayout(fraUnitPrice))->addWidget(txtUPrice);

    fraTransactionType = new QGroupBox(QStringLiteral("Transaction Type"), this);
    fraTransactionType->setObjectName(QStringLiteral("fraTransactionType"));
    auto* t = new QVBoxLayout(fraTransactionType);
    const char* captions[] = {"Charge Account", "Others"};
    for (int i = 0; i < 2; ++i) {
        Option1[size_t(i)] = new QRadioButton(QString::fromLatin1(captions[i]), fraTransactionType);
        Option1[size_t(i)]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        t->addWidget(Option1[size_t(i)]);
        connect(Option1[size_t(i)], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    // "Others" starts checked, and the frame holding both options is then hidden.
    Option1[1]->setChecked(true);
    fraTransactionType->hide();
    txtTemp = box(this, "txtTemp", 32767);
    txtTemp->hide();
    txtChargeAmount = box(this, "txtChargeAmount", 32767);
    txtChargeAmount->hide();

    cmdOption = new QPushButton(QStringLiteral("&OK"), this);
    cmdOption->setObjectName(QStringLiteral("cmdOption"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(fraQuantity, 0, 0);
    grid->addWidget(fraUnitPrice, 0, 1);
    grid->addWidget(cmdOption, 1, 0);
    grid->addWidget(cmdClose, 1, 1);

    txtQTY->installEventFilter(this);
    connect(UpDown1Up, &QToolButton::clicked, this, &frmValidate::UpDown1_UpClick);
    connect(UpDown1Down, &QToolButton::clicked, this, &frmValidate::UpDown1_DownClick);
    connect(txtUPrice, &QLineEdit::textChanged, this, &frmValidate::txtUPrice_Change);
    txtUPrice->installEventFilter(this);
    connect(cmdOption, &QPushButton::clicked, this, &frmValidate::cmdOption_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmValidate::cmdClose_Click);
    // Sets OK's enabled state from the still-empty price and classification before the caller
    // fills anything.
    txtUPrice_Change();
}

void frmValidate::setClassification(const QString& classification)
{
    m_classification = classification;
    // Re-checked at once, so setting "0" after the price was written enables OK for a zero price.
    txtUPrice_Change();
}

void frmValidate::setFixedRate(bool fixedRate)
{
    // True leaves the price frame and box as they are; only false unlocks them.
    if (fixedRate)
        return;
    fraUnitPrice->setEnabled(true);
    txtUPrice->setEnabled(true);
    txtUPrice->setReadOnly(false);
}

void frmValidate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Load runs before Activate on every show, so the frame is always locked first and only a zero
    // price reopens it.
    Form_Load();
    Form_Activate();
}

void frmValidate::Form_Load() { fraUnitPrice->setEnabled(false); }

void frmValidate::Form_Activate()
{
    // With no price to offer, the user must type one: the frame opens, both transaction types are
    // disabled and focus goes to the price.
    if (LeadingMoney(txtUPrice->text()).isZero()) {
        fraUnitPrice->setEnabled(true);
        Option1[0]->setEnabled(false);
        Option1[1]->setEnabled(false);
        txtUPrice->setFocus();
    }
}

void frmValidate::UpDown1_UpClick()
{
    // setText bypasses the key filter, so the arrow can go past two characters: "99" becomes
    // "100".
    txtQTY->setText(PlainNumber(LeadingQuantity(txtQTY->text()) + his::db::Quantity::fromWhole(1)));
}

void frmValidate::UpDown1_DownClick()
{
    // A blank box becomes "1" first. The decrement only runs above 1, so "3" gives "2" and "1"
    // stays "1".
    if (txtQTY->text().isEmpty())
        txtQTY->setText(QStringLiteral("1"));
    const auto qty = LeadingQuantity(txtQTY->text());
    if (qty > his::db::Quantity::fromWhole(1))
        txtQTY->setText(PlainNumber(qty - his::db::Quantity::fromWhole(1)));
}

void frmValidate::txtUPrice_Change()
{
    // Example: "0.00" with classification "" disables OK, and the same text with classification
    // "0" enables it.
    cmdOption->setEnabled(LeadingMoney(txtUPrice->text()) > Money() || m_classification == QLatin1String("0"));
}

bool frmValidate::txtUPrice_Validate()
{
    // A failed text is replaced by the original price, written plain, and false tells the caller
    // to keep focus on the price.
    if (IsPriceText(txtUPrice->text()))
        return true;
    MsgBox(QStringLiteral("Cannot Accept Non-numeric values."), MsgBoxStyle::Information);
    txtUPrice->setText(PlainNumber(m_origPrice));
    return false;
}

bool frmValidate::eventFilter(QObject* watched, QEvent* event)
{
    // Quantity keys: digits and the point only, two characters at most;
    // control keys pass.
    if (watched == txtQTY && event->type() == QEvent::KeyPress) {
        // Characters below 32 are control keys such as Backspace and Enter, and they always pass.
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (!typed.isEmpty() && typed.front().unicode() >= 32) {
            // Only the first character is checked, and a second point is not refused, so "1." is
            // accepted.
            if (!QStringLiteral("1234567890.").contains(typed.front())
                || txtQTY->text().size() - txtQTY->selectedText().size() >= kQuantityKeys)
                return true;
        }
    }
    // Validation on leaving runs only while the dialog is visible and the price is editable and
    // enabled, so a locked price never raises the message.
    if (watched == txtUPrice && event->type() == QEvent::FocusOut && isVisible() && !txtUPrice->isReadOnly()
        && fraUnitPrice->isEnabled())
        txtUPrice_Validate();
    // Keys not dropped above, and every other event, go on to the box.
    return QDialog::eventFilter(watched, event);
}

void frmValidate::Option1_Click(int index)
{
    if (index == 0) {
        // "Charge Account" locks the price at the charge amount plus the current price: 100.00 and
        // 50.00 give "150.00".
        fraUnitPrice->setEnabled(false);
        txtUPrice->setText(Grouped(LeadingMoney(txtChargeAmount->text()) + LeadingMoney(txtUPrice->text())));
    } else {
        // "Others" restores the original price and unlocks it again.
        txtUPrice->setText(Grouped(m_origPrice));
        fraUnitPrice->setEnabled(true);
    }
}

void frmValidate::cmdOption_Click()
{
    // A quantity is a number above 0: "0" and a lone point are refused as a
    // blank box is.
    if (!(LeadingQuantity(txtQTY->text()) > his::db::Quantity())) {
        MsgBox(QStringLiteral("Blank Quantity not accepted!"), MsgBoxStyle::OKOnly);
        txtQTY->setFocus();
        return;
    }
    // Only an exact amount is confirmed.
    if (!txtUPrice_Validate()) {
        txtUPrice->setFocus();
        return;
    }
    // Example: txtTemp "500.00" and price "450.00" raise the question, and any answer but Yes
    // leaves the dialog open with HasEntry false.
    if (LeadingMoney(txtTemp->text()) > LeadingMoney(txtUPrice->text())
        && MsgBox(QStringLiteral("You entered an amount lesser than the original charge (") + txtTemp->text()
                      + QStringLiteral("). Do you wish to proceed?"),
                  MsgBoxStyle::Critical | MsgBoxStyle::YesNo, QStringLiteral("MESSAGE"))
               != MsgBoxResult::Yes) {
        m_hasEntry = false;
        txtUPrice->setFocus();
        return;
    }
    // The texts are kept exactly as typed, both here and in the program-wide values.
    m_quantity = txtQTY->text();
    m_unitPrice = txtUPrice->text();
    auto& v = shared::Values();
    v.strQuantity = m_quantity;
    v.strUnitPrice = m_unitPrice;
    m_hasEntry = true;
    accept();
}

void frmValidate::cmdClose_Click()
{
    // HasEntry is cleared so a caller reading it after Close sees no confirmed entry.
    m_hasEntry = false;
    reject();
}

} // namespace charging::chart
