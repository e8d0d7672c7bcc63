/*
 * Builds the dashboard page and keeps it in step with the active workspace. setWorkspace starts a
 * load when the id changes, _loadAll brings the figures into m_data, and rebuildContent makes the
 * cards anew from them; applyHeader and applyBody then carry the state fields over to the fixed
 * header and the stacked pages. A load takes a generation token, so a newer one silences those
 * before it. Sheets, drawer and tiles open from here, and work that waits holds copies or guarded
 * pointers, as the page may be gone when it resumes.
 */
#include "Home/home.h"

#include "Home/emoji_label.h"
#include "Home/home_quick_sheet.h"
#include "Home/home_stand_in.h"
#include "Home/home_task_sheet.h"
#include "Home/home_text.h"
#include "Home/home_theme.h"
#include "Home/profile_drawer.h"
#include "Pages/coach/ai_page.h"
#include "Pages/planning/planning_routes.h"
#include "Pages/settings/privacy_policy_page.h"
#include "Pages/settings/settings_page.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/coroutine_guard.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/navigator.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/stale_reload.h"
#include "providers/currency_provider.h"
#include "providers/money_format.h"
#include "services/auth_services.h"
#include "services/lang_service.h"
#include "services/planning/task_service.h"
#include "services/records/records_service.h"
#include "services/table_changes.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPixmapCache>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;
namespace T = HomeTheme;

namespace {

// A user's text (a name, a title, a note) wraps rather than widening the page past the window.
QLabel* userText(const QString& name, const QString& value, int pixelSize, bool bold, QRgb colour,
                 QWidget* parent) {
    QLabel* label = HomeText::label(name, value, pixelSize, bold, colour, parent);
    label->setWordWrap(true);
    return label;
}

// The dashboard's looks, in one style sheet on the page: a sheet per card, pill and tile is
// parsed and polished widget by widget, which made each load's first paint miss its frame. The
// widgets pick their look by a property.
const char* const kLook = "homeLook";

// A property selector is matched when a widget is polished, so the look has to be set before the
// widget is first shown; one changed later keeps its old style until the widget is polished again.
// The several-argument form of arg() fills its marks in one pass, so no mark is looked for inside
// a text already put in.
QString pageStyleSheet() {
    QString sheet = u"#home { background: %1; } #homeHeader { background: %2; }"_s.arg(T::css(T::background),
                                                                                       T::css(T::header));
    // These names are the contract with card(): "profit" and "loss" for today's card, "skeleton"
    // for the waiting blocks, and bandLook's three for the goal bars. A name given to card() but
    // absent from this table matches no rule, and the widget then has neither fill nor border.
    const struct {
        const char16_t* look;
        QRgb fill;
    } cards[] = {{u"card", T::card}, {u"profit", T::profit}, {u"loss", T::loss},  {u"skeleton", T::skeleton},
                 {u"rose", T::rose}, {u"amber", T::amber},   {u"green", T::green}};
    for (const auto& c : cards)
        sheet +=
            u" QWidget[homeLook=\"%1\"] { background: %2; border: 1px solid %3; border-radius: %4px; }"_s.arg(
                QString::fromUtf16(c.look), T::css(c.fill), T::css(T::cardBorder),
                QString::number(T::cardRadius));
    // "border: none" takes the native frame away and the focus mark with it, hence the focus rule,
    // which shows keyboard users where they are. The fill is teal at alpha 0x1F, 31 of 255 or
    // about 12 per cent, and at 0x33, 51 of 255 or 20 per cent, under the pointer.
    sheet +=
        u" QPushButton[homeLook=\"pill\"] { background: %1; color: %2; border: none; border-radius: 12px;"
        " padding: 4px 12px; font-weight: 600; }"
        " QPushButton[homeLook=\"pill\"]:hover { background: %3; }"
        " QPushButton[homeLook=\"pill\"]:focus { border: 2px solid %2; }"_s.arg(
            T::css(ThemePalette::withAlpha(T::teal, 0x1F)), T::css(T::teal),
            T::css(ThemePalette::withAlpha(T::teal, 0x33)));
    // The sheet uses the accent for a tile's hover fill and focus border, while actionTile is
    // given an accent again for the icon; the two have to name the same colour for the tile to
    // match itself.
    const struct {
        const char16_t* look;
        QRgb accent;
    } tiles[] = {{u"green", T::green}, {u"rose", T::rose}, {u"blue", T::blue}, {u"amber", T::amber}};
    for (const auto& t : tiles)
        sheet += u" QToolButton[homeLook=\"tile-%1\"] { background: %2; color: %3; border: 1px solid %4;"
                 " border-radius: 16px; padding: 10px 4px; font-weight: 600; }"
                 " QToolButton[homeLook=\"tile-%1\"]:hover { background: %5; }"
                 " QToolButton[homeLook=\"tile-%1\"]:focus { border: 2px solid %6; }"_s.arg(
                     QString::fromUtf16(t.look), T::css(T::card), T::css(T::text), T::css(T::cardBorder),
                     T::css(ThemePalette::withAlpha(t.accent, 0x1F)), T::css(t.accent));
    return sheet;
}

// A rounded card of one of the sheet's fills; the look styles only the card, not its children.
QWidget* card(const QString& name, const char* look = "card") {
    auto* box = new QWidget;
    box->setObjectName(name);
    // A plain QWidget paints no style sheet background or border without this attribute. The box
    // has no parent yet: the layout it is added to adopts it.
    box->setAttribute(Qt::WA_StyledBackground);
    box->setProperty(kLook, QString::fromLatin1(look));
    return box;
}

QPushButton* action(const QString& name, const QString& label, QWidget* parent = nullptr) {
    // A shown text, not a mnemonic: "&" in a translation stays an ampersand.
    auto* button = new QPushButton(QString(label).replace(u'&', u"&&"_s), parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    // Takes the label as it came, since the doubled ampersands of the button's text are markup for
    // painting and not part of the words.
    button->setAccessibleName(label);
    return button;
}

// A small rounded pill in the accent colour: "see all" and the empty previews' actions.
void stylePill(QPushButton* button) {
    button->setProperty(kLook, u"pill"_s);
}

// The tiles' icons, drawn once for the process rather than at every load.
QIcon tileIcon(char32_t glyph, QRgb colour) {
    constexpr int side = 24;
    // The key holds just what differs between calls. Side and ratio are constants and left out, so
    // making either a parameter means adding it here, or one size would be served for another.
    const QString key = u"homeTile/%1/%2"_s.arg(uint(glyph), 0, 16).arg(colour, 0, 16);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // Asked for 24 by 24 at ratio 2, the icon gives a picture of up to 48 by 48 device pixels,
        // which stays sharp on dense screens.
        pixmap = IconFont::icon(glyph, side, QColor::fromRgba(colour)).pixmap(QSize(side, side), 2.0);
        QPixmapCache::insert(key, pixmap);
    }
    return QIcon(pixmap);
}

// A quick action: a tinted square with its icon over its label.
QToolButton* actionTile(const QString& name, char32_t icon, QRgb accent, const char* look,
                        const QString& label) {
    auto* tile = new QToolButton;
    tile->setObjectName(name);
    tile->setText(QString(label).replace(u'&', u"&&"_s));
    tile->setAccessibleName(label);
    tile->setIcon(tileIcon(icon, accent));
    tile->setIconSize(QSize(24, 24));
    tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tile->setMinimumHeight(76);
    // The prefix keeps the tiles' looks apart from the cards', as "green", "rose" and "amber"
    // occur in both tables.
    tile->setProperty(kLook, QString(u"tile-"_s + QString::fromLatin1(look)));
    return tile;
}

// The section title in capitals with its "see all" at the end of the line.
QWidget* sectionHeader(const QString& titleKey, const QString& seeAllName) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 8, 4, 0);
    const QString title = LangService::t(titleKey);
    // Capitals are made by the shown language's rules, which can differ from the general ones, as
    // with the dotted capital of the Turkish i.
    line->addWidget(HomeText::label(u"homeSection_"_s + titleKey, LangService::locale().toUpper(title), 12,
                                    true, T::muted));
    line->addStretch();
    // An empty name asks for the title alone, as the quick actions do.
    if (!seeAllName.isEmpty()) {
        QPushButton* seeAll = action(seeAllName, LangService::t(u"record_see_all"_s), row);
        stylePill(seeAll);
        line->addWidget(seeAll);
    }
    return row;
}

