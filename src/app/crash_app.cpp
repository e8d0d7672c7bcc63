/*
 * Builds one static screen: an icon, a fixed title and the failure's text in a centred column. The
 * constructor does all the work, and the only widget kept for later is the error label, from which
 * errorText() reads the text back. The widgets belong to Qt's parent tree and go when the screen
 * is destroyed.
 */
#include "app/crash_app.h"

#include "app/crash_theme.h"
#include "platform/ui/icon_font.h"
#include "platform/ui/plain_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using CrashLook::colour;
using CrashLook::sized;

CrashApp::CrashApp(const QString& errorText, QWidget* parent)
    : QWidget(parent) {
    namespace T = ShellTheme::Crash;
    setObjectName(u"crashApp"_s);
    setWindowTitle(QString());
    // A top-level widget paints its Window colour anyway; one given a parent does so only with
    // this flag.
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
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    colour(m_error, QPalette::WindowText, T::detail);

    // Wrapped labels need the column's width to find their height: the column has a fixed
    // maximum and is centred, the labels fill it.
    auto* column = new QWidget(this);
    column->setObjectName(u"crashColumn"_s);
    column->setMaximumWidth(T::maxTextWidth);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    // Adding the labels to the column's layout also makes the column their parent in place of this
    // widget.
    stack->addWidget(icon);
    stack->addWidget(title);
    stack->addWidget(m_error);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The 1:20:1 stretch gives the column most of the width until its maximum stops it. In a
    // window 1000 wide the margins leave 936, the column takes 560 and each side gets about 188.
    row->addWidget(column, 20);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->addStretch();
    layout->addLayout(row);
    layout->addStretch();
}

QString CrashApp::errorText() const {
    return m_error->text();
}
