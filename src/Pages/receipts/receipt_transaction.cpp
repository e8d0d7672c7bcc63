/*
 * Runs the form that issues a receipt: it collects the parties, a payment method and item lines,
 * sends them to the receipt service and pushes the receipt page on success. Typed items pass
 * through _addItem into m_lines, and rebuildLines derives the cards, the total and the state of
 * the generate button from that list, so each change of the list must be followed by it.
 * m_submitting keeps a second submission, new lines and leaving out while a request runs.
 * m_issuedEntries holds the entries last counted as saved, and the ways back compare against it
 * before they ask about discarding.
 */
#include "Pages/receipts/receipt_transaction.h"

#include "Pages/receipts/receipt_amounts.h"
#include "Pages/receipts/receipt_app_bar.h"
#include "Pages/receipts/receipt_line_card.h"
#include "Pages/receipts/receipt_page.h"
#include "Pages/receipts/receipt_payment_tile.h"
#include "Pages/receipts/receipt_theme.h"
#include "Pages/receipts/receipt_widgets.h"
#include "platform/device/number_parser.h"
#include "platform/money/money.h"
#include "platform/ui/amount_validator.h"
#include "platform/ui/busy_button.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/receipts/receipt_service.h"

#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Beyond any real receipt line; with the money unit's bound on the price it keeps a line's
// amount in whole cents far inside 64 bits.
constexpr int kMaxQuantity = 1'000'000;

// method is the value that is compared and sent to the service; labelKey is only translated when
// the tile is built.
struct PaymentChoice {
    QString method;
    char32_t icon;
    QString labelKey;
};

// Built once on the first call. The list order is the order of the tiles, and one method must
// equal the constructor's default "cash", or no tile would start out chosen.
const QList<PaymentChoice>& paymentChoices() {
    static const QList<PaymentChoice> choices{
        {u"cash"_s, ReceiptTheme::iconMoney, u"receipt_pay_cash"_s},
        {u"upi"_s, ReceiptTheme::iconQrCode, u"receipt_pay_upi"_s},
        {u"card"_s, ReceiptTheme::iconCreditCard, u"receipt_pay_card"_s}};
    return choices;
}

// The quantity typed: empty counts as one item; otherwise a whole number from one up, read in the
// user's number locale, then the C locale ("+5" is 5). Anything else is refused, never rounded.
std::optional<int> quantityOf(const QString& text, const QLocale& locale) {
    // Blanks alone count as empty too, so "  " gives 1.
    if (text.trimmed().isEmpty())
        return 1;
    const auto whole =
        NumberParser::parseInt(text, NumberParser::Options().withLocale(locale).withNegative());
    // The sign and the bounds are settled here: 0 and -3 are refused as well as 1000001, while 1
    // and 1000000 pass.
    if (!whole || *whole < 1 || *whole > kMaxQuantity)
        return std::nullopt;
    return whole;
}

// The unit price typed, zero or more, read as every amount field reads it; the store rounds it to
// cents.
std::optional<double> priceOf(const QString& text, const QLocale& locale, NumberParser::Error* error) {
    // The reason for a refusal goes out through error, which lets _addItem tell a price that is
    // too large from one that can't be read.
    return NumberParser::parseNumber(text, AmountValidator::fieldOptions(locale), error);
}

// Puts a label above a card and moves the card into the new block, which then owns it; the parent
// the card was built with is only temporary.
QWidget* section(const QString& label, QWidget* card, QWidget* parent) {
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ReceiptTheme::sectionLabelGap);
    column->addWidget(ReceiptWidgets::sectionLabel(label, block));
    card->setParent(block);
    column->addWidget(card);
    return block;
}

// Escape counts only without modifiers and Left only with Alt alone, so Shift+Escape and a plain
// Left stay with the focused widget. Key_Back is the back key of devices such as Android phones
// and counts with any modifier.
bool isBackKey(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) ||
           (event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier) ||
           event->key() == Qt::Key_Back;
}

} // namespace

// Delegates with a default service; the other constructor lets the caller supply one.
ReceiptTransaction::ReceiptTransaction(QWidget* parent)
    : ReceiptTransaction(ReceiptService(), parent) {}

