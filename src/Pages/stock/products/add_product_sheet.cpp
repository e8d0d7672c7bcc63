/*
 * Builds and runs the sheet that adds or edits one stock product: a form, a scanner tab when
 * adding, and a footer with the save button. Scanned text collects until the typing pauses, is
 * looked up by barcode, and then either fills the form or offers the product found. Saving runs in
 * stages: validation, a search for duplicates, a question if one turns up, then the write. The
 * service calls are coroutines that can outlive the sheet, so they work on copies and test a
 * QPointer before touching members again. The sheet closes with true or with a map naming a
 * product to view.
 */
#include "Pages/stock/products/add_product_sheet.h"

#include "Pages/stock/common/shop_paint.h"
#include "Pages/stock/products/add_product_field.h"
#include "Pages/stock/products/add_product_metrics_card.h"
#include "Pages/stock/products/add_product_scanner_tab.h"
#include "Pages/stock/products/product_dialog.h"
#include "Pages/stock/products/product_paint.h"
#include "Pages/stock/products/products_theme.h"
#include "platform/device/app_paths.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/busy_button.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/snack_bar.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/stock/product_values.h"

#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = ProductsTheme;

namespace {

// A column that is missing from the map arrives as an invalid QVariant, so a missing column and a
// null one both become an empty string.
QString textOf(const QVariant& value) {
    return value.isNull() || !value.isValid() ? QString() : value.toString();
}

// A stored number as the field opens with it: a whole number as digits, a floating-point value in
// its shortest exact form with ".0" after a whole one, so an untouched form saves the same value.
// Where the user's locale would read that text otherwise ("2.675" is 2675 in German), it is
// written with the locale's decimal sign instead.
QString numberText(const QVariant& value, const QLocale& locale) {
    // A missing or null number opens as "0", never as an empty field.
    if (value.isNull() || !value.isValid())
        return u"0"_s;
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const double number = value.toDouble();
        // Infinity and NaN have no digits to type back, so they open as "0" too.
        if (!std::isfinite(number))
            return u"0"_s;
        // 12.0 comes out of the shortest form as "12" and gains ".0" on the next lines, while 2.5
        // stays "2.5". Text with an exponent, such as "1e+20", is left alone, because ".0" after
        // it would not be a number.
        QString text = QString::number(number, 'g', QLocale::FloatingPointShortest);
        if (!text.contains(u'.') && !text.contains(u'e'))
            text += u".0"_s;
        // The text is read back through the form's own parser, and only a different result leads
        // to the locale's spelling. For 2.675 in German the parser gives 2675, so the value is
        // rewritten with as many decimals as the text has: 5 characters, less the point's index 1,
        // less 1, makes 3, which gives "2,675".
        const qsizetype point = text.indexOf(u'.');
        if (point >= 0 && !text.contains(u'e') &&
            product::parseFormDecimal(text, locale, true) != std::optional<double>(number)) {
            // Without this option the locale could group the digits, so that 1234.5 would open as
            // "1.234,5" in German instead of "1234,5".
            QLocale plain = locale;
            plain.setNumberOptions(QLocale::OmitGroupSeparator);
            const QString local = plain.toString(number, 'f', int(text.size() - point - 1));
            // The local spelling is used only if it reads back as exactly the stored number;
            // otherwise the text with the point is kept.
            if (product::parseFormDecimal(local, locale, true) == std::optional<double>(number))
                return local;
        }
        return text;
    }
    return value.toString();
}

// A whole column (the stock, the reorder level) held as a whole-valued double opens as digits,
// so the whole-number check passes on an untouched form.
QString wholeText(const QVariant& value) {
    // The size limit is tested before the cast, since converting a double beyond the range of
    // qint64 is undefined. 5.0 opens as "5". 5.5 fails the trunc test and goes on to numberText,
    // so its fraction stays visible instead of being cut off.
    const int type = value.typeId();
    if ((type == QMetaType::Double || type == QMetaType::Float) && std::isfinite(value.toDouble()) &&
        std::trunc(value.toDouble()) == value.toDouble() &&
        std::abs(value.toDouble()) <= double(product::kMaxWhole))
        return QString::number(qint64(value.toDouble()));
    return numberText(value, QLocale::c());
}

// Keeps "no id" apart from an id with text: nullopt makes fillDropdown select nothing, while a
// value is searched for among the rows.
std::optional<QString> idText(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    return value.toString();
}

// All the values go into one arg() call, which fills each numbered place in a single pass. A
// number may therefore appear several times, as %2 and %3 do, and the order of the arguments must
// match the numbers.
QString comboStyle(const Palette& palette) {
    const QString fill = T::css(palette.isDark ? palette.surfaceAlt : QColor(T::Colour::onFill));
    return u"QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: %4px; padding: 0 "
           u"12px; }"
           "QComboBox:focus { border: 2px solid %5; }"
           "QComboBox::drop-down { border: none; width: 26px; }"
           "QComboBox QAbstractItemView { background: %6; color: %2; border: 1px solid %3;"
           " selection-background-color: %7; selection-color: %2; }"_s.arg(
               fill, T::css(palette.textPrimary), T::css(palette.border),
               QString::number(T::Size::fieldRadius), T::css(palette.primary), T::css(palette.surface),
               T::css(palette.surfaceAlt));
}

// The row is created without a parent, so the caller has to hand it to a layout or dialog that
// takes it over. The caption's fixed width lines up the values of rows placed under each other,
// and long values wrap in the space that is left.
QWidget* dialogRow(const QString& label, const QString& value, const Palette& palette) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(10);
    auto* caption = new QLabel(label, row);
    caption->setFixedWidth(T::Size::dialogLabel);
    caption->setFont(ProductPaint::font(T::Font::body));
    caption->setStyleSheet(u"color: %1;"_s.arg(T::css(palette.textSecondary)));
    line->addWidget(caption);
    auto* text = new PlainLabel(value, row);
    text->setObjectName(u"dialogValue"_s);
    text->setFont(ProductPaint::font(T::Font::body, true));
    text->setStyleSheet(u"color: %1;"_s.arg(T::css(palette.textPrimary)));
    text->setWordWrap(true);
    line->addWidget(text, 1);
    return row;
}

} // namespace

