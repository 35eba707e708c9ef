#include "features/admin/orders/orders_tabs.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/presentation/widgets/admin_query_fields.h"
#include "features/admin/framework/presentation/widgets/admin_query_form_bar.h"
#include "features/admin/framework/presentation/widgets/admin_stat_card.h"
#include "features/admin/framework/utils/admin_list_load.h"
#include "features/admin/framework/utils/admin_number_text.h"
#include "features/admin/framework/utils/sort_helper.h"
#include "features/admin/orders/dispute_evidence_colours.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/order/domain/order_item_summary.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/plain_text_editor.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/purchase_money_formatter.h"

#include "porlu/api/api/admin_disputes_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QtMath>

namespace porlu::features::admin {

using namespace core;

namespace {

constexpr QRgb kDisputeOrange = 0xFFFF9800;
constexpr QRgb kDisputeGreen = 0xFF4CAF50;
constexpr QRgb kDisputeRed = 0xFFF44336;
constexpr QRgb kDisputeGrey = 0xFF9E9E9E;
constexpr QRgb kDisputeBlue = 0xFF2196F3;
constexpr QRgb kDisputePurple = 0xFF9C27B0;

const SortHelper::ColumnFields &disputeColumnFields()
{
    static const SortHelper::ColumnFields fields{
        {0, u"id"_qs}, {1, u"status"_qs}, {2, u"buyerId"_qs}, {3, u"sellerId"_qs}, {4, u"sellerReply"_qs}};
    return fields;
}

bool disputeAnswered(const api::Dispute &dispute)
{
    return dispute.sellerReply && !dispute.sellerReply->isEmpty();
}

std::optional<QString> disputeStatusLabel(api::DisputeStatusEnum status)
{
    const auto &l = l10n::catalogue();
    switch (status.value()) {
    case api::DisputeStatusEnum::PENDING: return l.adminDisputeStatusPending();
    case api::DisputeStatusEnum::COMPLETED: return l.adminDisputeStatusCompleted();
    case api::DisputeStatusEnum::REJECTED: return l.rejected();
    default: return std::nullopt;
    }
}

QColor disputeStatusColor(api::DisputeStatusEnum status)
{
    switch (status.value()) {
    case api::DisputeStatusEnum::PENDING: return QColor(kDisputeOrange);
    case api::DisputeStatusEnum::COMPLETED: return QColor(kDisputeGreen);
    case api::DisputeStatusEnum::REJECTED: return QColor(kDisputeRed);
    default: return QColor(kDisputeGrey);
    }
}

QString disputeFieldValue(const QString &field, const api::Dispute &dispute)
{
    if (field == u"id"_qs)
        return dispute.id;
    if (field == u"status"_qs)
        return DisputeManagementPage::statusText(dispute.status);
    if (field == u"buyerId"_qs)
        return QString::number(dispute.buyerId);
    if (field == u"sellerId"_qs)
        return QString::number(dispute.sellerId);
    if (field == u"sellerReply"_qs)
        return disputeAnswered(dispute) ? u"已回應"_qs : u"尚未回應"_qs;
    return QString();
}

QString disputeOutcomeText(const std::optional<api::DisputeOutcomeEnum> &outcome)
{
    return outcome ? outcome->wireText() : u"-"_qs;
}

QString disputeDateText(const std::optional<api::WireDateTime> &value)
{
    return value ? DateTimeFormatter::format(value, DateTimeFormatType::dateTime, u"yyyy-MM-dd HH:mm"_qs) : u"-"_qs;
}

QLabel *disputePlainLabel(const QString &text, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QLabel *disputeChip(const api::Dispute &dispute, QWidget *parent)
{
    const std::optional<QString> label = disputeStatusLabel(dispute.status);
    auto *chip = core::makeTextLabel(label.value_or(u"?"_qs), parent);
    chip->setTextFormat(Qt::PlainText);
    chip->setObjectName(u"disputeStatusChip"_qs);
    chip->setStyleSheet(u"QLabel { background: %1; color: white; border-radius: 10px; padding: 2px 8px; }"_qs.arg(
        disputeStatusColor(dispute.status).name()));
    return chip;
}

// A widget cell that also carries its text.
AdminCell disputeWidgetCell(QString text, std::function<QWidget *(QWidget *)> make)
{
    AdminCell cell = AdminCell::widget([make](QWidget *parent) -> QWidget * {
        auto *box = new QWidget(parent);
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(make(box));
        line->addStretch(1);
        return box;
    });
    cell.text = std::move(text);
    return cell;
}

AdminCell disputeStatusCell(const api::Dispute &dispute)
{
    return disputeWidgetCell(disputeStatusLabel(dispute.status).value_or(u"?"_qs),
                             [dispute](QWidget *parent) { return disputeChip(dispute, parent); });
}

// Whether the seller answered: an icon and its word, green or orange.
AdminCell sellerReplyCell(const api::Dispute &dispute)
{
    const bool answered = disputeAnswered(dispute);
    const QString text = answered ? u"已回應"_qs : u"尚未回應"_qs;
    return disputeWidgetCell(text, [answered, text](QWidget *parent) -> QWidget * {
        const QColor colour = answered ? QColor(kDisputeGreen) : QColor(kDisputeOrange);
        auto *box = new QWidget(parent);
        box->setObjectName(u"sellerReplyStatus"_qs);
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        line->addWidget(new IconLabel(answered ? u"check_circle"_qs : u"pending"_qs, 16, colour, box));
        QLabel *label = disputePlainLabel(text, box);
        label->setWordWrap(false);
        label->setStyleSheet(u"color: %1;"_qs.arg(colour.name()));
        line->addWidget(label);
        return box;
    });
}

QWidget *disputeInfoRow(const QString &label, const QString &value, QWidget *parent,
                        std::optional<QColor> colour = std::nullopt)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(disputePlainLabel(label, row));
    line->addStretch(1);
    QLabel *shown = disputePlainLabel(value, row);
    shown->setAlignment(Qt::AlignRight);
    if (colour)
        shown->setStyleSheet(u"color: %1;"_qs.arg(colour->name()));
    line->addWidget(shown);
    return row;
}

QCoro::Task<> awaitDisputeDialogClosed(QDialog *dialog)
{
    Completer<bool> closed;
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(true); });
    co_await closed.value();
}

} // namespace

