#pragma once

#include <QWidget>

class ActivityIndicator;
class AppUpdateService;
class QLabel;

// The thin line at the bottom of every screen: the environment badge, the release and what the
// patch updater is doing, redrawn at every phase change of the update service.
//     page->addWidget(new VersionFooterWidget(context.appUpdates()));
class VersionFooterWidget : public QWidget {
    Q_OBJECT

  public:
    static inline const QString environmentBadge = QStringLiteral("PROD");

    explicit VersionFooterWidget(const AppUpdateService& updates, QWidget* parent = nullptr);

    // The line as read: badge, release and the status text, separated by blanks.
    QString lineText() const;

  private:
    void redraw();

    const AppUpdateService& updates_;
    QLabel* release_ = nullptr;
    QWidget* status_ = nullptr;
    ActivityIndicator* indicator_ = nullptr;
    QLabel* statusText_ = nullptr;
};