// m_service is initialised from m_options, and members are initialised in the order the class
// declares them, so m_options has to be declared before m_service. The body also depends on its
// order: the widgets are built first, then filled, then recorded in m_opened, and only then
// connected to the recalculation.
AddProductSheet::AddProductSheet(std::optional<QVariantMap> product, QList<QVariantMap> allProducts,
                                 Options options, QWidget* parent)
    : QWidget(parent)
    , m_product(std::move(product))
    , m_allProducts(std::move(allProducts))
    , m_options(std::move(options))
    , m_service(m_options.client ? *m_options.client : supabase()) {
    setObjectName(u"addProductSheet"_s);
    // Both timers come from the clock in the options when there is one, so whoever supplies that
    // clock controls the scan pause and the flash.
    Clock& clock = m_options.clock ? *m_options.clock : systemClock();
    m_scanTimer = clock.createTimer(ClockTimer::Mode::SingleShot, this);
    m_scanTimer->setObjectName(u"scanPauseTimer"_s);
    m_flashTimer = clock.createTimer(ClockTimer::Mode::SingleShot, this);
    m_flashTimer->setObjectName(u"scanFlashTimer"_s);
    connect(m_scanTimer, &ClockTimer::timeout, this, [this] {
        const QString code = m_pendingCode;
        startGuarded(this, processBarcode(code), {});
    });
    // Only the flash ends here. m_lastScanned is kept, so the tab still receives the last code
    // after the "just scanned" state is over.
    connect(m_flashTimer, &ClockTimer::timeout, this, [this] {
        m_justScanned = false;
        refreshScanner();
    });

    const Palette& p = m_options.palette;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHead());

    m_pages = new QStackedWidget(this);
    auto* scroller = new QScrollArea(m_pages);
    scroller->setObjectName(u"sheetScroller"_s);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // This call creates the fields that prefillFromExisting(), form() and recalculate()
    // dereference, so it has to come before them. The form is built without a parent, and the
    // scroll area takes ownership of it here.
    scroller->setWidget(buildManualForm());
    scroller->setStyleSheet(
        u"QScrollArea { background: %1; } #sheetForm { background: %1; }"_s.arg(T::css(p.surface)));
    m_pages->addWidget(scroller);
    // Editing gets neither a scanner nor a tab bar. The form is then the only page, and other
    // methods test m_scanner and m_tabs for null before using them.
    if (!isEditing()) {
        m_scanner = new AddProductScannerTab(p, m_pages);
        m_pages->addWidget(m_scanner);
        connect(m_scanner->field(), &QLineEdit::textChanged, this, &AddProductSheet::onScannerChanged);
        m_tabs = new QTabBar(this);
        m_tabs->setObjectName(u"sheetTabs"_s);
        m_tabs->setExpanding(true);
        m_tabs->setDrawBase(false);
        m_tabs->addTab(LangService::t(u"addproduct_tab_manual"_s));
        m_tabs->addTab(LangService::t(u"addproduct_tab_scan"_s));
        m_tabs->setFont(ProductPaint::font(T::Font::body, true));
        m_tabs->setStyleSheet(
            u"QTabBar { background: %1; }"
            "QTabBar::tab { background: transparent; color: %2; padding: 10px 16px;"
            " border-bottom: 2px solid %3; }"
            "QTabBar::tab:selected { color: %4; border-bottom: 2px solid %4; }"_s.arg(
                T::css(p.surface), T::css(p.textSecondary), T::css(p.border), T::css(p.primary)));
        connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
        column->addWidget(m_tabs);
        // Page 0 is the form and page 1 the scanner, in the order in which they were added to the
        // stack; the tabs must keep the same order, because the tab index is passed straight on as
        // the page index. Adding starts on the scanner, unless a barcode was handed in, which
        // switches back to the form below.
        m_tabs->setCurrentIndex(1);
        m_pages->setCurrentIndex(1);
        refreshScanner();
    }
    column->addWidget(m_pages, 1);
    column->addWidget(buildFooter());
    setStyleSheet(u"#addProductSheet { background: %1; }"_s.arg(T::css(p.surface)));
    setAttribute(Qt::WA_StyledBackground);

    // The stored category and supplier ids are set here, before loadLookups() starts, because
    // fillDropdown() needs them to select the right rows once these arrive.
    prefillFromExisting();
    if (!isEditing() && !m_options.barcode.isEmpty()) {
        m_barcode->setText(m_options.barcode);
        m_tabs->setCurrentIndex(0);
    }
    // The snapshot is taken after the prefill and the given barcode, so neither counts as typed
    // input. The drop-downs are still empty at this point, so readDropdown() reports the stored
    // ids. When the rows load later and the matching one is selected, it reports the same id, and
    // loading alone does not look like a change.
    m_opened = form();
    startGuarded(this, loadLookups(), {});
    // Connected only after the prefill, so setting the fields one by one does not recalculate each
    // time; the single call below covers the opening values.
    for (AddProductField* field : {m_quantity, m_buying, m_selling, m_discount})
        connect(field, &AddProductField::textChanged, this, &AddProductSheet::recalculate);
    CurrencyProvider::of(this, [this] { recalculate(); });
    recalculate();

    if (!isEditing()) {
        // open() constructs this widget before the BottomSheet around it exists, so the focus
        // request is put off until the event loop runs. The timer is bound to this widget and is
        // dropped if the sheet is destroyed first.
        QPointer<AddProductSheet> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_scanner && self->m_options.barcode.isEmpty())
                self->m_scanner->field()->setFocus(Qt::OtherFocusReason);
        });
    }
}

