// The feed's activity banners and its two recommendation rows.
#include "features/product/presentation/pages/product_list_page.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/services/url_launcher.h"
#include "core/services/user_preferences.h"
#include "core/slot_game/domain/slot_game_catalog.h"
#include "core/utils/logger_config.h"

#include "localizations_scope.h"

#include <QUrl>

namespace porlu::features::product {

using namespace core;

namespace {

const QString kBannerLogPrefix = QStringLiteral("[ProductListPage] ");

Logger &bannerLog()
{
    return LoggerConfig::getLogger(QStringLiteral("ProductListPage"));
}

} // namespace

const ProductListCarouselEntry &ProductListPage::installEntry()
{
    static const ProductListCarouselEntry entry{
        .id = QStringLiteral("install-porlumarket"),
        .type = ProductListCarouselEntryType::appInstall,
        .title = QStringLiteral("安裝 PorluMarket"),
        .subtitle = QStringLiteral("加入主畫面，快速回到市場"),
        .imageUrl = std::nullopt,
        .actionType = ProductListCarouselActionType::internalPath,
        .actionValue = QStringLiteral("/app-download"),
        .accentColor = 0xFF70B7FF,
    };
    return entry;
}

// ---- banners ----

void ProductListPage::loadProductListCarouselConfig(bool notify)
{
    m_carouselConfig = ProductListCarouselConfig::fromUserInfoJson(m_services.preferences.getUserInfoSync(false));
    if (notify)
        rebuildRows();
}

void ProductListPage::onUserPreferencesChanged()
{
    loadProductListCarouselConfig(true);
}

QList<ProductListCarouselEntry> ProductListPage::productListCarouselEntries() const
{
    QList<ProductListCarouselEntry> entries;
    if (!m_carouselConfig.configured) {
        entries.append(installEntry());
        for (const core::SlotGameModel &game : core::SlotGameCatalog::games())
            entries.append(ProductListCarouselEntry::fromGame(game));
        return entries;
    }
    if (!m_carouselConfig.shouldShow()) {
        entries.append(installEntry());
        return entries;
    }
    const bool hasInstall = std::any_of(m_carouselConfig.items.begin(), m_carouselConfig.items.end(),
                                        [](const ProductListCarouselEntry &entry) { return isPwaInstallEntry(entry); });
    if (!hasInstall)
        entries.append(installEntry());
    entries.append(m_carouselConfig.items);
    return entries;
}

QString ProductListPage::bannerSignature() const
{
    QStringList parts;
    for (const ProductListCarouselEntry &entry : productListCarouselEntries())
        parts << entry.id << entryTypeName(entry.type) << entry.title << entry.subtitle
              << entry.imageUrl.value_or(QStringLiteral("\x1f")) << QString::number(static_cast<int>(entry.actionType))
              << entry.actionValue.value_or(QStringLiteral("\x1f")) << QString::number(entry.accentColor);
    return parts.join(u'\x1e');
}

bool ProductListPage::isPwaInstallEntry(const ProductListCarouselEntry &entry)
{
    return entry.type == ProductListCarouselEntryType::appInstall
           || entry.actionType == ProductListCarouselActionType::pwaInstall || entry.id.toLower().contains(u"install")
           || normalizeCarouselActionValue(entry.actionValue) == QStringLiteral("/app-download")
           || entry.title.trimmed() == QStringLiteral("安裝 PorluMarket");
}

std::optional<QString> ProductListPage::normalizeCarouselActionValue(const std::optional<QString> &value)
{
    return normalizeActivityActionValue(value);
}

void ProductListPage::openCarouselEntry(const ProductListCarouselEntry &entry)
{
    if (!entry.isActionable())
        return;
    if (entry.actionType == ProductListCarouselActionType::pwaInstall) {
        openRoute(m_router, AppDownloadRoute(), QStringLiteral("ProductListPage open banner"));
        return;
    }
    const std::optional<QString> value = normalizeCarouselActionValue(entry.actionValue);
    if (!value)
        return;
    if (entry.actionType == ProductListCarouselActionType::externalUrl) {
        const QUrl url(*value, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != u"http" && scheme != u"https"))
            return;
        IUrlLauncher *launcher = m_services.urlLauncher;
        const Outcome<bool> launched = attemptNow([launcher, &url] { return launcher && launcher->launch(url); });
        if (!launched || !*launched)
            bannerLog().warning(QStringLiteral("Failed to open carousel external URL: ") + *value);
        return;
    }
    if (*value == u"/games") {
        if (const std::optional<core::SlotGameModel> game =
                core::SlotGameCatalog::findById(QStringLiteral("lantern_reel")))
            openGameShortcut(*game);
        return;
    }
    if (value->startsWith(u"/games/")) {
        const QString gameId = value->mid(7).section(u'?', 0, 0);
        if (const std::optional<core::SlotGameModel> game = core::SlotGameCatalog::findById(gameId)) {
            openGameShortcut(*game);
            return;
        }
    }
    openRoute(m_router, *value, QStringLiteral("ProductListPage open banner"));
}

