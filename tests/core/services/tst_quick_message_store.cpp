#include "core/services/chat/quick_message_store.h"

#include "app_localizations.h"

#include <QtTest>

using namespace porlu::core;
using porlu::l10n::AppLocalizations;

// The order pages and the product page prepare their texts in the one store the new-chat page reads.
class TestQuickMessageStore : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppLocalizations> m_en = porlu::l10n::lookupAppLocalizations(u"en");

    static constexpr qint64 kOrderSeller = 7101;
    static constexpr qint64 kProductSeller = 7102;
    static constexpr qint64 kBuyer = 7103;

    // What the new-chat page does: take the list, and the product with it, once.
    static std::pair<std::optional<QStringList>, std::optional<QuickMessageProductInfo>> take(qint64 receiverId)
    {
        QuickMessageStore &store = QuickMessageStore::instance();
        std::optional<QStringList> messages = store.getQuickMessages(receiverId);
        std::optional<QuickMessageProductInfo> product = store.getProductInfo(receiverId);
        if (messages)
            store.removeQuickMessages(receiverId);
        return {std::move(messages), std::move(product)};
    }

private Q_SLOTS:
    void cleanup()
    {
        for (qint64 id : {kOrderSeller, kProductSeller, kBuyer})
            QuickMessageStore::instance().removeQuickMessages(id);
    }

    void everyScreensTextsReachTheOneStore()
    {
        const AppLocalizations &l = *m_en;
        // The order card and the buyer's order detail, the product page, and the seller's order screens.
        QuickMessageStore::instance().setQuickMessages(kOrderSeller,
                                                       QuickMessages::getOrderQuickMessages(l, u"O-42"_qs));
        QuickMessageStore::instance().setQuickMessages(kProductSeller, QuickMessages::generalQuickMessages(l));
        QuickMessageStore::instance().setProductInfo(kProductSeller, 5001, u"Lamp"_qs);
        QuickMessageStore::instance().setQuickMessages(kBuyer,
                                                       QuickMessages::getSellerOrderQuickMessages(l, u"O-42"_qs));

        const auto [orderTexts, orderProduct] = take(kOrderSeller);
        QVERIFY(orderTexts);
        QCOMPARE(orderTexts->size(), 5);
        QCOMPARE(orderTexts->first(), l.quickMessageOrderConsultation(u"O-42"_qs));
        QCOMPARE(orderTexts->last(), l.quickMessageOrderRefundRequest(u"O-42"_qs));
        QVERIFY(!orderProduct);

        const auto [productTexts, productInfo] = take(kProductSeller);
        QCOMPARE(productTexts.value_or(QStringList()),
                 (QStringList{u"Hi, I would like to ask a question."_qs, u"Is this product still available?"_qs,
                              u"Is the price negotiable?"_qs, u"When can this be shipped?"_qs,
                              u"Could you send more product photos?"_qs}));
        QCOMPARE(productInfo, (QuickMessageProductInfo{5001, u"Lamp"_qs}));

        const auto [sellerTexts, sellerProduct] = take(kBuyer);
        QVERIFY(sellerTexts);
        QCOMPARE(sellerTexts->size(), 7);
        QCOMPARE(sellerTexts->first(), l.quickMessageSellerOrderReply(u"O-42"_qs));
        QVERIFY(!sellerProduct);

        // Offered once: a second new chat finds nothing.
        for (qint64 id : {kOrderSeller, kProductSeller, kBuyer}) {
            QVERIFY(!QuickMessageStore::instance().getQuickMessages(id));
            QVERIFY(!QuickMessageStore::instance().getProductInfo(id));
        }
    }

    void aLaterScreenReplacesTheEarlierList()
    {
        const AppLocalizations &l = *m_en;
        QuickMessageStore &store = QuickMessageStore::instance();
        store.setQuickMessages(kOrderSeller, QuickMessages::generalQuickMessages(l));
        store.setProductInfo(kOrderSeller, 5001, u"Lamp"_qs);
        store.setQuickMessages(kOrderSeller, QuickMessages::getOrderQuickMessages(l, u"O-7"_qs));
        QCOMPARE(store.getQuickMessages(kOrderSeller).value_or(QStringList()),
                 QuickMessages::getOrderQuickMessages(l, u"O-7"_qs));
        // The product stays until the list is taken with it.
        QCOMPARE(store.getProductInfo(kOrderSeller), (QuickMessageProductInfo{5001, u"Lamp"_qs}));
    }

    void aProductWithoutAListIsLeftInPlace()
    {
        QuickMessageStore::instance().setProductInfo(kProductSeller, 9, u"Cup"_qs);
        const auto [texts, product] = take(kProductSeller);
        QVERIFY(!texts);
        QCOMPARE(product, (QuickMessageProductInfo{9, u"Cup"_qs}));
        QCOMPARE(QuickMessageStore::instance().getProductInfo(kProductSeller), (QuickMessageProductInfo{9, u"Cup"_qs}));
    }
};

QTEST_GUILESS_MAIN(TestQuickMessageStore)
#include "tst_quick_message_store.moc"
