#pragma once
// The small picture beside a list's hint that blinks every 500 ms between
// two images of its own (a lit and a dim pointer), starting with the second.
#include <QLabel>
#include <QPixmap>
#include <array>

class QTimer;

namespace charging::chart {

class BlinkingPicture : public QLabel {
    Q_OBJECT
public:
    explicit BlinkingPicture(QWidget* parent = nullptr);
    // 0 or 1: the image shown now.
    int current() const { return m_current; }
    QTimer* timer() const { return m_timer; }

public slots:
    void tick();

private:
    std::array<QPixmap, 2> m_images;
    int m_current = 1;
    QTimer* m_timer;
};

} // namespace charging::chart
