#pragma once

#include <QAbstractButton>

class BusySpinner;
class SetupTween;

// The head of a picker card: a badge, the chosen answer (with an optional small caption above and a
// line below it) and a down arrow that turns half a turn while the picker is open. While loading it
// shows a spinner instead and ignores clicks.
class SetupSelector : public QAbstractButton {
    Q_OBJECT

public:
    explicit SetupSelector(QWidget* parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    // `text` is a symbol to write, or an icon's glyph when `isIcon`.
    void setBadge(const QString& text, bool isIcon);
    void setTexts(const QString& caption, const QString& title, const QString& subtitle);
    void setChosen(bool chosen);
    void setOpen(bool open);
    bool isOpen() const { return m_open; }

    QString badgeText() const { return m_badge; }
    QString caption() const { return m_caption; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_loading = false;
    bool m_chosen = false;
    bool m_open = false;
    bool m_badgeIsIcon = false;
    QString m_badge;
    QString m_caption;
    QString m_title;
    QString m_subtitle;
    BusySpinner* m_spinner;
    SetupTween* m_turn;
};