std::pair<QColor, QColor> disputeNoPhotoColours(const AppColorScheme &scheme)
{
    return {scheme.onSurfaceVariant, scheme.surfaceContainerHighest};
}

// ---- judgement dialog -----------------------------------------------------------------------------------

JudgeDisputeDialog::JudgeDisputeDialog(QString disputeId, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"judgeDisputeDialog"_qs);
    setModal(true);
    const QString title = u"判定爭議責任 - "_qs + disputeId;
    setWindowTitle(title);
    setMinimumWidth(420);
    const auto &l = l10n::catalogue();
    auto *outer = new QVBoxLayout(this);
    auto *heading = disputePlainLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    outer->addWidget(heading);
    outer->addWidget(disputePlainLabel(l.pleaseChooseHowToHandle(), this));

    using Fault = api::DisputeJudgmentParamFaultTypeEnum;
    m_group = new QButtonGroup(this);
    const QList<std::tuple<Fault, QString, QString>> faults{
        {Fault::SELLER_FAULT, l.sellerRefundFull(), l.sellerFullyLiableFullRefund()},
        {Fault::BUYER_FAULT, l.sellerDeclinesRefund(), l.buyerAtFaultNoRefund()},
        {Fault::PARTIAL_FAULT, l.sellerPartialRefund(), l.bothPartiallyLiablePartialRefund()},
    };
    for (const auto &[fault, name, description] : faults) {
        auto *radio = new QRadioButton(name + u"\n"_qs + description, this);
        radio->setObjectName(u"judgeFault_"_qs + fault.wireText());
        m_group->addButton(radio, int(fault.value()));
        outer->addWidget(radio);
    }
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { chooseFault(Fault(Fault::Value(id))); });

    m_amountBox = new QWidget(this);
    auto *amountColumn = new QVBoxLayout(m_amountBox);
    amountColumn->setContentsMargins(0, 0, 0, 0);
    amountColumn->addWidget(disputePlainLabel(l.partialRefundAmount(), m_amountBox));
    m_amount = new QLineEdit(m_amountBox);
    m_amount->setObjectName(u"judgeAmount"_qs);
    m_amount->setPlaceholderText(l.enterRefundAmount());
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amountColumn->addWidget(m_amount);
    m_amountError = disputePlainLabel(l.refundAmountInvalid(), m_amountBox);
    m_amountError->setObjectName(u"judgeAmountError"_qs);
    m_amountError->setStyleSheet(u"color: %1;"_qs.arg(kitScheme(this).error.name()));
    m_amountError->hide();
    amountColumn->addWidget(m_amountError);
    m_amountBox->hide();
    outer->addWidget(m_amountBox);
    connect(m_amount, &QLineEdit::textChanged, this, &JudgeDisputeDialog::followInput);

    outer->addWidget(disputePlainLabel(l.handlingNotesOptional(), this));
    m_note = new core::PlainTextEditor(this);
    m_note->setObjectName(u"judgeNote"_qs);
    m_note->setPlaceholderText(l.enterHandlingNotes());
    // Three whole lines inside the frame and padding the theme gives a field, focused or not: a fixed 16 beside
    // the lines left room for less than two, the text's line cut through the middle.
    m_note->ensurePolished();
    const int noteMargin = qCeil(m_note->document()->documentMargin());
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 3 + 2 * noteMargin + 2 * m_note->frameWidth());
    outer->addWidget(m_note);

    m_refusal = disputePlainLabel(QString(), this);
    m_refusal->setObjectName(u"judgeRefusal"_qs);
    m_refusal->setWordWrap(true);
    m_refusal->setStyleSheet(u"color: %1;"_qs.arg(kitScheme(this).error.name()));
    m_refusal->hide();
    outer->addWidget(m_refusal);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeTextButton(u"取消"_qs, this);
    m_cancel->setObjectName(u"judgeCancel"_qs);
    m_confirm = makeFilledButton(u"確定"_qs, this);
    m_confirm->setObjectName(u"judgeConfirm"_qs);
    m_confirm->setEnabled(false);
    actions->addWidget(m_cancel);
    actions->addWidget(m_confirm);
    outer->addLayout(actions);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (!m_fault || !m_confirm->isEnabled())
            return;
        std::optional<DecimalAmount> amount;
        if (*m_fault == api::DisputeJudgmentParamFaultTypeEnum::PARTIAL_FAULT && !m_amount->text().trimmed().isEmpty())
            amount = readAdminDecimal(m_amount->text());
        m_result = JudgeDisputeResult{*m_fault, amount, m_note->toPlainText().trimmed()};
        if (!m_sendsFromPage) {
            accept();
            return;
        }
        m_refusal->hide();
        setSending(true);
        Q_EMIT judgementChosen();
    });
}

