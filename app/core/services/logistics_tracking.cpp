/*
 * Turns a carrier and a tracking number into a web page to open, and into a hint for the user. The
 * public methods first resolve the carrier through convertToOrderShippingCompanyEnum, so an enum
 * value and its wire text behave alike from there on. buildTrackingUrl then joins the configured
 * host with a carrier-specific path, and queryTracking hands the result to the launcher. The set
 * in isSupported decides which carriers get a page, while getTrackingHint words what the user will
 * find there, so a change to one usually needs a look at the others.
 */
#include "core/services/logistics_tracking.h"

#include "core/async/attempt.h"
#include "core/services/url_launcher.h"
#include "core/utils/logger_config.h"
#include "porlu/config/service_settings.h"

namespace porlu::core {

namespace {

using Carrier = OrderShippingCompanyEnum;

// The wire texts in the order the resolution tries them.
const QStringList &wireTexts()
{
    static const QStringList texts{QStringLiteral("BLACK_CAT"),
                                   QStringLiteral("HCT"),
                                   QStringLiteral("KERRY"),
                                   QStringLiteral("SF_EXPRESS"),
                                   QStringLiteral("HOME_DELIVERY_EXPRESS"),
                                   QStringLiteral("TAIWAN_HOME_DELIVERY"),
                                   QStringLiteral("PLATFORM_DELIVERY"),
                                   QStringLiteral("SEVEN_ELEVEN"),
                                   QStringLiteral("FAMILY_MART"),
                                   QStringLiteral("HILIFE"),
                                   QStringLiteral("OK_MART"),
                                   QStringLiteral("CHUNGHWA_POST"),
                                   QStringLiteral("OTHER"),
                                   QStringLiteral("unknown_default_open_api")};
    return texts;
}

// Runs parallel to wireTexts(): the position found there is used as the index here, so both lists
// need the same length and order. For example, "SEVEN_ELEVEN" is found at 7 and kMembers[7] is
// Carrier::SEVEN_ELEVEN. An entry added to only one list would shift the later carriers onto the
// wrong member.
const Carrier::Value kMembers[] = {Carrier::BLACK_CAT,
                                   Carrier::HCT,
                                   Carrier::KERRY,
                                   Carrier::SF_EXPRESS,
                                   Carrier::HOME_DELIVERY_EXPRESS,
                                   Carrier::TAIWAN_HOME_DELIVERY,
                                   Carrier::PLATFORM_DELIVERY,
                                   Carrier::SEVEN_ELEVEN,
                                   Carrier::FAMILY_MART,
                                   Carrier::HILIFE,
                                   Carrier::OK_MART,
                                   Carrier::CHUNGHWA_POST,
                                   Carrier::OTHER,
                                   Carrier::unknown_default_open_api};

// Lists the carriers that get a page; a new enum member falls to default and stays unsupported
// until it is added here.
bool isSupported(Carrier::Value value)
{
    switch (value) {
    case Carrier::BLACK_CAT:
    case Carrier::HCT:
    case Carrier::KERRY:
    case Carrier::SF_EXPRESS:
    case Carrier::CHUNGHWA_POST:
    case Carrier::SEVEN_ELEVEN:
    case Carrier::FAMILY_MART:
    case Carrier::HILIFE:
    case Carrier::OK_MART: return true;
    default: return false;
    }
}

// "https://" and the configured host, or no value when the setting is not a plain host[:port].
std::optional<QString> siteOf(Carrier::Value value)
{
    const QString host = config::ServiceSettings::carrierHost(OrderShippingCompanyEnum(value).wireText());
    if (host.isEmpty())
        return std::nullopt;
    // Rejects characters that would let the setting carry more than a host: a path, query,
    // fragment or user part. "example.com/x" gives no value, while "example.com:8443" passes.
    for (const QChar c : host)
        if (c.isSpace() || QStringView(u"/?#@\\").contains(c))
            return std::nullopt;
    const QString site = QStringLiteral("https://") + host;
    // The colon is let through above, so a malformed port such as "example.com:abc" is left for
    // this strict parse to turn down.
    const QUrl url(site, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return site;
}

} // namespace

LogisticsTrackingService::LogisticsTrackingService(IUrlLauncher &launcher)
    : m_launcher(launcher)
{}

// An enum value is returned unchanged and an empty variant gives no value. Text is trimmed but
// compared case-sensitively, so " HCT " resolves and "hct" does not.
std::optional<OrderShippingCompanyEnum> LogisticsTrackingService::convertToOrderShippingCompanyEnum(
    const CarrierValue &carrier)
{
    if (const auto *value = std::get_if<OrderShippingCompanyEnum>(&carrier))
        return *value;
    if (const auto *text = std::get_if<QString>(&carrier)) {
        const QString trimmed = text->trimmed();
        const qsizetype index = wireTexts().indexOf(trimmed);
        if (index >= 0)
            return OrderShippingCompanyEnum(kMembers[index]);
        // "HOME_DELIVERY" is not in the table but is accepted as another spelling of platform
        // delivery. It resolves, yet isTrackingSupported still answers false for it.
        if (trimmed == u"HOME_DELIVERY")
            return OrderShippingCompanyEnum(Carrier::PLATFORM_DELIVERY);
    }
    return std::nullopt;
}

bool LogisticsTrackingService::isTrackingSupported(const CarrierValue &carrier)
{
    const auto resolved = convertToOrderShippingCompanyEnum(carrier);
    return resolved && isSupported(resolved->value());
}

std::optional<QUrl> LogisticsTrackingService::buildTrackingUrl(const CarrierValue &carrier,
                                                               const QString &trackingNumber)
{
    const auto resolved = convertToOrderShippingCompanyEnum(carrier);
    // A number of blanks only is as empty as no number.
    const QString number = trackingNumber.trimmed();
    // Checked before the host is looked up, so the switch below only meets supported carriers. A
    // blank number gives no page even for carriers whose page does not contain the number.
    if (!resolved || number.isEmpty() || !isSupported(resolved->value()))
        return std::nullopt;
    const std::optional<QString> site = siteOf(resolved->value());
    if (!site)
        return std::nullopt;
    // Keeps the number from changing the structure of the address: "AB 12/3" becomes
    // "AB%2012%2F3". The characters in the second argument stay as they are, and the result is
    // plain ASCII, so fromLatin1 loses nothing.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(number, "!*'()"));
    QString text;
    // Only the first two cases put the number into the address. The others open a search page or
    // the site's root, where the user types it, which is what getTrackingHint tells them.
    switch (resolved->value()) {
    case Carrier::BLACK_CAT: text = *site + QStringLiteral("/internet/ec/bc_020001.jsp?no=") + encoded; break;
    case Carrier::SF_EXPRESS:
        text = *site + QStringLiteral("/tw/tc/dynamic_function/waybill/#search/bill-number/") + encoded;
        break;
    case Carrier::CHUNGHWA_POST: text = *site + QStringLiteral("/pstmp/search_mail.jsp"); break;
    default: text = *site + QStringLiteral("/"); break;
    }
    // The number is already percent-encoded, so the text is parsed as an encoded address.
    const QUrl url = QUrl::fromEncoded(text.toUtf8(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QCoro::Task<bool> LogisticsTrackingService::queryTracking(CarrierValue carrier, QString trackingNumber)
{
    // A local reference lets the lambda capture the launcher without capturing this.
    IUrlLauncher &launcher = m_launcher;
    const Outcome<bool> opened = attemptNow([&launcher, &carrier, &trackingNumber] {
        const std::optional<QUrl> url = buildTrackingUrl(carrier, trackingNumber);
        // No address, or a launcher that cannot open it, is an ordinary false and leaves no log
        // entry.
        if (!url || !launcher.canLaunch(*url))
            return false;
        return launcher.launch(*url);
    });
    // Tests whether the attempt completed, not whether the page opened; the bool inside may still
    // be false. Only a failed attempt goes on to the warning.
    if (opened)
        co_return *opened;
    LoggerConfig::getLogger(u"LogisticsTrackingService"_qs)
        .warning(u"Opening the tracking page failed"_qs, opened.describeForLog());
    co_return false;
}

QString LogisticsTrackingService::getTrackingHint(const CarrierValue &carrier)
{
    const auto resolved = convertToOrderShippingCompanyEnum(carrier);
    if (!resolved)
        return QStringLiteral("Unsupported logistics company");
    // Carriers with wording of their own are answered here, before the general support check.
    // PLATFORM_DELIVERY has to be among them, because isSupported is false for it and it would
    // otherwise get the "not supported" text.
    switch (resolved->value()) {
    case Carrier::PLATFORM_DELIVERY: return QStringLiteral("For platform delivery, check the delivery progress");
    case Carrier::HCT:
        return QStringLiteral("You will be redirected to HCT. Enter the tracking number on the official site");
    case Carrier::KERRY:
        return QStringLiteral("You will be redirected to Kerry TJ. Enter the tracking number on the official site");
    case Carrier::CHUNGHWA_POST:
        return QStringLiteral(
            "You will be redirected to Chunghwa Post. Enter the tracking number on the official site");
    case Carrier::SEVEN_ELEVEN:
    case Carrier::FAMILY_MART:
    case Carrier::HILIFE:
    case Carrier::OK_MART:
        return QStringLiteral("You will be redirected to the store website. Enter the tracking number there");
    default: break;
    }
    // Reached by BLACK_CAT and SF_EXPRESS, whose pages already include the number, and by the
    // unsupported carriers that have no text of their own.
    if (isSupported(resolved->value()))
        return QStringLiteral("Tap to check delivery progress");
    return QStringLiteral("Online tracking is not supported for this logistics company");
}

} // namespace porlu::core
