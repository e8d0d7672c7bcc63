/*
 * Builds the whole card in the constructor: a heading, one row per answer and the button. The Row
 * enum indexes the object names, the text keys and the kept widgets alike, so their order must
 * stay in step. Rows start without a badge or value, and setRow() fills them later. A value is
 * held twice, with a direction mark in its label and as given in m_texts, which rowValue() reads.
 */
#include "Pages/setup/summary_card.h"

#include "Pages/setup/get_started_button.h"
#include "Pages/setup/setup_paint.h"
#include "Pages/setup/setup_theme.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A small white rounded square holding an emoji or a symbol.
class BadgeLabel : public QLabel {
public:
    explicit BadgeLabel(QWidget* parent)
        : QLabel(parent) {
        // QLabel otherwise guesses the format, and a text that looks like markup would be rendered
        // instead of shown as written.
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        setFixedSize(SetupTheme::kSummaryBadge, SetupTheme::kSummaryBadge);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(SetupTheme::kCard));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        // The painter has to end before the base class opens its own on the same widget, as Qt
        // allows one at a time. The base then draws the text over the square.
        painter.end();
        QLabel::paintEvent(event);
    }
};

} // namespace

SummaryCard::SummaryCard(QWidget* parent)
    : SetupCard(parent)
    , m_button(new GetStartedButton(QColor::fromRgba(SetupTheme::kAccentShadow),
                                    QColor::fromRgba(SetupTheme::kButtonFrom),
                                    QColor::fromRgba(SetupTheme::kButtonTo), this)) {
    setObjectName(u"setupSummary"_s);
    setFill(QColor::fromRgba(SetupTheme::kAccentLight));
    setChosen(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    auto* check = new QLabel(IconFont::glyph(SetupTheme::kIconCheckCircle), this);
    check->setFont(IconFont::font(SetupTheme::kIconFont + 2));
    SetupPaint::setTextColour(check, QColor::fromRgba(SetupTheme::kAccent));
    auto* allSet = new QLabel(LangService::t(u"setup_all_set"_s), this);
    allSet->setObjectName(u"setupSummaryTitle"_s);
    QFont titleFont = SetupPaint::textFont(SetupTheme::kSmallFont + 1, QFont::Bold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    allSet->setFont(titleFont);
    SetupPaint::setTextColour(allSet, QColor::fromRgba(SetupTheme::kAccent));
    head->addWidget(check);
    head->addWidget(allSet);
    head->addStretch(1);
    layout->addLayout(head);

    // The rows' object names stay English; their shown labels come from the tables.
    static const std::array<QString, RowCount> names = {u"Language"_s, u"Currency"_s, u"Country"_s,
                                                        u"Workspace"_s};
    // Matches the names above by position: index 2 pairs "Country" with "setup_step_country". A
    // row added to the enum needs an entry in both arrays, or it gets an empty string.
    static const std::array<QString, RowCount> keys = {u"setup_step_language"_s, u"setup_step_currency"_s,
                                                       u"setup_step_country"_s, u"setup_step_workspace"_s};
    for (int row = 0; row < RowCount; ++row) {
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        auto* badge = new BadgeLabel(this);
        // Row 1 becomes "setupSummaryCurrencyBadge", and its value below "setupSummaryCurrency".
        badge->setObjectName(u"setupSummary"_s + names[size_t(row)] + u"Badge"_s);
        badge->setFont(SetupPaint::textFont(SetupTheme::kBodyFont + 2, QFont::Bold));
        SetupPaint::setTextColour(badge, QColor::fromRgba(SetupTheme::kAccent));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        // The text is looked up once, when the card is built. toUpper() leaves scripts without
        // letter case as they are.
        auto* label = new QLabel(LangService::t(keys[size_t(row)]).toUpper(), this);
        QFont labelFont = SetupPaint::textFont(SetupTheme::kSmallFont - 1, QFont::DemiBold);
        labelFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        label->setFont(labelFont);
        SetupPaint::setTextColour(label, QColor::fromRgba(SetupTheme::kTextSecondary));
        auto* value = new PlainLabel(this);
        value->setObjectName(u"setupSummary"_s + names[size_t(row)]);
        value->setFont(SetupPaint::textFont(SetupTheme::kBodyFont, QFont::Bold));
        // A long value breaks onto more lines instead of forcing the card wider.
        value->setWordWrap(true);
        // Qt swaps left and right alignment in a right-to-left layout; AlignAbsolute keeps the
        // value at the left there too.
        value->setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
        SetupPaint::setTextColour(value, QColor::fromRgba(SetupTheme::kTextPrimary));
        texts->addWidget(label);
        texts->addWidget(value);
        line->addWidget(badge, 0, Qt::AlignVCenter);
        line->addLayout(texts, 1);
        layout->addLayout(line);
        // The card owns these widgets as their parent. The arrays only point to them for setRow()
        // and the getters.
        m_badges[size_t(row)] = badge;
        m_values[size_t(row)] = value;
    }
    layout->addSpacing(4);
    layout->addWidget(m_button);
}

// `row` must be a real row, below RowCount: the array access is not checked.
void SummaryCard::setRow(Row row, const QString& badge, const QString& value) {
    // The currency badge's font is chosen anew for each text, from a normal size of 14 and a
    // smaller one of 11. The other rows keep the 16-px bold font from the constructor.
    if (row == Currency) {
        m_badges[size_t(row)]->setFont(
            SetupPaint::badgeFont(badge, SetupTheme::kBodyFont, SetupTheme::kSmallFont - 1));
    }
    m_badges[size_t(row)]->setText(badge);
    // A left-to-right mark first: the line reads left to right even when it starts in Arabic
    // script, as "العربية (Arabic)" does.
    m_values[size_t(row)]->setText(QChar(0x200E) + value);
    // Kept apart because the label's text now begins with the mark, which callers of rowValue()
    // must not get.
    m_texts[size_t(row)] = value;
}

// Read straight from the label, since a badge is shown without any mark.
QString SummaryCard::rowBadge(Row row) const {
    return m_badges[size_t(row)]->text();
}

QString SummaryCard::rowValue(Row row) const {
    return m_texts[size_t(row)];
}
