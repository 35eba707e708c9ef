// The sandbox server answers with its seed files as they are; the client must read them as its own records.
#include "porlu/api/json_parse.h"
#include "porlu/api/model/chat_message.h"
#include "porlu/api/model/creator_content_response.h"
#include "porlu/api/model/customer_issue.h"
#include "porlu/api/model/deliveryer.h"
#include "porlu/api/model/demand_detail_response.h"
#include "porlu/api/model/mcp_connector_grant_response.h"
#include "porlu/api/model/notification_response_dto.h"
#include "porlu/api/model/product.h"
#include "porlu/api/model/promo_code.h"
#include "porlu/api/model/public_store_summary_response.h"
#include "porlu/api/model/review.h"
#include "porlu/api/model/store_response_dto.h"
#include "porlu/api/model/transaction.h"
#include "porlu/api/model/user_info.h"
#include "test_paths.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <stdexcept>

using namespace porlu::api;

namespace {

// Checks the seed files on disk, without starting the sandbox, by decoding their entries into the
// client's records and comparing the files with one another. roundTripFailure() encodes a decoded
// record again and lets lostMember() search for anything that went missing. initTestCase() loads
// accounts, stores and products once, and the later tests look up ids from the other files in
// these three lists. decodeAll() leaves out entries that do not decode, so a bad account, store or
// product is reported by entriesDecodeAndKeepEveryMember() and may also show up as a missing owner
// elsewhere.
Json readSeed(const QString &name)
{
    QFile file((porlu::test::sandboxSeedDir() + u'/') + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open " + file.fileName().toStdString());
    // The parse error alone does not say which file it is about, so it is thrown again with the
    // file's name in front.
    try {
        return parseJson(file.readAll());
    } catch (const std::exception &e) {
        throw std::runtime_error(name.toStdString() + ": " + e.what());
    }
}

// Instants may come back in another ISO form ("…:00Z" as "…:00.000Z"); the seed's text must be a valid
// date-time naming the same moment.
bool sameValue(const Json &given, const Json &encoded)
{
    // Json compares numbers by value, so a 12 that comes back as 12.0 is still equal and needs no
    // special case.
    if (given == encoded)
        return true;
    // Only texts can be two spellings of one instant; any other difference is a real one.
    if (!given.is_string() || !encoded.is_string())
        return false;
    // "2024-01-01T08:00:00Z" and "2024-01-01T08:00:00.000Z" differ as texts but give the same
    // QDateTime.
    const QDateTime a = QDateTime::fromString(jsonString(given), Qt::ISODateWithMs);
    // The validity check matters because two invalid date-times compare equal; without it any two
    // different texts that are no dates would pass as the same value.
    return a.isValid() && a == QDateTime::fromString(jsonString(encoded), Qt::ISODateWithMs);
}

// Empty when every member the seed gives comes back from the record unchanged, else the first path that does not.
QString lostMember(const Json &given, const Json &encoded, const QString &path = {})
{
    // The walk follows what the seed gives, so members that only the encoded record has are
    // ignored. For {"a":{"b":[1,2]}} against {"a":{"b":[1,3]}} the path grows from ".a" to ".a.b"
    // to ".a.b[1]", which is returned.
    if (given.is_object()) {
        if (!encoded.is_object())
            return path;
        for (const auto &[key, value] : given.items()) {
            const QString member = path + u'.' + QString::fromStdString(key);
            // A member given as null has to come back as well: a record that leaves empty members
            // out when encoding is reported here.
            if (!encoded.contains(key))
                return member;
            // The first loss ends the search, so a message names one path even when several
            // members are gone.
            if (auto lost = lostMember(value, encoded.at(key), member); !lost.isEmpty())
                return lost;
        }
        return {};
    }
    if (given.is_array()) {
        // The lengths must agree before the elements are compared, as encoded[i] would otherwise
        // reach past the end of a shorter list.
        if (!encoded.is_array() || encoded.size() != given.size())
            return path;
        for (size_t i = 0; i < given.size(); ++i)
            if (auto lost = lostMember(given[i], encoded[i], path + QStringLiteral("[%1]").arg(qulonglong(i)));
                !lost.isEmpty())
                return lost;
        return {};
    }
    return sameValue(given, encoded) ? QString() : path;
}

// Empty when the entry decodes as R and re-encodes without losing a member, else what went wrong.
template<typename R>
QString roundTripFailure(const Json &entry)
{
    // Failures are turned into texts instead of leaving as exceptions, so the caller can report
    // them together with the id of the entry.
    try {
        const auto record = R::fromJson(entry);
        if (!record)
            return QStringLiteral("not a record");
        // The entry is compared with the encoded form of its own decoded record, so a member the
        // client's record does not know shows up as lost.
        if (auto lost = lostMember(entry, record->toJson()); !lost.isEmpty())
            return QStringLiteral("lost %1").arg(lost);
        return {};
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

using RoundTrip = QString (*)(const Json &);

// The entries that decode; the others fail entriesDecodeAndKeepEveryMember with their reason.
template<typename R>
QList<R> decodeAll(const Json &entries)
{
    QList<R> out;
    for (const auto &entry : entries) {
        try {
            // fromJson() can refuse an entry in two ways, with an empty optional or with an
            // exception; both lead to the entry being left out.
            if (auto record = R::fromJson(entry))
                out.append(std::move(*record));
        } catch (const std::exception &) {
        }
    }
    return out;
}

} // namespace

// Lets the function pointer be a column of test data that QFETCH reads back. The macro specialises
// a Qt template and has to stand outside any namespace.
Q_DECLARE_METATYPE(RoundTrip)

class SandboxSeedTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other tests. A failure here makes Qt Test skip them, so they do not run
    // on empty lists.
    void initTestCase()
    {
        // readSeed() throws for a missing or broken file, and the catch turns that into an
        // ordinary test failure with the file's name in it.
        try {
            m_accounts = decodeAll<UserInfo>(readSeed(QStringLiteral("accounts.json")));
            m_stores = decodeAll<PublicStoreSummaryResponse>(readSeed(QStringLiteral("stores.json")));
            m_products = decodeAll<Product>(readSeed(QStringLiteral("products.json")));
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

    // Each row names a file, the member that must be unique in it, and the round trip for its
    // record type. The explicit RoundTrip(...) picks the template instance and gives the value
    // exactly the type of its column.
    void entriesDecodeAndKeepEveryMember_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("idKey");
        QTest::addColumn<RoundTrip>("roundTrip");
        QTest::newRow("accounts") << QStringLiteral("accounts.json") << QStringLiteral("id")
                                  << RoundTrip(&roundTripFailure<UserInfo>);
        // Stores are keyed by their seller, so a second store for the same seller is reported as a
        // duplicate.
        QTest::newRow("stores") << QStringLiteral("stores.json") << QStringLiteral("sellerId")
                                << RoundTrip(&roundTripFailure<PublicStoreSummaryResponse>);
        QTest::newRow("products") << QStringLiteral("products.json") << QStringLiteral("id")
                                  << RoundTrip(&roundTripFailure<Product>);
        QTest::newRow("notifications") << QStringLiteral("notifications.json") << QStringLiteral("id")
                                       << RoundTrip(&roundTripFailure<NotificationResponseDTO>);
        QTest::newRow("reviews") << QStringLiteral("reviews.json") << QStringLiteral("id")
                                 << RoundTrip(&roundTripFailure<Review>);
        QTest::newRow("my stores") << QStringLiteral("my_stores.json") << QStringLiteral("id")
                                   << RoundTrip(&roundTripFailure<StoreResponseDTO>);
        // With applicantId as the key, the check for duplicates becomes the rule of one promo code
        // per account.
        QTest::newRow("promo codes") << QStringLiteral("promo_codes.json") << QStringLiteral("applicantId")
                                     << RoundTrip(&roundTripFailure<PromoCode>);
    }
    void entriesDecodeAndKeepEveryMember()
    {
        QFETCH(QString, file);
        QFETCH(QString, idKey);
        QFETCH(RoundTrip, roundTrip);
        const Json entries = readSeed(file);
        QVERIFY(entries.is_array());
        // An empty list would pass the loop below without checking anything.
        QVERIFY(!entries.empty());
        QSet<qint64> ids;
        for (const auto &entry : entries) {
            // An entry without the key gives null, which is not an integer, so the check below
            // fails and prints the whole entry.
            const Json id = entry.value(idKey.toStdString(), Json());
            QVERIFY2(id.is_number_integer(), entry.dump().c_str());
            // The round trip comes before the check for duplicates, so an entry that is both
            // broken and repeated is reported as broken.
            const QString failure = roundTrip(entry);
            QVERIFY2(failure.isEmpty(),
                     qPrintable(QStringLiteral("%1 %2: %3").arg(idKey).arg(id.get<qint64>()).arg(failure)));
            QVERIFY2(!ids.contains(id.get<qint64>()),
                     qPrintable(QStringLiteral("%1 %2 twice").arg(idKey).arg(id.get<qint64>())));
            ids.insert(id.get<qint64>());
        }
    }

    // Each account's ledger reads as the client's transactions, chained from balance to balance, its newest
    // row ending at the balance of the account's record.
    void walletLedgersReadAsTransactions()
    {
        // The file holds one ledger per user, and its rows run from the newest to the oldest.
        const Json ledgers = readSeed(QStringLiteral("wallet.json"));
        QVERIFY(ledgers.is_array() && !ledgers.empty());
        QSet<qint64> ids;
        for (const Json &ledger : ledgers) {
            const qint64 userId = ledger.value("userId", Json()).get<qint64>();
            // The ledger's owner is needed for more than proof that the account exists: the
            // balance of the record is compared with the first row below.
            const auto owner = std::find_if(m_accounts.cbegin(), m_accounts.cend(),
                                            [userId](const UserInfo &account) { return account.id == userId; });
            QVERIFY2(owner != m_accounts.cend(), qPrintable(QString::number(userId)));
            const Json &rows = ledger["transactions"];
            QVERIFY(rows.size() >= 6);
            // Holds the row looked at before, which is the later one in time. It is declared
            // inside the ledger loop, so the chain starts afresh for every user.
            std::optional<Transaction> newer;
            for (const Json &row : rows) {
                const QString failure = roundTripFailure<Transaction>(row);
                QVERIFY2(failure.isEmpty(), qPrintable(failure));
                // Decoding again without a check is sound here, as an empty failure text means
                // that this row has just been decoded.
                const Transaction transaction = *Transaction::fromJson(row);
                // The set lies outside the ledger loop, so a transaction id must be unique over
                // all users and not just within one ledger.
                QVERIFY(!ids.contains(transaction.id));
                ids.insert(transaction.id);
                QCOMPARE(transaction.userId, userId);
                // The amount carries its sign: 100.00 before and an amount of -20.00 must give
                // 80.00 after. Half a cent is allowed for the rounding of doubles.
                QVERIFY(qAbs(transaction.beforeAmount.toDouble() + transaction.amount.toDouble()
                             - transaction.afterAmount.toDouble())
                        < 0.005);
                // In the list, the next row is the older one, so its balance after must be the
                // newer row's balance before. With 100.00 before in the newer row, the older one
                // has to end at 100.00. The first row has no newer one and is held against the
                // account's balance instead.
                if (newer)
                    QVERIFY(qAbs(newer->beforeAmount.toDouble() - transaction.afterAmount.toDouble()) < 0.005);
                else
                    QCOMPARE(transaction.afterAmount.toDouble(), owner->balance->toDouble());
                newer = transaction;
            }
        }
    }

    // The home column is a text, so that an account without a defaultHomePage can be expected as
    // an empty one.
    void oneAccountPerDemoRole_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("home"); // the page a sign-in lands on; empty: the buyer home
        QTest::newRow("buyer") << QStringLiteral("buyer") << QStringLiteral("USER") << QString();
        QTest::newRow("seller") << QStringLiteral("seller") << QStringLiteral("SELLER") << QStringLiteral("SELLER");
        QTest::newRow("rider") << QStringLiteral("rider") << QStringLiteral("DELIVERYER")
                               << QStringLiteral("DELIVERYER");
        QTest::newRow("admin") << QStringLiteral("admin") << QStringLiteral("ADMIN") << QString();
    }
    void oneAccountPerDemoRole()
    {
        QFETCH(QString, username);
        QFETCH(QString, role);
        QFETCH(QString, home);
        // Counts the matches because the loop alone would also pass when no account has the name.
        // The final 1 rules out both a missing and a doubled account.
        int named = 0;
        for (const UserInfo &account : std::as_const(m_accounts)) {
            if (account.username == username) {
                ++named;
                QCOMPARE(account.role, std::optional(role));
                // An account without a home page and a row with an empty home both read as an
                // empty text.
                QCOMPARE(account.defaultHomePage ? account.defaultHomePage->toString() : QString(), home);
            }
        }
        QCOMPARE(named, 1);
    }

    void accountsAreEnabledExampleAddresses()
    {
        for (const UserInfo &account : std::as_const(m_accounts)) {
            // The domain example.com is reserved for examples, so no seeded address belongs to a
            // real mailbox. An account without an address fails too, and is named in the message
            // by its username.
            QVERIFY2(account.email && account.email->endsWith(QLatin1String("@example.com")),
                     qPrintable(account.username.value_or(QString())));
            QCOMPARE(account.emailVerified, std::optional(true));
            QCOMPARE(account.enabled, std::optional(true));
        }
    }

    void productsBelongToSellerStores()
    {
        // Stores are looked up by the seller's id, the member that both the products and the
        // stores carry.
        QHash<qint64, PublicStoreSummaryResponse> storeOf;
        for (const auto &store : std::as_const(m_stores))
            storeOf.insert(store.sellerId.value_or(0), store);
        qsizetype sellers = 0;
        for (const auto &account : std::as_const(m_accounts)) {
            // Only accounts with the role SELLER need a store. The others are not looked up, but a
            // store of theirs would break the count below.
            if (account.role != QLatin1String("SELLER"))
                continue;
            ++sellers;
            QVERIFY2(storeOf.contains(*account.id), qPrintable(*account.username));
            QCOMPARE(storeOf.value(*account.id).name, account.storeName);
        }
        // Each seller has a store by now, so equal numbers mean that no store is left without a
        // seller. This relies on the store list having one entry per seller, which the test of the
        // entries checks.
        QCOMPARE(m_stores.size(), sellers);

        QHash<qint64, qint64> productCount;
        for (const Product &product : std::as_const(m_products)) {
            QVERIFY2(storeOf.contains(product.sellerId), qPrintable(product.title));
            // A product carries a copy of its store, and the copy must equal the record in
            // stores.json in every member the comparison covers. After a change to a store, its
            // products have to be changed along with it.
            QCOMPARE(product.store, std::optional(storeOf.value(product.sellerId)));
            // operator[] starts an unseen seller at 0, so the tally needs no setup.
            ++productCount[product.sellerId];
        }
        // The store's own productCount must match the tally. A store without the member reads as
        // -1, which no tally can equal, while a store without products has to say 0.
        for (const auto &store : std::as_const(m_stores))
            QCOMPARE(store.productCount.value_or(-1), productCount.value(*store.sellerId));
    }

    // About two hundred products, the feed's shortcut categories each with a few.
    void theCatalogueFillsTheFeed()
    {
        QVERIFY(m_products.size() >= 190);
        // The key is the wire text, so the names in the list below are those the seed file itself
        // uses.
        QHash<QString, int> perCategory;
        for (const Product &product : std::as_const(m_products))
            ++perCategory[product.category.wireText()];
        // The category's name doubles as the failure message. A category without products reads as
        // 0 and fails like a small one.
        for (const char *category : {"ELECTRONICS", "MOBILE", "CLOTHING", "SHOES", "BAGS", "BEAUTY", "HEALTH", "FOOD"})
            QVERIFY2(perCategory.value(QString::fromLatin1(category)) >= 5, category);
        // The first sixty keep their ids.
        for (qsizetype i = 0; i < 60; ++i)
            QCOMPARE(m_products.at(i).id, 5001 + i);
    }

    void productsUseKnownValuesAndSandboxImages()
    {
        const Json entries = readSeed(QStringLiteral("products.json"));
        // The loop pairs m_products with the raw entries by position. An entry that decodeAll()
        // left out would shift the rest, so the sizes must agree first.
        QCOMPARE(qsizetype(entries.size()), m_products.size());
        for (qsizetype i = 0; i < m_products.size(); ++i) {
            const Product &product = m_products.at(i);
            const Json &entry = entries.at(size_t(i));
            // Keeps the bytes alive for the pointer in the next line, which the checks below use
            // as their message.
            const QByteArray titleText = product.title.toUtf8();
            const char *title = titleText.constData();
            // None of the enum members may have come out as unknown_default_open_api. Currency is
            // optional, so its presence is checked before its value.
            QVERIFY2(product.category.value() != ProductCategoryEnum::unknown_default_open_api, title);
            QVERIFY2(product.status.value() != ProductStatusEnum::unknown_default_open_api, title);
            QVERIFY2(product.productType.value() != ProductProductTypeEnum::unknown_default_open_api, title);
            QVERIFY2(product.currency && product.currency->value() != ProductCurrencyEnum::unknown_default_open_api,
                     title);
            // A pickup service that was dropped in decoding would not be seen by the loop below,
            // so the number is held against the raw entry first.
            QCOMPARE(qsizetype(entry.value("pickupServiceTypes", Json::array()).size()),
                     product.pickupServiceTypes.size());
            for (const auto service : product.pickupServiceTypes)
                QVERIFY2(service.value() != ProductPickupServiceTypesEnum::unknown_default_open_api, title);

            QVERIFY2(!product.imageUrls.isEmpty(), title);
            for (const QString &path : product.imageUrls) {
                // Strict mode refuses malformed addresses instead of repairing them. The test for
                // an empty host is needed beside isRelative(), because "//host/a.png" has no
                // scheme and so counts as relative, yet points to another host.
                const QUrl url(path, QUrl::StrictMode);
                QVERIFY2(url.isValid() && url.isRelative() && url.host().isEmpty(), qPrintable(path));
                // Comparing the path with the whole text shuts out queries and fragments:
                // "/images/a.png?x=1" has the path "/images/a.png" and fails.
                QVERIFY2(url.path() == path && path.startsWith(QLatin1String("/images/")), qPrintable(path));
            }
            QVERIFY2(product.imageUrlsJson, title);
            // imageUrlsJson is a text that itself holds JSON. It is parsed before the comparison,
            // so its spacing does not matter, but its addresses and their order must be those of
            // imageUrls.
            QVERIFY2(parseJson(*product.imageUrlsJson) == entry.at("imageUrls"), title);
        }
        for (const auto &store : std::as_const(m_stores)) {
            QVERIFY(store.logoUrl && store.logoUrl->startsWith(QLatin1String("/images/")));
            QVERIFY(store.coverImageUrl && store.coverImageUrl->startsWith(QLatin1String("/images/")));
        }
    }

    // Creator contents read as the client's records and belong to creator products; the seeded seller has a
    // draft, a published and an archived one of a product of their own.
    void creatorContentsAreOfCreatorProducts()
    {
        // Maps the catalogue's products by id, as the creator file refers to them by number.
        QHash<qint64, Product> productOf;
        for (const Product &product : std::as_const(m_products))
            productOf.insert(product.id, product);
        QSet<QString> sellerStatuses;
        QSet<qint64> ids;
        for (const Json &entry : readSeed(QStringLiteral("creator.json"))) {
            // Entries come in three kinds. A wallet has no product and is skipped, a "product"
            // brings its own, and "contents" adds to one from products.json. Any other kind fails,
            // so a misspelt entry is not passed over.
            const std::string kind = entry.value("kind", std::string());
            QVERIFY2(kind == "wallet" || kind == "product" || kind == "contents", kind.c_str());
            if (kind == "wallet")
                continue;
            std::optional<Product> product;
            if (kind == "product") {
                product = Product::fromJson(entry.at("product"));
                // A product that comes with the creator file must not reuse an id of the
                // catalogue, or one id would stand for two products.
                QVERIFY(product && !productOf.contains(product->id));
            } else {
                // Checked before the lookup, since value() would return an empty product for an
                // unknown id.
                QVERIFY2(productOf.contains(entry.value("productId", qint64(0))), entry.dump().c_str());
                product = productOf.value(entry.value("productId", qint64(0)));
            }
            QCOMPARE(product->productType, ProductProductTypeEnum(ProductProductTypeEnum::CREATOR_SUBSCRIPTION));
            for (Json content : entry.value("contents", Json::array())) {
                // "free" is the sandbox's own mark of what everyone may read; the answers carry it as "accessible".
                QVERIFY(!content.contains("free") || content.at("free").is_boolean());
                // The loop variable is a copy, so the mark can be taken off. Left in, it would
                // have to come back from the record in the round trip.
                content.erase("free");
                const QString failure = roundTripFailure<CreatorContentResponse>(content);
                QVERIFY2(failure.isEmpty(), qPrintable(failure));
                const auto record = CreatorContentResponse::fromJson(content);
                // Ids are collected over the whole file, so contents of different products may not
                // share one either.
                QVERIFY(record->id && !ids.contains(*record->id));
                ids.insert(*record->id);
                // The content names its product itself, and that must be the product of the entry
                // it is listed in.
                QCOMPARE(record->productId, std::optional<qint64>(product->id));
                QVERIFY(record->contentType);
                // A content without a status counts as published, and by the check below it then
                // needs a publishedAt.
                const QString status = record->status ? record->status->wireText() : QStringLiteral("PUBLISHED");
                // What was published carries its time; a draft has none.
                QCOMPARE(record->publishedAt.has_value(), status != QLatin1String("DRAFT"));
                if (product->sellerId == 1002)
                    sellerStatuses.insert(status);
            }
        }
        // The sets must be equal, so a fourth status among the contents of seller 1002 fails just
        // as a missing one does.
        QCOMPARE(sellerStatuses,
                 (QSet<QString>{QStringLiteral("DRAFT"), QStringLiteral("PUBLISHED"), QStringLiteral("ARCHIVED")}));
    }

    // The seeded seller reads order, dispute and system notices, read and unread; every notice is an account's.
    void notificationsBelongToAccounts()
    {
        // Ids of the seeded accounts. A notice for any other user would never be seen by someone
        // who signs in.
        QSet<qint64> accounts;
        for (const UserInfo &account : std::as_const(m_accounts))
            accounts.insert(*account.id);
        const QList<NotificationResponseDTO> notices =
            decodeAll<NotificationResponseDTO>(readSeed(QStringLiteral("notifications.json")));
        QSet<QString> sellerKinds;
        QSet<QString> buyerKinds;
        for (const NotificationResponseDTO &notice : notices) {
            QVERIFY2(notice.userId && accounts.contains(*notice.userId), qPrintable(notice.title.value_or(QString())));
            QVERIFY(notice.title && !notice.title->isEmpty() && notice.content && notice.createdAt);
            QVERIFY(notice.type && notice.type->value() != NotificationResponseDTOTypeEnum::unknown_default_open_api);
            // isRead is optional, and the lines below read its value without asking again.
            QVERIFY(notice.isRead.has_value());
            // Read or unread is stored twice, as the flag and as the status, and the two must
            // agree: true goes with READ and false with UNREAD.
            QCOMPARE(notice.status,
                     std::optional(*notice.isRead
                                       ? NotificationResponseDTOStatusEnum(NotificationResponseDTOStatusEnum::READ)
                                       : NotificationResponseDTOStatusEnum(NotificationResponseDTOStatusEnum::UNREAD)));
            // Type and flag are joined into one text such as "ORDER unread", so one set answers
            // whether a combination occurs.
            if (notice.userId == 1001)
                buyerKinds.insert(notice.type->wireText()
                                  + (*notice.isRead ? QStringLiteral(" read") : QStringLiteral(" unread")));
            if (notice.userId == 1002)
                sellerKinds.insert(notice.type->wireText()
                                   + (*notice.isRead ? QStringLiteral(" read") : QStringLiteral(" unread")));
        }
        // All six combinations must be there for user 1002; further kinds are allowed, as the set
        // is only asked for these.
        for (const char *kind :
             {"ORDER unread", "ORDER read", "DISPUTE unread", "DISPUTE read", "SYSTEM unread", "SYSTEM read"})
            QVERIFY2(sellerKinds.contains(QString::fromLatin1(kind)), kind);
        // The buyer's message centre has order, security and promotion notices on both tabs.
        for (const char *kind : {"ORDER unread", "ORDER read", "SECURITY unread", "PROMOTION read"})
            QVERIFY2(buyerKinds.contains(QString::fromLatin1(kind)), kind);
        // With the welcome notice the seller's all fit the first page of ten.
        QVERIFY(std::count_if(notices.begin(), notices.end(), [](const auto &n) { return n.userId == 1002; }) <= 9);
    }

    // Support issues and connector grants read as the client's records and belong to accounts; the buyer has an
    // issue of each status and a grant with the product-import scopes.
    void supportSeedReadsAsRecords()
    {
        QSet<qint64> accounts;
        for (const UserInfo &account : std::as_const(m_accounts))
            accounts.insert(*account.id);
        // This file is an object with two lists, where most of the seed files are a single list.
        const Json support = readSeed(QStringLiteral("support.json"));
        QSet<QString> buyerStatuses;
        for (const Json &entry : support.at("customerIssues")) {
            const QString failure = roundTripFailure<CustomerIssue>(entry);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            const CustomerIssue issue = *CustomerIssue::fromJson(entry);
            QVERIFY(issue.userId && accounts.contains(*issue.userId));
            // The optional members are checked here because the lines below read the status
            // without asking again.
            QVERIFY(issue.id && issue.content && issue.createdAt && issue.issueType && issue.status);
            // An issue has a reply exactly when it is no longer PENDING, so the REPLIED and the
            // CLOSED ones both need one.
            QCOMPARE(issue.reply.has_value(), issue.status->wireText() != u"PENDING"_qs);
            if (issue.userId == 1001)
                buyerStatuses.insert(issue.status->wireText());
        }
        // Compared as a whole set: the buyer needs an issue in all three statuses and may have
        // none in a fourth.
        QCOMPARE(buyerStatuses, (QSet<QString>{u"PENDING"_qs, u"REPLIED"_qs, u"CLOSED"_qs}));
        bool buyerImports = false;
        for (const Json &entry : support.at("connectorGrants")) {
            QVERIFY(entry.contains("userId") && accounts.contains(entry.at("userId").get<qint64>()));
            // The account is checked on the entry and then taken off a copy, so that the round
            // trip covers the grant record without it.
            Json record = entry;
            record.erase("userId");
            const QString failure = roundTripFailure<McpConnectorGrantResponse>(record);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            const QStringList scopes = McpConnectorGrantResponse::fromJson(record)->scopes;
            // The flag gathers over all grants, so one grant of user 1001 with the scope is
            // enough.
            buyerImports |= entry.at("userId") == 1001 && scopes.contains(u"porlu:products:write"_qs);
        }
        QVERIFY(buyerImports);
    }

    // The demand pool's requests read as the client's records once the sandbox's own members (the buyer, the
    // interests, quantity and budget) are taken off;
    // they belong to accounts, their offers to sellers, and the seed holds an open, a sourcing and a matched
    // request with its linked product, and offers released, waiting for review and rejected.
    void demandSeedReadsAsRecords()
    {
        // Keeps the role with the id, so the one map answers both whether a buyer exists and
        // whether an offer comes from a seller.
        QHash<qint64, QString> roles;
        for (const UserInfo &account : std::as_const(m_accounts))
            roles.insert(*account.id, account.role.value_or(QString()));
        QSet<QString> statuses;
        QSet<QString> offerStatuses;
        bool linkedProduct = false;
        for (const Json &entry : readSeed(QStringLiteral("demands.json"))) {
            QVERIFY(entry.contains("buyerId") && roles.contains(entry.at("buyerId").get<qint64>()));
            Json record = entry;
            // These members are erased before the round trip, which would otherwise report the
            // first of them as lost.
            for (const char *own : {"buyerId", "interests", "quantity", "budgetAmount", "budgetCurrency"})
                record.erase(own);
            // Reading "offers" from a value that is not const adds a null member when there is
            // none. The loop then has nothing to do, but the null becomes part of the round trip
            // below.
            for (Json &offer : record["offers"]) {
                // An unknown seller reads as an empty role and fails here, so no separate check
                // for existence is needed.
                QCOMPARE(roles.value(offer.at("sellerId").get<qint64>()), u"SELLER"_qs);
                offerStatuses.insert(QString::fromStdString(offer.at("status").get<std::string>()));
            }
            const QString failure = roundTripFailure<porlu::api::DemandDetailResponse>(record);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            const auto demand = porlu::api::DemandDetailResponse::fromJson(record);
            QVERIFY(demand->id && demand->title && demand->createdAt && !demand->history.isEmpty());
            statuses.insert(demand->status->wireText());
            // One request with a linked product is enough; it does not matter which.
            linkedProduct |= demand->matchedProductId.has_value();
        }
        // Only these three statuses are asked for, so the seed may hold requests in others as
        // well.
        QVERIFY(statuses.contains(u"OPEN"_qs) && statuses.contains(u"SOURCING"_qs) && statuses.contains(u"MATCHED"_qs));
        QVERIFY(linkedProduct);
        // The three offer statuses may be spread over different requests, as they are collected
        // over the whole file.
        for (const QString &status : {u"VISIBLE_TO_BUYER"_qs, u"SUBMITTED"_qs, u"REJECTED_BY_ADMIN"_qs})
            QVERIFY2(offerStatuses.contains(status), qPrintable(status));
    }

    // Reviews of a seller's own products, rated 1 to 5, replied exactly when they carry a reply.
    void reviewsAreOfTheSellersProducts()
    {
        // Gives the seller for a product, so a review can be held against the owner of what it is
        // about.
        QHash<qint64, qint64> sellerOf;
        for (const Product &product : std::as_const(m_products))
            sellerOf.insert(product.id, product.sellerId);
        const QList<Review> reviews = decodeAll<Review>(readSeed(QStringLiteral("reviews.json")));
        QVERIFY(!reviews.isEmpty());
        qsizetype unrepliedOfSeller = 0;
        for (const Review &review : reviews) {
            // A review of an unknown product reads the seller as 0, which then has to differ from
            // the reviewed user for the check to fail, as it does for any real account id.
            QVERIFY2(sellerOf.value(review.productId) == review.reviewedUserId, qPrintable(QString::number(review.id)));
            // Nobody may review their own product.
            QVERIFY(review.reviewerId != review.reviewedUserId);
            QVERIFY(review.rating >= 1 && review.rating <= 5);
            // Three members tell of a reply, and this line and the next tie them together:
            // isReplied, sellerReply and repliedAt are either all set or all unset.
            QCOMPARE(review.isReplied, review.sellerReply.has_value());
            QCOMPARE(review.repliedAt.has_value(), review.isReplied);
            // Compared in microseconds, so an update within the same second still has to come
            // after the creation or coincide with it.
            QVERIFY(review.updatedAt.microsecondsSinceEpoch() >= review.createdAt.microsecondsSinceEpoch());
            if (review.reviewedUserId == 1002 && !review.isReplied)
                ++unrepliedOfSeller;
        }
        // The seller 1002 needs at least two reviews that are still open to a reply.
        QVERIFY(unrepliedOfSeller >= 2);
        QVERIFY(std::any_of(reviews.begin(), reviews.end(), [](const Review &r) { return r.isAnonymous; }));
    }

    // One code at most per account (the entries' applicants are unique above): the seeded seller's approved
    // one with its statistics, none for the buyer.
    void promoCodesBelongToAccounts()
    {
        QSet<qint64> accounts;
        for (const UserInfo &account : std::as_const(m_accounts))
            accounts.insert(*account.id);
        const QList<PromoCode> codes = decodeAll<PromoCode>(readSeed(QStringLiteral("promo_codes.json")));
        QVERIFY(!codes.isEmpty());
        // Collects the codes in upper case, so "abc1" and "ABC1" count as the same code and may
        // not both be seeded.
        QSet<QString> texts;
        for (const PromoCode &code : codes) {
            QVERIFY2(accounts.contains(code.applicantId), qPrintable(code.code));
            // Trimmed first, so a name of blanks counts as empty.
            QVERIFY(!code.name.trimmed().isEmpty());
            QVERIFY(code.status != PromoCodeStatusEnum::unknown_default_open_api);
            QVERIFY2(!texts.contains(code.code.toUpper()), qPrintable(code.code));
            texts.insert(code.code.toUpper());
            QVERIFY(code.updatedAt.microsecondsSinceEpoch() >= code.createdAt.microsecondsSinceEpoch());
        }
        // Finds the code of one account, or nothing. The first match is the only one as long as
        // applicants are unique.
        const auto of = [&codes](qint64 user) {
            const auto found = std::find_if(codes.begin(), codes.end(),
                                            [user](const PromoCode &code) { return code.applicantId == user; });
            return found == codes.end() ? std::optional<PromoCode>() : std::optional<PromoCode>(*found);
        };
        // The buyer 1001 must be without a code, so adding one for that account to the seed breaks
        // this line.
        QVERIFY(!of(1001));
        const std::optional<PromoCode> seller = of(1002);
        QVERIFY(seller);
        QCOMPARE(seller->status, PromoCodeStatusEnum(PromoCodeStatusEnum::APPROVED));
        // An approved code of seller 1002 alone is not enough: it needs registrations, a limit, a
        // review time and both ends of its validity.
        QVERIFY(seller->totalRegisteredUsers > 0);
        QVERIFY(seller->lastRegisteredAt && seller->maxUsageLimit && seller->reviewedAt);
        QVERIFY(seller->validFrom && seller->validTo);
    }

    // Chat: sessions between seeded accounts (the administrator's too), messages of every kind in wire form, and
    // unread counts that add up to each account's unreadMessageCount.
    void chatSessionsAgreeWithTheAccounts()
    {
        // The administrator's sessions are added to the same list, because the unread counts of an
        // account are summed over both files.
        Json chat = readSeed(QStringLiteral("chat.json"));
        for (const Json &adminSession : readSeed(QStringLiteral("admin_chat.json")))
            chat.push_back(adminSession);
        QHash<qint64, qint64> unread;
        QSet<QString> sessions;
        QList<Json> messages;
        for (const Json &session : chat) {
            // A session's id is made of its two members, as in "1001_1002"; splitting it gives the
            // ids to look up.
            const QString id = jsonString(session.at("id"));
            const QStringList members = id.split(u'_');
            QCOMPARE(members.size(), 2);
            for (const QString &member : members) {
                // A part that is not a number becomes 0, and the search for that account below
                // then fails.
                const qint64 userId = member.toLongLong();
                QVERIFY2(std::any_of(m_accounts.begin(), m_accounts.end(),
                                     [userId](const UserInfo &a) { return a.id == userId; }),
                         qPrintable(id));
            }
            sessions.insert(id);
            // Adds up per user over the sessions: 2 unread in one and 1 in another must appear as
            // 3 in the account's record.
            for (const auto &[user, count] : session.at("unread").items())
                unread[QString::fromStdString(user).toLongLong()] += count.get<qint64>();
            for (const Json &message : session.at("messages"))
                messages.append(message);
        }
        QSet<QString> kinds;
        for (const Json &entry : std::as_const(messages)) {
            // Comparing with an empty text makes the failure print what was lost.
            QCOMPARE(roundTripFailure<ChatMessage>(entry), QString());
            const ChatMessage message = *ChatMessage::fromJson(entry);
            // A message names its session itself, and that session must be one of those read
            // above.
            QVERIFY2(sessions.contains(message.sessionId), qPrintable(message.sessionId));
            // The kind is judged by how the content begins: "/images/" is a picture, "{" is a file
            // and anything else is text. A text message starting with a brace would therefore
            // count as a file.
            kinds.insert(message.content.startsWith(u"/images/") ? u"picture"_qs
                         : message.content.startsWith(u'{')      ? u"file"_qs
                                                                 : u"text"_qs);
        }
        // Only three names can get into the set, so a size of 3 means that each kind occurs.
        QCOMPARE(kinds.size(), 3);
        // Accounts without unread messages are covered too, as a missing count and a user absent
        // from the sums both read as 0.
        for (const UserInfo &account : std::as_const(m_accounts))
            QCOMPARE(account.unreadMessageCount.value_or(0), unread.value(*account.id));
    }

    // The rider's seed: its riders are seeded rider accounts, and every offer or delivery is of a seeded order
    // of a product with platform delivery, with both places' coordinates.
    void deliveriesAreOfPlatformDeliveryOrders()
    {
        // One list of entries, each of a kind.
        QMap<QString, Json> seed{
            {u"rider"_qs, Json::array()}, {u"offer"_qs, Json::array()}, {u"delivery"_qs, Json::array()}};
        for (const Json &entry : readSeed(QStringLiteral("delivery.json"))) {
            const QString kind = QString::fromStdString(entry.value("kind", std::string()));
            // The three kinds are the keys put into the map above, so an unknown kind fails here
            // before seed[kind] could add a new list for it.
            QVERIFY2(seed.contains(kind), entry.dump().c_str());
            seed[kind].push_back(entry);
        }
        QSet<qint64> riders;
        for (const Json &rider : seed.value(u"rider"_qs)) {
            Json record = rider;
            record.erase("kind");
            // An entry may leave "enabled" out and then counts as enabled. The value is filled in
            // before decoding, so the record is complete either way.
            record["enabled"] = rider.value("enabled", true);
            const auto decoded = Deliveryer::fromJson(record);
            QVERIFY2(decoded, rider.dump().c_str());
            // A rider entry has to lead to an account whose role is DELIVERYER, or the rider could
            // not be reached through a sign-in.
            const auto account = std::find_if(m_accounts.begin(), m_accounts.end(),
                                              [&](const UserInfo &a) { return a.id == decoded->userId; });
            QVERIFY(account != m_accounts.end());
            QCOMPARE(account->role, std::optional<QString>(QStringLiteral("DELIVERYER")));
            riders.insert(decoded->userId);
        }
        QVERIFY(!riders.isEmpty());
        QHash<QString, qint64> productOfOrder;
        for (const Json &order : readSeed(QStringLiteral("orders.json"))) {
            // Only orders with an address go into the map, so a delivery of an order without one
            // fails the lookup below like an unknown order.
            if (order.contains("addressId"))
                productOfOrder.insert(QString::fromStdString(order.at("id").get<std::string>()),
                                      order.at("productId").get<qint64>());
        }
        // The products that offer platform delivery; an order of any other product has no place
        // among the rider's offers and deliveries.
        QSet<qint64> platformProducts;
        for (const Product &product : std::as_const(m_products)) {
            if (product.enablePlatformDelivery)
                platformProducts.insert(product.id);
        }
        // Shared by both lists, so an order may stand in one offer or in one delivery, but not in
        // both and not twice.
        QSet<QString> seen;
        for (const QString &list : {u"offer"_qs, u"delivery"_qs}) {
            // Without this check an empty list would pass, as the loop below would have nothing to
            // look at.
            QVERIFY(!seed.value(list).empty());
            for (const Json &entry : seed.value(list)) {
                const QString orderId = QString::fromStdString(entry.at("orderId").get<std::string>());
                QVERIFY2(productOfOrder.contains(orderId), qPrintable(orderId));
                QVERIFY2(platformProducts.contains(productOfOrder.value(orderId)), qPrintable(orderId));
                QVERIFY2(!seen.contains(orderId), qPrintable(orderId));
                seen.insert(orderId);
                // The numbers must be there as numbers: a missing coordinate reads as null and a
                // quoted one as a text, and both fail.
                for (const char *key : {"pickupLatitude", "pickupLongitude", "shippingLatitude", "shippingLongitude"})
                    QVERIFY2(entry.value(key, Json()).is_number(), qPrintable(orderId + u' ' + QLatin1String(key)));
                QVERIFY(!entry.value("pickupAddress", std::string()).empty());
                // An entry may be without a rider, but a rider it names must be one of the riders
                // found above.
                if (entry.contains("riderId"))
                    QVERIFY(riders.contains(entry.at("riderId").get<qint64>()));
            }
        }
    }

private:
    // Filled once by initTestCase() and only read afterwards. The loops mostly go through
    // std::as_const, which keeps a range-for from detaching the shared list. The order is that of
    // the file.
    QList<UserInfo> m_accounts;
    QList<PublicStoreSummaryResponse> m_stores;
    // Position matters for this list: the products are paired by index with the raw file, and the
    // first sixty are checked for running ids.
    QList<Product> m_products;
};

// The tests only read files and compare records, so a main function without a GUI application is
// enough and no display is needed.
QTEST_GUILESS_MAIN(SandboxSeedTest)
#include "tst_sandbox_seed.moc"
