#include "features/product/presentation/pages/product_list/product_list_sliver_app_bar.h"

#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "localizations_scope.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace porlu::features::product {

using namespace core;

namespace {

// The pill draws its own box: its button only takes the press, with no frame of its own.
class BareButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

ProductListSearchPill::ProductListSearchPill(std::function<void()> onTap, std::function<void()> onClear,
                                             QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("productSearchContainer"));
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    const AppColorScheme &scheme = kitScheme(parent ? parent : this);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *rowHost = new QWidget(this);
    rowHost->setObjectName(QStringLiteral("productSearchRow"));
    outer->addWidget(rowHost);
    auto *row = new QHBoxLayout(rowHost);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(0);

    m_button = new BareButton(rowHost);
    m_button->setObjectName(QStringLiteral("productSearchButton"));
    m_button->setFlat(true);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFixedHeight(kHeight);
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *inside = new QHBoxLayout(m_button);
    inside->setContentsMargins(8, 0, 4, 0);
    inside->setSpacing(8);
    auto *icon = new IconLabel(QStringLiteral("search"), 20, scheme.onSurfaceVariant, m_button);
    icon->setObjectName(QStringLiteral("productSearchIcon"));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(icon);
    // The keyword is the user's own text: shown plain, on one line, cut with an ellipsis.
    m_label = makePlainLabel(QString(), themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurface),
                             m_button);
    m_label->setObjectName(QStringLiteral("productSearchText"));
    QFont font = m_label->font();
    font.setPixelSize(14);
    m_label->setFont(font);
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->installEventFilter(this);
    inside->addWidget(m_label, 1);
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
    row->addWidget(m_button, 1);

    m_clear = new PaintedToolButton(rowHost);
    m_clear->setObjectName(QStringLiteral("productSearchClearButton"));
    m_clear->setFixedSize(32, 32);
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setIcon(kitIcon(QStringLiteral("close"), scheme.onSurfaceVariant, 18));
    m_clear->setIconSize(QSize(18, 18));
    m_clear->setToolTip(core::plainToolTip(l10n::catalogue().clearSearch()));
    m_clear->setAccessibleName(l10n::catalogue().clearSearch());
    connect(m_clear, &QToolButton::clicked, this, [onClear = std::move(onClear)] {
        if (onClear)
            onClear();
    });
    row->addWidget(m_clear);
    setKeyword(std::nullopt);
}

void ProductListSearchPill::setKeyword(const std::optional<QString> &keyword)
{
    m_keyword = keyword;
    const AppColorScheme &scheme = kitScheme(this);
    const bool hasKeyword = keyword && !keyword->isEmpty();
    m_text = hasKeyword ? *keyword : l10n::catalogue().searchProductsById();
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, hasKeyword ? scheme.onSurface : withOpacity(scheme.onSurfaceVariant, 0.7));
    m_label->setPalette(palette);
    m_clear->setVisible(hasKeyword);
    m_button->setAccessibleName(m_text);
    showText();
}

void ProductListSearchPill::showText()
{
    m_label->setText(QFontMetrics(m_label->font()).elidedText(m_text, Qt::ElideRight, qMax(0, m_label->width())));
}

bool ProductListSearchPill::eventFilter(QObject *watched, QEvent *event)
{
    // The text is cut to the width the label is given.
    if (watched == m_label && event->type() == QEvent::Resize)
        showText();
    return QWidget::eventFilter(watched, event);
}

void ProductListSearchPill::mouseReleaseEvent(QMouseEvent *event)
{
    // Anywhere on the pill opens the search page.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
        m_onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ProductListSearchPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const AppColorScheme &scheme = kitScheme(this);
    paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kHeight / 2.0,
                      scheme.surfaceContainerHighest, withOpacity(scheme.outlineVariant, 0.6), 1);
}

ProductListSliverAppBar::ProductListSliverAppBar(ProductListAppBarServices services, SearchFiltersPtr filters,
                                                 const QString &cartIconKey, std::function<void()> onSearchTap,
                                                 std::function<void()> onClearSearch, std::function<void()> onChatTap,
                                                 QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("productListAppBar"));
    setFixedHeight(kToolbarHeight);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *title = new QWidget(this);
    title->setObjectName(QStringLiteral("productListAppBarTitle"));
    outer->addWidget(title);
    auto *titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(12, 0, 8, 0);
    auto *rowHost = new QWidget(title);
    rowHost->setObjectName(QStringLiteral("productListAppBarRow"));
    titleLayout->addWidget(rowHost);
    auto *row = new QHBoxLayout(rowHost);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    m_pill = new ProductListSearchPill(std::move(onSearchTap), std::move(onClearSearch), rowHost);
    row->addWidget(m_pill, 1);
    m_favorite = new FavoriteButton(services.favorites, services.kit, rowHost);
    m_favorite->setObjectName(QStringLiteral("productListFavoriteButton"));
    row->addWidget(m_favorite);
    m_cart = new CartButton(services.preferences, services.kit, 20, std::nullopt, rowHost);
    m_cart->setObjectName(cartIconKey);
    row->addWidget(m_cart);
    m_chat = new MessageButton(services.preferences, std::move(onChatTap), rowHost);
    m_chat->setObjectName(QStringLiteral("productListChatButton"));
    row->addWidget(m_chat);
    setFilters(filters);
}

void ProductListSliverAppBar::setFilters(const SearchFiltersPtr &filters)
{
    m_pill->setKeyword(filters ? filters->keyword : std::nullopt);
}

void ProductListSliverAppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ThemeHelper::getSurfaceColor(this));
}

} // namespace porlu::features::product

#include "moc_product_list_sliver_app_bar.cpp"
