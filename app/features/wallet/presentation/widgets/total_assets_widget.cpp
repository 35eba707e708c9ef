/*
 * Builds the balance panel once and afterwards only changes its texts, its refresh state and the
 * direction of its layout. The constructor creates both halves, puts them in one box layout and
 * then runs the same two setters that callers use for later updates. A click on the refresh button
 * goes out through the stored callback, and the busy look changes only when setRefreshing is
 * called. Each resize works out the width inside the panel and decides whether the halves stand
 * side by side or stacked.
 */
#include "features/wallet/presentation/widgets/total_assets_widget.h"

#include "features/wallet/presentation/utils/wallet_figures.h"
#include "features/wallet/presentation/widgets/frontstage_wallet_panel.h"
#include "features/wallet/presentation/widgets/tether_icon.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>

namespace porlu::features::wallet {

using namespace core;

namespace {

// Used both for the panel's margins and for the inner width in resizeEvent, so the switch point
// stays right if the padding changes.
constexpr int kWalletPanelPadding = 16;

// One row of the metrics: the muted label taking the free width, the value in heavier type.
QWidget *walletMetricRow(const QString &label, QLabel *value, const QWidget *context)
{
    // The row starts without a parent and is adopted by the layout it is added to. The value label
    // in turn becomes a child of the row, while the caller keeps its pointer to change the text
    // later.
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    QLabel *caption = makePlainLabel(
        label, themeTextStyle(context, TextStyle::bodyMedium, std::nullopt, kitScheme(context).onSurfaceVariant));
    caption->setWordWrap(true);
    line->addWidget(caption, 1);
    line->addWidget(value, 0, Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

// The lightly tinted, bordered block of the metrics.
class WalletMetricsBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppColorScheme &scheme = kitScheme(this);
        painter.setPen(QPen(withOpacity(scheme.outlineVariant, 0.6), 1));
        painter.setBrush(withOpacity(scheme.primary, 0.04));
        // The outline is centred on the rectangle's edge, so half a pixel is taken off each side
        // to keep it inside the widget and on whole pixels: at a width of 100 the edge runs from
        // 0.5 to 99.5 and the line covers 0 to 1 and 99 to 100.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

} // namespace

TotalAssetsWidget::TotalAssetsWidget(const api::UserInfo &userInfo, bool isRefreshing, std::function<void()> onRefresh,
                                     QWidget *parent)
    : QWidget(parent)
    , m_onRefresh(std::move(onRefresh))
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);

    // The hero amount: badge, title and description, refresh button; the total, named, and "USDT" below.
    m_hero = new QWidget;
    m_hero->setObjectName(u"walletHeroAmount"_qs);
    auto *heroColumn = new QVBoxLayout(m_hero);
    heroColumn->setContentsMargins(0, 0, 0, 0);
    heroColumn->setSpacing(12);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    auto *badge = new RoundedPanel(withOpacity(scheme.primary, 0.12), QColor(Qt::transparent), 12);
    // A side of 44 less the margins of 8 on both sides leaves 28, exactly the size of the icon.
    badge->setFixedSize(44, 44);
    auto *badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(8, 8, 8, 8);
    auto *tether = new TetherIcon(28);
    tether->setObjectName(u"walletTetherIcon"_qs);
    badgeRow->addWidget(tether, 0, Qt::AlignCenter);
    top->addWidget(badge, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel *title = makePlainLabel(l.walletUsdtWallet(), themeTextStyle(this, TextStyle::titleMedium, 700));
    title->setObjectName(u"walletHeroTitle"_qs);
    titles->addWidget(title);
    QLabel *description =
        makePlainLabel(l.walletUsdtOnlyDescription(),
                       themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    description->setWordWrap(true);
    titles->addWidget(description);
    top->addLayout(titles, 1);
    m_refresh = new QToolButton;
    m_refresh->setObjectName(u"walletRefreshBalanceButton"_qs);
    m_refresh->setToolTip(core::plainToolTip(l.walletRefreshBalance()));
    m_refresh->setAccessibleName(l.walletRefreshBalance());
    m_refresh->setAutoRaise(true);
    m_refresh->setFixedSize(40, 40);
    m_refresh->setIconSize(QSize(22, 22));
    m_refresh->setCursor(Qt::PointingHandCursor);
    // The spinner sits in a layout inside the button, over the place of the icon. The margins of
    // 10 leave 20 of the button's 40 pixels, which is the spinner's size, so these numbers have to
    // change together.
    auto *spinnerHolder = new QHBoxLayout(m_refresh);
    spinnerHolder->setContentsMargins(10, 10, 10, 10);
    m_spinner = new ProgressSpinner(20, 2.5);
    m_spinner->setObjectName(u"walletRefreshProgress"_qs);
    m_spinner->setColor(scheme.primary);
    spinnerHolder->addWidget(m_spinner, 0, Qt::AlignCenter);
    // The flag is checked as well as the button's enabled state, so no second refresh starts while
    // one is marked as running. An empty callback is allowed and makes the click do nothing.
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        if (!m_refreshing && m_onRefresh)
            m_onRefresh();
    });
    top->addWidget(m_refresh, 0, Qt::AlignTop);
    heroColumn->addLayout(top);
    // The large figure holds the frozen amount too: named the total, it reads as available plus frozen beside it.
    QLabel *totalCaption =
        makePlainLabel(l.sellerWalletTotalBalance(),
                       themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant));
    totalCaption->setObjectName(u"walletTotalCaption"_qs);
    heroColumn->addWidget(totalCaption);
    m_total = makePlainLabel(QString(), themeTextStyle(this, TextStyle::headlineLarge, 800, scheme.primary));
    m_total->setObjectName(u"walletTotalAmount"_qs);
    m_total->setWordWrap(false);
    // The Ignored policy keeps a long total from forcing the panel wider, since the label's text
    // no longer sets a minimum width. The figure can then be cut off in a narrow panel, which is
    // why setUserInfo repeats it in the tooltip.
    m_total->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    heroColumn->addWidget(m_total);
    QLabel *unit =
        makePlainLabel(u"USDT"_qs, themeTextStyle(this, TextStyle::labelLarge, 700, scheme.onSurfaceVariant));
    unit->setObjectName(u"walletTotalUnit"_qs);
    heroColumn->addWidget(unit);

