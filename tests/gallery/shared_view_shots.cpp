/*
 * Renders the app bar, the buttons and the pills by themselves, without a kiosk or a server. Each
 * picture puts its views into the layout of a plain coloured frame. The frame takes ownership of
 * them and is destroyed at the end of its block, so the views made with new need no delete.
 */
#include <QLabel>
#include <QVBoxLayout>

#include "gallery.h"
#include "widgets/app_bar_widget.h"
#include "widgets/button_widget.h"
#include "widgets/common/theme.h"
#include "widgets/custom_pill_widget.h"

namespace {

// A light page around a view, so its edges and shadow show in the picture.
std::unique_ptr<QWidget> page(QWidget* view, int margin = 16) {
    auto frame = Gallery::ground(theme::screenGround);
    auto* layout = new QVBoxLayout(frame.get());
    layout->setContentsMargins(margin, margin, margin, margin);
    // Hands the view over to the frame, which deletes it; callers may use their pointer just as
    // long as the frame lives.
    layout->addWidget(view);
    // Takes up the spare height, so the view stays at the top instead of being stretched.
    layout->addStretch();
    return frame;
}

}  // namespace

void addSharedViewShots(Gallery& gallery) {
    {
        auto* bar = new AppBarWidget;
        // Fixed texts instead of the real time, so the picture doesn't change from run to run.
        bar->setTimeText(QStringLiteral("05:04:00 PM"));
        bar->setDateText(QStringLiteral("Tuesday, 4 March 2025"));
        // Without a margin the bar spans the full 1024 pixels of the picture.
        auto frame = page(bar, 0);
        gallery.shot(QStringLiteral("shared-app-bar"), *frame, {1024, 120});
    }
    {
        auto frame = page(new AppBarWidget, 0);
        gallery.shot(QStringLiteral("shared-app-bar-empty-texts"), *frame, {1024, 120});
    }
    {
        auto frame = Gallery::ground(theme::screenGround);
        auto* row = new QHBoxLayout(frame.get());
        row->addWidget(new ButtonWidget(QStringLiteral("Cancel"), theme::grey500));
        row->addWidget(new ButtonWidget(QStringLiteral("Clock-In"), theme::successGreen));
        row->addWidget(new ButtonWidget(QStringLiteral("Clock-Out"), theme::primary));
        gallery.shot(QStringLiteral("shared-buttons"), *frame, {520, 100});
    }
    {
        auto frame = Gallery::ground(theme::cardWhite);
        auto* column = new QVBoxLayout(frame.get());
        // The first pill is built with true and the others with false, so one picture holds both
        // looks.
        column->addWidget(new CustomPillWidget(QStringLiteral("Hourly"), true));
        column->addWidget(new CustomPillWidget(QStringLiteral("Piece Work/Hourly"), false));
        column->addWidget(new CustomPillWidget(QStringLiteral("Salaried"), false));
        column->addStretch();
        gallery.shot(QStringLiteral("shared-pills"), *frame, {420, 200});
    }
}
