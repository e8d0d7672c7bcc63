/*
 * Builds the form for a new budget and turns it into one create request. An edit of the income or
 * of a custom percentage, and each choice of a rule, runs _updatePreview, which fills three tiles
 * or hides them. _submit checks the fields again by itself, copies them into an input and starts
 * the create coroutine, which ends in the created signal or in an error text. m_rule steers both
 * paths, and m_submitting blocks a second request while one is running.
 */
#include "Pages/planning/budgets/budget_create_sheet.h"

#include "Pages/planning/budgets/budget_format.h"
#include "platform/money/money.h"
#include "platform/ui/amount_validator.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/busy_button.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/plain_label.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"

#include <cmath>

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Limits the length, not the value: an empty field, 33.3 and 999 all pass, and whether the shares
// add up to 100 is settled by the sum checks in _updatePreview and _submit.
const QString kPercentPattern = u"^\\d{0,3}\\.?\\d{0,1}"_s;
constexpr int kHorizonDays = 730;

QString css(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

QString chipStyle(bool selected) {
    return selected
               ? u"QPushButton { background: %1; color: white; border: 1px solid %1; border-radius: 16px;"
                 " padding: 6px 14px; font-weight: 600; }"_s.arg(css(BudgetTheme::teal))
               : u"QPushButton { background: white; color: %1; border: 1px solid #C9D3D3;"
                 " border-radius: 16px; padding: 6px 14px; }"_s.arg(css(BudgetTheme::muted));
}

QDate today() {
    return systemClock().now().date();
}

} // namespace

