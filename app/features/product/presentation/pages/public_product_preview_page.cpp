/*
 * Loads one product by its id and shows one of four views: the placeholder, an error with a retry
 * button, a not-found message, or the product. loadProduct() records the outcome in m_loading,
 * m_error and m_product, and render() picks the view from those three fields alone, reports the
 * matching state to m_load and swaps the old widget tree for a new one. The part pointers such as
 * m_carousel and m_login refer into the current tree, so they are cleared before each rebuild and
 * filled again by the build methods. Clicks lead to the router, to the external registration, or
 * back into loadProduct().
 */
#include "features/product/presentation/pages/public_product_preview_page.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/carousel.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "core/utils/purchase_money_formatter.h"
#include "features/product/presentation/pages/public_product_preview/preview_widgets.h"

#include "porlu/api/api/products_api.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace porlu::features::product {

namespace {

// Runs detached from the page that starts it, so it takes its arguments by value: they live in the
// coroutine's frame and outlast the page. If the router is already gone, the task ends without
// navigating.
QCoro::Task<> replaceRoute(QPointer<core::AppRouter> router, core::PageRouteInfo route)
{
    if (router)
        co_await router->replace(std::move(route));
}

// A plain surface in one colour, for the picture area's states.
class ColourBox final : public QWidget
{
public:
    ColourBox(QColor colour, QWidget *parent = nullptr)
        : QWidget(parent)
    {
        // Auto-fill paints the palette's Window colour, so no paintEvent is needed. An unscoped
        // style sheet rule would also reach the labels and icons placed inside.
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, colour);
        setPalette(palette);
    }
};

// Builds a box with an icon above a text, centred by the stretches at both ends. The context only
// supplies the theme; the box comes back without a parent, so the caller has to hand it to an
// owner.
QWidget *iconWithText(QWidget *context, const QString &icon, int iconSize, const QString &text, int textSize,
                      int weight, qreal textOpacity, bool inCircle)
{
    const core::AppColorScheme &scheme = core::kitScheme(context);
    auto *box = new ColourBox(scheme.surfaceContainerHighest);
    auto *column = new QVBoxLayout(box);
    column->addStretch(1);
    if (inCircle) {
        // The disc is 32 larger than its icon, so the 48 icon of the no-picture state sits in a
        // disc of 80.
        auto *disc = new core::IconDisc(icon, iconSize + 32, iconSize, core::withOpacity(scheme.onSurface, 0.06),
                                        core::withOpacity(scheme.onSurface, 0.3), box);
        column->addWidget(disc, 0, Qt::AlignHCenter);
        column->addSpacing(16);
    } else {
        column->addWidget(new core::IconLabel(icon, iconSize, core::withOpacity(scheme.onSurface, 0.3), box), 0,
                          Qt::AlignHCenter);
        column->addSpacing(8);
    }
    core::TextStyleSpec style = core::themeTextStyle(context, core::TextStyle::bodyMedium, weight,
                                                     core::withOpacity(scheme.onSurface, textOpacity));
    // Replaces only the theme style's size; the weight and colour requested above stay.
    style.size = textSize;
    auto *label = core::makePlainLabel(text, style, box);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

// The picture area: the carousel filling it, the dots 20 above its bottom edge, centred.
class CarouselArea final : public QWidget
{
public:
    using QWidget::QWidget;

    // Both are set by buildImageCarousel() after construction and may be null; a product with a
    // single picture has no indicator.
    core::Carousel *carousel = nullptr;
    PreviewImageIndicator *indicator = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (carousel)
            carousel->setGeometry(rect());
        if (indicator) {
            // No layout manages the indicator, so it must be given its own size before its width
            // is used. Three dots are 48 by 8: in an area of 400 by 300 they land at x = (400 -
            // 48) / 2 = 176 and y = 300 - 20 - 8 = 272. Raising keeps them above the carousel.
            indicator->adjustSize();
            indicator->move((width() - indicator->width()) / 2, height() - 20 - indicator->height());
            indicator->raise();
        }
    }
};

} // namespace