void JudgeDisputeDialog::showRefusal(const QString &text, bool amountMissing)
{
    setSending(false);
    m_refusal->setText(text);
    m_refusal->show();
    if (amountMissing) {
        m_amountError->setText(l10n::catalogue().refundAmountRequired());
        m_amountError->show();
        m_amount->setFocus(Qt::OtherFocusReason);
    }
}

void JudgeDisputeDialog::setSending(bool sending)
{
    m_sending = sending;
    followInput();
}

void JudgeDisputeDialog::chooseFault(api::DisputeJudgmentParamFaultTypeEnum type)
{
    m_fault = type;
    if (QAbstractButton *button = m_group->button(int(type.value())))
        button->setChecked(true);
    const bool partial = type == api::DisputeJudgmentParamFaultTypeEnum::PARTIAL_FAULT;
    if (!partial)
        m_amount->clear();
    m_amountBox->setVisible(partial);
    followInput();
}

void JudgeDisputeDialog::followInput()
{
    bool amountOk = true;
    if (m_fault == api::DisputeJudgmentParamFaultTypeEnum::PARTIAL_FAULT && !m_amount->text().trimmed().isEmpty()) {
        // A refund must be a finite amount above zero; an empty field leaves the amount to the server.
        const std::optional<DecimalAmount> amount = readAdminDecimal(m_amount->text());
        amountOk = amount && amount->isFinite() && amount->isPositive();
    }
    if (!amountOk)
        m_amountError->setText(l10n::catalogue().refundAmountInvalid());
    // A refusal's note on the missing amount stays until an amount is typed.
    const bool missingShown = m_amountError->isVisible()
                              && m_amountError->text() != l10n::catalogue().refundAmountInvalid()
                              && m_amount->text().trimmed().isEmpty();
    m_amountError->setVisible(!amountOk || missingShown);
    m_confirm->setEnabled(m_fault.has_value() && amountOk && !m_sending);
}

