#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace porlu::core {

enum class ShareEntityType {
    product,
    store
};

// "ShareEntityType.product", "ShareEntityType.store"
QString toString(ShareEntityType type);

// The link that shares a product or a store. Outside Telegram it is the web site's preview page; inside
// the mini-app it opens the marketplace bot's mini-app, carrying the referral the session was opened with.
QString buildShareUrl(qint64 id, bool insideTelegram, std::optional<qint64> referral, ShareEntityType entity);

} // namespace porlu::core