PublicProductPreviewPage::PublicProductPreviewPage(core::AppRouter &router, qint64 productId,
                                                   PublicProductPreviewPageServices services, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_productId(productId)
    , m_services(std::move(services))
    , m_log(core::LoggerConfig::getLogger(u"PublicProductPreviewPage"_qs))
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(u"publicProductPreviewPage"_qs);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, core::ThemeHelper::getBackgroundColor(this));
    setPalette(palette);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    render();
    // QCoro tasks start at once, so loadProduct() runs up to its first suspension inside this
    // constructor, including its call to render(). The layout and the other members used there
    // have to be ready before this line.
    m_load.launch(loadProduct(), u"PublicProductPreviewPage.loadProduct"_qs);
}

PublicProductPreviewPage::~PublicProductPreviewPage() = default;

// Keeps the order of the product's pictures and any duplicates, and returns the addresses without
// surrounding spaces. An empty result makes buildProduct() show the no-picture placeholder.
QStringList PublicProductPreviewPage::displayableImageUrls(const api::Product &product)
{
    QStringList urls;
    for (const QString &address : product.imageUrls) {
        const QString trimmed = address.trimmed();
        if (trimmed.isEmpty())
            continue;
        // Only web addresses are ever requested; any other scheme counts as no picture.
        const QString scheme = QUrl(trimmed).scheme().toLower();
        // An entry such as "a.png" has an empty scheme and is dropped, while one written with
        // "HTTPS" passes and keeps its spelling.
        if (scheme == u"http" || scheme == u"https")
            urls.append(trimmed);
    }
    return urls;
}

// Serves both the first load and the retry button. Clearing the error and setting m_loading before
// render() brings the placeholder back while the request runs.
QCoro::Task<> PublicProductPreviewPage::loadProduct()
{
    m_load.begin();
    m_loading = true;
    m_error.reset();
    render();
    api::ProductsApi *products = &m_services.products;
    auto answer = co_await m_load.guard(core::attempt(products->getProductById(m_productId)));
    // A failed request arrives as an answer that tests false, so it is handled here as a value.
    // The log gets the technical description, the user a localised message.
    if (!answer) {
        m_log.severe(u"Failed to load product"_qs, answer.describeForLog());
        const auto &l = l10n::catalogue();
        m_error = l.operationFailedWithError(
            core::ErrorDisplayHelper::getErrorMessage(answer.failure(), l.failedToLoadProduct()));
        // m_product is left as it was; render() tests m_error first, so the error view wins even
        // over a product that is still held. The flag has to drop before render(), which would
        // otherwise stay on the placeholder.
        m_loading = false;
        render();
        co_return;
    }
    // The answer may still hold no product. That is not an error: m_error stays empty and render()
    // shows the not-found view.
    m_product = std::move(*answer);
    m_loading = false;
    render();
}

void PublicProductPreviewPage::navigateToLogin()
{
    core::openRoute(m_router, core::LoginRoute(), u"PublicProductPreviewPage.navigateToLogin"_qs);
}

QCoro::Task<> PublicProductPreviewPage::navigateToRegister()
{
    // Without an auth service the button does nothing. The await is the last step, so no member of
    // the page is used after the task resumes.
    if (m_services.auth)
        co_await m_services.auth->openExternalRegister();
}

// The preview can be the only page on the stack, with nothing to pop. The buyer home then takes
// its place, so the back button still leads somewhere.
void PublicProductPreviewPage::goBack()
{
    if (m_router.canPop())
        m_router.pop();
    else
        core::startDetached(replaceRoute(QPointer<core::AppRouter>(&m_router), core::UserHomeRoute()),
                            u"PublicProductPreviewPage.back"_qs);
}

// Swaps the visible view. The old one must not be deleted directly: a click on retry runs
// loadProduct() and render() at once, so this can execute while the button inside the old view is
// still emitting its signal. Hiding it first takes it out of the layout, and the new view gets the
// whole space before the deferred deletion happens.
void PublicProductPreviewPage::showView(QWidget *view)
{
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
    }
    m_view = view;
    m_layout->addWidget(m_view);
}

// Clears pointers only; the widgets belong to the view's tree and go with it. It has to run before
// the build methods, which set some of these fields and leave others null, such as m_indicator for
// a single picture.
void PublicProductPreviewPage::resetParts()
{
    m_carousel = nullptr;
    m_indicator = nullptr;
    m_noImage = nullptr;
    m_description = nullptr;
    m_signInPrompt = nullptr;
    m_back = nullptr;
    m_share = nullptr;
    m_login = nullptr;
    m_register = nullptr;
    m_retry = nullptr;
}

