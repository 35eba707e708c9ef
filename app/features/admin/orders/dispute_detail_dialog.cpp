#include "features/admin/orders/dispute_detail_dialog.h"

#include "features/admin/orders/dispute_display.h"
#include "features/admin/orders/dispute_evidence_colours.h"

#include "core/order/domain/order_item_summary.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>

namespace porlu::features::admin {

using namespace core;

std::pair<QColor, QColor> disputeNoPhotoColours(const AppColorScheme &scheme)
{
    return {scheme.onSurfaceVariant, scheme.surfaceContainerHighest};
}

DisputeDetailDialog::DisputeDetailDialog(api::DisputeQueryResult detail, api::Dispute row, DisputeDetailTexts texts,
                                         QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"disputeDetailDialog"_qs);
    setModal(true);
    if (parent && parent->window())
        setMaximumWidth(std::min(800, int(parent->window()->width() * 0.7)));
    resize(std::min(800, parent && parent->window() ? int(parent->window()->width() * 0.7) : 640), 600);
    const auto &l = l10n::catalogue();
    const api::Dispute &dispute = detail.dispute ? *detail.dispute : row;
    const QString orderId = detail.order ? detail.order->id : dispute.id;
    const QString title = u"爭議詳情 - "_qs + orderId;
    setWindowTitle(title);

    auto *outer = new QVBoxLayout(this);
    auto *titleBar = new QHBoxLayout;
    QLabel *heading = disputePlainLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    titleBar->addWidget(heading, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(u"disputeDetailCloseIcon"_qs);
    close->setIcon(kitIcon(u"close"_qs, palette().color(QPalette::WindowText), 20));
    close->setToolTip(core::plainToolTip(u"關閉"_qs));
    close->setAccessibleName(u"關閉爭議詳情"_qs);
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    titleBar->addWidget(close);
    outer->addLayout(titleBar);

    auto *scroller = new QScrollArea(this);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroller);
    auto *column = new QVBoxLayout(content);
    const QColor primary = kitScheme(this).primary;
    const auto section = [&](const QString &name) {
        QLabel *label = disputePlainLabel(name, content);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        core::setTextColour(label, primary);
        column->addWidget(label);
    };
    const auto addRow = [&](const QString &label, const QString &value, std::optional<QColor> colour = std::nullopt) {
        auto *line = new QHBoxLayout;
        QLabel *name = disputePlainLabel(label + u":"_qs, content);
        name->setFixedWidth(120);
        line->addWidget(name, 0, Qt::AlignTop);
        QLabel *shown = disputePlainLabel(value, content);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (colour)
            core::setTextColour(shown, *colour);
        line->addWidget(shown, 1);
        column->addLayout(line);
        if (!m_values.contains(label))
            m_values.insert(label, shown);
    };

    section(u"爭議資訊"_qs);
    // The same order number as the title: a dispute's id need not be its order's.
    addRow(u"訂單編號"_qs, orderId);
    addRow(u"爭議狀態"_qs, detail.dispute ? texts.statusText(detail.dispute->status) : l.transactionUnknown());
    if (detail.dispute && detail.dispute->outcome)
        addRow(u"爭議結果"_qs, texts.outcomeText(detail.dispute->outcome));
    // What the judgement refunded, beside the note that explains it.
    if (detail.order && detail.order->refundAmount)
        addRow(u"退款金額"_qs, PurchaseMoneyFormatter::amount(*detail.order->refundAmount, detail.order->currency));
    addRow(u"創建時間"_qs, texts.dateText(dispute.createdAt));
    addRow(u"更新時間"_qs, texts.dateText(dispute.updatedAt));
    if (detail.dispute && detail.dispute->resolvedAt)
        addRow(u"解決時間"_qs, texts.dateText(detail.dispute->resolvedAt));

    section(u"訂單資訊"_qs);
    if (!detail.order) {
        addRow(u"訂單資訊"_qs, u"無訂單資訊"_qs);
    } else {
        const api::Order &order = *detail.order;
        addRow(u"訂單狀態"_qs, texts.orderStatusText(order.status));
        addRow(u"商品摘要"_qs, orderItemsSummary(order, l));
        addRow(u"數量"_qs, QString::number(orderItemSummaryTotalQuantity(order)));
        addRow(u"商品金額"_qs, PurchaseMoneyFormatter::amount(orderItemsAmountUsdt(order)));
        addRow(u"運費"_qs, PurchaseMoneyFormatter::amount(order.shippingFee));
        addRow(u"訂單總額"_qs, PurchaseMoneyFormatter::amount(order.orderAmount));
        addRow(u"訂單創建時間"_qs, texts.dateText(order.createdAt));
    }

