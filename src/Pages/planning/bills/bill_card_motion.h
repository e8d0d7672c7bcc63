#pragma once

#include <chrono>

#include <QHash>
#include <QObject>

class QVariantAnimation;

// How far each bill's card is drawn aside from its place, kept by bill id so the live channel or a
// further page never moves the offset to another card. A drag sets it at once; springBack() eases
// it home (at once with animations off).
class BillCardMotion : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds springDuration{180};

    explicit BillCardMotion(QObject* parent = nullptr);

    // Negative toward the left; 0 at rest.
    double offset(qint64 id) const;
    // The card follows the pointer: drawn `offset` aside now, stopping a spring under way.
    void drag(qint64 id, double offset);
    void springBack(qint64 id);
    // The card is on its way home.
    bool isSpringing(qint64 id) const;
    // Home at once, with no spring (the card has left the list).
    void reset(qint64 id);

signals:
    // Something drawn has moved: the view repaints.
    void changed();

private:
    struct Card {
        double offset = 0;
        QVariantAnimation* spring = nullptr;
    };
    void stopSpring(Card& card);

    QHash<qint64, Card> m_cards;
};
