/*
 * Builds the panel shown when an order fails to load and handles its two buttons. The constructor
 * passes the stored message through `displayError` to decide what the user reads, but keeps the
 * unfiltered message as a member. `copyError` puts that stored message on the clipboard, so a
 * technical text replaced on screen can still be copied. Retry goes straight to the callback given
 * at construction, and the panel does not change its own state.
 */
#include "core/order/presentation/widgets/order_detail_error_content.h"

#include "core/order/presentation/widgets/order_state_body.h"

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace porlu::core {

OrderDetailErrorContent::OrderDetailErrorContent(QString message, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent)
    , m_message(std::move(message))
    , m_onRetry(std::move(onRetry))
{
    setObjectName(u"orderDetailErrorContent"_qs);
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    // An empty result means there is nothing fit to show, so the label takes the catalogue text
    // instead and is not left blank.
    const QString shown = displayError(m_message);
    auto *text =
        makePlainLabel(shown.isEmpty() ? l10n.orderDetailTemporaryLoadFailed() : shown,
                       themeTextStyle(this, TextStyle::bodyMedium, std::nullopt,
                                      scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface));
    text->setObjectName(u"orderDetailErrorText"_qs);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    QPushButton *copy = makeFilledButton(l10n.copyErrorMessage(), this, u"content_copy"_qs);
    copy->setObjectName(u"orderDetailCopyErrorButton"_qs);
    connect(copy, &QPushButton::clicked, this, &OrderDetailErrorContent::copyError);
    QPushButton *retry = makeFilledButton(l10n.walletRetry(), this, u"refresh"_qs);
    retry->setObjectName(u"orderDetailRetryButton"_qs);
    // The callback may be empty; calling an empty `std::function` would throw, so a click then
    // does nothing.
    connect(retry, &QPushButton::clicked, this, [this] {
        if (m_onRetry)
            m_onRetry();
    });
    auto *panel = new FrontstageStatePanel(u"error"_qs, l10n.orderDetailLoadFailed(),
                                           l10n.orderDetailLoadFailedDescription(), scheme.error, text, {copy, retry});
    panel->setObjectName(u"orderDetailErrorPanel"_qs);
    m_body = new OrderStateBody(panel, kOrderStatePanelMaxWidth, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);
}

QString OrderDetailErrorContent::displayError(const QString &message)
{
    // The marker search is case-sensitive and matches anywhere in the text. " Order not found "
    // comes back as "Order not found", while "ApiException: 500" comes back empty.
    const QString trimmed = message.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(u"ApiException"_qs) || trimmed.contains(u"Closure '"_qs)
        || trimmed.contains(u"Exception during deserialization"_qs))
        return QString();
    return trimmed;
}

void OrderDetailErrorContent::copyError()
{
    // The pointer turns null if this widget is destroyed while the clipboard calls run, and both
    // messages below are then skipped.
    QPointer<OrderDetailErrorContent> self(this);
    try {
        QClipboard *clipboard = QGuiApplication::clipboard();
        // A missing clipboard is thrown into the handler below, so it is reported in the same way
        // as a copy that throws.
        if (!clipboard)
            throw std::runtime_error("No clipboard");
        clipboard->setText(m_message);
    } catch (const std::exception &error) {
        if (self)
            ErrorDisplayHelper::showError(self, error, u"Copy failed"_qs);
        // Without this return the success toast would follow the failure message.
        return;
    }
    if (self)
        AppToast::success(this, l10n::catalogue().orderDetailErrorCopied());
}

} // namespace porlu::core
