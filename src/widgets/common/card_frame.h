#pragma once

#include <QWidget>

// A white card with rounded corners over a soft shadow, painted directly: a graphics effect
// would render and blur the whole card again on every repaint of anything inside it.
class CardFrame : public QWidget {
    Q_OBJECT

  public:
    static constexpr int shadowSpread = 10;

    explicit CardFrame(int radius, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int radius_;
};
