/*
 * Builds a task's card out of child widgets and reports what the user asks of it through signals.
 * The constructor copies the task, derives the looks from its state and due date, and adds the
 * strip, box, texts, due pill and delete button in reading order. Nothing here refreshes them
 * later, so a changed task needs a new card. Clicks and keys change no task here: they end in a
 * toggle, open or delete signal for the owner to act on.
 */
#include "Pages/planning/tasks/task_card.h"

#include "Pages/planning/tasks/tasks_theme.h"
#include "platform/ui/icon_font.h"
#include "services/lang_service.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace T = TasksTheme;

// The order of the tests decides: a completed task is grey even when its date has passed, and
// overdue wins over soon.
TaskCard::Tone TaskCard::dueTone(const Task& task, const QDateTime& now) {
    if (task.isCompleted())
        return Tone::Grey;
    if (!task.dueDate())
        return Tone::Slate;
    if (task.isOverdueOn(now.toLocalTime().date()))
        return Tone::Red;
    // Soon: less than a day until the due time (or it has passed today).
    if (now.secsTo(*task.dueDate()) < 24 * 3600)
        return Tone::Orange;
    // Due in 30 hours is 108000 seconds, over the limit of 86400, and lands here; exactly 24 hours
    // does too.
    return Tone::Slate;
}

QString TaskCard::dueText(const Task& task, const QDate& today) {
    const std::optional<qint64> days = task.dueDays(today);
    // Without a count the text is empty, and the constructor then adds no pill.
    if (!days)
        return {};
    const QLocale figures = LangService::locale();
    if (*days == 0)
        return LangService::t(u"task_due_today"_s);
    if (*days == 1)
        return LangService::t(u"task_due_tomorrow"_s);
    // The sign picks the wording and is then dropped: -3 gives the overdue text with 3.
    if (*days < 0)
        return LangService::t(u"task_overdue_days"_s, {{u"days"_s, figures.toString(-*days)}});
    return LangService::t(u"task_due_in_days"_s, {{u"days"_s, figures.toString(*days)}});
}

