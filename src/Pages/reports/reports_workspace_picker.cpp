/*
 * Turns a combo box into a workspace drop-down that paints its own closed state. setWorkspaces
 * stores name, id and type for each entry under the delegate's roles; the painting reads name and
 * type back, and the handler of a user's choice reads the id and emits workspaceChosen. Selections
 * made in code are not reported.
 */
#include "Pages/reports/reports_workspace_picker.h"

#include "Pages/reports/reports_theme.h"
#include "Pages/reports/reports_workspace_delegate.h"
#include "platform/ui/icon_font.h"

#include <QAbstractItemView>
#include <QPainter>

namespace T = ReportsTheme::Picker;

ReportsWorkspacePicker::ReportsWorkspacePicker(QWidget* parent)
    : QComboBox(parent) {
    setItemDelegate(new ReportsWorkspaceDelegate(this));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(T::height);
    // currentIndexChanged would miss a choice of the entry already selected and would also fire
    // for changes made in code.
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QVariant id = itemData(index, ReportsWorkspaceDelegate::idRole);
        if (id.isValid())
            emit workspaceChosen(id.toLongLong());
    });
}

void ReportsWorkspacePicker::setWorkspaces(const QList<WorkspaceInfo>& workspaces, qint64 selectedId) {
    // Holds back signals such as currentIndexChanged while the entries are cleared and filled
    // again.
    const QSignalBlocker blocker(this);
    // The same entries again only move the selection: a choice may still be on its way out of
    // the list that reported it.
    if (workspaces != m_workspaces) {
        m_workspaces = workspaces;
        clear();
        for (qsizetype i = 0; i < workspaces.size(); ++i) {
            const WorkspaceInfo& workspace = workspaces.at(i);
            addItem(workspace.name);
            setItemData(int(i), workspace.id, ReportsWorkspaceDelegate::idRole);
            setItemData(int(i), workspace.type, ReportsWorkspaceDelegate::typeRole);
        }
    }
    // An id that is not in the list leaves the first entry selected. An empty list gets -1, which
    // paintEvent shows as a box with only the caret.
    int selected = 0;
    for (qsizetype i = 0; i < workspaces.size(); ++i) {
        if (workspaces.at(i).id == selectedId) {
            selected = int(i);
            break;
        }
    }
    setCurrentIndex(workspaces.isEmpty() ? -1 : selected);
    update();
}

qint64 ReportsWorkspacePicker::selectedId() const {
    // Gives 0 when nothing is selected, as an invalid QVariant converts to 0.
    return currentData(ReportsWorkspaceDelegate::idRole).toLongLong();
}

QSize ReportsWorkspacePicker::sizeHint() const {
    return {240, T::height};
}

QSize ReportsWorkspacePicker::minimumSizeHint() const {
    return {120, T::height};
}

void ReportsWorkspacePicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards keeps the 1 px outline whole inside the widget.
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor::fromRgba(hasFocus() ? T::icon : T::border), 1));
    painter.setBrush(QColor::fromRgba(T::fill));
    painter.drawRoundedRect(body, T::radius, T::radius);

    const bool rtl = isRightToLeft();
    const QRectF caret(rtl ? body.left() + 10 : body.right() - 34, body.top(), 24, body.height());
    painter.setFont(IconFont::font(16));
    painter.setPen(QColor::fromRgba(T::text));
    painter.drawText(caret, Qt::AlignCenter, IconFont::glyph(ReportsTheme::Icon::caretDown));
    if (currentIndex() < 0)
        return;
    // Leaves 14 px at the outer edge and 4 px before the caret. At a width of 300, left to right,
    // the caret starts at 265.5 and the entry runs from 14.5 to 261.5.
    const QRectF entry =
        rtl ? QRectF(caret.right() + 4, body.top(), body.right() - 14 - caret.right() - 4, body.height())
            : QRectF(body.left() + 14, body.top(), caret.left() - body.left() - 18, body.height());
    ReportsWorkspaceDelegate::paintEntry(painter, entry, currentText(),
                                         currentData(ReportsWorkspaceDelegate::typeRole).toString(), font());
}
