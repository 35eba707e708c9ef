// A product request's road through the real program against the sandbox marketplace running as its own
// process: the buyer posts a request on "/demands" and finds it listed; the seller answers it with an offer
// on "/seller/demands"; the administrator opens the console's demand pool from its menu, selects the request
// and makes the offer visible to the buyer; the buyer compares and selects it in the request's detail sheet,
// and the request reads matched. Each step is checked in the sandbox's log.
#include "journey_fixture.h"

#include "core/demand/domain/demand_labels.h"
#include "features/admin/demand_pool/admin_demand_pool_page.h"
#include "features/demand/presentation/buyer_demand_detail_sheet.h"
#include "features/demand/presentation/buyer_demand_pool_page.h"
#include "features/demand/presentation/seller_demand_pool_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace porlu::core;
using namespace porlu::features::demand;
using porlu::features::admin::AdminDemandPoolPage;
using porlu::test::currentPath;

class EndToEndDemandJourneyTest
    : public QObject
    , porlu::test::JourneyFixture
{
    Q_OBJECT

    // The number the sandbox printed for the first match of `pattern` (one capture) from `from` on.
    qint64 printedNumber(const QString &pattern, qsizetype from = 0) const
    {
        QRegularExpressionMatch match;
        if (!porlu::test::waitFor(
                [&] { return (match = QRegularExpression(pattern).match(m_sandbox.output(), from)).hasMatch(); },
                10000))
            return 0;
        return match.captured(1).toLongLong();
    }

    // Whoever is signed in signs out; `username` signs in, then `path` is opened.
    void signInAndOpen(const QString &username, const QString &path)
    {
        signInAs(username);
        open(path);
    }

private Q_SLOTS:
    void init() { beginStep(); }
    void cleanup() { endStep(); }
    void initTestCase() { startJourney({.windowSize = QSize(1280, 800)}); }
    void cleanupTestCase() { stopJourney(); }

    void aRequestIsOfferedReleasedAndSelected()
    {
        const QString title = u"Folding bike with seven gears"_qs;

        // The buyer posts the request and finds it in the list.
        signInAndOpen(u"buyer"_qs, u"/demands"_qs);
        BuyerDemandPoolPage *buyerPage = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((buyerPage = shown<BuyerDemandPoolPage>()) && buyerPage->isVisible()
                                     && buyerPage->load().state() == LoadState::content,
                                 10000);
        QTest::keyClicks(buyerPage->titleField(), title);
        QTest::keyClicks(buyerPage->budgetField(), u"320"_qs);
        click(named(buyerPage, u"demandSubmitButton"_qs));
        const qint64 demandId = printedNumber(u"request (\\d+) \"%1\" posted by buyer"_qs.arg(title));
        QVERIFY2(demandId > 0, qPrintable(m_sandbox.tail()));
        const QString demandKey = QString::number(demandId);
        QTRY_VERIFY_WITH_TIMEOUT(named(buyerPage, u"demandCard_"_qs + demandKey), 10000);
        QVERIFY(buyerPage->titleField()->text().isEmpty());

        // The seller answers it with an offer.
        signInAndOpen(u"seller"_qs, u"/seller/demands"_qs);
        SellerDemandPoolPage *sellerPage = nullptr;
        QPushButton *offer = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sellerPage = shown<SellerDemandPoolPage>())
                                     && (offer = named<QPushButton>(sellerPage, u"sellerDemandOffer_"_qs + demandKey))
                                     && offer->isVisible(),
                                 10000);
        const qsizetype beforeOffer = m_sandbox.output().size();
        click(offer);
        OfferRequestDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = sellerPage->offerDialog()) && dialog->isVisible());
        QTest::keyClicks(named<QLineEdit>(dialog, u"offerCandidateTitleField"_qs), u"Seven-speed folding bike"_qs);
        QTest::keyClicks(named<QLineEdit>(dialog, u"offerPriceField"_qs), u"299.5"_qs);
        QTest::keyClicks(named<QLineEdit>(dialog, u"offerDeliveryTimeField"_qs), u"5 days"_qs);
        click(named(dialog, u"offerDialogSubmit"_qs));
        const qint64 offerId = printedNumber(
            u"request %1: offer (\\d+) submitted by seller, waiting for review"_qs.arg(demandId), beforeOffer);
        QVERIFY2(offerId > 0, qPrintable(m_sandbox.tail()));
        const QString offerKey = QString::number(offerId);
        QTRY_VERIFY(!sellerPage->submittingId());

        // The administrator opens the demand pool from the console's menu, selects the request and makes its
        // offer visible to the buyer.
        signInAs(u"admin"_qs);
        // The sidebar's entry, folded or open.
        const auto menuEntry = [this]() -> QWidget * {
            for (const QString &name : {u"adminCollapsedItem_demandPool"_qs, u"adminSidebarItem_demandPool"_qs}) {
                for (QWidget *entry : page()->findChildren<QWidget *>(name)) {
                    if (entry->isVisible())
                        return entry;
                }
            }
            return nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(menuEntry(), 10000);
        QVERIFY(m_program.letTheGuardRest());
        click(menuEntry());
        AdminDemandPoolPage *adminPage = nullptr;
        QWidget *adminCard = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((adminPage = shown<AdminDemandPoolPage>())
                                     && (adminCard = named(adminPage, u"demandCard_"_qs + demandKey))
                                     && adminCard->isVisible(),
                                 10000);
        QVERIFY(adminPage->isWide());
        click(adminCard);
        QPushButton *release = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(adminPage->selected() && adminPage->selected()->id == demandId
                                     && (release = named<QPushButton>(adminPage, u"adminOfferVisible_"_qs + offerKey))
                                     && release->isVisible() && release->isEnabled(),
                                 10000);
        click(release);
        QVERIFY2(m_sandbox.printed(
                     u"request %1: offer %2 VISIBLE_TO_BUYER by the administrator"_qs.arg(demandKey, offerKey)),
                 qPrintable(m_sandbox.tail()));
        QTRY_VERIFY_WITH_TIMEOUT(!adminPage->isBusy(), 10000);

        // The buyer compares the released offer and selects it: the request reads matched.
        signInAndOpen(u"buyer"_qs, u"/demands"_qs);
        QWidget *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((buyerPage = shown<BuyerDemandPoolPage>())
                                     && (card = named(buyerPage, u"demandCard_"_qs + demandKey)) && card->isVisible(),
                                 10000);
        click(card);
        BuyerDemandDetailSheet *sheet = nullptr;
        QPushButton *select = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sheet = buyerPage->detailSheet()) && sheet->isVisible()
                                     && (select = named<QPushButton>(sheet, u"demandSelectOffer_"_qs + offerKey)),
                                 10000);
        QVERIFY(named(sheet, u"demandSummaryLowest"_qs));
        QVERIFY(named(sheet, u"offerCard_"_qs + offerKey));
        QTRY_VERIFY(select->isVisible() && select->isEnabled());
        click(select);
        QVERIFY2(m_sandbox.printed(u"request %1: offer %2 selected by buyer, matched"_qs.arg(demandKey, offerKey)),
                 qPrintable(m_sandbox.tail()));
        QTRY_VERIFY_WITH_TIMEOUT(!buyerPage->detailSheet(), 10000);
        const auto listed = [&]() -> std::optional<porlu::api::DemandDetailResponse> {
            for (const auto &demand : buyerPage->demands())
                if (demand.id == demandId)
                    return demand;
            return std::nullopt;
        };
        QTRY_VERIFY_WITH_TIMEOUT(listed() && porlu::core::demand::wireTextOf(listed()->status) == u"MATCHED"_qs, 10000);
        // The card reads what the buyer is told of a matched request.
        const QString matched =
            porlu::core::demand::statusLabel(porlu::core::demand::wireTextOf(listed()->buyerFacingStatus));
        QVERIFY(!matched.isEmpty());
        QWidget *reloaded = nullptr;
        QTRY_VERIFY((reloaded = named(buyerPage, u"demandCard_"_qs + demandKey)));
        bool shownMatched = false;
        for (QLabel *label : reloaded->findChildren<QLabel *>())
            shownMatched = shownMatched || label->text() == matched;
        QVERIFY2(shownMatched, qPrintable(matched));
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }
};

QTEST_MAIN(EndToEndDemandJourneyTest)
#include "tst_e2e_demand_journey.moc"
