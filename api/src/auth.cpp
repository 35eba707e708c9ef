/*
 * Puts the bearer token into a request's headers; the coroutine form awaits nothing, and an unset
 * or empty token leaves the headers untouched.
 */
#include "porlu/api/auth.h"

namespace porlu::api {

QCoro::Task<void> HttpBearerAuth::applyToParams(QList<QueryParam> &queryParams, HeaderMap &headerParams)
{
    Q_UNUSED(queryParams);
    applyToHeaders(headerParams);
    co_return;
}

void HttpBearerAuth::applyToHeaders(HeaderMap &headerParams) const
{
    if (accessToken && !accessToken->isEmpty())
        headerParams.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *accessToken);
}

} // namespace porlu::api
