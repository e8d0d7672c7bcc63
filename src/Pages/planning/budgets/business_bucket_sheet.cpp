/*
 * Builds a form in which an amount field and a percent field describe the same share of one
 * income. Only one of them is visible at a time. Typing in it rewrites the hidden one, and the
 * echo line under them shows the hidden value. Submitting reads both fields, marks the form as
 * saving and hands the numbers to a coroutine, which awaits the caller's save action. That
 * coroutine then either closes the surrounding sheet or reports the failure and leaves the form
 * ready for another try.
 */
#include "Pages/planning/budgets/business_bucket_sheet.h"

#include "Pages/planning/budgets/budget_format.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/busy_button.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/snack_bar.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QString modeStyle(bool selected) {
    return selected
               ? u"QPushButton { background: white; color: #1F2937; border: none; border-radius: 10px;"
                 " padding: 8px; font-weight: 600; }"_s
               : u"QPushButton { background: transparent; color: #6B7280; border: none; padding: 8px; }"_s;
}

// Rounds to the nearest whole number, halves away from zero, so 1234.5 becomes "1235". NaN and
// infinity become 0 first, because llround() has no defined result for them. The text has no group
// separators, so it fits the digits-only amount field.
QString whole(double value) {
    return QString::number(std::isfinite(value) ? std::llround(value) : 0);
}

} // namespace

BusinessBucketSheet::BusinessBucketSheet(const QString& bucket, double income, double currentAmount,
                                         double currentPercent, SaveFn onSave, QWidget* parent)
    : QWidget(parent)
    , m_bucket(bucket)
    , m_income(income)
    , m_onSave(std::move(onSave)) {
    setObjectName(u"businessBucketSheet"_s);
    const QString symbol = CurrencyProvider::of(this).prefs().currencySymbol();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(BudgetTheme::emojiOf(bucket), this));
    auto* titles = new QVBoxLayout;
    const QString label = LangService::t(BudgetTheme::labelKeyOf(bucket));
    auto* title = new PlainLabel(LangService::t(u"budget_edit_bucket_prefix"_s) + u' ' + label + u' ' +
                                     LangService::t(u"budget_edit_bucket_suffix"_s),
                                 this);
    title->setObjectName(u"bucketTitle"_s);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    title->setFont(bold);
    titles->addWidget(title);
    titles->addWidget(new PlainLabel(LangService::t(u"budget_income"_s) + u": "_s +
                                         BudgetFormat::money(symbol, BudgetFormat::fmt(income)),
                                     this));
    head->addLayout(titles, 1);
    auto* close = new QPushButton(u"×"_s, this);
    close->setObjectName(u"bucketClose"_s);
    close->setAccessibleName(LangService::t(u"budget_close"_s));
    close->setFlat(true);
    // The sheet is looked up at click time and may be absent, in which case the click does
    // nothing.
    connect(close, &QPushButton::clicked, this, [this] {
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->dismiss();
    });
    head->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(head);

    auto* modes = new QFrame(this);
    modes->setStyleSheet(u"QFrame { background: #E5E7EB; border-radius: 12px; }"_s);
    auto* modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(4, 4, 4, 4);
    m_amountMode = new QPushButton(LangService::t(u"budget_by_amount"_s), modes);
    m_amountMode->setObjectName(u"bucketByAmount"_s);
    m_percentMode = new QPushButton(LangService::t(u"budget_by_percent"_s), modes);
    m_percentMode->setObjectName(u"bucketByPercent"_s);
    modeRow->addWidget(m_amountMode, 1);
    modeRow->addWidget(m_percentMode, 1);
    connect(m_amountMode, &QPushButton::clicked, this, [this] { setByAmount(true); });
    connect(m_percentMode, &QPushButton::clicked, this, [this] { setByAmount(false); });
    column->addWidget(modes);

    m_amountLabel = new QLabel(LangService::t(u"budget_amount_label"_s) + u" ("_s + symbol + u')', this);
    column->addWidget(m_amountLabel);
    // Both fields start from the caller's figures, each rounded on its own. Neither is derived
    // from the other until the user types.
    m_amount = new QLineEdit(whole(currentAmount), this);
    m_amount->setObjectName(u"bucketAmount"_s);
    m_amount->setAccessibleName(m_amountLabel->text());
    m_amount->setValidator(new QRegularExpressionValidator(QRegularExpression(u"^\\d*"_s), m_amount));
    column->addWidget(m_amount);
    m_percentLabel = new QLabel(LangService::t(u"budget_percentage_label"_s), this);
    column->addWidget(m_percentLabel);
    m_percent = new QLineEdit(QString::number(currentPercent, 'f', 1), this);
    m_percent->setObjectName(u"bucketPercent"_s);
    m_percent->setAccessibleName(m_percentLabel->text());
    // The decimal sign is a point in every language, matching what QString::number() writes and
    // what numberIn() reads.
    m_percent->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"^\\d{0,3}\\.?\\d{0,1}"_s), m_percent));
    column->addWidget(m_percent);
    m_echo = new PlainLabel(this);
    m_echo->setObjectName(u"bucketEcho"_s);
    m_echo->setStyleSheet(u"color: #6B7280;"_s);
    column->addWidget(m_echo);
    // textEdited fires for the user's typing but not for setText(). With textChanged, each
    // handler's write to the other field would start the other handler too.
    connect(m_amount, &QLineEdit::textEdited, this, &BusinessBucketSheet::onAmountEdited);
    connect(m_percent, &QLineEdit::textEdited, this, &BusinessBucketSheet::onPercentEdited);

    m_save = new BusyButton(LangService::t(u"budget_save"_s), {}, this);
    m_save->setObjectName(u"bucketSave"_s);
    m_save->setMinimumHeight(48);
    m_save->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 12px;"
                          " font-weight: 600; }"_s.arg(BudgetTheme::teal.name()));
    connect(m_save, &QPushButton::clicked, this, &BusinessBucketSheet::_submit);
    column->addWidget(m_save);
    column->addStretch(1);
    // Must come last: it styles, shows or hides widgets created above, and writes the first echo.
    setByAmount(true);
}