AddProductSheet::~AddProductSheet() = default;

// Wraps the form in a BottomSheet and returns that sheet once it is open. The cursor starts in the
// scanner field when adding without a barcode and in the name field otherwise.
BottomSheet* AddProductSheet::open(QWidget* anyWidgetInWindow, std::optional<QVariantMap> product,
                                   QList<QVariantMap> allProducts, Options options) {
    BottomSheet::Options sheetOptions;
    sheetOptions.draggable = true;
    sheetOptions.minFraction = T::Sheet::minFraction;
    sheetOptions.initialFraction = T::Sheet::initialFraction;
    sheetOptions.maxFraction = T::Sheet::maxFraction;
    // The palette and the add-or-edit choice are read here because options and product are moved
    // from when the content is built, and must not be consulted after that.
    const Palette palette = options.palette;
    const bool adding = !product.has_value();
    auto* content = new AddProductSheet(std::move(product), std::move(allProducts), std::move(options));
    auto* sheet = new BottomSheet(anyWidgetInWindow, content, sheetOptions);
    QPalette surface = sheet->palette();
    surface.setColor(QPalette::Window, palette.surface);
    surface.setColor(QPalette::Mid, palette.border);
    sheet->setPalette(surface);
    // The sheet keeps the question below for as long as it lives, so the check holds the form
    // through a QPointer. If the form is already gone, it reports nothing unsaved instead of
    // reading a deleted object.
    QPointer<AddProductSheet> form(content);
    sheet->setUnsavedInput([form] { return form && form->hasTypedChanges(); },
                           {LangService::t(u"common_discard_title"_s),
                            LangService::t(u"common_discard_text"_s), LangService::t(u"common_discard"_s),
                            LangService::t(u"common_keep_editing"_s)});
    sheet->open();
    if (adding && content->m_scanner && content->m_options.barcode.isEmpty())
        content->m_scanner->field()->setFocus(Qt::OtherFocusReason);
    else
        content->m_name->editor()->setFocus(Qt::OtherFocusReason);
    return sheet;
}

QWidget* AddProductSheet::buildHead() {
    const Palette& p = m_options.palette;
    auto* head = new QWidget(this);
    head->setObjectName(u"sheetHead"_s);
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(T::Size::sheetPadding, 2, T::Size::sheetPadding, 10);
    auto* title = new QLabel(
        LangService::t(isEditing() ? u"addproduct_title_edit"_s : u"addproduct_title_add"_s), head);
    title->setObjectName(u"sheetTitle"_s);
    title->setFont(ProductPaint::font(T::Font::title - 2, true));
    title->setStyleSheet(u"color: %1;"_s.arg(T::css(p.textPrimary)));
    row->addWidget(title, 1);
    auto* close = new QToolButton(head);
    close->setObjectName(u"sheetClose"_s);
    close->setText(IconFont::glyph(T::Icon::close));
    close->setFont(IconFont::font(18));
    close->setFixedSize(36, 36);
    close->setCursor(Qt::PointingHandCursor);
    close->setAccessibleName(LangService::t(u"addproduct_cancel"_s));
    close->setStyleSheet(u"QToolButton { color: %1; background: %2; border: none; border-radius: 18px; }"
                         "QToolButton:hover, QToolButton:focus { background: %3; }"_s.arg(
                             T::css(p.textSecondary), T::css(p.surfaceAlt), T::css(p.border)));
    // The close button throws typed input away as Esc does, so it asks the same question.
    connect(close, &QToolButton::clicked, this, [this] {
        if (BottomSheet* sheet = BottomSheet::of(this))
            sheet->dismiss();
    });
    row->addWidget(close);
    return head;
}