    section(u"買賣雙方資訊"_qs);
    const qint64 buyerId = detail.dispute ? detail.dispute->buyerId
                           : detail.order ? detail.order->buyerId
                                          : row.buyerId;
    const qint64 sellerId = detail.dispute ? detail.dispute->sellerId
                            : detail.order ? detail.order->sellerId
                                           : row.sellerId;
    addRow(u"買家ID"_qs, QString::number(buyerId));
    QString buyerName = u"-"_qs;
    if (detail.order && detail.order->buyerName)
        buyerName = *detail.order->buyerName;
    else if (detail.order && detail.order->buyerUsername)
        buyerName = *detail.order->buyerUsername;
    addRow(u"買家名稱"_qs, buyerName);
    addRow(u"賣家ID"_qs, QString::number(sellerId));
    addRow(u"賣家名稱"_qs, detail.order && detail.order->store ? detail.order->store->name : u"-"_qs);

    section(u"爭議詳情"_qs);
    if (detail.dispute)
        addRow(u"爭議描述"_qs, detail.dispute->description);
    if (disputeAnswered(dispute))
        addRow(u"賣家回覆"_qs, *dispute.sellerReply);
    else
        addRow(u"賣家回覆"_qs, u"尚未回應"_qs, QColor(kDisputeOrange));
    if (dispute.adminComment)
        addRow(u"管理員備註"_qs, *dispute.adminComment);

    if (detail.orderReturnRecord) {
        const api::OrderReturnRecord &record = *detail.orderReturnRecord;
        section(u"退貨記錄"_qs);
        addRow(u"退貨原因"_qs, record.reason.wireText());
        if (record.description)
            addRow(u"退貨說明"_qs, *record.description);
        addRow(u"申請時間"_qs, texts.dateText(record.requestedAt));
        if (record.processedAt)
            addRow(u"處理時間"_qs, texts.dateText(record.processedAt));
        if (record.sellerReply)
            addRow(u"賣家回復"_qs, *record.sellerReply);
    }

    section(u"證據圖片"_qs);
    QStringList images;
    if (detail.dispute) {
        for (const QString &url : detail.dispute->imageUrls) {
            // Evidence comes from the web only: no local files or other schemes.
            const QString scheme = QUrl(url.trimmed()).scheme().toLower();
            if (scheme == u"http"_qs || scheme == u"https"_qs)
                images.append(url.trimmed());
        }
    }
    if (images.isEmpty()) {
        auto *none = new QFrame(content);
        none->setObjectName(u"disputeNoImages"_qs);
        // Ink and fill from the theme: a fixed light grey under the dark theme's pale text did not read.
        const auto [ink, fill] = disputeNoPhotoColours(kitScheme(content));
        none->setStyleSheet(u"QFrame { background: %1; border-radius: 8px; }"_qs.arg(cssColor(fill)));
        auto *line = new QHBoxLayout(none);
        line->addWidget(new IconLabel(u"image_not_supported"_qs, 20, ink, none));
        QLabel *text = disputePlainLabel(u"無照片"_qs, none);
        setTextColour(text, ink);
        QFont italic = text->font();
        italic.setItalic(true);
        text->setFont(italic);
        line->addWidget(text, 1);
        column->addWidget(none);
    } else {
        auto *grid = new QWidget(content);
        grid->setObjectName(u"disputeImages"_qs);
        auto *flow = new QGridLayout(grid);
        int at = 0;
        for (const QString &url : std::as_const(images)) {
            auto *broken = new QFrame(grid);
            broken->setStyleSheet(u"QFrame { background: #E0E0E0; }"_qs);
            auto *brokenLine = new QHBoxLayout(broken);
            brokenLine->addWidget(new IconLabel(u"broken_image"_qs, 24, QColor(kDisputeGrey), broken), 0,
                                  Qt::AlignCenter);
            CachedNetworkImage::Options options;
            options.url = url;
            options.width = 100;
            options.height = 100;
            options.objectStorageHeaders = false;
            auto *image = new CachedNetworkImage(options, new QWidget, broken, grid);
            image->setFixedSize(100, 100);
            flow->addWidget(image, at / 5, at % 5);
            ++at;
        }
        column->addWidget(grid);
    }
    column->addStretch(1);
    scroller->setWidget(content);
    outer->addWidget(scroller, 1);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *closeButton = makeTextButton(u"關閉"_qs, this);
    closeButton->setObjectName(u"disputeDetailClose"_qs);
    closeButton->setAccessibleName(u"關閉爭議詳情"_qs);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(closeButton);
    if (detail.dispute && detail.dispute->status == api::DisputeStatusEnum::PENDING) {
        m_judge = makeFilledButton(l.assignLiability(), this);
        m_judge->setObjectName(u"disputeDetailJudge"_qs);
        m_judge->setAccessibleName(l.assignLiability());
        const auto judge = texts.judge;
        connect(m_judge, &QPushButton::clicked, this, [this, judge, row] {
            reject();
            if (judge)
                judge(row);
        });
        actions->addWidget(m_judge);
    }
    outer->addLayout(actions);
}

QString DisputeDetailDialog::rowValue(const QString &label) const
{
    const QLabel *value = m_values.value(label);
    return value ? value->text() : QString();
}

} // namespace porlu::features::admin

#include "moc_dispute_detail_dialog.cpp"
