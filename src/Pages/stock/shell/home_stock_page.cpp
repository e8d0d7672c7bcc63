#include "Pages/stock/shell/home_stock_page.h"

#include "Pages/stock/checkout/sales_page.h"
#include "Pages/stock/common/shop_theme.h"
#include "Pages/stock/shell/mobile_tab_bar.h"
#include "Pages/stock/shell/premium_desktop_shell.h"
#include "Pages/stock/shell/shop_tab_pages.h"
#include "services/lang_service.h"

#include <QApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

HomeStockPage::HomeStockPage(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"homeStockPage"_s);
    const auto onNav = [this](int index) { _onNav(index); };

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(u"shopTabStack"_s);
    m_context.onNav = onNav;
    m_context.palette = shopPalette();
    m_context.dark = m_dark;
    m_context.followPalette = [this](QObject* receiver, std::function<void(const Palette&)> apply) {
        connect(this, &HomeStockPage::paletteChanged, receiver, std::move(apply));
    };
    // Every tab is created now, once, so each makes its first load whether or not it is shown.
    for (int i = 0; i < ShopTabs::count; ++i) {
        m_stack->addWidget(makeShopTab(i, m_context));
    }

    m_desktop = new PremiumDesktopShell(
        m_index, ShopTabs::entries(), onNav, shopPalette(), m_dark, m_collapsed,
        [this] { toggleCollapsed(); }, [this] { toggleDark(); }, nullptr, systemClock(), this);

    m_mobileFrame = new QWidget(this);
    m_mobileFrame->setObjectName(u"shopMobileFrame"_s);
    m_mobileFrame->setAutoFillBackground(true);
    QPalette mobileColours = m_mobileFrame->palette();
    mobileColours.setColor(QPalette::Window, QColor(ShopTheme::Mobile::pageBackground));
    m_mobileFrame->setPalette(mobileColours);
    m_mobileBar = new MobileTabBar(m_index, ShopTabs::entries(), onNav, m_mobileFrame);
    m_mobileBody = new QVBoxLayout(m_mobileFrame);
    m_mobileBody->setContentsMargins(0, 0, 0, 0);
    m_mobileBody->setSpacing(0);
    m_mobileBody->addWidget(m_mobileBar);
    m_mobileBody->addWidget(m_stack, 1);

    // The frames are placed by hand rather than by a layout: a layout would make the desktop
    // frame's minimum width the shell's, and the shell must be able to become narrow.
    m_desktop->hide();
    placeFrame();
    rebuild();
    connect(&LangService::langNotifier(), &LangNotifier::changed, this, &HomeStockPage::retranslate);
}

void HomeStockPage::_onNav(int index) {
    if (index < 0 || index >= ShopTabs::count) {
        return;
    }
    // A desktop has no haptics; the selection is the whole effect.
    const bool changed = index != m_index;
    m_index = index;
    rebuild();
    if (changed) {
        emit currentIndexChanged(index);
    }
}

QWidget* HomeStockPage::tabPage(int index) const {
    return (index >= 0 && index < m_stack->count()) ? m_stack->widget(index) : nullptr;
}

void HomeStockPage::toggleCollapsed() {
    m_collapsed = !m_collapsed;
    rebuild();
}

void HomeStockPage::toggleDark() {
    m_dark = !m_dark;
    rebuild();
    emit paletteChanged(shopPalette());
}

const Palette& HomeStockPage::shopPalette() const {
    return Palette::forDark(m_dark);
}

void HomeStockPage::setClock(Clock& clock) {
    m_clock = &clock;
    m_desktop->setClock(clock);
    rebuild();
}

QSize HomeStockPage::sizeHint() const {
    return {1280, 800};
}

QSize HomeStockPage::minimumSizeHint() const {
    return {0, 0};
}

void HomeStockPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_desktop->setGeometry(rect());
    m_mobileFrame->setGeometry(rect());
    placeFrame();
}

void HomeStockPage::rebuild() {
    m_stack->setCurrentIndex(m_index);
    m_mobileBar->setSelectedIndex(m_index);
    m_desktop->setState(m_index, shopPalette(), m_dark, m_collapsed);
}

void HomeStockPage::placeFrame() {
    const bool wide = width() >= ShopTheme::desktopFrom;
    if (wide == m_wide) {
        return;
    }
    m_wide = wide;
    // Moving the stack hides it for a moment, which drops the keyboard focus inside it: keep the
    // focused field and give the focus back once the pages have moved.
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (focused && !m_stack->isAncestorOf(focused)) {
        focused = nullptr;
    }
    if (wide) {
        m_mobileBody->removeWidget(m_stack);
        m_desktop->setBody(m_stack);
        m_mobileFrame->hide();
        m_desktop->show();
    } else {
        m_desktop->setBody(nullptr);
        m_mobileBody->addWidget(m_stack, 1);
        m_desktop->hide();
        m_mobileFrame->show();
    }
    // A moved widget would otherwise only show again one event-loop turn later.
    m_stack->show();
    if (focused) {
        focused->setFocus(Qt::OtherFocusReason);
    }
    rebuild();
}

void HomeStockPage::retranslate() {
    rebuildFrames();
    for (int i = 0; i < ShopTabs::count; ++i) {
        if (i != ShopTabs::history) {
            rebuildTab(i);
        }
    }
    rebuild();
}

void HomeStockPage::rebuildFrames() {
    const auto onNav = [this](int index) { _onNav(index); };
    auto* desktop = new PremiumDesktopShell(
        m_index, ShopTabs::entries(), onNav, shopPalette(), m_dark, m_collapsed,
        [this] { toggleCollapsed(); }, [this] { toggleDark(); }, nullptr, *m_clock, this);
    desktop->setGeometry(rect());
    auto* bar = new MobileTabBar(m_index, ShopTabs::entries(), onNav, m_mobileFrame);
    delete m_mobileBody->replaceWidget(m_mobileBar, bar); // the old bar's layout item is ours
    m_mobileBar->hide();
    m_mobileBar->deleteLater();
    m_mobileBar = bar;
    if (m_wide) {
        m_desktop->setBody(nullptr);
        desktop->setBody(m_stack);
        desktop->show();
        m_stack->show();
    } else {
        desktop->hide();
    }
    m_desktop->hide();
    // Later, not now: the old frame may be inside a call of its own (the tap that led here).
    m_desktop->deleteLater();
    m_desktop = desktop;
}

void HomeStockPage::rebuildTab(int index) {
    QWidget* old = tabPage(index);
    auto* checkout = qobject_cast<SalesPage*>(old);
    if (checkout && checkout->isCompleting()) {
        // Its sale is being written: the page that holds it stays until the answer is in.
        connect(
            checkout, &SalesPage::saleFinished, this, [this, index] { rebuildTab(index); },
            Qt::SingleShotConnection);
        return;
    }
    m_context.palette = shopPalette();
    m_context.dark = m_dark;
    QWidget* page = makeShopTab(index, m_context);
    if (auto* resumed = qobject_cast<SalesPage*>(page); resumed && checkout) {
        resumed->resumeSale(checkout->heldSale());
    }
    const bool shown = m_stack->currentWidget() == old;
    m_stack->insertWidget(index, page);
    m_stack->removeWidget(old);
    if (shown) {
        m_stack->setCurrentIndex(index);
    }
    old->hide();
    old->deleteLater();
}