// Returns the form without a parent; the constructor hands it to the scroll area. The fields are
// members because the rest of the class reads and writes them directly, while layouts and captions
// are reached only through the widget tree.
QWidget* AddProductSheet::buildManualForm() {
    const Palette& p = m_options.palette;
    auto* form = new QWidget;
    form->setObjectName(u"sheetForm"_s);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(T::Size::sheetPadding, 16, T::Size::sheetPadding, 24);
    column->setSpacing(14);
    using Editor = AddProductField::Editor;
    // An empty caption key gives a field without a caption instead of a lookup of an empty key.
    // The lambda captures by reference, so it may be used only while this function runs.
    const auto field = [&](const QString& name, const QString& captionKey, const QString& hint,
                           Editor editor = Editor::Line) {
        return new AddProductField(name, captionKey.isEmpty() ? QString() : LangService::t(captionKey), hint,
                                   editor, p, form);
    };
    m_name = field(u"productName"_s, u"addproduct_label_name"_s, LangService::t(u"addproduct_hint_name"_s));
    column->addWidget(m_name);
    m_description = field(u"productDescription"_s, u"addproduct_label_description"_s,
                          LangService::t(u"addproduct_hint_description"_s), Editor::TwoLines);
    column->addWidget(m_description);
    column->addWidget(buildLookups());

    m_quantity = field(u"productQuantity"_s, u"addproduct_label_quantity"_s, u"0"_s);
    // Input method hints only suggest a layout to on-screen keyboards. They do not stop other
    // characters from being typed, so the text still has to go through validate().
    m_quantity->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(m_quantity);

    // Aligning to the top keeps two neighbouring fields level when one of them is taller than the
    // other.
    const auto pair = [column](QWidget* left, QWidget* right) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(left, 1, Qt::AlignTop);
        row->addWidget(right, 1, Qt::AlignTop);
        column->addLayout(row);
    };
    m_buying = field(u"productBuying"_s, u"addproduct_label_buying_price"_s, u"0.00"_s);
    m_selling = field(u"productSelling"_s, u"addproduct_selling_price"_s, u"0.00"_s);
    m_buying->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_selling->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    pair(m_buying, m_selling);
    m_discount = field(u"productDiscount"_s, u"addproduct_label_discount"_s, u"0"_s);
    m_reorder = field(u"productReorder"_s, u"addproduct_label_reorder"_s, u"0"_s);
    m_discount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_reorder->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    pair(m_discount, m_reorder);
    // A new product starts with explicit zeros, and prefillFromExisting() replaces them when
    // editing. Nothing listens to textChanged yet, which matters because recalculate() uses
    // m_metrics, and that is created only below.
    m_quantity->setText(u"0"_s);
    m_buying->setText(u"0"_s);
    m_selling->setText(u"0"_s);
    m_discount->setText(u"0"_s);
    m_reorder->setText(u"0"_s);

    m_metrics = new AddProductMetricsCard(p, form);
    column->addWidget(m_metrics);

    m_barcode =
        field(u"productBarcode"_s, u"addproduct_barcode"_s, LangService::t(u"addproduct_hint_barcode"_s));
    column->addWidget(m_barcode);
    m_generate = new QPushButton(IconFont::glyph(T::Icon::code) + u"  "_s +
                                     LangService::t(u"addproduct_generate_barcode_button"_s),
                                 form);
    m_generate->setObjectName(u"generateBarcodeButton"_s);
    m_generate->setCursor(Qt::PointingHandCursor);
    m_generate->setFixedHeight(T::Size::fieldHeight);
    QFont generateFont = ProductPaint::font(T::Font::body, true);
    // The button's text mixes an icon glyph with translated words. The application's font comes
    // first for the words, and the icon font follows as the fallback that supplies the glyph.
    generateFont.setFamilies({QApplication::font().family(), QString::fromLatin1(IconFont::familyName)});
    m_generate->setFont(generateFont);
    const QColor indigo = p.isDark ? p.accent : QColor(T::Colour::generateText);
    const QColor indigoFill =
        p.isDark ? ShopPaint::withAlpha(p.accent, 0.16) : QColor(T::Colour::generateFill);
    m_generate->setStyleSheet(
        u"QPushButton { color: %1; background: %2; border: 1px solid %1; border-radius: 12px; }"
        "QPushButton:hover { background: %3; }"
        "QPushButton:disabled { color: %4; border-color: %4; }"_s.arg(
            T::css(indigo), T::css(indigoFill), T::css(ShopPaint::withAlpha(indigo, 0.2)),
            T::css(p.textMuted)));
    connect(m_generate, &QPushButton::clicked, this, [this] { startGuarded(this, generateBarcode(), {}); });
    column->addWidget(m_generate);

    m_imageUrl = field(u"productImageUrl"_s, u"addproduct_label_image_url"_s, u"https://..."_s);
    column->addWidget(m_imageUrl);
    column->addStretch(1);

    // Enter in a one-line field saves, as the footer button does.
    for (AddProductField* each :
         {m_name, m_quantity, m_buying, m_selling, m_discount, m_reorder, m_barcode, m_imageUrl})
        connect(each->lineEdit(), &QLineEdit::returnPressed, this,
                [this] { startGuarded(this, save(), {}); });
    return form;
}

// Stacks a progress bar, an error line and the two drop-downs. loadLookups() decides which of them
// show: the bar while it runs, then either the drop-downs alone or the error in their place.
QWidget* AddProductSheet::buildLookups() {
    const Palette& p = m_options.palette;
    m_lookups = new QWidget;
    auto* column = new QVBoxLayout(m_lookups);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* bar = new QProgressBar(m_lookups);
    bar->setObjectName(u"lookupsProgress"_s);
    // An equal minimum and maximum of 0 makes Qt draw a moving busy bar, as the length of the load
    // is not known.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(3);
    bar->setStyleSheet(
        u"QProgressBar { background: %1; border: none; } QProgressBar::chunk { background: %2; }"_s.arg(
            T::css(p.border), T::css(p.primary)));
    m_lookupsProgress = bar;
    column->addWidget(bar);
    m_lookupsError = new PlainLabel(m_lookups);
    m_lookupsError->setObjectName(u"lookupsError"_s);
    m_lookupsError->setWordWrap(true);
    m_lookupsError->setFont(ProductPaint::font(T::Font::small + 1));
    m_lookupsError->setStyleSheet(u"color: %1;"_s.arg(T::css(QColor(T::Colour::danger))));
    m_lookupsError->hide();
    column->addWidget(m_lookupsError);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    const auto combo = [&](const QString& name, const QString& hintKey) {
        auto* box = new QComboBox(m_lookups);
        box->setObjectName(name);
        box->setPlaceholderText(LangService::t(hintKey));
        box->setFixedHeight(T::Size::fieldHeight);
        box->setFont(ProductPaint::font(T::Font::body + 1));
        box->setStyleSheet(comboStyle(p));
        box->setCursor(Qt::PointingHandCursor);
        auto* view = new QListView(box);
        view->setTextElideMode(Qt::ElideRight);
        box->setView(view);
        // A name none of the user's rows carries is added with the product.
        box->setEditable(true);
        // Without this policy, pressing Enter would add the typed text to the list as an item that
        // has no id. The typed name is read from the edit line by readDropdown() instead.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->lineEdit()->setPlaceholderText(LangService::t(hintKey));
        box->lineEdit()->setMaxLength(ProductService::lookupNameLength());
        box->lineEdit()->setAccessibleName(LangService::t(hintKey));
        row->addWidget(box, 1);
        return box;
    };
    m_category = combo(u"productCategory"_s, u"addproduct_category"_s);
    m_supplier = combo(u"productSupplier"_s, u"addproduct_supplier"_s);
    // activated is sent for the user's own choice and not for setCurrentIndex(), so filling the
    // list from code cannot overwrite the stored id. The same holds for the supplier below.
    connect(m_category, &QComboBox::activated, this,
            [this](int index) { m_categoryId = m_category->itemData(index).toString(); });
    connect(m_supplier, &QComboBox::activated, this,
            [this](int index) { m_supplierId = m_supplier->itemData(index).toString(); });
    column->addLayout(row);
    return m_lookups;
}

