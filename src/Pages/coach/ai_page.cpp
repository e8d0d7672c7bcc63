/*
 * Runs a chat page: a question typed or picked from a chip becomes a bubble, goes to the service,
 * and the reply comes back as a second bubble with fresh quick questions. Until the first message
 * the page shows grouped suggestions instead of the list. One busy flag allows a single open
 * question and goes together with the typing row. A health score in the banner is loaded
 * separately, on showing, sending, answering, clearing and changing the workspace. Both requests
 * are coroutines that may outlive the page, so they check a guarded pointer before touching it. A
 * workspace id of 0 means there is none yet.
 */
#include "Pages/coach/ai_page.h"

#include "Pages/coach/coach_dots.h"
#include "Pages/coach/coach_send_button.h"
#include "Pages/coach/health_banner.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/elided_label.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"
#include "providers/currency_provider.h"
#include "services/coach/coach_intents.h"
#include "services/lang_service.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Shows `target` only while the watched widget is at least `from` wide.
class WidthGate : public QObject {
public:
    // The filter has to be installed on a widget, as the handler casts the watched object without
    // a check, and the target must live as long as the gate does.
    WidthGate(QWidget* target, int from, QObject* parent)
        : QObject(parent)
        , m_target(target)
        , m_from(from) {}

protected:
    // The width is already the new one when the resize event arrives. Returning false lets the
    // watched widget go on to handle the event itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            m_target->setVisible(static_cast<QWidget*>(watched)->width() >= m_from);
        return false;
    }

private:
    QWidget* m_target;
    int m_from;
};

// In pixels of the header's width: at 560 the legend shows, at 559 it is hidden.
constexpr int kLegendFromWidth = 560;

// Icons of the Phosphor regular font; the text fonts lack these symbols.
constexpr char32_t kSparkle = 0xE6A2; // sparkle
constexpr char32_t kRestart = 0xE036; // arrow-clockwise

// A label that draws one icon of the icon font.
QLabel* iconLabel(char32_t codePoint, int pixelSize, QWidget* parent) {
    auto* label = new QLabel(IconFont::glyph(codePoint), parent);
    label->setFont(IconFont::font(pixelSize));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Button texts treat '&' as a shortcut marker; questions are shown as written. The suggested
// questions stay English in every language, so each one is isolated and takes the direction of
// its own first letter: in a right-to-left page "Am I profitable?" keeps its mark at the end.
QString asButtonText(const QString& text) {
    // "Profit & loss" becomes "Profit && loss", which the button draws with a single '&'. The
    // result is for display only: the chip sends and exposes the untouched question.
    QString shown = text;
    shown.replace(u'&', u"&&"_s);
    // The first mark opens an isolate that follows its first strong letter, the second closes it;
    // neither is drawn.
    return QChar(0x2068) + shown + QChar(0x2069);
}

QLabel* avatar(QWidget* parent) {
    QLabel* label = iconLabel(kSparkle, 16, parent);
    label->setObjectName(u"coachAvatar"_s);
    label->setFixedSize(28, 28);
    label->setAlignment(Qt::AlignCenter);
    // The radius is half of the 28 pixel side, which makes the square a circle.
    label->setStyleSheet(u"background: #0F172A; color: #4ADE80; border-radius: 14px;"_s);
    return label;
}

// The area owns the returned widget, and the caller gives it a layout. Being resizable, it follows
// the width of the viewport, which the wrapped texts and the flowing chips depend on.
QWidget* scrollContent(QScrollArea* area) {
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(area);
    area->setWidget(content);
    return content;
}

} // namespace

// Uses a default service; the other constructor takes one from the caller and does all the
// building.
AiPage::AiPage(qint64 workspaceId, QWidget* parent)
    : AiPage(workspaceId, AiService(), parent) {}