// The order of the tests matters: loading hides an earlier result, an error hides a product still
// held, and only then does a missing product mean not found.
void PublicProductPreviewPage::render()
{
    const auto &l = l10n::catalogue();
    if (m_loading) {
        m_load.show(core::LoadState::loading);
        // An existing placeholder is kept, so the render() in the constructor and the one at the
        // start of loadProduct() build it just once. With no view yet the cast gives null and the
        // placeholder is created.
        if (!qobject_cast<PublicProductPreviewSkeleton *>(m_view)) {
            resetParts();
            showView(new PublicProductPreviewSkeleton(this));
        }
        return;
    }
    resetParts();
    if (m_error) {
        m_load.show(core::LoadState::error);
        m_retry = core::makeFilledButton(l.retry(), this, u"refresh"_qs);
        m_retry->setObjectName(u"publicProductPreviewRetryButton"_qs);
        m_retry->setAccessibleName(l.retry());
        // The click replaces the view that contains this button; showView() defers the deletion
        // for that reason.
        connect(m_retry, &QPushButton::clicked, this,
                [this] { m_load.launch(loadProduct(), u"PublicProductPreviewPage.loadProduct"_qs); });
        auto *panel = new core::FrontstageStatePanel(u"error_outline"_qs, l.loadFailed(), *m_error,
                                                     core::kitScheme(this).error, nullptr, {m_retry});
        showView(buildStateBody(panel, u"publicProductPreviewError"_qs));
        return;
    }
    // Reached when the load ended without an error but gave no product. There is nothing to retry,
    // so the panel gets an empty list of actions.
    if (!m_product) {
        m_load.show(core::LoadState::notFound);
        auto *panel = new core::FrontstageStatePanel(u"inventory_2_outlined"_qs, l.productNotExist(),
                                                     l.productPreviewNotFoundDescription(), std::nullopt, nullptr, {});
        showView(buildStateBody(panel, u"publicProductPreviewNotFound"_qs));
        return;
    }
    m_load.show(core::LoadState::content);
    showView(buildProduct(*m_product));
}

// Centres a message panel in a page-sized scroll view. The stretches share the free height above
// and below, and a window shorter than the panel scrolls instead of squeezing it. The panel passes
// to the inner widget through the layout, and the inner widget to the scroll view.
QWidget *PublicProductPreviewPage::buildStateBody(QWidget *panel, const QString &objectName)
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    panel->setMaximumWidth(560);
    column->addWidget(panel, 0, Qt::AlignHCenter);
    column->addStretch(1);
    scroll->setWidget(inner);
    return scroll;
}

