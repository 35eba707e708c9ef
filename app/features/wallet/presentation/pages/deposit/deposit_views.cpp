/*
 * Builds the parts of the deposit screens that show one recharge order: status texts and colours,
 * the order's details with its receiving address and QR code, and a dialog offering other amounts.
 * The address flows from the order into an elided label, the clipboard and the QR image. QR
 * encoding sits in a module loaded on first use, and a failure there leaves the picture empty
 * while the address can still be copied. The dialog is a coroutine that waits for its own closing
 * and only then reports the chosen amount.
 */
#include "features/wallet/presentation/pages/deposit/deposit_views.h"

#include "features/wallet/presentation/pages/wallet_sub_page.h"
#include "features/wallet/presentation/widgets/tether_icon.h"
#include "features/wallet/qr/qr_code_module.h"

#include "core/async/completer.h"
#include "core/services/program_module.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace porlu::features::wallet {

using namespace core;

// Any value other than the three known ones is shown as unknown, so a new server status still gets
// a text.
QString rechargeStatusText(const api::RechargeStatusEnum &status)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    switch (status.value()) {
    case api::RechargeStatusEnum::PENDING: return l.depositStatusPending();
    case api::RechargeStatusEnum::COMPLETED: return l.depositStatusCompleted();
    case api::RechargeStatusEnum::FAILED_: return l.depositStatusFailed();
    default: return l.depositStatusUnknown();
    }
}

// The widget is needed only to find its colour scheme. The cases must match those of the status
// text, so that text and colour agree.
QColor rechargeStatusColor(const api::RechargeStatusEnum &status, const QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    switch (status.value()) {
    case api::RechargeStatusEnum::PENDING: return scheme.tertiary;
    case api::RechargeStatusEnum::COMPLETED: return scheme.primary;
    case api::RechargeStatusEnum::FAILED_: return scheme.error;
    default: {
        // The scheme is constant, so the fainter tone is made on a copy.
        QColor muted = scheme.onSurface;
        muted.setAlphaF(0.7);
        return muted;
    }
    }
}

namespace {

// The one module of the process, loaded by the first QR code drawn.
core::ProgramModule &qrCodeModule()
{
    static core::ProgramModule module(QStringLiteral(PORLU_QR_CODE_MODULE_FILE),
                                      QStringLiteral(PORLU_QR_CODE_MODULE_IID));
    return module;
}

} // namespace

// Returns a null image when the text is empty, the module is not available or the encoder's result
// is not a full square; callers must accept that. The side grows with the code: 25 modules at 5
// pixels each, plus 4 quiet modules on both sides, give (25 + 8) * 5 = 165 pixels.
QImage walletQrImage(const QString &text, int moduleSize)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return {};
    core::ProgramModule &module = qrCodeModule();
    // Read before the instance is requested, because that request is the attempt itself. A failed
    // load is thus logged once and not again for every code drawn.
    const bool first = !module.wasTried();
    // The cast also gives null when the loaded object does not implement the expected interface,
    // so both failures take the same way out.
    auto *encoder = qobject_cast<IQrCodeModule *>(module.instance());
    if (!encoder) {
        if (first)
            qWarning().noquote() << "The QR code module could not be loaded:" << module.failure();
        return {};
    }
    const QrMatrix code = encoder->encode(bytes);
    // The loops below index width * width entries, so a matrix of another size must stop here. The
    // product is computed in the wider type to keep a large width from overflowing an int.
    if (code.width <= 0 || code.modules.size() != qsizetype(code.width) * code.width)
        return {};
    // The light margin lets a scanner find the edge of the code; the QR standard asks for four
    // modules.
    constexpr int kQuietModules = 4;
    const int side = (code.width + 2 * kQuietModules) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    // A new image holds uninitialised pixels, so it has to be filled; the white also forms the
    // quiet margin.
    image.fill(Qt::white);
    QPainter painter(&image);
    // With a pen, each rectangle would get an outline and grow by a pixel into its neighbours.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int y = 0; y < code.width; ++y) {
        for (int x = 0; x < code.width; ++x) {
            // Modules are stored row by row. With a width of 25, x = 3 and y = 2 read entry 2 * 25
            // + 3 = 53, drawn at 5 pixels per module at (35, 30).
            if (code.modules.at(qsizetype(y) * code.width + x))
                painter.drawRect((x + kQuietModules) * moduleSize, (y + kQuietModules) * moduleSize, moduleSize,
                                 moduleSize);
        }
    }
    return image;
}