BudgetCreateSheet::BudgetCreateSheet(qint64 workspaceId, BudgetService service, QWidget* parent)
    : QWidget(parent)
    , m_workspaceId(workspaceId)
    , m_service(service) {
    setObjectName(u"budgetCreateSheet"_s);
    const QString symbol = CurrencyProvider::of(this).prefs().currencySymbol();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 4, 16, 16);

    auto* head = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    auto* title = new QLabel(LangService::t(u"budget_create_title"_s), this);
    QFont bold = title->font();
    bold.setPointSize(bold.pointSize() + 4);
    bold.setBold(true);
    title->setFont(bold);
    titles->addWidget(title);
    auto* subtitle = new QLabel(LangService::t(u"budget_create_subtitle"_s), this);
    subtitle->setWordWrap(true);
    subtitle->setStyleSheet(u"color: %1;"_s.arg(css(BudgetTheme::muted)));
    titles->addWidget(subtitle);
    head->addLayout(titles, 1);
    auto* close = new QPushButton(u"×"_s, this);
    close->setObjectName(u"budgetCreateClose"_s);
    close->setAccessibleName(LangService::t(u"budget_close"_s));
    close->setFlat(true);
    // The enclosing sheet is looked up at the click, since the form may be put into one after it
    // is built; outside one the click does nothing.
    connect(close, &QPushButton::clicked, this, [this] {
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->dismiss();
    });
    head->addWidget(close, 0, Qt::AlignTop);
    outer->addLayout(head);

    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(12);

    m_name = new QLineEdit(body);
    m_name->setObjectName(u"budgetNameField"_s);
    m_name->setPlaceholderText(LangService::t(u"budget_name_hint"_s));
    m_name->setAccessibleName(LangService::t(u"budget_name_optional"_s));
    column->addWidget(card(u"budget_name_optional"_s, m_name));

    auto* incomeRow = new QWidget(body);
    auto* incomeLine = new QHBoxLayout(incomeRow);
    incomeLine->setContentsMargins(0, 0, 0, 0);
    incomeLine->addWidget(new PlainLabel(symbol, incomeRow));
    m_income = new QLineEdit(incomeRow);
    m_income->setObjectName(u"budgetCreateIncome"_s);
    m_income->setPlaceholderText(u"0"_s);
    m_income->setAccessibleName(LangService::t(u"budget_monthly_income"_s));
    // AmountValidator::read later gets the same LangService locale; the two must agree, or an
    // amount could be typed in one notation and read in another.
    m_income->setValidator(new AmountValidator(LangService::locale(), false, m_income));
    incomeLine->addWidget(m_income, 1);
    column->addWidget(card(u"budget_monthly_income"_s, incomeRow, true));
    // From here on a change of the income runs _updatePreview, which uses the percent fields,
    // total and preview card made further down, so nothing in this constructor may set the income
    // text.
    connect(m_income, &QLineEdit::textChanged, this, &BudgetCreateSheet::_updatePreview);

    auto* chips = new QWidget(body);
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    for (const BudgetRule& rule : BudgetRules::all()) {
        auto* chip = new QPushButton(BudgetFormat::ruleLabel(rule.name), chips);
        chip->setObjectName(u"budgetCreateRule_"_s + rule.name);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, name = rule.name] { _onRuleChanged(name); });
        chipRow->addWidget(chip);
        m_ruleChips.insert(rule.name, chip);
    }
    chipRow->addStretch(1);
    column->addWidget(card(u"budget_rule"_s, chips));

    auto* custom = new QWidget(body);
    auto* customColumn = new QVBoxLayout(custom);
    customColumn->setContentsMargins(0, 0, 0, 0);
    auto* fields = new QHBoxLayout;
    const auto percentField = [&](const QString& name, const QString& hintKey) {
        auto* field = new QLineEdit(custom);
        field->setObjectName(name);
        field->setPlaceholderText(LangService::t(hintKey) + u" %"_s);
        field->setAccessibleName(LangService::t(hintKey));
        field->setAlignment(Qt::AlignCenter);
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(kPercentPattern), field));
        connect(field, &QLineEdit::textChanged, this, &BudgetCreateSheet::_updatePreview);
        fields->addWidget(field);
        return field;
    };
    m_needs = percentField(u"budgetCustomNeeds"_s, u"budget_needs"_s);
    m_wants = percentField(u"budgetCustomWants"_s, u"budget_wants"_s);
    m_savings = percentField(u"budgetCustomSavings"_s, u"budget_savings"_s);
    customColumn->addLayout(fields);
    m_total = new QLabel(custom);
    m_total->setObjectName(u"budgetCustomTotal"_s);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    customColumn->addWidget(m_total);
    m_customCard = card(u"budget_custom_pct"_s, custom);
    column->addWidget(m_customCard);

    auto* period = new QWidget(body);
    auto* periodRow = new QHBoxLayout(period);
    periodRow->setContentsMargins(0, 0, 0, 0);
    const auto dateField = [&](const QString& name, const QString& key) {
        auto* field = new QDateEdit(period);
        field->setObjectName(name);
        field->setAccessibleName(LangService::t(key));
        field->setCalendarPopup(true);
        field->setLocale(LangService::locale());
        field->setDisplayFormat(u"dd/MM/yyyy"_s);
        auto* box = new QVBoxLayout;
        box->addWidget(new QLabel(LangService::t(key), period));
        box->addWidget(field);
        periodRow->addLayout(box, 1);
        return field;
    };
    // dateField adds to the row as it runs, so the two calls and the arrow between them must stay
    // in this order for the arrow to lead from start to end.
    m_start = dateField(u"budgetStartDate"_s, u"budget_start"_s);
    periodRow->addWidget(new QLabel(layoutDirection() == Qt::RightToLeft ? u"←"_s : u"→"_s, period));
    m_end = dateField(u"budgetEndDate"_s, u"budget_end"_s);
    // One reading of the day serves both fields. Opened on 1 March, the form offers 1 March to 31
    // March, with 2 March as the earliest end.
    const QDate now = today();
    m_start->setDateRange(QDate(2020, 1, 1), now.addDays(kHorizonDays));
    m_start->setDate(now);
    m_end->setDateRange(now.addDays(1), now.addDays(kHorizonDays));
    m_end->setDate(now.addDays(30));
    connect(m_start, &QDateEdit::dateChanged, this, &BudgetCreateSheet::onStartChanged);
    column->addWidget(card(u"budget_period"_s, period));

    auto* tiles = new QWidget(body);
    auto* tileRow = new QHBoxLayout(tiles);
    tileRow->setContentsMargins(0, 0, 0, 0);
    // These keys must match the ones _updatePreview asks for: value() gives a null pointer for an
    // unknown key, and the tile is used without a check.
    for (const QString& bucket : {u"needs"_s, u"wants"_s, u"savings"_s}) {
        auto* tile = new PlainLabel(tiles);
        tile->setObjectName(u"budgetPreview_"_s + bucket);
        tile->setAlignment(Qt::AlignCenter);
        tileRow->addWidget(tile, 1);
        m_previewTiles.insert(bucket, tile);
    }
    m_previewCard = card(u"budget_allocation_preview"_s, tiles);
    m_previewCard->setObjectName(u"budgetPreview"_s);
    column->addWidget(m_previewCard);

    m_error = new PlainLabel(body);
    m_error->setObjectName(u"budgetCreateError"_s);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(
        u"color: %1; background: #FDECEA; border-radius: 10px; padding: 10px;"_s.arg(css(BudgetTheme::red)));
    column->addWidget(m_error);

    m_submit = new BusyButton(LangService::t(u"budget_create_submit"_s), {}, body);
    m_submit->setObjectName(u"budgetCreateSubmit"_s);
    m_submit->setMinimumHeight(56);
    m_submit->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 14px;"
                            " font-weight: 600; }"_s.arg(css(BudgetTheme::teal)));
    connect(m_submit, &QPushButton::clicked, this, &BudgetCreateSheet::_submit);
    column->addWidget(m_submit);
    column->addStretch(1);
    scroller->setWidget(body);
    outer->addWidget(scroller, 1);

    setError({});
    // Applies the initial rule through the same path as a click, so chips, custom card and preview
    // start out in step.
    _onRuleChanged(m_rule);
}