QWidget* AddProductSheet::buildFooter() {
    const Palette& p = m_options.palette;
    auto* footer = new QWidget(this);
    footer->setObjectName(u"sheetFooter"_s);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(T::Size::sheetPadding, 10, T::Size::sheetPadding, 16);
    m_saveText = LangService::t(isEditing() ? u"addproduct_update_button"_s : u"addproduct_save_button"_s);
    m_save = new BusyButton(
        m_saveText, {.spinnerColour = QColor(T::Colour::onFill), .spinner = T::Size::spinnerLook}, footer);
    m_save->setObjectName(u"sheetSaveButton"_s);
    m_save->setFixedHeight(T::Size::sheetButton);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setFont(ProductPaint::font(T::Font::button + 1, true));
    m_save->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 14px; }"
                          "QPushButton:hover { background: %3; }"
                          "QPushButton:disabled { background: %4; }"
                          "QPushButton:focus { border: 2px solid %3; }"_s.arg(
                              T::css(p.primary), T::css(QColor(T::Colour::onFill)), T::css(p.primaryDark),
                              T::css(ShopPaint::withAlpha(p.primary, 0.6))));
    m_save->spinner()->setObjectName(u"sheetSaveSpinner"_s);
    connect(m_save, &QPushButton::clicked, this, [this] { startGuarded(this, save(), {}); });
    row->addWidget(m_save);
    return footer;
}

// When adding, there is no row and the fields keep their zeros. The stock and the reorder level
// are opened as whole numbers; prices and the discount are written so that they read back in the
// user's locale. Columns the row lacks open as empty text or "0".
void AddProductSheet::prefillFromExisting() {
    if (!m_product)
        return;
    const QVariantMap& row = *m_product;
    const QLocale locale = numberLocale();
    m_name->setText(textOf(row.value(u"name"_s)));
    m_description->setText(textOf(row.value(u"description"_s)));
    m_barcode->setText(textOf(row.value(u"barcode"_s)));
    m_imageUrl->setText(textOf(row.value(u"image_url"_s)));
    m_quantity->setText(wholeText(row.value(u"stock_quantity"_s)));
    m_buying->setText(numberText(row.value(u"buying_price"_s), locale));
    m_selling->setText(numberText(row.value(u"selling_price"_s), locale));
    m_discount->setText(numberText(row.value(u"discount_percent"_s), locale));
    m_reorder->setText(wholeText(row.value(u"reorder_level"_s)));
    m_categoryId = idText(row.value(u"category_id"_s));
    m_supplierId = idText(row.value(u"supplier_id"_s));
}

// Runs when the sheet is built. Results are collected in local variables, and members are touched
// again only after the check that the sheet still exists.
QCoro::Task<void> AddProductSheet::loadLookups() {
    QPointer<AddProductSheet> self(this);
    m_loadingLookups = true;
    m_lookupError.reset();
    m_lookupsProgress->show();
    m_lookupsError->hide();
    // The calls run on a copy of the service (it holds only the client), so they may outlive the sheet.
    const ProductService service = m_service;
    QList<QVariantMap> categories;
    QList<QVariantMap> suppliers;
    QString failure;
    bool failed = false;
    try {
        categories = co_await service.getCategories();
        // The sheet may have been closed during the first call, and then the second one is not
        // worth making.
        if (self)
            suppliers = co_await service.getSuppliers();
    } catch (...) {
        // The handler only notes the failure; reporting it uses widgets, so that waits until the
        // sheet is known to exist.
        failed = true;
        failure = CoroutineGuard::describe(std::current_exception());
    }
    if (!self)
        co_return;
    m_loadingLookups = false;
    m_lookupsProgress->hide();
    if (failed) {
        // One failed call hides both drop-downs, even if the other list did arrive. readDropdown()
        // treats a hidden box as untouched, so a product being edited keeps its stored category
        // and supplier ids when it is saved.
        m_lookupError = failure;
        m_lookupsError->setText(LangService::t(u"addproduct_error_load_lookups"_s) + u" "_s + failure);
        m_lookupsError->show();
        m_category->hide();
        m_supplier->hide();
        co_return;
    }
    m_categories = categories;
    m_suppliers = suppliers;
    fillDropdown(m_category, m_categories, m_categoryId);
    fillDropdown(m_supplier, m_suppliers, m_supplierId);
}

void AddProductSheet::fillDropdown(QComboBox* box, const QList<QVariantMap>& rows,
                                   const std::optional<QString>& value) {
    // Ids are stored in the items as text, the form that idText() gives the stored id, so a number
    // 7 in a row and the value "7" match in findData().
    box->clear();
    for (const QVariantMap& row : rows)
        box->addItem(textOf(row.value(u"name"_s)), textOf(row.value(u"id"_s)));
    // A stored id that is not among the rows shows the hint; the id itself is kept and saved.
    box->setCurrentIndex(value ? box->findData(*value) : -1);
}

