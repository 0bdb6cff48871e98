/*
 * Shows the badge, the release and the state of the patch updater as one centred line. The update
 * service drives it: each phaseChanged signal runs redraw(), which gets text and colour from
 * patchStatus() and sets the indicator, the status label and the container around both. The widget
 * stores no phase of its own, and lineText() reads the labels back, so it is right only after they
 * have been set.
 */
#include "widgets/version_footer_widget.h"

#include <QHBoxLayout>
#include <QLabel>

#include "config/release.h"
#include "services/app_update_service.h"
#include "utils/log_categories.h"
#include "widgets/common/activity_indicator.h"
#include "widgets/common/theme.h"

namespace {

constexpr int textSize = 10;

struct PatchStatus {
    QString text;
    QColor colour;
};

// There is no default case, so a compiler can warn when a new phase is not handled here. An empty
// text from this function makes redraw() hide the status label.
PatchStatus patchStatus(const AppUpdateService& updates) {
    switch (updates.phase()) {
        case AppUpdatePhase::idle:
        case AppUpdatePhase::upToDate:
            return {updates.currentPatchLabel(), theme::grey500};
        case AppUpdatePhase::checking:
            return {QStringLiteral("Checking updates"), theme::blueGrey};
        case AppUpdatePhase::downloading:
            return {QStringLiteral("Downloading update"), theme::blueGrey};
        case AppUpdatePhase::restartRequired:
            return {updates.nextPatchLabel(), theme::patchOrange};
        case AppUpdatePhase::restarting:
            return {QStringLiteral("Restarting"), theme::patchOrange};
        case AppUpdatePhase::unavailable:
            return {QStringLiteral("SB unavailable"), theme::grey500};
        case AppUpdatePhase::error:
            return {QStringLiteral("Update check failed"), theme::primary};
    }
    return {};
}

QColor faded(QColor colour, qreal opacity) {
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

}  // namespace

// The service is held by reference and must outlive the footer.
VersionFooterWidget::VersionFooterWidget(const AppUpdateService& updates, QWidget* parent)
    : QWidget(parent), updates_(updates) {
    setObjectName(QStringLiteral("versionFooter"));
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* badge = new QLabel(environmentBadge);
    badge->setObjectName(QStringLiteral("footerBadge"));
    badge->setFont(theme::fonts::badge());

    release_ = new QLabel(kioskRelease());
    release_->setObjectName(QStringLiteral("footerRelease"));
    release_->setFont(theme::fonts::footnote());

    indicator_ = new ActivityIndicator(theme::grey500, textSize);
    indicator_->setObjectName(QStringLiteral("footerIndicator"));
    statusText_ = new QLabel;
    statusText_->setObjectName(QStringLiteral("footerStatus"));
    statusText_->setFont(theme::fonts::footnote());
    status_ = new QWidget;
    auto* statusRow = new QHBoxLayout(status_);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(6);
    statusRow->addWidget(indicator_);
    statusRow->addWidget(statusText_);

    // Hidden parts take no room and no spacing, so the line stays centred.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    row->addStretch();
    row->addWidget(badge);
    row->addWidget(release_);
    row->addWidget(status_);
    row->addStretch();

    connect(&updates_, &AppUpdateService::phaseChanged, this, &VersionFooterWidget::redraw);
    // The signal reports later changes only, so the phase at construction has to be drawn here.
    redraw();
}

QString VersionFooterWidget::lineText() const {
    QStringList parts{environmentBadge, release_->text()};
    if (!statusText_->text().isEmpty()) {
        parts.append(statusText_->text());
    }
    return parts.join(QLatin1Char(' '));
}

void VersionFooterWidget::redraw() {
    const PatchStatus status = patchStatus(updates_);
    // Restarting is tested by itself, so the indicator shows in that phase whatever isBusy()
    // answers.
    const bool working = updates_.isBusy() || updates_.phase() == AppUpdatePhase::restarting;
    indicator_->setColor(faded(status.colour, 0.7));
    indicator_->setVisible(working);
    QPalette ink = statusText_->palette();
    ink.setColor(QPalette::WindowText, faded(status.colour, 0.8));
    statusText_->setPalette(ink);
    statusText_->setText(status.text);
    statusText_->setVisible(!status.text.isEmpty());
    // An empty but visible container would still cost the row its spacing of 8 and push the line
    // off centre.
    status_->setVisible(working || !status.text.isEmpty());
    // Logged last, because lineText() reads the label that was set above.
    qCInfo(lcUpdate).noquote() << QStringLiteral("Version footer: ") + lineText();
}