// The order matters: the cards and the items section are built first because they set the member
// pointers that the connections, selectPayment and refreshMoney use further down.
ReceiptTransaction::ReceiptTransaction(ReceiptService service, QWidget* parent)
    : QWidget(parent)
    , m_service(service)
    , m_paymentMethod(u"cash"_s) {
    setObjectName(u"ReceiptTransaction"_s);
    ReceiptWidgets::setBackground(this, ReceiptTheme::background);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_appBar = new ReceiptAppBar(this, u"receiptForm"_s, LangService::t(u"receipt_new"_s));
    // The bar's button pops at once; here it asks first, as the keys do.
    QToolButton* back = m_appBar->backButton();
    // Removes only the click connections whose receiver is the button itself; one made with
    // another receiver would survive and run beside _leave.
    disconnect(back, &QToolButton::clicked, back, nullptr);
    connect(back, &QToolButton::clicked, this, &ReceiptTransaction::_leave);
    layout->addWidget(m_appBar);
    layout->addWidget(ReceiptWidgets::hairline(this));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"receiptFormScroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    ReceiptWidgets::setBackground(content, ReceiptTheme::background);
    auto* contentRow = new QHBoxLayout(content);
    contentRow->setContentsMargins(ReceiptTheme::pagePadding, ReceiptTheme::sectionGap,
                                   ReceiptTheme::pagePadding, ReceiptTheme::sectionGap);
    contentRow->addStretch(0);
    // Both columns sit in one host so that arrange() can limit their joint width, while the
    // stretches on either side keep the host centred.
    m_columnsHost = new QWidget(content);
    // A plain QBoxLayout rather than a QVBoxLayout, because arrange() turns its direction.
    m_columns = new QBoxLayout(QBoxLayout::TopToBottom, m_columnsHost);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(ReceiptTheme::sectionGap);

    m_formColumn = new QWidget(m_columnsHost);
    auto* formColumn = new QVBoxLayout(m_formColumn);
    formColumn->setContentsMargins(0, 0, 0, 0);
    formColumn->setSpacing(ReceiptTheme::sectionGap);
    formColumn->addWidget(
        section(LangService::t(u"receipt_section_party"_s), buildPartyCard(m_formColumn), m_formColumn));
    formColumn->addWidget(
        section(LangService::t(u"receipt_section_payment"_s), buildPaymentCard(m_formColumn), m_formColumn));
    formColumn->addWidget(
        section(LangService::t(u"receipt_section_add_item"_s), buildItemCard(m_formColumn), m_formColumn));
    formColumn->addStretch(1);
    // Top alignment keeps the shorter column at its own height when the two stand side by side.
    m_columns->addWidget(m_formColumn, 1, Qt::AlignTop);
    m_itemsSection = buildItemsSection(m_columnsHost);
    m_columns->addWidget(m_itemsSection, 1, Qt::AlignTop);
    contentRow->addWidget(m_columnsHost, 1);
    contentRow->addStretch(0);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    auto* bottomBar = new QWidget(this);
    bottomBar->setObjectName(u"receiptFormBottomBar"_s);
    ReceiptWidgets::setBackground(bottomBar, ReceiptTheme::card);
    auto* bottomRow = new QHBoxLayout(bottomBar);
    bottomRow->setContentsMargins(ReceiptTheme::pagePadding, 12, ReceiptTheme::pagePadding, 12);
    m_generate = new BusyButton(LangService::t(u"receipt_generate"_s), ReceiptWidgets::primaryBusyLook());
    m_generate->setObjectName(u"generateReceiptButton"_s);
    ReceiptWidgets::stylePrimaryButton(m_generate, ReceiptTheme::iconReceipt);
    m_generate->spinner()->setObjectName(u"generateReceiptSpinner"_s);
    bottomRow->addWidget(ReceiptWidgets::centred(m_generate, ReceiptTheme::formMaxWidth, bottomBar));
    layout->addWidget(ReceiptWidgets::hairline(this));
    layout->addWidget(bottomBar);

    connect(m_generate, &QPushButton::clicked, this, &ReceiptTransaction::_submit);
    connect(m_addItem, &QPushButton::clicked, this, &ReceiptTransaction::_addItem);
    // Enter in any of the three item fields adds the line; the company and buyer fields are left
    // out, so Enter there adds nothing.
    for (QLineEdit* edit : {m_itemName, m_quantity, m_price})
        connect(edit, &QLineEdit::returnPressed, this, &ReceiptTransaction::_addItem);

    // Shown, the form is ready for typing from its first field.
    setFocusProxy(m_company);
    CurrencyProvider::of(this, [this] { refreshMoney(); });
    // Checks the tile of the default method, which needs m_tiles to be filled by buildPaymentCard.
    selectPayment(m_paymentMethod);
    // The first fill of the price hint, title, total and button state; later calls come from the
    // provider's callback above.
    refreshMoney();
    // The untouched form is the first baseline. Without it m_issuedEntries would be an empty list,
    // which differs from five empty texts, and a fresh form would ask before closing.
    m_issuedEntries = entries();
    // Key presses reach a focused field before this widget, so the filter is what lets the form
    // see the back keys first.
    for (QLineEdit* field : {m_company, m_buyer, m_itemName, m_quantity, m_price})
        field->installEventFilter(this);
}

