#pragma once

#include <QWidget>

class QLabel;

// The clock screen's top bar: the logo on the left, the time above the date on the right.
class AppBarWidget : public QWidget {
    Q_OBJECT

  public:
    static constexpr int barHeight = 85;

    explicit AppBarWidget(QWidget* parent = nullptr);

    void setTimeText(const QString& timeText);
    void setDateText(const QString& dateText);

  private:
    QLabel* time_;
    QLabel* date_;
};