    // The metrics: available, a divider, frozen.
    m_metrics = new WalletMetricsBox;
    m_metrics->setObjectName(u"walletBalanceMetrics"_qs);
    auto *metricsColumn = new QVBoxLayout(m_metrics);
    metricsColumn->setContentsMargins(14, 12, 14, 12);
    metricsColumn->setSpacing(10);
    m_available = makePlainLabel(QString(), themeTextStyle(this, TextStyle::titleSmall, 700));
    m_available->setObjectName(u"walletAvailableAmount"_qs);
    metricsColumn->addWidget(walletMetricRow(l.withdrawCurrentBalance(), m_available, this));
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(
        u"QFrame { background: %1; border: none; }"_qs.arg(cssColor(withOpacity(scheme.outlineVariant, 0.7))));
    metricsColumn->addWidget(divider);
    m_frozen = makePlainLabel(QString(), themeTextStyle(this, TextStyle::titleSmall, 700));
    m_frozen->setObjectName(u"walletFrozenAmount"_qs);
    metricsColumn->addWidget(walletMetricRow(l.walletFrozenAmount(), m_frozen, this));

    auto *inner = new QWidget;
    m_parts = new QBoxLayout(QBoxLayout::TopToBottom, inner);
    m_parts->setContentsMargins(0, 0, 0, 0);
    m_parts->setSpacing(16);
    // Side by side, the stretch factors share the width 7 to 5: of an inner width of 736, the
    // spacing takes 16 and the other 720 split into 420 and 300, as long as no minimum width gets
    // in the way.
    m_parts->addWidget(m_hero, 7);
    m_parts->addWidget(m_metrics, 5);
    m_panel = new FrontstageWalletPanel(
        inner, QMargins(kWalletPanelPadding, kWalletPanelPadding, kWalletPanelPadding, kWalletPanelPadding));
    m_panel->setObjectName(u"walletBalanceSection"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_panel);

    // These calls come last because they write to the labels, button and spinner created above,
    // which are null until then.
    setUserInfo(userInfo);
    setRefreshing(isRefreshing);
}

// Replaces all three figures together from one set, so the total and its two parts come from the
// same user data. The refresh state is left alone; a caller that has finished loading must also
// call setRefreshing(false).
void TotalAssetsWidget::setUserInfo(const api::UserInfo &userInfo)
{
    const BuyerWalletFigures figures = buyerWalletFigures(userInfo);
    m_total->setText(figures.total);
    m_total->setToolTip(core::plainToolTip(figures.total));
    m_available->setText(figures.available);
    m_frozen->setText(figures.frozen);
}

void TotalAssetsWidget::setRefreshing(bool refreshing)
{
    m_refreshing = refreshing;
    m_refresh->setEnabled(!refreshing);
    // The icon is emptied while busy so that it does not show behind the spinner, and it is made
    // again from the current theme colour when the refresh ends.
    m_refresh->setIcon(refreshing ? QIcon() : kitIcon(u"refresh"_qs, kitScheme(this).primary, 22));
    m_spinner->setVisible(refreshing);
}

// The layout's direction is the only record of the arrangement, so there is no separate flag that
// could fall out of step with it.
bool TotalAssetsWidget::isSideBySide() const
{
    return m_parts->direction() == QBoxLayout::LeftToRight;
}

void TotalAssetsWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Both paddings come off the widget's width, since the limit applies inside the panel: 752
    // gives 720 and stands side by side, 751 gives 719 and stacks.
    followWidth(event->size().width() - 2 * kWalletPanelPadding);
}

void TotalAssetsWidget::followWidth(int innerWidth)
{
    const bool side = innerWidth >= kSideBySideWidth;
    // Most resizes do not cross the limit, and leaving here avoids a new layout for each of them.
    if (side == isSideBySide())
        return;
    m_parts->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Side by side, each half keeps its own height at the top instead of stretching to the taller
    // one. Stacked, the empty alignment lets both fill their cells again, so it has to be reset on
    // the way back.
    m_parts->setAlignment(m_hero, side ? Qt::AlignTop : Qt::Alignment());
    m_parts->setAlignment(m_metrics, side ? Qt::AlignTop : Qt::Alignment());
}

} // namespace porlu::features::wallet

#include "moc_total_assets_widget.cpp"
