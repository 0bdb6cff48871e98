#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

// The reason texts a backend reply carries, as the user reads them.

// The text form of the first element of body's "errors"; nothing when body is not an object,
// has no such element, or that element is null or blank: an empty first error says nothing,
// so the caller shows its own generic text.
std::optional<QString> firstBackendError(const QJsonValue& body);

// Why a punch was turned down, by the first rule that gives a text: the first error, then
// "message", then "messages" (null or blank ones give nothing); nothing when body names none.
std::optional<QString> punchRefusalReason(const QJsonValue& body);