// An empty preview: an emoji, a title, a subtitle and an action.
QWidget* emptySlate(const QString& name, const QString& emoji, const QString& titleKey, const QString& subKey,
                    QPushButton* act) {
    QWidget* box = card(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 14, 16, 14);
    column->addWidget(HomeText::label(name + u"Emoji"_s, emoji, 22, false, T::text, box));
    column->addWidget(HomeText::label(name + u"Title"_s, LangService::t(titleKey), 14, true, T::text, box));
    QLabel* sub = HomeText::label(name + u"Subtitle"_s, LangService::t(subKey), 12, false, T::muted, box);
    sub->setWordWrap(true);
    column->addWidget(sub);
    // The caller makes the button without a parent and connects it first; from here on the box
    // owns it, so it goes when rebuildContent drops the card.
    act->setParent(box);
    stylePill(act);
    column->addWidget(act, 0, Qt::AlignLeading);
    return box;
}

// The sheets' saves take everything by value: a lambda's captures die with its sheet, while the
// save may still be waiting for the store.
QCoro::Task<void> saveSale(RecordsService records, QString name, std::optional<QString> note,
                           qint64 workspace, double amount) {
    co_await records.createSale(name, note, workspace, amount);
}

QCoro::Task<void> saveExpense(HomeService service, QString name, std::optional<QString> note,
                              qint64 workspace, double amount, QString group) {
    co_await service.createQuickExpense(name, note, workspace, amount, group);
}

QCoro::Task<void> saveTask(TaskService tasks, QString title, std::optional<QString> description,
                           std::optional<QDateTime> due, qint64 workspace) {
    co_await tasks.createTask(title, description, due, workspace);
}

QRgb bandColour(double progress) {
    if (progress < 0.3)
        return T::rose;
    if (progress < 0.7)
        return T::amber;
    return T::green;
}

// Finds the look from the colour bandColour gave, so the bar and the texts beside it can't
// disagree. This holds as long as the theme's rose, amber and green are different values; any
// other colour counts as green.
const char* bandLook(QRgb band) {
    return band == T::rose ? "rose" : band == T::amber ? "amber" : "green";
}

} // namespace

Home::Home(QWidget* parent)
    : Home(HomeService(), systemClock(), parent) {}