AiPage::AiPage(qint64 workspaceId, AiService service, QWidget* parent)
    : QWidget(parent)
    , m_service(std::move(service))
    , m_workspaceId(workspaceId)
    , m_quickQuestions(CoachIntents::defaultQuickQuestions()) {
    setObjectName(u"aiPage"_s);
    setAutoFillBackground(true);
    QPalette light = palette();
    light.setColor(QPalette::Window, QColor(0xF8, 0xFA, 0xFC));
    setPalette(light);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    m_banner = new HealthBanner(this);
    column->addWidget(m_banner);

    m_conversation = new QStackedWidget(this);
    m_conversation->setObjectName(u"coachConversation"_s);
    // Has to be the first page of the stack: clearConversation returns to it by index 0.
    m_conversation->addWidget(buildEmptyState());
    m_list = new QScrollArea(m_conversation);
    m_list->setObjectName(u"coachMessages"_s);
    QWidget* listContent = scrollContent(m_list);
    m_bubbles = new QVBoxLayout(listContent);
    m_bubbles->setContentsMargins(12, 12, 12, 12);
    m_bubbles->setSpacing(10);
    // This stretch stays the last item of the list. It keeps a short conversation at the top, and
    // addBubble and setBusy count back from it to find where a row goes.
    m_bubbles->addStretch();
    m_conversation->addWidget(m_list);
    column->addWidget(m_conversation, 1);

    auto* quickBar = new QScrollArea(this);
    quickBar->setObjectName(u"coachQuickBar"_s);
    quickBar->setFixedHeight(44);
    quickBar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_quickStrip = scrollContent(quickBar);
    m_quickRow = new QHBoxLayout(m_quickStrip);
    m_quickRow->setContentsMargins(12, 4, 12, 4);
    m_quickRow->setSpacing(6);
    column->addWidget(quickBar);
    // Needs the strip and its row from just above; the first chips come from the default questions
    // set in the initialiser list.
    rebuildQuickBar();

    auto* inputBar = new QWidget(this);
    auto* inputRow = new QHBoxLayout(inputBar);
    inputRow->setContentsMargins(12, 6, 12, 10);
    m_input = new QLineEdit(inputBar);
    m_input->setObjectName(u"coachInput"_s);
    m_input->setPlaceholderText(LangService::t(u"ai_input_hint"_s));
    m_input->setAccessibleName(LangService::t(u"ai_input_hint"_s));
    inputRow->addWidget(m_input, 1);
    m_sendButton = new CoachSendButton(inputBar);
    m_sendButton->setObjectName(u"coachSend"_s);
    m_sendButton->setAccessibleName(LangService::t(u"ai_send"_s));
    m_sendButton->setToolTip(LangService::t(u"ai_send"_s));
    inputRow->addWidget(m_sendButton);
    column->addWidget(inputBar);
    // Return and the button take the same path, and send does its own checks, so Return pressed
    // while an answer is awaited leaves the typed text in place.
    connect(m_input, &QLineEdit::returnPressed, this, [this] { send(m_input->text()); });
    connect(m_sendButton, &QPushButton::clicked, this, [this] { send(m_input->text()); });
    connect(m_input, &QLineEdit::textChanged, this, &AiPage::updateSendButton);
    // Nothing is pending at the start, so this builds no typing row; it sets the send button to
    // disabled for the empty input. It must follow the creation of both the input and the button.
    setBusy(false);
}

