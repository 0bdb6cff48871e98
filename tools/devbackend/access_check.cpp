/*
 * Admits a request only if its Authorization header, found by name in any letter case, has the
 * bearer scheme followed by the stored token.
 */
#include "access_check.h"

namespace {

QByteArray authorizationHeader(const QHttpServerRequest& request) {
    for (const auto& [name, value] : request.headers()) {
        if (name.compare("authorization", Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

// Compares every byte whatever the first difference, so timing tells nothing about the token.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

}  // namespace

bool AccessCheck::allows(const QHttpServerRequest& request) const {
    static const QByteArray scheme("bearer ");
    const QByteArray header = authorizationHeader(request).trimmed();
    // The scheme includes its trailing space, so a word merely starting with "bearer" does not
    // match. A missing header arrives empty and is refused here.
    if (header.size() <= scheme.size() ||
        header.left(scheme.size()).compare(scheme, Qt::CaseInsensitive) != 0) {
        return false;
    }
    return sameBytes(header.mid(scheme.size()).trimmed(), token_);
}