// Moves content into a new captioned frame and returns the frame without a parent: the caller must
// add it to a layout before showing it, or it would open as a window of its own. The star is only
// a mark; _submit does the checking.
QWidget* BudgetCreateSheet::card(const QString& captionKey, QWidget* content, bool required) {
    auto* frame = new QFrame;
    frame->setObjectName(u"budgetCard"_s);
    frame->setStyleSheet(u"QFrame#budgetCard { background: white; border-radius: 16px; }"_s);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(14, 12, 14, 12);
    auto* caption =
        new QLabel(LangService::t(captionKey).toUpper() + (required ? u" *"_s : QString()), frame);
    caption->setStyleSheet(
        u"color: %1; font-weight: 700; letter-spacing: 1px;"_s.arg(css(BudgetTheme::muted)));
    column->addWidget(caption);
    content->setParent(frame);
    column->addWidget(content);
    return frame;
}

// isHidden asks about the label's own state, so an error is reported even while the form is not on
// screen, when isVisible would be false.
QString BudgetCreateSheet::error() const {
    return m_error->isHidden() ? QString() : m_error->text();
}

QDate BudgetCreateSheet::startDate() const {
    return m_start->date();
}

QDate BudgetCreateSheet::endDate() const {
    return m_end->date();
}

// Blanks alone do not count as input, nor do the rule and the dates, which have defaults. The
// answer is false while a request runs and stays so after a success, because create then leaves
// m_submitting set.
bool BudgetCreateSheet::hasTypedInput() const {
    return !m_submitting &&
           (!m_name->text().trimmed().isEmpty() || !m_income->text().trimmed().isEmpty() ||
            !m_needs->text().isEmpty() || !m_wants->text().isEmpty() || !m_savings->text().isEmpty());
}

