#include "features/product/presentation/pages/product_list/product_list_desktop_overview_section.h"

#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "localizations_scope.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace porlu::features::product {

using namespace core;

namespace {

constexpr int kButtonWidth = 74;
constexpr int kButtonHeight = 38;

QLabel *oneLine(const QString &text, const TextStyleSpec &style, QWidget *parent, const QString &objectName)
{
    // The keyword in the scope label comes from the user: plain text.
    auto *label = makePlainLabel(text, style, parent);
    label->setObjectName(objectName);
    label->setWordWrap(false);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(0);
    return label;
}

// Cuts a one-line label to its width with an ellipsis whenever it is resized.
class ElidingLine final : public QObject
{
public:
    ElidingLine(QLabel *label, QString text)
        : QObject(label)
        , m_label(label)
        , m_text(std::move(text))
    {
        label->installEventFilter(this);
        label->setText(m_text);
        label->setToolTip(core::plainToolTip(m_text));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && event->type() == QEvent::Resize)
            m_label->setText(QFontMetrics(m_label->font()).elidedText(m_text, Qt::ElideRight, m_label->width()));
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel *m_label;
    QString m_text;
};

} // namespace

ProductListTrustPoint::ProductListTrustPoint(const QString &icon, const QString &label, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("productListTrustPoint"));
    const AppColorScheme &scheme = kitScheme(parent ? parent : this);
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 12, 0);
    row->setSpacing(6);
    row->addWidget(new IconLabel(icon, 16, scheme.primary, this));
    auto *text = makePlainLabel(
        label, themeTextStyle(parent ? parent : this, TextStyle::labelMedium, 700, scheme.onSurface), this);
    text->setObjectName(QStringLiteral("productListTrustPointLabel"));
    row->addWidget(text);
    setAccessibleName(label);
}

void ProductListTrustPoint::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const AppColorScheme &scheme = kitScheme(this);
    paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, withOpacity(scheme.primary, 0.06),
                      withOpacity(scheme.primary, 0.2), 1);
}

ProductListDesktopActionButton::ProductListDesktopActionButton(const QString &icon, const QString &label,
                                                               std::function<void()> onPressed, QWidget *parent)
    : PaintedToolButton(parent)
{
    const AppColorScheme &scheme = kitScheme(parent ? parent : this);
    setFixedSize(kButtonWidth, kButtonHeight);
    setCursor(Qt::PointingHandCursor);
    setToolTip(core::plainToolTip(label));
    setAccessibleName(label);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIcon(kitIcon(icon, scheme.primary, 18));
    setIconSize(QSize(18, 18));
    applyTextStyle(this, themeTextStyle(parent ? parent : this, TextStyle::labelLarge, 600, scheme.primary));
    // The label is scaled down until icon and label fit the button on one line.
    QFont font = this->font();
    const int room = kButtonWidth - 18 - 4 - 16;
    while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(label) > room)
        font.setPixelSize(font.pixelSize() - 1);
    setFont(font);
    setText(label);
    setBox(QColor(), scheme.primary, 8);
    setHoverFill(withOpacity(scheme.primary, 0.08));
    connect(this, &QToolButton::clicked, this, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
}

QString ProductListDesktopOverviewSection::activeScopeLabel(const std::optional<QString> &keyword,
                                                            const std::optional<QString> &category)
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    const QString trimmedKeyword = keyword ? keyword->trimmed() : QString();
    if (!trimmedKeyword.isEmpty())
        return l10n.productListSearchScope(trimmedKeyword);
    if (category && !category->trimmed().isEmpty())
        return l10n.productListCategoryProducts();
    return l10n.productListOverview();
}

QString ProductListDesktopOverviewSection::statusLine(const ProductListOverviewState &state)
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    return state.isUpdating ? l10n.productListUpdatingProducts() : l10n.productListLoadedCount(state.loadedCount);
}

ProductListDesktopOverviewSection::ProductListDesktopOverviewSection(ProductListOverviewState state,
                                                                     std::function<void()> onFilterTap, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("productListDesktopOverviewSection"));
    const QWidget *context = parent ? parent : this;
    const AppColorScheme &scheme = kitScheme(context);
    const l10n::AppLocalizations &l10n = l10n::catalogue();

    // The card first, so that every part is built inside the section.
    auto *card = new FrontstageCard(nullptr, this);
    auto *content = new QWidget(card);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    auto *scope = oneLine(QString(), themeTextStyle(context, TextStyle::titleMedium, 700, scheme.onSurface), content,
                          QStringLiteral("productListOverviewScope"));
    new ElidingLine(scope, activeScopeLabel(state.keyword, state.category));
    column->addWidget(scope);
    auto *status =
        oneLine(QString(), themeTextStyle(context, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant),
                content, QStringLiteral("productListOverviewStatus"));
    new ElidingLine(status, statusLine(state));
    column->addWidget(status);
    row->addLayout(column, 5);

    auto *points = new QWidget(content);
    points->setObjectName(QStringLiteral("productListTrustPoints"));
    auto *wrap = new QHBoxLayout(points);
    wrap->setContentsMargins(0, 0, 0, 0);
    wrap->setSpacing(8);
    wrap->addStretch(1);
    wrap->addWidget(
        new ProductListTrustPoint(QStringLiteral("payments_outlined"), l10n.productListUsdtPricing(), points));
    wrap->addWidget(new ProductListTrustPoint(QStringLiteral("local_shipping_outlined"),
                                              l10n.productListPlatformDelivery(), points));
    wrap->addWidget(
        new ProductListTrustPoint(QStringLiteral("inventory_2_outlined"), l10n.productListInventoryVisible(), points));
    row->addWidget(points, 6);

    auto *filter =
        new ProductListDesktopActionButton(QStringLiteral("tune"), l10n.filter(), std::move(onFilterTap), content);
    filter->setObjectName(QStringLiteral("productListOverviewFilterButton"));
    row->addWidget(filter);

    card->setChild(content);
    card->setObjectName(QStringLiteral("productListDesktopOverview"));
    card->setMargin(QMargins(16, 8, 16, 8));
    card->setPadding(QMargins(16, 12, 16, 12));
    m_surface = card;
    m_surface->setVisible(false);
}

bool ProductListDesktopOverviewSection::showsSurface() const
{
    return m_surface->isVisibleTo(this);
}

int ProductListDesktopOverviewSection::heightForWidth(int width) const
{
    if (width < kMinWidth)
        return 0;
    return m_surface->hasHeightForWidth() ? m_surface->heightForWidth(width) : m_surface->sizeHint().height();
}

QSize ProductListDesktopOverviewSection::sizeHint() const
{
    return QSize(kMinWidth, m_surface->sizeHint().height());
}

void ProductListDesktopOverviewSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= kMinWidth;
    m_surface->setVisible(wide);
    if (wide)
        m_surface->setGeometry(rect());
}

} // namespace porlu::features::product

#include "moc_product_list_desktop_overview_section.cpp"