// Turns what a drop-down shows into an id, a new name, or both. With "Drinks" loaded as id 4,
// picking it or typing its name gives id 4 and no new name. Typing a name that no row carries
// fills newName, while id still holds the earlier choice, if there was one.
void AddProductSheet::readDropdown(const QComboBox* box, const QList<QVariantMap>& rows,
                                   const std::optional<QString>& chosen, std::optional<QString>& id,
                                   QString& newName) {
    id = chosen;
    newName.clear();
    // Hidden (the rows did not load) or left blank: the chosen or stored id stays, as the
    // drop-down offers no empty choice.
    const QString typed = box->isHidden() ? QString() : box->currentText().trimmed();
    if (typed.isEmpty())
        return;
    // Typing over a selected entry can leave currentIndex on the old row, so the index counts only
    // while its text still matches. It is tried before the search by name because, if two rows
    // share a name, only the index tells which one was picked.
    const int index = box->currentIndex();
    if (index >= 0 && box->itemText(index).trimmed() == typed) {
        id = box->itemData(index).toString();
        return;
    }
    // A name typed by hand that belongs to a loaded row takes that row's id, so it is not passed
    // on as a new one.
    if (const std::optional<QVariantMap> row = ProductService::_lookupNamed(rows, typed)) {
        id = textOf(row->value(u"id"_s));
        return;
    }
    newName = typed;
}

int AddProductSheet::currentTab() const {
    return m_pages->currentIndex();
}

// The tab bar, if there is one, already switches the page through its signal. The direct call
// serves editing, where there is no tab bar, and changes nothing otherwise.
void AddProductSheet::selectTab(int index) {
    if (m_tabs)
        m_tabs->setCurrentIndex(index);
    m_pages->setCurrentIndex(index);
}

// Collects the entries as raw text, together with the locale they were typed in, and changes
// nothing. It runs on every edit of the figures as well as for validation, the unsaved-input check
// and saving, so it must stay cheap and free of side effects.
AddProductForm AddProductSheet::form() const {
    AddProductForm form;
    form.name = m_name->text();
    form.description = m_description->text();
    form.quantity = m_quantity->text();
    form.buying = m_buying->text();
    form.selling = m_selling->text();
    form.discount = m_discount->text();
    form.reorder = m_reorder->text();
    form.barcode = m_barcode->text();
    form.imageUrl = m_imageUrl->text();
    readDropdown(m_category, m_categories, m_categoryId, form.categoryId, form.newCategory);
    readDropdown(m_supplier, m_suppliers, m_supplierId, form.supplierId, form.newSupplier);
    form.numberLocale = numberLocale();
    return form;
}

// No flag records edits; the present entries are compared with the snapshot from the constructor
// each time the question comes up.
bool AddProductSheet::hasTypedChanges() const {
    return !form().sameEntries(m_opened);
}

QLocale AddProductSheet::numberLocale() const {
    // The locale every amount field reads its text in.
    return CurrencyProvider::of(this).fmt().locale();
}

QString AddProductSheet::symbol() const {
    return CurrencyProvider::of(this).prefs().currencySymbol();
}

void AddProductSheet::recalculate() {
    m_metrics->setFigures(form(), symbol());
}

void AddProductSheet::refreshScanner() {
    if (m_scanner)
        m_scanner->setState(m_isProcessing, m_justScanned, m_lastScanned);
}

// Every change restarts the pause, so a scanner typing five characters in quick succession causes
// five calls here but a single timeout, with the whole code pending. An emptied field only stops
// the timer, which is also what happens when processBarcode() clears the field.
void AddProductSheet::onScannerChanged(const QString& text) {
    m_scanTimer->stop();
    if (text.trimmed().isEmpty())
        return;
    m_pendingCode = text;
    m_scanTimer->start(T::Duration::scanPause);
}

void AddProductSheet::beep() {
    // A beep that cannot play (no device, no file) is silently skipped; vibration is a no-op here.
    if (m_options.beep) {
        m_options.beep();
        return;
    }
    m_beepPlayer.play(AppPaths::asset(QString::fromUtf16(T::beepAsset)));
}

// Handles one scanned code: signals it, looks it up, then fills the form or shows the product
// found. The code is taken by value, so the coroutine keeps its own copy while it waits, even if
// m_pendingCode changes meanwhile.
QCoro::Task<void> AddProductSheet::processBarcode(QString code) {
    code = code.trimmed();
    // A code that arrives while another is still being looked up is dropped, so two lookups never
    // run side by side.
    if (code.isEmpty() || m_isProcessing)
        co_return;
    QPointer<AddProductSheet> self(this);
    m_isProcessing = true;
    refreshScanner();
    beep();
    m_justScanned = true;
    m_lastScanned = code;
    // The flash runs on its own timer and does not wait for the lookup, so it may end before or
    // after the answer arrives.
    m_flashTimer->start(T::Duration::scanFlash);
    refreshScanner();

    const ProductService service = m_service;
    std::optional<QVariantMap> found;
    QString failure;
    bool failed = false;
    try {
        found = co_await service.findByBarcode(code);
    } catch (...) {
        failed = true;
        failure = CoroutineGuard::describe(std::current_exception());
    }
    if (!self)
        co_return;
    if (failed) {
        snack(LangService::t(u"addproduct_error_lookup_barcode"_s) + u" "_s + failure);
    } else if (!found) {
        // An unknown code becomes the barcode of the product being added. The switch to the form
        // is queued, so it happens after the scanner field has been cleared and its state
        // refreshed below.
        m_barcode->setText(code);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->selectTab(0);
        });
        snack(LangService::t(u"addproduct_scan_success"_s), true);
    } else {
        const QVariantMap row = *found;
        // The dialog opens from the event loop, after this coroutine has reset the scanner. The
        // lambda carries its own copy of the row, since the local one is gone by then.
        QTimer::singleShot(0, this, [self, row] {
            if (self)
                self->showExistingProductDialog(row);
        });
    }
    // Clearing sends textChanged with an empty text, which stops a running pause timer. It also
    // lets the same code be scanned again, as the field would otherwise still hold it.
    m_scanner->field()->clear();
    m_isProcessing = false;
    refreshScanner();
    // After a failed lookup the scanner page is still showing, and its field takes the focus for
    // the next scan. After an unknown code, the page switch queued earlier has run by now, so the
    // test fails and the focus is left alone.
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_scanner && self->currentTab() == 1)
            self->m_scanner->field()->setFocus(Qt::OtherFocusReason);
    });
}

