#pragma once

#include <QDialog>
#include <QPixmap>
#include <array>

// A kiosk dialog: a white box with rounded corners over the window, centred on it, without the
// system's frame. When closesOnOutsideTap, a tap outside the box closes it as rejected.
// Open it with open(); widgets/common/dialog_result.h waits for the answer.
//
// Over a window the dialog is an opaque window that paints, outside its rounded edge, what the
// window shows behind it: on an X display without a compositing manager a see-through window's
// clear pixels come out black, and a window mask would cut a jagged edge. Without a window behind
// it (a picture of the dialog alone) it stays see-through.
class RoundedDialog : public QDialog {
    Q_OBJECT

  public:
    RoundedDialog(QWidget* parent, qreal radius, bool closesOnOutsideTap);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Caps the height to the window (the contents scroll inside) and centres the dialog on it.
    // Runs again on every change of size, so a dialog that grows stays on the window.
    void fitToWindow();

  private:
    QWidget* host() const;
    void takeCornersBehind();

    qreal radius_;
    // What the window shows behind each corner: top left, top right, bottom left, bottom right.
    std::array<QPixmap, 4> cornersBehind_;
};
