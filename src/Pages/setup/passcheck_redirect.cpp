#include "Pages/setup/passcheck_redirect.h"

#include "Pages/setup/setup_theme.h"
#include "platform/ui/busy_spinner.h"
#include "platform/ui/navigator.h"

#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PasscheckRedirect::PasscheckRedirect(QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"setupRedirect"_s);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgba(SetupTheme::kBackground));
    setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new BusySpinner(32, QColor::fromRgba(SetupTheme::kAccent), SetupTheme::kSpinnerLook, this), 0,
        Qt::AlignCenter);
}

void PasscheckRedirect::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_redirected) {
        return;
    }
    m_redirected = true;
    // Queued, so the spinner's first frame is drawn before the gate is built.
    QTimer::singleShot(0, this, [this] {
        Navigator* navigator = Navigator::of(this);
        if (!navigator) {
            qWarning("PasscheckRedirect: not on a navigator's stack");
            return;
        }
        // Only the top route replaces itself; a page pushed above it meanwhile keeps its place.
        if (navigator->currentId() == navigator->routeOf(this)) {
            navigator->replaceNamed(u"/Passcheckpage"_s, {}, Navigator::Transition::Fade);
        }
    });
}