ReceiptTransaction::~ReceiptTransaction() = default;

// This and the three messages below are looked up at each call, so no translated text is kept
// between failures.
QString ReceiptTransaction::invalidItemMessage() {
    return LangService::t(u"receipt_error_invalid_item"_s);
}

QString ReceiptTransaction::buyerMissingMessage() {
    return LangService::t(u"receipt_error_buyer_missing"_s);
}

QString ReceiptTransaction::noItemsMessage() {
    return LangService::t(u"receipt_error_no_items"_s);
}

QString ReceiptTransaction::unexpectedMessage() {
    return LangService::t(u"receipt_error_unexpected_try_again"_s);
}

// Sets m_company and m_buyer. Only the buyer is required later; an empty company name is sent as
// it is.
QWidget* ReceiptTransaction::buildPartyCard(QWidget* parent) {
    QFrame* card = ReceiptWidgets::card(u"receiptPartyCard"_s, parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(ReceiptTheme::cardPadding, ReceiptTheme::cardPadding,
                               ReceiptTheme::cardPadding, ReceiptTheme::cardPadding);
    column->setSpacing(10);
    m_company = ReceiptWidgets::field(u"companyNameField"_s, LangService::t(u"receipt_company_name"_s),
                                      ReceiptTheme::iconBuildings, card);
    m_buyer = ReceiptWidgets::field(u"buyerNameField"_s, LangService::t(u"receipt_buyer_name"_s),
                                    ReceiptTheme::iconUser, card);
    column->addWidget(m_company);
    column->addWidget(m_buyer);
    return card;
}

QWidget* ReceiptTransaction::buildPaymentCard(QWidget* parent) {
    QFrame* card = ReceiptWidgets::card(u"receiptPaymentCard"_s, parent);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(ReceiptTheme::cardPadding, ReceiptTheme::cardPadding, ReceiptTheme::cardPadding,
                            ReceiptTheme::cardPadding);
    row->setSpacing(ReceiptTheme::tileGap);
    for (const PaymentChoice& choice : paymentChoices()) {
        auto* tile =
            new ReceiptPaymentTile(choice.method, choice.icon, LangService::t(choice.labelKey), card);
        // The click goes through selectPayment, which sets the check of each tile, so exactly the
        // clicked method ends up chosen.
        connect(tile, &QAbstractButton::clicked, this,
                [this, method = choice.method] { selectPayment(method); });
        row->addWidget(tile, 1);
        m_tiles.append(tile);
    }
    return card;
}

QWidget* ReceiptTransaction::buildItemCard(QWidget* parent) {
    QFrame* card = ReceiptWidgets::card(u"receiptItemCard"_s, parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(ReceiptTheme::cardPadding, ReceiptTheme::cardPadding,
                               ReceiptTheme::cardPadding, ReceiptTheme::cardPadding);
    column->setSpacing(10);
    m_itemName = ReceiptWidgets::field(u"itemNameField"_s, LangService::t(u"receipt_item_name"_s),
                                       ReceiptTheme::iconPackage, card);
    column->addWidget(m_itemName);
    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(10);
    m_quantity = ReceiptWidgets::field(u"quantityField"_s, LangService::t(u"receipt_quantity"_s), 0, card);
    // Input hints only steer on-screen keyboards and don't stop other characters, so quantityOf
    // still has to check the text.
    m_quantity->setInputMethodHints(Qt::ImhDigitsOnly);
    // The hint starts empty because it contains the currency symbol; refreshMoney fills it in and
    // renews it.
    m_price = ReceiptWidgets::field(u"priceField"_s, QString(), 0, card);
    m_price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    numbers->addWidget(m_quantity, 1);
    numbers->addWidget(m_price, 1);
    column->addLayout(numbers);
    m_addItem = new QPushButton(LangService::t(u"receipt_add_item"_s), card);
    m_addItem->setObjectName(u"addItemButton"_s);
    ReceiptWidgets::styleSecondaryButton(m_addItem, ReceiptTheme::iconPlus);
    column->addWidget(m_addItem);
    return card;
}

// Creates the frame of the list only: title and total stay empty and m_lineList has no cards until
// rebuildLines runs.
QWidget* ReceiptTransaction::buildItemsSection(QWidget* parent) {
    auto* block = new QWidget(parent);
    block->setObjectName(u"receiptItemsSection"_s);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ReceiptTheme::sectionLabelGap);
    auto* head = new QHBoxLayout;
    m_itemsTitle = ReceiptWidgets::sectionLabel(QString(), block);
    m_itemsTitle->setObjectName(u"receiptItemsTitle"_s);
    head->addWidget(m_itemsTitle);
    head->addStretch(1);
    m_itemsTotal =
        ReceiptWidgets::text(QString(), ReceiptTheme::bodyFont, QFont::Bold, ReceiptTheme::brandDark, block);
    m_itemsTotal->setObjectName(u"receiptItemsTotal"_s);
    head->addWidget(m_itemsTotal);
    column->addLayout(head);
    m_lineList = new QVBoxLayout;
    m_lineList->setSpacing(ReceiptTheme::historyCardGap);
    column->addLayout(m_lineList);
    column->addStretch(1);
    return block;
}

QString ReceiptTransaction::_currencySymbol() const {
    return CurrencyProvider::of(this).prefs().currencySymbol();
}

// Sets each tile by comparing methods, so choosing the current method again leaves it chosen, and
// a method without a tile would leave none checked.
void ReceiptTransaction::selectPayment(const QString& method) {
    m_paymentMethod = method;
    for (ReceiptPaymentTile* tile : m_tiles)
        tile->setChecked(tile->method() == method);
}

// Reads the three item fields, refuses with one message or appends the line and redraws the list.
// The guard at the top is needed because the fields stay enabled during a submission, and Enter
// would still arrive here although the button is disabled.
void ReceiptTransaction::_addItem() {
    if (m_submitting)
        return;
    const QString name = m_itemName->text().trimmed();
    const QLocale locale = CurrencyProvider::of(this).fmt().locale();
    NumberParser::Error priceError = NumberParser::Error::None;
    const std::optional<double> price = priceOf(m_price->text(), locale, &priceError);
    const std::optional<int> quantity = quantityOf(m_quantity->text(), locale);
    // Comes before the general check so that an otherwise complete line gets the message about
    // size. If the name is missing too, this test fails and the general message appears instead.
    if (!name.isEmpty() && quantity && priceError == NumberParser::Error::OutOfRange) {
        ReceiptWidgets::showError(this, LangService::t(u"error_amount_too_large"_s));
        return;
    }
    if (name.isEmpty() || !price || !quantity) {
        ReceiptWidgets::showError(this, invalidItemMessage());
        return;
    }
    // The total is an amount too: it stays within the money unit's bound.
    QList<ReceiptItem> lines = m_lines;
    // The line is added to a copy and the new total is tested there, so a refused line leaves
    // m_lines as it was. Price and quantity can be dereferenced because the check above has
    // returned if either is missing.
    lines.append(ReceiptItem(name, *quantity, *price));
    if (const std::optional<Money> total = ReceiptAmounts::totalCents(lines);
        !total || total->amount() > Money::kMaxFieldAmount) {
        ReceiptWidgets::showError(this, LangService::t(u"error_amount_too_large"_s));
        return;
    }
    // Fields are cleared only after the line is accepted; after a refusal the typed texts stay for
    // correction. Company and buyer are kept for the receipt.
    m_lines = lines;
    m_itemName->clear();
    m_quantity->clear();
    m_price->clear();
    rebuildLines();
}

// Flattens the form into texts that can be compared: five fields as typed, untrimmed, then three
// texts per line, so two lines give 11 entries. The payment method is not among them, so changing
// it alone doesn't count as input.
QStringList ReceiptTransaction::entries() const {
    QStringList all{m_company->text(), m_buyer->text(), m_itemName->text(), m_quantity->text(),
                    m_price->text()};
    // 17 significant digits tell any two different doubles apart; 0.1 becomes 0.10000000000000001.
    // The text serves comparison and is not shown.
    for (const ReceiptItem& line : m_lines)
        all << line.name() << QString::number(line.quantity()) << QString::number(line.price(), 'g', 17);
    return all;
}

// Compares contents rather than tracking edits, so typing a letter and deleting it again leaves
// nothing unsaved.
bool ReceiptTransaction::hasUnsavedInput() const {
    return entries() != m_issuedEntries;
}

// The common way out for the bar's button, the back keys and the mouse's back button. It pops at
// once if nothing would be lost, otherwise only after the user confirms, and does nothing while a
// question is already open.
void ReceiptTransaction::_leave() {
    Navigator* navigator = Navigator::of(this);
    // Only the shown form goes back, and not while its receipt is being issued.
    if (!navigator || navigator->routeOf(this) != navigator->currentId() || m_submitting || m_askingToLeave)
        return;
    if (!hasUnsavedInput()) {
        navigator->pop();
        return;
    }
    // Set until the dialog answers, so a repeated Escape can't open a second question.
    m_askingToLeave = true;
    QPointer<ReceiptTransaction> self(this);
    Dialogs::confirm(this, LangService::t(u"common_discard_title"_s),
                     LangService::t(u"common_discard_text"_s), LangService::t(u"common_discard"_s),
                     LangService::t(u"common_keep_editing"_s), [self](bool discard) {
                         // The answer may come after the form has been deleted; the QPointer is
                         // null then and no member may be touched.
                         if (!self)
                             return;
                         // Cleared for either answer, so the user can keep editing and be asked
                         // again later.
                         self->m_askingToLeave = false;
                         Navigator* navigator = Navigator::of(self);
                         // The route is tested again because the navigator may have moved on while
                         // the question was open, and pop() would then take away another page.
                         if (discard && navigator && navigator->routeOf(self) == navigator->currentId())
                             navigator->pop();
                     });
}

// With unsaved input the key is accepted even if _leave declines, as it does during a submission,
// so it doesn't travel on to a parent that might close the page.
void ReceiptTransaction::keyPressEvent(QKeyEvent* event) {
    // Without unsaved input the navigator takes the key as on every page.
    if (isBackKey(event) && hasUnsavedInput()) {
        _leave();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Returning true keeps the key from the field. With nothing unsaved the event passes on, and the
// field treats it as usual.
bool ReceiptTransaction::eventFilter(QObject* watched, QEvent* event) {
    // A field keeps Alt+Left for itself; with something typed it is a way back here too.
    if (event->type() == QEvent::KeyPress && isBackKey(static_cast<QKeyEvent*>(event)) && hasUnsavedInput()) {
        _leave();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Follows the rule of keyPressEvent for the mouse's back button: taken here only with unsaved
// input, otherwise left to the default handling.
void ReceiptTransaction::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::BackButton && hasUnsavedInput()) {
        _leave();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

// position is the index a card was given when the list was last built; a value outside the list is
// ignored.
void ReceiptTransaction::_removeItem(qsizetype position) {
    if (position < 0 || position >= m_lines.size())
        return;
    m_lines.removeAt(position);
    rebuildLines();
}

// Returns the first problem found, the buyer before the items, or nullopt if the form may be sent.
// A buyer name of blanks alone counts as missing. The lines need no check here, since _addItem
// tested each one on entry.
std::optional<QString> ReceiptTransaction::_validateBeforeSubmit() const {
    if (m_buyer->text().trimmed().isEmpty())
        return buyerMissingMessage();
    if (m_lines.isEmpty())
        return noItemsMessage();
    return std::nullopt;
}

// Checks the form, locks it and starts the request as a coroutine. The request ends in a pushed
// receipt page or an error message, and the form is unlocked in both cases if it is still there.
void ReceiptTransaction::_submit() {
    if (m_submitting)
        return;
    if (const std::optional<QString> message = _validateBeforeSubmit()) {
        ReceiptWidgets::showError(this, *message);
        return;
    }
    // Locked before the coroutine starts, so a second click already meets the guard above.
    setSubmitting(true);
    // The texts, lines and method are copied into the task at the click, so edits made while it
    // waits don't alter the request. self is captured beside this because the form may be gone
    // when the task resumes.
    runGuarded(
        this,
        [this, self = QPointer(this), service = m_service, company = m_company->text().trimmed(),
         buyer = m_buyer->text().trimmed(), items = m_lines,
         method = m_paymentMethod]() -> QCoro::Task<void> {
            // Declared outside the try block because the outcome is handled after it: a payload
            // means success, otherwise failure holds the text to show.
            std::optional<ReceiptPayload> payload;
            QString failure;
            try {
                payload = co_await service.createReceipt(company, buyer, items, method);
            } catch (const ReceiptServiceException& error) {
                // The service's own exceptions carry a message for the user; anything else gets
                // the general one.
                failure = error.message();
            } catch (...) {
                failure = unexpectedMessage();
            }
            // Gone, or popped and waiting to be deleted: nothing of this form is shown any more.
            Navigator* navigator = self ? Navigator::of(this) : nullptr;
            // self is tested first because routeOf(this) may only be asked of a living form.
            // Returning here also skips setSubmitting, as no one will use the form again.
            if (!self || (navigator && navigator->routeOf(this) == Navigator::kNoRoute))
                co_return;
            if (payload) {
                // What was issued is kept: leaving the form afterwards loses nothing.
                m_issuedEntries = entries();
                // The form stays below the receipt with everything typed, so going back shows it.
                auto* page = new ReceiptPage(payload->id, payload->companyName.value_or(QString()));
                // The page has no parent yet, so without a navigator to take it, it must be
                // deleted here.
                if (navigator)
                    navigator->push(page);
                else
                    delete page;
            } else {
                ReceiptWidgets::showError(this, failure);
            }
            // Reached after success as well, because the form stays under the receipt and has to
            // be usable when the user returns.
            setSubmitting(false);
        },
        [this](const QString& message) {
            ReceiptWidgets::showError(this, message);
            // Like the end of the task, this path must unlock the form, or it could be neither
            // sent nor left.
            setSubmitting(false);
        });
}

// The one place that changes m_submitting, so the flag and the buttons can't drift apart.
// Unlocking enables the generate button only if there are lines, the same condition as in
// rebuildLines.
void ReceiptTransaction::setSubmitting(bool submitting) {
    m_submitting = submitting;
    m_appBar->backButton()->setEnabled(!submitting);
    m_addItem->setEnabled(!submitting);
    m_generate->setBusy(submitting);
    m_generate->setEnabled(!submitting && !m_lines.isEmpty());
}

// Draws the whole list anew from m_lines, in the current currency format, and then updates
// whatever depends on the number of lines.
void ReceiptTransaction::rebuildLines() {
    while (QLayoutItem* item = m_lineList->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const MoneyFormat money = CurrencyProvider::of(this).fmt();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const ReceiptItem& line = m_lines.at(i);
        auto* card = new ReceiptLineCard(
            line.name(),
            LangService::t(
                u"receipt_line_detail"_s,
                {{u"quantity"_s, LangService::withDigitsOf(QString::number(line.quantity()), money.locale())},
                 {u"price"_s, money.formatExact(line.price())}}),
            money.formatExact(ReceiptAmounts::line(line.price(), line.quantity())), m_itemsSection);
        connect(card, &ReceiptLineCard::removeRequested, this, [this, i] { _removeItem(i); });
        m_lineList->addWidget(card);
    }
    m_itemsTitle->setText(LangService::plural(u"receipt_items_count"_s, m_lines.size(), money.locale()));
    m_itemsTotal->setText(LangService::t(u"receipt_items_total"_s,
                                         {{u"amount"_s, money.formatExact(ReceiptAmounts::total(m_lines))}}));
    m_itemsSection->setVisible(!m_lines.isEmpty());
    // A rebuild can happen during a submission, for instance when a line is removed, and must not
    // enable the button then.
    m_generate->setEnabled(!m_submitting && !m_lines.isEmpty());
    // The first line added or the last one removed can switch between one and two columns without
    // any resize.
    arrange();
}

// Renews what shows money: the symbol in the price hint, and through rebuildLines the amounts on
// the cards and the total.
void ReceiptTransaction::refreshMoney() {
    m_price->setPlaceholderText(LangService::t(u"receipt_price_hint"_s, {{u"symbol"_s, _currencySymbol()}}));
    rebuildLines();
}

void ReceiptTransaction::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void ReceiptTransaction::arrange() {
    // Wide windows put the lines beside the form; the same widgets move, nothing is rebuilt.
    const bool sideBySide = width() >= ReceiptTheme::formWideFrom && !m_lines.isEmpty();
    m_columns->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    const int columns = sideBySide ? 2 : 1;
    // One column is limited to 560 pixels, two to 2 * 560 + 18 = 1138. A window 900 wide with one
    // line gets two columns; at 899, or without lines, there is one.
    m_columnsHost->setMaximumWidth(columns * ReceiptTheme::formMaxWidth +
                                   (columns - 1) * ReceiptTheme::sectionGap);
    // The button takes the same limit, replacing the one from the constructor, so its edges can
    // follow the columns above.
    m_generate->setMaximumWidth(m_columnsHost->maximumWidth());
}
