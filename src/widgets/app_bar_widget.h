#pragma once

#include <QWidget>

class QLabel;

// The top bar: the logo on the left, the time above the date on the right. The standard look is
// the clock screen's bar, 85 high; the home look is as tall as the whole 200 by 125 logo and
// writes the date in a darker grey. A logo that cannot be loaded shows as a grey "Logo" box.
class AppBarWidget : public QWidget {
    Q_OBJECT

  public:
    enum class Look { standard, home };

    static constexpr int barHeight = 85;

    explicit AppBarWidget(Look look = Look::standard, QWidget* parent = nullptr);

    // Starts scaling the logo of a bar of that look on a worker thread.
    static void preparePictures(Look look);

    void setTimeText(const QString& timeText);
    void setDateText(const QString& dateText);

  private:
    QLabel* time_;
    QLabel* date_;
};
