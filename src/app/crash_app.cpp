#include "app/crash_app.h"

#include "app/shell_theme.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
void colour(QWidget* widget, QPalette::ColorRole role, QRgb rgba) {
    QPalette palette = widget->palette();
    palette.setColor(role, QColor::fromRgba(rgba));
    widget->setPalette(palette);
}

QFont sized(const QFont& base, int pixelSize, bool bold) {
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
} // namespace

CrashApp::CrashApp(const QString& errorText, QWidget* parent)
    : QWidget(parent) {
    namespace T = ShellTheme::Crash;
    setObjectName(u"crashApp"_s);
    setWindowTitle(QString());
    setAutoFillBackground(true);
    colour(this, QPalette::Window, T::background);

    auto* icon = new QLabel(IconFont::glyph(ShellTheme::Icon::errorCircle), this);
    icon->setObjectName(u"crashIcon"_s);
    icon->setFont(IconFont::font(T::iconSize));
    icon->setAlignment(Qt::AlignCenter);
    colour(icon, QPalette::WindowText, T::icon);

    auto* title = new QLabel(titleText, this);
    title->setObjectName(u"crashTitle"_s);
    title->setFont(sized(font(), T::titleSize, true));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    colour(title, QPalette::WindowText, T::title);

    // The failure's text may quote a file or a backend answer: plain text only.
    m_error = new PlainLabel(errorText, this);
    m_error->setObjectName(u"crashError"_s);
    m_error->setFont(sized(font(), T::detailSize, false));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_error->setMaximumWidth(T::maxTextWidth);
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    colour(m_error, QPalette::WindowText, T::detail);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(12);
    layout->addStretch();
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(m_error, 0, Qt::AlignHCenter);
    layout->addStretch();
}

QString CrashApp::errorText() const {
    return m_error->text();
}
