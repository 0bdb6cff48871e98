#pragma once

#include <QComboBox>

// A drop-down list drawn flat by the style sheet, with a chevron of our own at its right end:
// the style sheet's frame leaves no room for the style's own arrow. Only a tap on an item of its
// open list changes it: the wheel over the closed box scrolls what holds it. Its list's rows are a
// finger's target high.
class DropDownWidget : public QComboBox {
    Q_OBJECT

  public:
    using QComboBox::QComboBox;

    void showPopup() override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
