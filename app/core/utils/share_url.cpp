/*
 * Builds the link for sharing a product or store, either as a web preview address or as a mini-app
 * link whose start parameter packs the entity, its id and an optional referral.
 */
#include "core/utils/share_url.h"

#include "porlu/config/app_settings.h"

#ifndef PORLU_TELEGRAM_LINK_URL
// Both macros can be set by the build, but must stay string literals, as they are joined with
// other literals at compile time.
#define PORLU_TELEGRAM_LINK_URL "https://t.me"
#endif
#ifndef PORLU_TELEGRAM_BOT_USERNAME
#define PORLU_TELEGRAM_BOT_USERNAME "porlu_login_bot"
#endif

namespace porlu::core {

QString toString(ShareEntityType type)
{
    return type == ShareEntityType::product ? QStringLiteral("ShareEntityType.product")
                                            : QStringLiteral("ShareEntityType.store");
}

QString buildShareUrl(qint64 id, bool insideTelegram, std::optional<qint64> referral, ShareEntityType entity)
{
    const bool product = entity == ShareEntityType::product;
    // The referral is dropped on this path; the preview address carries the id alone.
    if (!insideTelegram) {
        return config::AppSettings::webSiteUrl()
               + (product ? QStringLiteral("/preview/products/") : QStringLiteral("/preview/store/"))
               + QString::number(id);
    }

    QString payload = (product ? QStringLiteral("product_") : QStringLiteral("seller_")) + QString::number(id);
    if (referral) {
        // The start parameter allows no "-"; a negative referral (a group chat's id) is written "m" + |r|.
        const qint64 r = *referral;
        payload += QStringLiteral("_ref_");
        // Adding one before negating keeps the smallest qint64 from overflowing. For -5 this gives
        // 4 + 1, so product 7 yields "product_7_ref_m5".
        payload += r >= 0 ? QString::number(r) : u'm' + QString::number(quint64(-(r + 1)) + 1);
    }
    return QStringLiteral(PORLU_TELEGRAM_LINK_URL "/" PORLU_TELEGRAM_BOT_USERNAME "/store?startapp=") + payload;
}

} // namespace porlu::core