// The caller supplies the functions for the status text and colour, so the widget does not fix the
// wording. The address is kept as a member for the copy button and stays empty when the order has
// none.
RechargeInfoWidget::RechargeInfoWidget(const api::Recharge &recharge, const QString &networkLabel,
                                       StatusText statusText, StatusColor statusColor, QWidget *parent)
    : QWidget(parent)
    , m_address(recharge.receiveAddress.value_or(QString()))
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    setObjectName(u"rechargeInfo"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(walletDivider());
    column->addWidget(walletInfoRow(l.depositOrderNumber(), recharge.id, u"depositOrderNumber"_qs, {}, this));
    column->addWidget(
        walletInfoRow(l.depositAmountLabel(), walletPlainAmount(recharge.amount), u"depositRecordAmount"_qs, {}, this));
    column->addWidget(
        walletInfoRow(l.depositCurrencyLabel(), recharge.currency, u"depositRecordCurrency"_qs, {}, this));
    column->addWidget(walletInfoRow(l.depositProtocolLabel(), networkLabel, u"depositRecordProtocol"_qs, {}, this));
    column->addWidget(walletInfoRow(l.status(), statusText(recharge.status), u"depositRecordStatus"_qs,
                                    statusColor(recharge.status, this), this));
    column->addWidget(walletDivider());
    // The address, copy button, QR code and hint appear together or not at all; without an address
    // the times follow directly after the order's rows.
    if (recharge.receiveAddress) {
        auto *addressRow = new QHBoxLayout;
        auto *address = new ElidedLabel(m_address, 1);
        address->setObjectName(u"depositReceiveAddress"_qs);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(14);
        address->setFont(mono);
        // The label cuts a long address to one line, so the tooltip carries the full text.
        address->setToolTip(core::plainToolTip(m_address));
        addressRow->addWidget(address, 1);
        auto *copy = new QToolButton;
        copy->setObjectName(u"depositCopyButton"_qs);
        copy->setIcon(kitIcon(u"content_copy"_qs, scheme.primary, 20));
        copy->setAutoRaise(true);
        copy->setToolTip(core::plainToolTip(l.depositCopyTooltip()));
        copy->setAccessibleName(l.depositCopyTooltip());
        connect(copy, &QToolButton::clicked, this, &RechargeInfoWidget::copyAddress);
        addressRow->addWidget(copy);
        column->addLayout(addressRow);

        auto *qr = core::makeTextLabel();
        qr->setObjectName(u"depositQrCode"_qs);
        // A null image gives an empty pixmap, so the label stays blank when no code could be made.
        qr->setPixmap(QPixmap::fromImage(walletQrImage(m_address, 5)));
        qr->setAlignment(Qt::AlignCenter);
        qr->setAccessibleName(m_address);
        // A painted light border stands for the shadow: an effect would repaint the code off screen.
        auto *square = new RoundedPanel(Qt::white, QColor(0, 0, 0, 40), 12);
        square->setObjectName(u"depositQrSquare"_qs);
        auto *squareLayout = new QVBoxLayout(square);
        squareLayout->setContentsMargins(12, 12, 12, 12);
        squareLayout->addWidget(qr);
        column->addSpacing(8);
        column->addWidget(square, 0, Qt::AlignHCenter);
        QLabel *hint = makePlainLabel(l.depositScanOrCopyAddress(),
                                      themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.primary));
        hint->setObjectName(u"depositScanHint"_qs);
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(true);
        column->addWidget(hint);
        column->addWidget(walletDivider());
    }
    column->addWidget(
        walletInfoRow(l.depositExpireTime(), walletTime(recharge.expireTime), u"depositExpireTime"_qs, {}, this));
    // The creation time is optional and its row is left out when missing, whereas the expiry row
    // is shown in either case.
    if (recharge.createdAt)
        column->addWidget(
            walletInfoRow(l.depositCreateTime(), walletTime(recharge.createdAt), u"depositCreateTime"_qs, {}, this));
    // Runs last, when all the rows have been added.
    fitWalletLabelColumn(this);
}

void RechargeInfoWidget::copyAddress()
{
    // Copies the stored address, not the label's text, which may be shortened on screen.
    QApplication::clipboard()->setText(m_address);
    AppToast::success(this, l10n::catalogue().depositCopiedToClipboard());
}

