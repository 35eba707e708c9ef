// Texts of the console that must be read whole: the expanded sidebar's labels and group titles (wrapped on to
// as many lines as they need, the same way selected or not, all at one size, no line ending inside a Thai
// word), the statistic cards of a list page (wrapping on to a
// second row inside the page; their titles wrapped whole, the cards of a row of one height), and
// the money-flow detail dialog (a hash on one line, its close button in view). English and Thai, both themes,
// 1000 and 1400 wide.
#include "admin_test_support.h"

#include "features/admin/finance/money_flow_detail_dialog.h"
#include "features/admin/finance/money_flow_display.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/shell/admin_nav_items.h"
#include "features/admin/shell/admin_shell_frames.h"

#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "thai_line_ends.h"

#include <QHelpEvent>
#include <QMap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::test::AdminHarness;
using porlu::test::lineEndsInsideWords;

namespace {

QByteArray adminLayoutFitDisputeJson(const char *id)
{
    return QByteArray(R"({"disputeId":")") + id
           + R"(","orderId":"SO1","buyerId":2,"sellerId":3,"status":"PENDING","reason":"late","createdAt":"2026-01-02T03:04:05Z"})";
}

} // namespace

class AdminLayoutFitTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    void cleanup()
    {
        AdminHarness::useTheme(false);
        m_h.stop();
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void rows_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (const char *locale : {"en", "th"})
            for (bool dark : {false, true})
                for (int width : {1000, 1400})
                    QTest::addRow("%s %s %d", locale, dark ? "dark" : "light", width)
                        << QString::fromLatin1(locale) << dark << width;
    }

    void sidebarLabelsReadWhole_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (const char *locale : {"en", "zh", "zh_TW", "th"})
            for (bool dark : {false, true})
                for (int width : {1000, 1400})
                    QTest::addRow("%s %s %d", locale, dark ? "dark" : "light", width)
                        << QString::fromLatin1(locale) << dark << width;
    }
    void sidebarLabelsReadWhole()
    {
        QFETCH(QString, locale);
        QFETCH(bool, dark);
        QFETCH(int, width);
        AdminHarness::useTheme(dark);
        QVERIFY(m_h.start(u"ADMIN"_qs, width, 800));
        l10n::LocalizationsScope::instance().setLocale(locale);
        AdminShellPage *shell = m_h.openShell();
        QVERIFY(shell);
        QWidget *sidebar = nullptr;
        if (shell->isWide()) {
            if (shell->isSidebarCollapsed())
                shell->toggleSidebar();
            sidebar = shell->findChild<AdminSidebar *>(u"adminSidebar"_qs);
            QVERIFY(sidebar);
            QTRY_COMPARE(sidebar->width(), AdminShellPage::kExpandedSidebarWidth);
        } else {
            // A narrower window holds the menu in its drawer.
            shell->openDrawer();
            QVERIFY(shell->isDrawerOpen());
            sidebar = shell;
        }
        // Every group open, so that every tab's entry is laid out.
        for (AdminSidebarNavGroup *group : sidebar->findChildren<AdminSidebarNavGroup *>())
            group->setExpanded(true);
        // Until the groups have opened to their full height.
        QTRY_VERIFY([&] {
            for (AdminNavEntry *entry : sidebar->findChildren<AdminNavEntry *>())
                if (entry->isVisibleTo(sidebar) && entry->width() > 70 && entry->height() < entry->sizeHint().height())
                    return false;
            return true;
        }());
        QStringList cut;
        QStringList split;
        int entries = 0;
        // Every label at one size: a label with a word wider than its line ("Classification") is not drawn
        // smaller than the others; one that needs more lines takes them.
        QMap<int, QStringList> labelsByPixels;
        for (AdminNavEntry *entry : sidebar->findChildren<AdminNavEntry *>()) {
            if (!entry->isVisibleTo(sidebar) || entry->label().isEmpty() || entry->width() <= 70)
                continue;
            ++entries;
            labelsByPixels[entry->labelPixelSize()] << entry->label();
            // Every label, group titles too, reads whole: wrapped where it needs more lines, never cut.
            if (!entry->labelShownWhole())
                cut << entry->label();
            // A line ends between words, never inside one.
            split << lineEndsInsideWords(entry->label(), entry->labelLines());
            // The lines as drawn (a Thai line in its taller fallback font) fit in the entry.
            QFont font = entry->font();
            font.setPixelSize(entry->labelPixelSize());
            font.setWeight(QFont::DemiBold);
            const int drawn =
                QFontMetrics(font)
                    .boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft, entry->labelLines().join(u'\n'))
                    .height();
            if (drawn > entry->height())
                cut << u"%1 (%2 of %3 high)"_qs.arg(entry->label()).arg(drawn).arg(entry->height());
            // Chosen, it wraps as it did: the bolder weight takes no room the entry lacks.
            const bool was = entry->isSelected();
            const int height = entry->height();
            entry->setSelected(true);
            if (!entry->labelShownWhole() || entry->height() != height)
                cut << entry->label() + u" (selected)"_qs;
            labelsByPixels[entry->labelPixelSize()] << entry->label() + u" (selected)"_qs;
            split << lineEndsInsideWords(entry->label(), entry->labelLines());
            entry->setSelected(was);
        }
        QVERIFY(entries > 10);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u", "_qs)));
        QVERIFY2(split.isEmpty(), qPrintable(split.join(u", "_qs)));
        QStringList sizes;
        for (auto it = labelsByPixels.cbegin(); it != labelsByPixels.cend(); ++it)
            sizes << u"%1 px: %2"_qs.arg(it.key()).arg(it.value().mid(0, 3).join(u", "_qs));
        QVERIFY2(labelsByPixels.size() == 1, qPrintable(sizes.join(u"; "_qs)));
        QVERIFY(AdminHarness::render(
            m_h.view.get(), u"admin_sidebar_%1_%2_%3"_qs.arg(locale, dark ? u"dark"_qs : u"light"_qs).arg(width)));
    }

    void statisticCardsStayInsideThePage_data() { rows_data(); }
    void statisticCardsStayInsideThePage()
    {
        QFETCH(QString, locale);
        QFETCH(bool, dark);
        QFETCH(int, width);
        AdminHarness::useTheme(dark);
        m_h.server.onJson("POST", "/admin/disputes/search",
                          "{\"content\":[" + adminLayoutFitDisputeJson("D1")
                              + "],\"totalElements\":1,\"totalPages\":1,\"number\":0,"
                                "\"size\":10}");
        m_h.server.onJson("GET", "/admin/disputes/statistics",
                          R"({"totalDisputes":8,"disputesByStatus":{"PENDING":5,"COMPLETED":3}})");
        QVERIFY(m_h.start(u"ADMIN"_qs, width, 800));
        l10n::LocalizationsScope::instance().setLocale(locale);
        AdminShellPage *shell = m_h.openShell();
        QVERIFY(shell);
        shell->switchToTab(AdminNavType::disputes);
        QWidget *cards = nullptr;
        QTRY_VERIFY((cards = shell->findChild<QWidget *>(u"adminStatisticsCards"_qs)) && cards->isVisible());
        QTRY_VERIFY(cards->findChildren<AdminStatCard *>().size() >= 4);
        QTest::qWait(0);
        // No strip of their own: the cards sit in the page, each wholly inside its width.
        for (QWidget *up = cards->parentWidget(); up && up != shell; up = up->parentWidget()) {
            if (auto *strip = qobject_cast<QScrollArea *>(up))
                QVERIFY2(!strip->horizontalScrollBar()->isVisible(), "a scroll bar of their own");
        }
        const QRect page = cards->parentWidget()->rect();
        for (AdminStatCard *card : cards->findChildren<AdminStatCard *>()) {
            const QRect at(card->mapTo(cards->parentWidget(), QPoint()), card->size());
            QVERIFY2(page.contains(at), qPrintable(card->objectName()));
            // A title cut at the card's width is whole in its tooltip.
            for (auto *title : card->findChildren<porlu::core::ElidedLabel *>(u"adminStatCardTitle"_qs)) {
                if (!title->isElided())
                    continue;
                QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), title->mapToGlobal(QPoint(2, 2)));
                QApplication::sendEvent(title, &hover);
                QVERIFY2(QToolTip::isVisible() && QToolTip::text() == porlu::core::plainToolTip(card->title()),
                         qPrintable(card->title()));
                QToolTip::hideText();
            }
        }
    }

    // Every card title reads whole (its text fits the height its label wraps to) and the cards of a row have one
    // height: the statistics dashboard's figures, a list page's compact cards and a list page's tall cards.
    void cardTitlesReadWholeAndRowsAreEven_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("tab");
        const QList<std::pair<const char *, AdminNavType>> tabs{
            {"statistics", AdminNavType::statistics},
            {"disputes", AdminNavType::disputes},
            {"orders", AdminNavType::orders},
            {"products", AdminNavType::products},
        };
        for (const char *locale : {"en", "th"})
            for (int width : {1000, 1400})
                for (const auto &[name, tab] : tabs)
                    QTest::addRow("%s %d %s", locale, width, name) << QString::fromLatin1(locale) << width << int(tab);
    }
    void cardTitlesReadWholeAndRowsAreEven()
    {
        QFETCH(QString, locale);
        QFETCH(int, width);
        QFETCH(int, tab);
        m_h.server.onJson("GET", "/admin/traffic/registrations/overview",
                          R"({"totalRegistrations":12345,"todayRegistrations":120,"yesterdayRegistrations":100,)"
                          R"("dailyTrend":[{"date":"2026-03-09","count":4},{"date":"2026-03-10","count":7}]})");
        m_h.server.onJson("GET", "/admin/traffic/slot/overview",
                          R"({"totalRounds":4000,"todayRounds":3,"yesterdayRounds":5,"grossRevenue":1234567.891,)"
                          R"("actualRtp":96.5,"dailyTrend":[{"date":"2026-03-10","rounds":9}]})");
        m_h.server.onJson("POST", "/admin/disputes/search",
                          "{\"content\":[" + adminLayoutFitDisputeJson("D1")
                              + "],\"totalElements\":1,\"totalPages\":1,\"number\":0,\"size\":10}");
        m_h.server.onJson("GET", "/admin/disputes/statistics",
                          R"({"totalDisputes":8,"disputesByStatus":{"PENDING":5,"COMPLETED":3}})");
        m_h.server.onJson("POST", "/admin/orders/search",
                          R"({"content":[],"totalElements":0,"totalPages":0,"number":0,"size":10})");
        QVERIFY(m_h.start(u"ADMIN"_qs, width, 800));
        l10n::LocalizationsScope::instance().setLocale(locale);
        AdminShellPage *shell = m_h.openShell();
        QVERIFY(shell);
        shell->switchToTab(AdminNavType(tab));
        const auto shownCards = [shell] {
            QList<AdminStatCard *> cards;
            if (QWidget *page = shell->tabPage()) {
                for (AdminStatCard *card : page->findChildren<AdminStatCard *>())
                    if (card->isVisible())
                        cards.append(card);
            }
            return cards;
        };
        QTRY_VERIFY(shownCards().size() >= 3);
        // What is wrong once the layout has settled: a cut title, or two cards of one row of unequal heights.
        const auto faults = [&] {
            QStringList found;
            const QList<AdminStatCard *> cards = shownCards();
            for (AdminStatCard *card : cards) {
                auto *title = card->findChild<porlu::core::ElidedLabel *>(u"adminStatCardTitle"_qs);
                if (!title || title->isElided() || title->height() < title->heightForWidth(title->width()))
                    found << u"cut: "_qs + card->title();
                else
                    for (const QString &lines : lineEndsInsideWords(title->text(), title->linesFor(title->width())))
                        found << u"split: "_qs + lines;
                for (AdminStatCard *other : cards) {
                    if (other != card && other->parentWidget() == card->parentWidget() && other->y() == card->y()
                        && other->height() != card->height())
                        found << u"uneven: %1 (%2) and %3 (%4)"_qs.arg(card->title())
                                     .arg(card->height())
                                     .arg(other->title())
                                     .arg(other->height());
                }
            }
            return found;
        };
        QTRY_VERIFY2(faults().isEmpty(), qPrintable(faults().join(u"; "_qs)));
        QVERIFY(
            AdminHarness::render(m_h.view.get(), u"admin_stat_cards_%1_%2_%3"_qs.arg(locale).arg(width).arg(
                                                     QString::fromLatin1(QTest::currentDataTag()).section(u' ', 2))));
    }

    // A hash or an address shows on one line, and the close button is in view.
    void detailDialogHoldsALongHash_data() { rows_data(); }
    void detailDialogHoldsALongHash()
    {
        QFETCH(QString, locale);
        QFETCH(bool, dark);
        QFETCH(int, width);
        AdminHarness::useTheme(dark);
        l10n::LocalizationsScope::instance().setLocale(locale);
        QWidget window;
        window.resize(width, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString hash = u"0x9f2c4e7a1b3d5f60718293a4b5c6d7e8f90112233445566778899aabbccddeeff"_qs;
        QList<MoneyFlowLine> lines;
        for (int i = 0; i < 9; ++i)
            lines.append({u"Line %1: "_qs.arg(i), u"value %1"_qs.arg(i)});
        lines.append({u"Hash: "_qs, hash});
        lines.append({u"Address: "_qs, u"TNPeeaaFB7K9cmo4uQpcU32zGK8G1NYqeL"_qs});
        auto *dialog = showMoneyFlowDetail(&window, u"withdrawDetailDialog"_qs, u"Withdrawal details"_qs, lines,
                                           u"Close"_qs, u"Close"_qs);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto *scroll = dialog->findChild<QScrollArea *>();
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->widget()->height() > 0);
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
        QVERIFY(dialog->width() <= width);
        for (QLabel *label : scroll->widget()->findChildren<QLabel *>()) {
            if (!label->text().contains(hash))
                continue;
            const int hashWidth = label->fontMetrics().horizontalAdvance(hash);
            QVERIFY2(label->width() >= hashWidth, qPrintable(u"%1 < %2"_qs.arg(label->width()).arg(hashWidth)));
            QVERIFY(
                scroll->viewport()->rect().contains(QRect(label->mapTo(scroll->viewport(), QPoint()), label->size())));
        }
        QVERIFY(dialog->rect().contains(
            QRect(dialog->closeButton()->mapTo(dialog, QPoint()), dialog->closeButton()->size())));
        dialog->close();
    }
};

QTEST_MAIN(AdminLayoutFitTest)
#include "tst_admin_layout_fit.moc"
