// The guest cart over the in-memory preference store: adding, changing and removing lines, the stored
// texts as another reader sees them, damaged stored texts, refused writes, a restart, and changes started
// on top of each other.
#include "../product/product_test_support.h"
#include "coro_test.h"

#include "core/async/completer.h"
#include "core/services/key_value_store.h"
#include "features/cart/domain/services/guest_cart_service.h"

#include "porlu/api/json_parse.h"

#include <QTest>

#include <limits>

using namespace porlu::core;
using porlu::api::CartItemResponse;
using porlu::api::Json;
using porlu::features::cart::GuestCartService;
using porlu::features::cart::GuestCartStorageException;
using porlu::test::runTask;
using porlu::test::skus;
using porlu::test::thaiTea;

namespace {

using GuestCartServiceSelection = std::optional<QMap<QString, QString>>;
using Items = QList<CartItemResponse>;

// Written out instead of being taken from the service: the tests seed carts under this key, and if
// the service read another one, those carts would come back empty.
const QString kGuestCartServiceKey = u"guest_cart_items_v1"_qs;

// "Name=Value" gives that selection, "Name=" one with an empty value, "" no selection at all.
GuestCartServiceSelection selectionOf(const QString &text)
{
    // An empty text means that no selection was made, which differs from a selection whose value
    // is empty. "SKU=" gives a map with the entry SKU and an empty text.
    if (text.isEmpty())
        return std::nullopt;
    // The text is cut at the first equals sign: in "Color=Red" it stands at 5, so the name is the
    // first 5 characters and the value starts at 6. The sign has to be there; without it the
    // position is -1 and both halves would be the whole text.
    const qsizetype at = text.indexOf(u'=');
    return QMap<QString, QString>{{text.left(at), text.mid(at + 1)}};
}

// A line as "id|quantity|sku|Name=Value,...", so a table row states a whole cart in one text.
QString describe(const CartItemResponse &item)
{
    QStringList specifications;
    // The specifications are listed in the order in which the line holds them, without sorting, so
    // the expected texts also fix that order.
    for (const auto &[name, value] : item.selectedSpecifications)
        specifications.append(name + u'=' + value);
    // A lone "-" stands for a missing id, quantity or SKU, while an empty SKU shows as nothing
    // between the bars. SKU and specifications go into one arg() call, which fills both places in
    // a single pass, so a percent sign in the SKU is not taken for a placeholder.
    return u"%1|%2|%3|%4"_qs.arg(item.id ? QString::number(*item.id) : u"-"_qs)
        .arg(item.quantity ? QString::number(*item.quantity) : u"-"_qs)
        .arg(item.sku.value_or(u"-"_qs), specifications.join(u','));
}

QStringList describe(const Items &items)
{
    QStringList lines;
    for (const CartItemResponse &item : items)
        lines.append(describe(item));
    return lines;
}

// A stored line in the wire form, keys as given.
QString line(const Json &json)
{
    return QString::fromStdString(porlu::api::dumpJson(json));
}

QString storedList(const QStringList &texts)
{
    // Started as an array on purpose: a default Json is null, and an empty list of texts would
    // then be written as null instead of [].
    Json list = Json::array();
    for (const QString &text : texts)
        list.push_back(text.toStdString());
    return QString::fromStdString(porlu::api::dumpJson(list));
}

QStringList stored(const IKeyValueStore &store)
{
    // The marker text keeps a key that was never written apart from a stored empty list, and shows
    // up plainly in a failed comparison.
    return store.getStringList(kGuestCartServiceKey).value_or(QStringList{u"(nothing stored)"_qs});
}

template<class T>
T finished(QCoro::Task<T> task)
{
    // The task is handed over by move and run to its end here. This helper is for calls that must
    // succeed; a test that expects a failure calls runTask itself and looks at the outcome.
    auto outcome = runTask(std::move(task));
    if (!outcome.ok())
        qFatal("the guest cart failed: %s", qPrintable(outcome.errorText()));
    return std::move(*outcome.value);
}

// A store whose list writes wait until the test lets each one through, so changes can be started on top
// of each other and the order of their writes observed.
class HeldWritesStore final : public IKeyValueStore
{
public:
    // Open to the tests, so a cart can be seeded through it without passing a gate.
    MemoryKeyValueStore inner;
    // The number of list writes standing at their gate right now. More than one would mean that
    // the cart let two changes reach the store together.
    int waitingWrites = 0;
    // Counts the list writes that have passed their gate. It is raised just before the inner store
    // is asked, so it does not say that the value is stored yet.
    int writes = 0;

    void releaseOne()
    {
        // Gates are opened oldest first. At least one write must be waiting, since taking from an
        // empty list is not allowed, so the test checks waitingWrites before it calls this.
        Completer<bool> gate = m_gates.takeFirst();
        // The value passed here only wakes the writer. The result that the cart receives comes
        // from the inner store.
        gate.complete(true);
    }

    bool containsKey(const QString &key) const override { return inner.containsKey(key); }
    QStringList keys() const override { return inner.keys(); }
    std::optional<QString> getString(const QString &key) const override { return inner.getString(key); }
    std::optional<bool> getBool(const QString &key) const override { return inner.getBool(key); }
    std::optional<qint64> getInt(const QString &key) const override { return inner.getInt(key); }
    std::optional<double> getDouble(const QString &key) const override { return inner.getDouble(key); }
    std::optional<QStringList> getStringList(const QString &key) const override { return inner.getStringList(key); }

    // Single values go straight through. A cart change that wrote by anything but setStringList
    // would not be held and would not be counted.
    QCoro::Task<bool> setString(QString key, QString value) override { return inner.setString(key, value); }
    QCoro::Task<bool> setBool(QString key, bool value) override { return inner.setBool(key, value); }
    QCoro::Task<bool> setInt(QString key, qint64 value) override { return inner.setInt(key, value); }
    QCoro::Task<bool> setDouble(QString key, double value) override { return inner.setDouble(key, value); }
    QCoro::Task<bool> setStringList(QString key, QStringList value) override
    {
        // The list keeps a copy of the gate while the coroutine waits on its own. This works
        // because copies of a Completer share one completion: completing the copy in releaseOne()
        // resumes the wait here.
        Completer<bool> gate;
        m_gates.append(gate);
        // Counted before the wait and taken back after it, so the counter is already right when
        // the call first returns to the cart. Key and value are parameters by value because they
        // must still exist when the coroutine resumes.
        ++waitingWrites;
        co_await gate.value();
        --waitingWrites;
        ++writes;
        co_return co_await inner.setStringList(key, value);
    }
    QCoro::Task<bool> remove(QString key) override { return inner.remove(key); }
    QCoro::Task<bool> clear() override { return inner.clear(); }

private:
    // One gate for each list write not yet let through, in the order in which the writes arrived.
    QList<Completer<bool>> m_gates;
};

} // namespace