// The arguments are taken by value because the coroutine is suspended while the dialog is open,
// and references to the caller's objects might not last that long. The widget comes as a guarded
// pointer; if it is already gone, nothing is shown and `onSelected` is not called.
QCoro::Task<> showSuggestedAmountsDialog(QPointer<QWidget> context, QString message,
                                         std::function<void(double)> onSelected, QList<double> amounts)
{
    if (!context)
        co_return;
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(context);
    auto *dialog = new QDialog(context->window());
    dialog->setObjectName(u"depositSuggestedAmountsDialog"_qs);
    // The dialog deletes itself after closing, so nothing may use it once the wait below has
    // ended.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setMinimumWidth(360);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto *title = new QHBoxLayout;
    title->addWidget(new IconLabel(u"warning_amber"_qs, 24, scheme.error));
    title->addWidget(makePlainLabel(l.depositFailed(), themeTextStyle(dialog, TextStyle::titleMedium, 700)), 1);
    column->addLayout(title);
    auto *note = new QWidget;
    auto *noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(0, 0, 0, 0);
    noteRow->addWidget(new IconLabel(u"info_outline"_qs, 20, scheme.onErrorContainer), 0, Qt::AlignTop);
    QLabel *text =
        makePlainLabel(message, themeTextStyle(dialog, TextStyle::bodyMedium, std::nullopt, scheme.onErrorContainer));
    text->setObjectName(u"depositSuggestedMessage"_qs);
    text->setWordWrap(true);
    noteRow->addWidget(text, 1);
    column->addWidget(walletTintedBox(note, scheme.errorContainer, u"depositSuggestedNotice"_qs));
    column->addWidget(
        makePlainLabel(l.depositSelectSuggestedAmount(), themeTextStyle(dialog, TextStyle::titleSmall, 600)));
    // Holds the choice outside the dialog, shared between the tiles and the coroutine, so it can
    // still be read after the dialog is deleted. Empty means that nothing was chosen, which keeps
    // a chosen 0 distinct from a cancel.
    auto chosen = std::make_shared<std::optional<double>>();
    for (int i = 0; i < amounts.size(); ++i) {
        const double amount = amounts[i];
        auto *tile = new QPushButton;
        tile->setObjectName(u"depositSuggestedAmount_%1"_qs.arg(i));
        tile->setCursor(Qt::PointingHandCursor);
        tile->setFlat(true);
        tile->setMinimumHeight(48);
        auto *row = new QHBoxLayout(tile);
        row->setContentsMargins(12, 6, 12, 6);
        row->addWidget(new TetherIcon(24));
        QLabel *value = makePlainLabel(walletMoney(amount), themeTextStyle(dialog, TextStyle::titleMedium, 600));
        value->setObjectName(u"depositSuggestedAmountText"_qs);
        // Lets clicks on the text go to the tile beneath it.
        value->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(value, 1);
        row->addWidget(new IconLabel(u"arrow_forward_ios"_qs, 16, scheme.onSurfaceVariant));
        tile->setAccessibleName(walletMoney(amount));
        tile->setStyleSheet(u"QPushButton { border: 1px solid %1; border-radius: 8px; text-align: left; }"_qs.arg(
            scheme.outlineVariant.name()));
        // The amount is stored before the dialog is accepted, since accepting emits the signal
        // that ends the wait. Each tile captures its own copy of the amount.
        QObject::connect(tile, &QPushButton::clicked, dialog, [dialog, chosen, amount] {
            *chosen = amount;
            dialog->accept();
        });
        column->addWidget(tile);
    }
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *cancel = makeTextButton(l.cancel(), dialog);
    cancel->setObjectName(u"depositSuggestedCancel"_qs);
    // Rejecting leaves the choice empty, so cancelling ends the coroutine without a callback.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    actions->addWidget(cancel);
    column->addLayout(actions);
    Completer<bool> closed;
    QObject::connect(dialog, &QDialog::finished, dialog, [closed](int) mutable { closed.complete(true); });
    // Covers a dialog destroyed without finishing, for example along with its parent window, which
    // would otherwise leave the coroutine waiting for good. After a normal close both signals
    // arrive, so the completer is completed twice and has to accept that.
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(true); });
    // Opening returns at once, so the event loop keeps running while the coroutine waits. Both
    // signals are connected before this point and cannot be missed.
    dialog->open();
    co_await closed.value();
    // Reads only the shared choice, not the dialog. The callback runs after the dialog has closed,
    // so it may open another one.
    if (*chosen && onSelected)
        onSelected(**chosen);
}

} // namespace porlu::features::wallet

#include "moc_deposit_views.cpp"