// Changes only what is shown. The texts of both fields and m_typed stay as they are, so switching
// back and forth loses no input and does not count as typing.
void BusinessBucketSheet::setByAmount(bool byAmount) {
    m_byAmount = byAmount;
    m_amountMode->setStyleSheet(modeStyle(byAmount));
    m_percentMode->setStyleSheet(modeStyle(!byAmount));
    m_amountLabel->setVisible(byAmount);
    m_amount->setVisible(byAmount);
    m_percentLabel->setVisible(!byAmount);
    m_percent->setVisible(!byAmount);
    refreshEcho();
}

// Reads with the C locale whatever language the application uses. Empty or unreadable text counts
// as 0, so a cleared field is submitted as zero.
double BusinessBucketSheet::numberIn(const QLineEdit* field) const {
    bool ok = false;
    const double value = QLocale::c().toDouble(field->text(), &ok);
    return ok && std::isfinite(value) ? value : 0;
}

// With an income of 4000, typing 1000 sets the percent field to "25.0". The income check prevents
// a division by zero; without a positive income the percent text stays unchanged.
void BusinessBucketSheet::onAmountEdited() {
    m_typed = true;
    if (m_byAmount && m_income > 0)
        m_percent->setText(QString::number(numberIn(m_amount) / m_income * 100.0, 'f', 1));
    refreshEcho();
}

// With an income of 4000, typing 12.5 sets the amount to "500". The result is rounded to whole
// units, while the percent stays exactly as typed.
void BusinessBucketSheet::onPercentEdited() {
    m_typed = true;
    if (!m_byAmount)
        m_amount->setText(whole(m_income * numberIn(m_percent) / 100.0));
    refreshEcho();
}

// Shows the text of the hidden field, so the edit handlers must update that field before calling
// this.
void BusinessBucketSheet::refreshEcho() {
    const QString symbol = CurrencyProvider::of(this).prefs().currencySymbol();
    const QString ofIncome = LangService::t(u"budget_of_income"_s);
    if (m_byAmount)
        m_echo->setText(u"= "_s + m_percent->text() + u"% "_s + ofIncome);
    else
        m_echo->setText(u"= "_s + BudgetFormat::money(symbol, m_amount->text()) + u' ' + ofIncome);
}

// The flag is set before the coroutine starts, so a second call during a save returns at once. The
// numbers are read here and passed by value: edits made while the save runs do not change what is
// sent.
void BusinessBucketSheet::_submit() {
    if (m_saving)
        return;
    m_saving = true;
    m_save->setBusy(true);
    const double amount = numberIn(m_amount);
    const double percent = numberIn(m_percent);
    runGuarded(this, [this, amount, percent] { return save(amount, percent); }, {});
}

// Carries a failure out of the handler as text, so success and failure pass the same lifetime
// check and both clear the busy state.
QCoro::Task<void> BusinessBucketSheet::save(double amount, double percent) {
    QPointer<BusinessBucketSheet> self(this);
    std::optional<QString> failure;
    try {
        co_await m_onSave(amount, percent);
    } catch (...) {
        failure = CoroutineGuard::describe(std::current_exception());
    }
    // The widget may have been destroyed during the await; no member may be touched before this
    // check.
    if (!self)
        co_return;
    m_saving = false;
    m_save->setBusy(false);
    if (!failure) {
        // Cleared before close(), so that hasTypedInput() already answers false while the sheet is
        // closing.
        m_typed = false;
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->close();
        co_return;
    }
    // m_typed stays set, and m_saving is already cleared, so the same input can be submitted
    // again.
    SnackBar::showStyled(this, LangService::t(u"budget_error_generic"_s, {{u"error"_s, *failure}}),
                         BudgetTheme::snackError, Qt::white, 8);
}
