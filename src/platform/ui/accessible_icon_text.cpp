/*
 * Supplies the accessibility interface for labels and buttons that show icon glyphs. install()
 * registers a factory, and Qt calls it when a widget's interface is first needed; drawsIcons()
 * then decides whether the widget gets this interface or is left to the factories behind it. The
 * methods tell the two kinds of widget apart through label() and button(), of which the one that
 * doesn't fit returns null. role() depends on text(), since a label's role follows from what
 * remains of its name.
 */
#include "platform/ui/accessible_icon_text.h"

#include "platform/ui/icon_font.h"

#include <QAbstractButton>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

bool drawsIcons(QWidget* widget) {
    // The accessible name is tested too, because text() prefers it to the shown text. For a label,
    // being set in the icon font is enough, whatever its text.
    if (auto* label = qobject_cast<QLabel*>(widget))
        return IconFont::hasGlyph(label->text()) || IconFont::hasGlyph(label->accessibleName()) ||
               (IconFont::available() && label->font().family() == IconFont::font(1).family());
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return IconFont::hasGlyph(button->text()) || IconFont::hasGlyph(button->accessibleName());
    return false;
}

// Asked once per widget, with each class name from the most derived up; only the Qt classes are
// matched, so a subclass with an interface of its own keeps it.
QAccessibleInterface* iconTextFactory(const QString& className, QObject* object) {
    if (className != "QLabel"_L1 && className != "QPushButton"_L1 && className != "QToolButton"_L1)
        return nullptr;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !drawsIcons(widget))
        return nullptr;
    // Qt's accessibility cache takes ownership of the interface and deletes it.
    return new AccessibleIconText(widget);
}

} // namespace

AccessibleIconText::AccessibleIconText(QWidget* widget)
    : QAccessibleWidget(widget) {
    // Objects connected to this signal are reported as controlled by the button. A checkable
    // button acts through its change of state, so `toggled` is named for it.
    if (auto* b = button())
        addControllingSignal(b->isCheckable() ? u"toggled(bool)"_s : u"clicked()"_s);
}

void AccessibleIconText::install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(iconTextFactory);
}

QLabel* AccessibleIconText::label() const {
    return qobject_cast<QLabel*>(widget());
}

QAbstractButton* AccessibleIconText::button() const {
    return qobject_cast<QAbstractButton*>(widget());
}

QString AccessibleIconText::shownText() const {
    if (auto* l = label())
        return l->text();
    if (auto* b = button())
        return b->text();
    return {};
}

QAccessible::Role AccessibleIconText::role() const {
    if (auto* b = button()) {
        // A checkable button that excludes its siblings is announced as a radio button, another
        // checkable one as a check box.
        if (b->isCheckable())
            return b->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
        return QAccessible::Button;
    }
    // Asks for the name with the glyphs removed, so a label that is only a glyph counts as a
    // graphic unless it has an accessible name with words.
    return text(QAccessible::Name).isEmpty() ? QAccessible::Graphic : QAccessible::StaticText;
}

QAccessible::State AccessibleIconText::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    if (auto* b = button()) {
        if (b->isCheckable()) {
            s.checkable = true;
            s.checked = b->isChecked();
        }
        if (b->isDown())
            s.pressed = true;
    }
    return s;
}

QString AccessibleIconText::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name: {
        // An explicit accessible name wins over the shown text; glyphs are taken out of either.
        const QString named = widget()->accessibleName();
        const QString name = IconFont::withoutGlyphs(named.isEmpty() ? shownText() : named);
        // A button that is only an icon is named by its tip, as a sighted user learns it.
        if (name.isEmpty() && button())
            return widget()->toolTip();
        return name;
    }
    case QAccessible::Description:
        return IconFont::withoutGlyphs(QAccessibleWidget::text(t));
    default:
        return QAccessibleWidget::text(t);
    }
}

QStringList AccessibleIconText::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    // The button's own action goes in front of those of the base class. A disabled button doesn't
    // get it.
    if (auto* b = button(); b && b->isEnabled())
        names.prepend(b->isCheckable() ? toggleAction() : pressAction());
    return names;
}

void AccessibleIconText::doAction(const QString& actionName) {
    auto* b = button();
    // Either name works for either kind of button, as click() toggles a checkable one by itself.
    // For a disabled button the request goes to the base class.
    if (b && b->isEnabled() && (actionName == pressAction() || actionName == toggleAction())) {
        b->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}
