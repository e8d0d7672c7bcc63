#pragma once

#include <QLabel>

// One emoji beside a text of the dashboard, drawn from a picture made once for the process. The
// colour-emoji font's glyphs are decoded from images each time a text holding one is measured,
// and labels are measured several times per layout pass; this label measures and draws its
// emoji once. text() stays the emoji, so checks of the shown characters still see it.
class EmojiLabel : public QLabel {
    Q_OBJECT

public:
    EmojiLabel(const QString& emoji, int pixelSize, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_pixelSize;
};
