#pragma once

#include "widgets/common/message_box_widget.h"

// The inactivity countdown over a screen opened above the home screen, so that nobody on it is
// closed without warning. It floats at the top centre of the view the screens are shown in and
// lets taps through to the screen below.
class InactivityBanner : public MessageBoxWidget {
    Q_OBJECT

  public:
    explicit InactivityBanner(QWidget* host);

    void showText(const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void place();
};