// Shows the product that a scan found and waits for the answer without blocking the caller. A null
// name or barcode appears as a dash, and a null stock as 0.
void AddProductSheet::showExistingProductDialog(QVariantMap row) {
    const Palette& p = m_options.palette;
    auto* dialog = new ProductDialog(this, LangService::t(u"addproduct_dialog_found_title"_s), p, false);
    dialog->setObjectName(u"foundProductDialog"_s);
    const QString name = textOf(row.value(u"name"_s));
    const QString barcode = textOf(row.value(u"barcode"_s));
    const QVariant stock = row.value(u"stock_quantity"_s);
    dialog->addWidget(
        dialogRow(LangService::t(u"addproduct_product"_s), row.value(u"name"_s).isNull() ? u"—"_s : name, p));
    dialog->addWidget(dialogRow(LangService::t(u"addproduct_barcode"_s),
                                row.value(u"barcode"_s).isNull() ? u"—"_s : barcode, p));
    dialog->addWidget(dialogRow(LangService::t(u"addproduct_current_stock"_s),
                                stock.isNull() || !stock.isValid() ? u"0"_s : stock.toString(), p));
    dialog->addWidget(dialogRow(LangService::t(u"addproduct_selling_price"_s),
                                productMoney(symbol(), product::_toDouble(row.value(u"selling_price"_s))),
                                p));
    dialog->setButtons(
        {{LangService::t(u"addproduct_cancel"_s), u"cancel"_s, ProductDialog::ButtonStyle::Plain},
         {LangService::t(u"addproduct_view_product"_s), u"view"_s, ProductDialog::ButtonStyle::Filled}});
    // The lambda's captures belong to the closure object and not to the coroutine's frame, so the
    // closure has to live until the dialog is answered. The sheet can go away in the meantime,
    // hence the QPointer.
    QPointer<AddProductSheet> self(this);
    runGuarded(this,
               [self, dialog, row]() -> QCoro::Task<void> {
                   const QString choice = co_await ProductDialog::ask(dialog);
                   if (!self)
                       co_return;
                   // Only "view" closes the sheet, passing the row on to whoever opened it. Any
                   // other answer leaves the sheet as it was and returns the focus to the scanner
                   // if its page is showing.
                   if (choice == u"view"_s)
                       self->closeWith(QVariantMap{{u"action"_s, u"view"_s}, {u"product"_s, row}});
                   else if (self->m_scanner && self->currentTab() == 1)
                       self->m_scanner->field()->setFocus(Qt::OtherFocusReason);
               },
               {});
}

// The button stays disabled while the service works, so one click cannot overlap another, and it
// is enabled again after success and failure alike. A generated code replaces whatever the barcode
// field holds.
QCoro::Task<void> AddProductSheet::generateBarcode() {
    QPointer<AddProductSheet> self(this);
    m_generate->setEnabled(false);
    const ProductService service = m_service;
    QString code;
    QString failure;
    bool failed = false;
    try {
        code = co_await service.generateInternalBarcode();
    } catch (...) {
        failed = true;
        failure = CoroutineGuard::describe(std::current_exception());
    }
    if (!self)
        co_return;
    m_generate->setEnabled(true);
    if (failed)
        snack(LangService::t(u"addproduct_error_generate_barcode"_s) + u" "_s + failure);
    else
        m_barcode->setText(code);
}