void ProductListPage::openGameShortcut(const core::SlotGameModel &game)
{
    openRoute(m_router, SlotGameRoute(game.id), QStringLiteral("ProductListPage open game"));
}

// ---- recommendations ----

QString ProductListPage::recommendationTitle(const ProductRecommendationResult &result)
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    if (!result.fallbackUsed && result.profileConfidence.value_or(0) >= 0.2)
        return l10n.productListRecommendedForYou();
    return l10n.productListRecommendedProducts();
}

QString ProductListPage::recommendationSubtitle(const ProductRecommendationResult &result)
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    if (!result.fallbackUsed && result.profileConfidence.value_or(0) >= 0.2)
        return l10n.productListRecommendedForYouSubtitle();
    return l10n.productListRecommendedProductsSubtitle();
}

bool ProductListPage::shouldShowHomeRecommendations() const
{
    return !m_currentFilters && !m_products.isEmpty() && m_homeRecommendations
           && !m_homeRecommendations->products.isEmpty();
}

bool ProductListPage::shouldShowSearchEmptyRecommendations() const
{
    return m_currentFilters && m_products.isEmpty() && !m_pagination.isLoading && m_searchEmptyRecommendations
           && !m_searchEmptyRecommendations->products.isEmpty();
}

QCoro::Task<> ProductListPage::loadHomeRecommendations()
{
    if (m_isLoadingHomeRecommendations || m_homeRecommendations)
        co_return;
    m_isLoadingHomeRecommendations = true;
    IProductRecommendationService *service = &m_services.recommendations;
    Outcome<ProductRecommendationResult> result =
        co_await m_recommendations.guard(attempt(service->listRecommendations(QStringLiteral("HOME"), 12)));
    m_isLoadingHomeRecommendations = false;
    if (!result) {
        bannerLog().fine(kBannerLogPrefix + QStringLiteral("Failed to load home recommendations"));
        m_homeRecommendations = ProductRecommendationResult::empty();
    } else {
        m_homeRecommendations = std::move(*result);
    }
    rebuildRows();
    announceReady();
}

void ProductListPage::maybeLoadSearchEmptyRecommendations()
{
    if (m_currentFilters && m_products.isEmpty() && !m_pagination.isLoading && !m_pagination.isFetching)
        m_searchEmptyLoad.launch(loadSearchEmptyRecommendations(),
                                 QStringLiteral("ProductListPage.loadSearchEmptyRecommendations"));
}

void ProductListPage::forgetSearchEmptyRecommendations()
{
    m_searchEmptyRecommendations.reset();
    m_searchEmptyRecommendationsKey.reset();
}

QCoro::Task<> ProductListPage::loadSearchEmptyRecommendations()
{
    const ProductListCacheKey key = createCacheKey();
    if (m_searchEmptyRecommendationsKey == key
        && (m_isLoadingSearchEmptyRecommendations || m_searchEmptyRecommendations))
        co_return;
    m_isLoadingSearchEmptyRecommendations = true;
    m_searchEmptyRecommendationsKey = key;
    // Only the newest request resumes: an older one is dropped at its await.
    m_searchEmptyLoad.restart();
    IProductRecommendationService *service = &m_services.recommendations;
    Outcome<ProductRecommendationResult> result =
        co_await m_searchEmptyLoad.guard(attempt(service->listRecommendations(QStringLiteral("SEARCH_EMPTY"), 8)));
    if (!result)
        bannerLog().fine(kBannerLogPrefix + QStringLiteral("Failed to load search empty recommendations"));
    m_isLoadingSearchEmptyRecommendations = false;
    // An answer for a query that is no longer current is dropped.
    if (!(createCacheKey() == key) || !(m_searchEmptyRecommendationsKey == key))
        co_return;
    m_searchEmptyRecommendations = result ? std::move(*result) : ProductRecommendationResult::empty();
    rebuildRows();
}

} // namespace porlu::features::product