void BudgetCreateSheet::setError(const QString& text) {
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

void BudgetCreateSheet::onStartChanged(const QDate& start) {
    // The end stays at least a day after the start; a start past the end moves it a month on.
    const QDate end = m_end->date();
    // Raising the minimum also pushes an earlier end up to it, so the comparison below needs the
    // date read before. With an end of 5 March, a start of 10 March sets the minimum to 11 March
    // and the end to 9 April; an end of 20 March would stay.
    m_end->setMinimumDate(start.addDays(1));
    if (end <= start)
        m_end->setDate(start.addDays(30));
}

// Reads with the C locale because the pattern allows only a dot, whatever the language. Empty text
// or a lone dot counts as 0, so a half-filled form can still be summed.
double BudgetCreateSheet::percentOf(const QLineEdit* field) const {
    bool ok = false;
    const double value = QLocale::c().toDouble(field->text(), &ok);
    return ok && std::isfinite(value) ? value : 0;
}

void BudgetCreateSheet::_onRuleChanged(const QString& rule) {
    // Set first, because clearing a filled field below fires textChanged and so runs
    // _updatePreview, which must already see the new rule.
    m_rule = rule;
    setError({});
    const bool custom = rule == BudgetRules::custom;
    // Leaving the custom rule drops its percentages, so they do not come back when it is chosen
    // again, and a request with another rule carries zeros.
    if (!custom) {
        m_needs->clear();
        m_wants->clear();
        m_savings->clear();
    }
    for (auto it = m_ruleChips.cbegin(); it != m_ruleChips.cend(); ++it) {
        it.value()->setStyleSheet(chipStyle(it.key() == rule));
        it.value()->setChecked(it.key() == rule);
    }
    m_customCard->setVisible(custom);
    // Needed even after the clears: emptying an empty field sends no signal, and choosing the
    // custom rule changes no field.
    _updatePreview();
}

void BudgetCreateSheet::_updatePreview() {
    const double sum = percentOf(m_needs) + percentOf(m_wants) + percentOf(m_savings);
    // The tolerance absorbs floating-point error only: with one decimal per field a real miss is
    // at least 0.1. So 33.3 + 33.3 + 33.4 passes, and three times 33.3, which is 99.9, does not.
    const bool whole = std::abs(sum - 100) < 0.01;
    m_total->setText(LangService::t(u"budget_total"_s) + u": "_s +
                     LangService::withDigitsOf(QString::number(std::lround(sum)), LangService::locale()) +
                     u"% "_s + (whole ? u"✓"_s : LangService::t(u"budget_must_be_100"_s)));
    m_total->setStyleSheet(u"color: %1;"_s.arg(css(whole ? BudgetTheme::green : BudgetTheme::red)));

    const std::optional<Money> income = AmountValidator::read(m_income->text(), LangService::locale());
    // Dropped before the calculation, so an income that is unreadable or zero cannot leave the
    // earlier amounts on show.
    m_preview.reset();
    if (income && income->amount() > 0) {
        try {
            m_preview = BudgetService::calculateAmounts(m_rule, income->amount(), percentOf(m_needs),
                                                        percentOf(m_wants), percentOf(m_savings));
            // A calculation that works also clears the error of an earlier submit; an unfinished
            // income leaves it standing.
            setError({});
        } catch (const std::exception&) {
            m_preview.reset();
        }
    }
    m_previewCard->setVisible(m_preview.has_value());
    if (!m_preview)
        return;
    const QString symbol = CurrencyProvider::of(this).prefs().currencySymbol();
    // Rounding is for display alone: shares of 33.3, 33.3 and 33.4 each show as 33, while
    // m_preview keeps the unrounded values.
    const auto tile = [&](const QString& bucket, double percent, double amount) {
        m_previewTiles.value(bucket)->setText(
            BudgetTheme::emojiOf(bucket) + u"\n"_s +
            LangService::withDigitsOf(QString::number(std::lround(percent)), LangService::locale()) +
            u"%\n"_s + BudgetFormat::money(symbol, BudgetFormat::previewK(amount)));
    };
    tile(u"needs"_s, m_preview->needsPercent, m_preview->needsAmount);
    tile(u"wants"_s, m_preview->wantsPercent, m_preview->wantsAmount);
    tile(u"savings"_s, m_preview->savingsPercent, m_preview->savingsAmount);
}

void BudgetCreateSheet::_submit() {
    if (m_submitting)
        return;
    const QString incomeText = m_income->text().trimmed();
    if (incomeText.isEmpty()) {
        setError(LangService::t(u"budget_error_enter_income"_s));
        return;
    }
    const std::optional<Money> income = AmountValidator::read(incomeText, LangService::locale());
    if (!income || income->amount() <= 0) {
        setError(LangService::t(u"budget_error_income_positive"_s));
        return;
    }
    // Calendar days: a period needs an end day after its start day.
    if (m_end->date() <= m_start->date()) {
        setError(LangService::t(u"budget_error_end_date"_s));
        return;
    }
    if (m_rule == BudgetRules::custom) {
        const double sum = percentOf(m_needs) + percentOf(m_wants) + percentOf(m_savings);
        // The message gives the sum with one decimal, so a total of 99.9 is reported as 99.9 and
        // not rounded up to 100.
        if (std::abs(sum - 100) > 0.01) {
            setError(LangService::t(u"budget_error_pct_must_100"_s) + u' ' +
                     LangService::withDigitsOf(QString::number(sum, 'f', 1), LangService::locale()) + u'%');
            return;
        }
    }
    // A copy of the form's values: edits made while the request runs do not reach it.
    CreateBudgetInput input;
    input.workspaceId = m_workspaceId;
    input.name = m_name->text().trimmed();
    input.income = income->amount();
    input.rule = m_rule;
    input.startDate = m_start->date();
    input.endDate = m_end->date();
    input.customNeeds = percentOf(m_needs);
    input.customWants = percentOf(m_wants);
    input.customSavings = percentOf(m_savings);
    setError({});
    // The busy state is set before the task starts: if create failed without suspending, setting
    // it afterwards would undo the reset and lock the form.
    m_submitting = true;
    m_submit->setBusy(true);
    runGuarded(this, [this, input] { return create(input); }, {});
}

QCoro::Task<void> BudgetCreateSheet::create(CreateBudgetInput input) {
    // The form can be deleted while the request is awaited. Until self has been checked, the code
    // after the await uses only locals and static calls, no members.
    QPointer<BudgetCreateSheet> self(this);
    QString failure;
    std::optional<BudgetData> budget;
    try {
        budget = co_await m_service.createBudget(input);
    } catch (const BudgetValidationException& error) {
        failure = error.message();
    } catch (const ActiveBudgetExistsException&) {
        failure = LangService::t(u"budget_error_active_exists"_s);
    } catch (...) {
        failure = LangService::t(u"budget_error_generic"_s,
                                 {{u"error"_s, CoroutineGuard::describe(std::current_exception())}});
    }
    if (!self)
        co_return;
    if (budget) {
        // Listeners run before the sheet closes and must not delete this form, which the next line
        // still uses. m_submitting stays set, so a click during the closing sends nothing.
        emit created(*budget);
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->close();
        co_return;
    }
    // After a failure the typed values stay in place and the form accepts another try.
    m_submitting = false;
    m_submit->setBusy(false);
    setError(failure);
}
