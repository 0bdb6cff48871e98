/*
 * Scripts a test server and points a kiosk at it, for the backend calls as well as the employee
 * pictures. One supervisor list feeds both the JSON reply and the tests' expectations, so the two
 * can't drift apart. The replies are set after the kiosk is built and can be replaced by a test at
 * any time.
 */
#include "time_off_scene.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {

QByteArray picturePng() {
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(QColor(0x42, 0x85, 0xF4));
    QPainter painter(&image);
    painter.setBrush(QColor(0xFF, 0xE0, 0xB2));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(32, 26), 13, 13);
    // Centred on the lower edge with a radius of 20, this ellipse starts at y = 44 and only its
    // upper half falls inside the 64 pixels.
    painter.drawEllipse(QPointF(32, 64), 24, 20);
    // Painting has to finish before the image is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

TimeOffScene::TimeOffScene() {
    Durations durations;
    durations.noticeDisplay = std::chrono::milliseconds(60000);
    // The lambda reads server_, which is declared before kiosk_ and so is built earlier and
    // destroyed later. The slash ending "pictures/" keeps that folder when a file name is resolved
    // against it.
    kiosk_ = std::make_unique<TestKiosk>(server_.baseUrl(), durations, TestKiosk::RouteOverrides{},
                                         [this](DeploymentSettings& settings) {
                                             settings.employeePictureBaseUrl =
                                                 server_.baseUrl().resolved(QUrl("pictures/"));
                                         });
    server_.replyJson(listPath, 200, QJsonArray{});
    server_.replyJson(addPath, 200, QJsonObject{{"success", true}});
    server_.replyJson(updatePath, 200, QJsonObject{{"success", true}});
    server_.replyJson(statusPath, 200, QJsonObject{{"success", true}});
    server_.replyJson(supervisorsPath, 200, supervisorsJson());
    server_.replyUnder(QStringLiteral("/pictures/"), 200, picturePng());
    // A path's own reply goes before one for its prefix, so ravi.jpg gets 404 while s-1.jpg gets
    // the PNG. The name must match the one in supervisors().
    server_.reply(QStringLiteral("/pictures/ravi.jpg"), 404, QByteArray());
}

QList<SupervisorModel> TimeOffScene::supervisors() {
    return {{"s-1", "Jane Doe", "s-1.jpg"},
            {"s-2", "Zozer Azaze", "s-2.jpg"},
            {"s-3", "Tom Smith", "s-3.jpg"},
            {"s-4", "Ravi Menon", "ravi.jpg"}};
}

QJsonArray TimeOffScene::supervisorsJson() {
    QJsonArray list;
    for (const SupervisorModel& supervisor : supervisors()) {
        list.append(supervisor.toJson());
    }
    return list;
}