// Shows a message at each failing field and returns whether there were none. A field without an
// error gets an empty string, which removes the message of an earlier attempt.
bool AddProductSheet::validate() {
    using Field = AddProductForm::Field;
    const QMap<Field, QString> errors = form().errors();
    const auto show = [&errors](AddProductField* field, Field which) {
        field->setError(errors.contains(which) ? LangService::t(errors.value(which)) : QString());
    };
    show(m_name, Field::Name);
    show(m_quantity, Field::Quantity);
    show(m_buying, Field::Buying);
    show(m_selling, Field::Selling);
    show(m_reorder, Field::Reorder);
    if (!errors.isEmpty()) {
        // The form holds the messages: show it, at the first failing field.
        selectTab(0);
        // The list fixes the order in which the fields are tried for the focus. If both the name
        // and the selling price fail, both show their messages and the cursor goes to the name.
        const QList<std::pair<Field, AddProductField*>> order{{Field::Name, m_name},
                                                              {Field::Quantity, m_quantity},
                                                              {Field::Buying, m_buying},
                                                              {Field::Selling, m_selling},
                                                              {Field::Reorder, m_reorder}};
        for (const auto& [which, field] : order) {
            if (errors.contains(which)) {
                field->editor()->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    return errors.isEmpty();
}

// Reached from the footer button and from Enter in a one-line field. It searches for duplicates by
// barcode, then by name among the rows in memory, then by name through the service, and stops at
// the first match. performSave() follows if nothing matched or if the user accepts a product with
// the same name.
QCoro::Task<void> AddProductSheet::save() {
    // The m_saving test is needed beside the busy button, because Enter in a field comes here
    // without going through the button.
    if (m_saving || !validate())
        co_return;
    QPointer<AddProductSheet> self(this);
    // When editing, the product's own id goes along with the checks so that the product is not
    // reported as a duplicate of itself.
    const std::optional<QString> id = m_product ? product::idOf(*m_product) : std::nullopt;
    const QString name = m_name->text().trimmed();
    const QString barcode = m_barcode->text().trimmed();
    setSaving(true);

    const ProductService service = m_service;
    // The list is copied because it is read after a wait, when the sheet and its members may no
    // longer exist.
    const QList<QVariantMap> products = m_allProducts;
    std::optional<QVariantMap> duplicate;
    bool byBarcode = false;
    QString failure;
    bool failed = false;
    try {
        if (!barcode.isEmpty()) {
            const bool taken = co_await service.barcodeExists(barcode, id);
            if (taken) {
                duplicate = co_await service.findByBarcode(barcode);
                byBarcode = duplicate.has_value();
            }
        }
        // A barcode match takes priority, since it decides which answers the dialog offers. The
        // rows in memory are searched before the service, which saves a call when the name is
        // already among them.
        if (!duplicate)
            duplicate = AddProductForm::duplicateByName(products, name, id);
        // The page holds only the rows it has shown; the store knows the rest.
        if (!duplicate)
            duplicate = co_await service.findByName(name, id);
    } catch (...) {
        failed = true;
        failure = CoroutineGuard::describe(std::current_exception());
    }
    if (!self)
        co_return;
    // The busy state ends before the question is asked, so the button does not spin while the user
    // decides; performSave() sets it again.
    setSaving(false);
    if (failed) {
        snack(LangService::t(u"addproduct_error_generic"_s) + u" "_s + failure);
        co_return;
    }
    if (duplicate) {
        const QVariantMap row = *duplicate;
        const QString choice = co_await showDuplicateWarning(row, byBarcode);
        if (!self)
            co_return;
        if (choice == u"view"_s) {
            closeWith(QVariantMap{{u"action"_s, u"view"_s}, {u"product"_s, row}});
            co_return;
        }
        // A second product with the same barcode would make the till's scan ambiguous.
        if (choice != u"save_anyway"_s || byBarcode)
            co_return;
    }
    co_await performSave();
}

// Returns the key of the button chosen. For a matching barcode the dialog offers only cancel and
// view, in line with save(), which refuses that case. After the wait it uses nothing but the
// answer, so it needs no check of the sheet; the caller makes that check.
QCoro::Task<QString> AddProductSheet::showDuplicateWarning(QVariantMap row, bool byBarcode) {
    auto* dialog =
        new ProductDialog(this, LangService::t(u"addproduct_duplicate_title"_s), m_options.palette, true);
    dialog->setObjectName(u"duplicateProductDialog"_s);
    QString text =
        LangService::t(u"addproduct_duplicate_prefix"_s) + u" \""_s + textOf(row.value(u"name"_s)) + u"\""_s;
    const QString barcode = textOf(row.value(u"barcode"_s));
    if (!barcode.isEmpty())
        text += u" ("_s + LangService::t(u"addproduct_barcode"_s).toLower() + u" "_s + barcode + u")"_s;
    text += u" "_s + LangService::t(u"addproduct_duplicate_suffix"_s);
    dialog->addText(text);
    if (byBarcode) {
        dialog->addText(LangService::t(u"addproduct_duplicate_barcode_note"_s));
        dialog->setButtons(
            {{LangService::t(u"addproduct_cancel"_s), u"cancel"_s, ProductDialog::ButtonStyle::Plain},
             {LangService::t(u"addproduct_view_existing"_s), u"view"_s, ProductDialog::ButtonStyle::Filled}});
    } else {
        dialog->setButtons(
            {{LangService::t(u"addproduct_view_existing"_s), u"view"_s, ProductDialog::ButtonStyle::Plain},
             {LangService::t(u"addproduct_save_anyway"_s), u"save_anyway"_s,
              ProductDialog::ButtonStyle::Filled}});
    }
    const QString choice = co_await ProductDialog::ask(dialog);
    co_return choice;
}

// Writes the product without validating it, so it must be called only after save() has done so.
// The entries are read before the first wait and stay in local variables from there on.
QCoro::Task<void> AddProductSheet::performSave() {
    QPointer<AddProductSheet> self(this);
    setSaving(true);
    const AddProductForm typed = form();
    const QVariantMap columns = typed.columns();
    // The names of a new category or supplier travel beside the columns, because they have no id
    // yet that a column could hold.
    const ProductLookupNames names{typed.newCategory, typed.newSupplier};
    const ProductService service = m_service;
    const std::optional<QString> id = m_product ? product::idOf(*m_product) : std::nullopt;
    const bool editing = isEditing();
    QString failure;
    bool failed = false;
    try {
        if (editing)
            co_await service.updateProduct(id.value_or(QString()), columns, names);
        else
            co_await service.addProduct(columns, names);
    } catch (...) {
        failed = true;
        failure = CoroutineGuard::describe(std::current_exception());
    }
    if (!self)
        co_return;
    // A failure ends the busy state and leaves the sheet open with its entries, so the user can
    // try again. After a success the state stays on until the sheet closes, which keeps a second
    // save from starting.
    if (failed) {
        setSaving(false);
        snack(LangService::t(u"addproduct_error_save_failed"_s) + u" "_s + failure);
        co_return;
    }
    closeWith(true);
}

// The flag and the button's look change together: the flag is what save() tests, and the button is
// what the user sees.
void AddProductSheet::setSaving(bool saving) {
    m_saving = saving;
    m_save->setBusy(saving);
}

// The result is true after a save, or a map with "action" and "product" when the user wants to
// view an existing one, so the receiver has to tell the two types apart. Outside a BottomSheet the
// call does nothing.
void AddProductSheet::closeWith(const QVariant& result) {
    if (BottomSheet* sheet = BottomSheet::of(this))
        sheet->close(result);
}

// With accent set, the bar is recoloured for good news, through a changed copy of its own palette;
// errors keep the usual colours.
void AddProductSheet::snack(const QString& text, bool accent) {
    SnackBar* bar = SnackBar::show(this, text);
    if (bar && accent) {
        QPalette teal = bar->palette();
        teal.setColor(QPalette::Window, m_options.palette.primary);
        teal.setColor(QPalette::WindowText, QColor(T::Colour::onFill));
        bar->setPalette(teal);
    }
}
