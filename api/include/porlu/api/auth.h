#pragma once

#include "porlu/api/api_client.h"

#include <QCoroTask>

#include <optional>

namespace porlu::api {

// Applies credentials to a request's parameters.
class Authentication
{
public:
    virtual ~Authentication() = default;
    virtual QCoro::Task<void> applyToParams(QList<QueryParam> &queryParams, HeaderMap &headerParams) = 0;
};

class HttpBearerAuth : public Authentication
{
public:
    std::optional<QString> accessToken;

    // Sets "Authorization: Bearer <token>" when a non-empty token is held; never touches the query.
    QCoro::Task<void> applyToParams(QList<QueryParam> &queryParams, HeaderMap &headerParams) override;
    void applyToHeaders(HeaderMap &headerParams) const;
};

} // namespace porlu::api
