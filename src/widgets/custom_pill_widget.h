#pragma once

#include "widgets/common/tap_widget.h"

// A full-width option. It draws isSelected as given and never changes it: the placing screen
// does, by setting a new value after tapped().
class CustomPillWidget : public TapWidget {
    Q_OBJECT

  public:
    CustomPillWidget(const QString& label, bool isSelected, QWidget* parent = nullptr);

    QString label() const { return label_; }
    bool isSelected() const { return isSelected_; }
    void setSelected(bool isSelected);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString label_;
    bool isSelected_;
};
