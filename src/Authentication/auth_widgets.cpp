/*
 * Builds the small pieces the account screens share: images, role-styled labels and buttons, the
 * divider, the link row, and the scroll and centring scaffolding. The builders set the authRole
 * property and leave colours and fonts to the style sheet. Widgets are handed to Qt parents, which
 * own them.
 */
#include "Authentication/auth_widgets.h"

#include "platform/device/app_paths.h"
#include "services/lang_service.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QPixmap AuthWidgets::assetPixmap(const QString& relativePath, const char* format) {
    const QString path = AppPaths::asset(relativePath);
    QImageReader named(path, format);
    // Keeps the reader to the given format; a file in another one yields a null image and goes on
    // to the fallback below.
    named.setAutoDetectImageFormat(false);
    const QImage image = named.read();
    if (!image.isNull())
        return QPixmap::fromImage(image);
    // The load result is not checked: a missing or unreadable file comes back as a null pixmap.
    QPixmap any;
    any.load(path);
    return any;
}

QLabel* AuthWidgets::roleLabel(const QString& text, const QString& role, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setProperty("authRole", role);
    return label;
}

QPushButton* AuthWidgets::roleButton(const QString& text, const QString& role, const QString& name,
                                     QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setProperty("authRole", role);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QWidget* AuthWidgets::orDivider(QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    // The word is added after the first line only. Both lines have stretch 1, which keeps it
    // centred.
    for (int side = 0; side < 2; ++side) {
        auto* rule = new QFrame(row);
        rule->setProperty("authRole", u"rule"_s);
        rule->setFixedHeight(1);
        layout->addWidget(rule, 1);
        if (side == 0) {
            layout->addWidget(roleLabel(LangService::t(u"auth_or"_s), u"divider"_s, row));
        }
    }
    return row;
}

AuthWidgets::LinkRow AuthWidgets::linkRow(const QString& question, const QString& linkText,
                                          const QString& linkName, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addStretch(1);
    layout->addWidget(roleLabel(question, u"muted"_s, row));
    auto* link = roleButton(linkText, u"link"_s, linkName, row);
    layout->addWidget(link);
    layout->addStretch(1);
    // The link is a child of the row and goes when the row is deleted.
    return {row, link};
}

// Installs a layout on the page, so the page must not have one yet. The caller still has to set
// the scroll area's content.
QScrollArea* AuthWidgets::pageScroll(QWidget* page, const QString& name) {
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(name);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return scroll;
}

void AuthWidgets::centreInGrid(QWidget* canvas, QWidget* content, int left, int top, int right, int bottom) {
    auto* grid = new QGridLayout(canvas);
    grid->setContentsMargins(left, top, right, bottom);
    grid->addWidget(content, 1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    // Without a maximum width, 1020 pixels split 1:100:1 into about 10, 1000 and 10. Once the
    // content reaches its maximum, the outer columns share the rest.
    grid->setColumnStretch(1, 100);
    grid->setColumnStretch(2, 1);
}
