#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

class QAbstractButton;
class QLabel;

// A failed load: a badge, an optional title, the failure's text and a retry button in one centred
// column. Screens hand in their own parts, so each keeps its look and object names; the view lays
// them out and reports each press of the retry button once, by mouse or key.
class ErrorView : public QWidget {
    Q_OBJECT

public:
    struct Look {
        QMargins margins{24, 24, 24, 24};
        int spacing = 14;
        // Added to the spacing below the badge and above the retry button.
        int belowBadge = 0;
        int aboveRetry = 0;
        // Above zero, the text sits between two stretches of `sideStretch` with this factor: a
        // wrapped label takes its height from the width it gets there. At zero it is added as it
        // stands, with `textAlignment`.
        int textStretch = 0;
        int sideStretch = 0;
        Qt::Alignment textAlignment = {};
        // Filled behind the column when valid.
        QColor background = {};
    };

    struct Parts {
        QWidget* badge = nullptr;
        QWidget* title = nullptr; // optional, full width above the text
        QWidget* text = nullptr;
        // The label that shows the failure's text when `text` is a frame around it.
        QLabel* message = nullptr;
        QAbstractButton* retry = nullptr;
    };

    ErrorView(const Look& look, const Parts& parts, QWidget* parent = nullptr);

    // The failure's text; a text part that is no label (a paragraph built with its text) keeps the
    // text it was built with.
    QString message() const { return m_message; }
    void setMessage(const QString& message);
    QWidget* textPart() const { return m_parts.text; }
    QAbstractButton* retryButton() const { return m_parts.retry; }

signals:
    void retryRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* messageLabel() const;

    Parts m_parts;
    QColor m_background;
    QString m_message;
};
