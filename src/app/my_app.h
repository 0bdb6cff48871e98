#pragma once

#include <QWidget>

class KioskContext;
class QStackedWidget;

// The root window: the route stack, the notice bar, the title. The stack starts with "/".
class MyApp : public QWidget {
    Q_OBJECT

  public:
    static inline const QString title = QStringLiteral("Yard Time Clock");

    explicit MyApp(KioskContext& context, QWidget* parent = nullptr);
    ~MyApp() override;

    // Covers the whole screen, as on the terminal; windowed opens a 1280x800 window instead
    // (development, the demo).
    void showOnScreen(bool windowed);

  private:
    KioskContext& context_;
    QStackedWidget* stack_;
};
