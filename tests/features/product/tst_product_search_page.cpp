// The product search page offscreen against the fake marketplace server, opened through the router over
// the locator of the sign-in tests: hot keywords, the history in the in-memory store, the filters the
// page closes with, autofocus, the category grid and the width caps, and its renders in the build tree.
#include "auth_test_support.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/key_value_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/kit_theme.h"
#include "core/utils/logger_config.h"
#include "features/product/presentation/pages/product_search_page.h"
#include "features/product/presentation/state/product_search_state.h"
#include "features/product/presentation/widgets/product_category_grid.h"
#include "features/product/presentation/widgets/search_keyword_chip.h"
#include "features/product/product_feature.h"
#include "features/product/services/launch_address.h"

#include "porlu/config/app_settings.h"

#include "localizations_scope.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::product;
using porlu::test::catalog;
using porlu::test::currentPath;
using porlu::test::requestsTo;
using porlu::test::runTask;

namespace {

const QString kHistoryKey = ProductSearchNotifier::kHistoryKey.toString();
// Five entries that exercise the clean-up of the list. " Green Tea " shows that sampleQuery wins
// over keyword and is trimmed, "GREEN TEA" is a duplicate when letter case is ignored, and the
// blank entry is dropped. That leaves the three texts of kHotChips, with the spelling and the
// place of the first occurrence kept.
const QByteArray kHotKeywords = R"([{"keyword":"tea","sampleQuery":" Green Tea "},{"keyword":"mug"},)"
                                R"({"keyword":"GREEN TEA"},{"keyword":"  "},{"keyword":"<b>Pots</b> & Pans"}])";
const QStringList kHotChips{u"Green Tea"_qs, u"mug"_qs, u"<b>Pots</b> & Pans"_qs};

// Stands in for the launch address, with the address open to change. The autofocus test sets it
// after registration and before the page opens, and expects the page to see the new text.
class ProductSearchPageFixedLaunchAddress final : public ILaunchAddress
{
public:
    QString launchAddress() const override { return address; }
    QString address = u"https://porlu.example/"_qs;
};

// What a finished push handed back. The flag is separate from the value because leaving by the
// back button also finishes the push, with an invalid value, and that must not look like a push
// still waiting.
struct PushOutcome {
    bool done = false;
    QVariant value;
};

// Waits for the search page to close and records its result. The outcome is shared by value, so
// the coroutine keeps its own alive even after the fixture has moved on to the outcome of a later
// visit. The router is a plain pointer and has to outlive the wait.
QCoro::Task<> pushSearch(AppRouter *router, std::shared_ptr<PushOutcome> outcome)
{
    // The value is stored before the flag is raised, so a test that sees done can read the value
    // at once.
    outcome->value = co_await router->push(ProductSearchRoute());
    outcome->done = true;
}

// A stack of the home page alone. The search page is pushed on top of it, so closing the search
// must lead back to "/home" with one entry left.
QList<PageRouteInfo> productSearchPageHomeStack()
{
    QList<PageRouteInfo> stack;
    stack.append(UserHomeRoute());
    return stack;
}

// The chips of a section in their order: their texts as shown.
QStringList chipTexts(ProductSearchPage *page, const char *host)
{
    // The host has to name a child widget that has a layout. Items that are not keyword chips are
    // skipped, and a section without chips gives an empty list, which the tests compare like any
    // other.
    QStringList texts;
    QLayout *flow = page->findChild<QWidget *>(QString::fromLatin1(host))->layout();
    for (int i = 0; i < flow->count(); ++i) {
        if (auto *chip = qobject_cast<SearchKeywordChip *>(flow->itemAt(i)->widget()))
            texts << chip->label()->text();
    }
    return texts;
}

// The index counts the items of the layout, not only the chips, and has to be within it. An item
// of another widget type comes back as null.
SearchKeywordChip *chipAt(ProductSearchPage *page, const char *host, int index)
{
    return qobject_cast<SearchKeywordChip *>(
        page->findChild<QWidget *>(QString::fromLatin1(host))->layout()->itemAt(index)->widget());
}

// Asks for visibility relative to the page, so the answer depends on the section and the widgets
// between it and the page, not on whether the window itself is on screen.
bool sectionShown(ProductSearchPage *page, const char *name)
{
    return page->findChild<QWidget *>(QString::fromLatin1(name))->isVisibleTo(page);
}

// Turns a missing filter into an empty text, so a data row can write QString() for "no keyword" or
// "no category". A filter that is missing and one that is empty therefore compare alike here.
QString productSearchPageShown(const std::optional<QString> &text)
{
    return text ? *text : QString();
}

} // namespace

