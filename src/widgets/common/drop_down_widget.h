#pragma once

#include <QComboBox>

// A drop-down list drawn flat by the style sheet, with a chevron of our own at its right end:
// the style sheet's frame leaves no room for the style's own arrow.
class DropDownWidget : public QComboBox {
    Q_OBJECT

  public:
    using QComboBox::QComboBox;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
