/*
 * Builds the widgets the seller tool pages share: a scrolling page frame, a width-limited row, a
 * retry button and a painted dot. The frame passes its column through the same row that callers
 * can use alone, so one width limit holds for both. No state is kept here, and the frame, the row
 * and the dot start without a parent, so the caller has to place them.
 */
#include "features/seller/presentation/widgets/seller_tool_views.h"

#include "app_localizations.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_widgets.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::seller {

namespace {

class SellerDotWidget : public QWidget
{
public:
    explicit SellerDotWidget(QColor colour)
        : m_colour(colour)
    {
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawEllipse(rect());
    }

private:
    QColor m_colour;
};

} // namespace

QWidget *makeSellerDot(QColor colour)
{
    return new SellerDotWidget(colour);
}

QScrollArea *sellerToolScrollPage(QWidget *column, const QString &objectName, const QWidget *context)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    // The inner widget follows the view's width; with the horizontal bar off, a wider one could
    // not be scrolled to.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *viewport = new QWidget;
    auto *outer = new QVBoxLayout(viewport);
    outer->setContentsMargins(core::frontstageListPadding(context));
    outer->setSpacing(0);
    outer->addWidget(sellerToolCentred(column));
    // Takes up the height left over, so a short column stays at the top.
    outer->addStretch(1);
    scroll->setWidget(viewport);
    return scroll;
}

QWidget *sellerToolCentred(QWidget *content)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    content->setMaximumWidth(kSellerToolContentWidth);
    // The layout centres a widget held back by its maximum width: a row 1200 wide gives the
    // content 920 and leaves 140 on each side.
    layout->addWidget(content, 1);
    return row;
}

QPushButton *sellerToolRetryButton(QWidget *context, const QString &objectName, std::function<void()> onRetry)
{
    const QString label = l10n::catalogue().walletRetry();
    QPushButton *retry = core::makeFilledButton(label, context, QStringLiteral("refresh"));
    retry->setObjectName(objectName);
    retry->setAccessibleName(label);
    // The button is also the connection's context, so the callback goes when it does. Calling an
    // empty std::function would throw, hence the check.
    QObject::connect(retry, &QPushButton::clicked, retry, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });
    return retry;
}

QColor sellerToolTertiary(const core::AppColorScheme &scheme)
{
    return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
}

} // namespace porlu::features::seller