QCoro::Task<std::optional<JudgeDisputeResult>> JudgeDisputeDialog::present(QWidget *context, QString disputeId)
{
    auto *dialog = new JudgeDisputeDialog(std::move(disputeId), context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    Completer<std::optional<JudgeDisputeResult>> closed;
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [closed, dialog](int) mutable { closed.complete(dialog->judgement()); });
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(std::nullopt); });
    dialog->open();
    co_return co_await closed.value();
}

// ---- detail dialog --------------------------------------------------------------------------------------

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
        label->setStyleSheet(u"color: %1;"_qs.arg(primary.name()));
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
            shown->setStyleSheet(u"color: %1;"_qs.arg(colour->name()));
        line->addWidget(shown, 1);
        column->addLayout(line);
        if (!m_values.contains(label))
            m_values.insert(label, shown);
    };

    section(u"爭議資訊"_qs);
    addRow(u"訂單編號"_qs, dispute.id);
    addRow(u"爭議狀態"_qs, detail.dispute ? texts.statusText(detail.dispute->status) : l.transactionUnknown());
    if (detail.dispute && detail.dispute->outcome)
        addRow(u"爭議結果"_qs, texts.outcomeText(detail.dispute->outcome));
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

// ---- the page -------------------------------------------------------------------------------------------

DisputeManagementPage::DisputeManagementPage(AdminDisputesServices services, QWidget *parent,
                                             std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<api::Dispute>(parent, std::move(state))
    , m_services(services)
    , m_load(this, sharedPageState(), u"加載爭議列表失敗: "_qs)
{
    setObjectName(u"disputeManagementPage"_qs);
}

DisputeManagementPage::~DisputeManagementPage() = default;

QString DisputeManagementPage::pageTitle() const
{
    return l10n::catalogue().adminPageDisputes();
}

QString DisputeManagementPage::statusText(const std::optional<api::DisputeStatusEnum> &status)
{
    if (!status)
        return l10n::catalogue().transactionUnknown();
    return disputeStatusLabel(*status).value_or(l10n::catalogue().transactionUnknown());
}

QStringList DisputeManagementPage::statusList() const
{
    return {AdminPageState::allStatuses(), *disputeStatusLabel(api::DisputeStatusEnum::PENDING),
            *disputeStatusLabel(api::DisputeStatusEnum::COMPLETED),
            *disputeStatusLabel(api::DisputeStatusEnum::REJECTED)};
}

void DisputeManagementPage::setStatus(std::optional<api::DisputeSearchParamStatusEnum> status)
{
    m_status = status;
}

void DisputeManagementPage::setBuyerText(const QString &text)
{
    m_buyerId = readAdminInteger(text);
}

void DisputeManagementPage::setDateRange(const QDateTime &start, const QDateTime &end)
{
    m_startDate = start;
    m_endDate = end;
    rebuildSections();
}

QList<QWidget *> DisputeManagementPage::queryFormBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    auto *range = QueryFieldBuilder::buildDateRangeField(QueryDateRangeSettings{
        .label = u"創建時間"_qs,
        .startDate = m_startDate,
        .endDate = m_endDate,
        .onChanged = [this](const QDateTime &start, const QDateTime &end) { setDateRange(start, end); },
        .hintText = u"請選擇日期區間"_qs,
        .dateFormat = u"yyyy-MM-dd HH:mm:ss"_qs});
    range->setObjectName(u"disputeQueryRange"_qs);
    using S = api::DisputeSearchParamStatusEnum;
    auto *status = QueryFieldBuilder::buildStatusField(
        QueryStatusSettings<int>{.label = l.disputeStatus(),
                                 .value = m_status ? std::optional<int>(int(m_status->value())) : std::nullopt,
                                 .options = {{int(S::PENDING), u"待處理"_qs},
                                             {int(S::COMPLETED), u"已完成"_qs},
                                             {int(S::REJECTED), u"已拒絕"_qs}},
                                 .onChanged = [this](const int &value) { setStatus(S(S::Value(value))); },
                                 .hint = l.selectDisputeStatus()});
    status->setObjectName(u"disputeQueryStatus"_qs);
    auto *buyer = QueryFieldBuilder::buildTextField(QueryTextFieldSettings{
        .label = u"買家ID"_qs,
        .value = m_buyerId ? std::optional<QString>(QString::number(*m_buyerId)) : std::optional<QString>(QString()),
        .onChanged = [this](const QString &text) { setBuyerText(text); },
        .hint = l.enterBuyerId2(),
        .keyboardType = KeyboardType::number});
    buyer->setObjectName(u"disputeQueryBuyer"_qs);
    auto *bar = new QueryFormBar(
        {range, status, buyer}, [this] { onSearch(); }, [this] { onClear(); }, {}, false, parent);
    bar->setObjectName(u"disputeQueryBar"_qs);
    bar->searchButton()->setObjectName(u"disputeQuerySearch"_qs);
    bar->clearButton()->setObjectName(u"disputeQueryClear"_qs);
    return {bar};
}

