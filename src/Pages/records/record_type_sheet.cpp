/*
 * Lets the user pick what kind of record to start, as a panel inside a bottom sheet. open()
 * creates the chooser, wraps it in the sheet and returns the chooser so that the caller can
 * connect to its signals. The constructor lays out two small and two large buttons through the
 * helper methods, then finds them again by object name to wire them up. A click goes through
 * choose(), which closes the sheet before it emits the matching signal.
 */
#include "Pages/records/record_type_sheet.h"

#include "Pages/records/records_style.h"
#include "Pages/records/records_theme.h"
#include "platform/ui/bottom_sheet.h"
#include "services/lang_service.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = RecordsTheme;
namespace S = RecordsStyle;

RecordTypeSheet::RecordTypeSheet(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"recordTypeSheet"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(T::Size::sheetPadding, 12, T::Size::sheetPadding, 28);
    column->setSpacing(16);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(LangService::t(u"record_new_record"_s), this);
    title->setObjectName(u"typeTitle"_s);
    title->setFont(S::font(19, true));
    title->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::text)));
    texts->addWidget(title);
    auto* subtitle = new QLabel(LangService::t(u"record_choose_type"_s), this);
    subtitle->setObjectName(u"typeSubtitle"_s);
    subtitle->setWordWrap(true);
    subtitle->setFont(S::font(13));
    subtitle->setStyleSheet(u"color: %1;"_s.arg(S::css(T::Colour::muted)));
    texts->addWidget(subtitle);
    // The stretch gives the texts all spare width and pushes the small buttons to the trailing
    // side. Their top alignment keeps them beside the title when the subtitle wraps onto more
    // lines.
    head->addLayout(texts, 1);
    head->addWidget(smallButton(u"typeHistory"_s, LangService::t(u"record_type_history"_s), T::Icon::history),
                    0, Qt::AlignTop);
    head->addWidget(
        smallButton(u"typeGenerate"_s, LangService::t(u"record_type_generate"_s), T::Icon::receipt), 0,
        Qt::AlignTop);
    column->addLayout(head);

    auto* types = new QGridLayout;
    types->setSpacing(12);
    types->addWidget(
        typeButton(u"typeSale"_s, u"record_sale"_s, u"record_sale_sub"_s, T::Icon::sale, T::Colour::sale), 0,
        0);
    types->addWidget(typeButton(u"typeExpense"_s, u"record_expense"_s, u"record_expense_sub"_s,
                                T::Icon::expense, T::Colour::expense),
                     0, 1);
    column->addLayout(types);

    // The lookups depend on the names passed to smallButton() and typeButton() above. If one is
    // renamed in a single place, findChild() returns null, connect() only warns, and that button
    // does nothing.
    connect(findChild<QPushButton*>(u"typeHistory"_s), &QPushButton::clicked, this,
            [this] { choose(&RecordTypeSheet::historyChosen); });
    connect(findChild<QPushButton*>(u"typeGenerate"_s), &QPushButton::clicked, this,
            [this] { choose(&RecordTypeSheet::generateChosen); });
    connect(findChild<QPushButton*>(u"typeSale"_s), &QPushButton::clicked, this,
            [this] { choose(&RecordTypeSheet::saleChosen); });
    connect(findChild<QPushButton*>(u"typeExpense"_s), &QPushButton::clicked, this,
            [this] { choose(&RecordTypeSheet::expenseChosen); });
}

// The caller should connect right after the call; the signals come from later clicks, so none is
// missed. The returned pointer must not be kept past the closing of the sheet, which deletes the
// chooser.
RecordTypeSheet* RecordTypeSheet::open(QWidget* anyWidgetInWindow) {
    auto* chooser = new RecordTypeSheet;
    auto* sheet = new BottomSheet(anyWidgetInWindow, chooser);
    // Works on a copy of the sheet's palette so that only the Window role changes and the other
    // colours stay as inherited.
    QPalette white = sheet->palette();
    white.setColor(QPalette::Window, QColor::fromRgb(T::Colour::surface));
    sheet->setPalette(white);
    sheet->open();
    return chooser;
}

// Takes text that is already translated, unlike typeButton(), which takes keys. The button becomes
// a child of this widget, which the lookup by name needs; the caller still has to put it in a
// layout.
QPushButton* RecordTypeSheet::smallButton(const QString& name, const QString& text, char32_t icon) {
    auto* button = new QPushButton(S::glyphIcon(icon, 16, T::Colour::chipText), text, this);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(S::font(13, true));
    button->setMinimumHeight(34);
    // The third colour serves twice, as the border and as the fill on hover or focus, so the
    // outline merges into the button then.
    button->setStyleSheet(
        u"QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 10px;"
        " padding: 0 12px; }"
        "QPushButton:hover, QPushButton:focus { background: %3; }"_s.arg(
            S::css(T::Colour::chipText), S::css(T::Colour::chip), S::css(T::Colour::border)));
    return button;
}

// Makes a button whose content is three child widgets instead of its own text and icon. It looks
// up both keys itself and uses the title for the label and the accessible name.
QPushButton* RecordTypeSheet::typeButton(const QString& name, const QString& titleKey, const QString& subKey,
                                         char32_t icon, QRgb accent) {
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    // A QPushButton takes its size hint from its own text and icon, not from a layout placed
    // inside it, so this minimum is what reserves room for the badge and both labels.
    button->setMinimumHeight(T::Size::typeButtonHeight);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The button has no text of its own, so a screen reader would otherwise have no name to read.
    button->setAccessibleName(LangService::t(titleKey));
    // Fill, border and hover fill are tints of the one accent. The QPushButton selector keeps them
    // off the labels inside.
    button->setStyleSheet(u"QPushButton { background: %1; border: 1.5px solid %2; border-radius: 18px; }"
                          "QPushButton:hover, QPushButton:focus { background: %3; }"_s.arg(
                              S::css(S::tint(accent, T::Tint::chipFill)),
                              S::css(S::tint(accent, T::Tint::snackBorder)),
                              S::css(S::tint(accent, T::Tint::badge))));
    auto* column = new QVBoxLayout(button);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    QLabel* badge = S::badge(icon, accent, button);
    // Mouse events pass through the badge and the two labels to the button, so its whole surface
    // reacts to hover and click.
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(badge, 0, Qt::AlignLeading);
    auto* title = new QLabel(LangService::t(titleKey), button);
    title->setFont(S::font(16, true));
    title->setStyleSheet(u"color: %1; background: transparent;"_s.arg(S::css(accent)));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(title);
    auto* sub = new QLabel(LangService::t(subKey), button);
    sub->setWordWrap(true);
    sub->setFont(S::font(12));
    sub->setStyleSheet(u"color: %1; background: transparent;"_s.arg(S::css(T::Colour::muted)));
    sub->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(sub);
    return button;
}

// Takes the signal as a member pointer so that the four buttons share one order of steps: a click
// on "typeSale" closes the sheet and then emits saleChosen. Outside a sheet, of() yields null and
// only the signal is sent. The emit uses this object after close(), so close() must not delete the
// chooser immediately.
void RecordTypeSheet::choose(void (RecordTypeSheet::*chosen)()) {
    // The sheet deletes this chooser once it has closed; the signal goes out before that.
    if (BottomSheet* sheet = BottomSheet::of(this))
        sheet->close();
    emit(this->*chosen)();
}