TaskCard::TaskCard(const Task& task, const QDate& today, QWidget* parent)
    : QFrame(parent)
    , m_task(task)
    , m_overdue(task.isOverdueOn(today)) {
    setObjectName(u"taskCard"_s);
    setProperty("taskId", task.id());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(task.title());
    const bool done = task.isCompleted();
    // A completed card's strip takes the surface colour, so it keeps its width but does not show.
    const QRgb strip = done ? T::Colour::surface : (m_overdue ? T::Colour::red : T::Colour::teal);
    setStyleSheet(u"#taskCard { background: %1; border: 1px solid %2; border-radius: 14px; }"
                  "#taskCard:focus { border: 2px solid %3; }"_s.arg(
                      T::css(T::Colour::surface), T::css(m_overdue ? T::Colour::rose : T::Colour::border),
                      T::css(T::Colour::teal)));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(12);
    auto* edge = new QFrame(this);
    edge->setObjectName(u"taskCardStrip"_s);
    edge->setFixedWidth(3);
    edge->setStyleSheet(u"background: %1; border-radius: 1px;"_s.arg(T::css(strip)));
    row->addWidget(edge);

    const QRgb tick = m_overdue ? T::Colour::red : T::Colour::teal;
    auto* check = new QToolButton(this);
    check->setObjectName(u"taskCheck"_s);
    check->setCheckable(true);
    check->setChecked(done);
    check->setFixedSize(T::Size::checkBox + 8, T::Size::checkBox + 8);
    check->setFont(IconFont::font(14));
    check->setText(done ? IconFont::glyph(T::Icon::check) : QString());
    check->setAccessibleName(task.title());
    check->setCursor(Qt::PointingHandCursor);
    check->setStyleSheet(
        u"QToolButton { margin: 4px; border-radius: 6px; border: 1.5px solid %1; background: %2;"
        " color: %3; }"_s.arg(T::css(done ? tick : T::Colour::faint),
                              T::css(done ? tick : T::Colour::surface), T::css(T::Colour::white)));
    // The press plays out before the tick changes the list.
    connect(check, &QToolButton::clicked, this, [this, check] {
        // Being checkable, the button has already flipped itself by the time clicked arrives.
        // Setting it back keeps the box on the task's stored state until the owner acts on the
        // signal; setChecked does not emit clicked, so this cannot loop.
        check->setChecked(m_task.isCompleted());
        emit toggleRequested();
    });
    row->addWidget(check);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 12, 0, 12);
    texts->setSpacing(4);
    auto* title = new QLabel(task.title(), this);
    title->setObjectName(u"taskCardTitle"_s);
    // Plain text, so markup typed into a title shows as typed instead of being rendered.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    QFont titleFont = title->font();
    titleFont.setPixelSize(15);
    titleFont.setWeight(QFont::DemiBold);
    titleFont.setStrikeOut(done);
    title->setFont(titleFont);
    title->setStyleSheet(u"color: %1;"_s.arg(T::css(done ? T::Colour::grey : T::Colour::text)));
    texts->addWidget(title);
    if (task.description() && !task.description()->isEmpty()) {
        auto* description = new QLabel(this);
        description->setObjectName(u"taskCardDescription"_s);
        description->setTextFormat(Qt::PlainText);
        const QString line = task.description()->section(u'\n', 0, 0);
        description->setText(line);
        description->setToolTip(*task.description());
        description->setMinimumWidth(40);
        // Ignoring the width hint keeps a long line from widening the card: it is cut at the
        // label's edge instead, and the label can shrink to the minimum of 40 pixels.
        description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        description->setStyleSheet(u"color: %1; font-size: 13px;"_s.arg(T::css(T::Colour::muted)));
        texts->addWidget(description);
    }
    const QString due = dueText(task, today);
    if (!due.isEmpty()) {
        QRgb fore = T::Colour::slate;
        QRgb back = T::Colour::greySoft;
        // The colour reads the clock now, to the second, while the text counts in days from the
        // given day.
        const Tone tone = dueTone(task, QDateTime::currentDateTime());
        if (tone == Tone::Grey) {
            fore = T::Colour::grey;
        } else if (tone == Tone::Red) {
            fore = T::Colour::red;
            back = T::Colour::rose;
        } else if (tone == Tone::Orange) {
            fore = T::Colour::orange;
            back = T::Colour::orangeSoft;
        }
        auto* pill = new QLabel(IconFont::glyph(T::Icon::clock) + u' ' + due, this);
        pill->setObjectName(u"taskDuePill"_s);
        pill->setProperty("tone", QVariant::fromValue(tone));
        pill->setProperty("label", due);
        pill->setStyleSheet(
            u"color: %1; background: %2; border-radius: 8px; padding: 2px 8px; font-size: 12px;"_s.arg(
                T::css(fore), T::css(back)));
        // Aligned to the leading side, the pill keeps its own width instead of stretching across
        // the column.
        texts->addWidget(pill, 0, Qt::AlignLeading);
    }
    row->addLayout(texts, 1);

    auto* remove = new QToolButton(this);
    remove->setObjectName(u"taskCardDelete"_s);
    remove->setText(IconFont::glyph(T::Icon::trash));
    remove->setFont(IconFont::font(16));
    remove->setAccessibleName(LangService::t(u"common_delete"_s));
    remove->setToolTip(LangService::t(u"common_delete"_s));
    remove->setCursor(Qt::PointingHandCursor);
    remove->setStyleSheet(
        u"QToolButton { color: %1; background: transparent; border: none; }"_s.arg(T::css(T::Colour::faint)));
    connect(remove, &QToolButton::clicked, this, &TaskCard::deleteRequested);
    row->addWidget(remove);
    if (!done) {
        auto* chevron = new QLabel(this);
        chevron->setObjectName(u"taskCardChevron"_s);
        chevron->setFont(IconFont::font(16));
        chevron->setText(
            IconFont::glyph(layoutDirection() == Qt::RightToLeft ? T::Icon::caretStart : T::Icon::caretEnd));
        chevron->setStyleSheet(u"color: %1;"_s.arg(T::css(T::Colour::faint)));
        row->addWidget(chevron);
    } else {
        // A completed card is drawn at half strength as a whole, child widgets included.
        auto* faded = new QGraphicsOpacityEffect(this);
        faded->setOpacity(0.5);
        setGraphicsEffect(faded);
    }
}

// The release has to fall inside the card, so a press can be cancelled by dragging out. The two
// tool buttons keep their own mouse events, while the labels pass theirs on, so a click on the
// title opens the task.
void TaskCard::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit openRequested();
}

void TaskCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit openRequested();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        emit deleteRequested();
        return;
    }
    // Other keys go to the base class, which leaves them for the parent widgets.
    QFrame::keyPressEvent(event);
}