qint64 DisputeManagementPage::statusCount(const QString &status) const
{
    if (status.isEmpty()) {
        if (m_statistics && m_statistics->totalDisputes)
            return *m_statistics->totalDisputes;
        return m_disputes.size();
    }
    if (m_statistics) {
        if (const qint64 *count = m_statistics->disputesByStatus.find(status))
            return *count;
    }
    qint64 rows = 0;
    for (const api::Dispute &dispute : m_disputes) {
        if (dispute.status.wireText() == status)
            ++rows;
    }
    return rows;
}

QString DisputeManagementPage::resolutionRate() const
{
    const qint64 total = statusCount(QString());
    if (total == 0)
        return u"0%"_qs;
    const qint64 completed = statusCount(u"COMPLETED"_qs);
    return QString::number(double(completed) * 100.0 / double(total), 'f', 1) + u"%"_qs;
}

QList<QWidget *> DisputeManagementPage::statisticsCards(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const bool dark = kitIsDark(parent);
    const auto card = [&](const QString &name, const QString &icon, const QString &title, const QString &value,
                          QRgb colour) {
        auto *made = new AdminStatCard(AdminStatCard::Style::compact, icon, title, value, QColor(colour), dark, parent);
        made->setObjectName(name);
        return made;
    };
    return {card(u"disputeStatTotal"_qs, u"gavel"_qs, l.totalDisputes(), QString::number(statusCount(QString())),
                 kDisputeBlue),
            card(u"disputeStatPending"_qs, u"pending_actions"_qs, u"待處理"_qs,
                 QString::number(statusCount(u"PENDING"_qs)), kDisputeOrange),
            card(u"disputeStatCompleted"_qs, u"check_circle"_qs, u"已完成"_qs,
                 QString::number(statusCount(u"COMPLETED"_qs)), kDisputeGreen),
            card(u"disputeStatRejected"_qs, u"close"_qs, u"已拒絕"_qs, QString::number(statusCount(u"REJECTED"_qs)),
                 kDisputeRed),
            card(u"disputeStatRate"_qs, u"trending_up"_qs, l.resolutionRate(), resolutionRate(), kDisputePurple)};
}