QWidget* AiPage::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(u"coachHeader"_s);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(
        u"#coachHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #0F172A,"
        " stop:1 #134E4A); } #coachHeader QLabel { color: white; }"_s);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);

    // The way back on the desktop; Esc and Alt+Left go back through the navigator as well.
    m_back = Navigator::createBackButton(this);
    // Moves the button into the header, so that it is owned by it and laid out with the header's
    // other widgets.
    m_back->setParent(header);
    m_back->setObjectName(u"coachBack"_s);
    m_back->setToolTip(LangService::t(u"ai_back"_s));
    m_back->setAccessibleName(LangService::t(u"ai_back"_s));
    m_back->setArrowType(isRightToLeft() ? Qt::RightArrow : Qt::LeftArrow);
    // Stays hidden until showEvent has asked the navigator whether there is a way back.
    m_back->hide();
    row->addWidget(m_back);

    QLabel* tile = iconLabel(kSparkle, 18, header);
    tile->setFixedSize(36, 36);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(u"background: rgba(255,255,255,40); border-radius: 10px;"_s);
    row->addWidget(tile);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    // The titles give way to the legend and the buttons in a narrow window: they are cut with an
    // ellipsis rather than pushing the page past the window's edge.
    auto* title = new ElidedLabel(LangService::t(u"ai_coach_title"_s), header);
    title->setObjectName(u"coachTitle"_s);
    title->setPixelSize(17, true);
    titles->addWidget(title);
    auto* status = new QHBoxLayout;
    status->setSpacing(6);
    status->addWidget(new PulsingDot(header), 0, Qt::AlignVCenter);
    status->addWidget(new ElidedLabel(LangService::t(u"ai_analyzing"_s), header), 1);
    titles->addLayout(status);
    row->addLayout(titles, 1);

    auto* legend = new QWidget(header);
    legend->setObjectName(u"coachLegend"_s);
    legend->setAttribute(Qt::WA_StyledBackground);
    legend->setStyleSheet(u"#coachLegend { background: rgba(255,255,255,30); border-radius: 10px; }"_s);
    auto* legendRow = new QHBoxLayout(legend);
    legendRow->setContentsMargins(8, 3, 8, 3);
    legendRow->addWidget(new PlainLabel(u"●"_s, legend));
    // Item 0 is the first dot, the one for instant answers. Its own sheet wins over the header's
    // white label rule, which still colours the second dot.
    legendRow->itemAt(0)->widget()->setStyleSheet(u"color: #4ADE80;"_s);
    legendRow->addWidget(new PlainLabel(LangService::t(u"ai_legend_instant"_s), legend));
    legendRow->addWidget(new PlainLabel(u"●"_s, legend));
    legendRow->addWidget(new PlainLabel(LangService::t(u"ai_legend_ai"_s), legend));
    row->addWidget(legend);
    // Whole or not at all: in a narrow window the legend gives way to the titles (each group of
    // questions says which kind it is as well), rather than being cut to its dots.
    header->installEventFilter(new WidthGate(legend, kLegendFromWidth, header));

    auto* clear = new QToolButton(header);
    clear->setObjectName(u"coachClear"_s);
    clear->setIcon(IconFont::icon(kRestart, 18, Qt::white));
    clear->setAutoRaise(true);
    clear->setStyleSheet(u"color: white; font-size: 18px;"_s);
    clear->setToolTip(LangService::t(u"ai_chat_clear"_s));
    clear->setAccessibleName(LangService::t(u"ai_chat_clear"_s));
    connect(clear, &QToolButton::clicked, this, &AiPage::showClearDialog);
    row->addWidget(clear);
    return header;
}

QWidget* AiPage::buildEmptyState() {
    auto* area = new QScrollArea(this);
    area->setObjectName(u"coachEmptyState"_s);
    QWidget* content = scrollContent(area);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* intro = new QWidget(content);
    intro->setObjectName(u"coachIntro"_s);
    intro->setAttribute(Qt::WA_StyledBackground);
    intro->setStyleSheet(
        u"#coachIntro { background: white; border: 1px solid #E2E8F0; border-radius: 14px; }"_s);
    auto* introRow = new QHBoxLayout(intro);
    introRow->addWidget(avatar(intro), 0, Qt::AlignTop);
    auto* introText = new QVBoxLayout;
    auto* introTitle = new PlainLabel(LangService::t(u"ai_intro_title"_s), intro);
    QFont bold = introTitle->font();
    bold.setBold(true);
    introTitle->setFont(bold);
    introTitle->setWordWrap(true);
    introText->addWidget(introTitle);
    auto* introSubtitle = new PlainLabel(LangService::t(u"ai_intro_subtitle"_s), intro);
    introSubtitle->setWordWrap(true);
    introText->addWidget(introSubtitle);
    introRow->addLayout(introText, 1);
    column->addWidget(intro);

    // Each group gives a heading row and a block of chips below it. Here the group's own flag
    // decides whether its questions count as instant, while the quick bar asks matchIntent for
    // each question.
    for (const CoachQuestionGroup& group : CoachIntents::categorizedQuestions()) {
        auto* heading = new QHBoxLayout;
        heading->setSpacing(6);
        auto* dot = new PlainLabel(u"•"_s, content);
        heading->addWidget(dot);
        // Uppercased through the locale rather than the plain string function, as some languages
        // have letter case rules of their own.
        const QString label = LangService::t(group.labelKey);
        auto* title = new PlainLabel(group.icon + u"  "_s + LangService::locale().toUpper(label), content);
        title->setObjectName(u"coachGroupTitle"_s);
        QFont small = title->font();
        small.setPixelSize(11);
        small.setBold(true);
        title->setFont(small);
        heading->addWidget(title);
        if (group.instant) {
            auto* pill = new PlainLabel(LangService::t(u"ai_no_api_badge"_s), content);
            pill->setObjectName(u"coachNoApiBadge"_s);
            pill->setStyleSheet(u"color: #047857; background: #D1FAE5; border-radius: 8px; padding: 1px 6px;"
                                " font-size: 10px;"_s);
            heading->addWidget(pill);
        }
        heading->addStretch();
        column->addLayout(heading);
        // The questions wrap to the page's width, from the reading edge.
        auto* chips = new QWidget(content);
        chips->setObjectName(u"coachGroupChips"_s);
        auto* flow = new FlowLayout(chips, 6);
        for (const QString& question : group.questions)
            flow->addWidget(chip(question, group.instant, u"coachGroupChip"_s, chips));
        column->addWidget(chips);
    }
    column->addStretch();
    return area;
}

