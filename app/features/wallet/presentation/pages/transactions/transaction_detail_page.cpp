/*
 * Fetches one transaction by the id text it is given and shows it in a card. The constructor
 * builds the app bar, draws a skeleton and starts the load; the load fills m_transaction and
 * clears m_loading, and render() then swaps the part below the bar. These two fields alone pick
 * the body, so they have to be set before render() runs. An id that is not a number sends no
 * request and ends in the same not-found body as a failed one. Both back buttons leave through
 * goBack().
 */
#include "features/wallet/presentation/pages/transactions/transaction_detail_page.h"

#include "features/wallet/presentation/utils/transaction_labels.h"
#include "features/wallet/presentation/widgets/transaction_detail_summary_card.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/route_loop_fixer.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/skeleton_loading.h"

#include "porlu/api/api/default_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::wallet {

using namespace core;

namespace {

constexpr int kDetailMaxWidth = 720;

// Centres the child with 16 around it. The child takes the width first, up to its maximum, and the
// two stretches share the rest: in a holder 1000 wide, 968 are left inside the margins, the child
// gets 720 and each side 124.
QWidget *detailCentred(QWidget *child, const QString &objectName)
{
    auto *holder = new QWidget;
    holder->setObjectName(objectName);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(16, 16, 16, 16);
    child->setMaximumWidth(kDetailMaxWidth);
    row->addStretch(0);
    row->addWidget(child, 1, Qt::AlignTop);
    row->addStretch(0);
    return holder;
}

// An id the server could be asked for: decimal digits with an optional sign, nothing else.
std::optional<qint64> detailIdNumber(const QString &text)
{
    // Empty text, letters and numbers too big for 64 bits clear ok and give nullopt. Zero and
    // negative numbers do parse, so those are left to the server to answer.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

TransactionDetailPage::TransactionDetailPage(api::DefaultApi &api, AppRouter &router, QString id, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_router(router)
    , m_id(std::move(id))
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    setObjectName(u"transactionDetailPage"_qs);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kitScheme(this).surfaceContainerLowest);
    setPalette(palette);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QToolButton *back = makeBackButton(this, l.transactionBackToList(), [this] { goBack(); }, this);
    back->setObjectName(u"transactionDetailBackToListButton"_qs);
    AppBarOptions bar;
    // The bar shows the id as it came in, before any check, so it stays readable when the load
    // finds nothing.
    bar.titles = l.transactionDetailTitle() + u" #"_qs + m_id;
    bar.leading = back;
    column->addWidget(AppBarBase::build(this, std::move(bar)));
    // render() adds the body to this column, so it has to be set before the first call below.
    m_bodyColumn = column;

    // The first frame already shows the placeholder.
    m_loading = true;
    render();
    // A QCoro task runs up to its first await right at the call, so all that loadTransaction()
    // uses has to be set up above this line.
    m_load.launch(loadTransaction(), u"TransactionDetailPage.load"_qs);
}

// Runs once, from the constructor. The result gathers in a local first, so the skeleton stays up
// until the outcome is settled.
QCoro::Task<> TransactionDetailPage::loadTransaction()
{
    m_load.begin(LoadState::loading);
    m_loading = true;
    render();
    const std::optional<qint64> id = detailIdNumber(m_id);
    std::optional<api::Transaction> loaded;
    bool failed = !id;
    if (id) {
        auto reply = co_await m_load.guard(attempt(m_api.getTransactionById(*id)));
        if (reply)
            loaded = std::move(*reply);
        else
            failed = true;
    }
    // Covers an id that did not parse as well as a failed request. The body below depends on
    // m_transaction alone, so the toast is what tells a failure from a reply without a
    // transaction.
    if (failed)
        AppToast::show(this, l10n::catalogue().transactionLoadFailed(), ToastKind::error, AppToast::kShortMs);
    m_transaction = std::move(loaded);
    m_loading = false;
    m_load.show(m_transaction ? LoadState::content : LoadState::notFound);
    render();
}

// Builds a fresh body for the current state and drops the old one. At start it runs twice, from
// the constructor and from loadTransaction(), and simply draws the skeleton again.
void TransactionDetailPage::render()
{
    QWidget *next = nullptr;
    if (m_loading)
        next = buildLoading();
    else if (!m_transaction)
        next = buildNotFound();
    else
        next = buildLoaded(*m_transaction);
    if (m_body) {
        // deleteLater() leaves the old body in the column until the event loop runs; hidden, it
        // takes no room beside the new one meanwhile.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = next;
    m_bodyColumn->addWidget(next, 1);
    next->show();
}

// Goes through detailCentred() with the same spacing of 16 as buildLoaded(), so the header and the
// card keep their place when the data arrives.
QWidget *TransactionDetailPage::buildLoading()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    auto *column = new QWidget;
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(16);
    rows->addWidget(new FrontstageStatePanel(u"receipt_long"_qs, l.transactionLoadingTitle(),
                                             l.transactionLoadingDescription(), kitScheme(this).primary));
    auto *inner = new QWidget;
    auto *card = new QVBoxLayout(inner);
    card->setSpacing(12);
    auto *top = new QHBoxLayout;
    top->addWidget(new SkeletonLoading(48, 48, 12));
    auto *bars = new QVBoxLayout;
    bars->addWidget(new SkeletonLoading(120, 14, 6));
    bars->addWidget(new SkeletonLoading(160, 12, 6));
    top->addLayout(bars, 1);
    top->addWidget(new SkeletonLoading(96, 20, 6));
    card->addLayout(top);
    for (int i = 0; i < 4; ++i) {
        auto *line = new QHBoxLayout;
        line->addWidget(new SkeletonLoading(72, 12, 6));
        line->addStretch(1);
        line->addWidget(new SkeletonLoading(120, 12, 6));
        card->addLayout(line);
    }
    auto *placeholder = new FrontstageCard(inner);
    placeholder->setPadding(QMargins(20, 20, 20, 20));
    rows->addWidget(placeholder);
    rows->addStretch(1);
    return detailCentred(column, u"transactionDetailLoadingState"_qs);
}

// Stands for each case that leaves m_transaction empty. It offers the way back but no retry, as
// the load is started only by the constructor.
QWidget *TransactionDetailPage::buildNotFound()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    QPushButton *back = makeFilledButton(l.transactionBackToList(), this, kitBackIconName());
    back->setObjectName(u"transactionDetailBackActionButton"_qs);
    connect(back, &QPushButton::clicked, this, &TransactionDetailPage::goBack);
    auto *panel =
        new FrontstageStatePanel(u"receipt_long"_qs, l.transactionNotExists(), l.transactionUnavailableDescription(),
                                 kitScheme(this).error, nullptr, {back});
    auto *holder = new QWidget;
    holder->setObjectName(u"transactionDetailEmptyState"_qs);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 16, 16, 16);
    column->addStretch(1);
    panel->setMaximumWidth(kDetailMaxWidth);
    // The alignment keeps the panel at its preferred width, at most kDetailMaxWidth, instead of
    // stretching it; the stretches above and below centre it vertically.
    column->addWidget(panel, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return holder;
}