QList<AdminDataTableColumn> DisputeManagementPage::columns()
{
    const QStringList labels{u"爭議ID"_qs, u"狀態"_qs, u"買家ID"_qs, u"賣家ID"_qs, u"賣家回應"_qs};
    QList<AdminDataTableColumn> columns;
    for (int at = 0; at < labels.size(); ++at) {
        columns.append(AdminDataTableColumn{.label = labels[at],
                                            .onSort =
                                                [this](int column, bool ascending) {
                                                    SortHelper::updateSort(
                                                        ascending, column, [this] { refreshView(); }, pageState());
                                                },
                                            .sortable = true,
                                            .columnIndex = at,
                                            .sortAscending = pageState().sortAscending(),
                                            .fieldKey = disputeColumnFields().value(at)});
    }
    columns.append(AdminDataTableColumn{.label = u"操作"_qs});
    return columns;
}

QList<api::Dispute> DisputeManagementPage::dataList() const
{
    return SortHelper::sortData(disputeColumnFields(), m_disputes, &disputeFieldValue, pageState());
}

QList<AdminCell> DisputeManagementPage::buildDataRowCells(const api::Dispute &dispute)
{
    return {AdminCell::plain(dispute.id),
            disputeStatusCell(dispute),
            AdminCell::plain(QString::number(dispute.buyerId)),
            AdminCell::plain(QString::number(dispute.sellerId)),
            sellerReplyCell(dispute),
            AdminCell::widget([this, dispute](QWidget *parent) { return buildActionButtons(dispute, parent); })};
}

QWidget *DisputeManagementPage::buildActionButtons(const api::Dispute &dispute, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(u"disputeActions_"_qs + dispute.id);
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(0, 0, 0, 0);
    const bool answered = disputeAnswered(dispute);
    auto *reply = new IconLabel(answered ? u"check_circle"_qs : u"pending"_qs, 18,
                                answered ? QColor(kDisputeGreen) : QColor(kDisputeOrange), bar);
    reply->setToolTip(core::plainToolTip(answered ? u"賣家已回應"_qs : u"賣家尚未回應"_qs));
    line->addWidget(reply);
    auto *details = new QToolButton(bar);
    details->setObjectName(u"disputeDetails_"_qs + dispute.id);
    details->setIcon(kitIcon(u"info_outline"_qs, parent->palette().color(QPalette::WindowText), 20));
    details->setToolTip(core::plainToolTip(u"查看詳情"_qs));
    details->setAutoRaise(true);
    connect(details, &QToolButton::clicked, this, [this, dispute] { showDisputeDetails(dispute); });
    line->addWidget(details);
    if (dispute.status == api::DisputeStatusEnum::PENDING) {
        auto *judge = new QToolButton(bar);
        judge->setObjectName(u"disputeJudge_"_qs + dispute.id);
        judge->setIcon(kitIcon(u"gavel"_qs, parent->palette().color(QPalette::WindowText), 20));
        judge->setToolTip(core::plainToolTip(l10n::catalogue().assignLiability()));
        judge->setAutoRaise(true);
        connect(judge, &QToolButton::clicked, this, [this, dispute] { handleJudgeDispute(dispute); });
        line->addWidget(judge);
    }
    return bar;
}

