#include "Pages/shell/tab_placeholder.h"

#include "Pages/shell/shell_tab_theme.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = ShellTheme::Placeholder;

// Works on a copy of the widget's palette, so the other roles keep their colours; the role is set
// for the active, inactive and disabled groups alike.
void PlaceholderLayout::setColour(QWidget* widget, QPalette::ColorRole role, QRgb value) {
    QPalette palette = widget->palette();
    palette.setColor(role, QColor::fromRgba(value));
    widget->setPalette(palette);
}

QLabel* PlaceholderLayout::label(const QString& name, const QString& text, int pixelSize, bool bold,
                                 QRgb colour, QWidget* parent) {
    auto* l = new PlainLabel(text, parent);
    l->setObjectName(name);
    QFont font = l->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    setColour(l, QPalette::WindowText, colour);
    return l;
}

// Passing the card to the constructor installs the column as the card's layout. The card must not
// have a layout yet, since Qt refuses a second one.
QVBoxLayout* PlaceholderLayout::cardColumn(QWidget* card) {
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(10);
    return column;
}

// The 1:12:1 stretch gives the card about 86% of the row until its maximum width stops it. On a
// 400 px page the row is 360 px and the card about 309; on a 600 px page its share would be 480,
// so a 420 limit applies. A bottom margin above 20 lifts the card: 96 puts its centre 38 px above
// the page's middle.
void PlaceholderLayout::centre(QWidget* page, QWidget* card, int bottomMargin) {
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(20, 20, 20, bottomMargin);
    outer->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(card, 12);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch();
}

namespace {

using PlaceholderLayout::label;
using PlaceholderLayout::setColour;

// A white rounded card.
class Card : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(T::cardBorder), 1.0));
        painter.setBrush(QColor::fromRgba(T::card));
        // A 1 px pen straddles its path, so the half-pixel inset keeps the border sharp and inside
        // the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), T::cardRadius, T::cardRadius);
    }
};

// A rounded choice chip, filled while checked.
class Chip : public QPushButton {
public:
    Chip(const QString& text, QWidget* parent)
        : QPushButton(text, parent) {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(34);
        setMinimumWidth(110);
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        // The reason is known only in this event, so the decision is kept for later paints.
        m_focusRing = ShellTheme::showsFocusRing(event->reason());
        QPushButton::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        m_focusRing = false;
        QPushButton::focusOutEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(hasFocus() && m_focusRing ? QPen(QColor::fromRgba(T::chipText), 2.0)
                                                 : QPen(Qt::NoPen));
        painter.setBrush(QColor::fromRgba(isChecked() ? T::chipSelected : T::chip));
        // The 2 px focus ring reaches 1 px outside the path; this inset keeps it from being cut
        // off. At the minimum height of 34 the body is 32 high and the radius 16, giving fully
        // round ends.
        const QRectF body = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.drawRoundedRect(body, body.height() / 2, body.height() / 2);
        QFont f = font();
        f.setBold(true);
        painter.setFont(f);
        // Text is drawn with the pen, which may still be Qt::NoPen from the outline, so it has to
        // be set again.
        painter.setPen(QColor::fromRgba(isChecked() ? T::chipTextSelected : T::chipText));
        painter.drawText(body, Qt::AlignCenter, text());
    }

private:
    bool m_focusRing = false;
};

} // namespace

TabPlaceholder::TabPlaceholder(const QString& labelKey, char32_t icon, QWidget* parent)
    : QWidget(parent)
    , m_card(new Card(this)) {
    setObjectName(u"tabPlaceholder_"_s + labelKey);
    setAutoFillBackground(true);
    setColour(this, QPalette::Window, T::background);

    m_card->setObjectName(u"tabPlaceholderCard"_s);
    m_card->setMaximumWidth(T::cardWidth);
    auto* glyph = label(u"tabPlaceholderIcon"_s, IconFont::glyph(icon), T::iconSize, false, T::icon, m_card);
    // Replaces the text font that label() set, because the glyph needs the icon font to show.
    glyph->setFont(IconFont::font(T::iconSize));
    QVBoxLayout* column = PlaceholderLayout::cardColumn(m_card);
    column->addWidget(glyph);
    column->addWidget(
        label(u"tabPlaceholderTitle"_s, LangService::t(labelKey), T::titleSize, true, T::title, m_card));
    column->addWidget(label(u"tabPlaceholderText"_s, LangService::t(u"shell_coming_soon"_s), T::textSize,
                            false, T::text, m_card));
    PlaceholderLayout::centre(this, m_card, T::bottomClearance);
}

// The shell calls this on every state change, tab switches included, so only a different id
// counts: starting from 0, the ids 7, 7, 9 add two. The fields are stored before the hook runs,
// because overrides read them through the getters.
void TabPlaceholder::setWorkspace(qint64 workspaceId, bool isBusiness, bool workspaceLoading) {
    if (workspaceId != m_workspaceId)
        ++m_workspaceChanges;
    m_workspaceId = workspaceId;
    m_isBusiness = isBusiness;
    m_loading = workspaceLoading;
    workspaceChanged();
}

HomePlaceholder::HomePlaceholder(QWidget* parent)
    : TabPlaceholder(u"nav_home"_s, 0xE2C2, parent)
    , m_personal(new Chip(LangService::t(u"shell_personal"_s), card()))
    , m_business(new Chip(LangService::t(u"shell_business"_s), card()))
    , m_status(label(u"homeWorkspaceStatus"_s, QString(), T::textSize, false, T::text, card())) {
    m_personal->setObjectName(u"homeSwitchPersonal"_s);
    m_business->setObjectName(u"homeSwitchBusiness"_s);
    auto* reports = new QPushButton(LangService::t(u"shell_open_reports"_s), card());
    reports->setObjectName(u"homeOpenReports"_s);
    reports->setCursor(Qt::PointingHandCursor);
    reports->setFlat(true);
    setColour(reports, QPalette::ButtonText, T::icon);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    chips->addStretch();
    chips->addWidget(m_personal);
    chips->addWidget(m_business);
    chips->addStretch();
    // The cast holds because the base constructor has already installed a QVBoxLayout through
    // cardColumn; another layout type there would make it undefined behaviour.
    auto* column = static_cast<QVBoxLayout*>(card()->layout());
    column->addSpacing(6);
    column->addLayout(chips);
    column->addWidget(m_status);
    column->addWidget(reports, 0, Qt::AlignHCenter);

    // The shell decides; the chips only ask and show what the shell handed back.
    connect(m_personal, &QPushButton::clicked, this, [this] {
        // A checkable button has already toggled itself when clicked arrives, so this puts back
        // the state the shell last gave. With business active, clicking Personal unchecks it again
        // until setWorkspace confirms the switch; clicking the chip that is already active keeps
        // it checked.
        m_personal->setChecked(!isBusiness());
        emit switchWorkspace(false);
    });
    connect(m_business, &QPushButton::clicked, this, [this] {
        m_business->setChecked(isBusiness());
        emit switchWorkspace(true);
    });
    connect(reports, &QPushButton::clicked, this, &HomePlaceholder::openReports);
    workspaceChanged();
}

// Both chips derive from one flag, so exactly one is checked afterwards. setChecked does not emit
// clicked, so updating them here sends no new switch request.
void HomePlaceholder::workspaceChanged() {
    m_personal->setChecked(!isBusiness());
    m_business->setChecked(isBusiness());
    m_status->setText(workspaceLoading() ? LangService::t(u"shell_loading_workspaces"_s) : QString());
    // A hidden label takes no room in the column, so the card closes up once loading ends.
    m_status->setVisible(workspaceLoading());
}
