#pragma once

#include <QDialog>

// A kiosk dialog: a white box with rounded corners over the window, centred on it, without the
// system's frame. When closesOnOutsideTap, a tap outside the box closes it as rejected.
// Open it with open(); widgets/common/dialog_result.h waits for the answer.
class RoundedDialog : public QDialog {
    Q_OBJECT

  public:
    RoundedDialog(QWidget* parent, qreal radius, bool closesOnOutsideTap);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Caps the height to the window (the contents scroll inside) and centres the dialog on it.
    void fitToWindow();

  private:
    qreal radius_;
};
