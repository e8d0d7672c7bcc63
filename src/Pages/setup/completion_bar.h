#pragma once

#include <array>

#include <QWidget>

class SetupTween;

// Four equal segments, "Language", "Currency", "Country" and "Workspace", each lit green with a
// soft glow while its answer is given.
class CompletionBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSegments = 4;

    explicit CompletionBar(QWidget* parent = nullptr);

    void setLit(int segment, bool lit);
    bool isLit(int segment) const;
    static QString label(int segment);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<bool, kSegments> m_lit{};
    std::array<SetupTween*, kSegments> m_glow{};
};