QWidget *DisputeManagementPage::buildCard(const api::Dispute &dispute, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"disputeCard_"_qs + dispute.id);
    styleAdminRecordCard(card);
    auto *column = new QVBoxLayout(card);
    auto *head = new QHBoxLayout;
    QLabel *title = disputePlainLabel(u"訂單: "_qs + dispute.id, card);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    head->addWidget(title, 1);
    head->addWidget(disputeChip(dispute, card));
    column->addLayout(head);
    column->addWidget(disputeInfoRow(u"爭議ID"_qs, dispute.id, card));
    column->addWidget(disputeInfoRow(u"買家ID"_qs, QString::number(dispute.buyerId), card));
    column->addWidget(disputeInfoRow(u"賣家ID"_qs, QString::number(dispute.sellerId), card));
    if (dispute.outcome)
        column->addWidget(disputeInfoRow(u"爭議結果"_qs, disputeOutcomeText(dispute.outcome), card));
    const bool answered = disputeAnswered(dispute);
    column->addWidget(disputeInfoRow(u"賣家回應"_qs, answered ? u"已回應"_qs : u"尚未回應"_qs, card,
                                     answered ? QColor(kDisputeGreen) : QColor(kDisputeOrange)));
    column->addWidget(disputeInfoRow(u"描述"_qs, dispute.description, card));
    auto *buttons = new QHBoxLayout;
    QPushButton *details = makeOutlinedButton(u"查看詳情"_qs, card, u"info_outline"_qs);
    details->setObjectName(u"disputeCardDetails_"_qs + dispute.id);
    connect(details, &QPushButton::clicked, this, [this, dispute] { showDisputeDetails(dispute); });
    buttons->addWidget(details, 1);
    if (dispute.status == api::DisputeStatusEnum::PENDING) {
        QPushButton *judge = makeFilledButton(l10n::catalogue().assignLiability(), card, u"gavel"_qs);
        judge->setObjectName(u"disputeCardJudge_"_qs + dispute.id);
        connect(judge, &QPushButton::clicked, this, [this, dispute] { handleJudgeDispute(dispute); });
        buttons->addWidget(judge, 1);
    }
    column->addLayout(buttons);
    return card;
}

api::DisputeSearchParam DisputeManagementPage::searchParam() const
{
    api::DisputeSearchParam param;
    // The dispute search counts pages from 0.
    param.page = pageState().currentPage() - 1;
    param.size = pageState().pageSize();
    if (m_startDate)
        param.startDate = api::WireDateTime::fromQDateTime(*m_startDate);
    if (m_endDate)
        param.endDate = api::WireDateTime::fromQDateTime(*m_endDate);
    param.status = m_status;
    param.buyerId = m_buyerId;
    param.sellerId = m_sellerId;
    return param;
}

void DisputeManagementPage::firstLoad()
{
    m_load.launch(loadData(), u"DisputeManagementPage.load"_qs);
    m_statisticsScope.launch(loadStatistics(), u"DisputeManagementPage.statistics"_qs);
}

QCoro::Task<> DisputeManagementPage::onRefresh()
{
    co_await loadData();
    co_await loadStatistics();
}

QCoro::Task<> DisputeManagementPage::loadData()
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    auto reply = co_await m_load.await(m_services.disputes.searchDisputes(searchParam()));
    if (!reply)
        co_return;
    m_disputes = reply->has_value() ? (*reply)->content : QList<api::Dispute>();
    pageState().updatePagination(std::nullopt, std::nullopt,
                                 reply->has_value() ? int((*reply)->totalElements.value_or(0)) : 0);
    refreshCards();
    refreshView();
}

QCoro::Task<> DisputeManagementPage::loadStatistics()
{
    if (m_statisticsLoading)
        co_return;
    m_statisticsLoading = true;
    std::optional<api::WireDateTime> start;
    std::optional<api::WireDateTime> end;
    if (m_startDate)
        start = api::WireDateTime::fromQDateTime(*m_startDate);
    if (m_endDate)
        end = api::WireDateTime::fromQDateTime(*m_endDate);
    auto outcome = co_await m_statisticsScope.guard(attempt(m_services.disputes.getDisputeStatistics(start, end)));
    m_statisticsLoading = false;
    if (!outcome) {
        AppToast::error(this, adminFailureText(u"加載統計數據失敗: "_qs, outcome.failure()));
        co_return;
    }
    m_statistics = *outcome;
    refreshCards();
}

void DisputeManagementPage::refreshCards()
{
    rebuildSections();
}

void DisputeManagementPage::onSearch()
{
    pageState().updatePagination(1);
    m_load.launch(loadData(), u"DisputeManagementPage.search"_qs);
    m_statisticsScope.launch(loadStatistics(), u"DisputeManagementPage.statistics"_qs);
}

void DisputeManagementPage::onClear()
{
    m_status.reset();
    m_buyerId.reset();
    m_sellerId.reset();
    m_startDate.reset();
    m_endDate.reset();
    rebuildSections();
    onSearch();
}

