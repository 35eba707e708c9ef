// The order detail's loading, error and not-found views, and the error panel the seller's screens reuse:
// which texts reach the screen, what copy puts on the clipboard, and retry.
#include "features/orders/presentation/widgets/user_order_detail/order_detail_state_views.h"

#include "core/order/presentation/widgets/order_detail_error_content.h"
#include "core/order/presentation/widgets/order_state_body.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_clock.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace porlu::core;
using namespace porlu::features::orders;

// Shows the three order detail views in real windows and checks them through their object names.
// The error view is driven as a user would: its text is read, then copy and retry are pressed,
// with a counter standing behind retry. displayErrorRule() checks the text rule alone, without a
// window. Expected texts come from the catalogue, so the locale is set before the first data table
// is built.
class OrderDetailStateViewsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

    void shownText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // The fallback for messages that are not fit to show. Four rows expect it, for technical
        // texts and for blanks; the last two expect the message itself.
        const QString temporary = porlu::l10n::catalogue().orderDetailTemporaryLoadFailed();
        QTest::newRow("an ApiException text") << u"ApiException 500: {\"error\":\"boom\"}"_qs << temporary;
        QTest::newRow("blanks") << u"   \n "_qs << temporary;
        QTest::newRow("a closure text") << u"Closure 'load' failed"_qs << temporary;
        QTest::newRow("a decoding failure") << u"Exception during deserialization of Order"_qs << temporary;
        QTest::newRow("a server's own text, trimmed") << u"  Order is archived  "_qs << u"Order is archived"_qs;
        // The tags and the entity must come out as typed; read as rich text, the label would show
        // a bold "Gone" and a bare ampersand.
        QTest::newRow("a text holding HTML stays plain") << u"<b>Gone</b> &amp;"_qs << u"<b>Gone</b> &amp;"_qs;
    }
    void shownText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // Declared before the view because the callback holds a reference to it, so it outlives
        // the view that may call it.
        int retries = 0;
        OrderDetailErrorView view(message, [&retries] { ++retries; });
        view.resize(900, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *text = view.findChild<QLabel *>(u"orderDetailErrorText"_qs);
        QCOMPARE(text->text(), shown);
        // QLabel's default format guesses whether a text is rich, so a message with tags would be
        // rendered as markup unless plain text is set.
        QCOMPARE(text->textFormat(), Qt::PlainText);
        QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(view.content()->body()->panel()->width() <= kOrderStatePanelMaxWidth);

        // Copy puts the message as it was given on the clipboard and confirms.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(view.findChild<QPushButton *>(u"orderDetailCopyErrorButton"_qs), Qt::LeftButton);
        // The comparison is with the raw message, not the shown one. In the blanks row the screen
        // has the fallback text while the clipboard gets the spaces and the line break.
        QCOMPARE(QGuiApplication::clipboard()->text(), message);
        AppToastWidget *toast = AppToast::current(&view);
        QVERIFY(toast);
        QCOMPARE(toast->findChild<QLabel *>(u"appToastMessage"_qs)->text(),
                 porlu::l10n::catalogue().orderDetailErrorCopied());

        QTest::mouseClick(view.findChild<QPushButton *>(u"orderDetailRetryButton"_qs), Qt::LeftButton);
        // Exactly one also proves that the copy button, pressed earlier, did not trigger a retry.
        QCOMPARE(retries, 1);
        // Removes the toast while the view, a local, still exists, so the next row does not begin
        // with this one's confirmation.
        AppToast::dismissCurrent(&view);
    }

    // An empty result means there is nothing fit to show, and the error view then puts its general
    // text in place. "Network ApiException" shows that the marker counts in the middle of a
    // message too, not just at its start.
    void displayErrorRule()
    {
        QCOMPARE(OrderDetailErrorContent::displayError(u"  x  "_qs), u"x"_qs);
        QCOMPARE(OrderDetailErrorContent::displayError(u"Network ApiException"_qs), QString());
        QCOMPARE(OrderDetailErrorContent::displayError(QString()), QString());
    }

    void loadingView()
    {
        OrderDetailLoadingView view;
        view.resize(600, 1200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The checks by index below rely on findChildren returning the cards in the order in which
        // they were added, from the top down.
        const QList<OrderDetailSkeletonCard *> cards = view.findChildren<OrderDetailSkeletonCard *>();
        QCOMPARE(cards.size(), 4);
        QList<bool> media;
        for (const OrderDetailSkeletonCard *card : cards)
            media << card->showsMedia();
        // Just the second card has a media block. Its neighbours differ in line count, 3 in the
        // first and 4 in the third, so swapping cards would be noticed.
        QCOMPARE(media, (QList<bool>{false, true, false, false}));
        QCOMPARE(cards.at(0)->findChildren<QWidget *>(u"orderDetailSkeletonLine"_qs).size(), 3);
        QCOMPARE(cards.at(2)->findChildren<QWidget *>(u"orderDetailSkeletonLine"_qs).size(), 4);
        QVERIFY(cards.at(1)->findChild<QWidget *>(u"orderDetailSkeletonMedia"_qs));
        QVERIFY(cards.at(1)->y() - cards.at(0)->geometry().bottom() >= 16);
    }

    void notFoundView()
    {
        OrderDetailNotFoundView view;
        view.resize(900, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *panel = view.findChild<FrontstageStatePanel *>(u"orderDetailNotFoundPanel"_qs);
        QVERIFY(panel);
        QVERIFY(panel->width() <= kOrderStatePanelMaxWidth);
        // The view is built without a callback, so a button in this panel would have nothing to
        // call.
        QVERIFY(panel->findChildren<QPushButton *>().isEmpty());
        // The texts are gathered from the panel's labels and looked up by content, so their order
        // and object names are free to change.
        QStringList shown;
        for (const QLabel *label : panel->findChildren<QLabel *>())
            shown << label->text();
        QVERIFY(shown.contains(porlu::l10n::catalogue().orderNotExist()));
        QVERIFY(shown.contains(porlu::l10n::catalogue().orderDetailNotFoundDescription()));
    }
};

QTEST_MAIN(OrderDetailStateViewsTest)
#include "tst_order_detail_state_views.moc"
