/*
 * Builds the screen for a store file that cannot be used and reports the user's choice as signals;
 * it does not touch the file itself. The constructor chooses the title, the hint and the buttons
 * by whether the cause is Damaged. Two members serve later calls: resizeEvent turns the button row
 * by the window's width, and showSetAsideFailure fills and shows a line that starts hidden.
 * Whoever owns the screen acts on the signals and calls showSetAsideFailure if setting the file
 * aside failed.
 */
#include "app/store_problem_app.h"

#include "app/crash_theme.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"
#include "services/lang_service.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using CrashLook::colour;
using CrashLook::sized;

namespace {

// Reorders the arguments for LangService::t, so that calls here read as key, English text, then
// the values for placeholders such as {path}.
QString text(const QString& key, const QString& english, const LangArgs& args = {}) {
    return LangService::t(key, args, english);
}

// A wrapped, centred line in the screen's colours; what it quotes (a path, SQLite's words) stays
// plain text.
QLabel* line(const QString& name, const QString& text, int size, bool bold, QRgb rgba, QWidget* parent) {
    // The parameter `text` hides the text() helper inside this function, so callers pass wording
    // that is already translated.
    auto* label = new PlainLabel(text, parent);
    label->setObjectName(name);
    label->setFont(sized(parent->font(), size, bold));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    colour(label, QPalette::WindowText, rgba);
    return label;
}

QPushButton* button(const QString& name, const QString& text, bool primary, QWidget* parent) {
    namespace T = ShellTheme::Crash;
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(T::buttonHeight);
    // The secondary fill is translucent (alpha 0x33), which is why the style sheet gets its
    // colours as HexArgb, in the form #33rrggbb. A plain name() would drop the alpha and paint
    // that button solid.
    const QColor fill = QColor::fromRgba(primary ? T::primaryButton : T::secondaryButton);
    const QColor ink = QColor::fromRgba(primary ? T::primaryButtonText : T::title);
    b->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border: none; border-radius: 8px;"
        " padding: 0 18px; }"
        " QPushButton:focus { outline: 2px solid %3; }"_s.arg(
            fill.name(QColor::HexArgb), ink.name(QColor::HexArgb), QColor::fromRgba(T::title).name()));
    return b;
}
} // namespace

StoreProblemApp::StoreProblemApp(const StoreFileError& problem, QWidget* parent)
    : QWidget(parent) {
    namespace T = ShellTheme::Crash;
    setObjectName(u"storeProblemApp"_s);
    setWindowTitle(QString());
    setAutoFillBackground(true);
    colour(this, QPalette::Window, T::background);
    const bool damaged = problem.cause() == StoreFileError::Cause::Damaged;
    // A path and SQLite's English keep their own direction inside a right-to-left sentence.
    const QString path = QChar(0x2066) + QDir::toNativeSeparators(problem.path()) + QChar(0x2069);
    // 0x2066 opens a left-to-right isolate for the path, and 0x2068 one that takes its direction
    // from the first strong character of the reason. Both need the closing 0x2069, or the isolate
    // would run on into the rest of the sentence.
    const QString reason = QChar(0x2068) + problem.reason() + QChar(0x2069);

    auto* icon = new QLabel(IconFont::glyph(ShellTheme::Icon::errorCircle), this);
    icon->setObjectName(u"storeProblemIcon"_s);
    icon->setFont(IconFont::font(T::iconSize));
    icon->setAlignment(Qt::AlignCenter);
    // Has to follow setFont: sizeHint() measures the glyph in the font set at that moment.
    icon->setMinimumHeight(icon->sizeHint().height());
    colour(icon, QPalette::WindowText, T::icon);

    const QString title = damaged
                              ? text(u"store_problem_title_damaged"_s, u"Your data file is damaged"_s)
                              : text(u"store_problem_title_unusable"_s, u"Your data file can't be opened"_s);
    auto* column = new QWidget(this);
    column->setObjectName(u"storeProblemColumn"_s);
    column->setMaximumWidth(T::maxTextWidth);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    stack->addWidget(icon);
    stack->addWidget(line(u"storeProblemTitle"_s, title, T::titleSize, true, T::title, column));
    stack->addWidget(line(u"storeProblemFile"_s,
                          text(u"store_problem_file"_s, u"File: {path}"_s, {{u"path"_s, path}}),
                          T::detailSize, false, T::detail, column));
    stack->addWidget(line(u"storeProblemCause"_s,
                          text(u"store_problem_cause"_s, u"Cause: {cause}"_s, {{u"cause"_s, reason}}),
                          T::detailSize, false, T::detail, column));
    // Goes with the set-aside button below, which is also added for a damaged file only. Any other
    // cause leaves just quit and retry.
    if (damaged)
        stack->addWidget(line(u"storeProblemHint"_s,
                              text(u"store_problem_set_aside_hint"_s,
                                   u"Keeping it aside renames it in the same folder; nothing is deleted."_s),
                              T::detailSize, false, T::detail, column));

    // Side by side where they fit, stacked on a narrow window.
    m_buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    auto* buttons = m_buttons;
    buttons->setSpacing(12);
    // Together with the stretch after the last button, this keeps the buttons centred in the row.
    buttons->addStretch();
    if (damaged) {
        auto* setAside =
            button(u"storeProblemSetAside"_s,
                   text(u"store_problem_set_aside"_s, u"Keep it aside and start fresh"_s), false, column);
        // Connects signal to signal: the click is only passed on, and the screen stays as it is
        // until its owner acts.
        connect(setAside, &QPushButton::clicked, this, &StoreProblemApp::setAsideRequested);
        buttons->addWidget(setAside);
    }
    auto* quit = button(u"storeProblemQuit"_s, text(u"store_problem_quit"_s, u"Quit"_s), false, column);
    connect(quit, &QPushButton::clicked, this, &StoreProblemApp::quitRequested);
    buttons->addWidget(quit);
    auto* retry =
        button(u"storeProblemRetry"_s, text(u"store_problem_retry"_s, u"Try again"_s), true, column);
    connect(retry, &QPushButton::clicked, this, &StoreProblemApp::retryRequested);
    buttons->addWidget(retry);
    buttons->addStretch();
    stack->addSpacing(8);
    // This gives the parentless button layout to the column's layout, which owns it from here on;
    // m_buttons only points to it.
    stack->addLayout(buttons);

    // A hidden widget takes no room in a layout, so the line leaves no gap until there is a
    // failure to show.
    m_failure = line(u"storeProblemFailure"_s, QString(), T::detailSize, false, T::icon, column);
    m_failure->hide();
    stack->addWidget(m_failure);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(column, 20);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    // With the focus here, the space bar tries again rather than quitting or setting the file
    // aside.
    retry->setFocus();
}

void StoreProblemApp::resizeEvent(QResizeEvent* event) {
    // Qt also sends a resize event before a widget is first shown, so the direction is right from
    // the first frame.
    QWidget::resizeEvent(event);
    namespace T = ShellTheme::Crash;
    // Measures the whole window, not the column: 639 stacks the buttons, 640 keeps them side by
    // side. Stacked buttons keep their order, with retry last.
    const bool narrow = width() < T::stackButtonsBelow;
    m_buttons->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

void StoreProblemApp::showSetAsideFailure(const QString& reason) {
    // Replaces the text of an earlier failure, so repeated attempts show only the latest reason.
    m_failure->setText(text(u"store_problem_set_aside_failed"_s,
                            u"The file could not be set aside: {cause}"_s, {{u"cause"_s, reason}}));
    m_failure->show();
}
