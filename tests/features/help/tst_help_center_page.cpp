// The help centre: five categories and thirteen questions, the guide and the two buttons where they belong, the
// quick actions and buttons with the routes they open, the two breakpoints, the search over questions and answers
// in the current language, and a pull that sends nothing.
#include "api_barrier.h"
#include "auth_test_support.h"
#include "test_paths.h"

#include "features/features.h"
#include "features/help/presentation/help_center_page.h"

#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/secondary_flow_scaffold.h"

#include "porlu/config/app_settings.h"

#include <QDir>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTest>

using namespace porlu::core;
using namespace porlu::features::help;

namespace {

// The same id goes into the stored token and the user preferences, and it must equal the id
// written out in the /auth/me reply that init() registers. If it is changed here alone, the three
// no longer describe one signed-in reader.
constexpr qint64 kHelpReaderId = 7;

// What the FAQ lists: per shown category "c:q,q".
using FaqShown = QStringList;

void tapHelp(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

class HelpCenterPageTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_auth;
    // Owned here and released in cleanup() before the harness is torn down. Tests get plain
    // pointers from openHelp(), which are valid only until the next openHelp() or cleanup().
    std::unique_ptr<HelpCenterPage> m_page;

    ServiceLocator &locator() { return ServiceLocator::instance(); }

    // Returns null when the window was not exposed in time, so callers check the result before
    // using it. Tests that do not navigate leave the router null. The default width of 900 leaves
    // room for the side-by-side layouts.
    HelpCenterPage *openHelp(AppRouter *router = nullptr, int width = 900)
    {
        m_page = std::make_unique<HelpCenterPage>(HelpCenterServices{.router = router});
        m_page->resize(width, 900);
        m_page->show();
        return QTest::qWaitForWindowExposed(m_page.get()) ? m_page.get() : nullptr;
    }

    // The category tiles the FAQ holds now (older ones may wait for their deletion).
    QList<SemanticExpansionTile *> categoryTiles() const
    {
        QList<SemanticExpansionTile *> tiles;
        // Goes through the layout and not through findChildren() on the page, because a card
        // already taken out of the layout stays a child widget until it is deleted and would be
        // counted after a search.
        QLayout *faq = m_page->findChild<QWidget *>(u"helpCenterFaq"_qs)->layout();
        for (int i = 0; i < faq->count(); ++i) {
            // widget() is null for layout items such as spacers and stretches, which are skipped
            // here.
            if (QWidget *card = faq->itemAt(i)->widget()) {
                for (auto *tile : card->findChildren<SemanticExpansionTile *>()) {
                    // Questions are tiles of the same class nested in the category tile, so only
                    // the name prefix tells the two levels apart.
                    if (tile->objectName().startsWith(u"helpCategory_"_qs))
                        tiles.append(tile);
                }
            }
        }
        return tiles;
    }

    // Built from object names, which carry positions in the full FAQ and not in the filtered list.
    // A category tile named helpCategory_3 that holds only helpQuestion_3_0 gives "3:0".
    FaqShown shown() const
    {
        FaqShown listed;
        for (SemanticExpansionTile *category : categoryTiles()) {
            const QString c = category->objectName().mid(QStringLiteral("helpCategory_").size());
            QStringList questions;
            for (auto *tile : category->findChildren<SemanticExpansionTile *>()) {
                // Splitting "helpQuestion_3_1" at the underscores gives three parts, and section 2
                // is the last of them, "1", the question's index within its category.
                if (tile->objectName().startsWith(u"helpQuestion_"_qs))
                    questions << tile->objectName().section(u'_', 2);
            }
            listed << c + u':' + questions.join(u',');
        }
        return listed;
    }

    // Opens the category and the question as a side effect, so that what lies in the answer can be
    // shown and clicked. The result is null when the category is not listed or has no such
    // question.
    QWidget *question(int category, int index) const
    {
        for (SemanticExpansionTile *tile : categoryTiles()) {
            if (tile->objectName() == u"helpCategory_%1"_qs.arg(category)) {
                tile->setExpanded(true);
                auto *item =
                    tile->findChild<SemanticExpansionTile *>(u"helpQuestion_%1_%2"_qs.arg(category).arg(index));
                if (item)
                    item->setExpanded(true);
                return item;
            }
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Has to come before anything asks for a standard path: in test mode QStandardPaths gives
        // separate locations, so the user's own settings stay untouched.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        // Registered before setUp(), which receives this server together with the stored token.
        m_server.onJson("GET", "/auth/me", "{\"id\":7,\"username\":\"buyer\",\"role\":\"USER\"}");
        QHash<QString, QString> secrets;
        secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(kHelpReaderId));
        QVERIFY(m_auth.setUp(m_server, secrets));
        QVERIFY(porlu::test::runTask(locator().get<UserPreferences>().setUserId(kHelpReaderId)).ok());
        porlu::features::registerFeatures(locator(), PageRegistry::instance());
        // Requests sent during the set-up are dropped here. aPullSendsNothing() relies on this,
        // because it expects the list to be empty afterwards.
        m_server.clearRequests();
    }

    void cleanup()
    {
        // The page goes first because it may hold the router that belongs to the services behind
        // it. The locale is put back here and not in the tests, since a failed check leaves a test
        // function early while cleanup() still runs.
        m_page.reset();
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        m_server.clearReplies();
        m_auth.tearDown(100);
    }

    void theFaqHoldsFiveCategoriesAndThirteenQuestions()
    {
        const auto categories = HelpCenterPage::faqCategories();
        QCOMPARE(categories.size(), 5);
        int questions = 0;
        QStringList guides;
        QStringList actions;
        // Walks the static FAQ data first, without a page, so a wrong count here points at the
        // data and a failure further down at the widgets. Entries read "category_question", both
        // from zero: "3_3 seller_guidelines" is the fourth question of the fourth category.
        for (int c = 0; c < categories.size(); ++c) {
            for (int q = 0; q < categories[c].questions.size(); ++q) {
                ++questions;
                const auto &item = categories[c].questions[q];
                if (item.homeScreenGuide)
                    guides << u"%1_%2"_qs.arg(c).arg(q);
                if (item.action)
                    actions << u"%1_%2 %3"_qs.arg(c).arg(q).arg(item.action->route);
            }
        }
        QCOMPARE(questions, 13);
        QCOMPARE(guides, QStringList{"0_0"});
        QCOMPARE(actions, (QStringList{"0_1 chatgpt_mcp_guide", "3_3 seller_guidelines"}));

        HelpCenterPage *page = openHelp();
        QVERIFY(page);
        // The five entries hold 2 + 2 + 3 + 4 + 2 questions, which is the 13 counted in the data
        // above.
        QCOMPARE(shown(), (FaqShown{"0:0,1", "1:0,1", "2:0,1,2", "3:0,1,2,3", "4:0,1"}));
        // Must stay ahead of the question() calls below, since those expand tiles.
        for (SemanticExpansionTile *tile : categoryTiles())
            QVERIFY(!tile->isExpanded());
        QVERIFY(question(0, 0)->findChild<QWidget *>(u"helpHomeScreenGuide"_qs));
        QCOMPARE(question(0, 0)->findChildren<HelpPhoneMockup *>().size(), 3);
        QVERIFY(!question(0, 1)->findChild<QWidget *>(u"helpHomeScreenGuide"_qs));
        // findChildren() ignores visibility, so the button in question 3_3 is counted although
        // that tile is still collapsed.
        QCOMPARE(page->findChildren<QPushButton *>(QRegularExpression(u"^helpQuestionAction_"_qs)).size(), 2);

        page->resize(900, 2600);
        QTRY_VERIFY(page->findChild<HelpTwoUp *>(u"helpGuidePhones"_qs)->isSideBySide());
        // The columns above it take the row's new height on their next layout pass.
        QTRY_VERIFY(page->findChild<QWidget *>(u"helpGuidePreview"_qs)->height() < HelpPhoneMockup::kPhoneHeight * 2);
        // QPixmap::save() does not create directories, so the folder has to exist before the
        // picture is written.
        QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
        QVERIFY(page->grab().save(porlu::test::outputPath(u"renders/help_center_guide.png"_qs)));
    }

    void tapsOpenTheirRoutes_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::newRow("assistant") << u"helpCenterAssistantCard"_qs << u"NewChatRoute"_qs << u"/chat/new/0"_qs;
        QTest::newRow("my issues") << u"helpCenterMyIssuesCard"_qs << u"CustomerIssueRoute"_qs
                                   << u"/customer-issues"_qs;
        QTest::newRow("connector guide") << u"helpQuestionAction_0_1"_qs << u"ChatGptMcpGuideRoute"_qs
                                         << u"/help/chatgpt-mcp"_qs;
        QTest::newRow("seller guidelines")
            << u"helpQuestionAction_3_3"_qs << u"SellerGuidelinesRoute"_qs << u"/seller/guidelines"_qs;
    }
    void tapsOpenTheirRoutes()
    {
        QFETCH(QString, control);
        QFETCH(QString, route);
        QFETCH(QString, path);
        AppRouter &router = locator().get<AppRouter>();
        // Leaves the help centre as the only entry on the stack. The tap must then add a second
        // one, which is how the size of 2 at the end tells a push from a replacement.
        QVERIFY(porlu::test::runTask(router.replaceAll({HelpCenterRoute()})).ok());
        QVERIFY(m_auth.guardClock.passTheLoopWindow());
        HelpCenterPage *page = openHelp(&router);
        QVERIFY(page);
        // These buttons sit inside a collapsed answer and have to be opened first.
        // "helpQuestionAction_3_3" splits into the name, "3" and "3", which are the category and
        // the question.
        if (control.startsWith(u"helpQuestionAction_"_qs)) {
            const QStringList at = control.split(u'_');
            QVERIFY(question(at[1].toInt(), at[2].toInt()));
        }
        auto *target = page->findChild<QWidget *>(control);
        QVERIFY(target);
        QTRY_VERIFY(target->isVisible());
        // A tap lands where the user sees the control: scroll it into view first.
        QScrollArea *scroll = nullptr;
        // Climbs from the control to the nearest scroll area around it. The scrolled content is a
        // child of the viewport and not of the QScrollArea itself, so checking the direct parent
        // would not do.
        for (QWidget *up = target->parentWidget(); up && !scroll; up = up->parentWidget())
            scroll = qobject_cast<QScrollArea *>(up);
        QVERIFY(scroll);
        // The expanded tiles are laid out on a later turn: keep scrolling until the control shows.
        QTRY_VERIFY((scroll->ensureWidgetVisible(target), !target->visibleRegion().isEmpty()));
        tapHelp(target);
        QTRY_COMPARE(router.currentRouteName(), route);
        QCOMPARE(router.stack().last().data.path, path);
        QCOMPARE(router.stack().size(), 2);
    }

