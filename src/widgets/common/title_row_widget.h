#pragma once

#include <QWidget>

class QLabel;

// The top row of the temporary workers' screens: a home button on a light grey tile, a chevron
// and the screen's title.
class TitleRowWidget : public QWidget {
    Q_OBJECT

  public:
    explicit TitleRowWidget(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;

  signals:
    void homePressed();

  private:
    QLabel* title_;
};