// The raw question and its kind are kept as properties, since the visible text carries doubled '&'
// and direction marks. The click handler holds its own copy of the question, so it does not depend
// on the list the chip was built from.
QPushButton* AiPage::chip(const QString& question, bool instant, const QString& objectName, QWidget* parent) {
    auto* button = new QPushButton(asButtonText(question), parent);
    button->setObjectName(objectName);
    button->setProperty("question", question);
    button->setProperty("instant", instant);
    button->setAccessibleName(question);
    button->setCursor(Qt::PointingHandCursor);
    if (!instant)
        button->setToolTip(LangService::t(u"ai_needs_service"_s));
    // An instant chip is teal wherever it stands. The object name matters only for the others:
    // grey in the quick bar, indigo in the groups.
    const bool quick = objectName == u"coachQuickChip"_s;
    // Teal: answered at once on the device; the rest needs the remote model.
    const char16_t* look = instant ? u"color: #0D9488; background: #F0FDFA; border: 1px solid #99F6E4;"
                           : quick ? u"color: #64748B; background: #F1F5F9; border: 1px solid #E2E8F0;"
                                   : u"color: #6366F1; background: #EEF2FF; border: 1px solid #C7D2FE;";
    button->setStyleSheet(QString::fromUtf16(look) + u" border-radius: 14px; padding: 5px 12px;"_s);
    connect(button, &QPushButton::clicked, this, [this, question] { send(question); });
    return button;
}

