#include "app/my_app.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "context/kiosk_context.h"

MyApp::MyApp(KioskContext& context, QWidget* parent)
    : QWidget(parent), context_(context), stack_(new QStackedWidget(this)) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window keeps the size it was given: no screen's content, however large an answer
    // made it, raises the window's minimum size past the screen.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(stack_);
    context_.notices().attach(this);
    context_.navigator().attach(stack_);
    // The first route lives for the whole run; nobody waits for it to be popped.
    context_.navigator().pushNamed(QStringLiteral("/"));
}

// Screens are disposed while the window and the context still exist.
MyApp::~MyApp() {
    context_.navigator().clear();
}

void MyApp::showOnScreen(bool windowed) {
    if (windowed) {
        resize(1280, 800);
        show();
    } else {
        // The geometry too: without a window manager (a bare X session) the full-screen state
        // alone leaves the window at its preferred size. A Wayland compositor sizes the window
        // itself, in its configure event.
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            setGeometry(screen()->geometry());
        }
        showFullScreen();
    }
    activateWindow();
}
