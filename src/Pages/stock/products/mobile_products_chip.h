#pragma once

#include <functional>

#include <QAbstractButton>

class LookFade;

// A chip of the narrow catalogue's strip. A filter chip is white with a hairline border and grey
// text, and filled teal with white text while its filter is the current one (the change fades
// over 150 ms); the add chip is always teal with a plus.
class MobileProductsChip : public QAbstractButton {
    Q_OBJECT

public:
    enum class Kind { Add, Filter };

    MobileProductsChip(Kind kind, const QString& label, std::function<void()> action,
                       QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    bool m_selected = false;
    std::function<void()> m_action;
    LookFade* m_fade;
};