void AiPage::rebuildQuickBar() {
    // takeAt hands over the layout item but not the widget, so both are released here. The chip
    // goes by deleteLater, which lets a click handler of its own finish first. The trailing
    // stretch has no widget; it is taken out as well and added anew at the end.
    while (QLayoutItem* item = m_quickRow->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    // A question for which matchIntent finds an intent is coloured as instant; the others get the
    // tooltip about the service.
    for (const QString& question : m_quickQuestions)
        m_quickRow->addWidget(chip(question, CoachIntents::matchIntent(question).has_value(),
                                   u"coachQuickChip"_s, m_quickStrip));
    m_quickRow->addStretch();
}

// The two roles mirror each other: a user row starts with a stretch, a reply row ends with one.
// With factors of 3 to 1 the text gets about three quarters of the free width.
void AiPage::addBubble(const Message& message) {
    auto* row = new QWidget(m_list->widget());
    row->setObjectName(message.role == u"user"_s ? u"coachUserRow"_s : u"coachAiRow"_s);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* text = new PlainLabel(message.text, row);
    text->setObjectName(u"coachBubbleText"_s);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (message.role == u"user"_s) {
        text->setStyleSheet(u"background: #0D9488; color: white; border-radius: 14px; padding: 8px 12px;"_s);
        line->addStretch(1);
        line->addWidget(text, 3);
    } else {
        line->addWidget(avatar(row), 0, Qt::AlignTop);
        auto* bubble = new QWidget(row);
        bubble->setObjectName(u"coachAiBubble"_s);
        bubble->setAttribute(Qt::WA_StyledBackground);
        bubble->setStyleSheet(
            u"#coachAiBubble { background: white; border: 1px solid #E2E8F0; border-radius: 14px; }"_s);
        auto* inner = new QVBoxLayout(bubble);
        inner->setContentsMargins(12, 8, 12, 8);
        auto* badge = new PlainLabel(
            u"● "_s + LangService::t(message.instant ? u"ai_badge_instant"_s : u"ai_badge_ai"_s), bubble);
        badge->setObjectName(u"coachBadge"_s);
        badge->setProperty("instant", message.instant);
        badge->setStyleSheet(message.instant ? u"color: #10B981; font-size: 10px; font-weight: bold;"_s
                                             : u"color: #64748B; font-size: 10px; font-weight: bold;"_s);
        inner->addWidget(badge, 0, Qt::AlignLeading);
        // The label was created as a child of the row; adding it to this layout moves it under the
        // bubble.
        inner->addWidget(text);
        line->addWidget(bubble, 3);
        line->addStretch(1);
    }
    // Before the trailing stretch and the typing row.
    const int at = m_bubbles->count() - 1 - (m_typing ? 1 : 0);
    // With two messages, the typing row and the stretch, the count is 4 and the new row goes in at
    // 4 - 1 - 1 = 2, below the messages and above the typing row. Without a typing row the count
    // is 3 and the index is again 2.
    m_bubbles->insertWidget(at, row);
    // The first bubble is what takes the page from the suggestions to the list; later calls change
    // nothing here.
    m_conversation->setCurrentWidget(m_list);
}

// The typing row exists exactly while a question is open, so repeated calls with the same value
// neither add a second row nor remove one twice.
void AiPage::setBusy(bool busy) {
    m_busy = busy;
    updateSendButton();
    if (busy && !m_typing) {
        m_typing = new QWidget(m_list->widget());
        m_typing->setObjectName(u"coachTypingRow"_s);
        m_typing->setAccessibleName(LangService::t(u"ai_typing"_s));
        auto* line = new QHBoxLayout(m_typing);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(avatar(m_typing));
        auto* bubble = new QWidget(m_typing);
        bubble->setObjectName(u"coachTypingBubble"_s);
        bubble->setAttribute(Qt::WA_StyledBackground);
        bubble->setStyleSheet(u"#coachTypingBubble { background: white; border-radius: 14px; }"_s);
        auto* inner = new QHBoxLayout(bubble);
        inner->addWidget(new TypingDots(bubble));
        line->addWidget(bubble);
        line->addStretch();
        // Just before the stretch, so below the bubbles present so far.
        m_bubbles->insertWidget(m_bubbles->count() - 1, m_typing);
    } else if (!busy && m_typing) {
        m_typing->deleteLater();
        // Cleared at once although the row lives on until the event loop deletes it: addBubble and
        // clearConversation test this pointer and must not take the leaving row for a live one.
        m_typing = nullptr;
    }
}

void AiPage::updateSendButton() {
    // Input of blanks alone counts as empty, which matches the trimming in send.
    m_sendButton->setEnabled(!m_busy && !m_input->text().trimmed().isEmpty());
}

// Takes typed text and chip questions alike. The order matters: the question's bubble comes first,
// then the typing row below it, then the request. If the request fails, the error handler only
// ends the busy state, so the question stays in the list without a reply and another can be sent.
void AiPage::send(const QString& text) {
    const QString question = text.trimmed();
    const QString userId = m_service.signedInUserId();
    // Chips and the Return key do not go through the send button's enabled state, so the
    // conditions are checked here. A refused question leaves the input and the conversation
    // untouched.
    if (userId.isEmpty() || question.isEmpty() || m_busy || m_workspaceId == 0)
        return;
    m_input->clear();
    m_input->clearFocus();
    m_messages.append({u"user"_s, question, false});
    addBubble(m_messages.last());
    setBusy(true);
    refreshScore();
    scrollToBottom(100);

    // Read before the task starts, so the request carries the currency symbol that was set when
    // the question was asked.
    const QString symbol = CurrencyProvider::of(this).prefs().currencySymbol();
    // The service is copied into the task so that a page closed meanwhile leaves it intact.
    runGuarded(
        this,
        [this, self = QPointer(this), service = m_service, symbol, question, userId,
         workspaceId = m_workspaceId]() mutable -> QCoro::Task<void> {
            const AiResponse answer = co_await service.askAI(symbol, question, userId, workspaceId);
            // The page may have been destroyed during the wait, and the lines below use its
            // members, so this check has to come first after the co_await.
            if (!self)
                co_return;
            m_messages.append({u"ai"_s, answer.reply, answer.instant});
            // Added while the typing row is still there, so the reply lands above it; setBusy then
            // takes the row away.
            addBubble(m_messages.last());
            m_quickQuestions = answer.quickQuestions;
            rebuildQuickBar();
            setBusy(false);
            refreshScore();
            scrollToBottom(300);
        },
        [this](const QString&) { setBusy(false); });
}

// The same id returns early and keeps the conversation. Otherwise the screen and the quick
// questions start afresh, and the score is read for the new id.
void AiPage::setWorkspaceId(qint64 workspaceId) {
    if (workspaceId == m_workspaceId)
        return;
    // Noted before the id is overwritten. Going from 0 to 5 keeps the service's history, as no
    // earlier workspace was being talked about; going from 5 to 7 clears it for the signed-in
    // user.
    const bool hadWorkspace = m_workspaceId != 0;
    m_workspaceId = workspaceId;
    if (hadWorkspace) {
        const QString userId = m_service.signedInUserId();
        if (!userId.isEmpty())
            m_service.clearHistory(userId);
    }
    clearConversation();
    m_quickQuestions = CoachIntents::defaultQuickQuestions();
    rebuildQuickBar();
    refreshScore();
}

void AiPage::showClearDialog() {
    Dialogs::confirm(this, LangService::t(u"ai_chat_clear"_s), LangService::t(u"ai_clear_message"_s),
                     LangService::t(u"ai_clear"_s), LangService::t(u"ai_cancel"_s), [this](bool confirmed) {
                         if (!confirmed)
                             return;
                         // The user is looked up when the dialog is confirmed, not when it opens.
                         // Unlike a change of workspace, clearing leaves the quick questions as
                         // they are.
                         const QString userId = m_service.signedInUserId();
                         if (!userId.isEmpty())
                             m_service.clearHistory(userId);
                         clearConversation();
                         refreshScore();
                     });
    // The dialog is found by its object names just to colour the confirming button. If a name does
    // not match, the button keeps its usual look and the dialog works as before.
    if (auto* box = findChild<QMessageBox*>(u"confirmDialog"_s)) {
        if (auto* confirm = box->findChild<QAbstractButton*>(u"dialogConfirm"_s))
            confirm->setStyleSheet(u"color: #F43F5E;"_s);
    }
}

void AiPage::clearConversation() {
    m_messages.clear();
    // Every row but the typing row, which stays while a question is open.
    for (int i = m_bubbles->count() - 1; i >= 0; --i) {
        // Walking from the end keeps the indexes still to be visited valid while rows are removed.
        // The stretch has no widget and so stays in place.
        QWidget* widget = m_bubbles->itemAt(i)->widget();
        if (widget && widget != m_typing) {
            m_bubbles->removeWidget(widget);
            widget->deleteLater();
        }
    }
    // With a question still open the list must stay in view, because the typing row is in it;
    // otherwise the suggestions return.
    if (!m_typing)
        m_conversation->setCurrentIndex(0);
}

void AiPage::refreshScore() {
    // Taken before the early returns below, so that a reading still under way is outdated in those
    // cases too and cannot replace the empty score or the skeleton later.
    const LoadGeneration::Token token = m_scoreLoads.next();
    const QString userId = m_service.signedInUserId();
    if (userId.isEmpty()) {
        m_banner->showScore(HealthScore::empty());
        return;
    }
    // Signed in but without a workspace there is nothing to read yet, so the banner shows its
    // placeholders; a signed-out user gets the empty score instead.
    if (m_workspaceId == 0) {
        m_banner->showSkeleton();
        return;
    }
    // The banner keeps what it shows until the newest reading answers; a failed one shows the
    // placeholders again, never an error.
    runGuarded(
        this,
        [this, self = QPointer(this), service = m_service, userId, workspaceId = m_workspaceId,
         token]() mutable -> QCoro::Task<void> {
            const HealthScore score = co_await service.fetchHealthScore(userId, workspaceId);
            // The pointer is tested first because the token check reads a member of the page. Of
            // two readings under way, the older one is dropped even when it answers last.
            if (!self || !m_scoreLoads.isCurrent(token))
                co_return;
            m_banner->showScore(score);
        },
        [this, token](const QString&) {
            if (m_scoreLoads.isCurrent(token))
                m_banner->showSkeleton();
        });
}

void AiPage::scrollToBottom(int delayMs) {
    // The delay lets the layout take in the new row, so that the maximum read in the callback
    // includes it. The list is the timer's context: if it is destroyed first, the callback does
    // not run.
    QTimer::singleShot(delayMs, m_list, [list = m_list] {
        if (!list->isVisible())
            return;
        QScrollBar* bar = list->verticalScrollBar();
        auto* slide = new QPropertyAnimation(bar, "value", bar);
        // No start value is set, so the slide begins where the bar stands. It is owned by the bar
        // and deletes itself when done.
        slide->setDuration(300);
        slide->setEasingCurve(QEasingCurve::OutCubic);
        slide->setEndValue(bar->maximum());
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void AiPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The back control only where there is somewhere to go back to: not as a shop tab.
    const Navigator* nav = Navigator::of(this);
    // Decided at each showing, since the same page can be a tab or a pushed route. Without a
    // navigator, at depth 1 or when another route is current, the button is hidden.
    m_back->setVisible(nav && nav->depth() > 1 && nav->routeOf(this) == nav->currentId());
    refreshScore();
}
