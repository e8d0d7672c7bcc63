#pragma once

#include "Pages/setup/setup_choices.h"

#include <QAbstractButton>

class SetupTween;

// One language of the setup's grid: the flag in a circle, the native name in bold and the English
// name below it. The chosen tile wears the accent; pressing shrinks the tile a little.
class LanguageTile : public QAbstractButton {
    Q_OBJECT

public:
    LanguageTile(SetupChoices::LangOption option, QColor accent, QColor accentLight,
                 QWidget* parent = nullptr);

    const SetupChoices::LangOption& option() const { return m_option; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SetupChoices::LangOption m_option;
    QColor m_accent;
    QColor m_accentLight;
    bool m_selected = false;
    SetupTween* m_mark;
    SetupTween* m_scale;
};