// The greeting, the date line and the records' date labels take the time from this clock, so a
// fixed one makes them repeatable. It is held by address and must outlive the page.
Home::Home(HomeService service, Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_service(std::move(service))
    , m_clock(&clock)
    , m_body(new QStackedWidget(this))
    , m_fade(new QVariantAnimation(this)) {
    // The style sheet addresses the page as #home, so the background depends on this name, as the
    // header's does on #homeHeader.
    setObjectName(u"home"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(pageStyleSheet());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(m_body, 1);
    m_body->setObjectName(u"homeBody"_s);

    auto* waiting = new QWidget;
    waiting->setObjectName(u"homeNoWorkspace"_s);
    auto* waitColumn = new QVBoxLayout(waiting);
    waitColumn->addStretch();
    QLabel* waitText = HomeText::label(u"homeNoWorkspaceText"_s, LangService::t(u"home_loading_workspace"_s),
                                       14, false, T::muted, waiting);
    waitText->setAlignment(Qt::AlignCenter);
    waitColumn->addWidget(waitText);
    waitColumn->addStretch();
    // applyBody picks the pages by number, so the order of adding is fixed: waiting 0, error 1,
    // skeleton 2 and the refreshable content 3. A page put in between shifts those after it, and
    // the numbers there have to follow.
    m_body->addWidget(waiting);
    m_body->addWidget(buildError());
    m_body->addWidget(buildSkeleton());

    auto* scroll = new QScrollArea;
    scroll->setObjectName(u"homeScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The cards follow the width; nothing of them hides to the side.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(u"homeContent"_s);
    m_contentColumn = new QVBoxLayout(m_content);
    m_contentColumn->setContentsMargins(16, 16, 16, T::bottomClearance);
    m_contentColumn->setSpacing(12);
    scroll->setWidget(m_content);
    m_refresh = new PullToRefresh(scroll);
    m_refresh->setObjectName(u"homeRefresh"_s);
    m_body->addWidget(m_refresh);
    // A pull is a forced load, since the workspace is already loaded and would be skipped
    // otherwise. It is not a quiet one: the skeleton replaces the cards until the answer comes.
    connect(m_refresh, &PullToRefresh::refreshRequested, this, [this] { startLoad(true); });

    // The effect starts opaque, so the content is visible even if no fade has run; m_fade then
    // moves the opacity from 0 to 1 after a successful load that wasn't quiet. The effect is also
    // the connection's context, so the lambda is disconnected with it and cannot write to a
    // deleted effect.
    auto* opacity = new QGraphicsOpacityEffect(m_content);
    opacity->setOpacity(1.0);
    m_content->setGraphicsEffect(opacity);
    m_fade->setDuration(int(T::fade.count()));
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, opacity,
            [opacity](const QVariant& value) { opacity->setOpacity(value.toDouble()); });

    // The amounts are formatted into the labels' text, so the shown cards have to be built again
    // from m_data to take on another format; no load is needed. Off the content page nothing is
    // done, as the next good load builds the cards with the format of that moment.
    CurrencyProvider::of(this, [this] {
        if (body() == Body::Content)
            rebuildContent();
    });
    // A change made on another screen (a sale at the till, a goal, a task, a budget) shows here
    // when the dashboard is next seen.
    auto* changes = new TableChanges(m_service.client(),
                                     {u"records"_s, u"sales"_s, u"goals"_s, u"tasks"_s, u"budgets"_s}, this);
    // Runs only when the shown figures are those of the current workspace: after a switch
    // m_loadedWorkspaceId stays -1 until a load succeeds. The first argument gets past the check
    // for a loaded workspace, the second keeps the cards up while the new figures are fetched.
    m_stale = new StaleReload(this, [this] {
        if (m_loadedWorkspaceId == m_workspaceId)
            startLoad(true, true);
    });
    connect(changes, &TableChanges::changed, m_stale, &StaleReload::markStale);

    applyHeader();
    applyBody();
}

// Voids the token of a load that is still waiting, so its answer no longer counts as the current
// one.
Home::~Home() {
    m_loads.invalidate();
}

// Hours 0 to 11 give morning, 12 to 16 afternoon and 17 to 23 evening, so 11:59 is still morning
// and 12:00 already afternoon.
QString Home::greetingKey(int hour) {
    if (hour < 12)
        return u"home_greeting_morning"_s;
    if (hour < 17)
        return u"home_greeting_afternoon"_s;
    return u"home_greeting_evening"_s;
}

// Makes the widgets once and keeps those whose texts change in members; applyHeader fills them,
// first at the end of the constructor and later as the state changes. The returned header has no
// parent until the page's column adopts it.
QWidget* Home::buildHeader() {
    auto* header = new QWidget;
    header->setObjectName(u"homeHeader"_s);
    header->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 14, 16, 14);

    auto* avatar = new QToolButton(header);
    avatar->setObjectName(u"homeAvatar"_s);
    avatar->setText(u"👤"_s);
    avatar->setCursor(Qt::PointingHandCursor);
    avatar->setAccessibleName(LangService::t(u"home_drawer_account"_s));
    connect(avatar, &QToolButton::clicked, this, [this] { openDrawer(); });
    row->addWidget(avatar);

    auto* lines = new QVBoxLayout;
    auto* greetingLine = new QHBoxLayout;
    m_greeting = HomeText::label(u"homeGreeting"_s, QString(), 16, false, T::headerText, header);
    m_name = HomeText::label(u"homeName"_s, QString(), 16, true, T::headerText, header);
    greetingLine->addWidget(m_greeting);
    greetingLine->addWidget(m_name);
    greetingLine->addStretch();
    lines->addLayout(greetingLine);
    m_date = HomeText::label(u"homeDate"_s, QString(), 12, false, T::headerMuted, header);
    lines->addWidget(m_date);
    row->addLayout(lines, 1);

    m_pill = new QToolButton(header);
    m_pill->setObjectName(u"homeWorkspacePill"_s);
    m_pill->setCursor(Qt::PointingHandCursor);
    m_pill->setPopupMode(QToolButton::InstantPopup);
    m_pill->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Choosing an entry changes nothing on this page by itself: the pill keeps its text until
    // setWorkspace brings in new values.
    auto* menu = new QMenu(m_pill);
    menu->setObjectName(u"homeWorkspaceMenu"_s);
    QAction* personal = menu->addAction(u"👤 "_s + LangService::t(u"home_workspace_personal"_s));
    personal->setObjectName(u"homeMenuPersonal"_s);
    QAction* business = menu->addAction(u"💼 "_s + LangService::t(u"home_workspace_business"_s));
    business->setObjectName(u"homeMenuBusiness"_s);
    // The shell decides, also when the choice names the active workspace.
    connect(personal, &QAction::triggered, this, [this] { emit switchWorkspace(false); });
    connect(business, &QAction::triggered, this, [this] { emit switchWorkspace(true); });
    m_pill->setMenu(menu);
    row->addWidget(m_pill);
    return header;
}

QWidget* Home::buildError() {
    auto* page = new QWidget;
    page->setObjectName(u"homeError"_s);
    auto* column = new QVBoxLayout(page);
    column->addStretch();
    for (QLabel* line : {HomeText::label(u"homeErrorIcon"_s, u"📡"_s, 36, false, T::muted, page),
                         HomeText::label(u"homeErrorTitle"_s, LangService::t(u"error_connection_failed"_s),
                                         16, true, T::text, page),
                         HomeText::label(u"homeErrorText"_s, LangService::t(u"error_check_network"_s), 13,
                                         false, T::muted, page)}) {
        line->setAlignment(Qt::AlignCenter);
        line->setWordWrap(true);
        column->addWidget(line);
    }
    QPushButton* retry = action(u"homeRetry"_s, LangService::t(u"common_retry"_s), page);
    // The retry has to be forced. If workspace 5 was loaded and a later pull failed,
    // m_loadedWorkspaceId is still 5, so an unforced load would return at once and leave the error
    // page up.
    connect(retry, &QPushButton::clicked, this, [this] { startLoad(true); });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch();
    return page;
}

QWidget* Home::buildSkeleton() {
    auto* page = new QWidget;
    page->setObjectName(u"homeSkeleton"_s);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    // The blocks hold room while a load runs and carry no data, so one skeleton made at
    // construction serves the later loads too.
    const int heights[] = {150, 80, 56, 56, 56};
    for (int h : heights) {
        QWidget* block = card(u"homeSkeletonBlock"_s, "skeleton");
        block->setFixedHeight(h);
        column->addWidget(block);
    }
    column->addStretch();
    return page;
}

// The order of the tests is the order of precedence. Without a workspace the other flags don't
// count. An error comes before loading, so a load that starts has to clear m_hasError as well as
// set m_loading, or a retry would leave the error page over the skeleton.
Home::Body Home::body() const {
    if (m_workspaceId == 0)
        return Body::NoWorkspace;
    if (m_hasError)
        return Body::Error;
    if (m_loading)
        return Body::Loading;
    return Body::Content;
}

// Worked out from m_data at each call rather than stored, so a rebuild can't show sums left from
// an earlier load.
HomeFigures Home::figures() const {
    return HomeFigures::of(m_data.today, m_data.posRevenue, m_data.posProfit, m_isBusiness);
}

void Home::setWorkspace(qint64 workspaceId, bool isBusiness, bool workspaceLoading) {
    // Compared before the field is overwritten. A call that repeats the id refreshes the header
    // and the shown page but starts no load.
    const bool changed = workspaceId != m_workspaceId;
    m_workspaceId = workspaceId;
    m_isBusiness = isBusiness;
    m_workspaceLoading = workspaceLoading;
    applyHeader();
    if (changed) {
        // Forgets whose figures are loaded, so the unforced load below isn't skipped. Take 5
        // loaded, a switch to 7, and a switch back before 7 has answered: with the id still at 5
        // no new load would start, the one for 7 would stay current, and its figures would appear
        // under workspace 5.
        m_loadedWorkspaceId = -1;
        startLoad(false);
    }
    // Needed for a change to workspace 0 too: _loadAll returns there before it touches the page,
    // and this call brings up the waiting page.
    applyBody();
}

void Home::startLoad(bool force, bool quiet) {
    // The lambda is no coroutine itself: it hands the flags by value to _loadAll, whose frame
    // keeps them across the wait. Nothing there depends on the lambda's captures once the call is
    // made.
    runGuarded(this, [this, force, quiet] { return _loadAll(force, quiet); }, {});
}

QCoro::Task<void> Home::_loadAll(bool force, bool quiet) {
    // Returns before a token is taken, so a skipped call doesn't silence a load already under way.
    // Without force, figures that are in m_data for this workspace are not fetched again.
    if (m_workspaceId == 0 || (!force && m_workspaceId == m_loadedWorkspaceId))
        co_return;
    const LoadGeneration::Token token = m_loads.next();
    // The wait below may outlast a change of m_workspaceId, and the figures must be booked under
    // the id they were asked for.
    const qint64 workspace = m_workspaceId;
    // Only over shown figures of this workspace: anything else has nothing to keep.
    quiet = quiet && body() == Body::Content && workspace == m_loadedWorkspaceId;
    if (!quiet) {
        m_loading = true;
        m_hasError = false;
        applyHeader();
        applyBody();
    }

    QPointer<Home> self(this);
    std::optional<HomeDashboardData> loaded;
    // A failure just leaves loaded empty. It then passes the same test for a superseded load as a
    // success does, and is turned into an error page further down rather than here.
    try {
        loaded = co_await m_service.load(workspace, m_isBusiness);
    } catch (...) {
    }
    // A superseded load shows nothing of its own: neither its figures nor its failure.
    if (!self || !m_loads.isCurrent(token))
        co_return;
    m_loading = false;
    // Called whoever started the load: a pull whose load was superseded has returned above without
    // ending its indicator, so the newer load does it.
    m_refresh->endRefresh();
    if (!loaded) {
        // A quiet reload that failed keeps the last good figures; the next load tries again.
        m_hasError = !quiet;
    } else {
        // The data goes in first because rebuildContent reads it. The id tells whose figures these
        // are, which later unforced and quiet loads go by; a failed load leaves both as they were.
        m_data = std::move(*loaded);
        m_loadedWorkspaceId = workspace;
        rebuildContent();
        if (!quiet) {
            // start() does nothing on an animation that is already running, so it is stopped first
            // and the fade begins again from transparent.
            m_fade->stop();
            m_fade->start();
        }
    }
    // These come after rebuildContent, so the new cards are in place when the stack turns from the
    // skeleton to them.
    applyHeader();
    applyBody();
    emit loadEnded();
}

void Home::applyHeader() {
    // One reading of the clock serves both the greeting and the date, so the two can't fall on
    // different sides of midnight.
    const QDateTime now = m_clock->now();
    m_greeting->setText(LangService::t(greetingKey(now.time().hour())) + u", "_s);
    // While m_loading is set, the name gives way to an ellipsis, as m_data may still be another
    // workspace's. A quiet load leaves the flag alone and the name stays.
    m_name->setText(m_loading ? u"…"_s
                              : m_data.userName.value_or(LangService::t(u"home_greeting_fallback"_s)));
    // The day in the shown language, its digits those of the amounts below.
    m_date->setText(LangService::withDigitsOf(LangService::locale().toString(now.date(), u"ddd, MMM d"_s),
                                              CurrencyProvider::of(this).fmt().locale()));
    m_pill->setVisible(!m_workspaceLoading);
    m_pill->setText((m_isBusiness ? u"💼 "_s + LangService::t(u"home_workspace_business"_s)
                                  : u"👤 "_s + LangService::t(u"home_workspace_personal"_s)));
    // The style draws the menu's arrow beside the text.
    m_pill->setAccessibleName(m_pill->text());
}

// Nothing calls this by itself when the state changes: code that sets m_workspaceId, m_hasError or
// m_loading has to call it afterwards, or the old page stays up.
void Home::applyBody() {
    switch (body()) {
    case Body::NoWorkspace:
        m_body->setCurrentIndex(0);
        break;
    case Body::Error:
        m_body->setCurrentIndex(1);
        break;
    case Body::Loading:
        m_body->setCurrentIndex(2);
        break;
    case Body::Content:
        m_body->setCurrentIndex(3);
        break;
    }
}

void Home::rebuildContent() {
    // Taking an item out frees the layout's hold, not the widget, which is handed to deleteLater
    // so that it isn't destroyed while one of its own signals is being handled. The stretch at the
    // end is an item without a widget, hence the test; the item itself belongs to the caller of
    // takeAt and is deleted here.
    while (QLayoutItem* item = m_contentColumn->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const MoneyFormat fmt = CurrencyProvider::of(this).fmt();
    const HomeFigures f = figures();

    // Today's card.
    QWidget* today = card(u"homeTodayCard"_s, f.profitable ? "profit" : "loss");
    auto* todayColumn = new QVBoxLayout(today);
    todayColumn->setContentsMargins(16, 14, 16, 14);
    auto* head = new QHBoxLayout;
    head->addWidget(new EmojiLabel(f.profitable ? u"📈"_s : u"📉"_s, 14, today));
    head->addWidget(HomeText::label(u"homeTodayTitle"_s, LangService::t(u"home_today_overview"_s), 14, true,
                                    T::headerText, today));
    head->addStretch();
    head->addWidget(HomeText::label(
        u"homeProfitPill"_s, LangService::t(f.profitable ? u"record_profitable"_s : u"record_net_loss"_s), 12,
        true, T::headerText, today));
    todayColumn->addLayout(head);
    auto* stats = new QHBoxLayout;
    // The name goes to the figure's label and, with "Label" added, to the caption below it. Each
    // column gets the same stretch, so a long amount doesn't claim more than its share while there
    // is room.
    const struct {
        QString name;
        QString key;
        double amount;
    } figureRows[] = {{u"homeRevenue"_s, u"record_revenue"_s, f.revenue},
                      {u"homeExpenses"_s, u"record_expenses"_s, f.expenses},
                      {u"homeNet"_s, u"home_net_profit"_s, f.net}};
    for (const auto& row : figureRows) {
        auto* stat = new QVBoxLayout;
        QLabel* figure = HomeText::label(row.name, fmt.format(row.amount), 18, true, T::headerText, today);
        figure->setAccessibleName(LangService::t(row.key) + u" "_s + figure->text()); // "Income €166"
        stat->addWidget(figure);
        stat->addWidget(
            HomeText::label(row.name + u"Label"_s, LangService::t(row.key), 12, false, T::headerText, today));
        stats->addLayout(stat, 1);
    }
    todayColumn->addLayout(stats);
    m_contentColumn->addWidget(today);

    // Quick actions.
    m_contentColumn->addWidget(sectionHeader(u"home_quick_actions"_s, QString()));
    auto* actions = new QWidget;
    actions->setObjectName(u"homeActions"_s);
    auto* actionRow = new QGridLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(10);
    // The first tile keeps its object name in both modes and opens the same sheet; just the icon
    // and the label differ between a business and a personal workspace.
    QToolButton* first = m_isBusiness ? actionTile(u"homeActionSale"_s, T::Glyph::sale, T::green, "green",
                                                   LangService::t(u"home_action_sale"_s))
                                      : actionTile(u"homeActionSale"_s, T::Glyph::wallet, T::green, "green",
                                                   LangService::t(u"home_action_profit"_s));
    QToolButton* expense = actionTile(u"homeActionExpense"_s, T::Glyph::expense, T::rose, "rose",
                                      LangService::t(u"home_action_expense"_s));
    QToolButton* community = actionTile(u"homeActionCommunity"_s, T::Glyph::community, T::blue, "blue",
                                        LangService::t(u"home_action_community"_s));
    QToolButton* bills = actionTile(u"homeActionBills"_s, T::Glyph::bills, T::amber, "amber",
                                    LangService::t(u"home_action_bills"_s));
    m_actions = actions;
    m_actionTiles = {first, expense, community, bills};
    // The grid is new and empty, so the remembered count has to go. If it stayed at 4 from the
    // last build and the width still asked for 4, placeActionTiles would return early and the
    // tiles would never enter the grid.
    m_actionColumns = 0;
    placeActionTiles();
    // The container hasn't been laid out yet, so the placing above went by a provisional width.
    // The filter sees the Resize that follows and places the tiles again if the column count
    // differs.
    actions->installEventFilter(this);
    connect(first, &QToolButton::clicked, this, [this] { _openSaleSheet(); });
    connect(expense, &QToolButton::clicked, this, [this] { _openExpenseSheet(); });
    connect(community, &QToolButton::clicked, this, [this] { openCommunity(); });
    // The workspace and its kind are read at the click, not when the cards were built.
    connect(bills, &QToolButton::clicked, this, [this] {
        if (Navigator* nav = Navigator::of(this))
            nav->push(PlanningRoutes::bills({m_workspaceId, m_isBusiness}), Navigator::Transition::Fade);
    });
    m_contentColumn->addWidget(actions);

    // The coach card.
    QPushButton* coach = action(u"homeCoachCard"_s, QString());
    auto* coachColumn = new QVBoxLayout(coach);
    coachColumn->setContentsMargins(16, 12, 16, 12);
    coachColumn->addWidget(HomeText::label(
        u"homeCoachLabel"_s, u"● "_s + LangService::t(u"home_ai_coach_label"_s), 11, true, T::teal, coach));
    coachColumn->addWidget(HomeText::label(u"homeCoachTitle"_s, LangService::t(u"home_ai_coach_title"_s), 15,
                                           true, T::text, coach));
    QLabel* coachText =
        HomeText::label(u"homeCoachText"_s, LangService::t(f.coachKey), 13, false, T::muted, coach);
    coachText->setWordWrap(true);
    coachColumn->addWidget(coachText);
    // The arrow is plain text and isn't mirrored with the layout, so it is chosen by direction.
    // The button has no parent yet and answers with the application's direction.
    coachColumn->addWidget(
        HomeText::label(u"homeCoachCta"_s,
                        LangService::t(u"home_ai_coach_cta"_s) + (coach->isRightToLeft() ? u" ←"_s : u" →"_s),
                        12, true, T::teal, coach));
    // A QPushButton takes its size from its own text, here empty, and not from a layout placed
    // inside it. Without this floor the card would shrink to the height of a bare button and cut
    // its labels off.
    coach->setMinimumHeight(coachColumn->sizeHint().height());
    coach->setAccessibleName(LangService::t(u"home_ai_coach_title"_s));
    connect(coach, &QPushButton::clicked, this, [this] {
        if (Navigator* nav = Navigator::of(this))
            nav->push(new AiPage(m_workspaceId));
    });
    m_contentColumn->addWidget(coach);

    // This card is for personal workspaces alone, though the community tile above leads to the
    // same page in both modes.
    if (!m_isBusiness) {
        QPushButton* feed =
            action(u"homeCommunityCard"_s, u"👥  "_s + LangService::t(u"home_community_title"_s) + u"\n"_s +
                                               LangService::t(u"home_community_text"_s));
        connect(feed, &QPushButton::clicked, this, [this] { openCommunity(); });
        m_contentColumn->addWidget(feed);
    }

    // Goals.
    m_contentColumn->addWidget(sectionHeader(u"home_goals"_s, u"homeGoalsSeeAll"_s));
    auto openGoals = [this] {
        if (Navigator* nav = Navigator::of(this))
            nav->push(PlanningRoutes::goals({m_workspaceId, m_isBusiness}), Navigator::Transition::Fade);
    };
    // The empty previews differ in where they lead: this one opens the goals page, while those of
    // the tasks and the records open a sheet over the dashboard.
    if (m_data.openGoals.isEmpty()) {
        QPushButton* add = action(u"homeAddGoal"_s, LangService::t(u"home_add_goal"_s));
        connect(add, &QPushButton::clicked, this, openGoals);
        m_contentColumn->addWidget(
            emptySlate(u"homeGoalsEmpty"_s, u"🎯"_s, u"goal_empty_title"_s, u"goal_empty_subtitle"_s, add));
    }
    for (int i = 0; i < m_data.openGoals.size(); ++i) {
        const Goal& goal = m_data.openGoals.at(i);
        const QString n = QString::number(i);
        QWidget* row = card(u"homeGoal_"_s + n);
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(14, 10, 14, 10);
        const QRgb band = bandColour(goal.progress());
        auto* top = new QHBoxLayout;
        top->addWidget(new EmojiLabel(u"🎯"_s, 14, row), 0, Qt::AlignTop);
        top->addWidget(userText(u"homeGoalTitle_"_s + n, goal.title(), 14, true, T::text, row), 1);
        // The percentage is rounded but the band goes by the exact progress, so the two can seem
        // to differ at a border: 0.296 is shown as 30% and is still rose, as it lies below 0.3.
        top->addWidget(HomeText::label(u"homeGoalPercent_"_s + n,
                                       LangService::locale().toString(qRound(goal.progress() * 100)) + u"%"_s,
                                       13, true, band, row));
        column->addLayout(top);
        column->addWidget(HomeText::label(u"homeGoalAmounts_"_s + n,
                                          fmt.formatExact(goal.currentAmount()) + u" / "_s +
                                              fmt.formatExact(goal.targetAmount()),
                                          12, false, band, row));
        QWidget* bar = card(u"homeGoalBar_"_s + n, bandLook(band));
        bar->setFixedHeight(6);
        auto* track = new QHBoxLayout;
        // The bar and the empty rest share the width by stretch: a progress of 0.42 gives the bar
        // 42 parts and leaves 58. The same rounding as for the percentage above keeps the two in
        // agreement.
        const int filled = qRound(goal.progress() * 100);
        track->addWidget(bar, filled);
        track->addStretch(100 - filled);
        column->addLayout(track);
        m_contentColumn->addWidget(row);
    }

    // Tasks.
    m_contentColumn->addWidget(sectionHeader(u"home_tasks"_s, u"homeTasksSeeAll"_s));
    if (m_data.pendingTasks.isEmpty()) {
        QPushButton* add = action(u"homeAddTask"_s, LangService::t(u"task_empty_cta"_s));
        connect(add, &QPushButton::clicked, this, [this] { _openTaskSheet(); });
        m_contentColumn->addWidget(
            emptySlate(u"homeTasksEmpty"_s, u"📋"_s, u"task_empty_title"_s, u"task_empty_subtitle"_s, add));
    }
    for (int i = 0; i < m_data.pendingTasks.size(); ++i) {
        const Task& task = m_data.pendingTasks.at(i);
        const QString n = QString::number(i);
        QWidget* row = card(u"homeTask_"_s + n);
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(14, 10, 14, 10);
        auto* titleLine = new QHBoxLayout;
        IconGlyph::Look box;
        box.iconSize = 18;
        box.side = 20;
        titleLine->addWidget(new IconGlyph(T::Glyph::openTask, QColor::fromRgba(T::muted), box, row), 0,
                             Qt::AlignTop);
        titleLine->addWidget(userText(u"homeTaskTitle_"_s + n, task.title(), 14, true, T::text, row), 1);
        column->addLayout(titleLine);
        const QString due = task.dueLabel();
        // A task whose due label is empty gets no second line, so its card is lower than the
        // others.
        if (!due.isEmpty()) {
            const bool overdue = due.contains(u"Overdue"_s);
            auto* dueLine = new QHBoxLayout;
            dueLine->addWidget(new EmojiLabel(overdue ? u"⚠️"_s : u"📅"_s, 12, row));
            dueLine->addWidget(
                HomeText::label(u"homeTaskDue_"_s + n, due, 12, false, overdue ? T::rose : T::muted, row), 1);
            column->addLayout(dueLine);
        }
        m_contentColumn->addWidget(row);
    }

    // Records.
    m_contentColumn->addWidget(sectionHeader(u"home_recent_records"_s, u"homeRecordsSeeAll"_s));
    if (m_data.recentRecords.isEmpty()) {
        QPushButton* add = action(u"homeAddRecord"_s, LangService::t(u"home_add_record"_s));
        connect(add, &QPushButton::clicked, this, [this] { _openSaleSheet(); });
        m_contentColumn->addWidget(emptySlate(u"homeRecordsEmpty"_s, u"🧾"_s, u"record_no_records_yet"_s,
                                              u"home_records_empty_subtitle"_s, add));
    }
    for (int i = 0; i < m_data.recentRecords.size(); ++i) {
        const Record& record = m_data.recentRecords.at(i);
        const QString n = QString::number(i);
        // Just two cases are told apart: a type other than "sale" counts as money going out, with
        // the falling arrow, the rose colour and the minus sign.
        const bool sale = record.type() == u"sale"_s;
        QWidget* row = card(u"homeRecord_"_s + n);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(14, 10, 14, 10);
        line->addWidget(HomeText::label(u"homeRecordArrow_"_s + n, sale ? u"↗"_s : u"↘"_s, 16, true,
                                        sale ? T::green : T::rose, row));
        auto* left = new QVBoxLayout;
        left->addWidget(userText(u"homeRecordLabel_"_s + n, record.label(), 14, true, T::text, row));
        // A note that is absent and one that is present but empty look the same here: neither gets
        // a line.
        if (record.note() && !record.note()->isEmpty())
            left->addWidget(userText(u"homeRecordNote_"_s + n, *record.note(), 12, false, T::muted, row));
        line->addLayout(left, 1);
        auto* right = new QVBoxLayout;
        // The sign comes from the record's type and not from the number. It is joined to the
        // amount before inLine is called, so both go through it as one text.
        QLabel* amount =
            HomeText::label(u"homeRecordAmount_"_s + n,
                            fmt.inLine((sale ? u"+"_s : u"\u2212"_s) + fmt.formatExact(record.amount())), 14,
                            true, sale ? T::green : T::rose, row);
        amount->setAlignment(Qt::AlignTrailing);
        right->addWidget(amount);
        // The label is worked out against the page's clock at the time of the build; it isn't
        // updated until the cards are built again.
        QLabel* date = HomeText::label(u"homeRecordDate_"_s + n, record.dateLabel(m_clock->now()), 11, false,
                                       T::muted, row);
        date->setAlignment(Qt::AlignTrailing);
        right->addWidget(date);
        line->addLayout(right);
        m_contentColumn->addWidget(row);
    }

    // The reports banner.
    QPushButton* reports =
        action(u"homeReportsBanner"_s, u"📊 "_s + LangService::t(u"home_reports_banner_title"_s) + u"\n"_s +
                                           LangService::t(u"home_reports_banner_subtitle"_s));
    connect(reports, &QPushButton::clicked, this, &Home::openReports);
    m_contentColumn->addWidget(reports);
    // Takes up the height left over when the cards don't fill the window, so they stay together at
    // the top.
    m_contentColumn->addStretch();

    for (const QString& name : {u"homeGoalsSeeAll"_s, u"homeTasksSeeAll"_s, u"homeRecordsSeeAll"_s}) {
        auto* seeAll = m_content->findChild<QPushButton*>(name);
        if (!seeAll)
            continue;
        if (name == u"homeGoalsSeeAll"_s)
            connect(seeAll, &QPushButton::clicked, this, openGoals);
        else if (name == u"homeTasksSeeAll"_s)
            connect(seeAll, &QPushButton::clicked, this, &Home::openTasks);
        else
            connect(seeAll, &QPushButton::clicked, this, &Home::openRecords);
    }
}

void Home::snack(const QString& message, QRgb dot) {
    SnackBar::Options options;
    options.duration = std::chrono::milliseconds(2000);
    // The bar may come back null, and then there is nothing to colour. The dot's colour is handed
    // over as the Link role of the bar's own palette, so other widgets are unaffected.
    if (SnackBar* bar = SnackBar::show(this, u"● "_s + message, options)) {
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Link, QColor::fromRgba(dot));
        bar->setPalette(palette);
    }
}

BottomSheet* Home::_openSaleSheet() {
    QPointer<Home> self(this);
    // Fixed when the sheet opens: if the workspace is switched while the sheet is up, the sale
    // still goes to the one it was begun in. The save captures the service and the id but not the
    // page, so it doesn't need the page to live.
    const qint64 workspace = m_workspaceId;
    const RecordsService records(m_service.client());
    return HomeQuickSheet::open(
        this, HomeQuickSheet::Kind::Sale,
        [records, workspace](QString name, double amount, std::optional<QString> note, QString) {
            return saveSale(records, std::move(name), std::move(note), workspace, amount);
        },
        [self] {
            // The page can be gone by the time the sale is stored, and then there is neither a
            // place for the message nor anything to reload. Otherwise the load is forced, as the
            // workspace is already loaded.
            if (!self)
                return;
            self->snack(LangService::t(u"home_sale_success"_s), T::green);
            self->startLoad(true);
        });
}

BottomSheet* Home::_openExpenseSheet() {
    // As with a sale, the id is that of the moment of opening. No guarded pointer is needed, since
    // neither the save nor the empty callback touches the page.
    const qint64 workspace = m_workspaceId;
    const HomeService service = m_service;
    // A saved quick expense starts no reload: it shows at the dashboard's next load.
    return HomeQuickSheet::open(
        this, HomeQuickSheet::Kind::Expense,
        [service, workspace](QString name, double amount, std::optional<QString> note, QString group) {
            return saveExpense(service, std::move(name), std::move(note), workspace, amount,
                               std::move(group));
        },
        {});
}

BottomSheet* Home::_openTaskSheet() {
    QPointer<Home> self(this);
    const TaskService tasks(m_service.client());
    return HomeTaskSheet::open(
        this,
        [self, tasks](QString title, std::optional<QString> description, std::optional<QDateTime> due) {
            // The workspace at the moment of the save.
            const qint64 workspace = self ? self->m_workspaceId : 0;
            return saveTask(tasks, std::move(title), std::move(description), std::move(due), workspace);
        },
        [self] {
            if (!self)
                return;
            self->snack(LangService::t(u"home_task_success"_s), T::teal);
            self->startLoad(true);
        });
}

ProfileDrawer* Home::openDrawer() {
    // A drawer still held is handed back as it is, so a second click neither stacks another one
    // nor connects its signals twice.
    if (m_drawer)
        return m_drawer;
    m_drawer = ProfileDrawer::open(this);
    connect(m_drawer, &ProfileDrawer::settingsRequested, this, [this] { openDrawerPage(true); });
    connect(m_drawer, &ProfileDrawer::privacyRequested, this, [this] { openDrawerPage(false); });
    connect(m_drawer, &ProfileDrawer::signOutRequested, this,
            [this] { runGuarded(this, [this] { return signOut(); }, {}); });
    return m_drawer;
}

void Home::openDrawerPage(bool settings) {
    Navigator* nav = Navigator::of(this);
    // The two pages treat the drawer differently: the settings close it for good before they open,
    // while the policy leaves it alive and hides it further down. The closing happens even if no
    // navigator is found.
    if (settings && m_drawer)
        m_drawer->closeDrawer();
    if (!nav)
        return;
    // Made after the navigator is known, so no page is created that nobody would take.
    QWidget* page = settings ? static_cast<QWidget*>(new SettingsPage) : new PrivacyPolicyPage;
    const Navigator::RouteId id = nav->push(page);
    if (!settings && m_drawer) {
        // The drawer waits beneath the policy and shows again on the way back.
        QPointer<ProfileDrawer> drawer = m_drawer;
        drawer->hide();
        // The route's id picks out the policy page, so the removal of some other route doesn't
        // bring the drawer back early. With the drawer as the connection's context, the link ends
        // when the drawer is deleted.
        connect(nav, &Navigator::routeRemoved, drawer, [drawer, id](Navigator::RouteId removed) {
            if (drawer && removed == id)
                drawer->show();
        });
    }
}

QCoro::Task<void> Home::signOut() {
    // Taken before the wait: the drawer is gone by the time the session has ended.
    QPointer<Navigator> nav = Navigator::of(this);
    // Closed before the wait, so the drawer goes at once and doesn't linger over a slow sign-out.
    // It stays closed if the sign-out fails.
    if (m_drawer)
        m_drawer->closeDrawer();
    try {
        // The temporary service lives in the coroutine's frame until this whole expression is
        // done, so it outlasts the wait.
        co_await Auth_Services(m_service.client()).signout();
    } catch (...) {
        co_return; // no message and no navigation
    }
    // After the wait only the local guarded pointer is used and no member, so this works even if
    // the page was deleted meanwhile. If the navigator itself is gone, nothing is opened.
    if (nav)
        nav->replaceAllNamed(u"/Login"_s);
}

void Home::openCommunity() {
    if (Navigator* nav = Navigator::of(this))
        nav->push(new HomeStandIn(u"home_community_title"_s, u"home_community_unavailable"_s,
                                  u"home_community_unavailable_text"_s, T::Glyph::community),
                  Navigator::Transition::Fade);
}

void Home::placeActionTiles() {
    if (!m_actions || m_actionTiles.isEmpty())
        return;
    // One row once each tile has room for the longest of the languages' labels.
    constexpr int kOneRowWidth = 520;
    // From 520 pixels on the four tiles stand in one row; at 519 they form two rows of two.
    const int columns = m_actions->width() >= kOneRowWidth ? 4 : 2;
    // A drag of the window's edge sends many resizes, and most keep the count. Returning here
    // saves taking the grid apart each time, and ends the round if the new placing itself causes a
    // resize.
    if (columns == m_actionColumns)
        return;
    m_actionColumns = columns;
    auto* grid = static_cast<QGridLayout*>(m_actions->layout());
    // removeWidget takes a tile out of the grid but leaves it a child of the container, so the
    // same tiles, with their connections, can be placed again.
    for (QToolButton* tile : m_actionTiles)
        grid->removeWidget(tile);
    // All four columns are set, not just those in use: after a change from 4 to 2, columns 2 and 3
    // would otherwise keep their stretch and hold half the width empty.
    for (int i = 0; i < 4; ++i)
        grid->setColumnStretch(i, i < columns ? 1 : 0);
    // Fills row by row. With 2 columns, tile 2 goes to row 1, column 0 and tile 3 to row 1, column
    // 1; with 4 columns, both stay in row 0.
    for (int i = 0; i < m_actionTiles.size(); ++i)
        grid->addWidget(m_actionTiles.at(i), i / columns, i % columns);
}

bool Home::eventFilter(QObject* watched, QEvent* event) {
    // By the time a Resize arrives, the widget already has its new width, so placeActionTiles can
    // read it. The event isn't swallowed: the base class gives the answer, and the container still
    // lays itself out.
    if (watched == m_actions && event->type() == QEvent::Resize)
        placeActionTiles();
    return QWidget::eventFilter(watched, event);
}

void Home::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // No timer keeps the greeting and the date up to date, so they are set again whenever the page
    // is shown: one left in the morning and returned to at 17:00 greets with the evening text.
    applyHeader();
}