// The outcome is a column type in a data table further down. The macro specialises a Qt template,
// so it has to stand at global scope, outside the anonymous namespace above.
Q_DECLARE_METATYPE(MemoryKeyValueStore::WriteOutcome)
#include "test_metatypes.h"

class GuestCartServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the SKUs of the listing, the selections added one after another, and the
    // whole cart expected at the end.
    void adding_data()
    {
        QTest::addColumn<QStringList>("productSkus");
        QTest::addColumn<QStringList>("adds");
        QTest::addColumn<QStringList>("lines");
        // Both adds resolve to the SKU Red, so the quantity rises to 2 while the id and the
        // specifications stay the same.
        QTest::newRow("the same selection twice: one line of 2")
            << QStringList{u"Red"_qs, u"Blue"_qs} << QStringList{u"SKU=Red"_qs, u"SKU=Red"_qs}
            << QStringList{u"-418049763|2|Red|SKU=Red"_qs};
        QTest::newRow("another selected value: a second line")
            << QStringList{u"Red"_qs, u"Blue"_qs} << QStringList{u"SKU=Red"_qs, u"SKU=Blue"_qs}
            << QStringList{u"-418049763|1|Red|SKU=Red"_qs, u"-74171464|1|Blue|SKU=Blue"_qs};
        // The id is the same as for "SKU=Red" above: it follows from the product and the SKU text,
        // and the name of the specification has no part in it. The name is kept in the line as it
        // was chosen.
        QTest::newRow("two SKUs chosen by colour") << QStringList{u"Red"_qs, u"Blue"_qs} << QStringList{u"Color=Red"_qs}
                                                   << QStringList{u"-418049763|1|Red|Color=Red"_qs};
        // A listing with one SKU leaves nothing to choose. The line takes that SKU and keeps no
        // specifications, and the next row shows the same line and id when the SKU is named
        // anyway.
        QTest::newRow("one SKU, no selection: that SKU, no specifications")
            << QStringList{u"S"_qs} << QStringList{QString()} << QStringList{u"-435013|1|S|"_qs};
        QTest::newRow("one SKU with a selection: its value, still no specifications")
            << QStringList{u"S"_qs} << QStringList{u"SKU=S"_qs} << QStringList{u"-435013|1|S|"_qs};
        // Without SKUs the product id 14030 becomes the SKU text, so three plain adds meet in one
        // line of 3.
        QTest::newRow("no SKUs: the product id")
            << QStringList() << QStringList{QString(), QString(), QString()} << QStringList{u"-134395772|3|14030|"_qs};
    }
    void adding()
    {
        QFETCH(QStringList, productSkus);
        QFETCH(QStringList, adds);
        QFETCH(QStringList, lines);
        Json skuList = Json::array();
        for (const QString &sku : productSkus)
            skuList.push_back(sku.toStdString());
        const porlu::api::Product product = thaiTea().skus(skuList).record();
        MemoryKeyValueStore store;
        GuestCartService cart(store);
        Items last;
        // Every add is finished before the next begins. Adds that overlap are the matter of
        // changesStartedTogetherAllLand().
        for (const QString &add : adds)
            last = finished(cart.addProduct(product, selectionOf(add)));
        QCOMPARE(describe(last), lines);
        // Read back as well, because the list returned by an add could be right while the stored
        // one is not.
        QCOMPARE(describe(finished(cart.getItems())), lines);
        // One write for each add, also when the add just raises a quantity: three adds of the same
        // product leave three entries in the log.
        QCOMPARE(store.writeLog().size(), adds.size());
    }

    // The ids are fixed numbers because they are stored with the lines. A different calculation
    // would give a product added again another id than the one its stored line already carries.
    void guestIds_data()
    {
        QTest::addColumn<qint64>("productId");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<qint64>("id");
        // The absolute value of this number does not fit into 64 bits, so an id calculation that
        // simply negates the product id would overflow on it.
        constexpr qint64 smallest = std::numeric_limits<qint64>::min();
        // No selection and no SKUs, so the SKU text is "5", the product id in digits. Later tests
        // use -208 as the id of this product.
        QTest::newRow("product 5, SKU text 5") << qint64(5) << QString() << qint64(-208);
        // The id is bounded: 536870911 is 2^29 - 1, and no id in this table lies below its
        // negative. With an empty SKU text, the products 1000000000 and 536870912 and the most
        // negative one all end at that bound, so ids out there are not distinct.
        QTest::newRow("empty SKU text, product 1000000000") << qint64(1000000000) << u"SKU="_qs << qint64(-536870911);
        // A guest id stays below zero even for product 0, which gets -1 and not 0.
        QTest::newRow("empty SKU text, product 0") << qint64(0) << u"SKU="_qs << qint64(-1);
        QTest::newRow("empty SKU text, product 536870912") << qint64(536870912) << u"SKU="_qs << qint64(-536870911);
        // A negative product id with an empty SKU text is kept as it is: -7 stays -7 and does not
        // turn positive.
        QTest::newRow("empty SKU text, negative product") << qint64(-7) << u"SKU="_qs << qint64(-7);
        QTest::newRow("negative product, its own SKU text") << qint64(-5) << QString() << qint64(-536867555);
        QTest::newRow("most negative product, its own SKU text") << smallest << QString() << qint64(-230853334);
        QTest::newRow("most negative product, empty SKU text") << smallest << u"SKU="_qs << qint64(-536870911);
        QTest::newRow("largest product, its own SKU text")
            << std::numeric_limits<qint64>::max() << QString() << qint64(-246285763);
        // This character takes two UTF-16 units, so the row fixes how such a text enters the id.
        // Calculating over code points or over UTF-8 bytes would be a different calculation.
        QTest::newRow("a SKU beyond the basic plane") << qint64(14031) << u"SKU=😀"_qs << qint64(-15256690);
    }
    void guestIds()
    {
        QFETCH(qint64, productId);
        QFETCH(QString, selection);
        QFETCH(qint64, id);
        MemoryKeyValueStore store;
        GuestCartService cart(store);
        const Items items = finished(cart.addProduct(thaiTea(productId).record(), selectionOf(selection)));
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().id, std::optional<qint64>(id));
        // The same product and SKU give the same id in another run.
        MemoryKeyValueStore other;
        // A new service over its own empty store: an id that came from a counter or from lines
        // already stored could not be relied on to repeat here.
        GuestCartService again(other);
        QCOMPARE(finished(again.addProduct(thaiTea(productId).record(), selectionOf(selection))).first().id,
                 std::optional<qint64>(id));
    }

    // The three states of the negative stock setting, not given, false and true, are tried with a
    // stock of 0. Only true makes the line available then; the setting left out counts like false.
    void aNewLineFromTheProduct_data()
    {
        QTest::addColumn<qint64>("stock");
        QTest::addColumn<Json>("allowNegativeStock");
        QTest::addColumn<bool>("available");
        QTest::newRow("in stock") << qint64(5) << Json() << true;
        QTest::newRow("out of stock: still added, marked") << qint64(0) << Json() << false;
        QTest::newRow("out of stock, negative stock refused") << qint64(0) << Json(false) << false;
        QTest::newRow("out of stock, negative stock allowed") << qint64(0) << Json(true) << true;
    }
    void aNewLineFromTheProduct()
    {
        QFETCH(qint64, stock);
        QFETCH(Json, allowNegativeStock);
        QFETCH(bool, available);
        const porlu::api::Product product = thaiTea()
                                                .stock(stock)
                                                .with("allowNegativeStock", allowNegativeStock)
                                                .priceUsdt(19.99)
                                                .images({"https://img/1.webp", "https://img/2.webp"})
                                                .record();
        MemoryKeyValueStore store;
        GuestCartService cart(store);
        // The list returned here is a temporary, so its first line is copied. A reference to it
        // would dangle after this statement.
        const CartItemResponse added = finished(cart.addProduct(product, std::nullopt)).first();
        QCOMPARE(added.isInStock, std::optional<bool>(available));
        QCOMPARE(added.canPurchase, std::optional<bool>(available));
        // An available line has no stock status at all, instead of a status that says it is in
        // stock.
        QCOMPARE(added.stockStatus, available ? std::optional<QString>() : std::optional<QString>(u"out_of_stock"_qs));
        // What is stored keeps the marks; the stock status is not stored.
        const CartItemResponse read = finished(cart.getItems()).first();
        QCOMPARE(read.isInStock, std::optional<bool>(available));
        QCOMPARE(read.canPurchase, std::optional<bool>(available));
        // The status was set on the line returned by the add and is missing after a read. Whoever
        // needs it after a restart has to go by the two marks instead.
        QCOMPARE(read.stockStatus, std::optional<QString>());
        QCOMPARE(read.availableStock, std::optional<qint64>(stock));
        QCOMPARE(read.productId, std::optional<qint64>(14030));
        QCOMPARE(read.productTitle, std::optional<QString>(u"泰式奶茶 Thai tea"_qs));
        QCOMPARE(read.productDescription, std::optional<QString>(u"d"_qs));
        // Of the two images the line keeps the first.
        QCOMPARE(read.productImage, std::optional<QString>(u"https://img/1.webp"_qs));
        // With a quantity of 1 the unit price, the subtotal and the total are all 19.99. The
        // listing's USDT price is used, so the currency below is USDT.
        QCOMPARE(read.unitPrice, std::optional<porlu::api::Number>(19.99));
        QCOMPARE(read.subtotal, std::optional<porlu::api::Number>(19.99));
        QCOMPARE(read.totalPrice, std::optional<porlu::api::Number>(19.99));
        QCOMPARE(read.currency, std::optional<QString>(u"USDT"_qs));
        QCOMPARE(read.sellerId, std::optional<qint64>(1002));
        QVERIFY(read.shippingAddressOptions.isEmpty());
        // These fields exist on a cart line but are not among the stored keys, so a guest line
        // reads back without them.
        QVERIFY(!read.storeId && !read.settlementCurrency && !read.settlementSubtotal);
    }

    void aProductWithoutUsdtPriceOrImages()
    {
        MemoryKeyValueStore store;
        GuestCartService cart(store);
        const CartItemResponse added = finished(cart.addProduct(thaiTea().record(), std::nullopt)).first();
        // The price as given, in its own currency (12.5 TWD), and an empty image text.
        QCOMPARE(added.unitPrice, std::optional<porlu::api::Number>(12.5));
        QCOMPARE(added.currency, std::optional<QString>(u"TWD"_qs));
        // The image is present and empty, not missing: the optional holds a value, and that value
        // is an empty text.
        QCOMPARE(added.productImage, std::optional<QString>(QString()));
    }

    // A line keeps the listing's price in the listing's currency: its USDT price when it has one, else its
    // price named in its own currency, never a TWD amount named USDT.
    void aLineKeepsTheListingsCurrency_data()
    {
        QTest::addColumn<Json>("priceUsdt");
        QTest::addColumn<Json>("currency");
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<QString>("lineCurrency");
        QTest::newRow("a TWD price") << Json() << Json("TWD") << 12.5 << u"TWD"_qs;
        QTest::newRow("a THB price") << Json() << Json("THB") << 12.5 << u"THB"_qs;
        // The USDT price goes before the listing's own: the line costs 0.4 USDT, and the 12.5 TWD
        // do not appear in it.
        QTest::newRow("a USDT price beside a TWD one") << Json(0.4) << Json("TWD") << 0.4 << u"USDT"_qs;
        QTest::newRow("a USDT listing") << Json() << Json("USDT") << 12.5 << u"USDT"_qs;
        // A listing that names no currency counts as USDT, with its price of 12.5 taken over as it
        // is.
        QTest::newRow("no currency") << Json() << Json() << 12.5 << u"USDT"_qs;
    }
    void aLineKeepsTheListingsCurrency()
    {
        QFETCH(Json, priceUsdt);
        QFETCH(Json, currency);
        QFETCH(double, unitPrice);
        QFETCH(QString, lineCurrency);
        MemoryKeyValueStore store;
        GuestCartService cart(store);
        finished(cart.addProduct(thaiTea().priceUsdt(priceUsdt).currency(currency).record(), std::nullopt));
        // Also as read back from the store, and after a change of quantity.
        const CartItemResponse read = finished(cart.getItems()).first();
        // The price is read through the optional directly, so this line also relies on a price
        // having been stored.
        QCOMPARE(read.unitPrice->toDouble(), unitPrice);
        QCOMPARE(read.currency, std::optional<QString>(lineCurrency));
        // The id comes from the line just read, so the update goes the way a caller would. A
        // change of quantity recalculates amounts and must not fall back to the default currency
        // on the way.
        const CartItemResponse changed = finished(cart.updateQuantity(*read.id, 3)).first();
        QCOMPARE(changed.currency, std::optional<QString>(lineCurrency));
    }

    // A listing priced only in a currency outside the known ones is refused, the cart as it was: its line could
    // name the price in no currency (the record's fallback name, "unknown_default_open_api", is no currency).
    // With a USDT price beside it the line takes that.
    void aListingInAnUnknownCurrencyIsRefused()
    {
        MemoryKeyValueStore store;
        GuestCartService cart(store);
        // The cart starts with a line in it, so "as it was" below compares real content and not
        // two empty stores.
        finished(cart.addProduct(thaiTea(14040).currency(Json("TWD")).record(), std::nullopt));
        const QStringList before = stored(store);
        // The record's fallback value: a currency its vocabulary has no name for.
        porlu::api::Product unknown = thaiTea(14041).record();
        // The currency is replaced on the finished record. The two checks that follow confirm what
        // the case needs: the enum starts out at its fallback value, and there is no USDT price
        // that would make the listing acceptable.
        unknown.currency = porlu::api::ProductCurrencyEnum();
        QCOMPARE(unknown.currency->value(), porlu::api::ProductCurrencyEnum::unknown_default_open_api);
        QVERIFY(!unknown.priceUsdt);
        // Run without finished(), which would end the program on the failure expected here.
        auto outcome = runTask(cart.addProduct(unknown, std::nullopt));
        QVERIFY(!outcome.ok());
        bool refused = false;
        try {
            // The stored exception is thrown again so that its type can be caught. Any other type
            // ends in the empty handler and leaves the flag false, so the test fails at the check
            // instead of letting an exception escape from the slot.
            std::rethrow_exception(outcome.error);
        } catch (const GuestCartUnknownCurrency &) {
            refused = true;
        } catch (...) {
        }
        QVERIFY(refused);
        // The refusal leaves the stored texts exactly as they were, character for character.
        QCOMPARE(stored(store), before);
        QVERIFY(!before.join(u'\n').contains(u"unknown_default_open_api"_qs));
        porlu::api::Product withUsdtPrice = thaiTea(14042).priceUsdt(Json(0.4)).record();
        withUsdtPrice.currency = porlu::api::ProductCurrencyEnum();
        // The same fallback currency no longer matters once a USDT price is there. A new line is
        // appended, so the priced one is the last of the two.
        const CartItemResponse priced = finished(cart.addProduct(withUsdtPrice, std::nullopt)).last();
        QCOMPARE(priced.currency, std::optional<QString>(u"USDT"_qs));
        QVERIFY(!stored(store).join(u'\n').contains(u"unknown_default_open_api"_qs));
    }

    // A line kept in the listing's own currency takes the listing's USDT price: when the server names it, and
    // when the product is added again with one. Lines in USDT and other products stay as they were.
    void aLineInAnotherCurrencyTakesTheUsdtPrice()
    {
        MemoryKeyValueStore store;
        GuestCartService cart(store);
        // Two lines in TWD and one in USDT, so the server's prices below meet a line to convert, a
        // line without a price and a line that is already in USDT.
        finished(cart.addProduct(thaiTea(14030).currency(Json("TWD")).record(), std::nullopt));
        finished(cart.addProduct(thaiTea(14031).currency(Json("TWD")).record(), std::nullopt));
        finished(cart.addProduct(thaiTea(14032).priceUsdt(Json(0.4)).record(), std::nullopt));
        Items items = finished(cart.getItems());
        // These are the products whose USDT price is still wanted, in the order of their lines.
        // 14032 is not among them.
        QCOMPARE(GuestCartService::productsPricedOutsideUsdt(items), (QList<qint64>{14030, 14031}));
        // Raised to 3 so that the conversion has to recalculate the amounts and cannot just
        // replace the unit price.
        finished(cart.updateQuantity(*items.at(0).id, 3));

        // Taken after the four changes above, so the checks further down count the price updates
        // alone.
        const qsizetype writes = store.writeLog().size();
        // The map holds prices for 14030 and 14032 but none for 14031. All of it goes into the
        // store in one write.
        items = finished(cart.applyUsdtPrices({{14030, porlu::api::Number(0.39)}, {14032, porlu::api::Number(9)}}));
        QCOMPARE(store.writeLog().size(), writes + 1);
        QVERIFY(items == finished(cart.getItems()));
        QCOMPARE(items.at(0).currency, std::optional<QString>(u"USDT"_qs));
        QCOMPARE(items.at(0).unitPrice->toDouble(), 0.39);
        // The new unit price times the quantity: 0.39 × 3 = 1.17. The earlier amount in TWD is
        // gone.
        QCOMPARE(items.at(0).subtotal->toDouble(), 1.17);
        QCOMPARE(items.at(0).totalPrice->toDouble(), 1.17);
        QCOMPARE(items.at(1).currency, std::optional<QString>(u"TWD"_qs));
        // The price of 9 offered for 14032 is ignored, because a line already in USDT keeps the
        // price it was added with.
        QCOMPARE(items.at(2).unitPrice->toDouble(), 0.4);
        QCOMPARE(GuestCartService::productsPricedOutsideUsdt(items), QList<qint64>{14031});
        // Nothing to change writes nothing.
        finished(cart.applyUsdtPrices({{14099, porlu::api::Number(1)}}));
        QCOMPARE(store.writeLog().size(), writes + 1);

        // Adding 14031 again finds its line, although that was stored in TWD. The quantity becomes
        // 2 and the line turns to USDT at 0.5, which gives 0.5 × 2 = 1.0.
        items =
            finished(cart.addProduct(thaiTea(14031).currency(Json("TWD")).priceUsdt(Json(0.5)).record(), std::nullopt));
        QCOMPARE(items.at(1).quantity, std::optional<qint64>(2));
        QCOMPARE(items.at(1).currency, std::optional<QString>(u"USDT"_qs));
        QCOMPARE(items.at(1).subtotal->toDouble(), 1.0);
        QVERIFY(GuestCartService::productsPricedOutsideUsdt(items).isEmpty());
    }

    // Each row names an operation and the number of writes it may cause. An id or a quantity that
    // the operation does not use is given as 0.
    void changing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<qint64>("itemId");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("writes");
        const QStringList both{u"-1|2|A|"_qs, u"-2|1|B|"_qs};
        QTest::newRow("quantity 5") << u"update"_qs << qint64(-2) << qint64(5)
                                    << QStringList{u"-1|2|A|"_qs, u"-2|5|B|"_qs} << 1;
        // An update does not remove a line: 0 and negative quantities are raised to 1. Taking a
        // line out is left to the remove operations.
        QTest::newRow("quantity 0 becomes 1")
            << u"update"_qs << qint64(-1) << qint64(0) << QStringList{u"-1|1|A|"_qs, u"-2|1|B|"_qs} << 1;
        QTest::newRow("quantity -4 becomes 1")
            << u"update"_qs << qint64(-1) << qint64(-4) << QStringList{u"-1|1|A|"_qs, u"-2|1|B|"_qs} << 1;
        // The update stops before the store when no line has the id. Compare the removal of an
        // unknown id two rows on, which does write the unchanged cart back.
        QTest::newRow("an unknown id writes nothing") << u"update"_qs << qint64(-9) << qint64(3) << both << 0;
        QTest::newRow("remove one") << u"remove"_qs << qint64(-1) << qint64(0) << QStringList{u"-2|1|B|"_qs} << 1;
        QTest::newRow("remove an unknown id: written back") << u"remove"_qs << qint64(-9) << qint64(0) << both << 1;
        QTest::newRow("remove a set") << u"removeSet"_qs << qint64(0) << qint64(0) << QStringList() << 1;
        QTest::newRow("remove an empty set: written back") << u"removeNone"_qs << qint64(0) << qint64(0) << both << 1;
    }
    void changing()
    {
        QFETCH(QString, operation);
        QFETCH(qint64, itemId);
        QFETCH(qint64, quantity);
        QFETCH(QStringList, lines);
        QFETCH(int, writes);
        const QStringList texts{
            line({{"id", -1}, {"productId", 7}, {"quantity", 2}, {"unitPrice", 2.5}, {"sku", "A"}}),
            line({{"id", -2}, {"productId", 8}, {"quantity", 1}, {"unitPrice", 3}, {"sku", "B"}}),
        };
        // Seeded through the constructor, so the write log starts empty and counts just the
        // operation under test.
        MemoryKeyValueStore store({{kGuestCartServiceKey, storedList(texts)}});
        GuestCartService cart(store);
        Items result;
        if (operation == u"update")
            result = finished(cart.updateQuantity(itemId, quantity));
        else if (operation == u"remove")
            result = finished(cart.removeItem(itemId));
        else if (operation == u"removeSet")
            result = finished(cart.removeItems({-1, -2, -9}));
        else
            result = finished(cart.removeItems({}));
        QCOMPARE(describe(result), lines);
        QCOMPARE(describe(finished(cart.getItems())), lines);
        QCOMPARE(store.writeLog().size(), writes);
        // The raw texts are compared only where nothing was written. A write stores the lines
        // again with their full set of keys, so the short texts seeded here would no longer match.
        if (writes == 0)
            QCOMPARE(stored(store), texts);
    }

    void aChangedQuantityRepricesTheLine()
    {
        // The first line has a stored subtotal of 0.1 that must be replaced, and the second has no
        // price at all.
        MemoryKeyValueStore store(
            {{kGuestCartServiceKey,
              storedList({line({{"id", -1}, {"quantity", 1}, {"unitPrice", 0.1}, {"subtotal", 0.1}}),
                          line({{"id", -2}, {"quantity", 1}})})}});
        GuestCartService cart(store);
        const Items items = finished(cart.updateQuantity(-1, 3));
        // Exact: 0.1 × 3 is 0.3, not 0.30000000000000004.
        QCOMPARE(items.first().subtotal->toDouble(), 0.3);
        QCOMPARE(items.first().totalPrice->toDouble(), 0.3);
        // A missing price reads as 0, so the amount is 0 × 2 = 0 and the change succeeds instead
        // of failing on the gap. The lines keep their order, so -2 is still the last.
        const CartItemResponse unpriced = finished(cart.updateQuantity(-2, 2)).last();
        QCOMPARE(unpriced.unitPrice, std::optional<porlu::api::Number>(0));
        QCOMPARE(unpriced.subtotal, std::optional<porlu::api::Number>(0));
    }

    void itemCount_data()
    {
        // The optional separates a key that is missing from one that holds an unusable text. Both
        // must count as 0, but they reach the service differently.
        QTest::addColumn<std::optional<QString>>("storedValue");
        QTest::addColumn<int>("count");
        QTest::newRow("nothing stored") << std::optional<QString>() << 0;
        QTest::newRow("an empty list") << std::optional<QString>(u"[]"_qs) << 0;
        // The count is a sum of quantities and not of lines: 2 + 1 + 3 = 6.
        QTest::newRow("quantities 2, none and 3") << std::optional<QString>(
            storedList({line({{"id", -1}, {"quantity", 2}}), line({{"id", -2}}), line({{"id", -3}, {"quantity", 3}})}))
                                                  << 6; // a line stored without a quantity reads back as 1
        QTest::newRow("a stored null quantity counts as 1")
            << std::optional<QString>(storedList({line({{"id", -1}, {"quantity", nullptr}})})) << 1;
        // A stored value that is valid JSON but no list counts as an empty cart, the same as a
        // text that is no JSON. Neither makes the count fail.
        QTest::newRow("not a list of texts") << std::optional<QString>(u"{\"id\":-1}"_qs) << 0;
        QTest::newRow("not JSON at all") << std::optional<QString>(u"guest cart"_qs) << 0;
        // Twice 9223372036854775807 does not fit into 64 bits, and neither quantity fits into an
        // int. The result has to stop at the largest int and must not wrap to a small or negative
        // count.
        QTest::newRow("quantities beyond any count") << std::optional<QString>(
            storedList({line({{"id", -1}, {"quantity", std::numeric_limits<qint64>::max()}}),
                        line({{"id", -2}, {"quantity", std::numeric_limits<qint64>::max()}})}))
                                                     << std::numeric_limits<int>::max();
    }
    void itemCount()
    {
        QFETCH(std::optional<QString>, storedValue);
        QFETCH(int, count);
        QHash<QString, QString> values;
        if (storedValue)
            values.insert(kGuestCartServiceKey, *storedValue);
        MemoryKeyValueStore store(values);
        GuestCartService cart(store);
        QCOMPARE(finished(cart.getItemCount()), count);
        // Counting leaves the store alone, also when what it finds there is damaged.
        QVERIFY(store.writeLog().isEmpty());
    }

    void aWriteThatIsNotKeptFailsTheChange_data()
    {
        QTest::addColumn<MemoryKeyValueStore::WriteOutcome>("outcome");
        QTest::addColumn<QString>("operation");
        const auto refused = MemoryKeyValueStore::WriteOutcome::Refused;
        const auto throws = MemoryKeyValueStore::WriteOutcome::Throws;
        // Four operations with two ways to fail give eight rows. "removeNone" belongs here because
        // removing an empty set still writes, and so can still fail.
        for (const QString &operation : {u"add"_qs, u"update"_qs, u"remove"_qs, u"removeNone"_qs}) {
            QTest::addRow("refused %s", qPrintable(operation)) << refused << operation;
            QTest::addRow("throwing %s", qPrintable(operation)) << throws << operation;
        }
    }
    void aWriteThatIsNotKeptFailsTheChange()
    {
        QFETCH(MemoryKeyValueStore::WriteOutcome, outcome);
        QFETCH(QString, operation);
        const QStringList texts{line({{"id", -1}, {"productId", 14030}, {"quantity", 2}, {"sku", "14030"}})};
        MemoryKeyValueStore store({{kGuestCartServiceKey, storedList(texts)}});
        // The outcome is tied to the cart's key.
        store.setWriteOutcome(outcome, kGuestCartServiceKey);
        GuestCartService cart(store);
        porlu::test::TaskOutcome<Items> result;
        if (operation == u"add")
            result = runTask(cart.addProduct(thaiTea().record(), std::nullopt));
        else if (operation == u"update")
            result = runTask(cart.updateQuantity(-1, 5));
        else if (operation == u"remove")
            result = runTask(cart.removeItem(-1));
        else
            result = runTask(cart.removeItems({}));
        // Asked separately from the failure, so a change that hangs shows up as unfinished.
        QVERIFY(result.finished);
        QVERIFY(result.failed());
        // A store that answers false is turned into the cart's own exception, because a caller
        // could otherwise take the change for kept. An exception from the store itself arrives
        // with its text unchanged.
        if (outcome == MemoryKeyValueStore::WriteOutcome::Refused)
            QVERIFY(result.failedWith<GuestCartStorageException>());
        else
            QCOMPARE(result.errorText(), u"preference store failure"_qs);
        // One attempt is logged, so the cart does not try a failed write again by itself.
        QCOMPARE(store.writeLog(), QStringList{kGuestCartServiceKey});
        QCOMPARE(stored(store), texts);
        // The next change runs: a failed one does not block the queue.
        store.setWriteOutcome(MemoryKeyValueStore::WriteOutcome::Kept);
        // The update starts from what is stored and sets 4. Nothing of the failed change, such as
        // its quantity of 5, is left behind in the service.
        QCOMPARE(describe(finished(cart.updateQuantity(-1, 4))), QStringList{u"-1|4|14030|"_qs});
    }

    void storedTextsAsAnotherReaderSeesThem()
    {
        MemoryKeyValueStore store;
        GuestCartService cart(store);
        // The price is the integer 12, so the stored text can show whether an integer survives the
        // calculation. The second product has a decimal price and a chosen SKU.
        finished(cart.addProduct(thaiTea(5).priceUsdt(12).record(), std::nullopt));
        finished(cart.addProduct(thaiTea(6).priceUsdt(2.5).skus({"A", "B"}).record(), selectionOf(u"SKU=B"_qs)));
        // -208 is the id of product 5 with the SKU text "5", as the table of guest ids gives it.
        finished(cart.updateQuantity(-208, 2));
        const QStringList texts = stored(store);
        QCOMPARE(texts.size(), 2);
        const std::vector<std::string> keys{"id",
                                            "productId",
                                            "productTitle",
                                            "productDescription",
                                            "productImage",
                                            "quantity",
                                            "unitPrice",
                                            "currency",
                                            "subtotal",
                                            "totalPrice",
                                            "sellerId",
                                            "selectedSpecifications",
                                            "sku",
                                            "availableStock",
                                            "isInStock",
                                            "canPurchase",
                                            "purchaseRestrictionReason"};
        for (const QString &text : texts) {
            // Parsed into the ordered JSON type, since the usual one sorts its keys and would hide
            // the order in which they were written.
            const Json json = nlohmann::ordered_json::parse(text.toStdString());
            std::vector<std::string> seen;
            for (const auto &[key, value] : json.items())
                seen.push_back(key);
            // Compared as a sequence, so an added, missing or moved key fails here.
            QCOMPARE(seen, keys);
            // The key is written with null when there is no restriction, and is not left out.
            QVERIFY(json["purchaseRestrictionReason"].is_null());
            QVERIFY(json["id"].is_number_integer() && json["productId"].is_number_integer());
            QVERIFY(json["quantity"].is_number_integer() && json["availableStock"].is_number_integer());
            QVERIFY(json["isInStock"].is_boolean() && json["canPurchase"].is_boolean());
        }
        // Integers stay integers, decimals decimals, and 2.5 × 2 keeps its decimal point.
        QVERIFY2(texts[0].contains(u"\"id\":-208,\"productId\":5,"_qs), qPrintable(texts[0]));
        // The line was updated to 2, so its amounts are 12 × 2 = 24. The comma after each number
        // is part of the text looked for, so 12.0 or 24.0 would not match.
        QVERIFY2(texts[0].contains(u"\"quantity\":2,\"unitPrice\":12,\"currency\":\"USDT\",\"subtotal\":24,"
                                   u"\"totalPrice\":24,\"sellerId\":1002,\"selectedSpecifications\":{},"_qs),
                 qPrintable(texts[0]));
        QVERIFY2(texts[1].contains(u"\"unitPrice\":2.5,"_qs), qPrintable(texts[1]));
        QVERIFY2(texts[1].contains(u"\"selectedSpecifications\":{\"SKU\":\"B\"},\"sku\":\"B\","_qs),
                 qPrintable(texts[1]));

        // A line stored with few keys is written back whole, with nulls.
        MemoryKeyValueStore sparse({{kGuestCartServiceKey, storedList({line({{"id", -3}})})}});
        GuestCartService sparseCart(sparse);
        // Any change writes the whole cart, so updating this line fills in its missing keys.
        // Quantity, price, currency, amounts and specifications have defaults and are written as
        // such; the others become null.
        finished(sparseCart.updateQuantity(-3, 2));
        QCOMPARE(stored(sparse),
                 QStringList{u"{\"id\":-3,\"productId\":null,\"productTitle\":null,\"productDescription\":null,"
                             u"\"productImage\":null,\"quantity\":2,\"unitPrice\":0,\"currency\":\"USDT\","
                             u"\"subtotal\":0,\"totalPrice\":0,\"sellerId\":null,\"selectedSpecifications\":{},"
                             u"\"sku\":null,\"availableStock\":null,\"isInStock\":null,\"canPurchase\":null,"
                             u"\"purchaseRestrictionReason\":null}"_qs});
    }

    void damagedStoredTexts_data()
    {
        QTest::addColumn<QString>("damaged");
        QTest::addColumn<QStringList>("lines"); // what reads back, around the good lines -1 and -2
        // What is left when the damaged line in the middle is dropped. Its neighbours stay, so one
        // bad line does not cost the guest the rest of the cart.
        const QStringList dropped{u"-1|1|A|"_qs, u"-2|3|B|"_qs};
        QTest::newRow("not JSON") << u"{\"id\":-5,"_qs << dropped;
        QTest::newRow("an array") << u"[1,2,3]"_qs << dropped;
        QTest::newRow("a text") << u"\"line\""_qs << dropped;
        // 2.0 is a whole number in value but a decimal in JSON. A quantity must be stored as an
        // integer, so the line is dropped and not rounded.
        QTest::newRow("a decimal quantity") << line({{"id", -5}, {"quantity", 2.0}}) << dropped;
        QTest::newRow("a text price") << line({{"id", -5}, {"unitPrice", "12"}}) << dropped;
        QTest::newRow("a text id") << line({{"id", "-5"}}) << dropped;
        QTest::newRow("a boolean as stock") << line({{"id", -5}, {"availableStock", true}}) << dropped;
        QTest::newRow("a number as title") << line({{"id", -5}, {"productTitle", 5}}) << dropped;
        QTest::newRow("a text as a mark") << line({{"id", -5}, {"isInStock", "true"}}) << dropped;
        // This is 2^64 - 1, which fits an unsigned 64-bit number but not the signed id. Converted
        // without a check it would turn into -1 and clash with the good line of that id.
        QTest::newRow("an id beyond 64 bits") << u"{\"id\":18446744073709551615}"_qs << dropped;
        // The key "x" is unknown and would be ignored like the ones in the last row, so what drops
        // this line is the depth of its 300 arrays.
        QTest::newRow("nested too deep") << u"{\"id\":-5,\"x\":"_qs + QString(300, u'[') + QString(300, u']') + u'}'
                                         << dropped;
        // Specifications are read more leniently than the other fields: numbers and null become
        // texts, and the stored order is kept. The missing quantity reads as 1 and the missing SKU
        // stays missing.
        QTest::newRow("specifications holding a number and a null")
            << line({{"id", -5}, {"selectedSpecifications", {{"Size", 42}, {"Color", nullptr}, {"Weight", 1.5}}}})
            << QStringList{u"-1|1|A|"_qs, u"-5|1|-|Size=42,Color=null,Weight=1.5"_qs, u"-2|3|B|"_qs};
        // A value of the wrong shape costs the line its specifications but not its place in the
        // cart.
        QTest::newRow("specifications that are not an object")
            << line({{"id", -5}, {"selectedSpecifications", Json::array({"Red"})}})
            << QStringList{u"-1|1|A|"_qs, u"-5|1|-|"_qs, u"-2|3|B|"_qs};
        // Given as raw text because no double can hold 1e400; the largest is about 1.8e308.
        QTest::newRow("a price beyond any double") << u"{\"id\":-5,\"unitPrice\":1e400}"_qs << dropped;
        QTest::newRow("unknown keys are ignored") << line({{"id", -5}, {"storeId", 9}, {"note", "x"}})
                                                  << QStringList{u"-1|1|A|"_qs, u"-5|1|-|"_qs, u"-2|3|B|"_qs};
    }
    void damagedStoredTexts()
    {
        QFETCH(QString, damaged);
        QFETCH(QStringList, lines);
        // The damaged text stands between two good ones, so the reader has to carry on after it,
        // and the order of what remains can be checked.
        const QStringList texts{line({{"id", -1}, {"quantity", 1}, {"sku", "A"}}), damaged,
                                line({{"id", -2}, {"quantity", 3}, {"sku", "B"}})};
        MemoryKeyValueStore store({{kGuestCartServiceKey, storedList(texts)}});
        GuestCartService cart(store);
        QCOMPARE(describe(finished(cart.getItems())), lines);
        // Skipped on every read, and gone at the next write.
        QCOMPARE(describe(finished(cart.getItems())), lines);
        QCOMPARE(stored(store), texts);
        // Removing nothing still writes the cart back, which makes it the smallest change that
        // clears out unreadable lines.
        finished(cart.removeItems({}));
        QCOMPARE(stored(store).size(), lines.size());
        // This holds for the rows that keep the line too: it is written back with its full set of
        // keys, so its old text is gone while the line remains.
        QVERIFY(!stored(store).contains(damaged));
        QCOMPARE(describe(finished(cart.getItems())), lines);
    }

    void defaultsOfALineStoredWithout()
    {
        MemoryKeyValueStore store(
            {{kGuestCartServiceKey, storedList({line({{"id", -1}, {"unitPrice", 2.5}, {"quantity", 4}}),
                                                line({{"id", -2},
                                                      {"quantity", nullptr},
                                                      {"unitPrice", nullptr},
                                                      {"currency", nullptr},
                                                      {"selectedSpecifications", nullptr}})})}});
        GuestCartService cart(store);
        const Items items = finished(cart.getItems());
        QCOMPARE(items.size(), 2);
        // The stored line has no amounts, so they are worked out while reading: 2.5 × 4 = 10.0.
        QCOMPARE(items[0].subtotal, std::optional<porlu::api::Number>(10.0));
        QCOMPARE(items[0].totalPrice, std::optional<porlu::api::Number>(10.0));
        // A decimal price keeps its amounts decimal even when the result is a whole number.
        QVERIFY(!items[0].subtotal->isInteger());
        // A key stored as null is treated like a missing one, so the defaults apply to both: 1, 0,
        // USDT and no specifications.
        QCOMPARE(items[1].quantity, std::optional<qint64>(1));
        QCOMPARE(items[1].unitPrice, std::optional<porlu::api::Number>(0));
        QCOMPARE(items[1].currency, std::optional<QString>(u"USDT"_qs));
        QVERIFY(items[1].selectedSpecifications.isEmpty());
        // These fields have no default. They stay empty, so a reader can tell "not known" from a
        // real value.
        QVERIFY(!items[1].productId && !items[1].sku && !items[1].isInStock);
    }

    void aStoredListOfAnotherShapeReadsAsEmpty()
    {
        MemoryKeyValueStore store({{kGuestCartServiceKey, u"{\"items\":[]}"_qs}});
        GuestCartService cart(store);
        QVERIFY(finished(cart.getItems()).isEmpty());
        // The unusable value does not block the cart: the first add replaces it with a proper list
        // of one line.
        QCOMPARE(finished(cart.addProduct(thaiTea(5).record(), std::nullopt)).size(), 1);
        QCOMPARE(describe(finished(cart.getItems())), QStringList{u"-208|1|5|"_qs});
    }

    void aRestartSeesTheSameCart()
    {
        MemoryKeyValueStore store;
        {
            GuestCartService before(store);
            finished(before.addProduct(thaiTea(5).record(), std::nullopt));
            finished(before.addProduct(thaiTea(5).record(), std::nullopt));
            finished(before.addProduct(thaiTea(6).record(), std::nullopt));
        }
        GuestCartService after(store);
        // Two adds of product 5 and one of product 6 make 3 units in two lines.
        QCOMPARE(finished(after.getItemCount()), 3);
        QCOMPARE(describe(finished(after.getItems())), (QStringList{u"-208|2|5|"_qs, u"-240|1|6|"_qs}));
        // A second service works on the same store while the first is still alive. The read
        // through the first one must see the removal, so a service may not answer from a copy of
        // the cart kept since its last read.
        GuestCartService alongside(store);
        finished(alongside.removeItem(-208));
        QCOMPARE(describe(finished(after.getItems())), QStringList{u"-240|1|6|"_qs});
    }

    void changesStartedTogetherAllLand()
    {
        HeldWritesStore store;
        // Seeded through the inner store. Written through the outer one, this call would wait at a
        // gate that nobody opens.
        runTask(store.inner.setStringList(kGuestCartServiceKey, {line({{"id", -1}, {"quantity", 1}, {"sku", "X"}})}));
        GuestCartService cart(store);
        // The tasks begin to run as soon as they are called, without being awaited. None is
        // finished when the next one starts, which is the overlap the test is after.
        QCoro::Task<Items> first = cart.addProduct(thaiTea(5).record(), std::nullopt);
        QCoro::Task<Items> second = cart.updateQuantity(-1, 4);
        QCoro::Task<Items> third = cart.addProduct(thaiTea(6).record(), std::nullopt);
        // One change at the store at a time; the others wait their turn inside the cart.
        QCOMPARE(store.waitingWrites, 1);
        // Reads answer meanwhile, from what is stored.
        QCOMPARE(finished(cart.getItemCount()), 1);
        for (int released = 1; released <= 3; ++released) {
            // Waits for the next change to arrive at its gate before opening it. The one before
            // must first finish and hand on its turn, which may take a pass of the event loop.
            QTRY_COMPARE(store.waitingWrites, 1);
            store.releaseOne();
            // The count has to rise by one with each release. It does not yet prove that the last
            // write is stored, so the third task is run to its end below before the cart is
            // compared.
            QTRY_COMPARE(store.writes, released);
        }
        const auto lastOutcome = runTask(std::move(third));
        QVERIFY(lastOutcome.ok());
        // Every change is there because each was worked out from the result of the one before it.
        // Had all three started from the seeded cart, the last write would have dropped the first
        // add and the new quantity.
        const QStringList all{u"-1|4|X|"_qs, u"-208|1|5|"_qs, u"-240|1|6|"_qs};
        QCOMPARE(describe(*lastOutcome.value), all);
        QCOMPARE(describe(finished(cart.getItems())), all);
        // The earlier tasks are awaited as well, so that an error in one of them is seen even
        // though the cart looks right.
        QVERIFY(runTask(std::move(first)).ok());
        QVERIFY(runTask(std::move(second)).ok());
    }
};

QTEST_MAIN(GuestCartServiceTest)
#include "tst_guest_cart_service.moc"
