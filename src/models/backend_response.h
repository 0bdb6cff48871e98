#pragma once

#include <QJsonValue>
#include <QString>

// What every kiosk backend operation returns. data is Undefined when there is no data;
// a body that is not JSON is kept as a JSON string.
struct BackendResponse {
    int statusCode = 0;
    QString statusMessage;
    QJsonValue data = QJsonValue(QJsonValue::Undefined);
};