// Builds the whole content view and returns it for showView(). On the way it fills the part
// pointers, so resetParts() must have run before.
QWidget *PublicProductPreviewPage::buildProduct(const api::Product &product)
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    // Formatted once, so the price label and the share button carry the same text.
    const QString priceText = core::PurchaseMoneyFormatter::amount(product.price);

    // The pinned toolbar: the back button and the share button.
    auto *toolbar = new QWidget;
    toolbar->setObjectName(u"publicProductPreviewToolbar"_qs);
    // The scroll area reads this height back to find its collapse point, so a change here also
    // moves the moment at which the toolbar turns opaque.
    toolbar->setFixedHeight(kToolbarHeight);
    auto *toolRow = new QHBoxLayout(toolbar);
    toolRow->setContentsMargins(8, 8, 8, 8);
    m_back = new QToolButton(toolbar);
    m_back->setObjectName(u"publicProductPreviewBackButton"_qs);
    m_back->setIcon(core::kitIcon(core::kitBackIconName(), scheme.onSurface, 16));
    m_back->setIconSize(QSize(16, 16));
    m_back->setToolTip(core::plainToolTip(l.back()));
    m_back->setAccessibleName(l.back());
    m_back->setCursor(Qt::PointingHandCursor);
    m_back->setStyleSheet(u"QToolButton { background: %1; border: none; border-radius: 8px; padding: 8px; }"_qs.arg(
        core::cssColor(scheme.surfaceContainerHighest)));
    connect(m_back, &QToolButton::clicked, this, &PublicProductPreviewPage::goBack);
    toolRow->addWidget(m_back);
    toolRow->addStretch(1);
    m_share = new core::ProductShareButton(product.title, priceText, product.id, m_services.kit, toolbar);
    m_share->setObjectName(u"publicProductPreviewShareButton"_qs);
    m_share->setIconSize(QSize(16, 16));
    toolRow->addWidget(m_share);

    auto *scroll = new PreviewHeaderScrollArea(toolbar, kHeaderHeight, this);
    scroll->setObjectName(u"publicProductPreviewScroll"_qs);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(inner);
    header->setObjectName(u"publicProductPreviewHeader"_qs);
    // Must equal the height given to the scroll area above; otherwise the toolbar would change its
    // background before or after the header has passed under it.
    header->setFixedHeight(kHeaderHeight);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    const QStringList urls = displayableImageUrls(product);
    headerLayout->addWidget(urls.isEmpty() ? buildNoImagePlaceholder(header) : buildImageCarousel(urls, header));
    column->addWidget(header);

    auto *content = new QWidget(inner);
    content->setObjectName(u"publicProductPreviewContent"_qs);
    // On a wide window the row added at the end centres this capped block, while the header keeps
    // the full width.
    content->setMaximumWidth(kMaxContentWidth);
    auto *texts = new QVBoxLayout(content);
    texts->setContentsMargins(16, 16, 16, 16);
    texts->setSpacing(0);
    auto *title =
        core::makePlainLabel(product.title, core::themeTextStyle(this, core::TextStyle::headlineSmall, 700), content);
    title->setObjectName(u"publicProductPreviewTitle"_qs);
    title->setWordWrap(true);
    texts->addWidget(title);
    texts->addSpacing(8);
    auto *price = core::makePlainLabel(
        priceText, core::themeTextStyle(this, core::TextStyle::headlineMedium, 700, scheme.primary), content);
    price->setObjectName(u"publicProductPreviewPrice"_qs);
    texts->addWidget(price);
    texts->addSpacing(16);
    // An empty description drops the heading, the text and the gap below them together, and
    // m_description stays null.
    if (!product.description.isEmpty()) {
        auto *section = new QWidget(content);
        section->setObjectName(u"publicProductPreviewDescription"_qs);
        auto *sectionColumn = new QVBoxLayout(section);
        sectionColumn->setContentsMargins(0, 0, 0, 0);
        sectionColumn->setSpacing(8);
        sectionColumn->addWidget(core::makePlainLabel(
            l.productDescription(), core::themeTextStyle(this, core::TextStyle::titleMedium, 600), section));
        auto *text = core::makePlainLabel(product.description,
                                          core::themeTextStyle(this, core::TextStyle::bodyMedium, std::nullopt,
                                                               core::withOpacity(scheme.onSurface, 0.7)),
                                          section);
        text->setObjectName(u"publicProductPreviewDescriptionText"_qs);
        text->setWordWrap(true);
        sectionColumn->addWidget(text);
        texts->addWidget(section);
        texts->addSpacing(24);
        m_description = section;
    }
    m_signInPrompt = buildSignInPrompt(content);
    texts->addWidget(m_signInPrompt);
    auto *centre = new QHBoxLayout;
    centre->addWidget(content, 1);
    column->addLayout(centre);
    column->addStretch(1);
    // Qt wants the content's layout in place before setWidget(), so this comes last. The scroll
    // view then owns the content.
    scroll->setWidget(inner);
    return scroll;
}

// Fills the header with the carousel. The area only stores plain pointers to its children; its
// resizeEvent() gives them their geometry once the header's layout sizes it.
QWidget *PublicProductPreviewPage::buildImageCarousel(const QStringList &urls, QWidget *parent)
{
    auto *area = new CarouselArea(parent);
    area->setObjectName(u"publicProductPreviewImages"_qs);
    m_carousel = new core::Carousel(area);
    m_carousel->setObjectName(u"publicProductPreviewCarousel"_qs);
    QList<QWidget *> pages;
    for (const QString &url : urls)
        pages.append(buildProductImage(url));
    m_carousel->setPages(pages);
    m_carousel->setPageDuration(kTurnMs);
    area->carousel = m_carousel;
    // Only several pictures turn by themselves, loop, and carry the dots.
    if (urls.size() >= 2) {
        m_carousel->setAutoPlayInterval(kAutoPlayMs);
        // Created after setPages(), so the starting dot follows the index the carousel reports for
        // its real pages.
        m_indicator = new PreviewImageIndicator(static_cast<int>(urls.size()), m_carousel->currentIndex(), area);
        area->indicator = m_indicator;
    }
    // The handler reads m_indicator when the signal arrives instead of capturing it, so a single
    // picture, or a view whose pointers were already reset, is simply skipped.
    connect(m_carousel, &core::Carousel::currentChanged, this, [this](int index) {
        m_currentImage = index;
        if (m_indicator)
            m_indicator->setCurrent(index);
    });
    return area;
}

