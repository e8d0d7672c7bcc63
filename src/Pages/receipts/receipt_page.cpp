/*
 * Loads one receipt by its id, shows it as a card and turns that card into a PNG to share. The
 * state lives in m_loading, m_error and m_receipt: _loadReceipt changes them around an
 * asynchronous fetch, and render picks the matching view of the stack from them. renderCard fills
 * the card and is also run by the currency callback. _shareReceipt marks the page as sharing, has
 * writeShareImage render m_capture to a file and hands the path to m_shareOpener. The page may be
 * destroyed during a fetch or while the opener runs, so both paths check a QPointer before
 * touching it again.
 */
#include "Pages/receipts/receipt_page.h"

#include "Pages/receipts/receipt_app_bar.h"
#include "Pages/receipts/receipt_card.h"
#include "Pages/receipts/receipt_theme.h"
#include "Pages/receipts/receipt_widgets.h"
#include "platform/ui/busy_button.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/error_view.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/share_dialog.h"
#include "platform/ui/widget_image.h"
#include "providers/currency_provider.h"
#include "services/lang_service.h"
#include "services/receipts/receipt_repository.h"

#include <stdexcept>

#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The region the shared image shows: a white margin around the card, with the card's soft shadow
// drawn inside it.
class ReceiptCapture : public QWidget {
public:
    explicit ReceiptCapture(QWidget* parent)
        : QWidget(parent) {}

protected:
    // The card rectangle is worked out from receiptMargin rather than asked of the child, so it
    // matches the card only as long as the layout on this widget uses the same margin on all four
    // sides.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(ReceiptTheme::card));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF card =
            QRectF(rect()).adjusted(ReceiptTheme::receiptMargin, ReceiptTheme::receiptMargin,
                                    -ReceiptTheme::receiptMargin, -ReceiptTheme::receiptMargin);
        // Three faint rings below the card make a soft shadow within the margin.
        for (int ring = 3; ring >= 1; --ring) {
            // The outermost ring comes first and is the faintest, with a third of the shadow's
            // alpha; ring 1 has all of it. Laid over each other they darken towards the card.
            QColor shade = QColor::fromRgba(ReceiptTheme::shadow);
            shade.setAlphaF(shade.alphaF() / ring);
            painter.setBrush(shade);
            // Each ring is shifted down by 1 px: ring 3 reaches 3 px to the sides, 2 px up and 4
            // px down. The margin must be at least 4 px or the shadow is cut at the edge of the
            // image.
            painter.drawRoundedRect(card.adjusted(-ring, -ring + 1, ring, ring + 1),
                                    ReceiptTheme::cardRadius + ring, ReceiptTheme::cardRadius + ring);
        }
    }
};

