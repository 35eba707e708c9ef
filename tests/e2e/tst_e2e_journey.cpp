// The buyer's journey through the real program against the sandbox marketplace running as its own
// process, step by step:
// - sign-in through the sign-in page, the home route's product feed and its second page, live events, the
//   search page with the sandbox's hot keywords, sign-out;
// - a restarted sandbox where the earlier tokens open nothing, and a session that runs out sends the program
//   back to its sign-in page;
// - the seller's store opened from a product, whose back button returns home;
// - an order cancelled from the orders tab;
// - the server's banners and recommendations on the feed, and the game banner;
// - the buyer's sign-in methods and a change of the password;
// - a quantity change and a removal in the cart;
// - a product opened from the feed;
// - a rider application and the Windows download;
// - the profile tab's store application and sign-out;
// - one order's detail, where the buyer confirms receipt;
// - a product added to the cart from its page;
// - a product's board read, one post liked and a new one written;
// - the creator subscriptions, one's product, and a seller's storefront home;
// - a product bought at once;
// - the wallet tab's figures and latest ledger rows, and a payment that the live event brings onto it;
// - a deposit created and cancelled, a withdrawal confirmed and under way, a stake applied and released;
// - a pickup address saved with a store found by the search;
// - a refund followed on its detail, and an order rated;
// - one store's cart lines checked out;
// - a delivered order's return request;
// - the buyer's chats from the feed's chat button: one pinned, and a message the seller posts arriving live;
// - a seeded conversation read from the chat list: its pictures, the preview, the older page; an order's quick
//   message sent with one click;
// - the buyer's road by clicks alone, from a feed card to a received order, in a window that keeps its size
//   and an event loop that never stalls past its budget;
// - the buyer's store application from the profile tab's seller card, which lands in the seller workspace
//   naming the new store;
// - the seller signs in to the workspace: the dashboard's counters, its pending-shipment task, the seller
//   guidelines and the seller's profile tab;
// - the seller reads the notifications (an unread one opened leaves the unread tab), the sales analysis and
//   the reviews, and replies to one;
// - the seller cancels an order from the workspace's orders tab and finds it cancelled under "All";
// - the seller ships an order from its card, finding the confirmation box through the line beside the grey
//   confirm button;
// - the seller ships an order from its detail and replies to a disputed one;
// - the seller saves and publishes a creator content, and copies the approved promo code;
// - the seller creates a product with a chosen category's defaults and a picked picture, then edits its price;
// - the seller's products tab: a keyword, an unpublish with its live event, the off-sale tab, a copy, and the
//   product page reached by clicks for a new product and for an edit.
// - the seller edits the store settings: the storefront home's row with its status, the business hours, the
//   switch off and on, and a new logo.
// - the seller's storefront home from the workspace's shortcut: the published status and its link, a product
//   list put in at the caret, "Save and preview" drawing the draft with the store's products, and the draft
//   submitted for review.
// - the seller imports a product file of 60 on the desktop workbench with a new template, tested, saved and
//   selected, converts the prices to USDT and creates the products in two batches.
// - the buyer's transaction history from the wallet tab filtered by a kind, one transaction and back to the
//   history above the wallet tab; a bet on a market from the profile's list found under "My bets"; the
//   feed's game banner to the slot notice and its back area home.
// - the buyer chats with a seller live: typing both ways, a text shown by its event, the seller's answer and read
//   mark, a picture sent as its uploaded address, and the seeded text file in the inline preview.
// - the buyer reads a notice in the message centre and marks all read, searches the help centre, files a
//   support issue, and revokes the assistant connector's grant on its guide.
#include "journey_fixture.h"
#include "porlu/api/api/default_api.h"
#include "porlu/api/api/products_api.h"
#include "porlu/api/json_parse.h"
#include "wheel_test_support.h"

#include "core/async/detached_task.h"
#include "core/error/unified_403_handler.h"
#include "core/router/routes.h"
#include "core/services/chat/quick_message_store.h"
#include "core/services/device_id_service.h"
#include "core/services/key_value_store.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/services/sse/global_event_bus.h"
#include "core/services/sse/sse_connection_monitoring.h"
#include "core/services/sse/sse_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/base_scaffold.h"
#include "core/ui_kit/code_editor.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/page_load.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/product_card.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/utils/purchase_money_formatter.h"
#include "core/widgets/shipping_selector.h"
#include "core/widgets/storefront_html_preview.h"
#include "features/address/presentation/add_address_page.h"
#include "features/auth/presentation/login_page.h"
#include "features/betting/presentation/betting_market_detail_page.h"
#include "features/betting/presentation/betting_markets_page.h"
#include "features/betting/presentation/my_bets_page.h"
#include "features/betting/presentation/place_bet_dialog.h"
#include "features/cart/presentation/pages/cart_page.h"
#include "features/cart/presentation/widgets/cart_item_card.h"
#include "features/chat/presentation/pages/chat_page.h"
#include "features/chat/presentation/pages/chat_session_list_page.h"
#include "features/chat/presentation/pages/image_preview_page.h"
#include "features/chat/presentation/state/chat_session_list_state.h"
#include "features/chat/presentation/widgets/chat/chat_image_widget.h"
#include "features/chat/presentation/widgets/chat_session_item.h"
#include "features/checkout/presentation/pages/checkout/checkout_bottom_bar.h"
#include "features/checkout/presentation/pages/checkout_page.h"
#include "features/help/presentation/chatgpt_mcp_guide_page.h"
#include "features/help/presentation/customer_issue_page.h"
#include "features/help/presentation/help_center_page.h"
#include "features/help/presentation/message_center_page.h"
#include "features/home/presentation/user_home_page.h"
#include "features/orders/presentation/order_rating_page.h"
#include "features/orders/presentation/orders_tab_page.h"
#include "features/orders/presentation/refund_detail_page.h"
#include "features/orders/presentation/refund_request_page.h"
#include "features/orders/presentation/seller_refund_review_page.h"
#include "features/orders/presentation/user_order_detail_page.h"
#include "features/orders/presentation/widgets/evidence_images.h"
#include "features/orders/presentation/widgets/order_card_widget.h"
#include "features/orders/presentation/widgets/user_order_detail/order_actions_card.h"
#include "features/product/presentation/pages/creator_subscriptions/creator_subscription_card.h"
#include "features/product/presentation/pages/creator_subscriptions_page.h"
#include "features/product/presentation/pages/product_list_page.h"
#include "features/product/presentation/pages/product_purchase_confirm_page.h"
#include "features/product/presentation/pages/product_search_page.h"
#include "features/product/presentation/pages/user_product_detail_page.h"
#include "features/product/presentation/widgets/product_board_section.h"
#include "features/product/presentation/widgets/purchase_confirm_sections.h"
#include "features/product_import/presentation/import_result_card.h"
#include "features/product_import/presentation/templates/pc_template_selector_drawer.h"
#include "features/product_import/presentation/templates/template_editor_page.h"
#include "features/product_import/presentation/templates/template_test_dialog.h"
#include "features/product_import/presentation/workbench/pc_product_table.h"
#include "features/product_import/presentation/workbench/product_import_pc_page.h"
#include "features/profile/presentation/pages/account_bindings_page.h"
#include "features/profile/presentation/pages/app_download_page.h"
#include "features/profile/presentation/pages/delivery_register_page.h"
#include "features/profile/presentation/pages/edit_profile_page.h"
#include "features/profile/presentation/pages/profile/profile_role_switch_section.h"
#include "features/profile/presentation/pages/profile_page.h"
#include "features/profile/presentation/pages/profile_widgets/profile_list_tiles.h"
#include "features/profile/presentation/pages/security_settings_page.h"
#include "features/promo/presentation/my_promo_code_page.h"
#include "features/seller/presentation/analytics/seller_analytics_page.h"
#include "features/seller/presentation/application/seller_application_page.h"
#include "features/seller/presentation/creator_contents/seller_creator_contents_page.h"
#include "features/seller/presentation/messages/seller_message_card.h"
#include "features/seller/presentation/messages/seller_message_page.h"
#include "features/seller/presentation/order_detail/seller_order_detail_page.h"
#include "features/seller/presentation/orders/seller_order_list_card.h"
#include "features/seller/presentation/orders/seller_order_management_page.h"
#include "features/seller/presentation/product/seller_product_page.h"
#include "features/seller/presentation/product_form/basic_info_section.h"
#include "features/seller/presentation/product_form/image_section.h"
#include "features/seller/presentation/product_form/product_form_controllers.h"
#include "features/seller/presentation/products/product_card.h"
#include "features/seller/presentation/products/product_options_sheet.h"
#include "features/seller/presentation/products/seller_product_management_page.h"
#include "features/seller/presentation/rating/seller_rating_page.h"
#include "features/seller/presentation/rating/seller_rating_views.h"
#include "features/seller/presentation/seller_guidelines_page.h"
#include "features/seller/presentation/seller_home_page.h"
#include "features/seller/presentation/seller_home_tab_page.h"
#include "features/slot_game/presentation/pages/slot_game_page.h"
#include "features/store/presentation/public_storefront_home_page.h"
#include "features/store/presentation/store_settings/seller_store_settings_page.h"
#include "features/store/presentation/storefront_home/seller_storefront_home_edit_page.h"
#include "features/store/presentation/storefront_home/seller_storefront_home_page.h"
#include "features/store/presentation/storefront_home/seller_storefront_home_preview_page.h"
#include "features/store/presentation/storefront_home/storefront_home_widgets.h"
#include "features/store/presentation/user_store_page.h"
#include "features/store/presentation/user_store_view_model.h"
#include "features/store/presentation/widgets/storefront_home_platform_renderer.h"
#include "features/wallet/presentation/pages/deposit_page.h"
#include "features/wallet/presentation/pages/stake_page.h"
#include "features/wallet/presentation/pages/transactions/transaction_detail_page.h"
#include "features/wallet/presentation/pages/transactions/transaction_history_page.h"
#include "features/wallet/presentation/pages/wallet_page.h"
#include "features/wallet/presentation/pages/withdraw_page.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QtMath>

#include <cmath>
#include <memory>

using namespace porlu::core;
using porlu::api::Json;
using porlu::features::address::PickupStoreSearchDialog;
using porlu::features::auth::LoginPage;
using porlu::features::product::ProductListPage;
using porlu::features::product::ProductSearchPage;
using porlu::features::product::SearchFiltersPtr;
using porlu::features::profile::AccountBindingsPage;
using porlu::features::profile::AppDownloadMenuAction;
using porlu::features::profile::AppDownloadPage;
using porlu::features::profile::DeliveryRegisterPage;
using porlu::features::profile::ProfilePage;
using porlu::features::profile::RoleCard;
using porlu::features::profile::SecuritySettingsPage;
using porlu::test::child;
using porlu::test::currentPath;
using porlu::test::getFromSandbox;
using porlu::test::postToSandbox;
using porlu::test::runTask;
using porlu::test::ToastLog;

namespace {

// Shared by the coroutine that opens the search page and the step that waits for it. The value is
// written before done turns true, so whoever sees done may read the value. Both sides hold it
// through a shared pointer, so a step that returns early on a failed check leaves nothing dangling
// for the coroutine still waiting on the page.
struct SearchOutcome {
    bool done = false;
    QVariant value;
};

// Awaits the push, which yields the page's result only once the page is left again; the step
// therefore starts it detached and goes on to work the page. The shared pointer comes by value, so
// the coroutine's frame owns its own reference and never looks back at the caller's local
// variables.
QCoro::Task<> pushSearch(AppRouter *router, std::shared_ptr<SearchOutcome> outcome)
{
    outcome->value = co_await router->push(ProductSearchRoute());
    outcome->done = true;
}

// The longest turn of the event loop while it runs: a short timer notes the gaps between its firings, each
// charged to the phase of the walk it fell in. A gap counts the time the thread itself ran in it: under a
// loaded machine the thread also sits off its core for long stretches it never asked for (not waiting in
// a call, not even queued), and that is the machine's, not the loop's. It also notes every size the
// watched window takes.
class LoopWatch : public QObject
{
public:
    // Sets the timer up and begins noting the window's sizes at once, though no stall is measured
    // until start() is called. The window must therefore have its final size, with the resize
    // already delivered, before the watch is constructed; a resize event still pending would be
    // taken for a change during the walk.
    explicit LoopWatch(QWidget *window)
        : m_window(window)
    {
        // A coarse timer may be shifted by Qt so that several timers share one wake-up. With a
        // tick of 5 ms such a shift would show up as a gap between firings, which is the very
        // thing being measured.
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTickMs);
        // Naming the watch as the context object ends the connection when the watch is destroyed,
        // so no late firing can reach a dead object.
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        window->installEventFilter(this);
    }
    // The watched window may be destroyed before the watch. The guarded pointer is null by then
    // and there is no filter left to remove.
    ~LoopWatch() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }

    // Takes new baselines for both clocks. The wall clock has to run before the run time is read,
    // because runNs() falls back on it where the kernel gives no count. Without the fresh run-time
    // baseline the first tick would be charged with everything the thread did before the walk.
    // Stalls, phases and sizes already noted are kept, so starting again adds to them.
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_lastRunNs = runNs();
        m_timer.start();
    }
    // Ends the measuring while the figures stay readable. The stretch since the last firing is not
    // counted, so a check that matters has to let the event loop turn once more before it stops
    // the watch.
    void stop() { m_timer.stop(); }
    // Names what follows. A gap is charged whole to the name in force when the timer fires: a turn
    // of 300 ms begun under "cart" goes to "checkout" if phase("checkout") is called before the
    // loop turns again. Calling it just before the action of interest puts that action's stall
    // under the right name.
    void phase(const QString &name) { m_phase = name; }
    // Zero until a firing has been late by at least one whole millisecond of the thread's own
    // work, since only a figure above the present one replaces it.
    qint64 longestStallMs() const { return m_longest; }
    // The longest stall of each phase, in the order of the walk.
    QStringList stallsByPhase() const
    {
        // A phase gets its entry at its first firing, so the order is that in which phases were
        // first measured. One that passed without the timer firing has no line, and a name used
        // twice has a single line with the larger of its stalls.
        QStringList lines;
        for (const auto &[phase, stall] : m_phaseLongest)
            lines << u"%1: %2 ms"_qs.arg(phase).arg(stall);
        return lines;
    }
    // The phase of the single longest stall. On a tie the earlier phase keeps it, as a later stall
    // must be strictly longer to take its place.
    QString longestStallPhase() const { return m_longestPhase; }
    // Each size the window took, with the phase it took it in.
    QStringList sizesTaken() const { return m_sizes; }

protected:
    // Notes the new size and passes the event on: the base implementation returns false, so the
    // window still handles its own resize. The cast is sound only because the event's type has
    // just been checked.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Resize) {
            const QSize size = static_cast<QResizeEvent *>(event)->size();
            // Reads for example "1180x900 (cart)". Every resize is noted, so a window that changes
            // and comes back to its first size still leaves two entries, which a look at the final
            // size alone would miss.
            m_sizes.append(u"%1x%2 (%3)"_qs.arg(size.width()).arg(size.height()).arg(m_phase));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The interval between firings in milliseconds, and also what is taken off each gap, so a
    // firing that comes on time counts as no stall at all.
    static constexpr int kTickMs = 5;

    // The kernel's count of the time this thread ran on a core; the wall clock where it has none.
    qint64 runNs() const
    {
        // The first of the file's numbers is the nanoseconds the thread has spent running on a
        // core. Where the file can't be opened, as on a system other than Linux, the wall clock
        // stands in; a tick then sees the whole gap as run time and the smaller-of-two rule below
        // leaves the plain wall-clock stall.
        QFile stats(u"/proc/thread-self/schedstat"_qs);
        if (!stats.open(QIODevice::ReadOnly))
            return m_clock.nsecsElapsed();
        // The line ends in a newline and its numbers are separated by spaces; simplified() reduces
        // that to single spaces with nothing at the ends, so the first field is a clean number.
        // "81250000 4000 17" gives 81250000, or 81.25 ms. A field that is no number reads as 0.
        const QList<QByteArray> fields = stats.readAll().simplified().split(' ');
        return fields.isEmpty() ? m_clock.nsecsElapsed() : fields[0].toLongLong();
    }

    // One firing of the timer: it compares the time since the last firing with the time the thread
    // ran in between, and books the smaller under the present phase. Both baselines move forward
    // at every firing, so no stretch of time is counted twice.
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        const qint64 ranNs = runNs();
        // Whole milliseconds only: the division drops the rest, so 4.9 ms of work in a gap counts
        // as 4.
        const qint64 ranMs = (ranNs - m_lastRunNs) / 1000000;
        m_lastRunNs = ranNs;
        // The gap less the tick it should have taken, but no more than the thread really ran. With
        // the last firing at 100 ms and this one at 185, the lateness is 80 ms; if the thread ran
        // for 30 of them, the stall is 30, and if it ran for 84, it is 80. The result can be
        // negative when a firing comes a little early.
        const qint64 stall = std::min(now - m_last - kTickMs, ranMs);
        // A plain search by name. The walk has a dozen or so phases, and the list keeps them in
        // their order, which a map sorted by name would lose.
        auto phase = std::find_if(m_phaseLongest.begin(), m_phaseLongest.end(),
                                  [this](const auto &entry) { return entry.first == m_phase; });
        // A new entry starts at no less than 0, so an early firing can't leave a negative figure
        // in the report. Later ones need no such floor, because the larger of the two values is
        // kept.
        if (phase == m_phaseLongest.end())
            m_phaseLongest.append({m_phase, std::max<qint64>(0, stall)});
        else
            phase->second = std::max(phase->second, stall);
        // Strictly longer, so the name kept is that of the phase that first reached the figure.
        if (stall > m_longest) {
            m_longest = stall;
            m_longestPhase = m_phase;
        }
        // The moment read on entry, not a new reading: the time this function itself takes falls
        // into the next gap rather than vanishing between two of them.
        m_last = now;
    }

    // Guarded, because the window belongs to the program and not to the watch; it reads as null
    // once the window is gone.
    QPointer<QWidget> m_window;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    // The thread's run time at the last firing, in nanoseconds, while the wall-clock figures
    // beside it are in milliseconds.
    qint64 m_lastRunNs = 0;
    qint64 m_longest = 0;
    QString m_phase;
    QString m_longestPhase;
    // Pairs of a phase's name and its longest stall in milliseconds, kept as a list so that the
    // report follows the walk.
    QList<std::pair<QString, qint64>> m_phaseLongest;
    QStringList m_sizes;
};

// Every text the labels under the widget show.
QStringList shownTexts(const QWidget *root)
{
    // Collects from two separate searches, plain labels first and elided labels after them, so the
    // list's order says nothing about places on the screen. A label counts as visible when neither
    // it nor a parent is hidden; one scrolled out of sight still counts. The widget passed in is
    // not itself looked at, only what lies beneath it.
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisible())
            texts << label->text();
    }
    for (const ElidedLabel *label : root->findChildren<ElidedLabel *>()) {
        if (label->isVisible())
            texts << label->text();
    }
    return texts;
}

bool anyContains(const QStringList &texts, const QString &part)
{
    // A case-sensitive search for a part of any one text; a phrase split over two labels is not
    // found. An empty list gives false whatever is asked for.
    return std::any_of(texts.begin(), texts.end(), [&part](const QString &text) { return text.contains(part); });
}

} // namespace