// Drives the page as a user would, through clicks and keys, and checks the router, the store and
// the server's request list afterwards. The server is started once for the whole run. The locator,
// the product registrations, the home stack and the view are set up anew by init for every test
// function and every data row, and taken down again by cleanup.
class ProductSearchPageTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_harness;
    ProductSearchPageFixedLaunchAddress m_launch;
    // Held by pointer so that each row can build it over the current router and cleanup can drop
    // it before the harness is torn down.
    std::unique_ptr<RouterView> m_view;
    // The outcome of the latest openSearch. A second visit in the same test replaces it, so the
    // first one must be waited for before that.
    std::shared_ptr<PushOutcome> m_outcome;

    // Looked up on each call instead of being kept, because the services are set up and torn down
    // around every row.
    AppRouter &router() { return ServiceLocator::instance().get<AppRouter>(); }
    IKeyValueStore &store() { return *m_harness.store; }

    // The order matters: the harness first, then the registrations that add to its locator, then
    // the home stack, and last the view that shows the router. A failing QVERIFY leaves only this
    // helper, so later steps are skipped here but the caller would carry on; init therefore calls
    // it as its last step.
    void setUpLocator()
    {
        QVERIFY(m_harness.setUp(m_server));
        ServiceLocator &locator = ServiceLocator::instance();
        locator.registerInstance<ILaunchAddress>(m_launch);
        registerProduct(locator, PageRegistry::instance());
        QVERIFY(runTask(router().replaceAll(productSearchPageHomeStack())).ok());
        m_view = std::make_unique<RouterView>(router());
        // A width of 900 falls into the middle range of the width caps, where the content column
        // is 680 wide. Tests of other widths resize the view before they open the page.
        m_view->resize(900, 800);
        m_view->show();
    }

    // Pushes "/search" as the feed does and hands back the page once its hot keywords have been asked for.
    ProductSearchPage *openSearch()
    {
        // Counted before the push, so that a second visit waits for its own request: with one
        // request already logged, the wait below ends only at the second.
        const int asked = static_cast<int>(requestsTo(m_server, "/products/hot-keywords").size());
        // A fresh outcome for each visit, so that the end of an earlier push cannot mark this one
        // as done.
        m_outcome = std::make_shared<PushOutcome>();
        startDetached(pushSearch(&router(), m_outcome), u"test push of the search page"_qs);
        // Checked without waiting: the push has to reach the search page before it first suspends.
        // On failure the caller gets null and has to verify the pointer before using it.
        if (currentPath() != u"/search"_qs)
            return nullptr;
        auto *page = qobject_cast<ProductSearchPage *>(m_view->currentPage());
        // This waits for the request, not for the reply. A test that needs the hot chips has to
        // wait for them itself.
        if (!page
            || !porlu::test::waitFor([&] { return requestsTo(m_server, "/products/hot-keywords").size() > asked; }))
            return nullptr;
        return page;
    }

    void typeInto(ProductSearchPage *page, const QString &text)
    {
        // Old text is removed first, then the new text goes in as key events, spaces included, so
        // the field reacts as it does to real typing.
        page->searchField()->clear();
        QTest::keyClicks(page->searchField(), text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Keeps the standard paths in Qt's test locations, away from the user's own settings and
        // data.
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        // The server listens before its base URL is handed to the app settings, and both stay the
        // same for all tests.
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        qRegisterMetaType<SearchFiltersPtr>();
    }

    // Sets the defaults before each row. A test that wants another hot keyword reply sets it for
    // the same path before it calls openSearch, and the address is reset because the autofocus
    // rows change it.
    void init()
    {
        m_server.clearReplies();
        m_server.onJson("GET", "/products/hot-keywords", kHotKeywords);
        m_launch.address = u"https://porlu.example/"_qs;
        setUpLocator();
    }

    void cleanup()
    {
        // Whatever push is still waiting completes before the router goes.
        runTask(router().replaceAll(productSearchPageHomeStack()));
        // The view was built over the router, so it is destroyed before the harness is torn down.
        m_view.reset();
        m_harness.tearDown(50);
    }

    void hotKeywordsAreAskedOncePerVisitAndShownInOrder()
    {
        ProductSearchPage *page = openSearch();
        QVERIFY(page);
        // The reply arrives through the event loop, so the chips are polled for; the checks after
        // this rely on them being there.
        QTRY_COMPARE(chipTexts(page, "productSearchHotChips"), kHotChips);
        QVERIFY(sectionShown(page, "productSearchHotSection"));
        const auto asked = requestsTo(m_server, "/products/hot-keywords");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().method, QByteArray("GET"));
        QCOMPARE(asked.first().query, QByteArray("limit=10"));
        SearchKeywordChip *first = chipAt(page, "productSearchHotChips", 0);
        QCOMPARE(first->accessibleName(), catalog().productSearchHotKeyword(u"Green Tea"_qs));
        // Hot chips cannot be removed; only the history chips carry a delete icon.
        QVERIFY(!first->deleteButton());
        // Server texts are shown as they are, never as markup.
        QLabel *markup = chipAt(page, "productSearchHotChips", 2)->label();
        QCOMPARE(markup->textFormat(), Qt::PlainText);
        QCOMPARE(markup->text(), u"<b>Pots</b> & Pans"_qs);

        // Leaving and coming back asks again, once.
        QTest::mouseClick(page->findChild<QPushButton *>(u"productSearchSubmitButton"_qs), Qt::LeftButton);
        // The first push has to finish before openSearch replaces its outcome. From here on the
        // old page pointer must not be used.
        QTRY_VERIFY(m_outcome->done);
        ProductSearchPage *again = openSearch();
        QVERIFY(again);
        QTRY_COMPARE(chipTexts(again, "productSearchHotChips"), kHotChips);
        QCOMPARE(requestsTo(m_server, "/products/hot-keywords").size(), 2);
    }

    // A failed request for hot keywords costs the page its hot section and nothing else: the
    // field, Enter and the returned filters still work.
    void failedHotKeywordsLeaveTheRestWorking()
    {
        m_server.onJson("GET", "/products/hot-keywords", R"({"code":"INTERNAL","message":"down"})", 500);
        // Capture starts with an empty list and before the page opens, so the message found below
        // can only come from this visit.
        porlu::test::MessageCapture::messages().clear();
        porlu::test::MessageCapture::install();
        ProductSearchPage *page = openSearch();
        QVERIFY(page);
        // Waiting for the log message proves that the failure has been handled. Without it the
        // section would also be hidden simply because no reply had come yet.
        QTRY_VERIFY(
            porlu::test::MessageCapture::messages().join(u'\n').contains(u"Failed to load hot search keywords"_qs));
        porlu::test::MessageCapture::uninstall();
        QVERIFY(!sectionShown(page, "productSearchHotSection"));
        QVERIFY(page->hotKeywords().isEmpty());
        typeInto(page, u"tea"_qs);
        QTest::keyClick(page->searchField(), Qt::Key_Return);
        QTRY_VERIFY(m_outcome->done);
        QCOMPARE(m_outcome->value.value<SearchFiltersPtr>()->keyword, std::optional<QString>(u"tea"_qs));
    }

    // One row for each way out of the page. An action is a verb with an optional argument after a
    // colon: "tile:" takes a category key, "history:" and "hot:" take a chip index. When closes is
    // false the columns for the value, keyword and category are not read, while historyAfter is
    // checked in every row.
    void leavingWithFilters_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("withValue");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("historyAfter");
        QTest::newRow("Enter trims and records") << u"enter"_qs << u"  tea  "_qs << QStringList() << true << true
                                                 << u"tea"_qs << QString() << QStringList{u"tea"_qs};
        // Enter on blank text keeps the page open, whereas the Search button in the next row
        // closes it with filters that have no keyword. Neither of them touches the history.
        QTest::newRow("Enter on a blank field")
            << u"enter"_qs << u"   "_qs << QStringList() << false << false << QString() << QString() << QStringList();
        QTest::newRow("Search on a blank field") << u"search"_qs << u"  "_qs << QStringList{u"old"_qs} << true << true
                                                 << QString() << QString() << QStringList{u"old"_qs};
        QTest::newRow("Search with text") << u"search"_qs << u" mug "_qs << QStringList{u"old"_qs} << true << true
                                          << u"mug"_qs << QString() << QStringList{u"mug"_qs, u"old"_qs};
        QTest::newRow("category tile with text") << u"tile:electronics"_qs << u"tea"_qs << QStringList() << true << true
                                                 << u"tea"_qs << u"electronics"_qs << QStringList{u"tea"_qs};
        // The first tile hands back "all" as a category like any other instead of leaving the
        // category unset.
        QTest::newRow("first tile") << u"tile:all"_qs << QString() << QStringList() << true << true << QString()
                                    << u"all"_qs << QStringList();
        // Index 1 of the stored list "old", "tea" is "tea". Using it counts as a new search, so it
        // moves to the front.
        QTest::newRow("history chip") << u"history:1"_qs << QString() << QStringList{u"old"_qs, u"tea"_qs} << true
                                      << true << u"tea"_qs << QString() << QStringList{u"tea"_qs, u"old"_qs};
        QTest::newRow("hot chip") << u"hot:0"_qs << QString() << QStringList() << true << true << u"Green Tea"_qs
                                  << QString() << QStringList{u"Green Tea"_qs};
        // Going back throws the typed text away: the push ends with an invalid value, and "tea"
        // does not reach the history.
        QTest::newRow("back") << u"back"_qs << u"tea"_qs << QStringList{u"old"_qs} << true << false << QString()
                              << QString() << QStringList{u"old"_qs};
    }
    void leavingWithFilters()
    {
        QFETCH(QString, action);
        QFETCH(QString, typed);
        QFETCH(QStringList, stored);
        QFETCH(bool, closes);
        QFETCH(bool, withValue);
        QFETCH(QString, keyword);
        QFETCH(QString, category);
        QFETCH(QStringList, historyAfter);
        // The history has to be in the store before the page opens, because the page reads it on
        // opening. A write that gives no value counts as failed through value_or(false).
        if (!stored.isEmpty())
            QVERIFY(runTask(store().setStringList(kHistoryKey, stored)).value.value_or(false));
        ProductSearchPage *page = openSearch();
        QVERIFY(page);
        QTRY_COMPARE(chipTexts(page, "productSearchHotChips"), kHotChips);
        if (!typed.isEmpty())
            typeInto(page, typed);
        // Created after the typing, so it counts only changes caused by the action itself. The spy
        // keeps its own record and can still be read once the page has closed.
        QSignalSpy fieldEdits(page->searchField(), &QLineEdit::textChanged);

        if (action == u"enter") {
            QTest::keyClick(page->searchField(), Qt::Key_Return);
        } else if (action == u"search") {
            QTest::mouseClick(page->findChild<QPushButton *>(u"productSearchSubmitButton"_qs), Qt::LeftButton);
        } else if (action.startsWith(u"tile:")) {
            // Cutting the five characters of "tile:" leaves the category key, so
            // "tile:electronics" looks for the button "productCategoryTile_electronics".
            auto *tile = page->findChild<QPushButton *>(u"productCategoryTile_"_qs + action.mid(5));
            QVERIFY(tile);
            QTest::mouseClick(tile, Qt::LeftButton);
        } else if (action.startsWith(u"history:")) {
            QTest::mouseClick(chipAt(page, "productSearchHistoryChips", action.mid(8).toInt()), Qt::LeftButton);
        } else if (action.startsWith(u"hot:")) {
            QTest::mouseClick(chipAt(page, "productSearchHotChips", action.mid(4).toInt()), Qt::LeftButton);
        } else if (action == u"back") {
            auto *back = page->findChild<QToolButton *>(u"productSearchBackButton"_qs);
            QCOMPARE(back->accessibleName(), catalog().productSearchBackHome());
            QTest::mouseClick(back, Qt::LeftButton);
        }

        if (!closes) {
            QCOMPARE(currentPath(), u"/search"_qs);
            QVERIFY(!m_outcome->done);
        } else {
            QTRY_VERIFY(m_outcome->done);
            QCOMPARE(currentPath(), u"/home"_qs);
            QCOMPARE(router().stack().size(), 1);
            // Tells the two kinds of closing apart: filters, even empty ones, make a valid value,
            // while back gives an invalid one.
            QCOMPARE(m_outcome->value.isValid(), withValue);
            if (withValue) {
                const SearchFiltersPtr filters = m_outcome->value.value<SearchFiltersPtr>();
                QVERIFY(filters);
                QCOMPARE(productSearchPageShown(filters->keyword), keyword);
                QCOMPARE(productSearchPageShown(filters->category), category);
                // The page fills in the keyword and the category only; each of these other filters
                // has to stay unset.
                QVERIFY(!filters->brand && !filters->inStock && !filters->location && !filters->maxDistance);
                QVERIFY(!filters->productType && !filters->sourceRegion && !filters->sourcePlatform);
            }
        }
        // The write to the store may finish after the page has closed, hence the polling. A
        // missing key reads as an empty list, which fits the rows that expect no history.
        QTRY_COMPARE(store().getStringList(kHistoryKey).value_or(QStringList()), historyAfter);
        // A chip hands over its text without writing it into the field.
        QCOMPARE(fieldEdits.count(), 0);
    }

    // Each row seeds the raw stored text, runs its steps on the open page and gives both the list
    // shown and the exact text stored afterwards. Steps are "add:" and "remove:" with a keyword,
    // or "clear".
    void history_data()
    {
        QTest::addColumn<QString>("stored"); // the raw text under the key; empty: no key
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("shownAfter");
        QTest::addColumn<QString>("storedAfter"); // empty: no write expected

        // Ten entries with the newest first, k10 down to k1. Adding k11 puts it in front and keeps
        // the first nine, k10 to k2, so k1 falls off.
        QStringList ten;
        for (int i = 10; i >= 1; --i)
            ten << u"k%1"_qs.arg(i);
        QStringList tenAfter{u"k11"_qs};
        tenAfter << ten.mid(0, 9);
        // Longer than the limit of ten and with "a" in it twice, to show that reading neither cuts
        // the list nor removes duplicates. Adding x keeps the first nine, a b a c d e f g h, so
        // both "a" entries survive.
        QStringList twelve{u"a"_qs, u"b"_qs, u"a"_qs, u"c"_qs, u"d"_qs, u"e"_qs,
                           u"f"_qs, u"g"_qs, u"h"_qs, u"i"_qs, u"j"_qs, u"k"_qs};
        QStringList twelveAfter{u"x"_qs};
        twelveAfter << twelve.mid(0, 9);
        // Builds the compact text the store is expected to hold, such as ["tea","mug"], since the
        // comparison is on the raw string. Nothing is escaped, so entries must not contain quotes
        // or backslashes.
        const auto json = [](const QStringList &list) {
            QString text = u"["_qs;
            for (int i = 0; i < list.size(); ++i)
                text += (i ? u","_qs : QString()) + u"\""_qs + list[i] + u"\""_qs;
            return text + u"]"_qs;
        };

        QTest::newRow("trimmed") << QString() << QStringList{u"add:  tea  "_qs} << QStringList{u"tea"_qs}
                                 << json({u"tea"_qs});
        QTest::newRow("existing entry moves to the front")
            << json({u"a"_qs, u"tea"_qs, u"b"_qs}) << QStringList{u"add:tea"_qs}
            << QStringList{u"tea"_qs, u"a"_qs, u"b"_qs} << json({u"tea"_qs, u"a"_qs, u"b"_qs});
        QTest::newRow("eleventh drops the oldest")
            << json(ten) << QStringList{u"add:k11"_qs} << tenAfter << json(tenAfter);
        // Unlike the hot keywords, history entries that differ only in letter case are kept as two
        // entries, the later one first.
        QTest::newRow("letter case counts") << QString() << QStringList{u"add:Tea"_qs, u"add:tea"_qs}
                                            << QStringList{u"tea"_qs, u"Tea"_qs} << json({u"tea"_qs, u"Tea"_qs});
        QTest::newRow("removing takes every equal entry")
            << json({u"tea"_qs, u"mug"_qs, u"tea"_qs, u"Tea"_qs}) << QStringList{u"remove:tea"_qs}
            << QStringList{u"mug"_qs, u"Tea"_qs} << json({u"mug"_qs, u"Tea"_qs});
        // Clearing writes "[]" and keeps the key; it does not remove it.
        QTest::newRow("clear stores an empty list")
            << json({u"tea"_qs}) << QStringList{u"clear"_qs} << QStringList() << u"[]"_qs;
        QTest::newRow("over-long list shown unchanged") << json(twelve) << QStringList() << twelve << QString();
        QTest::newRow("over-long list cut at the next addition")
            << json(twelve) << QStringList{u"add:x"_qs} << twelveAfter << json(twelveAfter);
        // A stored value of the wrong shape is shown as an empty history and left in the store
        // untouched. The next row shows that an addition then starts a new list and overwrites it.
        QTest::newRow("stored value not a list of texts")
            << u"{\"tea\":1}"_qs << QStringList() << QStringList() << QString();
        QTest::newRow("list of numbers, then an addition")
            << u"[1,2]"_qs << QStringList{u"add:tea"_qs} << QStringList{u"tea"_qs} << json({u"tea"_qs});
        QTest::newRow("blank addition") << QString() << QStringList{u"add:   "_qs} << QStringList() << QString();
    }
    void history()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, shownAfter);
        QFETCH(QString, storedAfter);
        // Written as raw text, not as a list, so that rows can also store values that are not a
        // list of texts.
        if (!stored.isEmpty())
            QVERIFY(runTask(store().setString(kHistoryKey, stored)).value.value_or(false));
        // The cast relies on the harness providing the in-memory store, whose write log is the
        // only way here to prove that nothing was written.
        auto *memory = static_cast<MemoryKeyValueStore *>(&store());
        // Taken after the seeding and before the page opens, so the seed is not counted but a
        // write made by merely opening the page would be.
        const int writesBefore = static_cast<int>(memory->writeLog().count(kHistoryKey));
        ProductSearchPage *page = openSearch();
        QVERIFY(page);
        for (const QString &step : std::as_const(steps)) {
            if (step.startsWith(u"add:")) {
                // Called on the notifier directly, because adding an entry through the page, by
                // Enter, Search or a chip, would close it before the result could be checked.
                page->notifier().addToHistory(step.mid(4));
            } else if (step.startsWith(u"remove:")) {
                const QString keyword = step.mid(7);
                // Through the chip's delete icon.
                SearchKeywordChip *chip = nullptr;
                // Searches from the front without an upper bound, so a "remove:" step must name a
                // keyword that is on show. If it occurs more than once, the first chip is clicked
                // and all equal entries have to go.
                for (int i = 0; !chip; ++i) {
                    SearchKeywordChip *candidate = chipAt(page, "productSearchHistoryChips", i);
                    if (candidate->keyword() == keyword)
                        chip = candidate;
                }
                QVERIFY(chip->deleteButton());
                QTest::mouseClick(chip->deleteButton(), Qt::LeftButton);
            } else if (step == u"clear") {
                auto *clear = page->findChild<QPushButton *>(u"productSearchClearHistoryButton"_qs);
                QCOMPARE(clear->accessibleName(), catalog().productSearchClearHistory());
                QTest::mouseClick(clear, Qt::LeftButton);
            }
        }
        // The state has to be right immediately after the last step. The chips and the stored text
        // may follow a little later, so those are polled for.
        QCOMPARE(page->notifier().state().searchHistory(), shownAfter);
        QTRY_COMPARE(chipTexts(page, "productSearchHistoryChips"), shownAfter);
        QCOMPARE(sectionShown(page, "productSearchHistorySection"), !shownAfter.isEmpty());
        // No write expected: the log has no new entry for the key and the raw text is what it was.
        // In a row without a key both sides are empty.
        if (storedAfter.isEmpty()) {
            QCOMPARE(static_cast<int>(memory->writeLog().count(kHistoryKey)), writesBefore);
            QCOMPARE(store().getString(kHistoryKey).value_or(QString()), stored);
        } else {
            QTRY_COMPARE(store().getString(kHistoryKey).value_or(QString()), storedAfter);
            QVERIFY(store().containsKey(kHistoryKey));
        }
        if (!shownAfter.isEmpty()) {
            SearchKeywordChip *first = chipAt(page, "productSearchHistoryChips", 0);
            QCOMPARE(first->accessibleName(), catalog().productSearchHistoryKeyword(shownAfter.first()));
            QCOMPARE(first->label()->textFormat(), Qt::PlainText);
        }
    }

    void eachVisitReadsTheHistoryAndTheSavedLocationAgain()
    {
        QVERIFY(runTask(store().setDouble(u"latitude"_qs, 25.0330)).ok());
        QVERIFY(runTask(store().setDouble(u"longitude"_qs, 121.5654)).ok());
        QVERIFY(runTask(store().setString(u"city"_qs, u"Taipei"_qs)).ok());
        ProductSearchPage *page = openSearch();
        QVERIFY(page);
        // The saved location is polled for, as it need not be in the state yet when openSearch
        // returns.
        QTRY_VERIFY(page->notifier().state().currentLocation().has_value());
        const UserLocation location = *page->notifier().state().currentLocation();
        QCOMPARE(location.latitude, 25.0330);
        QCOMPARE(location.longitude, 121.5654);
        QCOMPARE(location.city, std::optional<QString>(u"Taipei"_qs));
        QVERIFY(page->notifier().state().searchHistory().isEmpty());
        QTest::mouseClick(page->findChild<QPushButton *>(u"productSearchSubmitButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(m_outcome->done);

        // Written meanwhile by someone else: the next visit shows it.
        QVERIFY(runTask(store().setStringList(kHistoryKey, {u"later"_qs})).ok());
        ProductSearchPage *again = openSearch();
        QVERIFY(again);
        // Compared without waiting: the history has to be on show by the time the page has asked
        // for its hot keywords.
        QCOMPARE(chipTexts(again, "productSearchHistoryChips"), QStringList{u"later"_qs});
    }

    void withoutHistoryAndHotKeywordsOnlyTheCategoriesShow()
    {
        m_server.onJson("GET", "/products/hot-keywords", "[]");
        ProductSearchPage *page = openSearch();
        QVERIFY(page);
        QVERIFY(!sectionShown(page, "productSearchHistorySection"));
        QVERIFY(!sectionShown(page, "productSearchHotSection"));
        QVERIFY(page->findChild<QLabel *>(u"productSearchCategoriesTitle"_qs)->isVisibleTo(page));
        const QList<ProductCategoryTile *> &tiles = page->categoryGrid()->tiles();
        QCOMPARE(tiles.size(), 21);
        const QList<ProductCategory> categories = ProductCategories::getLocalizedCategories(catalog());
        // Tiles and categories are matched by position, so this also pins the order of the tiles.
        // Each category must name an icon the kit has.
        for (int i = 0; i < tiles.size(); ++i) {
            QCOMPARE(tiles[i]->categoryKey(), categories[i].name);
            QCOMPARE(tiles[i]->accessibleName(), catalog().productListCategorySemantic(categories[i].displayName));
            QVERIFY(tiles[i]->isVisibleTo(page));
            QVERIFY2(kitIconExists(categories[i].icon), qPrintable(categories[i].icon));
        }
        QCOMPARE(tiles.first()->categoryKey(), u"all"_qs);
        QVERIFY(page->hotKeywords().isEmpty());
    }

    void fieldClearButtonFollowsTheText()
    {
        ProductSearchPage *page = openSearch();
        QVERIFY(page);
        QLineEdit *field = page->searchField();
        QCOMPARE(field->placeholderText(), catalog().searchProducts());
        auto *clear = field->findChild<QAction *>(u"productSearchClearButton"_qs);
        QVERIFY(clear);
        QCOMPARE(clear->toolTip(), catalog().clear());
        QCOMPARE(clear->text(), catalog().productSearchClearText());
        QVERIFY(!clear->isVisible());
        // Nothing has been typed yet, so the debouncer must be idle; a single space is then enough
        // to start it and to bring up the clear button.
        QVERIFY(!page->debouncer().isPending());
        QTest::keyClicks(field, u" "_qs);
        QVERIFY(clear->isVisible()); // untrimmed text counts
        QVERIFY(page->debouncer().isPending());
        clear->trigger();
        QCOMPARE(field->text(), QString());
        QVERIFY(!clear->isVisible());
        // Typing never asks the server anything.
        QTest::keyClicks(field, u"tea"_qs);
        // The debouncer has to run out before the requests are counted, since a request made when
        // it fires would otherwise be missed.
        QTRY_VERIFY(!page->debouncer().isPending());
        // The only request is the page's hot keywords; the buyer home's feed below asks for products and its
        // recommendations alone.
        QCOMPARE(m_server.requests().size() - requestsTo(m_server, "/products/search").size()
                     - requestsTo(m_server, "/products/recommendations").size(),
                 1);
        auto *submit = page->findChild<QPushButton *>(u"productSearchSubmitButton"_qs);
        QCOMPARE(submit->text(), catalog().search());
        QCOMPARE(submit->accessibleName(), catalog().productSearchSubmit());
    }

    // Autofocus is off when the query has a key "smoke" or "manualSmoke", with or without a value.
    // The same text in the fragment does not count, and an address that cannot be parsed, like the
    // one with an unclosed bracket, leaves autofocus on.
    void autofocus_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("focus");
        QTest::newRow("smoke") << u"https://porlu.example/?smoke=1"_qs << false;
        QTest::newRow("manualSmoke without value") << u"https://porlu.example/?keyword=tea&manualSmoke"_qs << false;
        QTest::newRow("smoke only in the fragment") << u"https://porlu.example/#/home?smoke=1"_qs << true;
        QTest::newRow("other query") << u"https://porlu.example/?keyword=tea"_qs << true;
        QTest::newRow("desktop working folder") << DesktopLaunchAddress().launchAddress() << true;
        QTest::newRow("address that cannot be read") << u"http://[::1/?smoke=1"_qs << true;
    }
    void autofocus()
    {
        QFETCH(QString, address);
        QFETCH(bool, focus);
        QCOMPARE(productSearchShouldAutofocus(address), focus);
        m_launch.address = address;
        // A widget has focus only in an active window, so the view is activated first; otherwise
        // the rows that expect focus could not pass.
        m_view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        ProductSearchPage *page = openSearch();
        QVERIFY(page);
        QCOMPARE(page->autofocus(), focus);
        QTRY_COMPARE(page->searchField()->hasFocus(), focus);
    }

    // Both sides of the two breakpoints, 840 and 600. The ratio is the width of a tile divided by
    // its height, so the narrow layout with 0.86 has tiles taller than wide.
    void categoryGridColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("ratio");
        QTest::newRow("840") << 840 << 6 << 1.48;
        QTest::newRow("839") << 839 << 5 << 1.18;
        QTest::newRow("600") << 600 << 5 << 1.18;
        QTest::newRow("599") << 599 << 4 << 0.86;
        QTest::newRow("320") << 320 << 4 << 0.86;
    }
    void categoryGridColumns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(double, ratio);
        QCOMPARE(categoryGridShape(width).columns, columns);
        QCOMPARE(categoryGridShape(width).aspectRatio, ratio);
        ProductCategoryGrid grid(ProductCategories::getLocalizedCategories(catalog()));
        grid.resize(width, grid.heightForWidth(width));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QList<ProductCategoryTile *> &tiles = grid.tiles();
        int firstRow = 0;
        // Each comparison adds 0 or 1, so the sum is the number of tiles in the top row, which is
        // the number of columns actually laid out.
        for (ProductCategoryTile *tile : tiles)
            firstRow += tile->y() == 0;
        QCOMPARE(firstRow, columns);
        const QRect tile = tiles.first()->geometry();
        // The gaps are taken off first and the rest is divided in whole pixels: at 840 this is
        // (840 - 16 * 5) / 6 = 126, at 320 it is (320 - 16 * 3) / 4 = 68.
        QCOMPARE(tile.width(), (width - 16 * (columns - 1)) / columns);
        // The height is a whole number of pixels, so the ratio is only near the nominal one: 68
        // wide and 79 high gives about 0.861 for 0.86.
        QVERIFY(qAbs(double(tile.width()) / tile.height() - ratio) < 0.02);
        // 16 apart in both directions, and every tile inside the grid.
        QCOMPARE(tiles[1]->x() - tile.right() - 1, 16);
        // The tile at index columns is the first of the second row. QRect::bottom() is the last
        // pixel inside the tile, one less than its lower edge, hence the extra 1.
        QCOMPARE(tiles[columns]->y() - tile.bottom() - 1, 16);
        // The last row ends exactly at the height reported for this width, even when it is not
        // full: 21 tiles in 6 columns make four rows with three tiles in the last.
        QCOMPARE(tiles.last()->geometry().bottom() + 1, grid.heightForWidth(width));
    }

    // From 1024 up the cap is 960, from 720 to 1023 it is 680, and below 720 the content takes the
    // whole width offered.
    void widthCaps_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("cap");
        QTest::newRow("1024") << 1024 << 960;
        QTest::newRow("1023") << 1023 << 680;
        QTest::newRow("720") << 720 << 680;
        QTest::newRow("719") << 719 << 719;
    }
    void widthCaps()
    {
        QFETCH(int, available);
        QFETCH(int, cap);
        QCOMPARE(productSearchMaxContentWidth(available), cap);
    }

    void contentColumnAndFieldFollowTheWidth_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("content");
        QTest::newRow("wide window") << 1300 << 960;
        QTest::newRow("medium window") << 900 << 680;
        QTest::newRow("narrow window") << 500 << 0; // the width offered
    }
    void contentColumnAndFieldFollowTheWidth()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, content);
        // Resized before the page opens, so the page is first laid out at this width.
        m_view->resize(windowWidth, 800);
        ProductSearchPage *page = openSearch();
        QVERIFY(page);
        auto *canvas = page->findChild<QWidget *>(u"productSearchCanvas"_qs);
        auto *column = page->findChild<QWidget *>(u"productSearchContent"_qs);
        const int expected = content > 0 ? content : canvas->width();
        QTRY_COMPARE(column->width(), expected);
        // The column is centred, with the rest split in whole pixels: a canvas 1300 wide puts a
        // column of 960 at x = 170.
        QCOMPARE(column->x(), (canvas->width() - expected) / 2);
        // The field in the app bar: the cap of the window's width, as far as the bar has room.
        auto *box = page->findChild<QWidget *>(u"productSearchFieldBox"_qs);
        QCOMPARE(box->sizeHint().width(), productSearchMaxContentWidth(windowWidth));
        QVERIFY(box->width() <= productSearchMaxContentWidth(windowWidth));
        QCOMPARE(box->height(), 40);
        // The grid gets the column less the padding.
        QCOMPARE(page->categoryGrid()->width(), expected - 32);
    }

    // Each of the four locales in light and dark, eight images in all.
    void rendersIntoTheBuildTree_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("dark");
        for (const QString &locale : {u"en"_qs, u"zh"_qs, u"zh_TW"_qs, u"th"_qs}) {
            QTest::newRow(qPrintable(locale + u" light"_qs)) << locale << false;
            QTest::newRow(qPrintable(locale + u" dark"_qs)) << locale << true;
        }
    }
    void rendersIntoTheBuildTree()
    {
        QFETCH(QString, locale);
        QFETCH(bool, dark);
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"product_search_renders"_qs);
        QVERIFY(QDir().mkpath(out));
        // Palette, theme and locale are all set before the page opens, so it is built with them
        // from the start.
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        m_view->setPalette(theme.palette());
        m_view->resize(900, 900);
        // Chinese, Thai and Latin entries together, so that each image shows mixed scripts
        // whatever its locale.
        QVERIFY(runTask(store().setStringList(kHistoryKey, {u"烏龍茶"_qs, u"ชาไทย"_qs, u"ceramic mug"_qs})).ok());
        ProductSearchPage *page = openSearch();
        QVERIFY(page);
        QTRY_COMPARE(chipTexts(page, "productSearchHotChips"), kHotChips);
        QCOMPARE(kitIsDark(page), dark);
        QCOMPARE(page->findChild<QLabel *>(u"productSearchHistoryTitle"_qs)->text(), catalog().searchHistory());
        // Lets the event loop run briefly, so that pending layout and paint work is done before
        // the picture is taken.
        QTest::qWait(20);
        const QImage image = m_view->grab().toImage();
        const QString file =
            QDir(out).filePath(u"product_search_"_qs + locale + (dark ? u"_dark.png"_qs : u"_light.png"_qs));
        QVERIFY(image.save(file));
        // The page drew on the theme's background.
        const QColor background = image.pixelColor(image.width() - 2, image.height() - 2);
        // The pixel near the lower right corner is taken as the background. Its lightness has to
        // fall on the side of one half that fits the theme.
        QCOMPARE(background.lightnessF() < 0.5, dark);
        int different = 0;
        // Samples every third pixel in both directions, about 90,000 points of a 900 by 900 image.
        // More than 500 that differ from the background show that the page is not blank.
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                different += image.pixelColor(x, y) != background;
        QVERIFY2(different > 500, qPrintable(file));
        // Locale, style sheet and palette belong to the whole application and are not reset by
        // init, so they are put back here for whatever runs next.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

// Supplies main with an application object for the widgets. The test class is declared in this
// source file, so the generated meta-object code has to be included after it.
QTEST_MAIN(ProductSearchPageTest)
#include "tst_product_search_page.moc"
