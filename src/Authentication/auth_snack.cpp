/*
 * Takes the plain bar that SnackBar::show puts up and turns it into a coloured one: fill and
 * corners by style sheet, then the text weight, then an icon in front of the message. These steps
 * change the space the bar needs, so its size and place are worked out last.
 */
#include "Authentication/auth_snack.h"

#include "Authentication/auth_theme.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/snack_bar.h"

#include <algorithm>

#include <QBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {
constexpr char32_t kWarningCircle = 0xE4E2;
constexpr char32_t kCheckCircle = 0xE184;
} // namespace

// Returns null when no bar came up, so callers must check before using the result.
SnackBar* AuthSnack::show(QWidget* anyWidgetInWindow, const QString& message, const Style& style) {
    SnackBar* bar = SnackBar::show(anyWidgetInWindow, message);
    if (!bar) {
        return nullptr;
    }
    const bool error = style.kind == Kind::Error;
    const QColor fill = QColor::fromRgb(error ? AuthTheme::error : AuthTheme::success);
    bar->setProperty("authSnackKind", error ? u"error"_s : u"success"_s);
    // The panel draws its own rounded fill; the plain rectangle behind it would show at the corners.
    bar->setAutoFillBackground(false);
    // The rules match by object name. The radius goes in as a string because this form of arg()
    // takes strings only.
    bar->setStyleSheet(
        u"#snackBar { background-color: %1; border-radius: %2px; }"
        "#snackBar QLabel { color: %3; background: transparent; }"_s.arg(
            fill.name(), QString::number(style.radius), QColor::fromRgb(AuthTheme::onStatus).name()));

    if (auto* text = bar->findChild<QLabel*>(u"snackBarText"_s)) {
        QFont font = text->font();
        font.setBold(style.bold);
        text->setFont(font);
    }
    if (auto* row = qobject_cast<QBoxLayout*>(bar->layout())) {
        auto* icon = new QLabel(IconFont::glyph(error ? kWarningCircle : kCheckCircle), bar);
        icon->setObjectName(u"snackBarIcon"_s);
        icon->setFont(IconFont::font(20));
        row->insertWidget(0, icon);
        row->setSpacing(10);
        row->setContentsMargins(16, 12, 16, 12);
    }

    // The icon and the bold text change the bar's height: place it again as the bar itself does.
    QWidget* window = bar->parentWidget();
    const int margin = OverlayStyle::kSnackBarMargin;
    // A window narrower than both margins gives width 0, not a negative one.
    const int w = std::min(std::max(window->width() - 2 * margin, 0), OverlayStyle::kSnackBarMaxWidth);
    // Applies the new style and the layout changes now; otherwise the height below could be
    // measured from the old ones.
    bar->ensurePolished();
    if (bar->layout()) {
        bar->layout()->activate();
    }
    // Wrapped text gets taller as the bar gets narrower, so the height is asked for at the final
    // width.
    const int h = bar->hasHeightForWidth() ? bar->heightForWidth(w) : bar->sizeHint().height();
    bar->setGeometry((window->width() - w) / 2, window->height() - margin - h, w, h);
    return bar;
}