// open() returns without waiting for the user, so the dialog has to delete itself on closing;
// nobody here keeps a pointer to it.
void openShareDialog(QWidget* parent, const ShareContent& content) {
    auto* dialog = new ShareDialog(content, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

} // namespace

ReceiptPage::ReceiptPage(qint64 receiptId, QString companyName, QWidget* parent)
    : ReceiptPage(receiptId, std::move(companyName), ReceiptRepository(), parent) {}

// Builds all three views first and starts loading last, because render touches the app bar, the
// stack, the error view and the share button.
ReceiptPage::ReceiptPage(qint64 receiptId, QString companyName, ReceiptRepository repository, QWidget* parent)
    : QWidget(parent)
    , m_receiptId(receiptId)
    , m_companyName(std::move(companyName))
    , m_repository(repository)
    , m_shareOpener(&openShareDialog) {
    setObjectName(u"ReceiptPage"_s);
    ReceiptWidgets::setBackground(this, ReceiptTheme::background);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_appBar = new ReceiptAppBar(this, u"receiptPage"_s, LangService::t(u"receipt_title"_s));
    m_reload = m_appBar->addAction(u"receiptReload"_s, ReceiptTheme::iconRefresh,
                                   LangService::t(u"receipt_reload"_s));
    connect(m_reload, &QToolButton::clicked, this, &ReceiptPage::_loadReceipt);
    layout->addWidget(m_appBar);
    layout->addWidget(ReceiptWidgets::hairline(this));

    m_body = new QStackedWidget(this);
    layout->addWidget(m_body, 1);

    m_loadingView = new QWidget(m_body);
    m_loadingView->setObjectName(u"receiptLoadingView"_s);
    auto* loadingColumn = new QVBoxLayout(m_loadingView);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(
        new BusySpinner(ReceiptTheme::spinner, QColor::fromRgba(ReceiptTheme::brand), m_loadingView), 0,
        Qt::AlignHCenter);
    loadingColumn->addSpacing(14);
    auto* loadingText = ReceiptWidgets::text(LangService::t(u"receipt_loading"_s), ReceiptTheme::bodyFont,
                                             QFont::Normal, ReceiptTheme::textSecondary, m_loadingView);
    loadingText->setObjectName(u"receiptLoadingText"_s);
    loadingColumn->addWidget(loadingText, 0, Qt::AlignHCenter);
    loadingColumn->addStretch(1);
    m_body->addWidget(m_loadingView);

    m_errorView = ReceiptWidgets::errorView(u"receipt"_s, LangService::t(u"receipt_try_again"_s), m_body);
    connect(m_errorView, &ErrorView::retryRequested, this, &ReceiptPage::_loadReceipt);
    m_body->addWidget(m_errorView);

    m_receiptView = new QWidget(m_body);
    m_receiptView->setObjectName(u"receiptView"_s);
    auto* viewColumn = new QVBoxLayout(m_receiptView);
    viewColumn->setContentsMargins(0, 0, 0, 0);
    viewColumn->setSpacing(0);

    auto* scroll = new QScrollArea(m_receiptView);
    scroll->setObjectName(u"receiptScroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because the scroll area takes ownership in setWidget below.
    auto* content = new QWidget;
    ReceiptWidgets::setBackground(content, ReceiptTheme::background);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(ReceiptTheme::pagePadding, 20, ReceiptTheme::pagePadding, 20);

    m_capture = new ReceiptCapture(content);
    m_capture->setObjectName(u"receiptCapture"_s);
    auto* captureLayout = new QVBoxLayout(m_capture);
    // The same margin that ReceiptCapture paints its shadow around; change both together.
    const int margin = ReceiptTheme::receiptMargin;
    captureLayout->setContentsMargins(margin, margin, margin, margin);
    m_card = new ReceiptCard(m_capture);
    captureLayout->addWidget(m_card);
    // The limit includes both margins, so the card itself can reach receiptMaxWidth: with a
    // maximum of 400 and a margin of 10 the region may grow to 420. The share button below gets
    // the same limit and lines up with it.
    contentColumn->addWidget(
        ReceiptWidgets::centred(m_capture, ReceiptTheme::receiptMaxWidth + 2 * margin, content));
    contentColumn->addStretch(1);
    scroll->setWidget(content);
    viewColumn->addWidget(scroll, 1);

    auto* shareBar = new QWidget(m_receiptView);
    shareBar->setObjectName(u"receiptShareBar"_s);
    ReceiptWidgets::setBackground(shareBar, ReceiptTheme::card);
    auto* shareRow = new QHBoxLayout(shareBar);
    shareRow->setContentsMargins(ReceiptTheme::pagePadding, 12, ReceiptTheme::pagePadding, 12);
    m_share = new BusyButton(LangService::t(u"receipt_share"_s), ReceiptWidgets::primaryBusyLook(), shareBar);
    m_share->setObjectName(u"receiptShareButton"_s);
    ReceiptWidgets::stylePrimaryButton(m_share, ReceiptTheme::iconShare);
    m_share->spinner()->setObjectName(u"receiptShareSpinner"_s);
    shareRow->addWidget(
        ReceiptWidgets::centred(m_share, ReceiptTheme::receiptMaxWidth + 2 * margin, shareBar));
    connect(m_share, &QPushButton::clicked, this, &ReceiptPage::_shareReceipt);
    viewColumn->addWidget(ReceiptWidgets::hairline(m_receiptView));
    viewColumn->addWidget(shareBar);
    m_body->addWidget(m_receiptView);

    // Only the card is filled again here. renderCard does nothing without a receipt, so the
    // callback may come before the first load has ended.
    CurrencyProvider::of(this, [this] { renderCard(); });
    render();
    _loadReceipt();
}

ReceiptPage::~ReceiptPage() = default;

// Returns an empty string when neither source has a name; issuerName and footerText each choose
// their own fallback for that.
QString ReceiptPage::issuer() const {
    // The name typed on the form, else the one kept with the receipt (opened from the history).
    if (!m_companyName.isEmpty())
        return m_companyName;
    return m_receipt ? m_receipt->companyName().value_or(QString()) : QString();
}

QString ReceiptPage::issuerName() const {
    const QString name = issuer();
    return name.isEmpty() ? defaultIssuer : name;
}

// Asks issuer rather than issuerName: the latter is not empty even without a company, so the
// default thanks would not be chosen.
QString ReceiptPage::footerText() const {
    const QString name = issuer();
    return name.isEmpty() ? LangService::t(u"receipt_thanks_default"_s)
                          : LangService::t(u"receipt_thanks_named"_s, {{u"name"_s, name}});
}

QWidget* ReceiptPage::captureRegion() const {
    return m_capture;
}

// An empty function is ignored and the current opener stays. Calling an empty std::function
// throws, so m_shareOpener must always hold a target.
void ReceiptPage::setShareOpener(ShareOpener opener) {
    if (opener)
        m_shareOpener = std::move(opener);
}

// Works on a copy, since remove() changes the string it is called on; the receipt's own number
// keeps its "#".
QString ReceiptPage::shareFileName(const QString& receiptNumber) {
    return u"receipt_"_s + QString(receiptNumber).remove(u'#') + u".png"_s;
}

QString ReceiptPage::shareSubject(const ReceiptModel& receipt) {
    return LangService::t(u"receipt_share_subject"_s,
                          {{u"number"_s, receipt.receiptNumber()}, {u"name"_s, receipt.customerName()}});
}

// The flags are set and shown before the fetch starts. An earlier receipt stays in m_receipt
// during a reload and after a failed one, so the title keeps its number while the body shows the
// spinner or the error.
void ReceiptPage::_loadReceipt() {
    // A reload while one runs is not offered (the button is disabled), so one load at a time.
    m_loading = true;
    m_error.reset();
    render();
    runGuarded(
        this,
        [this, self = QPointer(this)]() -> QCoro::Task<void> {
            // The outcome is collected in a local, so the catch blocks touch no member: the page
            // may already be gone when the fetch throws.
            std::optional<QString> failure;
            try {
                ReceiptModel receipt = co_await m_repository.fetchReceipt(m_receiptId);
                // The page can be destroyed during the wait; from here on `this` may be used only
                // after `self` has been checked.
                if (!self)
                    co_return;
                m_receipt = std::move(receipt);
            } catch (const ReceiptFetchException& error) {
                failure = error.message();
            } catch (...) {
                failure = LangService::t(u"receipt_error_unexpected"_s);
            }
            // Needed again for the failure path, which skips the check inside the try block.
            if (!self)
                co_return;
            // On success `failure` is empty, which leaves no error set.
            m_error = failure;
            m_loading = false;
            render();
        },
        [](const QString& message) { qWarning("ReceiptPage: %s", qUtf8Printable(message)); });
}

// Brings all widgets in line with the state and may be called at any time once they exist. The
// order of the tests matters: loading hides an old error, and an error hides a receipt left from
// an earlier load.
void ReceiptPage::render() {
    m_appBar->setTitle(
        m_receipt ? LangService::t(
                        u"receipt_title_number"_s,
                        {{u"number"_s, LangService::withDigitsOf(m_receipt->receiptNumber(),
                                                                 CurrencyProvider::of(this).fmt().locale())}})
                  : LangService::t(u"receipt_title"_s));
    // Until a first receipt has arrived there is no reload button; after a failure the error
    // view's retry does the same job.
    m_reload->setVisible(m_receipt.has_value());
    m_reload->setEnabled(!m_loading);
    if (m_loading) {
        m_body->setCurrentWidget(m_loadingView);
    } else if (m_error) {
        // A failure may carry an empty message, which would leave the error view without text, so
        // a general one takes its place.
        m_errorView->setMessage(m_error->isEmpty() ? LangService::t(u"receipt_error_something"_s) : *m_error);
        m_body->setCurrentWidget(m_errorView);
    } else if (!m_receipt) {
        m_errorView->setMessage(LangService::t(u"receipt_error_not_found"_s));
        m_body->setCurrentWidget(m_errorView);
    } else {
        // The card is filled before its view is shown, so the old content does not appear first.
        renderCard();
        m_body->setCurrentWidget(m_receiptView);
    }
    m_share->setEnabled(!m_sharing && m_receipt.has_value());
}

// The issuer and footer are worked out on each call, since a newly loaded receipt can bring its
// own company name.
void ReceiptPage::renderCard() {
    if (m_receipt)
        m_card->setReceipt(*m_receipt, issuerName(), footerText(), CurrencyProvider::of(this).fmt());
}

void ReceiptPage::setSharing(bool sharing) {
    m_sharing = sharing;
    m_share->setBusy(sharing);
    // Set after setBusy, so this condition has the last word on whether the button can be clicked.
    // It is the same rule render applies.
    m_share->setEnabled(!m_sharing && m_receipt.has_value());
}

// Needs a loaded receipt, since m_receipt is read without a check; _shareReceipt makes sure of
// that. Returns the path of the finished file. The image is first rendered to a file of its own
// and moved to the fixed name only when complete.
QString ReceiptPage::writeShareImage() const {
    // The layout must be current, or the image would show the card as it was before the last change.
    m_capture->ensurePolished();
    if (QLayout* layout = m_capture->layout())
        layout->activate();
    const QString rendered = WidgetImage::renderToPng(m_capture, QRect(), ReceiptTheme::shareRatio);
    // Thrown before the target is looked at, so a failed capture leaves the file of an earlier
    // share in place.
    if (rendered.isEmpty())
        throw std::runtime_error("Image capture failed.");

    const QString name = shareFileName(m_receipt->receiptNumber());
    const QString target = QDir::temp().filePath(name);
    // The name is fixed, so an earlier share's file (or anything else of that name, a link included)
    // is replaced as a whole instead of being written through.
    const QFileInfo existing(target);
    // exists() follows links and is false for one whose target is missing, so isSymLink() is asked
    // as well. Removing a link deletes the link, not what it points to.
    if ((existing.exists() || existing.isSymLink()) && !QFile::remove(target)) {
        WidgetImage::remove(rendered);
        throw std::runtime_error(QString(u"Could not replace "_s + name).toStdString());
    }
    // QFile::rename does not overwrite an existing file, which is why the old one has to be
    // removed first.
    if (!QFile::rename(rendered, target)) {
        WidgetImage::remove(rendered);
        throw std::runtime_error(QString(u"Could not write "_s + name).toStdString());
    }
    return target;
}

void ReceiptPage::_shareReceipt() {
    // The m_sharing test stops a second call that arrives while the opener is still running.
    if (!m_receipt || m_sharing)
        return;
    setSharing(true);
    QPointer self(this);
    try {
        ShareContent content;
        content.subject = shareSubject(*m_receipt);
        // Throws when the image cannot be written, and then the opener is not called.
        content.filePath = writeShareImage();
        m_shareOpener(this, content);
    } catch (const std::exception& error) {
        // The messages thrown by writeShareImage were made with toStdString, which gives UTF-8, so
        // fromUtf8 restores them unchanged.
        if (self)
            ReceiptWidgets::showError(this, LangService::t(u"receipt_error_share"_s,
                                                           {{u"reason"_s, QString::fromUtf8(error.what())}}));
    } catch (...) {
        if (self)
            ReceiptWidgets::showError(this,
                                      LangService::t(u"receipt_error_share"_s,
                                                     {{u"reason"_s, CoroutineGuard::unknownErrorMessage()}}));
    }
    // Reached after success and failure alike, so the button does not stay busy.
    if (self)
        setSharing(false);
}
