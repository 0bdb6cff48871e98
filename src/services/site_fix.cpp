/*
 * Shares one location lookup among concurrent askers: the first starts it, and the rest wait on
 * the settled signal or read the stored answer.
 */
#include "services/site_fix.h"

#include <QCoroSignal>
#include <QPointer>

#include "services/site_lookup.h"
#include "utils/log_categories.h"

SiteFix::SiteFix(LocationSource* location, QObject* parent)
    : QObject(parent), location_(location) {}

SiteFix::~SiteFix() {
    if (looking_) {
        emit settled(Failure{QStringLiteral("the site lookup was given up")});
    }
}

QCoro::Task<Outcome<QString>> SiteFix::site() {
    if (!(site_ && site_->succeeded()) && !looking_) {
        lookUp();
    }
    // The lookup may have finished without suspending; its signal has then already gone out, and
    // waiting for it would never end.
    if (!looking_) {
        // A copy: GCC 12 moves a member named in co_return out of the object.
        const Outcome<QString> known = *site_;
        co_return known;
    }
    const Outcome<QString> answer = co_await qCoro(this, &SiteFix::settled);
    co_return answer;
}

QCoro::Task<> SiteFix::lookUp() {
    looking_ = true;
    QPointer<SiteFix> self(this);
    const Outcome<QString> answer = co_await getCurrentLocation(location_, this);
    if (!self) {
        co_return;
    }
    if (!answer) {
        qCDebug(lcLocation).noquote() << QStringLiteral("Site lookup failed: ") + answer.error();
    }
    // Both members are set before the signal because waiters may ask again, or destroy this
    // object, as they resume.
    site_ = answer;
    looking_ = false;
    emit settled(answer);
}
