#pragma once

#include "platform/ui/theme_palette.h"

#include <chrono>
#include <functional>

#include <QColor>
#include <QPalette>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QFrame;
class QVariantAnimation;

// The colours and sizes of the toolkit's overlays (sheet, snack bar) and drag feedback, named once.
// Surfaces that follow the theme read the window's palette; the rest are fixed here.
namespace OverlayStyle {
inline constexpr QRgb kScrim = ThemePalette::withAlpha(ThemePalette::Hue::black, 0x80);
inline constexpr QRgb kSnackBarBackground = ThemePalette::Hue::snackGrey;
inline constexpr QRgb kSnackBarText = ThemePalette::Hue::white;
inline constexpr QRgb kSnackBarAction = ThemePalette::Hue::googleBlue;
inline constexpr QRgb kSwipeDismiss = ThemePalette::Hue::materialRed;
inline constexpr int kPanelRadius = 16;
inline constexpr int kSheetMaxWidth = 640;
inline constexpr int kHandleWidth = 36;
inline constexpr int kHandleHeight = 4;
inline constexpr int kHandleArea = 24;
inline constexpr int kSnackBarMargin = 16;
inline constexpr int kSnackBarMaxWidth = 560;

inline QColor panelBackground(const QPalette& palette) {
    return palette.color(QPalette::Window);
}
inline QColor handleColour(const QPalette& palette) {
    return palette.color(QPalette::Mid);
}
} // namespace OverlayStyle

// What a sheet asks before the user's gesture throws typed input away; the texts come from the
// caller's language tables.
struct BottomSheetDiscardQuestion {
    QString title;
    QString text;
    QString discardText;
    QString keepText;
};

struct BottomSheetOptions {
    // Scrim click, Esc, Back (Alt+Left, the mouse's back button) and dragging the handle down close
    // the sheet.
    bool dismissible = true;
    // With a handle to drag: the panel's height is then a fraction of the window's, between
    // minFraction and maxFraction, starting at initialFraction. Without it the panel fits its content
    // (up to maxFraction).
    bool draggable = false;
    double minFraction = 0.25;
    double initialFraction = 0.5;
    double maxFraction = 0.9;
    std::chrono::milliseconds animation{220};
};

// A sheet that slides up from the bottom of a window over a dark scrim, holding one content widget.
// It lives as a child of the top-level widget, follows its size, keeps the keyboard focus inside
// itself while open, and deletes itself (with its content) once it has closed.
class BottomSheet : public QWidget {
    Q_OBJECT
    // 0 hidden below the window, 1 fully up. The animation drives this rather than the panel's pos,
    // so a window resized halfway through still gets a panel anchored to its bottom edge.
    Q_PROPERTY(qreal progress READ progress WRITE setProgress)

public:
    using Options = BottomSheetOptions;
    using DiscardQuestion = BottomSheetDiscardQuestion;

    // `anyWidgetInWindow` picks the window the sheet covers; the sheet takes ownership of `content`.
    BottomSheet(QWidget* anyWidgetInWindow, QWidget* content, const Options& options = {});
    ~BottomSheet() override;

    // Build a sheet and open it.
    static BottomSheet* show(QWidget* anyWidgetInWindow, QWidget* content, const Options& options = {});
    using QWidget::show;

    // The sheet that holds `widget`, or null.
    static BottomSheet* of(const QWidget* widget);

    void open();
    // Slide down and emit closed(result) once; later calls do nothing. Never asks: it is how the
    // content closes after a save or a choice.
    void close(const QVariant& result = {});
    // Close with nothing as the user's gestures do: while the content holds unsaved input, ask
    // first and close only when the user chooses to discard it.
    void dismiss();

    // The content tells through `hasUnsavedInput` whether it holds typed input a dismissal would
    // lose; while it does, dismiss() asks `question`.
    void setUnsavedInput(std::function<bool()> hasUnsavedInput, const DiscardQuestion& question);
    // The discard question is open.
    bool isAskingToDiscard() const { return m_asking; }

    bool isDismissible() const { return m_options.dismissible; }
    bool isOpen() const { return m_open; }
    QWidget* content() const { return m_content; }
    QWidget* panel() const;
    // The panel's height as a fraction of the window's height.
    double heightFraction() const;

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);

signals:
    void closed(const QVariant& result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int windowHeight() const;
    int panelHeight() const;
    void layoutPanel();
    void animateTo(qreal progress, bool closing);
    void finishClose();
    void handleDrag(QEvent* event);
    bool holdsUnsavedInput() const;

    Options m_options;
    QPointer<QWidget> m_window;
    QFrame* m_panel = nullptr;
    QWidget* m_handle = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_previousFocus;
    QPointer<QVariantAnimation> m_animation;
    qreal m_progress = 0;
    double m_fraction = 0;
    bool m_open = false;
    bool m_closing = false;
    QVariant m_result;
    bool m_dragging = false;
    qreal m_dragStartY = 0;
    double m_dragStartFraction = 0;
    std::function<bool()> m_hasUnsavedInput;
    DiscardQuestion m_question;
    bool m_asking = false;
};