QWidget *PublicProductPreviewPage::buildNoImagePlaceholder(QWidget *parent)
{
    m_noImage = iconWithText(this, u"image_outlined"_qs, 48, l10n::catalogue().noImage(), 16, 500, 0.5, true);
    // iconWithText() returns a box without a parent, so it is attached here; the header's layout
    // then places it.
    m_noImage->setParent(parent);
    m_noImage->setObjectName(u"publicProductPreviewNoImage"_qs);
    return m_noImage;
}

// Prepares one carousel page. The spinner box and the failure box are both built up front and
// handed to the image, whether or not they will be shown.
QWidget *PublicProductPreviewPage::buildProductImage(const QString &url)
{
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *loading = new ColourBox(scheme.surfaceContainerHighest);
    auto *loadingLayout = new QVBoxLayout(loading);
    auto *spinner = new core::ProgressSpinner(22, 2, loading);
    spinner->setColor(scheme.primary);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    QWidget *failed =
        iconWithText(this, u"broken_image_outlined"_qs, 64, l10n::catalogue().imageLoadFailed(), 14, 400, 0.5, false);
    failed->setObjectName(u"publicProductPreviewImageFailed"_qs);
    auto *image = new core::ProductCachedImage(url, 0, 0, core::ImageFit::cover, core::ProductCachedImageSize::detail,
                                               failed, 0, loading);
    image->setObjectName(u"publicProductPreviewImage"_qs);
    return image;
}

QWidget *PublicProductPreviewPage::buildSignInPrompt(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    // A theme may leave the container colours unset, which shows as an invalid QColor; the primary
    // pair then steps in. Each colour falls back on its own.
    const QColor fill = scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary;
    const QColor ink = scheme.onPrimaryContainer.isValid() ? scheme.onPrimaryContainer : scheme.onPrimary;
    auto *box = new QFrame(parent);
    box->setObjectName(u"publicProductSignInPrompt"_qs);
    // The rule is tied to the object name because QLabel derives from QFrame: a bare QFrame
    // selector would also paint the labels inside. The name here has to match the one set above.
    box->setStyleSheet(
        u"QFrame#publicProductSignInPrompt { background: %1; border-radius: 12px; }"_qs.arg(core::cssColor(fill)));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    column->addWidget(new core::IconLabel(u"lock"_qs, 32, ink, box), 0, Qt::AlignHCenter);
    column->addSpacing(12);
    auto *title = core::makePlainLabel(l.loginForMoreProductFeatures(),
                                       core::themeTextStyle(this, core::TextStyle::titleMedium, 600, ink), box);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(8);
    auto *text = core::makePlainLabel(
        l.loginForProductActionsDescription(),
        core::themeTextStyle(this, core::TextStyle::bodyMedium, std::nullopt, core::withOpacity(ink, 0.7)), box);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addSpacing(16);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_login = core::makeOutlinedButton(l.login(), box);
    m_login->setObjectName(u"publicProductLoginButton"_qs);
    m_login->setAccessibleName(l.login());
    connect(m_login, &QPushButton::clicked, this, &PublicProductPreviewPage::navigateToLogin);
    m_register = core::makeFilledButton(l.register_(), box);
    m_register->setObjectName(u"publicProductRegisterButton"_qs);
    m_register->setAccessibleName(l.register_());
    // Uses the box's two colours the other way round, so the button stands out from the box with
    // the same contrast as the text around it.
    m_register->setStyleSheet(
        u"QPushButton { background: %1; color: %2; border-radius: 8px; padding: 12px 16px; }"_qs.arg(
            core::cssColor(ink), core::cssColor(fill)));
    // The click does not wait for the registration to open; the detached task carries on after the
    // handler returns.
    connect(m_register, &QPushButton::clicked, this,
            [this] { core::startDetached(navigateToRegister(), u"PublicProductPreviewPage.navigateToRegister"_qs); });
    // Equal stretch factors share the row's spare width evenly between the two buttons.
    buttons->addWidget(m_login, 1);
    buttons->addWidget(m_register, 1);
    column->addLayout(buttons);
    return box;
}

} // namespace porlu::features::product

#include "moc_public_product_preview_page.cpp"