    // Takes the last width below and the first width at each breakpoint, so 560 and 620 themselves
    // must already count as wide.
    void theLayoutsFollowTheirBreakpoints_data()
    {
        QTest::addColumn<int>("breakpoint");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("quick actions at 559") << HelpCenterPage::kQuickActionsBreakpoint << 559 << false;
        QTest::newRow("quick actions at 560") << HelpCenterPage::kQuickActionsBreakpoint << 560 << true;
        QTest::newRow("phones at 619") << HelpCenterPage::kPhonesBreakpoint << 619 << false;
        QTest::newRow("phones at 620") << HelpCenterPage::kPhonesBreakpoint << 620 << true;
    }
    void theLayoutsFollowTheirBreakpoints()
    {
        QFETCH(int, breakpoint);
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        // The rows carry widths as plain numbers, so a changed constant fails here with a clear
        // message before the layout is looked at.
        QCOMPARE(HelpCenterPage::kQuickActionsBreakpoint, 560);
        QCOMPARE(HelpCenterPage::kPhonesBreakpoint, 620);
        HelpTwoUp pair(breakpoint, {new QWidget, new QWidget});
        pair.resize(width, 200);
        pair.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pair));
        QCOMPARE(pair.isSideBySide(), sideBySide);
        const auto children = pair.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(children.size(), 2);
        // An odd number of pixels cannot be shared evenly, so the columns may differ by one.
        // Stacked, each child takes the full width, checked on the first.
        if (sideBySide)
            QVERIFY(qAbs(children[0]->width() - children[1]->width()) <= 1);
        else
            QCOMPARE(children[0]->width(), width);
    }

    void quickActionsStandSideBySideOnlyInAWideWindow_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("narrow") << 480 << false;
        QTest::newRow("wide") << 1000 << true;
    }
    void quickActionsStandSideBySideOnlyInAWideWindow()
    {
        QFETCH(int, window);
        QFETCH(bool, sideBySide);
        HelpCenterPage *page = openHelp(nullptr, window);
        QVERIFY(page);
        auto *quick = page->findChild<HelpTwoUp *>(u"helpCenterQuickActions"_qs);
        QTRY_COMPARE(quick->isSideBySide(), sideBySide);
        // Ties the layout to the width of the row itself and not to that of the window, whatever
        // margins the page puts between them.
        QCOMPARE(quick->width() >= HelpCenterPage::kQuickActionsBreakpoint, sideBySide);
    }

    // The rows cover a hit whatever the letter case, hits spread over two categories, none at all,
    // and blank text that filters nothing. The two Chinese rows show that only the current
    // language is searched: the Chinese word finds question 1:0, the English one finds nothing.
    void theSearchNarrowsTheFaq_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<FaqShown>("listed");
        QTest::newRow("a question, any case") << u"en"_qs << u"PASSWORD"_qs << FaqShown{"1:0"};
        QTest::newRow("answers") << u"en"_qs << u"usdt"_qs << FaqShown{"2:1", "3:0"};
        QTest::newRow("no hit") << u"en"_qs << u"zebra crossing"_qs << FaqShown{};
        QTest::newRow("blank") << u"en"_qs << u"   "_qs << FaqShown{"0:0,1", "1:0,1", "2:0,1,2", "3:0,1,2,3", "4:0,1"};
        QTest::newRow("another language") << u"zh"_qs << u"密码"_qs << FaqShown{"1:0"};
        QTest::newRow("the English word in Chinese") << u"zh"_qs << u"password"_qs << FaqShown{};
    }
    void theSearchNarrowsTheFaq()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(FaqShown, listed);
        // Set before the page is built, so that its texts are created in the language under test.
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        HelpCenterPage *page = openHelp();
        QVERIFY(page);
        // Typed as one input, as an input method gives the Chinese word.
        page->searchField()->insert(text);
        // Read without waiting, so the list has to be rebuilt within the text change itself. A
        // delayed search would fail here.
        QCOMPARE(shown(), listed);
        // Three blanks trim to nothing and do not count as a search, so the tiles must stay
        // collapsed. With real text the remaining categories open to show their hits.
        const bool searching = !text.trimmed().isEmpty();
        for (SemanticExpansionTile *tile : categoryTiles())
            QCOMPARE(tile->isExpanded(), searching);
        QCOMPARE(bool(page->findChild<QWidget *>(u"helpCenterNoResults"_qs)), listed.isEmpty());
        // Clearing the field shows the whole FAQ again, collapsed.
        page->searchField()->clear();
        QCOMPARE(shown().size(), 5);
        for (SemanticExpansionTile *tile : categoryTiles())
            QVERIFY(!tile->isExpanded());
    }

    void aPullSendsNothing()
    {
        HelpCenterPage *page = openHelp();
        QVERIFY(page);
        auto *indicator = page->findChild<RefreshIndicator *>();
        QVERIFY(indicator);
        // Compared as a difference, so the check does not depend on how many refreshes came
        // before.
        const int before = indicator->refreshCount();
        indicator->refresh();
        QTRY_COMPARE(indicator->refreshCount(), before + 1);
        QTRY_VERIFY(!indicator->isRefreshing());
        // A request started by the pull could still be on its way when the indicator stops, so the
        // barrier is crossed before the recorded requests are read.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(m_server.requests().isEmpty());
        QCOMPARE(shown().size(), 5);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this .cpp and
// not in a header.
QTEST_MAIN(HelpCenterPageTest)
#include "tst_help_center_page.moc"