void DisputeManagementPage::showDisputeDetails(const api::Dispute &dispute)
{
    m_actions.launch(runDetails(dispute), u"DisputeManagementPage.details"_qs);
}

QCoro::Task<> DisputeManagementPage::runDetails(api::Dispute dispute)
{
    pageState().setLoading(true);
    auto outcome = co_await m_actions.guard(attempt(m_services.disputes.getDisputeDetail1(dispute.id)));
    pageState().setLoading(false);
    if (!outcome) {
        AppToast::error(this, adminFailureText(u"獲取爭議詳情失敗: "_qs, outcome.failure()));
        co_return;
    }
    if (!outcome->has_value()) {
        AppToast::error(this, u"獲取爭議詳情失敗"_qs);
        co_return;
    }
    DisputeDetailTexts texts{
        .statusText = [](const std::optional<api::DisputeStatusEnum> &status) { return statusText(status); },
        .outcomeText = &disputeOutcomeText,
        .orderStatusText =
            [](const std::optional<api::OrderStatusEnum> &status) { return status ? status->wireText() : u"未知"_qs; },
        .dateText = &disputeDateText,
        .canJudge = [](const api::Dispute &row) { return row.status == api::DisputeStatusEnum::PENDING; },
        .judge = [this](const api::Dispute &row) { handleJudgeDispute(row); },
    };
    auto *dialog = new DisputeDetailDialog(**outcome, dispute, std::move(texts), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    dialog->open();
    co_await m_actions.guard(awaitDisputeDialogClosed(dialog));
}

void DisputeManagementPage::handleJudgeDispute(const api::Dispute &dispute)
{
    m_actions.launch(runJudge(dispute), u"DisputeManagementPage.judge"_qs);
}

QCoro::Task<> DisputeManagementPage::runJudge(api::Dispute dispute)
{
    auto *dialog = new JudgeDisputeDialog(dispute.id, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setSendsFromPage(true);
    m_dialog = dialog;
    QPointer<JudgeDisputeDialog> open(dialog);
    dialog->open();
    // Each confirm sends; a refusal stays in the dialog, with what was typed, until the judgement is taken
    // or the dialog is closed.
    for (;;) {
        Completer<bool> chosen;
        const QMetaObject::Connection confirmed = QObject::connect(dialog, &JudgeDisputeDialog::judgementChosen, dialog,
                                                                   [chosen]() mutable { chosen.complete(true); });
        const QMetaObject::Connection finished =
            QObject::connect(dialog, &QDialog::finished, dialog, [chosen](int) mutable { chosen.complete(false); });
        const QMetaObject::Connection destroyed =
            QObject::connect(dialog, &QObject::destroyed, [chosen]() mutable { chosen.complete(false); });
        const bool send = co_await m_actions.guard(chosen.value());
        QObject::disconnect(confirmed);
        QObject::disconnect(finished);
        QObject::disconnect(destroyed);
        if (!send || !open || !open->judgement())
            co_return;
        const JudgeDisputeResult result = *open->judgement();
        api::DisputeJudgmentParam param;
        param.faultType = result.faultType;
        if (result.partialRefundAmount)
            param.partialRefundAmount = result.partialRefundAmount->toNumber();
        param.comment = result.comment;
        auto outcome =
            co_await m_actions.guard(attempt(m_services.disputes.judgeDispute(dispute.id, std::move(param))));
        if (!outcome) {
            if (!open)
                co_return;
            const bool amountMissing = result.faultType == api::DisputeJudgmentParamFaultTypeEnum::PARTIAL_FAULT
                                       && !result.partialRefundAmount;
            open->showRefusal(adminFailureText(u"判定爭議責任失敗: "_qs, outcome.failure()), amountMissing);
            continue;
        }
        if (open)
            open->accept();
        break;
    }
    AppToast::success(this, u"爭議責任判定成功"_qs);
    m_load.launch(loadData(), u"DisputeManagementPage.reload"_qs);
    m_statisticsScope.launch(loadStatistics(), u"DisputeManagementPage.statistics"_qs);
}

} // namespace porlu::features::admin