// Qt Test runs the slots below in the order they are declared, and they share one program, one
// sandbox and one signed-in account. A step therefore relies on what earlier ones left: the
// changed password, orders already cancelled, lines in the cart. Moving or removing a step can
// break a later one. Most steps begin by signing in if the sign-in page shows and popping back to
// the home, which limits that dependence to the data. QObject stands first among the bases because
// moc needs it there.
class EndToEndJourneyTest
    : public QObject
    , porlu::test::JourneyFixture
{
    Q_OBJECT

    QString m_seedPassword; // every seeded account's, whatever the buyer changes theirs to

    // A tile of the profile's settings list, clicked as it is found. The list is built anew when the profile's data
    // lands: a click on a list replaced in between opens nothing, and the new list's tile is clicked.
    template<class Page>
    void clickProfileTile(QWidget *home, const QString &name)
    {
        // Asked anew at each turn, so a page that opens late, after a click already given up as
        // lost, still ends the loop.
        const auto opened = [this] { return shown<Page>() != nullptr; };
        // At most three clicks, none once the page is open. The condition is tested again before
        // each attempt, so a page that came up between two waits is not covered by a second one.
        for (int attempt = 0; attempt < 3 && !opened(); ++attempt) {
            QVERIFY(m_program.letTheGuardRest());
            QWidget *tile = nullptr;
            // Looks up the profile page and the tile again at every poll and keeps no pointer from
            // an earlier turn, since the list may have been replaced meanwhile and its tiles
            // deleted. A tile without a size has not been laid out yet, and a click at its centre
            // would miss.
            const auto ready = [&] {
                auto *profile = home->findChild<ProfilePage *>();
                tile = profile ? profile->findChild<QWidget *>(name) : nullptr;
                return tile && tile->isVisible() && tile->isEnabled() && !tile->rect().isEmpty();
            };
            // A failure here returns only from this helper, not from the step that called it.
            // Callers check QTest::currentTestFailed() right after the call for that reason.
            QTRY_VERIFY_WITH_TIMEOUT(ready(), 10000);
            QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
            // Three seconds for the page to show; running out of them is no failure yet but leads
            // to the next attempt, with a line in the log that says so.
            if (!porlu::test::waitFor(opened, 3000))
                qInfo("%s: the click opened nothing; the list was built anew", qPrintable(name));
        }
        // The verdict after the last attempt. The tile's name is the message, as the template's
        // page type would not appear in the output.
        QVERIFY2(opened(), qPrintable(name));
    }

private Q_SLOTS:
    // Qt Test calls this before every step and cleanup() after it, also after a step that failed,
    // so the fixture's bookkeeping for a step is closed either way.
    void init() { beginStep(); }
    void cleanup() { endStep(); }

    // Runs once before the first step. If anything here fails, Qt Test runs none of the steps.
    void initTestCase()
    {
        startJourney();
        // Kept before a step can change m_password. From the password step on the buyer signs in
        // with the new one, while the sellers' sign-ins beside the program still need this one.
        m_seedPassword = m_password;
        QVERIFY2(m_sandbox.printed(m_password), qPrintable(m_sandbox.tail())); // the sign-in details are printed
    }

    void cleanupTestCase() { stopJourney(); }

    // The first step, which finds the program at its sign-in page and leaves it there. Between the
    // two it follows one session through the feed, its second page and the search, and then ends
    // it by the path a refused request takes.
    void buyerSignsInReceivesLiveEventsAndSignsOut()
    {
        QCOMPARE(currentPath(), u"/login"_qs);
        // Declared before the subscription because the listener holds a reference to it; locals
        // are destroyed in reverse order, so the list outlives the subscription.
        QList<Json> logins;
        // Subscribed before the sign-in. The notice may come within moments of the stream opening,
        // and a listener added after the home shows could miss it.
        EventSubscription onLogin =
            ServiceLocator::instance().get<GlobalEventBus>().on(u"USER_LOGIN"_qs).listen([&logins](const Json &event) {
                logins << event;
            });

        signInOnThePage(u"buyer"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        auto &sse = ServiceLocator::instance().get<SseService>();
        // The stream opens on its own after the sign-in, so it is waited for and not assumed once
        // the home shows.
        QTRY_VERIFY_WITH_TIMEOUT(sse.isConnected(), 10000);
        QVERIFY2(m_sandbox.printed(u"event stream"_qs), qPrintable(m_sandbox.tail()));
        // The sandbox's notice of the sign-in came over the stream to the bus.
        QTRY_VERIFY_WITH_TIMEOUT(!logins.isEmpty(), 10000);
        // A missing field reads as an empty string and fails the comparison with a clear message,
        // where a direct lookup would throw.
        QCOMPARE(logins.first().value("username", std::string()), std::string("buyer"));

        // The buyer home opens on the product feed: a full first page with the sandbox's pictures, and a
        // scroll down brings the second page.
        auto *feed = shown<ProductListPage>();
        QVERIFY(feed);
        // A first page as long as the page size means it was full, so there is a second one for
        // the scroll below to bring.
        QTRY_COMPARE_WITH_TIMEOUT(feed->products().size(), feed->pageSize(), 10000);
        QCOMPARE(feed->pageSize(), 24);
        QVERIFY2(m_sandbox.printed(u"POST /api/products/search -> 200"_qs), qPrintable(m_sandbox.tail()));
        // Remembered to show later that the second page was appended: had the list been replaced
        // instead, another product would stand first.
        const qint64 firstId = feed->products().first().id;
        // The card is found by the product's id at each poll, and its picture must have reached
        // the loaded state, so the check covers the picture's own request to the sandbox as well
        // as the list's.
        QTRY_VERIFY_WITH_TIMEOUT(
            [feed] {
                auto *card =
                    feed->findChild<UIProductCard *>(u"productItem_"_qs + QString::number(feed->products().first().id));
                return card && card->image() && card->image()->state() == CachedNetworkImage::State::loaded;
            }(),
            10000);
        // A jump to the very end of the list stands for the reader's scroll and sets off the load
        // of the next page.
        feed->listView()->setScrollOffset(feed->listView()->maxScrollOffset());
        // Twice the page size, 48 with pages of 24. Together with the unchanged first id below it
        // shows one more page put after the first.
        QTRY_COMPARE_WITH_TIMEOUT(feed->products().size(), 2 * feed->pageSize(), 10000);
        QCOMPARE(feed->products().first().id, firstId);
        // Two pages are loaded and the counter stands at 3, so it names the page to ask for next
        // and not the one last received.
        QCOMPARE(feed->pagination().currentPage, 3);

        // The feed's search page: the sandbox's hot keywords, one of them chosen, back on the home route.
        auto searched = std::make_shared<SearchOutcome>();
        // Detached, because the push ends only when the search page closes. Waiting for it here
        // would block the very clicks that close it.
        startDetached(pushSearch(&ServiceLocator::instance().get<AppRouter>(), searched), u"journey search"_qs);
        QTRY_VERIFY(qobject_cast<ProductSearchPage *>(page()));
        auto *search = qobject_cast<ProductSearchPage *>(page());
        QTRY_VERIFY_WITH_TIMEOUT(!search->hotKeywords().isEmpty(), 10000);
        QVERIFY2(m_sandbox.printed(u"GET /api/products/hot-keywords -> 200"_qs), qPrintable(m_sandbox.tail()));
        // Copied before the click, since the click closes the page and its list of keywords goes
        // with it.
        const QString chosen = search->hotKeywords().first().query;
        // The first chip of the layout stands for the first keyword, which is why the text
        // remembered above is the one expected back.
        QWidget *chip = search->findChild<QWidget *>(u"productSearchHotChips"_qs)->layout()->itemAt(0)->widget();
        QTest::mouseClick(chip, Qt::LeftButton);
        // Waits for the push to have ended and not merely for the page to vanish: only then does
        // the outcome hold the chosen filters.
        QTRY_VERIFY(searched->done);
        QCOMPARE(searched->value.value<SearchFiltersPtr>()->keyword, std::optional<QString>(chosen));
        QCOMPARE(currentPath(), u"/home"_qs);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));

        // Ends the session through the handler for refused requests, with no page passed in. The
        // checks after it show the three effects: the sign-in page, the closed stream and the
        // sign-out at the server.
        QVERIFY(runTask(Unified403Handler::handle403Error(nullptr, false)).ok());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!sse.isConnected(), 10000);
        QVERIFY2(m_sandbox.printed(u"POST /api/auth/logout -> 200"_qs), qPrintable(m_sandbox.tail()));
        QVERIFY2(m_sandbox.printed(u"closed"_qs), qPrintable(m_sandbox.tail()));
    }

    // Signed out, the buyer looks around without an account: the catalogue and a product page open, the
    // product goes into the cart kept on this device, the orders tab asks for a sign-in; once signed in the
    // buyer is back home and the line is in the account's cart.
    void guestBrowsesFillsTheGuestCartSignsInAndFindsTheLines()
    {
        using porlu::features::cart::CartPage;
        using porlu::features::product::ProductActionButton;
        using porlu::features::product::ProductListPage;
        using porlu::features::product::UserProductDetailPage;
        // The stack is looked at later, where the sign-in has to lie over the home instead of
        // replacing it.
        auto &router = ServiceLocator::instance().get<AppRouter>();
        QTRY_VERIFY(qobject_cast<LoginPage *>(page()));
        // The guard watches for quick successive navigations. Clicks driven by a program follow
        // each other far faster than a person's, so the steps give it a rest before most of them.
        QVERIFY(m_program.letTheGuardRest());
        click(page()->findChild<QPushButton *>(u"guestBrowseButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        ProductListPage *feed = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((feed = shown<ProductListPage>()) && !feed->products().isEmpty(), 10000);
        porlu::core::UIProductCard *card = nullptr;
        // The lambda runs again at every poll. It takes the first product card that is really
        // visible, since a list that builds its rows as needed may hold cards out of use.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (auto *candidate : feed->findChildren<porlu::core::UIProductCard *>()) {
                    if (candidate->objectName().startsWith(u"productItem_"_qs) && candidate->isVisible()) {
                        card = candidate;
                        return true;
                    }
                }
                return false;
            }(),
            10000);
        // The card's object name carries the product's id: "productItem_5001" without its first
        // twelve characters gives 5001. The id is read before the click, as the page that opens
        // may cover or drop the card.
        const qint64 chosenId = card->objectName().mid(QStringLiteral("productItem_").size()).toLongLong();
        QVERIFY(m_program.letTheGuardRest());
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 20));
        UserProductDetailPage *detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (detail = shown<UserProductDetailPage>()) && detail->state().product && !detail->state().isLoading, 10000);
        QCOMPARE(detail->state().product->id, chosenId);
        // An explicit false from the server, which the optional tells apart from a record that
        // says nothing of the viewer.
        QCOMPARE(detail->state().product->viewerLoggedIn, std::optional<bool>(false));

        // Into the guest cart: nothing goes to the server.
        ProductActionButton *add = nullptr;
        // The button has one name in the narrow layout and another in the wide one. Whichever is
        // visible is taken, so the step does not depend on the width of the window.
        QTRY_VERIFY_WITH_TIMEOUT((add = visible<ProductActionButton>(u"addToCartButton"_qs))
                                     || (add = visible<ProductActionButton>(u"desktopAddToCartButton"_qs)),
                                 10000);
        // The request is counted before the click and again after the line is in the guest cart.
        // Equal counts show that a guest's addition stays on the device.
        const qsizetype addsBefore = m_sandbox.output().count(u"POST /api/cart/add"_qs);
        QTest::mouseClick(add, Qt::LeftButton);
        auto &guestCart = ServiceLocator::instance().get<porlu::core::IGuestCartService>();
        // The count is read from the guest cart at once (a zero watchdog): the check's own limit is the one wait.
        QTRY_VERIFY_WITH_TIMEOUT(!detail->state().isAddingToCart && runTask(guestCart.getItemCount(), 0).value == 1,
                                 10000);
        QCOMPARE(m_sandbox.output().count(u"POST /api/cart/add"_qs), addsBefore);
        QVERIFY(m_program.letTheGuardRest());
        click(detail->cartButton());
        CartPage *cart = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((cart = shown<CartPage>()) && cart->load().state() == LoadState::content, 10000);
        // The guest flag together with the single line shows that the page reads the device's cart
        // and does not ask the server for an account's.
        QVERIFY(cart->isGuest());
        QCOMPARE(cart->items().size(), qsizetype(1));
        // The line must be the product clicked on the feed, not merely some product.
        QCOMPARE(cart->items().first().productId, std::optional<qint64>(chosenId));
        QVERIFY(m_program.letTheGuardRest());
        click(cart->backButton());
        QTRY_VERIFY_WITH_TIMEOUT((detail = shown<UserProductDetailPage>()) != nullptr, 10000);
        QVERIFY(m_program.letTheGuardRest());
        click(detail->findChild<QWidget *>(u"userProductDetailBackButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);

        // The orders tab needs an account: it offers the sign-in, which opens over the home.
        auto *home = shown<porlu::features::home::UserHomePage>();
        QVERIFY(home);
        // Destination 1 is the orders tab in the buyer's home, with the feed at 0, the wallet at 2
        // and the profile at 3; the other steps use the same numbers.
        home->scaffold()->selectDestination(1);
        QWidget *signIn = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((signIn = visible(u"guestSignInTab"_qs)), 10000);
        QVERIFY(m_program.letTheGuardRest());
        click(signIn->findChild<QPushButton *>(u"emptyStatePrimaryAction"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
        // The home stays beneath, so the sign-in opened over it. That is unlike a sign-out, which
        // leaves the sign-in page alone.
        QCOMPARE(router.stackNames(), (QStringList{u"UserHomeRoute"_qs, u"LoginRoute"_qs}));
        signInOnThePage(u"buyer"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        // One entry again: the sign-in has gone and the home is not stacked twice.
        QCOMPARE(router.stack().size(), 1);
        QVERIFY2(m_sandbox.printed(u"POST /api/cart/add -> 200"_qs), qPrintable(m_sandbox.tail()));
        // Empty once the line has moved to the account. Had it stayed, the next sign-in on this
        // device could add it a second time.
        QCOMPARE(*runTask(guestCart.getItemCount()).value, 0);

        // The line is in the account's cart, opened from the feed's own cart button.
        QVERIFY(m_program.letTheGuardRest());
        QTRY_VERIFY_WITH_TIMEOUT((feed = shown<ProductListPage>()) && feed->isVisible(), 10000);
        CartButton *cartButton = nullptr;
        // Goes through all cart buttons of the feed and keeps the last visible one, whichever
        // layout it belongs to.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (CartButton *candidate : feed->findChildren<CartButton *>()) {
                    if (candidate->isVisible())
                        cartButton = candidate;
                }
                return cartButton != nullptr;
            }(),
            10000);
        click(cartButton);
        // The same page now has to say that it shows no guest cart; waiting for content alone
        // could accept a view built before the sign-in was taken in.
        QTRY_VERIFY_WITH_TIMEOUT(
            (cart = shown<CartPage>()) && cart->load().state() == LoadState::content && !cart->isGuest(), 10000);
        // Zero stands for "not found", because the check below takes only a positive id. The id of
        // the line, not that of the product, is what a removal needs.
        qint64 lineId = 0;
        for (const porlu::api::CartItemResponse &item : cart->items()) {
            if (item.productId == chosenId)
                lineId = item.id.value_or(0);
        }
        QVERIFY2(lineId > 0, "the guest's line is not in the account's cart");
        // The account's cart as the later steps expect it.
        QVERIFY(runTask(ServiceLocator::instance().get<porlu::api::DefaultApi>().removeFromCart(lineId)).ok());
        QVERIFY(m_program.letTheGuardRest());
        click(cart->backButton());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        // Ends signed out on purpose: the next step begins by filling in the sign-in page.
        QVERIFY(runTask(Unified403Handler::handle403Error(nullptr, false)).ok());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // Against a restarted sandbox the journey starts afresh; when the new session runs out, the program's
    // next request is refused and it shows its sign-in page.
    void restartedSandboxAndAnExpiredSession()
    {
        // Long enough for a sign-in and a live stream on a loaded machine.
        constexpr int kSessionS = 8;
        auto &auth = ServiceLocator::instance().get<IAuthService>();
        signInOnThePage(u"buyer"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        // The result wraps an optional in another one: the outer is empty if the task failed or
        // ran out of time, the inner if no token is stored. The two fallbacks turn either case
        // into an empty string, which the check after it refuses.
        const QString oldToken = runTask(ServiceLocator::instance().get<UserPreferences>().getToken())
                                     .value.value_or(std::nullopt)
                                     .value_or(QString());
        QVERIFY(!oldToken.isEmpty());

        // The access token lives for 2 and the session for 8, so the token has to be renewed while
        // the session lasts and can't be once it is over. Short lifetimes keep the waiting in this
        // step short too.
        restartSandbox({u"--token-lifetime"_qs, u"2"_qs, u"--session-lifetime"_qs, QString::number(kSessionS)});
        // Read after the restart, so that the request below goes to the sandbox now running.
        const QString api = apiBase();
        // Asked directly and not through the program, which would react to the refusal by itself.
        // The token was valid a moment ago; only the restart has made it worthless.
        QCOMPARE(getFromSandbox(api + u"/auth/me"_qs, oldToken).first, 401);

        // Signed out by the refused token, then in again on the new sandbox.
        QVERIFY(runTask(Unified403Handler::handle403Error(nullptr, false)).ok());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
        // Started before the sign-in, so it is a little ahead of the session's own age. The extra
        // second in the wait below makes up for that difference.
        QElapsedTimer sinceSignIn;
        sinceSignIn.start();
        signInOnThePage(u"buyer"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(ServiceLocator::instance().get<SseService>().isConnected(), 10000);

        // The session ends a fixed time after the sign-in, however long the sign-in took; nothing can renew it.
        QTest::qWait(int(std::max<qint64>(0, kSessionS * 1000 + 1000 - sinceSignIn.elapsed())));
        using Profile = std::optional<porlu::api::UserInfo>;
        // Asking for the profile is expected to fail. The path to the sign-in page checked below
        // has to come from the program's own handling of that refusal, as the step itself never
        // sends it there.
        QVERIFY(!runTask(ApiWrapper::wrap<Profile>([&auth]() { return auth.getProfile(true); })).ok());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
        QVERIFY2(m_sandbox.printed(u"-> 401"_qs), qPrintable(m_sandbox.tail()));
    }

    // From a product page the buyer opens the seller's store, as the product page does with "?from=product";
    // its back button returns to the buyer home on its products tab.
    void buyerOpensTheSellersStoreAndGoesBackHome()
    {
        // Restarted without arguments, so the short lifetimes of the step before no longer apply;
        // the long run of steps that follows needs a session that lasts.
        restartSandbox();
        // The restart makes the old token useless, but the program may still stand at the home if
        // nothing has been asked of the server. Both starting points lead to the sign-in page.
        if (currentPath() != u"/login"_qs) {
            QVERIFY(runTask(Unified403Handler::handle403Error(nullptr, false)).ok());
            QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
        }
        signInOnThePage(u"buyer"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);

        auto &router = ServiceLocator::instance().get<AppRouter>();
        startDetached(openPath(&router, u"/store/1002?from=product"_qs), u"journey store"_qs);
        porlu::features::store::UserStorePage *store = nullptr;
        // The page is looked for beneath the current one too, since the store may sit inside a
        // page that wraps it. The wait goes on until products and back button exist, because both
        // are used right after.
        QTRY_VERIFY_WITH_TIMEOUT(
            (store = page() ? page()->findChild<porlu::features::store::UserStorePage *>() : nullptr)
                && store->viewModel().shownPage() && store->backButton(),
            10000);
        // The query of the address must have reached the page. It decides where the back button
        // leads, which the end of this step checks.
        QCOMPARE(store->origin(), std::optional<QString>(u"product"_qs));
        QCOMPARE(store->viewModel().store()->name, std::optional<QString>(u"木木選物 Mumu Select"_qs));
        QVERIFY(!store->viewModel().shownPage()->content.isEmpty());
        // The check runs for each product of the page shown, so one product of another seller
        // fails it.
        for (const porlu::api::Product &product : store->viewModel().shownPage()->content)
            QCOMPARE(product.sellerId, qint64(1002));
        QVERIFY2(m_sandbox.printed(u"GET /api/stores/1002 -> 200"_qs), qPrintable(m_sandbox.tail()));

        QTest::mouseClick(store->backButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QCOMPARE(router.stack().size(), qsizetype(1));
        // The home was put on the stack anew with arguments. The initial tab tells this way back
        // from an ordinary pop, which would return to the home with whatever tab it had.
        const auto *home = router.stack().last().data.route.argsAs<UserHomeRouteArgs>();
        QVERIFY(home && home->initialTab == UnifiedTabType::product);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // The buyer opens the orders tab on its pending shipments, cancels one after confirming, finds it among
    // the cancelled orders and goes back home.
    void buyerCancelsAnOrderFromTheOrdersTab()
    {
        using porlu::features::orders::OrdersTabPage;
        // Begins at the home without signing in: the step before has left the buyer there.
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        auto &router = ServiceLocator::instance().get<AppRouter>();
        startDetached(openPath(&router, u"/orders"_qs), u"journey orders"_qs);
        OrdersTabPage *orders = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((orders = qobject_cast<OrdersTabPage *>(page()))
                                     || (orders = page() ? page()->findChild<OrdersTabPage *>() : nullptr),
                                 10000);
        // Tab 1 holds the orders waiting for shipment, and the address without a query opens on
        // it.
        QCOMPARE(orders->currentTab(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!orders->viewModel().tab(1).isLoading && !orders->viewModel().tab(1).orders.isEmpty(),
                                 10000);
        // Taken before the cancellation. Afterwards the tab must be one shorter, and the id must
        // turn up among the cancelled orders; the count alone would not say which order went.
        const qsizetype pending = orders->viewModel().tab(1).orders.size();
        const QString orderId = orders->viewModel().tab(1).orders.first().id;
        QPushButton *cancel = nullptr;
        // One visible cancel button means the cards are built. The button pressed below is looked
        // up again inside the card of the chosen order, as the first one found need not belong to
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(
            (cancel = orders->findChild<QPushButton *>(u"orderCardCancelButton"_qs)) && cancel->isVisible(), 10000);
        auto *card = orders->findChild<porlu::features::orders::OrderCardWidget *>(u"orderCard_1_"_qs + orderId);
        QVERIFY(card);
        QTest::mouseClick(card->findChild<QPushButton *>(u"orderCardCancelButton"_qs), Qt::LeftButton);
        QDialog *dialog = nullptr;
        // The order is not cancelled by the card's button alone; the dialog asks first, and its
        // own button sends the request.
        QTRY_VERIFY((dialog = orders->findChild<QDialog *>(u"cancelOrderDialog"_qs)));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"cancelOrderDialogConfirmButton"_qs), Qt::LeftButton);
        QVERIFY2(m_sandbox.printed(u"POST /api/orders/cancel -> 200"_qs), qPrintable(m_sandbox.tail()));
        // Waits for the reload to end as well as for the shorter list, so the state read is a
        // settled one.
        QTRY_VERIFY_WITH_TIMEOUT(
            !orders->viewModel().tab(1).isLoading && orders->viewModel().tab(1).orders.size() == pending - 1, 10000);
        // Tab 5 lists the cancelled orders. The tab is selected and loaded only now, after the
        // cancellation, so its list can't be an older one.
        orders->selectTab(5);
        QTRY_VERIFY_WITH_TIMEOUT(!orders->viewModel().tab(5).isLoading
                                     && std::any_of(orders->viewModel().tab(5).orders.begin(),
                                                    orders->viewModel().tab(5).orders.end(),
                                                    [&](const porlu::api::Order &o) { return o.id == orderId; }),
                                 10000);
        // The way a back gesture goes: the page is asked whether it may be left, where pop() takes
        // it off at once.
        QVERIFY(runTask(router.maybePop()).ok());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // Reads what the server sends for a signed-in buyer's feed, so the step depends on the
    // account's record being loaded and not only on the products. It ends on the home after a trip
    // to the game's address.
    void buyerSeesTheServersBannersAndRecommendations()
    {
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        using porlu::features::product::ProductListPage;
        ProductListPage *feed = nullptr;
        // The feed is either the page itself or a part of the home, depending on how the route is
        // built; both are accepted.
        QTRY_VERIFY_WITH_TIMEOUT((feed = qobject_cast<ProductListPage *>(page()))
                                     || (feed = page() ? page()->findChild<ProductListPage *>() : nullptr),
                                 10000);
        // The signed-in buyer's record carries the server's banners, its own install entry among them.
        QStringList ids;
        for (const auto &entry : feed->productListCarouselEntries())
            ids << entry.id;
        // The order matters as well as the names: the entry at index 1 is the game banner opened
        // below.
        QCOMPARE(ids, (QStringList{u"install-app"_qs, u"lantern-reel"_qs, u"community"_qs, u"spring-sale"_qs}));
        QTRY_VERIFY_WITH_TIMEOUT(feed->homeRecommendations() && !feed->products().isEmpty(), 10000);
        QCOMPARE(feed->homeRecommendations()->products.size(), 12);
        QVERIFY2(m_sandbox.printed(u"GET /api/products/recommendations -> 200"_qs), qPrintable(m_sandbox.tail()));

        // The game banner opens the slot game's address.
        auto &router = ServiceLocator::instance().get<AppRouter>();
        // A copy of the entries, so the one passed on stays valid although opening it leaves the
        // feed.
        const auto entries = feed->productListCarouselEntries();
        feed->openCarouselEntry(entries.at(1));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/games/lantern_reel"_qs, 10000);
        // A plain pop, as the page was pushed onto the home and nothing is awaited from it.
        QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
    }

    // Changes the account for all steps after it: the buyer's password is a new one from here on,
    // and m_password follows only once the server has confirmed it.
    void buyerSeesTheSignInMethodsAndChangesThePassword()
    {
        if (currentPath() != u"/home"_qs) {
            signInOnThePage(u"buyer"_qs);
            QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        }
        QVERIFY(m_program.letTheGuardRest());
        auto &router = ServiceLocator::instance().get<AppRouter>();
        startDetached(openPath(&router, u"/account-bindings"_qs), u"journey bindings"_qs);
        AccountBindingsPage *bindings = nullptr;
        // The seeded buyer signs in with a verified e-mail address and has no other method bound.
        QTRY_VERIFY_WITH_TIMEOUT(
            (bindings = shown<AccountBindingsPage>()) && !bindings->isLoading() && bindings->profileEmail(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(bindings->findChild<QWidget *>(u"emailLoginCase"_qs), 10000);
        QCOMPARE(bindings->findChild<QLabel *>(u"emailTitle"_qs)->text(), u"buyer@example.com"_qs);
        QCOMPARE(bindings->findChild<QLabel *>(u"emailStatus"_qs)->text(), porlu::test::catalog().verified());
        // An account without a wallet shows the notice for it, and no advice on recovery, since a
        // verified address is already a way back in. The absence is checked after the page has
        // settled; before that it would prove nothing.
        QVERIFY(bindings->findChild<QWidget *>(u"walletBindingUnavailableState"_qs));
        QVERIFY(!bindings->findChild<QWidget *>(u"accountRecoveryAdvisoryBanner"_qs));
        QVERIFY2(m_sandbox.printed(u"GET /api/auth/bindings -> 200"_qs), qPrintable(m_sandbox.tail()));

        QTest::mouseClick(bindings->findChild<QWidget *>(u"backButton"_qs), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QVERIFY(m_program.letTheGuardRest());
        startDetached(openPath(&router, u"/security"_qs), u"journey security"_qs);
        SecuritySettingsPage *security = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((security = shown<SecuritySettingsPage>()), 10000);
        QTest::mouseClick(security->findChild<QWidget *>(u"changePasswordRow"_qs), Qt::LeftButton);
        // Guarded, because the dialog may be deleted when it closes. The wait below then sees a
        // null pointer as closed and never touches a dead object.
        QPointer<QDialog> change = security->passwordDialog();
        QVERIFY(change);
        // Built from the present password, so the two differ while the new one keeps the length
        // and the kinds of characters that were accepted before.
        const QString fresh = m_password + u"-2"_qs;
        change->findChild<AppTextField *>(u"currentPasswordField"_qs)->setText(m_password);
        change->findChild<AppTextField *>(u"newPasswordField"_qs)->setText(fresh);
        change->findChild<AppTextField *>(u"confirmPasswordField"_qs)->setText(fresh);
        QTest::mouseClick(change->findChild<QPushButton *>(u"submitButton"_qs), Qt::LeftButton);
        // Either deleted or hidden counts as closed; a dialog that stayed open would mean that the
        // change was refused.
        QTRY_VERIFY_WITH_TIMEOUT(!change || !change->isVisible(), 10000);
        QVERIFY2(m_sandbox.printed(u"password of buyer changed"_qs), qPrintable(m_sandbox.tail()));
        // The sandbox logs the change, and its output must not hold the password itself.
        QVERIFY(!m_sandbox.output().contains(fresh));
        // Only after the server has said yes. Set earlier, a refused change would make every later
        // sign-in of the buyer fail.
        m_password = fresh;
    }

    // The buyer's cart holds lines of two stores; on the cart page one line gets one more unit and the other
    // is removed, and the server's cart and badge count follow.
    void buyerChangesAQuantityAndRemovesALineInTheCart()
    {
        using porlu::features::cart::CartPage;
        auto &router = ServiceLocator::instance().get<AppRouter>();
        // Back to the lowest page by popping, which keeps the home and its state; replacing the
        // stack would build the home again.
        while (router.stack().size() > 1)
            QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        // Put in as the product pages do, through the program's own client.
        auto &api = ServiceLocator::instance().get<porlu::api::DefaultApi>();
        // Two products of different stores, one unit each, so the page must show two groups. The
        // whole step works on the cart being otherwise empty.
        for (const qint64 productId : {qint64(5001), qint64(5018)}) {
            porlu::api::CartItemCreateParam line;
            line.productId = productId;
            line.quantity = 1;
            QVERIFY(runTask(api.addToCart(line)).ok());
        }
        QVERIFY(m_program.letTheGuardRest());
        startDetached(openPath(&router, u"/cart"_qs), u"journey cart"_qs);
        CartPage *cart = nullptr;
        // The lines show a turn after the answer, and take their heights on the next.
        QTRY_VERIFY_WITH_TIMEOUT((cart = shown<CartPage>()) && cart->load().state() == LoadState::content
                                     && cart->itemsList()->isVisible(),
                                 10000);
        QVERIFY2(m_sandbox.printed(u"GET /api/cart/grouped-by-seller -> 200"_qs), qPrintable(m_sandbox.tail()));
        QCOMPARE(cart->groups().size(), 2);
        qint64 kept = 0;
        qint64 dropped = 0;
        // The conditional picks the variable to assign to: the line of product 5001 is kept, and
        // any other is the one to drop. With two lines each variable is set once; a missing line
        // leaves its 0, which the check below refuses.
        for (const porlu::api::CartItemResponse &item : cart->items())
            (item.productId == qint64(5001) ? kept : dropped) = item.id.value_or(0);
        QVERIFY(kept > 0 && dropped > 0);
        // Waits until both cards have a height. A click at the middle of a card not laid out yet
        // would land nowhere.
        QTRY_VERIFY_WITH_TIMEOUT(cart->card(kept)->height() > 0 && cart->card(dropped)->height() > 0, 10000);

        QTest::mouseClick(cart->card(kept)->increaseButton(), Qt::LeftButton);
        QVERIFY2(m_sandbox.printed(u"PUT /api/cart/%1 -> 200"_qs.arg(kept)), qPrintable(m_sandbox.tail()));
        // The removal waits for the change of quantity to be over, so the two requests do not
        // overlap and the order of their answers is certain.
        QTRY_VERIFY_WITH_TIMEOUT(!cart->isUpdating(), 10000);
        QTest::mouseClick(cart->card(dropped)->deleteButton(), Qt::LeftButton);
        QVERIFY2(m_sandbox.printed(u"DELETE /api/cart/%1 -> 200"_qs.arg(dropped)), qPrintable(m_sandbox.tail()));
        QTRY_VERIFY_WITH_TIMEOUT(!cart->isRemoving() && cart->items().size() == 1, 10000);
        // One unit added by the page's button to the one put in above. The sandbox's own count has
        // to say 2 as well, which shows that the page did not merely change its display.
        QCOMPARE(cart->items().first().quantity, std::optional<qint64>(2));
        QVERIFY2(m_sandbox.printed(u"cart of user 1001 holds 2 units"_qs), qPrintable(m_sandbox.tail()));

        QTest::mouseClick(cart->backButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // The buyer opens a product of the feed: the product page shows the sandbox's record, signed in, with its
    // store; back leads home.
    void buyerOpensAProductFromTheFeed()
    {
        // Back home from where the last step left the buyer, still signed in.
        auto &router = ServiceLocator::instance().get<AppRouter>();
        // Pops only while the home is not yet shown and something can be popped. A stack that
        // never reaches the home ends the loop and fails the check after it, where a loop on the
        // path alone would not end.
        while (currentPath() != u"/home"_qs && router.canPop())
            QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        using porlu::features::product::ProductListPage;
        using porlu::features::product::UserProductDetailPage;
        ProductListPage *feed = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(((feed = qobject_cast<ProductListPage *>(page()))
                                  || (feed = page() ? page()->findChild<ProductListPage *>() : nullptr))
                                     && !feed->products().isEmpty(),
                                 10000);
        QVERIFY(m_program.letTheGuardRest());
        porlu::core::UIProductCard *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (auto *candidate : feed->findChildren<porlu::core::UIProductCard *>()) {
                    if (candidate->objectName().startsWith(u"productItem_"_qs) && candidate->isVisible()) {
                        card = candidate;
                        return true;
                    }
                }
                return false;
            }(),
            10000);
        const qint64 chosenId = card->objectName().mid(QStringLiteral("productItem_").size()).toLongLong();
        porlu::api::Product chosen;
        // Copies the record out of the feed, because the list may change once the product page is
        // open. If no product matched, the id of the empty record fails the comparison that
        // follows.
        for (const porlu::api::Product &product : feed->products())
            if (product.id == chosenId)
                chosen = product;
        QCOMPARE(chosen.id, chosenId);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 20));
        UserProductDetailPage *detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (detail = shown<UserProductDetailPage>()) && detail->state().product && !detail->state().isLoading, 10000);
        QCOMPARE(detail->state().product->id, chosen.id);
        // The page asks the server for the product by itself, so the equal title compares two
        // answers, the feed's and the detail's.
        QCOMPARE(detail->state().product->title, chosen.title);
        QCOMPARE(detail->state().product->viewerLoggedIn, std::optional<bool>(true));
        // The page names the seller's store, which needs the store to have come with the product's
        // record.
        QVERIFY(detail->state().product->store);
        QVERIFY2(m_sandbox.printed(u"GET /api/products/%1 -> 200"_qs.arg(chosen.id)), qPrintable(m_sandbox.tail()));
        QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // Two short visits from the home, each ending there: an application that goes through a
    // dialog, and a page whose list of builds is fetched only on request.
    void buyerAppliesAsARiderAndFindsTheWindowsDownload()
    {
        auto &router = ServiceLocator::instance().get<AppRouter>();
        while (router.stack().size() > 1)
            QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QVERIFY(m_program.letTheGuardRest());
        startDetached(openPath(&router, u"/delivery/register"_qs), u"journey rider"_qs);
        DeliveryRegisterPage *rider = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((rider = shown<DeliveryRegisterPage>()), 10000);
        rider->findChild<AppTextField *>(u"deliveryNameField"_qs)->setText(u"  Buyer Rider  "_qs);
        // The agreement is ticked before the button is pressed, as the application needs it.
        rider->findChild<QCheckBox *>(u"deliveryAgreeBox"_qs)->click();
        QTest::mouseClick(rider->findChild<QPushButton *>(u"submitDeliveryApplicationButton"_qs), Qt::LeftButton);
        // The page's answer to success is this dialog. Its button, and not the submission, leads
        // back to the home.
        QDialog *submitted = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((submitted = rider->submittedDialog()), 10000);
        QVERIFY2(m_sandbox.printed(u"rider application of buyer received"_qs), qPrintable(m_sandbox.tail()));
        QTest::mouseClick(submitted->findChild<QPushButton *>(u"confirmButton"_qs), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);

        QVERIFY(m_program.letTheGuardRest());
        startDetached(openPath(&router, u"/app-download"_qs), u"journey download"_qs);
        AppDownloadPage *download = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((download = shown<AppDownloadPage>()), 10000);
        // Calls the handler of the menu directly with the choice a user would make, so the step
        // does not have to open the menu itself.
        download->handleInstallMenuAction(AppDownloadMenuAction::windows);
        QTRY_VERIFY_WITH_TIMEOUT(download->findChild<QPushButton *>(u"windowsZipDownloadButton"_qs), 10000);
        // The chip's text is built from the newest build's version in the sandbox's list. Together
        // with the two older entries below it shows that the list was read and divided into the
        // newest and the rest.
        QCOMPARE(
            download->findChild<QWidget *>(u"windowsZipVersionChip"_qs)->findChild<QLabel *>(u"chipText"_qs)->text(),
            u"版本 1.3.0"_qs);
        QCOMPARE(download->findChildren<QWidget *>(u"windowsZipHistoryItem"_qs).size(), 2);
        QVERIFY2(m_sandbox.printed(u"POST /api/tovin/deployment/apps -> 200"_qs), qPrintable(m_sandbox.tail()));
        QTest::mouseClick(download->findChild<QWidget *>(u"backButton"_qs), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
    }

    // On the buyer home's profile tab: the seeded buyer has no store, so the seller card opens the store
    // application; the sign-out ends the session at the sandbox and keeps only the sign-in hints; the buyer
    // signs in again.
    void buyerOpensTheStoreApplicationAndSignsOutFromTheProfile()
    {
        auto &router = ServiceLocator::instance().get<AppRouter>();
        QVERIFY(m_program.letTheGuardRest());
        // Three starting points: at the sign-in page the buyer signs in, on another page the stack
        // is replaced by the home, and at the home there is nothing to do.
        if (currentPath() == u"/login"_qs)
            signInOnThePage(u"buyer"_qs);
        else if (currentPath() != u"/home"_qs)
            QVERIFY(runTask(router.replaceAll({UserHomeRoute()})).ok());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QVERIFY(m_program.letTheGuardRest());
        // Fetched only after the path is right. A pointer taken before the stack was replaced
        // would belong to a page that is gone.
        auto *home = shown<porlu::features::home::UserHomePage>();
        QVERIFY(home);
        home->scaffold()->selectDestination(3);
        ProfilePage *profile = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((profile = home->findChild<ProfilePage *>()) && profile->isVisible(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(profile->findChild<QLabel *>(u"usernameText"_qs)->text(), u"buyer"_qs, 10000);
        // Looks the card up each time it is called, since the profile may build its cards again
        // when its data lands.
        const auto sellerCard = [profile] { return profile->findChild<RoleCard *>(u"sellerRoleCard"_qs); };
        // Clicked once the profile's layout has given the card its height, as a user sees it.
        QTRY_VERIFY(sellerCard() && sellerCard()->isVisible() && sellerCard()->isEnabled()
                    && sellerCard()->height() > 0);
        QCOMPARE(sellerCard()->subtitle(), porlu::test::catalog().needCreateStore());
        QTest::mouseClick(sellerCard(), Qt::LeftButton);
        // The card leads to the application and not to a workspace, because the account has no
        // store yet. A later step fills that application in; here the page is only opened and
        // left.
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/seller/application"_qs, 10000);
        QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QVERIFY(m_program.letTheGuardRest());

        // The dark theme chosen on the profile by clicks: the window turns dark.
        using porlu::features::profile::SecurityListTile;
        auto &preferences = ServiceLocator::instance().get<UserPreferences>();
        // A lookup and not a pointer: the row is rebuilt with the whole page when the theme
        // changes, and the steps below use it before and after.
        const auto themeRow = [this] { return visible<SecurityListTile>(u"themeSettingTile"_qs); };
        QTRY_VERIFY(themeRow());
        click(themeRow());
        QDialog *themes = nullptr;
        QTRY_VERIFY((themes = visible<QDialog>(u"themeDialog"_qs)));
        QWidget *darkRow = themes->findChild<QWidget *>(u"darkOption"_qs);
        QVERIFY(darkRow);
        // The click goes to the radio button inside the row, the place a user aims at.
        click(darkRow->findChild<QRadioButton *>(u"radio"_qs));
        // The window's state is what counts here. The preference read after it shows that the
        // choice was stored as well as applied.
        QTRY_VERIFY_WITH_TIMEOUT(m_program.window->isDarkApplied(), 10000);
        QCOMPARE(preferences.themeModeCalculated(), ThemeMode::Dark);
        // The window builds its pages again in the new theme: the profile tab is found anew.
        QTRY_VERIFY_WITH_TIMEOUT((home = shown<porlu::features::home::UserHomePage>()), 10000);
        // The new home starts on its first tab, so the profile has to be selected again, and the
        // profile's pointer is refreshed too; the old ones point at pages of the former theme.
        home->scaffold()->selectDestination(3);
        QTRY_VERIFY_WITH_TIMEOUT((profile = shown<ProfilePage>()) && profile->isVisible(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(themeRow() && themeRow()->subtitle() == porlu::test::catalog().darkThemeDisplay(),
                                 10000);
        QVERIFY(m_program.letTheGuardRest());

        // Earlier steps have signed out already and left the same line in the output. Only a
        // higher count belongs to this sign-out.
        const qsizetype logoutsBefore = m_sandbox.output().count(u"POST /api/auth/logout -> 200"_qs);
        QPushButton *logout = profile->findChild<QPushButton *>(u"logoutButton"_qs);
        QTRY_VERIFY(logout && logout->isVisible());
        QTest::mouseClick(logout, Qt::LeftButton);
        QDialog *confirm = nullptr;
        QTRY_VERIFY((confirm = profile->findChild<QDialog *>(u"logoutDialog"_qs)));
        QTest::mouseClick(confirm->findChild<QPushButton *>(u"confirmButton"_qs), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_sandbox.output().count(u"POST /api/auth/logout -> 200"_qs) > logoutsBefore, 10000);
        // Favourites belong to the device and stay; the rest of the preferences go.
        const QStringList survivors{u"saved_email"_qs,
                                    u"last_username"_qs,
                                    u"passkey_quick_login_hint_v1"_qs,
                                    u"passkey_setup_prompt_dismissed_v1"_qs,
                                    u"passkey_quick_login_account_v1"_qs,
                                    u"user_favorites"_qs};
        // Goes through everything still stored, so a new preference that survives a sign-out fails
        // here by its name until it is added to the list on purpose.
        for (const QString &key : ServiceLocator::instance().get<IKeyValueStore>().keys())
            QVERIFY2(survivors.contains(key), qPrintable(key));
        // The token must be gone, not merely empty: a stored empty string would still hold a value
        // and fail.
        QVERIFY(!runTask(ServiceLocator::instance().get<UserPreferences>().getToken())
                     .value.value_or(std::nullopt)
                     .has_value());
        // The stored theme is gone, yet the running program keeps the one it shows until it restarts, as it keeps
        // its language: the sign-in page is still dark.
        QCOMPARE(preferences.themeModeCalculated(), ThemeMode::Dark);
        // Lets queued events run first. A change of theme posted by the sign-out would take effect
        // now and not after the check.
        QCoreApplication::processEvents();
        QVERIFY(m_program.window->isDarkApplied());

        signInOnThePage(u"buyer"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        // The next account's profile says the same theme as the window.
        QVERIFY(m_program.letTheGuardRest());
        // Another home again after the new sign-in, with the profile tab to be selected once more.
        QTRY_VERIFY_WITH_TIMEOUT((home = shown<porlu::features::home::UserHomePage>()), 10000);
        home->scaffold()->selectDestination(3);
        QTRY_VERIFY_WITH_TIMEOUT(themeRow() && themeRow()->subtitle() == porlu::test::catalog().darkThemeDisplay(),
                                 10000);
        QVERIFY(m_program.window->isDarkApplied());
        // Back to the system's theme by clicks for the steps that follow.
        click(themeRow());
        QTRY_VERIFY((themes = visible<QDialog>(u"themeDialog"_qs)));
        QWidget *systemRow = themes->findChild<QWidget *>(u"systemOption"_qs);
        QVERIFY(systemRow);
        click(systemRow->findChild<QRadioButton *>(u"radio"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!m_program.window->isDarkApplied(), 10000);
        QCOMPARE(preferences.themeModeCalculated(), ThemeMode::System);
        // The change back rebuilds the pages too, hence the new pointer. Ending on the first tab
        // leaves the home as the following steps expect it.
        QTRY_VERIFY_WITH_TIMEOUT((home = shown<porlu::features::home::UserHomePage>()), 10000);
        home->scaffold()->selectDestination(0);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // Edit Profile, opened from the profile tab, is left by its arrow and by Escape: the profile again.
    void buyerLeavesEditProfileByTheArrowAndByEscape()
    {
        using porlu::features::profile::EditProfilePage;
        auto &router = ServiceLocator::instance().get<AppRouter>();
        if (currentPath() == u"/login"_qs)
            signInOnThePage(u"buyer"_qs);
        // Works down the stack however deep it is and stops at the last page, which can't be
        // popped.
        while (router.canPop())
            QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QVERIFY(m_program.letTheGuardRest());
        auto *home = shown<porlu::features::home::UserHomePage>();
        QVERIFY(home);
        home->scaffold()->selectDestination(3);
        // The same path twice, once for each way of leaving, so the second round also shows that
        // the page can be opened again after the first.
        for (const QString &way : {u"arrow"_qs, u"escape"_qs}) {
            QWidget *tile = nullptr;
            // Found anew in each round, as the profile may have been rebuilt while the edit page
            // lay over it.
            QTRY_VERIFY_WITH_TIMEOUT((tile = visible(u"editProfileTile"_qs)), 10000);
            QVERIFY(m_program.letTheGuardRest());
            click(tile);
            EditProfilePage *edit = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((edit = shown<EditProfilePage>()) && edit->isVisible() && !edit->isLoading(),
                                     10000);
            // Nothing of the page stands over its arrow.
            for (QWidget *window : QApplication::topLevelWidgets())
                QVERIFY2(!window->isVisible() || window == m_program.window || qobject_cast<QDialog *>(window)
                             || window->inherits("porlu::core::AppToast"),
                         qPrintable(window->objectName()));
            // The arrow is pressed with the mouse. The other round sends a key to a field that
            // holds the focus.
            if (way == u"arrow"_qs) {
                click(edit->findChild<QToolButton *>(u"backButton"_qs));
            } else {
                // Escape goes to the line edit inside the name field, the hardest case: the field
                // must let the key through for the page to see it. A key sent to the page itself
                // would not show that.
                QWidget *field = edit->nameField()->findChild<QLineEdit *>();
                field->setFocus();
                QTest::keyClick(field, Qt::Key_Escape);
            }
            QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
            // The page was closed by a pop. A home pushed on top would show the same path but
            // leave more than one page on the stack.
            QCOMPARE(router.stack().size(), 1);
        }
        home->scaffold()->selectDestination(0);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // Uses up a seeded order: once received it can't be confirmed again, so the step runs once
    // against a given sandbox. The confirmation by clicks alone comes later with an order of its
    // own.
    void buyerConfirmsReceiptOnTheOrderDetail()
    {
        using porlu::features::orders::UserOrderDetailPage;
        if (currentPath() == u"/login"_qs)
            signInOnThePage(u"buyer"_qs);
        QVERIFY(m_program.letTheGuardRest());
        auto &router = ServiceLocator::instance().get<AppRouter>();
        // A seeded order on its way with a carrier of its own: receipt is confirmed without a code.
        startDetached(openPath(&router, u"/orders/SO20274"_qs), u"journey order detail"_qs);
        UserOrderDetailPage *detail = nullptr;
        // The page and its loaded content are waited for together; the order is null until the
        // answer is in, and the lines below read it.
        QTRY_VERIFY_WITH_TIMEOUT((detail = shown<UserOrderDetailPage>()) && detail->shown() == LoadState::content,
                                 10000);
        QVERIFY2(m_sandbox.printed(u"GET /api/orders/buyer/SO20274 -> 200"_qs), qPrintable(m_sandbox.tail()));
        // Checked before the click, so that a seed with another status fails here and not later at
        // a button that isn't there.
        QCOMPARE(detail->order()->status, porlu::api::OrderStatusEnum::SHIPPED);
        QPushButton *confirm = detail->actionsCard()->findChild<QPushButton *>(u"orderAction_confirmReceive"_qs);
        QVERIFY(confirm);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY2(m_sandbox.printed(u"POST /api/orders/confirm -> 200"_qs), qPrintable(m_sandbox.tail()));
        // Loading again may clear the order for a moment, which is why it is tested before its
        // status is read.
        QTRY_VERIFY_WITH_TIMEOUT(detail->shown() == LoadState::content && detail->order()
                                     && detail->order()->status == porlu::api::OrderStatusEnum::DELIVERY_COMPLETED,
                                 10000);
        // Left by the page's own back button, which has to find the home beneath it.
        QTest::mouseClick(detail->findChild<QWidget *>(u"orderDetailBackButton"_qs), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // Compares three counts for one added unit: the badge right after the click, the account
    // record stored by the program, and the badge once that record has come in.
    void buyerAddsAProductToTheCartFromItsPage()
    {
        using porlu::features::product::ProductActionButton;
        using porlu::features::product::UserProductDetailPage;
        if (currentPath() == u"/login"_qs)
            signInOnThePage(u"buyer"_qs);
        QVERIFY(m_program.letTheGuardRest());
        auto &router = ServiceLocator::instance().get<AppRouter>();
        // A product of three SKUs: the page adds the first without asking.
        startDetached(openPath(&router, u"/products/5024"_qs), u"journey product page"_qs);
        UserProductDetailPage *detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (detail = shown<UserProductDetailPage>()) && detail->state().product && !detail->state().isLoading, 10000);
        // The page gives its cart button as a plain widget. The cast is checked because the badge
        // is read from it throughout.
        auto *cart = qobject_cast<CartButton *>(detail->cartButton());
        QVERIFY(cart);
        ProductActionButton *add = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((add = detail->findChild<ProductActionButton *>(u"addToCartButton"_qs))
                                     || (add = detail->findChild<ProductActionButton *>(u"desktopAddToCartButton"_qs)),
                                 10000);
        // A relative figure, since earlier steps leave a number of units in the cart that this one
        // need not know.
        const int before = cart->badge()->count();
        QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY2(m_sandbox.printed(u"POST /api/cart/add -> 200"_qs), qPrintable(m_sandbox.tail()));
        // The badge moves with the addition itself, while the account's own count comes with a
        // later request checked below.
        QTRY_COMPARE_WITH_TIMEOUT(cart->badge()->count(), before + 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!detail->state().isAddingToCart, 10000);
        // The refreshed account brings the sandbox's own count, one unit more.
        QVERIFY2(m_sandbox.printed(u"GET /api/auth/me -> 200"_qs), qPrintable(m_sandbox.tail()));
        // Reads the count out of the stored account record. The fallback of -1 tells a record
        // without the field from one that says 0.
        const auto storedCount = [] {
            return ServiceLocator::instance().get<UserPreferences>().getUserInfoSync().value_or(Json()).value(
                "cartItemCount", -1);
        };
        QTRY_COMPARE_WITH_TIMEOUT(storedCount(), before + 1, 10000);
        // Still one more than before and not two: the server's figure replaces the one counted on
        // the page and is not added to it.
        QCOMPARE(cart->badge()->count(), before + 1);
        QTest::mouseClick(detail->findChild<QWidget *>(u"userProductDetailBackButton"_qs), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // Three kinds of work on one board: reading its first page, changing one post in place, and
    // adding one that must come out on top of the others.
    void buyerReadsLikesAndWritesOnAProductsBoard()
    {
        using porlu::features::product::ProductBoardSection;
        using porlu::features::product::UserProductDetailPage;
        if (currentPath() == u"/login"_qs)
            signInOnThePage(u"buyer"_qs);
        QVERIFY(m_program.letTheGuardRest());
        auto &router = ServiceLocator::instance().get<AppRouter>();
        startDetached(openPath(&router, u"/products/5001"_qs), u"journey product board"_qs);
        UserProductDetailPage *detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (detail = shown<UserProductDetailPage>()) && detail->state().product && !detail->state().isLoading, 10000);
        // Scrolled down to the board, which loads its first page there.
        QTRY_VERIFY_WITH_TIMEOUT(detail->scrollArea(), 10000);
        // The board loads when it comes into view, so the jump to the bottom is what starts its
        // request.
        QScrollBar *bar = detail->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        ProductBoardSection *board = nullptr;
        // Five cards are the first page. The board's pointer is null until the section exists, and
        // is read again at each poll.
        QTRY_VERIFY_WITH_TIMEOUT((board = detail->boardSection()) && board->postCards().size() == 5, 10000);
        QVERIFY2(m_sandbox.printed(u"GET /api/products/5001/board/posts -> 200"_qs), qPrintable(m_sandbox.tail()));
        // The pinned post stands first. The one liked below is therefore taken from the second
        // place, an ordinary post.
        QCOMPARE(board->posts().first().pinned, std::optional<bool>(true));
        // The id is kept, because the card and the request are both found by it and the post's
        // place may change.
        const qint64 liked = *board->posts().at(1).id;
        QTest::mouseClick(board->cardFor(liked)->likeButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            m_sandbox.output().contains(u"POST /api/product-board/posts/%1/like -> 200"_qs.arg(liked)), 10000);
        // The mark is read from the post at the same index, so the answer to a like changes the
        // post where it stands and does not reorder the list.
        QTRY_COMPARE_WITH_TIMEOUT(board->posts().at(1).viewerLiked, std::optional<bool>(true), 10000);
        board->composerController()->setPlainText(u"從旅程留下的問題"_qs);
        // Called on the button itself and not through a mouse event, so the button's place in the
        // scrolled page does not matter.
        board->postButton()->click();
        QVERIFY2(m_sandbox.printed(u"POST /api/products/5001/board/posts -> 200"_qs), qPrintable(m_sandbox.tail()));
        // The new post is now first, although a pinned post held that place before, so the board
        // puts it there itself after writing.
        QTRY_COMPARE_WITH_TIMEOUT(board->posts().first().body, std::optional<QString>(u"從旅程留下的問題"_qs), 10000);
        QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // The buyer lists their creator subscriptions, opens one's product, then a seller's published storefront
    // home, and goes back home.
    void buyerListsCreatorSubscriptionsAndOpensAStorefrontHome()
    {
        using porlu::features::product::CreatorSubscriptionCard;
        using porlu::features::product::CreatorSubscriptionsPage;
        using porlu::features::store::PublicStorefrontHomePage;
        if (currentPath() == u"/login"_qs)
            signInOnThePage(u"buyer"_qs);
        QVERIFY(m_program.letTheGuardRest());
        auto &router = ServiceLocator::instance().get<AppRouter>();
        startDetached(openPath(&router, u"/creator-subscriptions"_qs), u"journey creator subscriptions"_qs);
        CreatorSubscriptionsPage *subscriptions = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((subscriptions = shown<CreatorSubscriptionsPage>())
                                     && subscriptions->load().state() == LoadState::content,
                                 10000);
        QVERIFY2(m_sandbox.printed(u"GET /api/creator-subscriptions/me -> 200"_qs), qPrintable(m_sandbox.tail()));
        // Only the cards within the page's content are searched, and all of them must be there:
        // two subscriptions in the seed.
        const QList<CreatorSubscriptionCard *> cards =
            subscriptions->content()->findChildren<CreatorSubscriptionCard *>();
        QCOMPARE(cards.size(), qsizetype(2));
        // The first card's button opens its product; the path after it, with the product's id,
        // shows that the card passed on its own product and not another's.
        QTest::mouseClick(cards.first()->viewProductButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/products/5087"_qs, 10000);
        QVERIFY2(m_sandbox.printed(u"GET /api/products/5087 -> 200"_qs), qPrintable(m_sandbox.tail()));

        // Opened on top of the product page, so two pages lie over the home when the step ends.
        startDetached(openPath(&router, u"/storefront/home/1002"_qs), u"journey storefront home"_qs);
        PublicStorefrontHomePage *home = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (home = shown<PublicStorefrontHomePage>()) && home->load().state() == LoadState::content, 10000);
        QVERIFY2(m_sandbox.printed(u"GET /api/storefront/home/1002 -> 200"_qs), qPrintable(m_sandbox.tail()));
        // The free HTML shows as its source text; the platform block lists six of the store's products, and a
        // custom card's buy button adds to the cart.
        porlu::features::store::StorefrontHomePlatformRenderer *renderer = home->renderer();
        QTRY_VERIFY_WITH_TIMEOUT(!renderer->htmlPreviews().isEmpty(), 10000);
        // The seller's own markup is shown as text and not rendered. The format is checked as well
        // as the words, since a rich-text label would hold the same source while drawing it.
        QLabel *source = renderer->htmlPreviews().first()->sourceText();
        QVERIFY(source->text().contains(u"Mumu Select"_qs));
        QCOMPARE(source->textFormat(), Qt::PlainText);
        // Two blocks, in the order they have in the seller's page: the first lists products by a
        // search, the second holds the custom card with a buy button.
        QCOMPARE(renderer->blocks().size(), qsizetype(2));
        QTRY_VERIFY_WITH_TIMEOUT(!renderer->blocks().at(0)->isLoading(), 10000);
        QCOMPARE(renderer->blocks().at(0)->products().size(), qsizetype(6));
        // The block's data and the cards drawn from it are checked apart, as the cards are built
        // after the products arrive.
        QTRY_COMPARE_WITH_TIMEOUT(renderer->blocks().at(0)->findChildren<porlu::core::UIProductCard *>().size(),
                                  qsizetype(6), 10000);
        QVERIFY2(m_sandbox.printed(u"POST /api/products/search -> 200"_qs), qPrintable(m_sandbox.tail()));
        QTRY_VERIFY_WITH_TIMEOUT(!renderer->blocks().at(1)->isLoading(), 10000);
        QPushButton *buy = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (buy = renderer->blocks().at(1)->findChild<QPushButton *>(u"storefrontAddToCartAction"_qs)), 10000);
        click(buy);
        QVERIFY2(m_sandbox.printed(u"POST /api/cart/add"_qs), qPrintable(m_sandbox.tail()));

        // Replaces the whole stack by the home in one go, where two pops would be needed
        // otherwise.
        QList<PageRouteInfo> back;
        back.append(UserHomeRoute());
        QVERIFY(runTask(router.replaceAll(back)).ok());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // Buy now: the product as the sandbox gives it to the signed-in buyer, with the default home address, one
    // preview and one order; the page then returns to where it was opened from.
    void buyerBuysAProductNow()
    {
        using porlu::features::product::ProductPurchaseConfirmPage;
        if (currentPath() == u"/login"_qs)
            signInOnThePage(u"buyer"_qs);
        auto &router = ServiceLocator::instance().get<AppRouter>();
        while (router.stack().size() > 1)
            QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        // The record is fetched through the program's own client, so it comes with what a
        // signed-in buyer sees, the shipping options among them. The purchase page is opened with
        // it as JSON and is not given a mere id.
        auto &products = ServiceLocator::instance().get<porlu::api::ProductsApi>();
        const auto fetched = runTask(products.getProductById(5001));
        // Three questions in one: the task ended well, it brought a result, and that result holds
        // a product. Only then may the double dereference below be used.
        QVERIFY(fetched.ok() && fetched.value && *fetched.value);
        const porlu::api::Product product = **fetched.value;
        QVERIFY(product.shippingOptions);
        QVERIFY(m_program.letTheGuardRest());
        startDetached(openPurchase(&router, product.toJson()), u"journey buy now"_qs);
        ProductPurchaseConfirmPage *purchase = nullptr;
        // Content alone is not enough. The totals come with the preview, so the preview must be
        // there and none may be on its way when the figures are read.
        QTRY_VERIFY_WITH_TIMEOUT((purchase = shown<ProductPurchaseConfirmPage>())
                                     && purchase->body() == ProductPurchaseConfirmPage::Body::content
                                     && purchase->checkoutPreview() && !purchase->isPreviewLoading(),
                                 10000);
        // The Buy Now sheet priced the order with the product's own fee, the pickup store's: the page starts on
        // that option, so the total confirmed is the one the sheet showed.
        QVERIFY(product.shippingFee);
        // The chosen option is the pickup address of the seed. A later step looks for the same
        // address among the checkout's delivery cards.
        QCOMPARE(purchase->selectedShippingOption()->addressId, std::optional<qint64>(7102));
        // The expected text is built from the product's own fee with the formatter the program
        // uses, so the check follows the seed and holds no fixed amount.
        QCOMPARE(purchase->orderSummary()->shippingFeeText(),
                 PurchaseMoneyFormatter::value(*product.shippingFee) + u" USDT"_qs);
        QVERIFY2(m_sandbox.printed(u"POST /api/orders/checkout-preview -> 200"_qs), qPrintable(m_sandbox.tail()));
        // Orders may have been placed before in this run. The comparison below therefore asks for
        // a higher count and not for the mere presence of the line.
        const qsizetype placedBefore = m_sandbox.output().count(u"POST /api/orders -> 200"_qs);
        purchase->remarkField()->setText(u"Journey order"_qs);
        QTest::mouseClick(purchase->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_sandbox.output().count(u"POST /api/orders -> 200"_qs) > placedBefore, 10000);
        // The page closes itself after the order; nothing in this step pops it.
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // Changes the account from outside the program to show that the open tab follows it: the
    // payment is posted with the buyer's token by a plain request, so nothing on the page itself
    // can have started the reload.
    void buyerFollowsAPaymentOnTheWalletTab()
    {
        using porlu::features::wallet::WalletPage;
        if (currentPath() == u"/login"_qs)
            signInOnThePage(u"buyer"_qs);
        auto &router = ServiceLocator::instance().get<AppRouter>();
        while (router.stack().size() > 1)
            QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        // The same two-level fallback as elsewhere: no stored token and a failed read both give an
        // empty string, refused by the next check.
        const QString token = runTask(ServiceLocator::instance().get<UserPreferences>().getToken())
                                  .value.value_or(std::nullopt)
                                  .value_or(QString());
        QVERIFY(!token.isEmpty());
        const QString api = apiBase();
        // Asks the sandbox for the balance and writes it as the page would, so page and server are
        // compared as text. It is called again at each poll, so a balance that changes meanwhile
        // is compared with its newest value.
        const auto balanceText = [&api, &token] {
            const Json me = getFromSandbox(api + u"/auth/me"_qs, token).second;
            return PurchaseMoneyFormatter::amount(porlu::api::Number(me.value("balance", 0.0)));
        };
        auto *home = shown<porlu::features::home::UserHomePage>();
        QVERIFY(home);
        home->scaffold()->selectDestination(2);
        WalletPage *wallet = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((wallet = shown<WalletPage>()), 10000);
        // An empty string stands for "not shown yet". It never equals a formatted balance, so the
        // polls go on until the label is there and right.
        const auto available = [&wallet] {
            auto *label = wallet->findChild<QLabel *>(u"walletAvailableAmount"_qs);
            return label && label->isVisible() ? label->text() : QString();
        };
        // The cards of the transaction list in the order in which they were made, the newest
        // first. Without a list the result is empty, and callers wait for a length or test for
        // emptiness before they take the first.
        const auto rows = [&wallet] {
            auto *list = wallet->findChild<QWidget *>(u"walletTransactionList"_qs);
            return list ? list->findChildren<FrontstageCard *>() : QList<FrontstageCard *>();
        };
        QTRY_COMPARE_WITH_TIMEOUT(available(), balanceText(), 10000);
        // The tab shows the latest ten entries only, so a further payment can't make the list
        // longer; it must change the first row instead.
        QTRY_COMPARE_WITH_TIMEOUT(rows().size(), qsizetype(10), 10000);
        QVERIFY(wallet->findChild<QWidget *>(u"walletSafetyReminder"_qs));
        // A row's object name belongs to its transaction, so another name on top means that a new
        // entry has arrived there.
        const QString topBefore = rows().first()->objectName();
        // A toast an earlier step left may still show; the reload must add none.
        const auto toastText = [&wallet] {
            AppToastWidget *toast = AppToast::current(wallet);
            return toast ? toast->message() : QString();
        };
        const QString toastBefore = toastText();

        // An order paid in USDT from another client of the same account.
        const qsizetype meBefore = m_sandbox.output().count(u"GET /api/auth/me -> 200"_qs);
        // Two counts before the payment, one for the account and one for the list. Both must grow,
        // so the balance and the rows are each known to come from a new request.
        const qsizetype listBefore = m_sandbox.output().count(u"POST /api/transactions/list -> 200"_qs);
        const auto [status, order] =
            postToSandbox(api + u"/orders"_qs, R"({"productId":5003,"quantity":1,"addressId":7102})", token);
        QCOMPARE(status, 200);
        QVERIFY2(m_sandbox.printed(u"USDT paid"_qs), qPrintable(m_sandbox.tail()));
        QTRY_COMPARE_WITH_TIMEOUT(available(), balanceText(), 10000);
        // The list may be empty for a moment during the reload, hence the test before the first
        // row is read.
        QTRY_VERIFY_WITH_TIMEOUT(!rows().isEmpty() && rows().first()->objectName() != topBefore, 10000);
        auto *amount = rows().first()->findChild<QLabel *>(u"walletTransactionAmount"_qs);
        // Money leaving the account carries a minus sign in the row's text.
        QVERIFY(amount->text().startsWith(u'-'));
        QCOMPARE(rows().first()->findChild<QLabel *>(u"walletTransactionTitle"_qs)->text(),
                 porlu::l10n::catalogue().payment());
        QVERIFY(m_sandbox.printed(u"POST /api/transactions/list -> 200"_qs));
        QTRY_VERIFY(m_sandbox.output().count(u"GET /api/auth/me -> 200"_qs) > meBefore);
        QTRY_VERIFY(m_sandbox.output().count(u"POST /api/transactions/list -> 200"_qs) > listBefore);
        // A message is accepted only if it is the one already there before the payment; a reload
        // in the background has to stay silent.
        QVERIFY2(toastText().isEmpty() || toastText() == toastBefore, qPrintable(toastText()));
        Q_UNUSED(order);
    }

    // The buyer cancels a paid order from its detail, after the question the list asks too, and finds the
    // amount back on the wallet tab, its refund on top of the transactions.
    void buyerCancelsAPaidOrderAndSeesTheBalanceRestored()
    {
        using porlu::features::orders::UserOrderDetailPage;
        using porlu::features::wallet::WalletPage;
        if (currentPath() == u"/login"_qs)
            signInOnThePage(u"buyer"_qs);
        auto &router = ServiceLocator::instance().get<AppRouter>();
        while (router.stack().size() > 1)
            QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        auto *home = shown<porlu::features::home::UserHomePage>();
        QVERIFY(home);
        home->scaffold()->selectDestination(2);
        WalletPage *wallet = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((wallet = shown<WalletPage>()), 10000);
        // The pointer is captured by reference and may be null between two pages, so it is tested
        // here; the same function serves the wallet before and after the cancellation.
        const auto available = [&wallet] {
            auto *label = wallet ? wallet->findChild<QLabel *>(u"walletAvailableAmount"_qs) : nullptr;
            return label && label->isVisible() ? label->text() : QString();
        };
        // Waits for a real amount with its currency. The placeholder of a page still loading would
        // otherwise be read as a balance of 0.
        QTRY_VERIFY_WITH_TIMEOUT(available().endsWith(u" USDT"_qs), 10000);
        const QString before = available();
        // Turns the shown text into a number: "1,234.50 USDT" loses its currency and its comma and
        // becomes 1234.5. The copy is needed because remove() changes the string it is called on.
        const double shownBefore = QString(before).remove(u" USDT"_qs).remove(u',').toDouble();

        QVERIFY(m_program.letTheGuardRest());
        startDetached(openPath(&router, u"/orders/SO20270"_qs), u"journey cancel a paid order"_qs);
        UserOrderDetailPage *detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((detail = shown<UserOrderDetailPage>()) && detail->shown() == LoadState::content,
                                 10000);
        QCOMPARE(detail->order()->status, porlu::api::OrderStatusEnum::PENDING_SHIPMENT);
        // The amount the server will give back, read from the order before it is cancelled.
        const double amount = detail->order()->orderAmount.toDouble();
        QVERIFY(amount > 0);
        // A step before has cancelled an order already, from the list, so a higher count is asked
        // for here.
        const qsizetype cancelsBefore = m_sandbox.output().count(u"POST /api/orders/cancel -> 200"_qs);
        QPushButton *cancel = detail->actionsCard()->findChild<QPushButton *>(u"orderAction_cancelOrder"_qs);
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QDialog *dialog = nullptr;
        // The dialog has the same name as the one opened from the list, and is looked for beneath
        // the detail page, which owns it here.
        QTRY_VERIFY_WITH_TIMEOUT((dialog = detail->findChild<QDialog *>(u"cancelOrderDialog"_qs)), 10000);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"cancelOrderDialogConfirmButton"_qs), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_sandbox.output().count(u"POST /api/orders/cancel -> 200"_qs) > cancelsBefore, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(detail->shown() == LoadState::content && detail->order()
                                     && detail->order()->status == porlu::api::OrderStatusEnum::CANCELLED_BY_BUYER,
                                 10000);
        QTest::mouseClick(detail->findChild<QWidget *>(u"orderDetailBackButton"_qs), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);

        // Fetched again after the way back and set on the wallet tab once more, so the balance is
        // read from the tab as it is now.
        home = shown<porlu::features::home::UserHomePage>();
        QVERIFY(home);
        home->scaffold()->selectDestination(2);
        QTRY_VERIFY_WITH_TIMEOUT((wallet = shown<WalletPage>()), 10000);
        // Rounded to whole cents before it is formatted, as the sum of two decimal fractions is
        // rarely exact in binary: 0.1 + 0.2 gives 0.30000000000000004, which becomes 30 and then
        // 0.3.
        const QString restored =
            PurchaseMoneyFormatter::amount(porlu::api::Number(std::round((shownBefore + amount) * 100) / 100));
        QTRY_COMPARE_WITH_TIMEOUT(available(), restored, 10000);
        // The title of the topmost transaction, or an empty string while there is none. The refund
        // must be the newest entry, which a search through all rows would not show.
        const auto topTitle = [&wallet] {
            auto *list = wallet ? wallet->findChild<QWidget *>(u"walletTransactionList"_qs) : nullptr;
            const QList<FrontstageCard *> rows =
                list ? list->findChildren<FrontstageCard *>() : QList<FrontstageCard *>();
            auto *title = rows.isEmpty() ? nullptr : rows.first()->findChild<QLabel *>(u"walletTransactionTitle"_qs);
            return title ? title->text() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(topTitle(), porlu::l10n::catalogue().refund(), 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // ---- deposit, withdrawal and staking ----
    void buyerDepositsWithdrawsAndStakes()
    {
        using namespace porlu::features::wallet;
        if (currentPath() == u"/login"_qs)
            signInOnThePage(u"buyer"_qs);
        auto &router = ServiceLocator::instance().get<AppRouter>();
        while (router.stack().size() > 1)
            QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        auto *home = shown<porlu::features::home::UserHomePage>();
        QVERIFY(home);
        home->scaffold()->selectDestination(2);
        WalletPage *wallet = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((wallet = shown<WalletPage>()), 10000);
        // Finds a widget by name and passes a null root through as "not found", so it can stand
        // inside a polled condition before the page exists.
        const auto named = [](QWidget *root, const QString &name) {
            return root ? root->findChild<QWidget *>(name) : nullptr;
        };
        // Some fields are the kit's own with a line edit inside and others are plain line edits;
        // both lead to the same typing. A failed check returns from this function only, so the
        // step goes on and fails at the next thing that needed the text.
        const auto type = [&named](QWidget *root, const QString &field, const QString &text) {
            auto *input = qobject_cast<AppTextField *>(named(root, field));
            QLineEdit *line = input ? input->lineEdit() : qobject_cast<QLineEdit *>(named(root, field));
            QVERIFY2(line, qPrintable(field));
            line->setFocus();
            QTest::keyClicks(line, text);
        };
        // The dialog is searched from the window and not from the page, since it may hang on
        // either. It must be visible too, because one that was hidden may still exist from before.
        const auto answer = [this](QWidget *page, const QString &dialogName, const QString &button) {
            QDialog *asked = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((asked = page->window()->findChild<QDialog *>(dialogName)) && asked->isVisible(),
                                     10000);
            click(asked->findChild<QPushButton *>(button));
        };
        // The three pages of this step share a base class, so one question serves all: the page
        // exists, is seen and is not loading.
        const auto settled = [](WalletSubPage *page) { return page && page->isVisible() && !page->isLoading(); };

        // A deposit of 25 USDT: its address and QR code come from the sandbox; then it is cancelled.
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        click(named(wallet, u"walletDepositButton"_qs));
        DepositPage *deposit = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((deposit = shown<DepositPage>()) && settled(deposit), 10000);
        type(deposit, u"depositAmountField"_qs, u"25"_qs);
        click(named(deposit, u"depositCreateButton"_qs));
        // The code's image is part of the created deposit, so its presence together with the end
        // of loading shows that the form has given way to the order.
        QTRY_VERIFY_WITH_TIMEOUT(named(deposit, u"depositQrCode"_qs) && settled(deposit), 10000);
        QVERIFY(m_sandbox.printed(u"POST /api/recharge -> 200"_qs));
        auto *qr = qobject_cast<QLabel *>(named(deposit, u"depositQrCode"_qs));
        // A label may exist without a picture; the pixmap shows that the address was really drawn.
        QVERIFY(qr && !qr->pixmap().isNull());
        QVERIFY(qr->accessibleName().startsWith(u'T'));
        QVERIFY2(m_sandbox.output().contains(u"waits at wallet"_qs), qPrintable(m_sandbox.tail()));
        click(named(deposit, u"depositCancelButton"_qs));
        answer(deposit, u"depositCancelDialog"_qs, u"depositConfirmCancelButton"_qs);
        // The form is back after the cancellation, ready for another deposit, while the page
        // itself stays open.
        QTRY_VERIFY_WITH_TIMEOUT(named(deposit, u"depositFormCard"_qs) && settled(deposit), 10000);
        // The deposit's number is given by the sandbox and not known here, so the line is matched
        // with any digits, as in RC1042.
        QVERIFY2(m_sandbox.output().contains(QRegularExpression(u"POST /api/recharge/RC\\d+/cancel -> 200"_qs)),
                 qPrintable(m_sandbox.tail()));
        click(named(deposit, u"walletBackButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT((wallet = shown<WalletPage>()), 10000);

        // A withdrawal of 5 USDT, confirmed, then shown under way.
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        click(named(wallet, u"walletWithdrawButton"_qs));
        WithdrawPage *withdraw = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((withdraw = shown<WithdrawPage>()) && settled(withdraw), 10000);
        // Less than the balance and typed as text. The address goes in a field of its own, and
        // both must be filled before the button is pressed.
        type(withdraw, u"withdrawAmountField"_qs, u"5"_qs);
        type(withdraw, u"withdrawAddressField"_qs, u"TLa2f6VPqDgRE67v1736s7bJ8Ray5wYjU7"_qs);
        click(named(withdraw, u"withdrawSubmitButton"_qs));
        answer(withdraw, u"withdrawConfirmDialog"_qs, u"withdrawConfirmButton"_qs);
        // The page closes itself after the confirmation. Both conditions are needed, as the wallet
        // beneath may already exist while the withdrawal page still lies over it.
        QTRY_VERIFY_WITH_TIMEOUT((wallet = shown<WalletPage>()) && !shown<WithdrawPage>(), 10000);
        QVERIFY2(m_sandbox.printed(u"POST /api/withdraws -> 200"_qs), qPrintable(m_sandbox.tail()));
        // The same page is opened a second time shortly after the first, which the guard would
        // take for a loop without this pause.
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        click(named(wallet, u"walletWithdrawButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT((withdraw = shown<WithdrawPage>()) && settled(withdraw)
                                     && named(withdraw, u"pendingWithdrawCard"_qs),
                                 10000);
        // The card shows the amount typed before, now with two decimals, read back from the
        // sandbox and not remembered by the page.
        QCOMPARE(qobject_cast<QLabel *>(named(withdraw, u"withdrawRecordAmount"_qs))->text(), u"5.00 USDT"_qs);
        QVERIFY(m_sandbox.printed(u"GET /api/withdraws/ongoing -> 200"_qs));
        click(named(withdraw, u"walletBackButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(shown<WalletPage>() && !shown<WithdrawPage>(), 10000);

        // A flexible stake of 10 USDT, followed with its countdown, then released.
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        startDetached(openPath(&router, u"/wallet/stake-form"_qs), u"journey stake"_qs);
        StakeFormPage *stake = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((stake = shown<StakeFormPage>()) && settled(stake), 10000);
        // A third amount, so the line of the released stake checked below can't be mistaken for
        // the deposit's or the withdrawal's.
        type(stake, u"stakeAmountField"_qs, u"10"_qs);
        click(named(stake, u"stakeCreateButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(named(stake, u"stakeCard"_qs) && settled(stake), 10000);
        QVERIFY2(m_sandbox.printed(u"POST /api/staking/apply -> 200"_qs), qPrintable(m_sandbox.tail()));
        // A week's stake: its countdown runs in days.
        QVERIFY2(stake->countdownText().startsWith(porlu::l10n::catalogue().depositRemainingTime(QString()))
                     && stake->isCountdownRunning(),
                 qPrintable(stake->countdownText()));
        // Releasing asks for a confirmation too. Afterwards the page shows its form again, like
        // the deposit page after its cancellation.
        click(named(stake, u"stakeCancelButton"_qs));
        answer(stake, u"stakeCancelDialog"_qs, u"stakeConfirmCancelButton"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(named(stake, u"stakeFormCard"_qs) && settled(stake), 10000);
        QVERIFY2(m_sandbox.output().contains(u"POST /api/staking/unfreeze"_qs), qPrintable(m_sandbox.tail()));
        // The amount in the sandbox's line ties the release to the stake of this step.
        QVERIFY(m_sandbox.printed(u"UNSTAKING 10.00 USDT"_qs));
        click(named(stake, u"walletBackButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!shown<StakeFormPage>(), 10000);
    }

    // Leaves an address in the account that stays for the later steps. The store in it is not
    // typed by hand but taken from the search, which fills in the form's code.
    void buyerSavesAPickupAddressWithAStoreFromTheSearch()
    {
        using porlu::features::address::AddAddressPage;
        if (currentPath() == u"/login"_qs)
            signInOnThePage(u"buyer"_qs);
        QVERIFY(m_program.letTheGuardRest());
        auto &router = ServiceLocator::instance().get<AppRouter>();
        // Opened with the service type given, so the form starts on the pickup kind and has its
        // search button from the beginning.
        startDetached(openAddAddress(&router, u"SEVEN_ELEVEN"_qs), u"journey add address"_qs);
        AddAddressPage *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = shown<AddAddressPage>()) && form->isVisible(), 10000);
        QCOMPARE(currentPath(), u"/address/add"_qs);
        QVERIFY(form->displayCard());
        // Typed through the keyboard events of the inner line edit, so the field's own handling of
        // input runs as it does for a person.
        QTest::keyClicks(form->nameField()->lineEdit(), u"Journey Buyer"_qs);
        QTest::mouseClick(form->findChild<QPushButton *>(u"searchPickupStoreButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(form->storeSearchDialog());
        PickupStoreSearchDialog *search = form->storeSearchDialog();
        QTest::keyClicks(search->storeCodeField()->lineEdit(), u"886001"_qs);
        // Return in the code field starts the search; no button is pressed.
        QTest::keyClick(search->storeCodeField()->lineEdit(), Qt::Key_Return);
        // A full code matches one store only, so the single card is the one to pick without
        // reading it.
        QTRY_COMPARE_WITH_TIMEOUT(search->resultCards().size(), 1, 10000);
        QVERIFY2(m_sandbox.printed(u"POST /api/pickup-stores/search -> 200"_qs), qPrintable(m_sandbox.tail()));
        QTest::mouseClick(search->resultCards().first(), Qt::LeftButton);
        // The dialog closes with the choice. Its pointer must not be used after this, and the form
        // is asked for the code instead.
        QTRY_VERIFY(!form->storeSearchDialog());
        QCOMPARE(form->storeCodeField()->text(), u"886001"_qs);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QVERIFY2(m_sandbox.printed(u"POST /api/user-addresses/create -> 200"_qs), qPrintable(m_sandbox.tail()));
        // Any other page will do: the form has to close by itself once the address is saved.
        QTRY_VERIFY_WITH_TIMEOUT(currentPath() != u"/address/add"_qs, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // At checkout the buyer adds a FamilyMart pickup address for a line that needs one: saved, it is offered
    // in that checkout at once with its store, chosen by a click, and the address book shows its store.
    void buyerAddsAPickupAddressFromTheCheckoutAndChoosesItAtOnce()
    {
        using porlu::features::address::AddAddressPage;
        using porlu::features::checkout::CheckoutPage;
        if (currentPath() == u"/login"_qs)
            signInOnThePage(u"buyer"_qs);
        auto &router = ServiceLocator::instance().get<AppRouter>();
        while (router.canPop())
            QVERIFY(router.pop());
        auto &api = ServiceLocator::instance().get<porlu::api::DefaultApi>();
        porlu::api::CartItemCreateParam added;
        added.productId = 5009;
        added.quantity = 1;
        // Put in by the client and not by clicks, as this step is about the checkout. The line is
        // taken out again at the end.
        QVERIFY(runTask(api.addToCart(added)).ok());
        const auto groups = runTask(api.getCartGroupedBySeller());
        QVERIFY(groups.ok() && groups.value && *groups.value);
        // The checkout route takes the cart lines as JSON, the way the server gave them. The id of
        // the line is kept beside them for the removal at the end.
        QList<porlu::api::Json> lines;
        qint64 lineId = 0;
        for (const porlu::api::CartGroupBySeller &group : **groups.value) {
            for (const porlu::api::CartItemResponse &item : group.items) {
                if (item.productId == qint64(5009)) {
                    lines.append(item.toJson());
                    lineId = item.id.value_or(0);
                }
            }
        }
        // One line and no more for this product; the seller's other lines stay out of this
        // checkout.
        QCOMPARE(lines.size(), qsizetype(1));
        QVERIFY(m_program.letTheGuardRest());
        startDetached(pushRoute(&router, CheckoutRoute(lines)), u"journey checkout with a new address"_qs);
        CheckoutPage *checkout = nullptr;
        // At least one delivery plan has been applied, so the delivery cards exist and show what
        // the server allows.
        QTRY_VERIFY_WITH_TIMEOUT((checkout = shown<CheckoutPage>()) && checkout->appliedPlanCount() > 0, 10000);
        // Finds a visible card of the wanted service by its properties. With the second argument
        // set, the card must also carry an address id, which tells an offered address from the
        // card that only says one is needed. It searches afresh at each call, since the checkout
        // rebuilds its cards when addresses change.
        const auto cardOf = [checkout](const char *name, bool withAddress) -> QWidget * {
            for (QWidget *card : checkout->findChildren<QWidget *>(QString::fromLatin1(name))) {
                if (card->isVisible() && card->property("serviceType").toString() == u"FAMILY_MART"_qs
                    && (!withAddress || card->property("addressId").isValid()))
                    return card;
            }
            return nullptr;
        };
        QWidget *needs = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((needs = cardOf("shippingNeedsAddressCard", false)), 10000);
        // The last step opened the add-address page a moment ago: a person reading the checkout takes longer
        // than the guard's loop window.
        m_program.guardClock.advance(3000);
        QVERIFY(m_program.letTheGuardRest());
        click(needs->findChild<QPushButton *>(u"addDeliveryAddressButton"_qs));
        AddAddressPage *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = shown<AddAddressPage>()) && form->isVisible(), 10000);
        QTest::keyClicks(form->nameField()->lineEdit(), u"Journey Pickup"_qs);
        QTest::mouseClick(form->findChild<QPushButton *>(u"searchPickupStoreButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(form->storeSearchDialog());
        PickupStoreSearchDialog *search = form->storeSearchDialog();
        // Another service's code than in the step before, so the search and the form are seen to
        // work for both kinds.
        QTest::keyClicks(search->storeCodeField()->lineEdit(), u"F01234"_qs);
        QTest::keyClick(search->storeCodeField()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(search->resultCards().size(), 1, 10000);
        QTest::mouseClick(search->resultCards().first(), Qt::LeftButton);
        QTRY_VERIFY(!form->storeSearchDialog());
        // The step before has saved an address with the same request, so its line is in the output
        // already.
        const qsizetype savesBefore = m_sandbox.output().count(u"POST /api/user-addresses/create -> 200"_qs);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_sandbox.output().count(u"POST /api/user-addresses/create -> 200"_qs) > savesBefore,
                                 10000);

        // Back on the same checkout: the new address is offered with its store and chosen by a click.
        QTRY_VERIFY_WITH_TIMEOUT(shown<CheckoutPage>() == checkout, 10000);
        QWidget *offered = nullptr;
        // The plan has to be made again with the new address before the card can appear, so the
        // card is waited for although the page is back.
        QTRY_VERIFY_WITH_TIMEOUT((offered = cardOf("shippingOptionCard", true)), 10000);
        QVERIFY(anyContains(shownTexts(offered), u"全家 大安店"_qs));
        click(offered);
        // Looked up again after the click, since choosing may rebuild the card; the property of
        // the old one would then say nothing.
        QTRY_VERIFY_WITH_TIMEOUT((offered = cardOf("shippingOptionCard", true)) && offered->property("chosen").toBool(),
                                 10000);
        QVERIFY(m_program.letTheGuardRest());
        click(checkout->findChild<QWidget *>(u"checkoutBackButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        // Leaves the cart without the line added above, so that later steps find it as it was
        // before.
        QVERIFY(runTask(api.removeFromCart(lineId)).ok());

        // The address book names the store and its street.
        QVERIFY(m_program.letTheGuardRest());
        auto *home = shown<porlu::features::home::UserHomePage>();
        QVERIFY(home);
        home->scaffold()->selectDestination(3);
        QWidget *addresses = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((addresses = visible(u"buyerAddressesContextAction"_qs)), 10000);
        click(addresses);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/address"_qs, 10000);
        QWidget *familyMart = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((familyMart = visible(u"addressSectionHeader_familyMart"_qs)), 10000);
        click(familyMart);
        // Both the store's name and its street have to stand in one label. An address that kept
        // only the store's code would have neither.
        QTRY_VERIFY_WITH_TIMEOUT(
            [this] {
                for (QLabel *store : m_program.window->findChildren<QLabel *>(u"addressStore"_qs)) {
                    if (store->text().contains(u"全家 大安店"_qs) && store->text().contains(u"復興南路一段300號"_qs))
                        return true;
                }
                return false;
            }(),
            10000);
        QVERIFY(m_program.letTheGuardRest());
        QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        // The tab selected above would otherwise stay for the next step, which expects the feed.
        home->scaffold()->selectDestination(0);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // Two seeded orders in states that clicks could not reach quickly: one already refunded and
    // one delivered but not rated.
    void buyerFollowsARefundAndRatesAnOrder()
    {
        using porlu::features::orders::OrderRatingPage;
        using porlu::features::orders::RefundDetailPage;
        if (currentPath() == u"/login"_qs)
            signInOnThePage(u"buyer"_qs);
        QVERIFY(m_program.letTheGuardRest());
        auto &router = ServiceLocator::instance().get<AppRouter>();
        // A refunded order with its seeded return: the last two steps, the reply and the return shipment.
        startDetached(openPath(&router, u"/orders/SO20285/refund"_qs), u"journey refund detail"_qs);
        RefundDetailPage *refund = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((refund = shown<RefundDetailPage>()) && refund->shown() == LoadState::content, 10000);
        QVERIFY2(m_sandbox.printed(u"GET /api/orders/buyer/SO20285 -> 200"_qs), qPrintable(m_sandbox.tail()));
        // The look of each step of the return, from first to last. Six are shown, and only the
        // last two are marked; the property is what the drawing goes by, so no colour has to be
        // compared.
        QStringList looks;
        for (QWidget *step : refund->findChildren<QWidget *>(u"refundStatusStep"_qs))
            looks.append(step->property("look").toString());
        QCOMPARE(looks, (QStringList{u"unmarked"_qs, u"unmarked"_qs, u"unmarked"_qs, u"unmarked"_qs, u"marked"_qs,
                                     u"marked"_qs}));
        QVERIFY(refund->findChild<QWidget *>(u"refundReturnShippingCard"_qs));
        QVERIFY(refund->findChild<QPushButton *>(u"refundViewTransactionRecordsButton"_qs));
        QVERIFY(m_program.letTheGuardRest());
        QTest::mouseClick(refund->findChild<QWidget *>(u"refundDetailBackToOrdersButton"_qs), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);

        // A delivered order rated with four stars; the sent review closes the page.
        QVERIFY(m_program.letTheGuardRest());
        startDetached(openPath(&router, u"/orders/SO20283/rating"_qs), u"journey rating"_qs);
        OrderRatingPage *rating = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((rating = shown<OrderRatingPage>()) && !rating->isLoading() && rating->order(), 10000);
        // The fourth of the stars is pressed and no text is typed, so a rating alone is enough to
        // send the review.
        QTest::mouseClick(rating->findChild<QWidget *>(u"orderRatingStar4"_qs), Qt::LeftButton);
        QTest::mouseClick(rating->findChild<QPushButton *>(u"orderRatingSubmitButton"_qs), Qt::LeftButton);
        QVERIFY2(m_sandbox.printed(u"POST /api/reviews/create -> 200"_qs), qPrintable(m_sandbox.tail()));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // From the orders tab's returns, an order's detail and its "View return details": the return page's Back leads
    // to the orders tab on the returns, where the buyer was, not on the pending orders.
    void buyerComesBackFromTheReturnDetailsToTheTabTheyLeft()
    {
        using porlu::features::home::UserHomePage;
        using porlu::features::orders::OrderCardWidget;
        using porlu::features::orders::OrdersTabPage;
        using porlu::features::orders::RefundDetailPage;
        using porlu::features::orders::UserOrderDetailPage;
        // The returns' place among the tabs. It is used for the click, for the state of the tab
        // and in the names of the cards, which begin with the tab's number.
        constexpr int kReturnsTab = 4;
        if (currentPath() == u"/login"_qs)
            signInOnThePage(u"buyer"_qs);
        auto &router = ServiceLocator::instance().get<AppRouter>();
        while (router.stack().size() > 1)
            QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        UserHomePage *home = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((home = shown<UserHomePage>()) && home->isVisible(), 10000);
        // Asks the home for the tab's place, so the step would hold if the tabs were put in
        // another order.
        home->scaffold()->selectDestination(UserHomePage::indexForTab(UnifiedTabType::orders));
        OrdersTabPage *orders = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((orders = shown<OrdersTabPage>()) && orders->isVisible(), 10000);
        QVERIFY(m_program.letTheGuardRest());
        // A click at the middle of the tab's rectangle, as a user selects it, so the page must
        // remember the choice itself.
        QTest::mouseClick(orders->tabBar(), Qt::LeftButton, {}, orders->tabBar()->tabRect(kReturnsTab).center());
        QTRY_COMPARE(orders->currentTab(), kReturnsTab);
        QTRY_VERIFY_WITH_TIMEOUT(!orders->viewModel().tab(kReturnsTab).isLoading
                                     && !orders->viewModel().tab(kReturnsTab).orders.isEmpty(),
                                 10000);
        // An order under return (the tab lists disputes too): its detail offers the return's details.
        using Status = porlu::api::OrderStatusEnum;
        QString orderId;
        // Takes the first order whose status belongs to a return. The tab holds disputed orders
        // too, and their detail would offer no return details.
        for (const porlu::api::Order &listed : orders->viewModel().tab(kReturnsTab).orders) {
            if (listed.status == Status::RETURN_REQUESTED || listed.status == Status::RETURN_SHIPPED_BY_BUYER
                || listed.status == Status::REFUNDED) {
                orderId = listed.id;
                break;
            }
        }
        QVERIFY(!orderId.isEmpty());
        OrderCardWidget *card = nullptr;
        // A card's name joins the tab and the order, for example orderCard_4_SO20285, so the same
        // order shown on another tab can't be taken for it.
        QTRY_VERIFY_WITH_TIMEOUT((card = visible<OrderCardWidget>(u"orderCard_%1_"_qs.arg(kReturnsTab) + orderId)),
                                 10000);
        click(card->findChild<QWidget *>(u"orderCardFrame"_qs));
        UserOrderDetailPage *detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((detail = shown<UserOrderDetailPage>()) && detail->shown() == LoadState::content
                                     && detail->order() && detail->order()->id == orderId,
                                 10000);
        QWidget *details = nullptr;
        // Only for the message of a failed wait: the names of all actions the detail offers, with
        // a mark on those that are hidden. It tells an action that is missing from one that isn't
        // shown yet.
        const auto actionNames = [detail] {
            QStringList names;
            for (QWidget *w : detail->findChildren<QWidget *>()) {
                if (w->objectName().startsWith(u"orderAction_"_qs))
                    names << w->objectName() + (w->isVisible() ? u""_qs : u"(hidden)"_qs);
            }
            return names.join(u", "_qs);
        };
        QTRY_VERIFY2_WITH_TIMEOUT((details = visible(u"orderAction_viewRefundDetail"_qs)),
                                  qPrintable(orderId + u": "_qs + actionNames()), 10000);
        click(details);
        RefundDetailPage *refund = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((refund = shown<RefundDetailPage>()) && refund->shown() == LoadState::content, 10000);
        click(refund->findChild<QWidget *>(u"refundDetailBackToOrdersButton"_qs));
        // Both pages on top must have gone, the return and the order's detail beneath it, because
        // a single pop would have shown the detail again.
        QTRY_VERIFY_WITH_TIMEOUT(!shown<RefundDetailPage>() && !shown<UserOrderDetailPage>()
                                     && (orders = shown<OrdersTabPage>()) && orders->isVisible(),
                                 10000);
        QCOMPARE(orders->currentTab(), kReturnsTab);
        QTRY_VERIFY_WITH_TIMEOUT(visible<OrderCardWidget>(u"orderCard_%1_"_qs.arg(kReturnsTab) + orderId), 10000);
        // The home is the only page left, so the way back closed what lay over it and did not put
        // a second home on top.
        QCOMPARE(router.stack().size(), 1);
        home->scaffold()->selectDestination(0);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // The buyer checks out one store's cart lines: the sandbox plans them for the default home address,
    // the check passes, one cart checkout is placed and the buyer lands on the orders tab.
    void buyerChecksOutOneStoresCartLines()
    {
        using porlu::features::checkout::CheckoutPage;
        if (currentPath() == u"/login"_qs)
            signInOnThePage(u"buyer"_qs);
        auto &router = ServiceLocator::instance().get<AppRouter>();
        while (router.stack().size() > 1)
            QVERIFY(router.pop());
        auto &api = ServiceLocator::instance().get<porlu::api::DefaultApi>();
        porlu::api::CartItemCreateParam added;
        added.productId = 5002;
        added.quantity = 1;
        QVERIFY(runTask(api.addToCart(added)).ok());
        // The store's lines as the cart page hands them over.
        const auto groups = runTask(api.getCartGroupedBySeller());
        QVERIFY(groups.ok() && groups.value && *groups.value);
        // Only the lines of store 1002. The cart may hold lines of other stores from earlier
        // steps, and those must stay out of this order.
        QList<porlu::api::Json> lines;
        for (const porlu::api::CartGroupBySeller &group : **groups.value) {
            if (group.sellerId == qint64(1002)) {
                for (const porlu::api::CartItemResponse &item : group.items)
                    lines.append(item.toJson());
            }
        }
        QVERIFY(!lines.isEmpty());
        QVERIFY(m_program.letTheGuardRest());
        startDetached(pushRoute(&router, CheckoutRoute(lines)), u"journey checkout"_qs);
        CheckoutPage *checkout = nullptr;
        // Three things have to be there before the order can be placed: the page, at least one
        // applied plan, and the end of the lookups for digital products, on which the readiness
        // check below depends.
        QTRY_VERIFY_WITH_TIMEOUT((checkout = shown<CheckoutPage>()) && checkout->appliedPlanCount() > 0
                                     && checkout->digitalLookupsDone(),
                                 10000);
        QVERIFY2(m_sandbox.printed(u"POST /api/orders/cart-checkout/plan -> 200"_qs), qPrintable(m_sandbox.tail()));
        // An empty list means that nothing keeps the order from being placed. Otherwise the
        // reasons become the message of the failure, one to a line.
        QVERIFY2(checkout->collectCheckoutReadinessIssues().isEmpty(),
                 qPrintable(checkout->collectCheckoutReadinessIssues().join(u'\n')));
        QTest::mouseClick(checkout->bottomBar()->confirmButton(), Qt::LeftButton);
        // Longer than the usual ten seconds: placing the order takes a preview for the lines and
        // one for the whole before the submission itself.
        QTRY_VERIFY_WITH_TIMEOUT(m_sandbox.output().contains(u"POST /api/orders/cart-checkout/submit -> 200"_qs),
                                 15000);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        // The checkout has gone from the stack as well, so a step back can't return to an order
        // already placed.
        QCOMPARE(router.stack().size(), 1);
        QVERIFY2(m_sandbox.printed(u"POST /api/orders/checkout-preview -> 200"_qs), qPrintable(m_sandbox.tail()));
        QVERIFY2(m_sandbox.printed(u"POST /api/orders/cart-checkout/preview -> 200"_qs), qPrintable(m_sandbox.tail()));
        // One order for one store, although several lines may have been in it.
        QVERIFY2(m_sandbox.printed(u"1 orders placed for user 1001"_qs), qPrintable(m_sandbox.tail()));
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // Uses up a seeded delivered order. Besides the request itself the step follows the stack with
    // care: the form is replaced, while the detail that opened it stays beneath.
    void buyerAsksToReturnADeliveredOrder()
    {
        using porlu::features::orders::RefundRequestPage;
        using porlu::features::orders::UserOrderDetailPage;
        if (currentPath() == u"/login"_qs)
            signInOnThePage(u"buyer"_qs);
        QVERIFY(m_program.letTheGuardRest());
        auto &router = ServiceLocator::instance().get<AppRouter>();
        // A seeded order that was delivered: the buyer asks to return it from its detail.
        startDetached(openPath(&router, u"/orders/SO20280"_qs), u"journey return"_qs);
        UserOrderDetailPage *detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((detail = shown<UserOrderDetailPage>()) && detail->shown() == LoadState::content,
                                 10000);
        QCOMPARE(detail->order()->status, porlu::api::OrderStatusEnum::DELIVERY_COMPLETED);
        // The address of the first detail page, kept to compare with later ones. Two pages for the
        // same order look alike, and only their identity tells them apart.
        UserOrderDetailPage *const opened = detail;
        // The sandbox offers the return as a server does for a received order.
        QPushButton *ask = detail->actionsCard()->findChild<QPushButton *>(u"orderAction_REQUEST_RETURN"_qs);
        QVERIFY(ask);
        QVERIFY(m_program.letTheGuardRest());
        QTest::mouseClick(ask, Qt::LeftButton);
        RefundRequestPage *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = shown<RefundRequestPage>()), 10000);
        QCOMPARE(currentPath(), u"/orders/SO20280/refund/request"_qs);
        // The second reason of the list. The form needs one chosen and a description typed before
        // it can be sent.
        form->reasonField()->setCurrentIndex(1);
        QTest::keyClicks(form->descriptionField()->textEdit(), u"The lid arrived cracked"_qs);
        // The guard takes the same route twice within its loop window for a loop.
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        QTest::mouseClick(form->submitButton()->button(), Qt::LeftButton);
        QVERIFY2(m_sandbox.printed(u"POST /api/orders/SO20280/return -> 200"_qs), qPrintable(m_sandbox.tail()));
        // The form gave way to a fresh detail of the order, now waiting for the seller's review.
        QTRY_VERIFY_WITH_TIMEOUT((detail = shown<UserOrderDetailPage>()) && detail->order()
                                     && detail->order()->status == porlu::api::OrderStatusEnum::RETURN_REQUESTED,
                                 10000);
        // Another page than the one the form was opened from, so the new status comes from a new
        // request and not from an old view that happened to reload.
        QVERIFY(detail != opened);
        QCOMPARE(currentPath(), u"/orders/SO20280"_qs);
        // From the bottom: the home, the first detail, and the fresh detail in the place of the
        // form.
        QCOMPARE(router.stack().size(), 3);
        // Below it the detail that opened the form, the same page; opened by its address, its route keeps the
        // address's pattern.
        QVERIFY(router.pop());
        // Popping the fresh one uncovers the very page the step began on, still alive.
        QTRY_COMPARE_WITH_TIMEOUT(shown<UserOrderDetailPage>(), opened, 10000);
        QCOMPARE(router.currentRouteName(), UserOrderDetailRoute::name);
        QVERIFY(m_program.letTheGuardRest());
        // Left by its own button, which must find the home directly beneath.
        QTest::mouseClick(shown<UserOrderDetailPage>()->findChild<QWidget *>(u"orderDetailBackButton"_qs),
                          Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // The buyer's chats from the feed's chat button: the assistant's row, then the seeded sessions, pinned first;
    // one more pinned comes first; a message the seller posts straight to the sandbox brings the list back to its
    // first page with the new preview and a raised badge.
    void buyerListsChatsAndSeesANewMessageArrive()
    {
        using porlu::features::chat::ChatSessionItem;
        using porlu::features::chat::ChatSessionListPage;
        using porlu::features::chat::ChatSessionListStatus;
        // Asks for a stored token and not for the path, as the journey may stand on any page here.
        // With a token the stack is simply replaced below.
        if (!ServiceLocator::instance().get<UserPreferences>().getTokenSync()) {
            signInOnThePage(u"buyer"_qs);
            QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        }
        QVERIFY(m_program.letTheGuardRest());
        auto &router = ServiceLocator::instance().get<AppRouter>();
        QVERIFY(runTask(router.replaceAll({UserHomeRoute()})).ok());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QWidget *chatButton = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((chatButton = visible(u"productListChatButton"_qs)), 10000);
        QVERIFY(m_program.letTheGuardRest());
        click(chatButton);
        ChatSessionListPage *list = nullptr;
        // The ids of the sessions in the order shown. It reads through the page's pointer, so it
        // may be called only after the list has been found.
        const auto sessionIds = [&list] {
            QStringList ids;
            for (const auto &session : list->state().sessions())
                ids << session.id;
            return ids;
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            (list = shown<ChatSessionListPage>()) && list->state().status() == ChatSessionListStatus::loaded, 10000);
        QCOMPARE(currentPath(), u"/chat"_qs);
        // The assistant's row first, then the pinned session, then the rest by their latest
        // message. A session's id joins the two users' ids, the smaller one first.
        QCOMPARE(sessionIds(), (QStringList{u"0_1001"_qs, u"1001_1006"_qs, u"1001_1003"_qs, u"1001_1002"_qs}));

        // The rider's session pinned from its menu (a right click, as a long press): it comes first.
        ChatSessionItem *rider = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((rider = list->findChild<ChatSessionItem *>(u"chatSessionItem_1001_1003"_qs)), 10000);
        // Built by hand and delivered at once with sendEvent(), which does not take ownership, so
        // an event on the stack is right here. The position is given in both the widget's and the
        // screen's coordinates, because the menu opens at the latter.
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, rider->rect().center(),
                                     rider->mapToGlobal(rider->rect().center()));
        QApplication::sendEvent(rider, &rightClick);
        QPushButton *pin = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((pin = visible<QPushButton>(u"chatSessionMenuPin"_qs)), 10000);
        click(pin);
        QVERIFY(m_sandbox.printed(u"PUT /api/chat/sessions/1001_1003/pin -> 200"_qs));
        // The newly pinned session now stands before the one that was pinned already; the
        // assistant keeps the first place over both.
        QTRY_COMPARE_WITH_TIMEOUT(
            sessionIds(), (QStringList{u"0_1001"_qs, u"1001_1003"_qs, u"1001_1006"_qs, u"1001_1002"_qs}), 10000);

        // The seller writes, signed in beside the program.
        const QString api = apiBase();
        // The seller has no part in the running program; a plain sign-in gives a token for the
        // requests below. It takes the seeds' password, as the buyer's own has been changed since.
        const auto [signedIn, seller] = postToSandbox(
            api + u"/auth/login"_qs, "{\"username\":\"seller\",\"password\":\"" + m_seedPassword.toUtf8() + "\"}");
        QCOMPARE(signedIn, 200);
        const QString sellerToken = QString::fromStdString(seller.value("token", std::string()));
        const QString text = u"出貨囉 Your milk tea is on its way"_qs;
        // Posted straight to the server, so the list can learn of it only through the live event.
        QCOMPARE(postToSandbox(api + u"/chat/messages"_qs,
                               "{\"receiverId\":1001,\"content\":\"" + text.toUtf8() + "\",\"imageUrls\":[]}",
                               sellerToken)
                     .first,
                 200);
        ChatSessionItem *mumu = nullptr;
        // All of it must hold at one moment: the row shows the new text, counts one unread message
        // and its badge is visible. The row is found again at each poll, since the list is loaded
        // anew.
        QTRY_VERIFY_WITH_TIMEOUT((mumu = list->findChild<ChatSessionItem *>(u"chatSessionItem_1001_1002"_qs))
                                     && mumu->previewText() == text && mumu->unreadCount() == 1
                                     && mumu->badge()->isVisible(),
                                 10000);
        // The reload goes back to the first page rather than appending to what was there.
        QCOMPARE(list->state().currentPage(), 1);
        QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // The buyer opens a seeded conversation from the chat list by clicks: its bubbles and pictures load, a
    // picture opens in the preview and back closes it, scrolling back brings the older page. An order's "contact
    // seller" then offers the quick messages once; one click sends one message, shown when its live event comes.
    void buyerReadsAConversationAndSendsAQuickMessage()
    {
        using porlu::features::chat::ChatImageWidget;
        using porlu::features::chat::ChatPage;
        using porlu::features::chat::ChatSessionItem;
        using porlu::features::chat::ChatSessionListPage;
        using porlu::features::chat::ChatSessionListStatus;
        using porlu::features::chat::ImagePreviewPage;
        using porlu::features::chat::NewChatPage;
        using porlu::features::orders::OrderCardWidget;
        using porlu::features::orders::OrdersTabPage;
        if (!ServiceLocator::instance().get<UserPreferences>().getTokenSync()) {
            signInOnThePage(u"buyer"_qs);
            QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        }
        QVERIFY(m_program.letTheGuardRest());
        auto &router = ServiceLocator::instance().get<AppRouter>();
        QVERIFY(runTask(router.replaceAll({UserHomeRoute()})).ok());
        QWidget *chatButton = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((chatButton = visible(u"productListChatButton"_qs)), 10000);
        QVERIFY(m_program.letTheGuardRest());
        click(chatButton);
        ChatSessionListPage *sessions = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sessions = shown<ChatSessionListPage>())
                                     && sessions->state().status() == ChatSessionListStatus::loaded,
                                 10000);
        // The partner's name as the list knows it, to be compared with the title of the
        // conversation.
        QString partner;
        for (const auto &session : sessions->state().sessions()) {
            if (session.id == u"1001_1006"_qs)
                partner = session.partnerName.value_or(QString());
        }
        QVERIFY(!partner.isEmpty());
        ChatSessionItem *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = visible<ChatSessionItem>(u"chatSessionItem_1001_1006"_qs)), 10000);
        // The list or an earlier visit may have asked for messages before; the difference shows
        // that opening the conversation costs one request.
        const qsizetype pagesAsked = m_sandbox.output().count(u"POST /api/chat/sessions/messages -> 200"_qs);
        QVERIFY(m_program.letTheGuardRest());
        click(row);
        ChatPage *chat = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((chat = shown<ChatPage>()) && !chat->view()->isLoading(), 10000);
        QCOMPARE(currentPath(), u"/chat/1001_1006"_qs);
        // One more request and not two, so the page is not loaded twice on opening.
        QTRY_VERIFY(m_sandbox.output().count(u"POST /api/chat/sessions/messages -> 200"_qs) == pagesAsked + 1);
        QVERIFY(m_sandbox.printed(u"chat 1001_1006 page 0 for buyer"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(chat->appBar()->title(), partner, 10000);
        const auto *view = chat->view();
        // A full page of 20, with more to come. The scroll further down needs an older page to
        // exist.
        QCOMPARE(view->messages().size(), 20);
        QVERIFY(view->hasMoreMessages());
        // The seed's newest text and picture, newest at the bottom.
        QTRY_VERIFY_WITH_TIMEOUT(anyContains(shownTexts(chat), u"Does this backpack come in 40 L?"_qs), 10000);
        QVERIFY(anyContains(shownTexts(chat), u"packing-list.pdf"_qs));
        // Finds the message whose text is the address of the picture. Its id then names the widget
        // that must show it.
        const auto logo =
            std::find_if(view->messages().begin(), view->messages().end(), [](const porlu::api::ChatMessage &message) {
                return message.content.endsWith(u"/images/stores/1006-logo.png"_qs);
            });
        QVERIFY(logo != view->messages().end());
        ChatImageWidget *picture = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((picture = visible<ChatImageWidget>(u"chatImage_%1"_qs.arg(logo->id)))
                                     && picture->state() == ChatImageWidget::State::loaded,
                                 10000);
        QVERIFY(picture->imageUrl().endsWith(u"/images/stores/1006-logo.png"_qs));
        // The picture is kept no wider than the box needs on this screen. The factor is the
        // screen's pixel ratio: at 1.5 a box of 201 allows 302 pixels, 301.5 rounded up. A larger
        // image would only cost memory.
        QVERIFY(picture->image().width() <= qCeil(ChatImageWidget::kBoxWidth * picture->devicePixelRatioF()));

        // The picture in the preview, and back to the conversation.
        QVERIFY(m_program.letTheGuardRest());
        click(picture);
        ImagePreviewPage *preview = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((preview = visible<ImagePreviewPage>(u"imagePreviewPage"_qs))
                                     && preview->state() == ImagePreviewPage::State::shown,
                                 10000);
        // Guarded to see the preview destroyed, not just hidden, when it is closed.
        QPointer<ImagePreviewPage> shownPreview(preview);
        click(preview->backButton());
        QTRY_VERIFY(!shownPreview);
        // The path has not changed: the preview lay over the conversation without a route of its
        // own, so closing it goes back to nothing but the page beneath.
        QCOMPARE(currentPath(), u"/chat/1001_1006"_qs);

        // Scrolling back (up, towards the oldest) brings page 1.
        auto *list = chat->findChild<porlu::core::LazyListView *>();
        QVERIFY(list);
        // Turns the wheel notch by notch, 120 units each, until the far end is reached. In this
        // list the offset grows towards the older messages. At most 200 turns, so a list that
        // keeps growing can't hold the step for ever.
        for (int turn = 0; turn < 200 && list->scrollOffset() < list->maxScrollOffset(); ++turn)
            porlu::test::turnWheel(list->viewport(), list->viewport()->rect().center(), QPoint(0, 120));
        QVERIFY2(m_sandbox.printed(u"chat 1001_1006 page 1 for buyer"_qs), qPrintable(m_sandbox.tail()));
        QTRY_VERIFY_WITH_TIMEOUT(view->messages().size() > 20 && !view->isLoading(), 10000);
        // Pages count from 0 here; with 0 and 1 loaded the next one is 2.
        QCOMPARE(view->nextPage(), 2);
        // Turning on past the oldest end never refreshes the conversation back to its first page.
        porlu::test::turnWheel(list->viewport(), list->viewport()->rect().center(), QPoint(0, 120));
        QTRY_VERIFY_WITH_TIMEOUT(!view->isLoading(), 10000);
        QVERIFY(view->messages().size() > 20);
        // The first page was asked for once only, when the conversation opened. A refresh at the
        // far end would have asked for it again and thrown the older messages away.
        QCOMPARE(m_sandbox.output().count(u"chat 1001_1006 page 0 for buyer"_qs), 1);
        QVERIFY(m_program.letTheGuardRest());
        click(chat->appBar()->backButton());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/chat"_qs, 10000);

        // An order's "contact seller": the order questions offered on the new chat, one click sends one message.
        QVERIFY(m_program.letTheGuardRest());
        startDetached(openPath(&router, u"/orders"_qs), u"journey orders for a chat"_qs);
        OrdersTabPage *orders = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((orders = shown<OrdersTabPage>()) && orders->isVisible(), 10000);
        QPushButton *contact = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((contact = visible<QPushButton>(u"orderCardContactSellerButton"_qs)), 10000);
        // Walks up from the button through its parents to the card that holds it and copies that
        // card's order. The copy is needed because the page is left with the next click, and its
        // cards may be gone by then.
        const porlu::api::Order order = qobject_cast<OrderCardWidget *>([contact] {
                                            QWidget *each = contact;
                                            while (each && !qobject_cast<OrderCardWidget *>(each))
                                                each = each->parentWidget();
                                            return each;
                                        }())
                                            ->order();
        QVERIFY(m_program.letTheGuardRest());
        click(contact);
        NewChatPage *newChat = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((newChat = shown<NewChatPage>()) && !newChat->view()->isLoading(), 10000);
        // The address holds the seller's id and not a session's, since the chat is opened for a
        // person, with or without earlier messages.
        QCOMPARE(currentPath(), u"/chat/new/"_qs + QString::number(order.sellerId));
        QPushButton *chip = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((chip = visible<QPushButton>(u"quickMessageChip_0"_qs)), 10000);
        QVERIFY(chip->text().contains(order.id));
        // Kept before the press: the chips go away once a message is sent.
        const QString question = chip->text();
        const qsizetype sent = m_sandbox.output().count(u"POST /api/chat/messages -> 200"_qs);
        // Guarded, because the first press may already have removed the chip.
        const QPointer<QPushButton> pressed(chip);
        click(chip);
        // The second press of a double click, with no pause between: not once the first send is over, which on
        // a busy machine can come before the new chat gives way to the conversation.
        if (pressed)
            QTest::mouseClick(pressed, Qt::LeftButton, {}, pressed->rect().center());
        // Counts the messages with this text in the open conversation. One is right; two would
        // mean that the second press went through as well.
        const auto shownQuestion = [&] {
            const auto &messages = newChat->view()->messages();
            return std::count_if(messages.begin(), messages.end(),
                                 [&](const porlu::api::ChatMessage &message) { return message.content == question; });
        };
        QTRY_COMPARE_WITH_TIMEOUT(shownQuestion(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(anyContains(shownTexts(newChat), question), 10000);
        // The server's side of the same question: one message posted for two presses.
        QCOMPARE(m_sandbox.output().count(u"POST /api/chat/messages -> 200"_qs), sent + 1);
        // The stored quick messages for this seller are used up, so coming back to the chat offers
        // them no more.
        QVERIFY(!porlu::core::QuickMessageStore::instance().getQuickMessages(order.sellerId));
        QVERIFY(runTask(router.replaceAll({UserHomeRoute()})).ok());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // The buyer's road by clicks alone: a card of the feed, its page, Add to Cart, the cart, its store's checkout
    // to a pickup store, the new order first on the orders tab and in full on its detail; once the seller has
    // shipped it, receipt confirmed there, and the order received on its detail, its card and its tab. All the
    // while the window keeps its size and the event loop turns within the budget.
    void buyerWalksFromTheFeedToAReceivedOrderByClicks()
    {
        using porlu::core::ShippingOptionCard;
        using porlu::features::cart::CartPage;
        using porlu::features::checkout::CheckoutPage;
        using porlu::features::orders::OrderCardWidget;
        using porlu::features::orders::OrdersTabPage;
        using porlu::features::orders::UserOrderDetailPage;
        using porlu::features::product::ProductActionButton;
        using porlu::features::product::UserProductDetailPage;
        using Status = porlu::api::OrderStatusEnum;
        const auto &l10n = porlu::test::catalog();
        if (currentPath() == u"/login"_qs)
            signInOnThePage(u"buyer"_qs);
        auto &router = ServiceLocator::instance().get<AppRouter>();
        // The walk has to begin with the home alone, as the last checks count the pages on the
        // stack.
        while (router.stack().size() > 1)
            QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QWidget *window = m_program.window;
        QVERIFY(window);
        // The window as the program was opened, whatever earlier steps made of it.
        const QSize size(1200, 900);
        // A fixed size makes the layouts seen on the way the same in every run, and gives the end
        // of the walk something to compare with.
        window->resize(size);
        // Its resize is delivered before the watch begins.
        QTRY_COMPARE(window->size(), size);
        const QSize startSize = window->size();
        // The watch begins only after the resize above has been delivered, so the list of sizes
        // starts empty and has to stay so.
        LoopWatch watch(window);
        watch.start();

        // The products tab of the shell, and a physical product of the feed that a 7-ELEVEN can hand over.
        watch.phase(u"feed"_qs);
        QVERIFY(m_program.letTheGuardRest());
        QWidget *productsTab = nullptr;
        // The shell shows its destinations in a rail or in a bar, depending on the width; the
        // entry's number is the same in both.
        QTRY_VERIFY_WITH_TIMEOUT((productsTab = visible(u"baseScaffoldRailEntry_0"_qs))
                                     || (productsTab = visible(u"baseScaffoldBarEntry_0"_qs)),
                                 10000);
        click(productsTab);
        ProductListPage *feed = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((feed = shown<ProductListPage>()) && feed->isVisible() && !feed->products().isEmpty(),
                                 10000);
        // Stores that already have lines in the cart are passed over, so the store's checkout holds this line only.
        QList<qint64> sellersInCart;
        // The account's cart as the server has it. Earlier steps have left lines in it, from which
        // the choice below keeps away.
        const auto groups = runTask(ServiceLocator::instance().get<porlu::api::DefaultApi>().getCartGroupedBySeller());
        QVERIFY(groups.ok() && groups.value && *groups.value);
        for (const porlu::api::CartGroupBySeller &group : **groups.value)
            sellersInCart << group.sellerId.value_or(0);
        UIProductCard *card = nullptr;
        porlu::api::Product chosen;
        // Looks for a product that makes the rest of the walk certain: a visible card, a service
        // that can hand it over at the pickup store, no variants to choose, a USDT price, stock, a
        // physical kind, and a store with nothing in the cart. The first that fits is taken; if
        // none does, the wait runs out here.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const porlu::api::Product &product : feed->products()) {
                    auto *candidate =
                        feed->findChild<UIProductCard *>(u"productItem_"_qs + QString::number(product.id));
                    const bool pickup =
                        std::any_of(product.pickupServiceTypes.begin(), product.pickupServiceTypes.end(),
                                    [](const auto &type) { return type.wireText() == u"SEVEN_ELEVEN"_qs; });
                    if (candidate && candidate->isVisible() && pickup && product.skus.isEmpty() && product.priceUsdt
                        && product.stock > 0 && product.productType == porlu::api::ProductProductTypeEnum::PHYSICAL
                        && !sellersInCart.contains(product.sellerId)) {
                        card = candidate;
                        chosen = product;
                        return true;
                    }
                }
                return false;
            }(),
            10000);
        // Taken from the feed and looked for later on the order's card and detail, so an empty
        // name must be refused: every text contains an empty one.
        const QString storeName = chosen.store ? chosen.store->name.value_or(QString()) : QString();
        QVERIFY(!storeName.isEmpty());
        QVERIFY(m_program.letTheGuardRest());
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 20));

        // The product page: Add to Cart raises the badge by one.
        watch.phase(u"product page"_qs);
        UserProductDetailPage *detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (detail = shown<UserProductDetailPage>()) && detail->state().product && !detail->state().isLoading, 10000);
        QCOMPARE(detail->state().product->id, chosen.id);
        auto *cartButton = qobject_cast<CartButton *>(detail->cartButton());
        QVERIFY(cartButton && cartButton->isVisible());
        ProductActionButton *add = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((add = visible<ProductActionButton>(u"addToCartButton"_qs))
                                     || (add = visible<ProductActionButton>(u"desktopAddToCartButton"_qs)),
                                 10000);
        // The badge counts what is in the cart already, so only the rise by one is checked.
        const int before = cartButton->badge()->count();
        watch.phase(u"add to cart"_qs);
        click(add);
        QTRY_COMPARE_WITH_TIMEOUT(cartButton->badge()->count(), before + 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!detail->state().isAddingToCart, 10000);

        // The cart: the line shows its USDT price; its store's checkout button takes it on.
        watch.phase(u"cart"_qs);
        QVERIFY(m_program.letTheGuardRest());
        click(cartButton->button());
        CartPage *cart = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((cart = shown<CartPage>()) && cart->load().state() == LoadState::content
                                     && cart->itemsList()->isVisible(),
                                 10000);
        // The line's id is found through the product, as the page names its cards by line.
        qint64 lineId = 0;
        for (const porlu::api::CartItemResponse &item : cart->items()) {
            if (item.productId == chosen.id)
                lineId = item.id.value_or(0);
        }
        QVERIFY(lineId > 0 && cart->card(lineId));
        auto *price = cart->card(lineId)->findChild<QLabel *>(u"cartItemUnitPrice"_qs);
        QVERIFY(price && price->isVisible());
        // The price in the cart is the one the feed gave, in USDT and in the program's own format;
        // a price converted anew could differ in its last digit.
        QCOMPARE(price->text(), PurchaseMoneyFormatter::amount(*chosen.priceUsdt, u"USDT"_qs));
        QPushButton *storeCheckout = nullptr;
        // Each store's group has a button with the seller's id in its name. It takes on the lines
        // of that store only, which is why the product was chosen from a store without any.
        QTRY_VERIFY_WITH_TIMEOUT(
            (storeCheckout = visible<QPushButton>(u"checkoutSellerGroup_"_qs + QString::number(chosen.sellerId))),
            10000);
        QVERIFY(m_program.letTheGuardRest());
        watch.phase(u"checkout"_qs);
        click(storeCheckout);

        // The checkout: the buyer picks the 7-ELEVEN store among the delivery options and places the order.
        CheckoutPage *checkout = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((checkout = shown<CheckoutPage>()) && checkout->appliedPlanCount() > 0
                                     && checkout->digitalLookupsDone(),
                                 10000);
        ShippingOptionCard *pickup = nullptr;
        // Finds the card of the seeded pickup address by its property. The last visible match is
        // kept, and the pointer serves for the check of its text and the click right after.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (ShippingOptionCard *option : checkout->findChildren<ShippingOptionCard *>()) {
                    if (option->isVisible() && option->property("addressId").toLongLong() == 7102)
                        pickup = option;
                }
                return pickup != nullptr;
            }(),
            10000);
        QVERIFY2(anyContains(shownTexts(pickup), u"7-ELEVEN 松仁門市"_qs),
                 qPrintable(shownTexts(pickup).join(u" | "_qs)));
        click(pickup);
        // Asks the cards again after the click rather than the one clicked, since choosing an
        // option may build them anew.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (ShippingOptionCard *option : checkout->findChildren<ShippingOptionCard *>()) {
                    if (option->isVisible() && option->property("addressId").toLongLong() == 7102)
                        return option->property("chosen").toBool();
                }
                return false;
            }(),
            10000);
        // Two conditions for one button: nothing is missing for the order, and the button has
        // taken that in and can be pressed. The plan may still be on its way when the card already
        // looks chosen.
        QTRY_VERIFY_WITH_TIMEOUT(checkout->collectCheckoutReadinessIssues().isEmpty()
                                     && checkout->bottomBar()->confirmButton()->isEnabled(),
                                 10000);
        // An earlier step has placed an order through the same request, so this one is told by a
        // higher count.
        const qsizetype submitted = m_sandbox.output().count(u"POST /api/orders/cart-checkout/submit -> 200"_qs);
        watch.phase(u"place the order"_qs);
        click(checkout->bottomBar()->confirmButton());
        QTRY_VERIFY_WITH_TIMEOUT(
            m_sandbox.output().count(u"POST /api/orders/cart-checkout/submit -> 200"_qs) > submitted, 15000);
        // Compiled once for the process. The sandbox prints such a line for every order of the
        // account, and the number in the brackets is the part needed.
        static const QRegularExpression placedLine(u"order (SO\\d+) placed for user 1001"_qs);
        QString orderId;
        // Runs through all matches and keeps the last, which is the order just placed: after lines
        // for SO20301 and SO20305 the result is SO20305.
        for (auto match = placedLine.globalMatch(m_sandbox.output()); match.hasNext();)
            orderId = match.next().captured(1);
        QVERIFY(!orderId.isEmpty());

        // The orders tab opens on the pending orders, the new one first, named with its store.
        watch.phase(u"orders tab"_qs);
        OrdersTabPage *orders = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((orders = shown<OrdersTabPage>()) && orders->isVisible(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!orders->viewModel().tab(orders->currentTab()).isLoading
                                     && !orders->viewModel().tab(orders->currentTab()).orders.isEmpty(),
                                 10000);
        // The tab the program chose by itself after the checkout. The step takes its number from
        // the page, so it is used for the card's name without being fixed here.
        const int pendingTab = orders->currentTab();
        // The new order stands before all older ones, so the buyer finds it without scrolling.
        QCOMPARE(orders->viewModel().tab(pendingTab).orders.first().id, orderId);
        OrderCardWidget *orderCard = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((orderCard = visible<OrderCardWidget>(u"orderCard_%1_"_qs.arg(pendingTab) + orderId)),
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT(anyContains(shownTexts(orderCard), storeName), 10000);
        QVERIFY(anyContains(shownTexts(orderCard), chosen.title));

        // Its detail: the product's title, the store and the chosen pickup store.
        watch.phase(u"order detail"_qs);
        QVERIFY(m_program.letTheGuardRest());
        click(orderCard->findChild<QWidget *>(u"orderCardFrame"_qs));
        UserOrderDetailPage *order = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((order = shown<UserOrderDetailPage>()) && order->shown() == LoadState::content
                                     && order->order() && order->order()->id == orderId,
                                 10000);
        // The content shows once it is laid out.
        QTRY_VERIFY_WITH_TIMEOUT(anyContains(shownTexts(order), chosen.title), 10000);
        // Read once the product's title is there, then used for both checks and, if one fails, for
        // its message.
        QStringList texts = shownTexts(order);
        QVERIFY2(anyContains(texts, u"7-ELEVEN 松仁門市"_qs), qPrintable(texts.join(u" | "_qs)));
        QVERIFY2(anyContains(texts, storeName), qPrintable(texts.join(u" | "_qs)));

        // The seller ships it to the store; back on the orders tab the buyer finds it among the shipped ones.
        watch.phase(u"shipped"_qs);
        const QString api = apiBase();
        // Signs in as the owner of the chosen product's store, who may be any of the seeded
        // sellers, since the feed decided which product was taken.
        const auto [signedIn, seller] =
            postToSandbox(api + u"/auth/login"_qs, "{\"username\":\"" + sellerUsername(chosen.sellerId)
                                                       + "\",\"password\":\"" + m_seedPassword.toUtf8() + "\"}");
        QCOMPARE(signedIn, 200);
        const QString sellerToken = QString::fromStdString(seller.value("token", std::string()));
        // Shipped from outside the program. The orders tab has to show it after the buyer returns,
        // with no hint from this step.
        QCOMPARE(postToSandbox(api + u"/orders/ship/logistics"_qs,
                               "{\"orderId\":\"" + orderId.toUtf8() + "\",\"shippingCompany\":\"SEVEN_ELEVEN\"}",
                               sellerToken)
                     .first,
                 200);
        QVERIFY(m_program.letTheGuardRest());
        click(visible(u"orderDetailBackButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT((orders = shown<OrdersTabPage>()) && orders->isVisible(), 10000);
        // The tab after the one for pending orders; the completed one follows at 3.
        constexpr int kShippedTab = 2;
        QTest::mouseClick(orders->tabBar(), Qt::LeftButton, {}, orders->tabBar()->tabRect(kShippedTab).center());
        QTRY_COMPARE(orders->currentTab(), kShippedTab);
        // The list must be settled and begin with this order. A list loaded before the shipment
        // would fail on the id and be polled again.
        QTRY_VERIFY_WITH_TIMEOUT(!orders->viewModel().tab(kShippedTab).isLoading
                                     && !orders->viewModel().tab(kShippedTab).orders.isEmpty()
                                     && orders->viewModel().tab(kShippedTab).orders.first().id == orderId,
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT((orderCard = visible<OrderCardWidget>(u"orderCard_%1_"_qs.arg(kShippedTab) + orderId)),
                                 10000);

        // Receipt confirmed on its detail.
        watch.phase(u"confirm receipt"_qs);
        QVERIFY(m_program.letTheGuardRest());
        click(orderCard->findChild<QWidget *>(u"orderCardFrame"_qs));
        // The status is part of the condition: a detail that still showed the order as pending
        // would offer no confirmation.
        QTRY_VERIFY_WITH_TIMEOUT((order = shown<UserOrderDetailPage>()) && order->shown() == LoadState::content
                                     && order->order() && order->order()->id == orderId
                                     && order->order()->status == Status::SHIPPED,
                                 10000);
        QPushButton *confirm = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((confirm = visible<QPushButton>(u"orderAction_confirmReceive"_qs)), 10000);
        click(confirm);
        QVERIFY2(m_sandbox.printed(u"POST /api/orders/confirm -> 200"_qs), qPrintable(m_sandbox.tail()));
        // The pointer is fetched again, since confirming may bring a new page or load the old one
        // anew; either is fine as long as it shows the received order.
        QTRY_VERIFY_WITH_TIMEOUT((order = shown<UserOrderDetailPage>()) && order->shown() == LoadState::content
                                     && order->order() && order->order()->status == Status::DELIVERY_COMPLETED,
                                 10000);

        // Received on its detail: no second confirmation is offered, a return within the period is.
        watch.phase(u"received"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visible<QPushButton>(u"orderAction_REQUEST_RETURN"_qs), 10000);
        // Two names for the same wish, one of the program's own and one as the server would offer
        // it; neither may be left once the order is received.
        QVERIFY(!visible<QPushButton>(u"orderAction_confirmReceive"_qs));
        QVERIFY(!visible<QPushButton>(u"orderAction_CONFIRM_RECEIVED"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(anyContains(shownTexts(order), l10n.buyerNextStepConfirmResultTitle()), 10000);

        // ... on its card, first in the completed tab.
        QVERIFY(m_program.letTheGuardRest());
        click(visible(u"orderDetailBackButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT((orders = shown<OrdersTabPage>()) && orders->isVisible(), 10000);
        // Where received orders are listed. The three checks from here on come back to this same
        // tab.
        constexpr int kCompletedTab = 3;
        QTest::mouseClick(orders->tabBar(), Qt::LeftButton, {}, orders->tabBar()->tabRect(kCompletedTab).center());
        QTRY_COMPARE(orders->currentTab(), kCompletedTab);
        QTRY_VERIFY_WITH_TIMEOUT(!orders->viewModel().tab(kCompletedTab).isLoading
                                     && !orders->viewModel().tab(kCompletedTab).orders.isEmpty()
                                     && orders->viewModel().tab(kCompletedTab).orders.first().id == orderId,
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            (orderCard = visible<OrderCardWidget>(u"orderCard_%1_"_qs.arg(kCompletedTab) + orderId)), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(anyContains(shownTexts(orderCard), l10n.orderDelivered()), 10000);

        // Its detail opened from the completed tab, and back: the completed tab again, not the first one.
        watch.phase(u"back to the completed tab"_qs);
        QVERIFY(m_program.letTheGuardRest());
        click(orderCard->findChild<QWidget *>(u"orderCardFrame"_qs));
        QTRY_VERIFY_WITH_TIMEOUT((order = shown<UserOrderDetailPage>()) && order->shown() == LoadState::content
                                     && order->order() && order->order()->id == orderId,
                                 10000);
        QVERIFY(m_program.letTheGuardRest());
        click(visible(u"orderDetailBackButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT((orders = shown<OrdersTabPage>()) && orders->isVisible(), 10000);
        // The tab in view before the detail was opened, and not the one a freshly built page
        // starts on.
        QCOMPARE(orders->currentTab(), kCompletedTab);
        QTRY_VERIFY_WITH_TIMEOUT(visible<OrderCardWidget>(u"orderCard_%1_"_qs.arg(kCompletedTab) + orderId), 10000);

        // A return asked for from that detail: the form gives way to a fresh detail, and Back from it is the
        // completed tab the buyer came from, not the first tab.
        watch.phase(u"return and back"_qs);
        QVERIFY(m_program.letTheGuardRest());
        click(visible<OrderCardWidget>(u"orderCard_%1_"_qs.arg(kCompletedTab) + orderId)
                  ->findChild<QWidget *>(u"orderCardFrame"_qs));
        QTRY_VERIFY_WITH_TIMEOUT((order = shown<UserOrderDetailPage>()) && order->shown() == LoadState::content
                                     && order->order() && order->order()->id == orderId,
                                 10000);
        QPushButton *askReturn = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((askReturn = visible<QPushButton>(u"orderAction_REQUEST_RETURN"_qs)), 10000);
        click(askReturn);
        porlu::features::orders::RefundRequestPage *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = shown<porlu::features::orders::RefundRequestPage>()), 10000);
        form->reasonField()->setCurrentIndex(1);
        QTest::keyClicks(form->descriptionField()->textEdit(), u"The box arrived crushed"_qs);
        // The detail's route is opened again when the form gives way, soon after it was first
        // opened, so the guard's window has to pass before.
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        click(form->submitButton()->button());
        QVERIFY2(m_sandbox.printed(u"POST /api/orders/"_qs + orderId + u"/return -> 200"_qs),
                 qPrintable(m_sandbox.tail()));
        QTRY_VERIFY_WITH_TIMEOUT((order = shown<UserOrderDetailPage>()) && order->order()
                                     && order->order()->status == Status::RETURN_REQUESTED,
                                 10000);
        QVERIFY(m_program.letTheGuardRest());
        click(visible(u"orderDetailBackButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT((orders = shown<OrdersTabPage>()) && orders->isVisible(), 10000);
        // The message names the tab found, as a bare comparison of numbers would not say what had
        // gone wrong.
        QVERIFY2(orders->currentTab() == kCompletedTab,
                 qPrintable(u"Back after the return request showed tab %1, not the completed tab"_qs.arg(
                     orders->currentTab())));
        QCOMPARE(router.stack().size(), 1);
        // Stopped before the figures are read, so that nothing is added while the report is
        // written.
        watch.stop();

        // Printed on every run, also a good one, so a slow growth can be seen long before it
        // reaches the limit.
        qInfo("longest event-loop stall on the walk: %lld ms (%s)", watch.longestStallMs(),
              qPrintable(watch.longestStallPhase()));
        qInfo("longest stall of each phase: %s", qPrintable(watch.stallsByPhase().join(u", "_qs)));
        // Every size the window took on the way, not only the last.
        const QStringList sizes = watch.sizesTaken();
        // Three separate conditions: the walk began at the size set, no resize came in between,
        // and the size at the end is still the same. The second alone would miss a wrong start.
        const bool sizeKept = startSize == size && sizes.isEmpty() && window->size() == size;
        QVERIFY2(sizeKept, qPrintable(u"the window of %1x%2 started at %3x%4 and took "_qs.arg(size.width())
                                          .arg(size.height())
                                          .arg(startSize.width())
                                          .arg(startSize.height())
                                      + sizes.join(u", "_qs)));
        // The limit holds for the longest single stall, not for their sum. The message gives the
        // phase, which is where to look first.
        QVERIFY2(watch.longestStallMs() < kStallBudgetMs,
                 qPrintable(u"%1 ms in %2"_qs.arg(watch.longestStallMs()).arg(watch.longestStallPhase())));
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // After every buyer step, since the buyer owns a store from here on: from the profile tab's seller card the
    // buyer fills in the store application and submits it; the program lands in the seller workspace, whose
    // dashboard names the new store from the refreshed profile.
    void buyerAppliesForAStore()
    {
        using porlu::features::seller::SellerApplicationPage;
        using porlu::features::seller::SellerHomePage;
        using porlu::features::seller::SellerHomeTabPage;
        using Field = SellerApplicationPage::Field;
        const auto &l10n = porlu::test::catalog();
        auto &router = ServiceLocator::instance().get<AppRouter>();
        if (currentPath() == u"/login"_qs)
            signInOnThePage(u"buyer"_qs);
        while (router.stack().size() > 1)
            QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);

        // The profile tab, where the buyer without a store is asked to create one.
        QWidget *profileTab = nullptr;
        // The profile's entry of the rail or of the bar, clicked here where other steps select the
        // tab through the scaffold.
        QTRY_VERIFY_WITH_TIMEOUT((profileTab = visible(u"baseScaffoldRailEntry_3"_qs))
                                     || (profileTab = visible(u"baseScaffoldBarEntry_3"_qs)),
                                 10000);
        click(profileTab);
        ProfilePage *profile = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((profile = shown<ProfilePage>()) && profile->isVisible(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(profile->findChild<QLabel *>(u"usernameText"_qs)->text(), u"buyer"_qs, 10000);
        RoleCard *sellerCard = nullptr;
        // The subtitle must already say that a store is needed. The card is there before the
        // account is loaded, and a click made too early could lead elsewhere.
        QTRY_VERIFY_WITH_TIMEOUT((sellerCard = profile->findChild<RoleCard *>(u"sellerRoleCard"_qs))
                                     && sellerCard->isVisible() && sellerCard->isEnabled()
                                     && sellerCard->subtitle() == l10n.needCreateStore(),
                                 10000);
        QVERIFY(m_program.letTheGuardRest());
        click(sellerCard);
        SellerApplicationPage *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = shown<SellerApplicationPage>()) && form->isVisible(), 10000);
        QCOMPARE(currentPath(), u"/seller/application"_qs);

        // The six fields, typed as a person does, each brought into sight first.
        auto *scroll = form->findChild<QScrollArea *>(u"sellerApplicationScroll"_qs);
        QVERIFY(scroll);
        const QString storeName = u"Journey Corner"_qs;
        // The pairs are in the order of the form. The store's name is a variable of its own,
        // because the dashboard and the stored profile must both repeat it later.
        const QList<std::pair<Field, QString>> typed{
            {Field::storeName, storeName},
            {Field::description, u"Small goods picked on the way"_qs},
            {Field::address, u"No. 100, Section 1, Fuxing South Road, Taipei"_qs},
            {Field::phone, u"+886 (2) 2700-1234"_qs},
            {Field::email, u"corner@example.com"_qs},
            {Field::businessHours, u"Monday to Friday 9:00-18:00"_qs},
        };
        for (const auto &[which, text] : typed) {
            AppTextField *field = form->field(which);
            QVERIFY(field);
            // Fields of several lines hold a text edit and the others a line edit, so one of the
            // two is null. Keys have to go to the inner widget that really takes them.
            QWidget *input = field->textEdit() ? static_cast<QWidget *>(field->textEdit())
                                               : static_cast<QWidget *>(field->lineEdit());
            QVERIFY(input);
            scroll->ensureWidgetVisible(field);
            click(input);
            QTest::keyClicks(input, text);
            // Checked field by field, so that a field which drops or changes what is typed is
            // named here and not by a refused application later.
            QCOMPARE(field->text(), text);
        }
        QPushButton *submit = form->submitButton();
        QVERIFY(submit);
        // The button lies below the fields and may be out of sight after the last one; a click on
        // a place that isn't visible would not reach it.
        scroll->ensureWidgetVisible(submit);
        const qsizetype createdBefore = m_sandbox.output().count(u"POST /api/stores/create -> 200"_qs);
        QVERIFY(m_program.letTheGuardRest());
        click(submit);

        // The store is opened, the profile fetched again, and only the workspace is left on the stack.
        QTRY_VERIFY2_WITH_TIMEOUT(m_sandbox.output().count(u"POST /api/stores/create -> 200"_qs) > createdBefore,
                                  qPrintable(m_sandbox.tail()), 10000);
        QVERIFY2(m_sandbox.printed(u"store of buyer opened"_qs), qPrintable(m_sandbox.tail()));
        // Looks for the account's request only after the last creation line in the output. Such
        // requests are frequent, and one from before the store existed would prove nothing.
        QTRY_VERIFY2_WITH_TIMEOUT(
            m_sandbox.output().indexOf(u"GET /api/auth/me -> 200"_qs,
                                       m_sandbox.output().lastIndexOf(u"POST /api/stores/create -> 200"_qs))
                >= 0,
            qPrintable(m_sandbox.tail()), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/seller"_qs, 10000);
        // The form and the buyer's home are gone, so Back can't lead to an application already
        // sent.
        QCOMPARE(router.stack().size(), 1);
        SellerHomePage *shell = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((shell = shown<SellerHomePage>()) && shell->isVisible(), 10000);

        // The dashboard reads the new store from the profile: its name, the header for a store and the store
        // counted as created.
        SellerHomeTabPage *dashboard = nullptr;
        // The dashboard may show before the refreshed profile is in, so the new name belongs to
        // the wait itself.
        QTRY_VERIFY_WITH_TIMEOUT((dashboard = shown<SellerHomeTabPage>()) && !dashboard->isLoading()
                                     && dashboard->values().storeName() == storeName,
                                 10000);
        QLabel *header = dashboard->findChild<QLabel *>(u"sellerCommandHeaderDescription"_qs);
        QVERIFY(header && header->isVisible());
        QCOMPARE(header->text(), l10n.sellerDashboardHeaderStoreDescription());
        // The first item of the readiness list stands for the store. Its text has to change from
        // asking for one to saying that it was created.
        QWidget *storeStatus = dashboard->findChild<QWidget *>(u"sellerReadinessItem_0"_qs);
        QVERIFY(storeStatus);
        QCOMPARE(storeStatus->findChild<QLabel *>(u"sellerReadinessItemValue"_qs)->text(),
                 l10n.sellerDashboardStoreCreated());
        // The profile the program keeps names the store as well.
        const Json stored = ServiceLocator::instance().get<UserPreferences>().getUserInfoSync().value_or(Json());
        const auto named = stored.find("storeName");
        QVERIFY(named != stored.end() && named->is_string());
        QCOMPARE(QString::fromStdString(named->get<std::string>()), storeName);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // The seller's sign-in lands in the workspace, whose dashboard shows the sandbox's counters; its
    // pending-shipment task opens the orders tab of a new shell; the guidelines show their cards; the profile
    // tab is the seller's.
    void sellerLandsInTheWorkspace()
    {
        using porlu::features::seller::SellerGuidelinesPage;
        using porlu::features::seller::SellerHomePage;
        using porlu::features::seller::SellerHomeTabPage;
        auto &router = ServiceLocator::instance().get<AppRouter>();
        // Failing inside a helper ends only the helper. The test for it right after keeps this
        // step from going on in the wrong account.
        signInAsTheSeller();
        if (QTest::currentTestFailed())
            return;
        SellerHomeTabPage *dashboard = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dashboard = shown<SellerHomeTabPage>()) && !dashboard->isLoading(), 10000);
        QVERIFY2(m_sandbox.printed(u"GET /api/orders/seller/stats -> 200"_qs), qPrintable(m_sandbox.tail()));
        // The seeded seller has orders waiting for shipment, and a store.
        const qint64 pending = dashboard->values().pendingOrders;
        QVERIFY(pending >= 1);
        QCOMPARE(dashboard->values().storeName(), u"木木選物 Mumu Select"_qs);
        QWidget *task = dashboard->findChild<QWidget *>(u"sellerQueueItem_0"_qs);
        QVERIFY(task);
        // Number and wording together, as the item writes them: with three orders waiting the text
        // begins with "3 ".
        QCOMPARE(task->findChild<QLabel *>(u"sellerQueueItemStatus"_qs)->text(),
                 QString::number(pending) + u' ' + porlu::test::catalog().sellerDashboardToShip());
        // Created, open and today's count are fine; the waiting shipments need attention.
        QCOMPARE(dashboard->findChild<QLabel *>(u"sellerStoreReadinessScore"_qs)->text(), u"3/4"_qs);

        // This shell is kept to be compared: the task opens another one over it, and popping must
        // bring back the same.
        SellerHomePage *shell = shown<SellerHomePage>();
        QVERIFY(shell);
        QVERIFY(m_program.letTheGuardRest());
        QPushButton *ship = task->findChild<QPushButton *>(u"sellerQueueItemAction"_qs);
        QVERIFY(ship && ship->isVisible());
        click(ship);
        // A second page on the stack, not a change of tab in the first.
        QTRY_COMPARE_WITH_TIMEOUT(router.stack().size(), 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(shown<SellerHomePage>() && shown<SellerHomePage>() != shell, 10000);
        // Index 2 is the orders tab of the seller's shell, after the dashboard and the products;
        // the profile is at 4.
        QCOMPARE(shown<SellerHomePage>()->selectedIndex(), 2);
        QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(shown<SellerHomePage>(), shell, 10000);

        QVERIFY(m_program.letTheGuardRest());
        startDetached(openPath(&router, u"/seller/guidelines"_qs), u"journey guidelines"_qs);
        SellerGuidelinesPage *guidelines = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((guidelines = shown<SellerGuidelinesPage>()), 10000);
        // The cards are numbered from 0, and all six must exist, so a missing one is found by its
        // number.
        for (int i = 0; i < 6; ++i)
            QVERIFY(guidelines->findChild<QWidget *>(u"sellerGuidelineCard_%1"_qs.arg(i)));
        QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(shown<SellerHomePage>(), shell, 10000);

        shell->scaffold()->selectDestination(4);
        ProfilePage *profile = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((profile = shell->findChild<ProfilePage *>()) && profile->isVisible(), 10000);
        // The header comes once the profile is loaded, with the store's rating.
        const auto shownName = [profile] {
            const QLabel *name = profile->findChild<QLabel *>(u"usernameText"_qs);
            return name ? name->text() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(shownName(), u"seller"_qs, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // Three pages reached from the workspace one after the other. The number of pages at the
    // beginning is kept and must be the same at the end.
    void sellerReadsNotificationsAnalyticsAndReviews()
    {
        using porlu::features::seller::SellerAnalyticsPage;
        using porlu::features::seller::SellerHomePage;
        using porlu::features::seller::SellerMessageCard;
        using porlu::features::seller::SellerMessagePage;
        using porlu::features::seller::SellerRatingPage;
        using porlu::features::seller::SellerReplyDialog;
        using porlu::features::seller::SellerReviewCard;
        auto &router = ServiceLocator::instance().get<AppRouter>();
        toTheSellersWorkspace();
        if (QTest::currentTestFailed())
            return;
        // Whatever depth the workspace is at, the pages opened here come on top of it and are
        // popped down to this number again.
        const qsizetype below = router.stack().size();

        // The notifications inside the workspace, the seeded notices among them. The workspace was on the
        // stack a moment ago (the guidelines step), so the seller comes back past the guard's loop window.
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        startDetached(openPath(&router, u"/seller/messages"_qs), u"journey seller messages"_qs);
        SellerMessagePage *messages = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((messages = shown<SellerMessagePage>()) && !messages->isLoading(), 10000);
        // The notices open inside a shell of the workspace and not as a page by themselves, so the
        // shell is what the router shows.
        QVERIFY(qobject_cast<SellerHomePage *>(page()));
        QVERIFY2(m_sandbox.printed(u"GET /api/notifications/list -> 200"_qs), qPrintable(m_sandbox.tail()));
        QTRY_VERIFY_WITH_TIMEOUT(messages->tabPage(0), 10000);
        QStringList texts = shownTexts(messages->tabPage(0));
        // Each seeded title has to be there in full; the message of a failure lists all texts that
        // were found instead.
        for (const QString &title : {u"新訂單待出貨 New order to ship"_qs, u"買家提出爭議 A buyer opened a dispute"_qs,
                                     u"系統維護公告 Scheduled maintenance"_qs})
            QVERIFY2(texts.contains(title), qPrintable(texts.join(u" | "_qs)));

        // The unread tab, clicked; the dispute notice opened there is marked read and leaves it.
        QTabBar *tabs = messages->tabBar();
        // Tab 1 holds the unread notices. The page for it is built when it is first selected, so
        // its existence is part of the wait.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QTRY_VERIFY_WITH_TIMEOUT(messages->currentTab() == 1 && !messages->isLoading() && messages->tabPage(1), 10000);
        SellerMessageCard *dispute = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (dispute = messages->tabPage(1)->findChild<SellerMessageCard *>(u"sellerMessageCard_9002"_qs))
                && dispute->isVisible(),
            10000);
        QVERIFY(dispute->isUnread());
        // Opening the notice is what marks it as read; the dialog has no button for it.
        click(dispute);
        QDialog *detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((detail = messages->findChild<QDialog *>(u"sellerMessageDetailDialog"_qs)), 10000);
        QVERIFY(shownTexts(detail).contains(u"買家提出爭議 A buyer opened a dispute"_qs));
        QVERIFY2(m_sandbox.printed(u"POST /api/notifications/9002/read -> 200"_qs), qPrintable(m_sandbox.tail()));
        click(detail->findChild<QPushButton *>(u"sellerMessageDetailCloseButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!messages->findChild<QDialog *>(u"sellerMessageDetailDialog"_qs), 10000);
        // The read notice has left the tab while another unread one is still there. Without the
        // second condition an empty or half-built tab would pass too.
        QTRY_VERIFY_WITH_TIMEOUT(
            !messages->isLoading() && messages->tabPage(1)
                && !messages->tabPage(1)->findChild<SellerMessageCard *>(u"sellerMessageCard_9002"_qs)
                && messages->tabPage(1)->findChild<SellerMessageCard *>(u"sellerMessageCard_9001"_qs),
            10000);

        // The sales analysis from its tool shortcut, with the sandbox's figures.
        SellerHomePage *shell = shown<SellerHomePage>();
        QVERIFY(m_program.letTheGuardRest());
        // The shortcut's name ends in its translated label, so the lookup goes through the same
        // catalogue as the program.
        auto *analysis =
            shell->findChild<QToolButton *>(u"secondaryAction_"_qs + porlu::test::catalog().salesAnalysis());
        QVERIFY(analysis && analysis->isVisible());
        click(analysis);
        SellerAnalyticsPage *figures = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (figures = shown<SellerAnalyticsPage>()) && figures->shown() == SellerAnalyticsPage::Shown::content, 10000);
        QVERIFY2(m_sandbox.printed(u"GET /api/stores/analytics -> 200"_qs), qPrintable(m_sandbox.tail()));
        const QString token = ServiceLocator::instance().get<UserPreferences>().getTokenSync().value_or(QString());
        // The same figures fetched directly, to compare the page with the server. They depend on
        // what earlier steps sold and can't be written down here.
        const Json record = getFromSandbox(apiBase() + u"/stores/analytics"_qs, token).second;
        const qint64 orders = record["salesStats"]["totalOrders"].get<qint64>();
        QVERIFY(orders >= 1);
        // The text of one figure by its key, looked for under the content that is shown. A missing
        // card gives an empty string, so the comparison fails and says what it expected.
        const auto statOf = [figures](const QString &key) {
            QWidget *card = figures->content()->findChild<QWidget *>(u"sellerAnalyticsStat_"_qs + key);
            auto *value = card ? card->findChild<QLabel *>(u"sellerAnalyticsStatValue"_qs) : nullptr;
            return value ? value->text() : QString();
        };
        QCOMPARE(statOf(u"totalOrders"_qs), QString::number(orders));
        QCOMPARE(statOf(u"totalSales"_qs),
                 PurchaseMoneyFormatter::amount(porlu::api::Number(record["salesStats"]["totalSales"].get<double>())));
        QCOMPARE(statOf(u"totalProducts"_qs), QString::number(record["productStats"]["totalProducts"].get<qint64>()));
        // The products that sold, by name in the sandbox's order, rather than "No product data".
        const Json &ranked = record["topProducts"];
        // The seed and the steps before have sold something, so an empty ranking would be wrong in
        // itself and would also make the loop below check nothing.
        QVERIFY(ranked.is_array() && !ranked.empty());
        QWidget *sales = figures->content()->widget(0);
        QVERIFY(!sales->findChild<QWidget *>(u"sellerAnalyticsNoTopProducts"_qs));
        // Place by place, so the order of the ranking is checked together with the names.
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            QWidget *entry = sales->findChild<QWidget *>(u"sellerAnalyticsTopProduct_%1"_qs.arg(i));
            auto *name = entry ? entry->findChild<QLabel *>(u"sellerAnalyticsTopProductName"_qs) : nullptr;
            QVERIFY(name);
            QCOMPARE(name->text(), QString::fromStdString(ranked[i]["name"].get<std::string>()));
        }
        QTest::mouseClick(figures->tabBar(), Qt::LeftButton, {}, figures->tabBar()->tabRect(2).center());
        // The third tab. Its figure has another name at the server than on the page, returning
        // customers against repeat customers.
        QTRY_COMPARE(figures->content()->currentIndex(), 2);
        QCOMPARE(statOf(u"repeatCustomers"_qs),
                 QString::number(record["customerStats"]["returningCustomers"].get<qint64>()));
        QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(shown<SellerHomePage>(), shell, 10000);

        // The reviews from their shortcut; a reply to an unreplied one shows after the reload.
        QVERIFY(m_program.letTheGuardRest());
        auto *reviewsShortcut =
            shell->findChild<QToolButton *>(u"secondaryAction_"_qs + porlu::test::catalog().reviewManagement());
        QVERIFY(reviewsShortcut && reviewsShortcut->isVisible());
        click(reviewsShortcut);
        SellerRatingPage *reviews = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((reviews = shown<SellerRatingPage>()) && !reviews->isLoading(), 10000);
        QVERIFY2(m_sandbox.printed(u"POST /api/reviews/search -> 200"_qs), qPrintable(m_sandbox.tail()));
        QVERIFY(!reviews->allReviews().isEmpty());
        QPushButton *reply = nullptr;
        SellerReviewCard *answered = nullptr;
        // Takes the first review whose reply button is visible, and keeps both the button and its
        // card. Reviews already answered have no such button.
        const auto findUnreplied = [&]() -> bool {
            for (SellerReviewCard *card : reviews->findChildren<SellerReviewCard *>()) {
                auto *button = card->findChild<QPushButton *>(u"sellerReviewReplyButton"_qs);
                if (button && button->isVisible()) {
                    reply = button;
                    answered = card;
                    return true;
                }
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(findUnreplied(), 10000);
        // The card's name outlives the card: the reload after the reply builds new ones, and the
        // answered review is found again by it.
        const QString answeredName = answered->objectName();
        click(reply);
        SellerReplyDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = reviews->findChild<SellerReplyDialog *>()) && dialog->isVisible(), 10000);
        const QString typed = u"Thank you for the review, see you again"_qs;
        QTest::keyClicks(dialog->field()->textEdit(), typed);
        // Begun before the click, so that a message that comes and goes quickly is still caught.
        const ToastLog toasts;
        click(dialog->findChild<QPushButton *>(u"sellerReplyDialogConfirmButton"_qs));
        QVERIFY2(m_sandbox.printed(u"POST /api/reviews/batch-reply -> 200"_qs), qPrintable(m_sandbox.tail()));
        QTRY_VERIFY2_WITH_TIMEOUT(toasts.saw(porlu::test::catalog().sellerRatingReplySent()), qPrintable(toasts.seen()),
                                  10000);
        SellerReviewCard *replied = nullptr;
        // A new card for the same review, now with the reply in it; the pointer from before the
        // reload is not used again.
        QTRY_VERIFY_WITH_TIMEOUT((replied = reviews->findChild<SellerReviewCard *>(answeredName))
                                     && replied->findChild<QLabel *>(u"sellerReviewReply"_qs),
                                 10000);
        QCOMPARE(replied->findChild<QLabel *>(u"sellerReviewReply"_qs)->text(), typed);
        QVERIFY(!replied->findChild<QPushButton *>(u"sellerReviewReplyButton"_qs));
        // Two pops: the reviews first, then the shell that was opened for the notices.
        QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(shown<SellerHomePage>(), shell, 10000);
        QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(router.stack().size(), below, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // The seller cancels an order waiting for shipment from its card in the workspace's orders tab; the
    // sandbox's event reloads the tab with its toast, and the order shows under "All" as cancelled.
    void sellerCancelsAnOrderFromTheOrdersTab()
    {
        using porlu::features::seller::SellerHomePage;
        using porlu::features::seller::SellerOrderListCard;
        using porlu::features::seller::SellerOrderManagementPage;
        toTheSellersWorkspace();
        if (QTest::currentTestFailed())
            return;
        // The shell may be an old one with another tab in view, so the orders tab is selected each
        // time.
        SellerHomePage *shell = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((shell = shown<SellerHomePage>()), 10000);
        shell->scaffold()->selectDestination(2);
        SellerOrderManagementPage *orders = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((orders = shell->findChild<SellerOrderManagementPage *>()) && orders->isVisible(),
                                 10000);
        QCOMPARE(orders->currentTab(), 1);
        QCOMPARE(orders->tabBar()->tabText(1), porlu::test::catalog().sellerOrderPendingTab());
        // The state of the tab and not its widgets: the orders are known here before their cards
        // are drawn, and the cards are waited for separately.
        QTRY_VERIFY_WITH_TIMEOUT(!orders->tabState(1).isLoading && !orders->tabState(1).orders.isEmpty(), 10000);
        QVERIFY2(m_sandbox.printed(u"POST /api/orders/seller/search -> 200"_qs), qPrintable(m_sandbox.tail()));
        // Every order of the tab waits for the seller.
        for (const porlu::api::Order &order : orders->tabState(1).orders)
            QVERIFY(porlu::features::seller::isUrgentSellerOrder(order.status)
                    || order.status == porlu::api::OrderStatusEnum::DISPUTE_RESPONDED);

        SellerOrderListCard *card = nullptr;
        QPushButton *cancel = nullptr;
        // Goes through the cards on the tab and takes the first with a visible cancel button, as
        // not every order waiting for the seller can still be cancelled.
        const auto firstCancellable = [orders, &card, &cancel] {
            for (SellerOrderListCard *shownCard : orders->tabView(1)->findChildren<SellerOrderListCard *>()) {
                auto *button = shownCard->findChild<QPushButton *>(u"sellerCancelOrderButton"_qs);
                if (button && button->isVisible()) {
                    card = shownCard;
                    cancel = button;
                    return true;
                }
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(firstCancellable(), 10000);
        // Copied before the click; the card goes when the order leaves the tab.
        const QString orderId = card->order().id;
        click(cancel);
        QDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = orders->window()->findChild<QDialog *>(u"sellerCancelOrderDialog"_qs))
                                     && dialog->isVisible(),
                                 10000);
        auto *acknowledge = dialog->findChild<QCheckBox *>(u"sellerCancelOrderDialogAcknowledge"_qs);
        QVERIFY(acknowledge);
        // The dialog wants the consequence acknowledged. Its button is usable only after that,
        // which the check below relies on.
        click(acknowledge);
        QTRY_VERIFY(acknowledge->isChecked());
        auto *confirm = dialog->findChild<QPushButton *>(u"sellerCancelOrderDialogConfirmButton"_qs);
        QVERIFY(confirm && confirm->isEnabled());
        const ToastLog toasts;
        click(confirm);
        QVERIFY2(m_sandbox.printed(u"POST /api/orders/cancel -> 200"_qs), qPrintable(m_sandbox.tail()));
        // The message comes with the live event and not with the answer to the request, so it
        // shows that the event has arrived.
        QTRY_VERIFY2_WITH_TIMEOUT(toasts.saw(porlu::test::catalog().sellerOrderNotificationCancelled()),
                                  qPrintable(toasts.seen()), 10000);
        // Looks for the order by its id; the number of orders could change for another reason at
        // the same time.
        const auto stillWaiting = [orders, &orderId] {
            for (const porlu::api::Order &order : orders->tabState(1).orders) {
                if (order.id == orderId)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!orders->tabState(1).isLoading && !stillWaiting(), 10000);

        QTest::mouseClick(orders->tabBar(), Qt::LeftButton, {}, orders->tabBar()->tabRect(0).center());
        SellerOrderListCard *cancelled = nullptr;
        // On the tab for all orders the card is there again, with the new status. The tab is
        // loaded after the click, so its list is a fresh one.
        QTRY_VERIFY_WITH_TIMEOUT(!orders->tabState(0).isLoading
                                     && (cancelled = orders->tabView(0)->findChild<SellerOrderListCard *>(
                                             u"sellerOrderListCard_"_qs + orderId)),
                                 10000);
        QCOMPARE(cancelled->order().status, porlu::api::OrderStatusEnum::CANCELLED_BY_SELLER);
        QCOMPARE(cancelled->findChild<porlu::core::ElidedLabel *>(u"sellerOrderTaskTitle"_qs)->text(),
                 porlu::test::catalog().orderStatus());
        // The status and the missing button say the same thing from two sides: a cancelled order
        // can't be cancelled again.
        QVERIFY(!cancelled->findChild<QPushButton *>(u"sellerCancelOrderButton"_qs));
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // The seller ships an order from its card in the orders tab by clicks: the grey confirm button says what it
    // waits for, a click on that line brings the confirmation box into sight, and once it is ticked the shipment
    // goes with the carrier shown and the typed tracking number.
    void sellerShipsAnOrderFromItsCardFindingTheTickByItsMessage()
    {
        using porlu::features::seller::SellerHomePage;
        using porlu::features::seller::SellerOrderListCard;
        using porlu::features::seller::SellerOrderManagementPage;
        toTheSellersWorkspace();
        if (QTest::currentTestFailed())
            return;
        SellerHomePage *shell = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((shell = shown<SellerHomePage>()), 10000);
        shell->scaffold()->selectDestination(2);
        SellerOrderManagementPage *orders = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((orders = shell->findChild<SellerOrderManagementPage *>()) && orders->isVisible(),
                                 10000);
        // The shell remembers its tab, and the last step ended on the one for all orders, so the
        // tab is set only if it is not the right one already.
        if (orders->currentTab() != 1)
            QTest::mouseClick(orders->tabBar(), Qt::LeftButton, {}, orders->tabBar()->tabRect(1).center());
        QTRY_VERIFY_WITH_TIMEOUT(!orders->tabState(1).isLoading && !orders->tabState(1).orders.isEmpty(), 10000);
        // A carrier shipment's card in sight, the list scrolled on the way until one is.
        const auto shippable = [&orders]() -> SellerOrderListCard * {
            // Passes over orders the platform delivers itself: they are shipped without a
            // carrier's number, and the dialog below asks for one.
            for (SellerOrderListCard *shownCard : orders->tabView(1)->findChildren<SellerOrderListCard *>()) {
                const porlu::api::Order &order = shownCard->order();
                auto *button = shownCard->findChild<QPushButton *>(u"sellerShipOrderButton"_qs);
                if (order.pickupServiceType != porlu::api::OrderPickupServiceTypeEnum::PLATFORM_DELIVERY && button
                    && button->isVisible())
                    return shownCard;
            }
            porlu::core::LazyListView *list = orders->tabView(1)->listView();
            // No fitting card in sight, so the list moves on by 240 and is searched again at the
            // next poll. At the end it starts from the top: with a limit of 600 the offsets are 0,
            // 240, 480 and, past the end, 0 again.
            if (list)
                list->setScrollOffset(list->scrollOffset() >= list->maxScrollOffset() ? 0 : list->scrollOffset() + 240);
            return nullptr;
        };
        SellerOrderListCard *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = shippable()) != nullptr, 10000);
        const QString orderId = card->order().id;
        click(card->findChild<QPushButton *>(u"sellerShipOrderButton"_qs));
        QDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (dialog = orders->window()->findChild<QDialog *>(u"shipOrderDialog"_qs)) && dialog->isVisible(), 10000);
        auto *tracking = dialog->findChild<porlu::core::AppTextField *>(u"shipOrderTrackingField"_qs);
        QVERIFY(tracking && tracking->lineEdit());
        click(tracking->lineEdit());
        QTest::keyClicks(tracking->lineEdit(), u"TW2026122901"_qs);

        auto *confirm = dialog->findChild<QPushButton *>(u"shipOrderDialogConfirmButton"_qs);
        // The tracking number is typed, yet the button is still grey. What it waits for is the
        // box, which may lie out of sight further down.
        QVERIFY(confirm && !confirm->isEnabled());
        // The message beside the grey button is how the seller finds the box.
        QLabel *missing = nullptr;
        // Found by its text, as a user would find it, and only if it is visible.
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            if (label->isVisible() && label->text() == porlu::test::catalog().sellerOrderDialogTickToConfirm())
                missing = label;
        }
        QVERIFY2(missing, "the dialog says what the confirm button waits for");
        click(missing);
        auto *acknowledge = dialog->findChild<QCheckBox *>(u"shipOrderDialogAcknowledge"_qs);
        QVERIFY(acknowledge);
        // The click on the line gives the box the focus, so it can be ticked by keyboard as well.
        QTRY_VERIFY(acknowledge->hasFocus());
        const QWidget *viewport = dialog->findChild<QScrollArea *>(u"shipOrderDialogScroll"_qs)->viewport();
        // The box's rectangle, moved into the coordinates of the scrolled area, has to lie wholly
        // within it. Having the focus alone would not show that it can be seen.
        QVERIFY(viewport->rect().contains(QRect(acknowledge->mapTo(viewport, QPoint()), acknowledge->size())));
        click(acknowledge);
        QTRY_VERIFY(acknowledge->isChecked());
        // The line goes once there is nothing left to wait for.
        QTRY_VERIFY(!missing->isVisible());
        QVERIFY(confirm->isEnabled());
        const ToastLog toasts;
        click(confirm);
        QVERIFY2(m_sandbox.printed(u"POST /api/orders/ship/logistics -> 200"_qs), qPrintable(m_sandbox.tail()));
        // The message holds the number typed above, so it belongs to this shipment.
        QTRY_VERIFY2_WITH_TIMEOUT(toasts.saw(porlu::test::catalog().sellerLogisticsShipmentSuccess(u"TW2026122901"_qs)),
                                  qPrintable(toasts.seen()), 10000);
        const auto stillWaiting = [orders, &orderId] {
            for (const porlu::api::Order &order : orders->tabState(1).orders) {
                if (order.id == orderId)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!orders->tabState(1).isLoading && !stillWaiting(), 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // The seller reviews a requested return from its card's "Review return" and approves it: the detail takes
    // the review's place and the list beneath has the card without its review button; the review opened
    // again for the refunded order offers no decision.
    void sellerApprovesAReturnFromItsCardAndCannotDecideItAgain()
    {
        using porlu::features::orders::SellerRefundReviewPage;
        using porlu::features::seller::SellerHomePage;
        using porlu::features::seller::SellerOrderDetailPage;
        using porlu::features::seller::SellerOrderListCard;
        using porlu::features::seller::SellerOrderManagementPage;
        // A fixed order of the seed with a return already asked for. The step uses it up; the
        // second half relies on it being refunded.
        const QString orderId = u"SO20294"_qs;
        toTheSellersWorkspace();
        if (QTest::currentTestFailed())
            return;
        auto &router = ServiceLocator::instance().get<AppRouter>();
        SellerHomePage *shell = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((shell = shown<SellerHomePage>()), 10000);
        shell->scaffold()->selectDestination(2);
        SellerOrderManagementPage *orders = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((orders = shell->findChild<SellerOrderManagementPage *>()) && orders->isVisible(),
                                 10000);
        if (orders->currentTab() != 1)
            QTest::mouseClick(orders->tabBar(), Qt::LeftButton, {}, orders->tabBar()->tabRect(1).center());
        QTRY_VERIFY_WITH_TIMEOUT(!orders->tabState(1).isLoading && !orders->tabState(1).orders.isEmpty(), 10000);
        // The card by its name, or null while the list has not built it. A list that makes only
        // the cards near the view has none for an order further away.
        const auto cardOf = [&orders, &orderId]() -> SellerOrderListCard * {
            return orders->tabView(1)->findChild<SellerOrderListCard *>(u"sellerOrderListCard_"_qs + orderId);
        };
        // The card in sight, the list scrolled on the way until it is.
        const auto reviewButton = [&]() -> QPushButton * {
            SellerOrderListCard *card = cardOf();
            auto *button = card ? card->findChild<QPushButton *>(u"sellerReviewRefundButton"_qs) : nullptr;
            if (button && button->isVisible())
                return button;
            porlu::core::LazyListView *list = orders->tabView(1)->listView();
            // Moves the list a step and leaves the next look to the next poll, since the cards for
            // the new place are built when the event loop turns.
            if (list)
                list->setScrollOffset(list->scrollOffset() >= list->maxScrollOffset() ? 0 : list->scrollOffset() + 240);
            return nullptr;
        };
        QPushButton *review = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((review = reviewButton()) != nullptr, 10000);
        click(review);
        SellerRefundReviewPage *page = nullptr;
        // The button appears with the loaded order, so the page counts as ready only when the
        // button can be seen.
        QTRY_VERIFY_WITH_TIMEOUT((page = shown<SellerRefundReviewPage>()) && page->shown() == LoadState::content
                                     && page->approveButton() && page->approveButton()->isVisible(),
                                 10000);
        click(page->approveButton());
        QDialog *dialog = nullptr;
        // Approving means giving money back, so a dialog asks before anything is sent.
        QTRY_VERIFY_WITH_TIMEOUT(
            (dialog = page->window()->findChild<QDialog *>(u"approveRefundDialog"_qs)) && dialog->isVisible(), 10000);
        click(dialog->findChild<QPushButton *>(u"approveRefundConfirmButton"_qs));
        QVERIFY2(m_sandbox.printed(u"POST /api/orders/"_qs + orderId + u"/return/process -> 200"_qs),
                 qPrintable(m_sandbox.tail()));
        SellerOrderDetailPage *detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((detail = shown<SellerOrderDetailPage>()), 10000);
        // The route's name tells that the review has given way to the detail, and not merely that
        // a detail lies somewhere on the stack.
        QCOMPARE(router.currentRouteName(), SellerOrderDetailRoute::name.toString());
        // The list that opened the review heard of the change: its card offers the review no more.
        QTRY_VERIFY2_WITH_TIMEOUT(
            !orders->tabState(1).isLoading
                && (!cardOf() || !cardOf()->findChild<QPushButton *>(u"sellerReviewRefundButton"_qs)),
            "the card of the approved return still offers \"Review return\"", 10000);

        // The review opened again for the refunded order: no decision offered.
        QVERIFY(m_program.letTheGuardRest());
        // Opened by its address, as from an old link or notice, where no card could have held the
        // user back.
        startDetached(openPath(&router, u"/orders/"_qs + orderId + u"/refund/review"_qs), u"journey review again"_qs);
        QTRY_VERIFY_WITH_TIMEOUT((page = shown<SellerRefundReviewPage>()) && page->shown() == LoadState::content
                                     && page->orderDetail() && page->orderDetail()->order,
                                 10000);
        QCOMPARE(page->orderDetail()->order->status, porlu::api::OrderStatusEnum::REFUNDED);
        // Neither of the two buttons nor the card around them is built for a decided order. Hidden
        // ones would be found by the last check.
        QVERIFY(!page->approveButton());
        QVERIFY(!page->rejectButton());
        QVERIFY(!page->findChild<QWidget *>(u"refundReviewActionsCard"_qs));
        // Several pages lie over the workspace by now, the detail and the second review among
        // them, so the stack is popped down to its lowest page.
        while (router.stack().size() > 1)
            QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/seller"_qs, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // The seller switches to the buyer's role from the workspace's profile; the switch's dialog leaves the page
    // behind it where it was. A product opened from the buyer home and left by its Back leads to the buyer
    // home, in the buyer's role, not into the seller workspace. Then back to the seller's role.
    void sellerSwitchesToTheBuyerAndBackFromAProductStaysABuyer()
    {
        using porlu::features::home::UserHomePage;
        using porlu::features::product::ProductListPage;
        using porlu::features::product::UserProductDetailPage;
        using porlu::features::seller::SellerHomePage;
        toTheSellersWorkspace();
        if (QTest::currentTestFailed())
            return;
        auto &router = ServiceLocator::instance().get<AppRouter>();
        SellerHomePage *shell = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((shell = shown<SellerHomePage>()), 10000);
        // The profile has another index in the seller's shell than in the buyer's home, so each is
        // asked for its own.
        shell->scaffold()->selectDestination(SellerHomePage::indexForTab(UnifiedTabType::profile));
        ProfilePage *profile = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((profile = shell->findChild<ProfilePage *>()) && profile->isVisible(), 10000);
        RoleCard *buyerCard = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((buyerCard = profile->findChild<RoleCard *>(u"buyerRoleCard"_qs))
                                     && buyerCard->isVisible() && buyerCard->isEnabled(),
                                 10000);
        auto *scroll = profile->findChild<QScrollArea *>(u"profileScrollView"_qs);
        QVERIFY(scroll);
        // The card is brought into view first, so the page stands at a known place before the
        // dialog opens.
        scroll->ensureWidgetVisible(buyerCard);
        // Lets the scrolling and the layout finish before the position is noted; a change still
        // under way would be blamed on the dialog.
        QCoreApplication::processEvents();
        const int scrolled = scroll->verticalScrollBar()->value();
        click(buyerCard);
        QDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (dialog = profile->findChild<QDialog *>(u"switchRoleDialog"_qs)) && dialog->isVisible(), 10000);
        // Gives a scroll caused by the dialog's opening the chance to happen before it is looked
        // for.
        QCoreApplication::processEvents();
        QVERIFY2(scroll->verticalScrollBar()->value() == scrolled,
                 qPrintable(u"the switch dialog scrolled the page behind it from %1 to %2"_qs.arg(scrolled).arg(
                     scroll->verticalScrollBar()->value())));
        click(dialog->findChild<QPushButton *>(u"confirmButton"_qs));
        UserHomePage *home = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((home = shown<UserHomePage>()) && home->isVisible(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);

        // A product from the buyer home's feed, and its Back.
        QWidget *productsTab = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((productsTab = visible(u"baseScaffoldRailEntry_0"_qs))
                                     || (productsTab = visible(u"baseScaffoldBarEntry_0"_qs)),
                                 10000);
        click(productsTab);
        ProductListPage *feed = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((feed = shown<ProductListPage>()) && feed->isVisible() && !feed->products().isEmpty(),
                                 10000);
        porlu::core::UIProductCard *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (auto *candidate : feed->findChildren<porlu::core::UIProductCard *>()) {
                    if (candidate->objectName().startsWith(u"productItem_"_qs) && candidate->isVisible()) {
                        card = candidate;
                        return true;
                    }
                }
                return false;
            }(),
            10000);
        QVERIFY(m_program.letTheGuardRest());
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 20));
        UserProductDetailPage *detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (detail = shown<UserProductDetailPage>()) && detail->state().product && !detail->state().isLoading, 10000);
        // The page knows whether it was opened from the seller's product management. From the feed
        // it was not, and its Back depends on that.
        QVERIFY(!detail->isFromSellerManagement());
        click(visible(u"userProductDetailBackButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!shown<UserProductDetailPage>(), 10000);
        QTRY_VERIFY2_WITH_TIMEOUT((home = shown<UserHomePage>()) && home->isVisible(),
                                  qPrintable(u"Back from the product led to "_qs + currentPath()), 10000);
        // Having the home is not enough, as both could be alive; no workspace may be left on the
        // stack.
        QVERIFY(!shown<SellerHomePage>());
        QVERIFY2(currentPath().startsWith(u"/home"_qs), qPrintable(currentPath()));
        QCOMPARE(router.stack().size(), 1);

        // One of the seller's own products, its View Store, and the store's Back: the buyer home again, still in
        // the buyer's role, twice in a row.
        for (int round = 0; round < 2; ++round) {
            QTRY_VERIFY_WITH_TIMEOUT(
                (feed = shown<ProductListPage>()) && feed->isVisible() && !feed->products().isEmpty(), 10000);
            porlu::core::UIProductCard *own = nullptr;
            // The seller's own products are told by the seller's id. Of those, the first with a
            // visible card is taken.
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    for (const porlu::api::Product &product : feed->products()) {
                        if (product.sellerId != 1002)
                            continue;
                        auto *candidate = feed->findChild<porlu::core::UIProductCard *>(u"productItem_"_qs
                                                                                        + QString::number(product.id));
                        if (candidate && candidate->isVisible()) {
                            own = candidate;
                            return true;
                        }
                    }
                    return false;
                }(),
                10000);
            QVERIFY(m_program.letTheGuardRest());
            QTest::mouseClick(own, Qt::LeftButton, {}, QPoint(own->width() / 2, 20));
            QTRY_VERIFY_WITH_TIMEOUT((detail = shown<UserProductDetailPage>()) && detail->state().product
                                         && !detail->state().isLoading,
                                     10000);
            QCOMPARE(detail->state().product->sellerId, qint64(1002));
            QWidget *viewStore = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((viewStore = visible(u"productViewStoreButton"_qs)), 10000);
            QVERIFY(m_program.letTheGuardRest());
            click(viewStore);
            porlu::features::store::UserStorePage *store = nullptr;
            // The page has to know the store as the user's own. That is the case in which Back
            // could lead to the workspace, so it must be present for the check to mean anything.
            QTRY_VERIFY_WITH_TIMEOUT((store = shown<porlu::features::store::UserStorePage>()) && store->isVisible()
                                         && store->viewModel().isOwnStore(),
                                     10000);
            QToolButton *storeBack = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((storeBack = visible<QToolButton>(u"userStoreBackButton"_qs)), 10000);
            click(storeBack);
            QTRY_VERIFY2_WITH_TIMEOUT(!shown<porlu::features::store::UserStorePage>() && (home = shown<UserHomePage>())
                                          && home->isVisible(),
                                      qPrintable(u"Back from the own store led to "_qs + currentPath()), 10000);
            QVERIFY(!shown<SellerHomePage>());
            QVERIFY2(currentPath().startsWith(u"/home"_qs), qPrintable(currentPath()));
            // The role is read from the profile, which has to be selected for it to be built; the
            // feed is selected again for the next round.
            home->scaffold()->selectDestination(UserHomePage::indexForTab(UnifiedTabType::profile));
            QTRY_VERIFY_WITH_TIMEOUT((profile = home->findChild<ProfilePage *>()) && profile->isVisible(), 10000);
            QCOMPARE(profile->getCurrentRole(), u"user"_qs);
            home->scaffold()->selectDestination(UserHomePage::indexForTab(UnifiedTabType::product));
        }

        // Back to the seller's role for the steps that follow.
        home->scaffold()->selectDestination(UserHomePage::indexForTab(UnifiedTabType::profile));
        // The profile belongs to the buyer's home now. The card, the dialog and its button have
        // the same names as in the workspace.
        QTRY_VERIFY_WITH_TIMEOUT((profile = home->findChild<ProfilePage *>()) && profile->isVisible(), 10000);
        RoleCard *sellerCard = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sellerCard = profile->findChild<RoleCard *>(u"sellerRoleCard"_qs))
                                     && sellerCard->isVisible() && sellerCard->isEnabled(),
                                 10000);
        click(sellerCard);
        QTRY_VERIFY_WITH_TIMEOUT(
            (dialog = profile->findChild<QDialog *>(u"switchRoleDialog"_qs)) && dialog->isVisible(), 10000);
        click(dialog->findChild<QPushButton *>(u"confirmButton"_qs));
        // The workspace again, where the seller's next steps begin.
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/seller"_qs, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // The seller opens an order waiting for shipment from the orders tab, ships it from the detail's action card
    // with a carrier and a tracking number, and the page turns to tracking; back on the list, a disputed order
    // opened from its card takes a reply.
    void sellerShipsAnOrderFromItsDetail()
    {
        using porlu::features::seller::SellerHomePage;
        using porlu::features::seller::SellerOrderDetailPage;
        using porlu::features::seller::SellerOrderListCard;
        using porlu::features::seller::SellerOrderManagementPage;
        toTheSellersWorkspace();
        if (QTest::currentTestFailed())
            return;
        SellerHomePage *shell = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((shell = shown<SellerHomePage>()), 10000);
        shell->scaffold()->selectDestination(2);
        SellerOrderManagementPage *orders = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((orders = shell->findChild<SellerOrderManagementPage *>()) && orders->isVisible(),
                                 10000);
        // The orders tab may still show another of its own tabs from an earlier step; the click
        // sets it only when needed.
        if (orders->currentTab() != 1)
            QTest::mouseClick(orders->tabBar(), Qt::LeftButton, {}, orders->tabBar()->tabRect(1).center());
        QTRY_VERIFY_WITH_TIMEOUT(!orders->tabState(1).isLoading && !orders->tabState(1).orders.isEmpty(), 10000);

        // A card of the tab's list, the list scrolled on the way the wheel would until it is in sight.
        const auto cardWith = [&orders](const QString &button) -> SellerOrderListCard * {
            for (SellerOrderListCard *shownCard : orders->tabView(1)->findChildren<SellerOrderListCard *>()) {
                const porlu::api::Order &order = shownCard->order();
                // Which status is wanted follows from the button asked for: shipping needs an
                // order waiting for shipment that a carrier takes, and the other button needs an
                // open dispute. One function so serves both halves of the step.
                const bool fits =
                    button == u"sellerShipOrderButton"
                        ? order.status == porlu::api::OrderStatusEnum::PENDING_SHIPMENT
                              && order.pickupServiceType != porlu::api::OrderPickupServiceTypeEnum::PLATFORM_DELIVERY
                        : order.status == porlu::api::OrderStatusEnum::DISPUTE_OPENED;
                if (fits && shownCard->isVisible() && shownCard->findChild<QPushButton *>(button))
                    return shownCard;
            }
            // The same walk through the list as in the steps before: on by 240 for each poll
            // without a match, and back to the top from the end.
            porlu::core::LazyListView *list = orders->tabView(1)->listView();
            if (list)
                list->setScrollOffset(list->scrollOffset() >= list->maxScrollOffset() ? 0 : list->scrollOffset() + 240);
            return nullptr;
        };
        SellerOrderListCard *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = cardWith(u"sellerShipOrderButton"_qs)) && card->isVisible(), 10000);
        // Needed after the card is gone: for the detail's address and later to see that the order
        // has left the tab.
        const QString shippedId = card->order().id;
        QVERIFY(m_program.letTheGuardRest());
        // The title is clicked and not the shipping button, so the detail opens instead of the
        // card's own dialog.
        click(card->findChild<QWidget *>(u"sellerOrderTaskTitle"_qs));
        SellerOrderDetailPage *detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((detail = shown<SellerOrderDetailPage>()) && detail->order() && !detail->isLoading(),
                                 10000);
        QCOMPARE(detail->orderId(), shippedId);
        QCOMPARE(currentPath(), u"/seller/orders/"_qs + shippedId);
        QPushButton *ship = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (ship = detail->findChild<QPushButton *>(u"sellerOrderActionShip"_qs)) && ship->isVisible(), 10000);
        click(ship);
        QDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = detail->window()->findChild<QDialog *>(u"sellerDetailShipDialog"_qs))
                                     && dialog->isVisible(),
                                 10000);
        auto *tracking = dialog->findChild<porlu::core::AppTextField *>(u"sellerDetailShipTrackingField"_qs);
        QVERIFY(tracking && tracking->lineEdit());
        tracking->lineEdit()->setFocus();
        QTest::keyClicks(tracking->lineEdit(), u"TW2026121701"_qs);
        click(dialog->findChild<QPushButton *>(u"sellerDetailShipDialogConfirmButton"_qs));
        QVERIFY2(m_sandbox.printed(u"POST /api/orders/ship/logistics -> 200"_qs), qPrintable(m_sandbox.tail()));
        // The page stays open and turns to the new status by itself. The order may be null while
        // it loads again, so it is tested first.
        QTRY_VERIFY_WITH_TIMEOUT(detail->order() && detail->order()->status == porlu::api::OrderStatusEnum::SHIPPED
                                     && !detail->isLoading(),
                                 10000);
        QLabel *nextStep = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((nextStep = detail->findChild<QLabel *>(u"sellerOrderNextStepTitle"_qs))
                                     && nextStep->text()
                                            == porlu::test::catalog().sellerOrderNextStepTrackShippingTitle(),
                                 10000);
        // Once it is shipped the action is gone; what the page proposes next is to follow the
        // parcel.
        QVERIFY(!detail->findChild<QPushButton *>(u"sellerOrderActionShip"_qs));

        // Back to the orders tab, where the shipped order has left "Needs action".
        QVERIFY(m_program.letTheGuardRest());
        click(detail->findChild<QToolButton *>(u"sellerOrderDetailBackButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT((shell = shown<SellerHomePage>()) && shell->selectedIndex() == 2, 10000);
        // The shell is taken from the router again and the orders page from the shell, so neither
        // pointer is older than the way back.
        QTRY_VERIFY_WITH_TIMEOUT((orders = shell->findChild<SellerOrderManagementPage *>()) && orders->isVisible()
                                     && !orders->tabState(1).isLoading && !orders->tabState(1).orders.isEmpty(),
                                 10000);
        // Every order left on the tab is looked at, since the shipped one could stand at any
        // place.
        for (const porlu::api::Order &order : orders->tabState(1).orders)
            QVERIFY(order.id != shippedId);

        QTRY_VERIFY_WITH_TIMEOUT((card = cardWith(u"sellerViewDisputeButton"_qs)) && card->isVisible(), 10000);
        const QString disputedId = card->order().id;
        // The detail route was open a moment ago: past the guard's loop window first.
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        click(card->findChild<QPushButton *>(u"sellerViewDisputeButton"_qs));
        // The id belongs to the wait: the detail of the shipped order was shown a moment ago, and
        // a page that is still on its way out must not pass for the new one.
        QTRY_VERIFY_WITH_TIMEOUT((detail = shown<SellerOrderDetailPage>()) && detail->orderId() == disputedId
                                     && detail->order() && !detail->isLoading(),
                                 10000);
        QPushButton *reply = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((reply = detail->findChild<QPushButton *>(u"sellerOrderActionReplyDispute"_qs))
                                     && reply->isVisible(),
                                 10000);
        click(reply);
        QTRY_VERIFY_WITH_TIMEOUT(
            (dialog = detail->window()->findChild<QDialog *>(u"disputeReplyDialog"_qs)) && dialog->isVisible(), 10000);
        auto *answer = dialog->findChild<porlu::core::AppTextField *>(u"disputeReplyContentField"_qs);
        QVERIFY(answer);
        // The reply is a field of several lines in one layout and a single line in the other;
        // whichever inner widget exists takes the keys.
        QWidget *typed = answer->textEdit() ? static_cast<QWidget *>(answer->textEdit())
                                            : static_cast<QWidget *>(answer->lineEdit());
        QVERIFY(typed);
        typed->setFocus();
        QTest::keyClicks(typed, u"The parcel left on time; the tracking shows it delivered."_qs);
        click(dialog->findChild<QPushButton *>(u"disputeReplySubmitButton"_qs));
        // The dispute's number is not known here, so only the end of the line is looked for.
        QVERIFY2(m_sandbox.printed(u"/reply -> 200"_qs), qPrintable(m_sandbox.tail()));
        // The order's status changes with the reply, which also takes it out of those still
        // waiting for one.
        QTRY_VERIFY_WITH_TIMEOUT(detail->order()
                                     && detail->order()->status == porlu::api::OrderStatusEnum::DISPUTE_RESPONDED
                                     && !detail->isLoading(),
                                 10000);
        QVERIFY(m_program.letTheGuardRest());
        click(detail->findChild<QToolButton *>(u"sellerOrderDetailBackButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(shown<SellerHomePage>(), 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // The seller's creator contents list the seeded ones; a new article for the subscription product is saved and
    // published; the personal promo code shows approved, and its copy button copies it.
    void sellerPublishesACreatorContentAndReadsThePromoCode()
    {
        using porlu::features::promo::MyPromoCodePage;
        using porlu::features::seller::SellerCreatorContentsPage;
        auto &router = ServiceLocator::instance().get<AppRouter>();
        toTheSellersWorkspace();
        if (QTest::currentTestFailed())
            return;
        // The depth before the two pages of this step; each is popped again and must lead back
        // here.
        const qsizetype below = router.stack().size();
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        startDetached(openPath(&router, u"/seller/creator-contents"_qs), u"journey creator contents"_qs);
        SellerCreatorContentsPage *contents = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((contents = shown<SellerCreatorContentsPage>()) && !contents->isLoading()
                                     && !contents->contents().isEmpty(),
                                 10000);
        QVERIFY2(m_sandbox.printed(u"GET /api/seller/creator-contents -> 200"_qs), qPrintable(m_sandbox.tail()));
        // Counted before the new one is written. The seeded contents stay, so the list has to grow
        // by one.
        const qsizetype seeded = contents->contents().size();
        click(contents->addButton());
        QDialog *editor = nullptr;
        // The editor may be a window of its own or lie beneath another one, so every top-level
        // window is tried as the dialog itself and then as its parent. The name and the visibility
        // are tested in both cases.
        const auto findEditor = [&editor] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QDialog *>(top);
                if (!dialog)
                    dialog = top->findChild<QDialog *>(u"creatorContentEditorDialog"_qs);
                if (dialog && dialog->objectName() == u"creatorContentEditorDialog" && dialog->isVisible()) {
                    editor = dialog;
                    return true;
                }
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(findEditor(), 10000);
        // Captures the dialog's pointer by value, so it must be defined after the editor has been
        // found, as it is here.
        const auto typeInto = [editor](const QString &name, const QString &text) {
            auto *field = editor->findChild<porlu::core::AppTextField *>(name);
            QVERIFY2(field && field->lineEdit(), qPrintable(name));
            field->lineEdit()->setFocus();
            QTest::keyClicks(field->lineEdit(), text);
        };
        // The id of the subscription product. Content for subscribers has to belong to such a
        // product.
        typeInto(u"creatorContentEditorProductId"_qs, u"5903"_qs);
        typeInto(u"creatorContentEditorTitleField"_qs, u"Brewing notes for December"_qs);
        click(editor->findChild<QPushButton *>(u"creatorContentEditorSaveButton"_qs));
        QVERIFY2(m_sandbox.printed(u"POST /api/seller/creator-contents -> 200"_qs), qPrintable(m_sandbox.tail()));
        QTRY_VERIFY_WITH_TIMEOUT(!contents->isLoading() && contents->contents().size() == seeded + 1, 10000);
        // The new entry is found by its title, and its id is needed for the card and for the
        // request. An entry without an id leaves the value empty, which the check below refuses.
        std::optional<qint64> created;
        for (const porlu::api::CreatorContentResponse &content : contents->contents()) {
            if (content.title == std::optional(u"Brewing notes for December"_qs) && content.id)
                created = *content.id;
        }
        QVERIFY(created);
        QWidget *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (card = contents->findChild<QWidget *>(u"sellerCreatorContentCard_"_qs + QString::number(*created))),
            10000);
        // Saving leaves the content unpublished; publishing is a request of its own with the id in
        // its address.
        click(card->findChild<QPushButton *>(u"sellerCreatorContentPublishButton"_qs));
        QVERIFY2(m_sandbox.printed(u"POST /api/seller/creator-contents/%1/publish -> 200"_qs.arg(*created)),
                 qPrintable(m_sandbox.tail()));
        QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(router.stack().size(), below, 10000);

        QVERIFY(m_program.guardClock.passTheLoopWindow());
        startDetached(openPath(&router, u"/promo-code"_qs), u"journey promo code"_qs);
        MyPromoCodePage *promo = nullptr;
        QLabel *code = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (promo = shown<MyPromoCodePage>()) && (code = promo->findChild<QLabel *>(u"promoCodeText"_qs)), 10000);
        QCOMPARE(code->text(), u"MUMU2026"_qs);
        // Emptied first, so that the text found afterwards can only come from the button and not
        // from an earlier run or another program.
        QGuiApplication::clipboard()->clear();
        click(promo->findChild<QToolButton *>(u"promoCopyCodeButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), u"MUMU2026"_qs, 10000);
        QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(router.stack().size(), below, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // A new product: the chosen category's defaults show in the form with their toast, the seller types the
    // texts and the price, picks one picture and publishes; the picture goes up, the product is created and the
    // page closes with true. The new product opened by its id loads, takes a new price and is saved.
    void sellerCreatesAProductAndEditsIt()
    {
        using porlu::features::seller::SellerProductPage;
        auto &router = ServiceLocator::instance().get<AppRouter>();
        toTheSellersWorkspace();
        if (QTest::currentTestFailed())
            return;
        const auto &l = porlu::l10n::catalogue();
        const qsizetype below = router.stack().size();
        // A title with a random number, so that the search by keyword later finds this product and
        // none from another run against the same sandbox.
        const QString title = u"Journey oolong "_qs + QString::number(QRandomGenerator::global()->bounded(100000));
        // Removed with its contents when the step ends, however it ends. The picture has to be a
        // real file, since the program reads it by its path for the upload.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(QColor(70, 130, 90));
        const QString picked = dir.filePath(u"oolong.png"_qs);
        QVERIFY(picture.save(picked, "PNG"));

        // Two shared values: what the page returned and whether it has returned. The result alone
        // would not do, as an empty one could mean that the page is still open or that it was left
        // without saving.
        auto result = std::make_shared<QVariant>();
        auto closed = std::make_shared<bool>(false);
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        startDetached(pushAndKeep(&router, SellerProductRoute(), result, closed), u"journey new product"_qs);
        SellerProductPage *product = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (product = shown<SellerProductPage>()) && !product->isEditMode() && product->form()->isVisible(), 10000);
        // The third entry of the list, food and beverages. Choosing it fills in the tags and the
        // days of delivery, which are looked at before anything is typed.
        product->form()->basicInfoSection()->categoryChoice()->setCurrentIndex(2);
        // Without a message shown the text counts as empty, so the polls go on until the right one
        // is there.
        QTRY_COMPARE_WITH_TIMEOUT(AppToast::current(product) ? AppToast::current(product)->message() : QString(),
                                  l.sellerProductCategoryDefaultsUpdated(l.foodAndBeverage()), 10000);
        QCOMPARE(product->form()->controllers().tagsController().text(), l.sellerCategoryDefaultTagsFood());
        QCOMPARE(product->form()->controllers().estimatedDeliveryDaysController().text(), u"1"_qs);
        // The text present is selected first, so typing replaces it: in the second half the price
        // 450 becomes 520 and not 450520. Fields of several lines are empty when they are used
        // here and need no selection.
        const auto typeInto = [&product](const QString &name, const QString &text) {
            auto *field = product->findChild<porlu::core::AppTextField *>(name);
            QVERIFY2(field, qPrintable(name));
            if (QLineEdit *line = field->lineEdit()) {
                line->setFocus();
                line->selectAll();
                QTest::keyClicks(line, text);
            } else {
                field->textEdit()->setFocus();
                QTest::keyClicks(field->textEdit(), text);
            }
        };
        typeInto(u"sellerProductTitleField"_qs, title);
        typeInto(u"sellerProductDescriptionField"_qs, u"Spring picking from the high mountains."_qs);
        typeInto(u"sellerProductPriceField"_qs, u"450"_qs);
        // The file dialog is replaced by a picker that answers with this list at once; a real one
        // would wait for a person.
        m_program.imagePicker.answer = QStringList{picked};
        click(product->form()->imageSection()->addImagePlaceholder());
        QTRY_COMPARE_WITH_TIMEOUT(product->form()->selectedImages(), QStringList{picked}, 10000);
        // The form's data and not its widgets: what is typed has to have reached the record that
        // will be sent.
        QCOMPARE(product->formData()->title, title);
        QCOMPARE(product->formData()->tags, std::optional(l.sellerCategoryDefaultTagsFood()));
        click(product->submitBar()->button());
        QVERIFY2(m_sandbox.printed(u"POST /api/products/create -> 200"_qs), qPrintable(m_sandbox.tail()));
        QVERIFY2(m_sandbox.printed(u"POST /api/files/upload -> 200"_qs), qPrintable(m_sandbox.tail()));
        // The push has ended, so the page closed by itself after the save. The result tells the
        // page beneath that there is something to load again.
        QTRY_VERIFY_WITH_TIMEOUT(*closed, 10000);
        QCOMPARE(result->toBool(), true);
        QTRY_COMPARE_WITH_TIMEOUT(router.stack().size(), below, 10000);

        // The sandbox lists the new product with the uploaded picture.
        const QString api = apiBase();
        // A direct search by the title, to see the product as the server has it.
        const auto [status, found] = postToSandbox(api + u"/products/search"_qs,
                                                   "{\"keyword\":\"" + title.toUtf8() + "\",\"page\":1,\"size\":5}");
        QCOMPARE(status, 200);
        // One hit exactly. With more the first would not be certain to be the new one.
        QVERIFY(found.contains("content") && found["content"].size() == 1);
        const qint64 created = found["content"][0]["id"].get<qint64>();
        QCOMPARE(found["content"][0]["imageUrls"].size(), size_t(1));
        QVERIFY(QString::fromStdString(found["content"][0]["imageUrls"][0].get<std::string>())
                    .contains(u"/images/uploads/"_qs));
        QCOMPARE(QString::fromStdString(found["content"][0]["tags"].get<std::string>()),
                 l.sellerCategoryDefaultTagsFood());

        *result = QVariant();
        *closed = false;
        // The same route is opened again shortly after it was closed, which would look like a loop
        // to the guard.
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        // Both shared values were set back just before, so the end of this push is not taken for
        // that of the last one.
        startDetached(pushAndKeep(&router, SellerProductRoute(QString::number(created)), result, closed),
                      u"journey edit product"_qs);
        // Edit mode is known from the id at once, while the product follows from the server. The
        // fields can be read only when it is there.
        QTRY_VERIFY_WITH_TIMEOUT((product = shown<SellerProductPage>()) && product->isEditMode() && product->product()
                                     && !product->isLoading(),
                                 10000);
        QVERIFY2(m_sandbox.printed(u"GET /api/products/%1 -> 200"_qs.arg(created)), qPrintable(m_sandbox.tail()));
        QCOMPARE(product->findChild<porlu::core::AppTextField *>(u"sellerProductTitleField"_qs)->lineEdit()->text(),
                 title);
        QVERIFY(product->submitBar()->button()->isEnabled());
        typeInto(u"sellerProductPriceField"_qs, u"520"_qs);
        click(product->submitBar()->button());
        QVERIFY2(m_sandbox.printed(u"POST /api/products/update -> 200"_qs), qPrintable(m_sandbox.tail()));
        QTRY_VERIFY_WITH_TIMEOUT(*closed, 10000);
        QCOMPARE(result->toBool(), true);
        QTRY_COMPARE_WITH_TIMEOUT(router.stack().size(), below, 10000);
        const Json changed = getFromSandbox(api + u"/products/%1"_qs.arg(created)).second;
        // The price is the new one and the title is unchanged, so saving one field has not lost
        // another.
        QCOMPARE(changed.value("price", 0.0), 520.0);
        QCOMPARE(QString::fromStdString(changed.value("title", std::string())), title);
        // Put back, so that a later step that opens the picker without an answer of its own does
        // not get this file.
        m_program.imagePicker.answer.reset();
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // The workspace's products tab lists the store's products; a keyword narrows them; the seller unpublishes one,
    // whose SKUs and delivery services stay, and the status event reloads the list with its toast; it shows under
    // "Off Sale"; a copy of another goes out as a new product. The product page opens by clicks: the add button
    // for a new product, a card's edit button for that product, loaded and saved.
    void sellerUnpublishesAndCopiesFromTheProductsTab()
    {
        using porlu::features::seller::ProductCard;
        using porlu::features::seller::ProductOptionsSheet;
        using porlu::features::seller::SellerHomePage;
        using porlu::features::seller::SellerProductManagementPage;
        using porlu::features::seller::SellerProductPage;
        auto &router = ServiceLocator::instance().get<AppRouter>();
        toTheSellersWorkspace();
        if (QTest::currentTestFailed())
            return;
        const auto &l = porlu::l10n::catalogue();
        const QString api = apiBase();
        SellerHomePage *shell = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((shell = shown<SellerHomePage>()), 10000);
        shell->scaffold()->selectDestination(1);
        SellerProductManagementPage *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = shell->findChild<SellerProductManagementPage *>()) && list->isVisible()
                                     && !list->controller().isLoading() && !list->controller().products().isEmpty(),
                                 10000);
        QVERIFY2(m_sandbox.printed(u"POST /api/stores/products/search"_qs), qPrintable(m_sandbox.tail()));
        // Finds the card by the product's id, afresh at each call, as every reload of the list
        // makes new cards.
        const auto cardOf = [&list](qint64 id) {
            return list->findChild<ProductCard *>(u"sellerProductCard_"_qs + QString::number(id));
        };

        list->searchField()->setFocus();
        QTest::keyClicks(list->searchField(), u"Linen table"_qs);
        // The search runs a moment after the last key, so the query has to have arrived as well as
        // the end of loading; before that the list shown would still be the old one.
        QTRY_VERIFY_WITH_TIMEOUT(list->controller().searchQuery() == u"Linen table" && !list->controller().isLoading()
                                     && list->controller().products().size() == 1,
                                 10000);
        QCOMPARE(list->controller().products().first().id, 5007);
        ProductCard *linen = nullptr;
        // A button without a width has no place yet to click on.
        QTRY_VERIFY_WITH_TIMEOUT((linen = cardOf(5007)) && linen->isVisible() && linen->toggleButton()->width() > 0,
                                 10000);
        // A message left by an earlier action would otherwise lie over the list or hold back the
        // one expected now.
        AppToast::dismissCurrent(list);
        // Counts a line in the sandbox's output. Most requests of this step are made more than
        // once in the journey, so each is told by a count that grows.
        const auto sent = [this](const QString &line) { return m_sandbox.output().count(line); };
        const qsizetype updates = sent(u"POST /api/products/update -> 200"_qs);
        const ToastLog toasts;
        click(linen->toggleButton());
        QTRY_VERIFY2_WITH_TIMEOUT(sent(u"POST /api/products/update -> 200"_qs) > updates, qPrintable(m_sandbox.tail()),
                                  10000);
        QTRY_VERIFY2_WITH_TIMEOUT(toasts.saw(l.sellerProductNotificationStatusChanged()), qPrintable(toasts.seen()),
                                  10000);
        // The whole product as the server has it after the change. The update sends the full
        // record, so anything the list did not know would be lost by it.
        const Json unpublished = getFromSandbox(api + u"/products/5007"_qs).second;
        QCOMPARE(QString::fromStdString(unpublished.value("status", std::string())), u"OFF_SALE"_qs);
        // The variants and the delivery services are still three each, which a record built from
        // the card's few fields would not have kept.
        QCOMPARE(unpublished["skus"].size(), size_t(3));
        QCOMPARE(unpublished["pickupServiceTypes"].size(), size_t(3));
        QCOMPARE(QString::fromStdString(unpublished.value("brand", std::string())).isEmpty(), false);

        // The third tab, for products off sale. It keeps the keyword, which is why one product is
        // expected there.
        QTest::mouseClick(list->tabBar(), Qt::LeftButton, {}, list->tabBar()->tabRect(2).center());
        QTRY_VERIFY_WITH_TIMEOUT(list->controller().selectedStatus() == u"OFF_SALE" && !list->controller().isLoading()
                                     && list->controller().products().size() == 1
                                     && list->controller().products().first().id == 5007,
                                 10000);

        // Back to every product, without the keyword; a copy of another from its options.
        click(list->findChild<QToolButton *>(u"sellerProductClearSearchButton"_qs));
        // The filter for the status and the keyword are set back separately, and the wait asks for
        // both as well as for more than one product.
        QTest::mouseClick(list->tabBar(), Qt::LeftButton, {}, list->tabBar()->tabRect(0).center());
        QTRY_VERIFY_WITH_TIMEOUT(list->controller().selectedStatus() == u"All"
                                     && list->controller().searchQuery().isEmpty() && !list->controller().isLoading()
                                     && list->controller().products().size() > 1,
                                 10000);
        ProductCard *other = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((other = list->findChild<ProductCard *>()) && other->isVisible()
                                     && other->moreButton()->width() > 0,
                                 10000);
        // The part of the card's name after the underscore, 5007 in sellerProductCard_5007.
        const qint64 otherId = other->objectName().section(u'_', 1).toLongLong();
        const qsizetype creates = sent(u"POST /api/products/create -> 200"_qs);
        click(other->moreButton());
        ProductOptionsSheet *sheet = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sheet = list->window()->findChild<ProductOptionsSheet *>()) && sheet->isVisible(),
                                 10000);
        QWidget *copy = sheet->findChild<QWidget *>(u"sellerProductOptionCopy"_qs);
        QVERIFY(copy);
        // Clicked near the row's left edge and not at its middle.
        QTest::mouseClick(copy, Qt::LeftButton, {}, QPoint(24, copy->height() / 2));
        QTRY_VERIFY2_WITH_TIMEOUT(sent(u"POST /api/products/create -> 200"_qs) > creates, qPrintable(m_sandbox.tail()),
                                  10000);
        // The new product causes a reload of the list. The next clicks wait for its end, as the
        // cards under them would be replaced.
        QTRY_VERIFY_WITH_TIMEOUT(!list->controller().isLoadingMore() && !list->controller().isLoading(), 10000);
        // Asked for by the ending the copy's title gets, within this seller's products only.
        const auto [status, copies] = postToSandbox(
            api + u"/products/search"_qs, "{\"keyword\":\"(Copy)\",\"page\":1,\"size\":50,\"sellerId\":1002}");
        QCOMPARE(status, 200);
        bool copied = false;
        // Any title with that ending will do; the step needs to know that a copy exists and not
        // which one it is.
        for (const Json &found : copies.value("content", Json::array()))
            copied = copied || QString::fromStdString(found.value("title", std::string())).endsWith(u" (Copy)"_qs);
        QVERIFY(copied);
        QVERIFY(otherId > 0);

        // The product page by clicks: a new product, left again; an edit of a card, saved.
        const qsizetype below = router.stack().size();
        QVERIFY(m_program.letTheGuardRest());
        click(list->findChild<QToolButton *>(u"sellerProductAddButton"_qs));
        SellerProductPage *product = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((product = shown<SellerProductPage>()) && !product->isEditMode(), 10000);
        QVERIFY(m_program.letTheGuardRest());
        // Left without saving. Nothing may be created by merely opening the page.
        QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(router.stack().size(), below, 10000);
        QVERIFY(m_program.letTheGuardRest());
        // The unpublished product, found again by its name; a copy lacks the delivery a save needs.
        list->searchField()->setFocus();
        QTest::keyClicks(list->searchField(), u"Linen table"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(list->controller().searchQuery() == u"Linen table" && !list->controller().isLoading()
                                     && list->controller().products().size() == 1,
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT((other = cardOf(5007)) && other->isVisible() && other->editButton()->width() > 0,
                                 10000);
        const qint64 editedId = 5007;
        click(other->editButton());
        QTRY_VERIFY_WITH_TIMEOUT((product = shown<SellerProductPage>()) && product->isEditMode() && product->product()
                                     && !product->isLoading(),
                                 10000);
        // The page was given the id of the card that was clicked, and has loaded that product.
        QCOMPARE(product->productId(), std::optional(QString::number(editedId)));
        QCOMPARE(product->product()->id, editedId);
        QCOMPARE(product->findChild<porlu::core::AppTextField *>(u"sellerProductTitleField"_qs)->lineEdit()->text(),
                 list->controller().products().first().title);
        // Saved from the page as the seller would: the update goes out, the page closes and the list shows it.
        QVERIFY(m_program.letTheGuardRest());
        // One update has gone out already in this step, when the product was taken off sale.
        const qsizetype updatesBefore = sent(u"POST /api/products/update -> 200"_qs);
        QLineEdit *priceLine =
            product->findChild<porlu::core::AppTextField *>(u"sellerProductPriceField"_qs)->lineEdit();
        priceLine->setFocus();
        // Selected first, so the typed figure takes the place of the old price.
        priceLine->selectAll();
        QTest::keyClicks(priceLine, u"1290"_qs);
        click(product->submitBar()->button());
        QTRY_VERIFY2_WITH_TIMEOUT(sent(u"POST /api/products/update -> 200"_qs) > updatesBefore,
                                  qPrintable(m_sandbox.tail()), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(router.stack().size(), below, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), 10000);
        QCOMPARE(getFromSandbox(api + u"/products/%1"_qs.arg(editedId)).second.value("price", 0.0), 1290.0);
        // The list behind the page has the new price too, so closing with a change made it load
        // again.
        QTRY_VERIFY_WITH_TIMEOUT(!list->controller().isLoading() && !list->controller().products().isEmpty()
                                     && list->controller().products().first().price.toDouble() == 1290.0,
                                 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // One page, several kinds of change, and after each the question whether anything else has
    // moved: the values of all rows are read before and after and compared as a whole.
    void sellerEditsTheStoreSettings()
    {
        using porlu::features::seller::SellerHomePage;
        using porlu::features::store::SellerStoreSettingsPage;
        using porlu::features::store::StoreFieldDialog;
        using porlu::features::store::StoreImageUploadDialog;
        auto &router = ServiceLocator::instance().get<AppRouter>();
        toTheSellersWorkspace();
        if (QTest::currentTestFailed())
            return;
        const auto &l = porlu::l10n::catalogue();
        const qsizetype below = router.stack().size();
        // Every toast the window shows, however soon the next replaces it.
        const ToastLog toasts;

        // The workspace's store-settings shortcut opens the page with the seeded store.
        SellerHomePage *shell = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((shell = shown<SellerHomePage>()), 10000);
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        auto *shortcut = shell->findChild<QToolButton *>(u"secondaryAction_"_qs + l.storeSettingsTitle());
        QVERIFY(shortcut && shortcut->isVisible());
        click(shortcut);
        SellerStoreSettingsPage *page = nullptr;
        // Content on show and no update on its way. The page is both when it has loaded again
        // after a change, so this is the condition between any two actions.
        const auto settled = [&page] {
            return page && page->load().state() == porlu::core::LoadState::content && !page->isUpdating();
        };
        QTRY_VERIFY_WITH_TIMEOUT((page = shown<SellerStoreSettingsPage>()) && settled(), 10000);
        QCOMPARE(currentPath(), u"/seller/store-settings"_qs);
        // The way to the storefront home, with the seeded home's status.
        const auto homeStatus = [&page] {
            auto *label = page->findChild<QLabel *>(u"storeSettingsValue_storefrontHome"_qs);
            return label ? label->text() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(homeStatus(), l.storefrontHomeStatusPublished(), 10000);
        QVERIFY2(m_sandbox.printed(u"GET /api/stores/my-store -> 200"_qs), qPrintable(m_sandbox.tail()));
        // The names of the rows as they appear in the labels' object names. A row missing from the
        // list would not be watched by the comparison below.
        const QStringList rows{u"name"_qs,
                               u"description"_qs,
                               u"cover"_qs,
                               u"logo"_qs,
                               u"businessHours"_qs,
                               u"address"_qs,
                               u"phone"_qs,
                               u"email"_qs,
                               u"shippingFee"_qs,
                               u"freeShippingThreshold"_qs,
                               u"shippingDescription"_qs,
                               u"preparationHours"_qs,
                               u"deliveryDays"_qs};
        // A picture of all rows at one moment. A missing or hidden label gives an empty text, so a
        // row that disappears is noticed as a change.
        const auto shownValues = [&page, &rows] {
            QMap<QString, QString> values;
            for (const QString &row : rows) {
                auto *label = page->findChild<QLabel *>(u"storeSettingsValue_"_qs + row);
                values.insert(row, label && label->isVisible() ? label->text() : QString());
            }
            return values;
        };
        QMap<QString, QString> before = shownValues();
        QCOMPARE(before.value(u"name"_qs), u"木木選物 Mumu Select"_qs);
        QCOMPARE(before.value(u"phone"_qs), u"+886 2 2700 1002"_qs);
        QCOMPARE(before.value(u"shippingFee"_qs), u"60.00 USDT"_qs);
        QCOMPARE(before.value(u"freeShippingThreshold"_qs), u"35.00 USDT"_qs);
        // Null unless the switch exists and is visible, so that it can be used directly in a
        // condition; the page may build it again on a reload.
        const auto switchOf = [&page] {
            auto *toggle = page->findChild<QAbstractButton *>(u"storeSettingsStatusSwitch"_qs);
            return toggle && toggle->isVisible() ? toggle : nullptr;
        };
        QVERIFY(switchOf() && switchOf()->isChecked());
        // The page's open dialog, or null when there is none to be seen. A dialog closed but not
        // yet deleted counts as none.
        const auto openedDialog = [&page] {
            QDialog *dialog = page->openDialog();
            return dialog && dialog->isVisible() ? dialog : nullptr;
        };
        // Counted anew before each change below. Each change has to cost one update and no more.
        const auto updates = [this] { return m_sandbox.output().count(u"POST /api/stores/update -> 200"_qs); };

        // New business hours, typed over the old: the row shows them after the event's reload, with its toast,
        // and every other row as it was.
        int sent = updates();
        click(page->findChild<QPushButton *>(u"storeSettingsRow_businessHours"_qs));
        StoreFieldDialog *hours = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((hours = qobject_cast<StoreFieldDialog *>(openedDialog())), 10000);
        // The dialog starts with the value of the row, so the user changes it and does not begin
        // from nothing.
        QCOMPARE(hours->field()->lineEdit()->text(), before.value(u"businessHours"_qs));
        hours->field()->lineEdit()->setFocus();
        hours->field()->lineEdit()->selectAll();
        const QString typed = u"Daily 08:00-22:00"_qs;
        QTest::keyClicks(hours->field()->lineEdit(), typed);
        click(hours->confirmButton());
        QTRY_VERIFY_WITH_TIMEOUT(!openedDialog(), 10000);
        // Equal and not merely greater: a second update for one press would fail here.
        QTRY_VERIFY2_WITH_TIMEOUT(updates() == sent + 1, qPrintable(m_sandbox.tail()), 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(toasts.saw(l.sellerStoreNotificationInfoUpdated()), qPrintable(toasts.seen()), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(settled() && shownValues().value(u"businessHours"_qs) == typed, 10000);
        // The expected picture is the old one with one value changed. Comparing the whole map
        // shows that no other setting was lost when the store's record was sent.
        QMap<QString, QString> after = shownValues();
        before.insert(u"businessHours"_qs, typed);
        QCOMPARE(after, before);

        // The switch turns the store off and on again; each state shows after its reload.
        for (const bool active : {false, true}) {
            // Taken in every round, as each press sends its own update.
            sent = updates();
            QAbstractButton *toggle = switchOf();
            // Must be usable and stand the other way before it is pressed; otherwise the press
            // would do nothing or the opposite of what is checked.
            QVERIFY(toggle && toggle->isEnabled() && toggle->isChecked() != active);
            click(toggle);
            QTRY_VERIFY2_WITH_TIMEOUT(updates() == sent + 1, qPrintable(m_sandbox.tail()), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(settled() && switchOf() && switchOf()->isChecked() == active, 10000);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(toasts.saw(l.sellerStoreNotificationStatusChanged()), qPrintable(toasts.seen()),
                                  10000);
        // Turning the store off and on has left every row as it was.
        QCOMPARE(shownValues(), before);

        // A new logo picked through the picker, uploaded, and shown when the dialog is opened again.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // One plain colour all over, so that a single pixel is enough to recognise the picture
        // after its way through the upload.
        const QColor colour(200, 120, 60);
        QImage picture(96, 96, QImage::Format_RGB32);
        picture.fill(colour);
        const QString picked = dir.filePath(u"logo.png"_qs);
        QVERIFY(picture.save(picked, "PNG"));
        m_program.imagePicker.answer = QStringList{picked};
        // Runs on every way out of the step, a failed check included, so the answer does not stay
        // with the picker for the steps after it.
        const auto cleanupPicker = qScopeGuard([this] { m_program.imagePicker.answer.reset(); });
        sent = updates();
        click(page->findChild<QPushButton *>(u"storeSettingsRow_logo"_qs));
        StoreImageUploadDialog *upload = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((upload = qobject_cast<StoreImageUploadDialog *>(openedDialog())), 10000);
        click(upload->findChild<QPushButton *>(u"storeImageSelectButton"_qs));
        QPushButton *confirm = nullptr;
        // The confirm button comes with the preview of the picked file; until then there is
        // nothing to send.
        QTRY_VERIFY_WITH_TIMEOUT(upload->findChild<QWidget *>(u"storeImageSelectedPreview"_qs)
                                     && (confirm = upload->findChild<QPushButton *>(u"storeImageConfirmButton"_qs))
                                     && confirm->isVisible(),
                                 10000);
        click(confirm);
        QVERIFY2(m_sandbox.printed(u"POST /api/files/upload -> 200"_qs), qPrintable(m_sandbox.tail()));
        QTRY_VERIFY2_WITH_TIMEOUT(toasts.saw(l.storeImageUploadSuccess(l.storeAvatar())), qPrintable(toasts.seen()),
                                  10000);
        // The dialog closes a second after the upload.
        QTRY_VERIFY_WITH_TIMEOUT(!openedDialog(), 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(updates() == sent + 1, qPrintable(m_sandbox.tail()), 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(toasts.saw(l.storeAvatarUpdateSuccess()), qPrintable(toasts.seen()), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
        // The logo has a row too, whose text says nothing of the picture itself, so the values are
        // all as before.
        QCOMPARE(shownValues(), before);

        sent = updates();
        click(page->findChild<QPushButton *>(u"storeSettingsRow_logo"_qs));
        QTRY_VERIFY_WITH_TIMEOUT((upload = qobject_cast<StoreImageUploadDialog *>(openedDialog())), 10000);
        porlu::core::CachedNetworkImage *current = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (current = upload->findChild<porlu::core::CachedNetworkImage *>(u"storeImageCurrentPicture"_qs))
                && current->state() == porlu::core::CachedNetworkImage::State::loaded,
            10000);
        QVERIFY2(current->shownUrl().contains(u"/images/uploads/"_qs), qPrintable(current->shownUrl()));
        // The pixel at the middle is compared as an RGB value. The edges may be cut to a round
        // shape or smoothed, the middle is not.
        const QImage shownLogo = current->image();
        QCOMPARE(shownLogo.pixelColor(shownLogo.rect().center()).rgb(), colour.rgb());
        // Cancel closes it and changes nothing.
        click(upload->findChild<QPushButton *>(u"storeImageCancelButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!openedDialog(), 10000);
        QVERIFY(settled());
        // Cancelling has sent nothing: the count is the one taken before the dialog was opened.
        QCOMPARE(updates(), sent);

        QVERIFY(m_program.letTheGuardRest());
        QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(router.stack().size(), below, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // Follows one text through four pages: the status page, the editor, the preview and the status
    // page again. The text expected is worked out once, by putting the snippet into the published
    // text, and is compared at each stop.
    void sellerEditsPreviewsAndSubmitsTheStorefrontHome()
    {
        using porlu::features::store::SellerStorefrontHomeEditPage;
        using porlu::features::store::SellerStorefrontHomePage;
        using porlu::features::store::SellerStorefrontHomePreviewPage;
        auto &router = ServiceLocator::instance().get<AppRouter>();
        toTheSellersWorkspace();
        if (QTest::currentTestFailed())
            return;
        const auto &l = porlu::l10n::catalogue();
        const qsizetype below = router.stack().size();

        // The workspace's tool shortcut opens the status page: the seeded home is published, with its link.
        porlu::features::seller::SellerHomePage *shell = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((shell = shown<porlu::features::seller::SellerHomePage>()), 10000);
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        auto *shortcut = shell->findChild<QToolButton *>(u"secondaryAction_"_qs + l.storefrontHomeTitle());
        QVERIFY(shortcut && shortcut->isVisible());
        click(shortcut);
        SellerStorefrontHomePage *status = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((status = shown<SellerStorefrontHomePage>()) && !status->isLoading(), 10000);
        QVERIFY2(m_sandbox.printed(u"GET /api/stores/my-storefront-home -> 200"_qs), qPrintable(m_sandbox.tail()));
        QCOMPARE(status->statusChip()->text(), l.storefrontHomeStatusPublished());
        QVERIFY(status->publicUrlLabel());
        // The address is put together from the program's setting for its web site and the seller's
        // id, so the check holds for any setting.
        QCOMPARE(status->publicUrlLabel()->text(),
                 porlu::config::AppSettings::webSiteUrl() + u"/#/storefront/home/1002"_qs);
        QCOMPARE(status->copyButton()->text(), l.storefrontHomeCopyPublicUrl());

        // The editor opens the published text; a platform product list goes in after the hero section.
        QVERIFY(m_program.letTheGuardRest());
        click(status->editTile());
        SellerStorefrontHomeEditPage *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((editor = shown<SellerStorefrontHomeEditPage>()) && !editor->isLoading(), 10000);
        // The published text is the starting point for everything below. The editor must not call
        // it changed before something has been typed.
        const QString published = editor->text();
        QVERIFY2(published.contains(u"木木選物 Mumu Select"_qs), qPrintable(published));
        QVERIFY(!editor->isUnsaved());
        const QString heroEnd = u"</section>"_qs;
        // The place just behind the first closing tag. If the tag were missing, indexOf() would
        // give -1 and the sum would be one less than the tag's length, which the next check
        // refuses.
        const int caret = static_cast<int>(published.indexOf(heroEnd) + heroEnd.size());
        QVERIFY(caret > heroEnd.size());
        click(editor->editor()->viewport());
        // The cursor is a copy; moving it has no effect until it is set on the editor again.
        QTextCursor cursor = editor->editor()->textCursor();
        cursor.setPosition(caret);
        editor->editor()->setTextCursor(cursor);
        click(editor->findChild<QPushButton *>(u"storefrontHomeInsertPlatformCard"_qs));
        // The same function the editor's button uses, with the same catalogue, so both texts agree
        // in the language too.
        const QString snippet = SellerStorefrontHomeEditPage::platformProductListSnippet(l);
        QString expected = published;
        expected.insert(caret, snippet);
        QCOMPARE(editor->text(), expected);
        // The text is changed and still valid, so it may be saved.
        QVERIFY(editor->isUnsaved() && editor->validation().isValid());

        // "Save and preview": the draft goes to the server, and the preview draws it with the store's products.
        QVERIFY(m_program.letTheGuardRest());
        click(editor->saveAndPreviewButton());
        QVERIFY2(m_sandbox.printed(u"PUT /api/stores/my-storefront-home/draft -> 200"_qs),
                 qPrintable(m_sandbox.tail()));
        SellerStorefrontHomePreviewPage *preview = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((preview = shown<SellerStorefrontHomePreviewPage>()) && preview->renderer(), 10000);
        QCOMPARE(currentPath(), u"/seller/storefront-home/preview"_qs);
        // The preview draws the saved draft in full. The published page stays as it is until the
        // draft has been reviewed.
        QCOMPARE(preview->renderer()->html(), expected);
        QCOMPARE(preview->sellerId(), std::optional<qint64>(1002));
        const auto blocks = preview->renderer()->blocks();
        // The two blocks the published page had, and the new one.
        QCOMPARE(blocks.size(), qsizetype(3));
        // Each block loads its products by itself, so each is waited for before it is judged.
        for (auto *block : blocks) {
            QTRY_VERIFY_WITH_TIMEOUT(!block->isLoading(), 10000);
            QVERIFY(!block->errorText());
            QVERIFY(!block->products().isEmpty());
        }
        // The new block comes right after the hero section, first of the three.
        QCOMPARE(blocks[0]->settings().title, l.storefrontHomeSampleProductListTitle());

        // Back replaces the preview with the status page, which submits the draft for review.
        QVERIFY(m_program.letTheGuardRest());
        // The preview was opened over the editor, and its back button goes to the status page
        // instead.
        click(preview->appBar()->findChild<QWidget *>(u"appBarBackButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT((status = shown<SellerStorefrontHomePage>()) && !status->isLoading(), 10000);
        QCOMPARE(currentPath(), u"/seller/storefront-home"_qs);
        QVERIFY(status->submitButton()->isEnabled());
        // The status page shows the draft now. The snippet is compared without the blank lines at
        // its ends, which may differ there.
        QVERIFY(status->browseHtml() && status->browseHtml()->contains(snippet.trimmed()));
        click(status->submitButton());
        QVERIFY2(m_sandbox.printed(u"POST /api/stores/my-storefront-home/submit-review -> 200"_qs),
                 qPrintable(m_sandbox.tail()));
        QTRY_VERIFY_WITH_TIMEOUT(!status->isSubmitting(), 10000);
        QCOMPARE(status->statusChip()->text(), l.reportStatusReviewing());
        // A draft under review can't be submitted a second time.
        QVERIFY(!status->submitButton()->isEnabled());

        // However many pages are open, each is popped alone with a rest for the guard, and the
        // size of the stack is checked after each.
        while (router.stack().size() > below) {
            QVERIFY(m_program.letTheGuardRest());
            const qsizetype size = router.stack().size();
            QVERIFY(router.pop());
            QTRY_COMPARE_WITH_TIMEOUT(router.stack().size(), size - 1, 10000);
        }
    }

    // As the seller in a window 1200 wide, the import workbench: a template written in the editor is tested,
    // saved and selected; the picked file of 60 retailer entries fills the table; the prices convert to USDT at
    // a typed rate; the import sends two batches and the result card counts 60 created.
    void sellerImportsAProductFileOnTheWorkbench()
    {
        using namespace porlu::features::product_import;
        auto &router = ServiceLocator::instance().get<AppRouter>();
        toTheSellersWorkspace();
        if (QTest::currentTestFailed())
            return;
        // The workbench is made for a wide window; in a narrow one it shows a notice in its place,
        // which is checked for below.
        m_program.window->resize(1200, 900);
        // The pictures' addresses must lead to this very sandbox.
        const QString origin = sandboxOrigin();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Part of the template's name and of the products' titles, so this run is told from any
        // other.
        const QString run = QString::number(QRandomGenerator::global()->bounded(100000));
        // Sixty entries in a form as a shop might export it, with the price and the picture
        // nested. The first has the price 321 and the picture of product 5002; the pictures repeat
        // after nine, as i % 9 adds 0 to 8 to 5001.
        Json entries = Json::array();
        for (int i = 1; i <= 60; ++i) {
            entries.push_back(Json{
                {"code", "JRN" + std::to_string(i)},
                {"name", (u"Journey import %1 item %2"_qs.arg(run).arg(i)).toStdString()},
                {"description", "<p>From the workbench</p>"},
                {"basePrice", Json{{"value", 320 + i}, {"currencyIso", "TWD"}}},
                {"images", Json::array({Json{
                               {"format", "product"},
                               {"url", (origin + u"/images/products/%1-1.png"_qs.arg(5001 + i % 9)).toStdString()}}})},
                {"stock", 12},
            });
        }
        const QString file = dir.filePath(u"journey_import.json"_qs);
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QByteArray::fromStdString(Json{{"products", entries}}.dump()));
        }
        // Compared at the end, where two more must have gone out for sixty products.
        const int batchesBefore = int(m_sandbox.output().count(u"POST /api/products/batch-create -> 200"_qs));

        QVERIFY(m_program.guardClock.passTheLoopWindow());
        startDetached(pushRoute(&router, ProductImportPCRoute()), u"journey import workbench"_qs);
        ProductImportPCPage *workbench = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((workbench = shown<ProductImportPCPage>()) && workbench->isVisible(), 10000);
        // Shows that the window's width was taken in.
        QVERIFY(!workbench->showsDesktopOnlyNotice());

        // A new template from the drawer: written, tested, saved, and then the selected converter.
        click(workbench->findChild<QToolButton *>(u"pcImportTemplateButton"_qs));
        PcTemplateSelectorDrawer *drawer = nullptr;
        // The drawer is built when it is opened, so its buttons can be looked for only now.
        QTRY_VERIFY_WITH_TIMEOUT((drawer = workbench->drawer()) && drawer->isVisible(), 10000);
        QPushButton *create = nullptr;
        QTRY_VERIFY((create = drawer->findChild<QPushButton *>(u"templateDrawerNewTemplateButton"_qs)));
        click(create);
        TemplateEditorPage *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((editor = shown<TemplateEditorPage>()) && !editor->code().isEmpty(), 10000);
        // The first line gives the template its name, and the function turns one entry into one
        // product: it takes the nested price and the picture's address out and sets fixed values
        // for what the entry lacks.
        const QString code = u"// template-name: Journey %1\n"
                             "function convert(sourceData, params) {\n"
                             "  return { title: sourceData.name, price: sourceData.basePrice.value,\n"
                             "           currency: 'TWD', stock: sourceData.stock, category: 'FOOD',\n"
                             "           description: 'Imported on the workbench',\n"
                             "           imageUrls: [sourceData.images[0].url] };\n"
                             "}\n"_qs.arg(run);
        auto *codeField = editor->findChild<QPlainTextEdit *>();
        QVERIFY(codeField);
        codeField->setFocus();
        // The editor opens with an example in it. It is selected, so the new text takes its place
        // and the two are not joined.
        codeField->selectAll();
        codeField->insertPlainText(code);
        QTRY_COMPARE(editor->code(), code);
        click(editor->findChild<QToolButton *>(u"templateEditorTestButton"_qs));
        TemplateTestDialog *test = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((test = m_program.window->findChild<TemplateTestDialog *>()) && test->isVisible(),
                                 10000);
        // The dialog may run the template at once or wait for the button; the button is pressed
        // only if there is one.
        if (auto *execute = test->findChild<QPushButton *>(u"templateTestExecuteButton"_qs))
            click(execute);
        QTRY_COMPARE_WITH_TIMEOUT(test->view(), TemplateTestDialog::View::results, 10000);
        // The test runs on the editor's own sample, a single entry, and not on the file, which has
        // not been picked yet.
        QCOMPARE(test->results()->size(), 1);
        click(test->findChild<QPushButton *>(u"templateTestCloseButton"_qs));
        QTRY_VERIFY(!m_program.window->findChild<TemplateTestDialog *>());
        click(editor->findChild<QToolButton *>(u"templateEditorSaveButton"_qs));
        // The same workbench as before lies beneath the editor; a new one would have lost the
        // state of the page.
        QTRY_VERIFY_WITH_TIMEOUT(shown<ProductImportPCPage>() == workbench, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(workbench->selectedTemplate().has_value(), 10000);
        // The name was read out of the comment in the template's first line, and the new template
        // was selected without a further click.
        QCOMPARE(workbench->selectedTemplate()->name, u"Journey "_qs + run);
        QCOMPARE(workbench->selectedConverter(), workbench->selectedTemplate()->id);

        // Set before the click, as the picker answers at once.
        m_program.productFilePicker.answerPath(file);
        click(workbench->findChild<QPushButton *>(u"pcEmptySelectFileButton"_qs));
        // Converting sixty entries takes the script engine some time, so the limit is twice the
        // usual.
        QTRY_VERIFY_WITH_TIMEOUT(workbench->products() && workbench->products()->size() == 60, 20000);
        // The preview table takes the converted rows a turn after the page holds them.
        QTRY_COMPARE_WITH_TIMEOUT(workbench->table()->headerText(),
                                  porlu::l10n::catalogue().productImportPreviewHeader(60, 60), 10000);
        // The prices as they came are kept beside the products, so a conversion at another rate
        // can start from them again.
        QCOMPARE(workbench->originalPrices().size(), 60);

        click(workbench->findChild<QToolButton *>(u"pcImportTemplateButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT((drawer = workbench->drawer()) && drawer->isVisible(), 10000);
        QWidget *rateField = nullptr;
        QTRY_VERIFY((rateField = drawer->findChild<QWidget *>(u"templateDrawerExchangeRateField"_qs)));
        // The line edit is inside the kit's own field. The rate that stands there is selected
        // first and replaced.
        QLineEdit *rate = rateField->findChild<QLineEdit *>();
        rate->setFocus();
        rate->selectAll();
        QTest::keyClicks(rate, u"32"_qs);
        click(drawer->findChild<QPushButton *>(u"templateDrawerConvertButton"_qs));
        // Checked without waiting: the conversion is done when the click returns.
        for (const porlu::api::ProductCreateParam &converted : *workbench->products())
            QCOMPARE(converted.currency.wireText(), u"USDT"_qs);
        // The first price was 320 + 1 = 321, and at a rate of 32 that is 10.03125.
        QCOMPARE(workbench->products()->first().price.toDouble(), 321 / 32.0);
        drawer->closeDrawer();
        QTRY_VERIFY(!workbench->drawer());

        click(workbench->findChild<QPushButton *>(u"pcToolbarImportButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(workbench->importResult().has_value(), 20000);
        QCOMPARE(workbench->importResult()->successCount, 60);
        QCOMPARE(workbench->importResult()->failedCount, 0);
        // Sixty products in two requests, so a batch holds fewer than sixty but at least thirty.
        QCOMPARE(int(m_sandbox.output().count(u"POST /api/products/batch-create -> 200"_qs)) - batchesBefore, 2);
        auto *card = workbench->findChild<ImportResultCard *>(u"importResultCard"_qs);
        QVERIFY(card && card->isSuccess());
        QCOMPARE(card->findChild<QWidget *>(u"importResultSuccessRow"_qs)
                     ->findChild<QLabel *>(u"importStatValue"_qs)
                     ->text(),
                 u"60"_qs);
        m_program.productFilePicker.answer.reset();
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // The seller deletes the buyer's conversation from the chat list; the buyer, beside the program, writes again:
    // the conversation comes back in the open list at once, with its unread message.
    void sellerSeesADeletedChatComeBackLive()
    {
        using porlu::features::chat::ChatSessionItem;
        using porlu::features::chat::ChatSessionListPage;
        using porlu::features::chat::ChatSessionListStatus;
        auto &router = ServiceLocator::instance().get<AppRouter>();
        toTheSellersWorkspace();
        if (QTest::currentTestFailed())
            return;
        // The event stream must be open before the buyer writes, or the message could only be seen
        // by loading the list again, which is not what is tested.
        QTRY_VERIFY_WITH_TIMEOUT(ServiceLocator::instance().get<SseService>().isConnected(), 10000);
        QVERIFY(m_program.letTheGuardRest());
        startDetached(openPath(&router, u"/chat"_qs), u"journey seller chats"_qs);
        ChatSessionListPage *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (list = shown<ChatSessionListPage>()) && list->state().status() == ChatSessionListStatus::loaded, 10000);
        // Looks in the page's state and not among the widgets; a row may still be drawn for a
        // moment after its session is gone.
        const auto listed = [&list](const QString &id) {
            for (const auto &session : list->state().sessions()) {
                if (session.id == id)
                    return true;
            }
            return false;
        };
        // Must be there at first, so that its absence later means that it was deleted.
        QVERIFY(listed(u"1001_1002"_qs));
        ChatSessionItem *buyer = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((buyer = visible<ChatSessionItem>(u"chatSessionItem_1001_1002"_qs)), 10000);
        // The same way of opening the menu as in the buyer's list, here for its delete entry.
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, buyer->rect().center(),
                                     buyer->mapToGlobal(buyer->rect().center()));
        QApplication::sendEvent(buyer, &rightClick);
        QPushButton *remove = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((remove = visible<QPushButton>(u"chatSessionMenuDelete"_qs)), 10000);
        click(remove);
        QPushButton *confirm = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((confirm = visible<QPushButton>(u"chatDeleteSessionDialogConfirm"_qs)), 10000);
        click(confirm);
        QVERIFY2(m_sandbox.printed(u"chat 1001_1002 deleted by seller"_qs), qPrintable(m_sandbox.tail()));
        // The list has settled without the session. The wait on the status keeps an empty list in
        // the middle of loading from passing.
        QTRY_VERIFY_WITH_TIMEOUT(list->state().status() == ChatSessionListStatus::loaded && !listed(u"1001_1002"_qs),
                                 10000);

        // The buyer writes again, signed in beside the program.
        const QString api = apiBase();
        // The buyer's present password, changed by an earlier step, where the sellers' sign-ins
        // use the seeds' one.
        const auto [signedIn, buyerAccount] = postToSandbox(
            api + u"/auth/login"_qs, "{\"username\":\"buyer\",\"password\":\"" + m_password.toUtf8() + "\"}");
        QCOMPARE(signedIn, 200);
        const QString buyerToken = QString::fromStdString(buyerAccount.value("token", std::string()));
        const QString text = u"Are you still there?"_qs;
        QCOMPARE(postToSandbox(api + u"/chat/messages"_qs,
                               "{\"receiverId\":1002,\"content\":\"" + text.toUtf8() + "\",\"imageUrls\":[]}",
                               buyerToken)
                     .first,
                 200);
        ChatSessionItem *back = nullptr;
        // The row is new, with the new text and one unread message; the messages from before the
        // deletion are not counted.
        QTRY_VERIFY_WITH_TIMEOUT((back = visible<ChatSessionItem>(u"chatSessionItem_1001_1002"_qs))
                                     && back->previewText() == text && back->unreadCount() == 1,
                                 10000);
        QVERIFY(m_program.letTheGuardRest());
        QVERIFY(router.pop());
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // ---- transaction history, prediction markets and the slot game ----
    void buyerFollowsTheHistoryBetsAndOpensTheSlotGame()
    {
        using namespace porlu::features;
        auto &router = ServiceLocator::instance().get<AppRouter>();
        // Whoever the journey left signed in, the buyer goes on from here.
        if (currentPath() != u"/login"_qs) {
            // Signs out through the service and then replaces the stack by hand. The service ends
            // the session, but the page in view is a matter of the router.
            QVERIFY(runTask(ServiceLocator::instance().get<IAuthService>().logout()).ok());
            QVERIFY(m_program.letTheGuardRest());
            QVERIFY(runTask(router.replaceAll({LoginRoute()})).ok());
            QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
        }
        signInOnThePage(u"buyer"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        // Looks a widget up by name and bears a null root, so it can be used in a wait before the
        // page is there.
        const auto named = [](QWidget *root, const QString &name) {
            return root ? root->findChild<QWidget *>(name) : nullptr;
        };
        auto *home = shown<home::UserHomePage>();
        QVERIFY(home);

        // The history from the wallet tab, narrowed to payments.
        home->scaffold()->selectDestination(2);
        wallet::WalletPage *walletTab = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((walletTab = shown<wallet::WalletPage>()), 10000);
        // The wallet's buttons come with the account's wallet, once it has loaded.
        QWidget *historyButton = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((historyButton = named(walletTab, u"walletHistoryButton"_qs)), 10000);
        click(historyButton);
        wallet::TransactionHistoryPage *history = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((history = shown<wallet::TransactionHistoryPage>()) && !history->isLoading()
                                     && !history->transactions().isEmpty(),
                                 10000);
        QCOMPARE(currentPath(), u"/transactions"_qs);
        // The number of rows without a filter. The filtered list must be shorter, or the filter
        // would have done nothing.
        const qsizetype loaded = history->transactions().size();
        click(named(history, u"transactionFilterType_PAYMENT"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!history->isLoading() && !history->list()->items().isEmpty(), 10000);
        // Every row left is a payment; one of another kind fails with its own type in the message.
        for (const auto &row : history->list()->items())
            QCOMPARE(row.type.wireText(), u"PAYMENT"_qs);
        QVERIFY(history->list()->items().size() < loaded);
        // The list may be rebuilt, so the row is found by its id, and the detail is compared with
        // the same id.
        const qint64 id = history->list()->items().first().id;
        QWidget *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (row = named(history, u"transactionRow_"_qs + QString::number(id))) && row->isVisible(), 10000);
        QVERIFY(m_program.letTheGuardRest());
        click(row);
        wallet::TransactionDetailPage *detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((detail = shown<wallet::TransactionDetailPage>()) && detail->transaction(), 10000);
        QCOMPARE(detail->transaction()->id, id);
        QVERIFY2(m_sandbox.printed(u"GET /api/transactions/%1 -> 200"_qs.arg(id)), qPrintable(m_sandbox.tail()));
        // The history comes back two navigations after it was left: a reader's pause, not a loop.
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        click(named(detail, u"transactionDetailBackToListButton"_qs));
        // The stack is compared as a list of names, so both the pages and their order are fixed:
        // the home beneath and the history above it, with no detail left.
        QTRY_COMPARE_WITH_TIMEOUT(
            router.stackNames(),
            (QStringList{UserHomeRoute::name.toString(), TransactionHistoryRoute::name.toString()}), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(shown<wallet::TransactionHistoryPage>(), 10000);
        // The home was built anew beneath the history with the wallet as its tab, so going back
        // from the history leads where the buyer came from.
        const auto *homeArgs = router.stack().first().data.route.argsAs<UserHomeRouteArgs>();
        QVERIFY(homeArgs && homeArgs->initialTab == UnifiedTabType::wallet);

        // A bet of 5 USDT on a market opened from the profile's list, then found under "My bets".
        QVERIFY(m_program.letTheGuardRest());
        QVERIFY(router.pop());
        QTRY_VERIFY_WITH_TIMEOUT((home = shown<home::UserHomePage>()), 10000);
        home->scaffold()->selectDestination(3);
        ProfilePage *profile = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((profile = home->findChild<ProfilePage *>()) && profile->isVisible(), 10000);
        clickProfileTile<betting::BettingMarketsPage>(home, u"bettingMarketsTile"_qs);
        // The helper's checks end only the helper, so this step has to stop itself.
        if (QTest::currentTestFailed())
            return;
        QWidget *card = nullptr;
        // The seeded market's card by its number. The page is asked for twice, as it may not be
        // there yet at the first polls.
        QTRY_VERIFY_WITH_TIMEOUT(shown<betting::BettingMarketsPage>()
                                     && (card = named(shown<betting::BettingMarketsPage>(), u"bettingMarketCard_7"_qs))
                                     && card->isVisible(),
                                 10000);
        QVERIFY(m_program.letTheGuardRest());
        click(card);
        betting::BettingMarketDetailPage *market = nullptr;
        // The buttons for the outcomes come with the market's data; outcome 1 is bet on.
        QTRY_VERIFY_WITH_TIMEOUT((market = shown<betting::BettingMarketDetailPage>()) && !market->loading
                                     && named(market, u"bettingBetButton_1"_qs),
                                 10000);
        click(named(market, u"bettingBetButton_1"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(market->betDialog() && market->betDialog()->isVisible(), 10000);
        betting::PlaceBetDialog *dialog = market->betDialog();
        dialog->amountField()->lineEdit()->setFocus();
        QTest::keyClicks(dialog->amountField()->lineEdit(), u"5"_qs);
        click(dialog->findChild<QPushButton *>(u"bettingConfirmBetButton"_qs));
        QVERIFY2(m_sandbox.printed(u"POST /api/bets -> 200"_qs), qPrintable(m_sandbox.tail()));
        // The ledger line of the sandbox, with the stake written in full.
        QVERIFY(m_sandbox.printed(u"BET 5.00 USDT"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!market->isPlacing(), 10000);
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        click(named(market, u"bettingMarketDetailBackToMarketsButton"_qs));
        // Each back returns to the page before: the market list, then the profile it was opened from.
        QTRY_COMPARE_WITH_TIMEOUT(router.stackNames(),
                                  (QStringList{UserHomeRoute::name.toString(), BettingMarketsRoute::name.toString()}),
                                  10000);
        betting::BettingMarketsPage *marketList = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((marketList = shown<betting::BettingMarketsPage>()) && marketList->isVisible(), 10000);
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        QToolButton *listBack = nullptr;
        // The list's back button has no name to look for; it is taken as the visible tool button
        // with an icon, the last one if there are several.
        for (QToolButton *button : marketList->findChildren<QToolButton *>())
            if (button->isVisible() && !button->icon().isNull())
                listBack = button;
        QVERIFY(listBack);
        click(listBack);
        QTRY_COMPARE_WITH_TIMEOUT(router.stackNames(), QStringList{UserHomeRoute::name.toString()}, 10000);
        // The home and its profile are both fetched again, and the profile tab must be the one in
        // view.
        QTRY_VERIFY_WITH_TIMEOUT((home = shown<home::UserHomePage>()) && (profile = home->findChild<ProfilePage *>())
                                     && profile->isVisible(),
                                 10000);
        QVERIFY(m_program.letTheGuardRest());
        startDetached(openPath(&router, u"/my-bets"_qs), u"journey my bets"_qs);
        betting::MyBetsPage *bets = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((bets = shown<betting::MyBetsPage>()) && !bets->loading && bets->pageData
                                     && !bets->pageData->isEmpty(),
                                 10000);
        // The newest bet stands first. Its market, its stake and its status tie it to the one
        // placed above.
        const auto &newest = bets->pageData->first();
        QCOMPARE(newest.marketId, qint64(7));
        QCOMPARE(newest.betAmount.toDouble(), 5.0);
        QCOMPARE(newest.status.wireText(), u"ACTIVE"_qs);
        QVERIFY(named(bets, u"myBetCard_"_qs + QString::number(newest.id)));

        // The feed's game banner opens the slot notice; its back area returns home.
        QVERIFY(m_program.letTheGuardRest());
        QVERIFY(runTask(router.replaceAll({UserHomeRoute()})).ok());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        product::ProductListPage *feed = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (feed = shown<product::ProductListPage>()) && feed->productListCarouselEntries().size() > 1, 10000);
        QVERIFY(m_program.letTheGuardRest());
        // The entry at index 1 is the game's, as the step on the banners has checked.
        feed->openCarouselEntry(feed->productListCarouselEntries().at(1));
        slot_game::SlotGamePage *game = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((game = shown<slot_game::SlotGamePage>()), 10000);
        QCOMPARE(currentPath(), u"/games/lantern_reel"_qs);
        // The page loads the table of odds and the balance separately, and is ready when it has
        // both.
        QTRY_VERIFY_WITH_TIMEOUT(game->oddsTable() && game->balance(), 10000);
        QVERIFY2(m_sandbox.printed(u"GET /api/slot/rtp"_qs), qPrintable(m_sandbox.tail()));
        QVERIFY(m_program.letTheGuardRest());
        // A point in the left part of the back area, 20 in and 80 down, and not its middle, where
        // something else may lie over it.
        QTest::mouseClick(game->backArea(), Qt::LeftButton, {}, QPoint(20, 80));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!shown<slot_game::SlotGamePage>(), 10000);
    }

    // In an open conversation with a seller the buyer types (one typing start reaches the sandbox) and sends a
    // text, shown when its NEW_MESSAGE arrives. The seller, signed in over REST beside the program, types and
    // answers: the indicator lights and the answer arrives live; the seller's read mark shows on the buyer's
    // message. A picture goes out as its uploaded address, and the seeded text file opens in the inline preview.
    void buyerChatsWithASellerLive()
    {
        using porlu::features::chat::ChatImageWidget;
        using porlu::features::chat::NewChatPage;
        auto &router = ServiceLocator::instance().get<AppRouter>();
        // From whoever is signed in: the buyer.
        if (currentPath() != u"/login"_qs) {
            // Signs out in whatever role the journey was left, so that the sign-in page is there
            // for the buyer.
            QVERIFY(m_program.letTheGuardRest());
            QVERIFY(runTask(Unified403Handler::handle403Error(nullptr, false)).ok());
            QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
        }
        signInOnThePage(u"buyer"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(ServiceLocator::instance().get<SseService>().isConnected(), 10000);
        QVERIFY(m_program.letTheGuardRest());
        startDetached(openPath(&router, u"/chat/new/1002"_qs), u"journey chat with the seller"_qs);
        NewChatPage *chat = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((chat = shown<NewChatPage>()) && !chat->view()->isLoading(), 10000);
        auto *view = chat->view();
        // The page was opened with the seller's id, and the conversation with its earlier messages
        // was found for it.
        QCOMPARE(view->chatSession()->id, u"1001_1002"_qs);
        // A copy of the message with this text, or nothing. A pointer into the list would not
        // survive the next message that arrives.
        const auto messageWith = [view](const QString &content) -> std::optional<porlu::api::ChatMessage> {
            for (const auto &message : view->messages()) {
                if (message.content == content)
                    return message;
            }
            return std::nullopt;
        };

        // The buyer types: one typing start for the burst; then sends.
        const qsizetype startsBefore = m_sandbox.output().count(u"chat typing start by buyer to 1002"_qs);
        QLineEdit *field = view->inputBar()->field();
        click(field);
        const QString question = u"Any milk tea left?"_qs;
        QTest::keyClicks(field, question);
        // Eighteen keys, one notice. It is checked again after the message is sent, when a second
        // one would have come in.
        QTRY_VERIFY2_WITH_TIMEOUT(m_sandbox.output().count(u"chat typing start by buyer to 1002"_qs)
                                      == startsBefore + 1,
                                  qPrintable(m_sandbox.tail()), 10000);
        click(view->inputBar()->sendButton());
        QTRY_VERIFY2_WITH_TIMEOUT(messageWith(question).has_value(), qPrintable(m_sandbox.tail()), 10000);
        QCOMPARE(m_sandbox.output().count(u"chat typing start by buyer to 1002"_qs), startsBefore + 1);
        QTRY_COMPARE_WITH_TIMEOUT(view->inputBar()->text(), QString(), 10000);
        // The id is given by the server, so it is known only once the message has come back by its
        // event.
        const qint64 asked = messageWith(question)->id;
        QTRY_VERIFY_WITH_TIMEOUT(view->findChild<QWidget *>(u"chatMessage_%1"_qs.arg(asked)), 10000);

        // The seller, beside the program, types and answers.
        const QString api = apiBase();
        const auto [signedIn, seller] = postToSandbox(
            api + u"/auth/login"_qs, "{\"username\":\"seller\",\"password\":\"" + m_seedPassword.toUtf8() + "\"}");
        QCOMPARE(signedIn, 200);
        const QString sellerToken = QString::fromStdString(seller.value("token", std::string()));
        // From outside, so the indicator can only be lit by the event.
        QCOMPARE(postToSandbox(api + u"/chat/typing/start?receiverId=1001"_qs, {}, sellerToken).first, 200);
        QTRY_VERIFY_WITH_TIMEOUT(view->isPartnerTyping() && view->typingIndicator()->isVisible(), 10000);
        const QString answer = u"還有三盒 Three boxes left"_qs;
        QCOMPARE(postToSandbox(api + u"/chat/messages"_qs,
                               "{\"receiverId\":1001,\"content\":\"" + answer.toUtf8() + "\",\"imageUrls\":[]}",
                               sellerToken)
                     .first,
                 200);
        QCOMPARE(postToSandbox(api + u"/chat/typing/stop?receiverId=1001"_qs, {}, sellerToken).first, 200);
        QTRY_VERIFY_WITH_TIMEOUT(messageWith(answer).has_value(), 10000);
        // The conversation opened for the seller is the open one: the answer is read as it arrives, raises no
        // notice over the input bar and leaves nothing unread.
        auto &unread = ServiceLocator::instance().get<ChatUnreadStateManager>();
        // The chat was opened by the seller's id, yet it has to be registered under the session's
        // id; otherwise the answer would count as unread.
        QCOMPARE(unread.currentActiveSession(), std::optional<QString>(u"1001_1002"_qs));
        const qint64 answered = messageWith(answer)->id;
        // The program has told the server by itself that the answer was read, up to this very
        // message.
        QVERIFY2(m_sandbox.printed(u"chat 1001_1002 read up to %1 by buyer"_qs.arg(answered)),
                 qPrintable(m_sandbox.tail()));
        QTRY_COMPARE_WITH_TIMEOUT(unread.getSessionUnreadCount(u"1001_1002"_qs), 0, 10000);
        {
            // A notice for a message from the open chat would begin with this sign. Any other
            // message on show is not looked at.
            AppToastWidget *notice = AppToast::current(view);
            const QString shownNotice = notice ? notice->message() : QString();
            QVERIFY2(!shownNotice.startsWith(u"💬"_qs), qPrintable(shownNotice));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!view->isPartnerTyping() && !view->typingIndicator()->isVisible(), 10000);

        // The seller reads: the buyer's message shows the read mark.
        {
            QNetworkAccessManager nam;
            // The request is sent with PUT, which the helper for posting does not offer, so a
            // manager of its own is used within this block.
            QNetworkRequest request{QUrl(api + u"/chat/sessions/1001_1002/read?messageId=%1"_qs.arg(asked))};
            request.setRawHeader("Authorization", "Bearer " + sellerToken.toLatin1());
            QNetworkReply *reply = nam.put(request, QByteArray());
            // Waits by polling, so the event loop goes on turning and the program can take in the
            // event in the meantime.
            QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            // The caller owns the reply. It is finished, so it can be deleted directly.
            delete reply;
        }
        // The session knows how far the partner has read. A missing value counts as 0, which is no
        // message's id.
        QTRY_COMPARE_WITH_TIMEOUT(view->chatSession()->partnerReadMessageId.value_or(0), asked, 10000);
        // The mark is looked for inside the row of this message; a mark on another one would not
        // count.
        const auto readMarkShown = [view, asked] {
            QWidget *row = view->findChild<QWidget *>(u"chatMessage_%1"_qs.arg(asked));
            return row && row->findChild<QWidget *>(u"chatReadMark"_qs);
        };
        QTRY_VERIFY_WITH_TIMEOUT(readMarkShown(), 10000);

        // A picture, sent as the address the upload answers.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(0xFF26A69A));
        const QString picked = dir.filePath(u"milk-tea.png"_qs);
        QVERIFY(picture.save(picked, "PNG"));
        m_program.imagePicker.answer = QStringList{picked};
        // Clears the picker's answer on every way out, also when a check below fails.
        const auto cleanupPicker = qScopeGuard([this] { m_program.imagePicker.answer.reset(); });
        const qsizetype uploads = m_sandbox.output().count(u"POST /api/files/upload -> 200"_qs);
        QVERIFY(m_program.letTheGuardRest());
        click(view->inputBar()->imageButton());
        QTRY_VERIFY2_WITH_TIMEOUT(m_sandbox.output().count(u"POST /api/files/upload -> 200"_qs) == uploads + 1,
                                  qPrintable(m_sandbox.tail()), 10000);
        const QString origin = sandboxOrigin();
        // The message is copied when found. It is recognised by its sender and by its text, which
        // is the address of an upload on this sandbox.
        std::optional<porlu::api::ChatMessage> sentPicture;
        QTRY_VERIFY2_WITH_TIMEOUT(
            [&] {
                for (const auto &message : view->messages()) {
                    if (message.senderId == 1001 && message.content.startsWith(origin + u"/images/uploads/"_qs))
                        sentPicture = message;
                }
                return sentPicture.has_value();
            }(),
            qPrintable(m_sandbox.tail()), 10000);
        ChatImageWidget *shownPicture = nullptr;
        // The message's id names the picture's widget. Being loaded shows that the address can
        // really be fetched.
        QTRY_VERIFY_WITH_TIMEOUT(
            (shownPicture = view->findChild<ChatImageWidget *>(u"chatImage_%1"_qs.arg(sentPicture->id)))
                && shownPicture->state() == ChatImageWidget::State::loaded,
            10000);
        QCOMPARE(shownPicture->imageUrl(), sentPicture->content);

        // The seeded care guide opens in the inline preview.
        std::optional<porlu::api::ChatMessage> guide;
        // Messages are searched in full, also those out of view, so the card itself may not exist
        // yet when its id is known.
        for (const auto &message : view->messages()) {
            if (message.content.contains(u"care-guide.txt"_qs))
                guide = message;
        }
        QVERIFY(guide);
        auto *list = view->findChild<porlu::core::LazyListView *>();
        QVERIFY(list);
        QWidget *card = nullptr;
        // Turns towards the older messages until the card is built and visible. The assignment
        // stands in the condition, so the loop ends with the card in hand or, after 200 turns,
        // with null.
        for (int turn = 0; turn < 200 && !(card = visible(u"chatFileCard_%1"_qs.arg(guide->id))); ++turn)
            porlu::test::turnWheel(list->viewport(), list->viewport()->rect().center(), QPoint(0, 120));
        QVERIFY(card);
        QVERIFY(m_program.letTheGuardRest());
        // Near the card's upper left corner, away from a button that may stand at its middle or
        // its end.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(4, 4));
        QDialog *preview = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((preview = chat->findChild<QDialog *>(u"chatTextFileDialog"_qs)), 10000);
        // The text arrives after the dialog, by a request of its own, so its content is what is
        // waited for.
        QTRY_VERIFY2_WITH_TIMEOUT(
            preview->findChild<QPlainTextEdit *>(u"chatTextFileText"_qs)->toPlainText().contains(u"帳篷保養指南"_qs),
            qPrintable(m_sandbox.tail()), 10000);
        QVERIFY(m_sandbox.printed(u"GET /files/chat/care-guide.txt -> 200"_qs));
        click(preview->findChild<QPushButton *>(u"chatTextFileDialogClose"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!chat->findChild<QDialog *>(u"chatTextFileDialog"_qs), 10000);

        QVERIFY(runTask(router.replaceAll({UserHomeRoute()})).ok());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // The home's chat badge, the session list and the conversations agree: every conversation with unread
    // messages read from the list by clicks leaves the badge at 0; a new message counts 1 on it, also after a
    // sign-out and a sign-in; reading that one brings it back to 0.
    void buyerReadsEveryChatAndTheBadgeFollows()
    {
        using porlu::features::chat::ChatPage;
        using porlu::features::chat::ChatSessionItem;
        using porlu::features::chat::ChatSessionListPage;
        using porlu::features::chat::ChatSessionListStatus;
        auto &router = ServiceLocator::instance().get<AppRouter>();
        auto &preferences = ServiceLocator::instance().get<UserPreferences>();
        // A stored token means that someone is signed in, and the buyer is the one the step before
        // left.
        if (!preferences.getTokenSync()) {
            signInOnThePage(u"buyer"_qs);
            QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        }
        QVERIFY(m_program.letTheGuardRest());
        QVERIFY(runTask(router.replaceAll({UserHomeRoute()})).ok());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        // The number on the chat button, or -1 if there is no such button, so a missing one is not
        // taken for a badge at 0.
        const auto chatBadge = [this]() -> int {
            auto *button = visible<BadgedIconButton>(u"productListChatButton"_qs);
            return button ? button->badge()->count() : -1;
        };
        // Opens the list by the button and gives null if any part of it fails. It returns a
        // pointer, so the checking macros, which return nothing, can't be used in it; the caller
        // tests the result.
        const auto openList = [&]() -> ChatSessionListPage * {
            QWidget *chatButton = nullptr;
            if (!porlu::test::waitFor([&] { return (chatButton = visible(u"productListChatButton"_qs)) != nullptr; },
                                      10000))
                return nullptr;
            if (!m_program.letTheGuardRest())
                return nullptr;
            click(chatButton);
            ChatSessionListPage *list = nullptr;
            const bool loaded = porlu::test::waitFor(
                [&] {
                    return (list = shown<ChatSessionListPage>())
                           && list->state().status() == ChatSessionListStatus::loaded;
                },
                10000);
            return loaded ? list : nullptr;
        };
        // Opens one unread conversation after the other and comes back each time. The list and its
        // rows are looked up again in every round, since reading one reloads them.
        const auto readEveryUnread = [&](ChatSessionListPage *list) {
            // Ten rounds are more than the account has conversations. The limit turns a
            // conversation that stays unread into a failure where an open loop would never end.
            for (int round = 0; round < 10; ++round) {
                ChatSessionItem *unreadItem = nullptr;
                for (ChatSessionItem *item : list->findChildren<ChatSessionItem *>()) {
                    if (item->isVisible() && item->unreadCount() > 0)
                        unreadItem = item;
                }
                if (!unreadItem)
                    return;
                QVERIFY(m_program.letTheGuardRest());
                QTest::mouseClick(unreadItem, Qt::LeftButton);
                ChatPage *chat = nullptr;
                QTRY_VERIFY_WITH_TIMEOUT((chat = shown<ChatPage>()) && !chat->view()->isLoading(), 10000);
                QVERIFY(m_program.letTheGuardRest());
                click(chat->appBar()->backButton());
                QTRY_VERIFY_WITH_TIMEOUT((list = shown<ChatSessionListPage>()) && list->isVisible()
                                             && list->state().status() == ChatSessionListStatus::loaded,
                                         10000);
            }
            // Reached only when the rounds are used up. The usual way out is the return above,
            // once no unread row is left.
            QFAIL("conversations stayed unread");
        };

        ChatSessionListPage *list = openList();
        QVERIFY(list);
        readEveryUnread(list);
        if (QTest::currentTestFailed())
            return;
        // Both the number and the visible badge of each row have to be clear, as one could lag
        // behind the other.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (ChatSessionItem *item : list->findChildren<ChatSessionItem *>()) {
                    if (item->isVisible() && (item->unreadCount() > 0 || item->badge()->isVisible()))
                        return false;
                }
                return true;
            }(),
            10000);
        QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(chatBadge(), 0, 10000);
        // The figure behind the badge is compared too, and then the server's own: three places
        // that have to agree. The fallback of -1 keeps an account record without the field from
        // passing.
        QCOMPARE(preferences.totalUnreadCount(), 0);
        const QString api = apiBase();
        QCOMPARE(
            getFromSandbox(api + u"/auth/me"_qs, *preferences.getTokenSync()).second.value("unreadMessageCount", -1),
            0);

        // The seller writes while the buyer is on the home: one unread on the badge.
        const auto [signedIn, seller] = postToSandbox(
            api + u"/auth/login"_qs, "{\"username\":\"seller\",\"password\":\"" + m_seedPassword.toUtf8() + "\"}");
        QCOMPARE(signedIn, 200);
        const QString sellerToken = QString::fromStdString(seller.value("token", std::string()));
        // Sent while the list is closed, so only the badge on the home can show it.
        QCOMPARE(postToSandbox(api + u"/chat/messages"_qs,
                               "{\"receiverId\":1001,\"content\":\"Tea arrives Friday\",\"imageUrls\":[]}", sellerToken)
                     .first,
                 200);
        QTRY_COMPARE_WITH_TIMEOUT(chatBadge(), 1, 10000);

        // Signed out and in again: the badge says what the server counts.
        QVERIFY(m_program.letTheGuardRest());
        QVERIFY(runTask(Unified403Handler::handle403Error(nullptr, false)).ok());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
        signInOnThePage(u"buyer"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        // After the new sign-in the number can't be left over in the running program's counting;
        // it comes with the account.
        QTRY_COMPARE_WITH_TIMEOUT(chatBadge(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(ServiceLocator::instance().get<SseService>().isConnected(), 10000);
        list = openList();
        QVERIFY(list);
        // The same function on the new list. This time it finds a single conversation.
        readEveryUnread(list);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(router.pop());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(chatBadge(), 0, 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // The buyer, signed in again, opens the message centre from the profile's list, reads an unread notice
    // and marks all read; searches the help centre and files a support issue from it; and revokes the seeded
    // ChatGPT grant on the connector guide.
    void buyerReadsNoticesFilesAnIssueAndRevokesAGrant()
    {
        using porlu::features::help::ChatGptMcpGuidePage;
        using porlu::features::help::CreateIssueDialog;
        using porlu::features::help::CustomerIssuePage;
        using porlu::features::help::HelpCenterPage;
        using porlu::features::help::MessageCenterPage;
        auto &router = ServiceLocator::instance().get<AppRouter>();
        // The step accepts any starting point: at the home it goes straight on, at the sign-in
        // page it signs in, and from anywhere else it signs out first.
        if (currentPath() != u"/home"_qs) {
            if (currentPath() != u"/login"_qs) {
                // Signs out through the profile tab of the workspace or of home, whichever shows.
                QVERIFY(m_program.letTheGuardRest());
                ProfilePage *current = nullptr;
                // The sign-out button is on the profile, at 4 in the seller's shell and at 3 in
                // the buyer's home. With neither in view the home is put on the stack and used.
                if (auto *shell = shown<porlu::features::seller::SellerHomePage>()) {
                    shell->scaffold()->selectDestination(4);
                    QTRY_VERIFY_WITH_TIMEOUT((current = shell->findChild<ProfilePage *>()) && current->isVisible(),
                                             10000);
                } else {
                    QVERIFY(runTask(router.replaceAll({UserHomeRoute()})).ok());
                    QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
                    auto *start = shown<porlu::features::home::UserHomePage>();
                    QVERIFY(start);
                    start->scaffold()->selectDestination(3);
                    QTRY_VERIFY_WITH_TIMEOUT((current = start->findChild<ProfilePage *>()) && current->isVisible(),
                                             10000);
                }
                // Searched within the profile found above, as more than one may be alive.
                QPushButton *logout = nullptr;
                QTRY_VERIFY((logout = current->findChild<QPushButton *>(u"logoutButton"_qs)) && logout->isVisible());
                QTest::mouseClick(logout, Qt::LeftButton);
                QDialog *confirm = nullptr;
                QTRY_VERIFY((confirm = current->findChild<QDialog *>(u"logoutDialog"_qs)));
                QTest::mouseClick(confirm->findChild<QPushButton *>(u"confirmButton"_qs), Qt::LeftButton);
                QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
            }
            QVERIFY(m_program.letTheGuardRest());
            signInOnThePage(u"buyer"_qs);
            QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        }
        auto *home = shown<porlu::features::home::UserHomePage>();
        QVERIFY(home);
        home->scaffold()->selectDestination(3);
        ProfilePage *profile = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((profile = home->findChild<ProfilePage *>()) && profile->isVisible(), 10000);
        clickProfileTile<MessageCenterPage>(home, u"messageCenterTile"_qs);
        if (QTest::currentTestFailed())
            return;
        MessageCenterPage *inbox = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((inbox = shown<MessageCenterPage>()) && !inbox->isLoading(), 10000);
        QVERIFY2(m_sandbox.printed(u"GET /api/notifications/list -> 200"_qs), qPrintable(m_sandbox.tail()));
        // At least two, so that one can be opened and one is still left for marking all of them.
        QTRY_VERIFY_WITH_TIMEOUT(inbox->unreadCount() >= 2, 10000);
        // The journey itself causes notices, so the number is not fixed; the checks below go by
        // the difference.
        const qint64 unread = inbox->unreadCount();
        QWidget *notice = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((notice = inbox->findChild<QWidget *>(u"messageCard_9201"_qs)) && notice->isVisible(),
                                 10000);
        click(notice);
        QDialog *detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((detail = inbox->findChild<QDialog *>()) && detail->isVisible(), 10000);
        QVERIFY2(m_sandbox.printed(u"POST /api/notifications/9201/read -> 200"_qs), qPrintable(m_sandbox.tail()));
        // One fewer, with the dialog still open: opening the notice has marked it.
        QTRY_COMPARE_WITH_TIMEOUT(inbox->unreadCount(), unread - 1, 10000);
        click(detail->findChild<QPushButton *>(u"messageDetailCloseButton"_qs));
        // No dialog of any kind is left beneath the page, so the next click reaches the page
        // itself.
        QTRY_VERIFY_WITH_TIMEOUT(!inbox->findChild<QDialog *>(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!inbox->findChild<QWidget *>(u"messageCard_9201"_qs), 10000);
        // Begun here and used until the end of the step, where the message about the revoked grant
        // is looked for.
        const ToastLog toasts;
        click(inbox->findChild<QPushButton *>(u"messageCenterMarkAllButton"_qs));
        QVERIFY2(m_sandbox.printed(u"POST /api/notifications/read-all -> 200"_qs), qPrintable(m_sandbox.tail()));
        QTRY_COMPARE_WITH_TIMEOUT(inbox->unreadCount(), 0, 10000);
        QVERIFY(router.pop());

        // The help centre, from the profile's list: a search narrows the questions; the support issues are one
        // card away.
        QTRY_VERIFY_WITH_TIMEOUT(profile->isVisible(), 10000);
        clickProfileTile<HelpCenterPage>(home, u"helpCenterTile"_qs);
        if (QTest::currentTestFailed())
            return;
        HelpCenterPage *help = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((help = shown<HelpCenterPage>()), 10000);
        QTest::keyClicks(help->searchField(), u"ChatGPT"_qs);
        // The notice for "nothing found" may not exist or be hidden; either is right for a word
        // that has an answer.
        QTRY_VERIFY(!help->findChild<QWidget *>(u"helpCenterNoResults"_qs)
                    || !help->findChild<QWidget *>(u"helpCenterNoResults"_qs)->isVisible());
        QVERIFY(help->findChild<QWidget *>(u"helpQuestionBox"_qs));
        QVERIFY(m_program.letTheGuardRest());
        click(help->findChild<QWidget *>(u"helpCenterMyIssuesCard"_qs));
        CustomerIssuePage *issues = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((issues = shown<CustomerIssuePage>()) && !issues->isLoading(), 10000);
        QVERIFY2(m_sandbox.printed(u"POST /api/customer-issues/search -> 200"_qs), qPrintable(m_sandbox.tail()));
        // Counted before the new issue, as the seed has some of its own.
        const qsizetype before = issues->issues().size();
        click(issues->findChild<QPushButton *>(u"customerIssuePrimaryCreateButton"_qs));
        CreateIssueDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = issues->createDialog()) && dialog->isVisible(), 10000);
        const QString typed = u"The parcel of my last order arrived opened"_qs;
        QTest::keyClicks(dialog->description(), typed);
        click(dialog->findChild<QPushButton *>(u"createIssueSubmitButton"_qs));
        QVERIFY2(m_sandbox.printed(u"POST /api/customer-issues -> 200"_qs), qPrintable(m_sandbox.tail()));
        // The list was loaded again with one more issue, and its text is among those shown.
        QTRY_VERIFY_WITH_TIMEOUT(!issues->isLoading() && issues->issues().size() == before + 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(shownTexts(issues).contains(typed), 10000);
        QVERIFY(router.pop());

        // The connector guide, from the searched question's button, shows the seeded grant; revoking it empties
        // the list.
        QTRY_VERIFY_WITH_TIMEOUT(shown<HelpCenterPage>() == help, 10000);
        porlu::core::SemanticExpansionTile *question = nullptr;
        // Of the visible questions the last is taken; the search has narrowed them to the one with
        // the button.
        for (auto *each : help->findChildren<porlu::core::SemanticExpansionTile *>()) {
            if (each->objectName().startsWith(u"helpQuestion_"_qs) && each->isVisible())
                question = each;
        }
        QVERIFY(question);
        click(question->header());
        QPushButton *toGuide = nullptr;
        // The button belongs to the answer and is built or shown when the question is opened.
        QTRY_VERIFY_WITH_TIMEOUT((toGuide = question->findChild<QPushButton *>()) && toGuide->isVisible(), 10000);
        QVERIFY(m_program.letTheGuardRest());
        click(toGuide);
        ChatGptMcpGuidePage *guide = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((guide = shown<ChatGptMcpGuidePage>()) && !guide->isLoading(), 10000);
        // Three requests make up the page, for the settings, the readiness and the grants; each
        // must have been answered well.
        for (const char *path :
             {"GET /api/mcp/user/connector/config -> 200", "GET /api/mcp/user/connector/readiness -> 200",
              "GET /api/mcp/user/connector/grants -> 200"})
            QVERIFY2(m_sandbox.printed(QString::fromLatin1(path)), qPrintable(m_sandbox.tail()));
        QToolButton *revoke = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((revoke = guide->findChild<QToolButton *>(u"mcpRevokeGrant_grant-buyer-chatgpt"_qs)),
                                 10000);
        // Read while the grant is still there, since it depends on what the grant allows.
        QCOMPARE(guide->findChild<QLabel *>(u"mcpProductImportRowBadge"_qs)->text(),
                 porlu::test::catalog().mcpProductImportScopeReadyBadge());
        click(revoke);
        QVERIFY2(m_sandbox.printed(u"DELETE /api/mcp/user/connector/grants/grant-buyer-chatgpt -> 204"_qs),
                 qPrintable(m_sandbox.tail()));
        QTRY_VERIFY2_WITH_TIMEOUT(toasts.saw(porlu::test::catalog().mcpGrantRevoked()), qPrintable(toasts.seen()),
                                  10000);
        // The data is empty and the list of grants is gone from the page as well.
        QTRY_VERIFY_WITH_TIMEOUT(!guide->isLoading() && guide->pageData().grants.isEmpty()
                                     && !guide->findChild<QWidget *>(u"mcpGrantList"_qs),
                                 10000);
        // Two pages to leave, the guide and the help centre beneath it.
        QVERIFY(router.pop());
        QVERIFY(router.pop());
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

private:
    // Under AddressSanitizer building a page of order cards takes some hundred milliseconds, and on a loaded
    // machine the kernel's clearing of the sanitizer's freshly touched pages, charged to the thread, has
    // doubled a turn (1.1 s seen where a quiet run takes 0.3 s); the Release benchmark holds the 50-ms budget.
    // A restyle of the whole window took several seconds, which this still catches.
    static constexpr qint64 kStallBudgetMs = 2000;

    // The seeded seller account of a store.
    static QByteArray sellerUsername(qint64 sellerId)
    {
        // The password of all these accounts is the seeds' one. The last name serves for every
        // store not listed, so a store added to the seed needs its own line here.
        switch (sellerId) {
        case 1002: return "seller";
        case 1005: return "seller2";
        case 1006: return "seller3";
        default: return "seller4";
        }
    }

    // The JSON is taken by value and moved into the route, as the coroutine may run on after the
    // caller's copy is gone. The arguments after it are an empty one and the quantity 1.
    static QCoro::Task<> openPurchase(AppRouter *router, Json product)
    {
        co_await router->push(ProductPurchaseConfirmRoute(std::move(product), {}, 1));
    }
    // No address to edit, so the form is for a new one, with the service type set beforehand.
    static QCoro::Task<> openAddAddress(AppRouter *router, QString serviceType)
    {
        co_await router->push(AddAddressRoute(std::nullopt, std::move(serviceType)));
    }
    // A push whose result is kept, and whether it came.
    static QCoro::Task<> pushAndKeep(AppRouter *router, PageRouteInfo route, std::shared_ptr<QVariant> result,
                                     std::shared_ptr<bool> done)
    {
        *result = co_await router->push(std::move(route));
        *done = true;
    }
    // In the seller's workspace: the seller signed in, unless the journey stands there already.
    void toTheSellersWorkspace()
    {
        // The path is enough to know the role: the workspace's pages are beneath /seller. Callers
        // have to test for a failure after it, as the checks of the sign-in end only that
        // function.
        if (!currentPath().startsWith(u"/seller"_qs))
            signInAsTheSeller();
    }
    // From wherever the journey stands: signs out through the buyer's profile tab, then signs in as the
    // seeded seller, who lands in the workspace.
    void signInAsTheSeller()
    {
        auto &router = ServiceLocator::instance().get<AppRouter>();
        if (currentPath() != u"/login"_qs) {
            QVERIFY(m_program.letTheGuardRest());
            // The whole stack is replaced by the buyer's home, so the way to the sign-out button
            // is the same from every page.
            QVERIFY(runTask(router.replaceAll({UserHomeRoute()})).ok());
            QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
            auto *home = shown<porlu::features::home::UserHomePage>();
            QVERIFY(home);
            home->scaffold()->selectDestination(3);
            ProfilePage *profile = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((profile = home->findChild<ProfilePage *>()) && profile->isVisible(), 10000);
            QPushButton *logout = nullptr;
            QTRY_VERIFY((logout = profile->findChild<QPushButton *>(u"logoutButton"_qs)) && logout->isVisible());
            QTest::mouseClick(logout, Qt::LeftButton);
            QDialog *confirm = nullptr;
            QTRY_VERIFY((confirm = profile->findChild<QDialog *>(u"logoutDialog"_qs)));
            QTest::mouseClick(confirm->findChild<QPushButton *>(u"confirmButton"_qs), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
        }
        QVERIFY(m_program.letTheGuardRest());
        // With the seeds' password given, because the one used otherwise may be the buyer's new
        // one.
        signInOnThePage(u"seller"_qs, m_seedPassword);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/seller"_qs, 10000);
    }
};

// Makes the main function with a widget application, as the pages are widgets. The moc file is
// included below because the class is declared in this source file and not in a header.
QTEST_MAIN(EndToEndJourneyTest)
#include "tst_e2e_journey.moc"