QWidget *TransactionDetailPage::buildLoaded(const api::Transaction &transaction)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    auto *column = new QWidget;
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(16);
    auto *header =
        new FrontstageStatePanel(u"receipt_long"_qs, l.transactionDetailTitle(), l.transactionDetailDescription());
    header->setObjectName(u"transactionDetailHeaderPanel"_qs);
    rows->addWidget(header);
    // The callback reads m_transaction when it is called, not the reference passed here.
    rows->addWidget(new TransactionDetailSummaryCard(
        transaction, transactionTypeLabel(transaction.type), [this] { copyTransactionId(); }, this));
    rows->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"transactionDetailScrollView"_qs);
    // The content follows the viewport's width, which detailCentred() needs to centre it; with the
    // horizontal bar off, the page scrolls only downwards.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QWidget *content = detailCentred(column, u"transactionDetailContent"_qs);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

// Does nothing until a transaction is loaded. It copies the id from the reply and not the text in
// m_id, which may be written differently: "007" asks for 7.
void TransactionDetailPage::copyTransactionId()
{
    if (!m_transaction)
        return;
    QGuiApplication::clipboard()->setText(QString::number(m_transaction->id));
    AppToast::show(this, l10n::catalogue().transactionIdCopiedToClipboard(), ToastKind::success, 2000);
}

void TransactionDetailPage::goBack()
{
    // The router outlives this page, which the new stack replaces.
    startDetached(DetailBackNavigation::toWalletTransactions(m_router), u"TransactionDetailPage.back"_qs);
}

} // namespace porlu::features::wallet

#include "moc_transaction_detail_page.cpp"
