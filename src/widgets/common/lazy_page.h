#pragma once

#include <QWidget>
#include <functional>

// A page built only when it is first shown, so a screen opens without the pages behind its
// other tabs.
class LazyPage : public QWidget {
  public:
    explicit LazyPage(std::function<QWidget*()> build, QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::function<QWidget*()> build_;
};
