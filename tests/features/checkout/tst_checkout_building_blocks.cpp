// The checkout's shared building blocks: line keys, failure texts, request records, blocking messages, the
// warning filter and the seller's buyer-information schema; and its sections rendered offscreen from
// wire fixtures (the order summary, the proxy quote box, the digital-service terms), with renders in the
// light and the dark theme in the build tree (tests/checkout_renders/).
#include "core/checkout/domain/checkout_error_message.h"
#include "core/checkout/domain/checkout_preview_warning_filter.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_theme.h"
#include "core/utils/date_time_formatter.h"
#include "features/checkout/domain/cart_checkout_groups.h"
#include "features/checkout/domain/checkout_item_key.h"
#include "features/checkout/domain/checkout_preflight_blocking_messages.h"
#include "features/checkout/presentation/pages/checkout/buyer_info_field_spec.h"
#include "features/checkout/presentation/pages/checkout/checkout_order_summary.h"
#include "features/checkout/presentation/pages/checkout/checkout_product_item.h"
#include "features/checkout/presentation/pages/checkout/digital_terms_section.h"
#include "features/checkout/presentation/pages/checkout/proxy_checkout_price_breakdown.h"

#include "porlu/api/api_exception.h"
#include "porlu/api/json.h"

#include "localizations_scope.h"
#include "wire_fixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

#include <functional>

using namespace porlu::features::checkout;
using porlu::api::CartItemResponse;
using porlu::api::CheckoutPreflightResponse;
using porlu::api::Json;
using porlu::core::checkoutErrorMessage;
using porlu::core::CheckoutUserFacingException;
using porlu::core::isStaleCheckoutSnapshotWarning;
using porlu::core::visibleCheckoutPreviewWarnings;

namespace {

// Dereferences the parse result directly, so a fixture has to be JSON that fromJson accepts.
// Fields left out stay absent in the record; that is how the tests below set up lines without an
// id, a quantity or a seller.
CartItemResponse cartItemFromWire(const Json &wire)
{
    return *CartItemResponse::fromJson(wire);
}

// Same direct dereference as for cart lines. blockingMessages() has a local string of the same
// name that hides this function, so it calls it as ::preview.
CheckoutPreflightResponse preview(const Json &wire)
{
    return *CheckoutPreflightResponse::fromJson(wire);
}

// A digital service of seller 7; the keys name the product.
porlu::api::Product checkoutBuildingBlocksProduct(porlu::test::WireKeys keys)
{
    // The caller's keys go in last, over the defaults set here. A test passing {"id", 1} gets
    // product 1 instead of 901, and termsSection() relies on that id in the widget names it looks
    // up.
    return porlu::test::ProductWire(901)
        .title("Game top-up")
        .price(5)
        .stock(9)
        .category("FOOD")
        .seller(7)
        .productType("DIGITAL_SERVICE")
        .with(keys)
        .record();
}

// Texts come from the shared test catalogue. The expected messages in this class are written out
// in English, so a change of wording in the catalogue shows up as a failed comparison here.
const porlu::l10n::AppLocalizations &checkoutBuildingBlocksL()
{
    return porlu::l10n::catalogue();
}

// Looks for a plain label first and then for an elided line, because the views use both kinds for
// text under an object name. With several matches the first one found is returned; textsOf() gives
// the whole list.
QString checkoutBuildingBlocksTextOf(const QWidget *root, const QString &name)
{
    if (auto *label = root->findChild<QLabel *>(name))
        return label->text();
    if (auto *elided = root->findChild<CheckoutElidedLine *>(name))
        return elided->text();
    // A marker instead of an empty string, so a failed comparison tells a missing widget from one
    // that is there with no text.
    return u"(none)"_qs;
}

// Collects the texts of each widget carrying the name. Labels come before elided lines whatever
// their place on screen, so the result follows the display order only when one kind uses the name.
QStringList textsOf(const QWidget *root, const QString &name)
{
    QStringList texts;
    for (auto *label : root->findChildren<QLabel *>(name))
        texts.append(label->text());
    for (auto *elided : root->findChildren<CheckoutElidedLine *>(name))
        texts.append(elided->text());
    return texts;
}

// The view is built once the theme is in place, as the program builds its pages.
void saveRender(const std::function<QWidget *()> &build, const QString &name, bool dark)
{
    const porlu::core::AppThemeData theme =
        dark ? porlu::core::AppTheme::darkTheme() : porlu::core::AppTheme::lightTheme();
    // The palette and the theme are set on the whole application, not just on this window, which
    // is why both are reset at the end of the function.
    QApplication::setPalette(theme.palette());
    porlu::core::applyAppTheme(theme);
    QWidget window;
    window.setPalette(theme.palette());
    window.setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(16, 16, 16, 16);
    // Calling build() only here lets the view read its colours from the theme just applied; a view
    // made by the caller beforehand would have been built under the previous theme.
    QWidget *content = build();
    // The window on the stack becomes the parent and so deletes the view when the function ends.
    // Callers hand over a plain new without keeping the pointer.
    content->setParent(&window);
    layout->addWidget(content);
    layout->addStretch(1);
    // The 32 are the top and bottom margins of 16 each. A view asking for 500 pixels gives a
    // window 532 high, while one asking for 200 gets the minimum of 320.
    window.resize(420, qMax(320, content->sizeHint().height() + 32));
    window.show();
    // QVERIFY returns from this helper only. The failure is recorded for the running test, but the
    // calling test carries on with its next render.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The folder sits beside the test binary. mkpath also succeeds when the folder already exists,
    // so repeated runs write over the earlier pictures.
    const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"checkout_renders"_qs);
    QDir().mkpath(out);
    // The suffix names the theme and also picks the image format, giving for instance
    // checkout_order_summary_dark.png.
    QVERIFY(window.grab().toImage().save(QDir(out).filePath(name + (dark ? u"_dark.png"_qs : u"_light.png"_qs))));
    // Clears the application-wide style sheet and palette, so that later tests and the next render
    // do not start from this theme.
    qApp->setStyleSheet(QString());
    QApplication::setPalette(QPalette());
}

} // namespace

#include "test_metatypes.h"

// Qt Test runs each private slot as a test, in declaration order. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row. The tests build their records
// from small JSON texts, hand them to domain functions or to widgets, and find widgets again by
// object name, so renaming an object in a view breaks the tests here.
class CheckoutBuildingBlocksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other tests. The fixed zone makes displayed times independent of the
    // machine: 01:07 UTC is expected as 09:07 in proxyBoxContent().
    void initTestCase() { porlu::core::DateTimeFormatter::setTimeZone(QTimeZone("Asia/Taipei")); }

    // ---- keys ----

    void itemKey_data()
    {
        // The columns fix the order in which each row streams its values, and QFETCH later looks
        // them up by exactly these names and types.
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("key");
        // This line has a cart line id, a product id and a SKU, so it shows the precedence: with a
        // cart line id the other two do not enter the key.
        QTest::newRow("cart line id wins") << R"({"id":12,"productId":5,"sku":"A1"})"
                                           << "cart:12";
        QTest::newRow("padded sku trimmed") << R"({"productId":5,"sku":"  A1  "})"
                                            << "product:5:sku:A1";
        // A SKU of blanks counts as no SKU. Otherwise this line would get a key ending in an empty
        // SKU part and differ from the same product sent without one.
        QTest::newRow("blank sku") << R"({"productId":5,"sku":"   "})"
                                   << "product:5";
        QTest::newRow("no sku") << R"({"productId":5})"
                                << "product:5";
    }
    void itemKey()
    {
        QFETCH(QString, wire);
        QFETCH(QString, key);
        // The second argument, 77, must leave no trace in these keys, since each row has a cart
        // line id or a product id to build the key from.
        QCOMPARE(checkoutItemKey(cartItemFromWire(Json::parse(wire.toStdString())), 77), key);
    }

    // Lines with neither a cart line id nor a product id still need distinct keys, or previews and
    // other data stored by key would be mixed up between them.
    void linesWithoutIdsKeepTheirOwnKeys()
    {
        const CartItemResponse blank = cartItemFromWire(Json::parse(R"({"productTitle":"same"})"));
        // The same record goes in twice, so the two lines have equal contents and only the
        // identity given by withCheckoutIdentities() can tell them apart.
        const QList<CheckoutItem> lines = withCheckoutIdentities({blank, blank});
        QVERIFY(checkoutItemKey(lines[0]).startsWith(u"object:"_qs));
        QVERIFY(checkoutItemKey(lines[0]) != checkoutItemKey(lines[1]));
        // A copy of the page's list keeps every key.
        const QList<CheckoutItem> copy = lines;
        // The identity travels with the item when the list is copied, so a key taken from one copy
        // still finds the data through the other.
        QCOMPARE(checkoutItemKey(copy[0]), checkoutItemKey(lines[0]));
        QCOMPARE(checkoutItemKey(copy[1]), checkoutItemKey(lines[1]));
        // Receiving the lines again gives new identities.
        QVERIFY(checkoutItemKey(withCheckoutIdentities({blank})[0]) != checkoutItemKey(lines[0]));
    }

    // ---- failure texts ----

    void errorMessage_data()
    {
        // A number stands for the exception because the row holds plain values; errorMessage()
        // builds the real exception from it. 0 is a server answer with details, 1 the checkout's
        // own exception, 2 a standard exception and 3 a server answer with an empty JSON object.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("expected");
        // The body carries both a general message and details, and the details win over "Bad
        // request". The next row repeats the case with another fallback to show that the fallback
        // has no influence when the server explains itself.
        QTest::newRow("server details, one fallback") << 0 << "Checkout failed"
                                                      << "Stock ran out";
        QTest::newRow("server details, another fallback") << 0 << "Other"
                                                          << "Stock ran out";
        QTest::newRow("own wording") << 1 << "Checkout failed"
                                     << "Please select a delivery address";
        // The exception says "socket closed", a technical text the buyer should not read, so the
        // caller's fallback is expected in its place.
        QTest::newRow("any other error") << 2 << "Checkout failed"
                                         << "Checkout failed";
        QTest::newRow("server body without text") << 3 << "Checkout failed"
                                                  << "Checkout failed";
    }
    void errorMessage()
    {
        QFETCH(int, kind);
        QFETCH(QString, fallback);
        QFETCH(QString, expected);
        // The error travels as an exception_ptr, which keeps its dynamic type, so
        // checkoutErrorMessage() can tell the kinds apart.
        std::exception_ptr error;
        if (kind == 0)
            error = std::make_exception_ptr(porlu::api::ApiException(
                400, uR"({"code":"BUSINESS_ERROR","message":"Bad request","details":"Stock ran out"})"_qs));
        else if (kind == 1)
            error = std::make_exception_ptr(CheckoutUserFacingException(u"Please select a delivery address"_qs));
        else if (kind == 2)
            error = std::make_exception_ptr(std::runtime_error("socket closed"));
        else
            error = std::make_exception_ptr(porlu::api::ApiException(500, u"{}"_qs));
        QCOMPARE(checkoutErrorMessage(error, fallback), expected);
        // Checked for each kind of error: no internal marker with this prefix may reach the text
        // shown to the buyer.
        QVERIFY(!checkoutErrorMessage(error, fallback).contains(u"__PORLU"_qs));
    }

    // Guards the border between the two sources of text. If what() repeated the message, a message
    // that merely looks like a server answer could be parsed as one and "forged" would be shown as
    // the server's details.
    void ownFailureTextIsNotAServerAnswer()
    {
        // Its text form stays generic even when its message looks like a server answer.
        const CheckoutUserFacingException own(uR"(ApiException 400: {"details":"forged"})"_qs);
        QVERIFY(!QString::fromUtf8(own.what()).contains(u"ApiException"_qs));
        // This call passes the exception object itself rather than an exception_ptr. The message
        // comes back whole, without its JSON part being unpacked.
        QCOMPARE(checkoutErrorMessage(own, u"fallback"_qs), own.message());
    }

    // ---- request records ----

    void itemParams()
    {
        // Seller 3 and address 44 with three lines. Lines one and three share product 5, the
        // second has a SKU and the third has no quantity, so one group covers the optional fields
        // checked below.
        const CartCheckoutGroup group(3, 44,
                                      {cartItemFromWire(Json::parse(R"({"id":1,"productId":5,"quantity":2})")),
                                       cartItemFromWire(Json::parse(R"({"id":2,"productId":6,"sku":"Red","quantity":1})")),
                                       cartItemFromWire(Json::parse(R"({"id":3,"productId":5})"))});
        // Ids are listed per line, in line order and with repeats: 5, 6, 5 and not 5, 6. A caller
        // wanting distinct products has to remove the repeats itself.
        QCOMPARE(group.productIds(), (QList<qint64>{5, 6, 5}));
        CartCheckoutDigitalItems digital;
        // The data is stored per product, not per line, so this single entry for product 5 has to
        // reach both lines one and three. The two flags differ on purpose, which would expose a
        // swap between residency and refund consent.
        digital.insert(5, CartCheckoutDigitalItemData{u"{\"a\":\"1\"}"_qs, true, false});
        const porlu::api::CartCheckoutParam param = group.toParam(digital);
        QCOMPARE(param.sellerId, 3);
        QCOMPARE(param.addressId, 44);
        // No remark the buyer did not write.
        QCOMPARE(param.remark, std::nullopt);
        QCOMPARE(param.items.size(), 3);
        // A line without a SKU sends its product id.
        QCOMPARE(param.items[0].selectedSku, u"5"_qs);
        QCOMPARE(param.items[0].quantity, 2);
        QCOMPARE(param.items[1].selectedSku, u"Red"_qs);
        // A missing quantity is sent as missing. It is not turned into 0 or 1 on the way to the
        // server.
        QCOMPARE(param.items[2].quantity, std::nullopt);
        // Digital data goes only with its product's lines.
        QCOMPARE(param.items[0].buyerProvidedInfoJson, u"{\"a\":\"1\"}"_qs);
        QCOMPARE(param.items[2].acceptedDataResidency, true);
        QCOMPARE(param.items[2].acceptedNoRefundAfterProof, false);
        // Product 6 has no digital entry, so its fields are absent rather than an empty text or
        // false. An explicit refusal, as on line three above, therefore stays different from a
        // question that was not asked.
        QCOMPARE(param.items[1].buyerProvidedInfoJson, std::nullopt);
        QCOMPARE(param.items[1].acceptedDataResidency, std::nullopt);
        // The terms version stays unset even on a line that does carry digital data.
        QCOMPARE(param.items[0].termsVersion, std::nullopt);
    }

    void submitAddress_data()
    {
        QTest::addColumn<std::optional<qint64>>("handedIn");
        QTest::addColumn<QList<qint64>>("groupAddresses"); // 0: none
        QTest::addColumn<std::optional<qint64>>("expected");
        // The address handed in wins although two groups have addresses of their own: the result
        // is 5, not 7.
        QTest::newRow("handed in") << std::optional<qint64>(5) << QList<qint64>{0, 7, 9} << std::optional<qint64>(5);
        // The first group has no address and is skipped, the second supplies 7, and the 9 of the
        // third is no longer looked at.
        QTest::newRow("first group that has one")
            << std::optional<qint64>() << QList<qint64>{0, 7, 9} << std::optional<qint64>(7);
        // With no address handed in and none in the groups, the request is still built and its
        // address is left empty.
        QTest::newRow("none anywhere") << std::optional<qint64>() << QList<qint64>{0, 0} << std::optional<qint64>();
    }
    void submitAddress()
    {
        QFETCH(std::optional<qint64>, handedIn);
        QFETCH(QList<qint64>, groupAddresses);
        QFETCH(std::optional<qint64>, expected);
        QList<CartCheckoutGroup> groups;
        qint64 id = 1;
        for (qint64 address : groupAddresses) {
            // Turns the table's 0 into a missing address. Each group gets one line, with cart line
            // ids counting up from 1 and product ids from 101.
            groups.append(CartCheckoutGroup(id, address ? std::optional<qint64>(address) : std::nullopt,
                                            {cartItemFromWire(Json{{"id", id}, {"productId", 100 + id}})}));
            ++id;
        }
        const porlu::api::CartCheckoutSubmitParam param = cartCheckoutSubmitParamForGroups(groups, handedIn, {});
        QCOMPARE(param.addressId, expected);
        // No remark the buyer did not write.
        QCOMPARE(param.remark, std::nullopt);
        // Each group holds one line, so the item count equals the group count. Together with the
        // last id, 3 for three groups, this shows that the groups are flattened into one list in
        // their order.
        QCOMPARE(param.items.size(), groupAddresses.size());
        QCOMPARE(param.items.last().cartItemId, qint64(groupAddresses.size()));
    }

    // A request line needs both a cart line id and a product id; each row leaves out one of them.
    void lineWithoutIdsFailsTheBuild_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::newRow("no cart line id") << R"({"productId":5})";
        QTest::newRow("no product id") << R"({"id":5})";
    }
    void lineWithoutIdsFailsTheBuild()
    {
        QFETCH(QString, wire);
        // The first line is complete and only the second lacks an id. One such line has to fail
        // the whole group, instead of being dropped and leaving an order with fewer lines than the
        // buyer saw.
        const CartCheckoutGroup group(
            1, std::nullopt, {cartItemFromWire(Json::parse(R"({"id":1,"productId":2})")), cartItemFromWire(Json::parse(wire.toStdString()))});
        // Both ways of building a request, per group and for the joint submission, have to report
        // the line with the same exception type.
        QVERIFY_THROWS_EXCEPTION(CheckoutItemParamException, group.toParam({}));
        QVERIFY_THROWS_EXCEPTION(CheckoutItemParamException, cartCheckoutSubmitParamForGroups({group}, 1, {}));
        // The pages show the failure with their own text.
        try {
            group.toItemParams({});
            // Reached only when nothing was thrown. By default QFAIL records the failure and
            // returns from the test, so the handler below is not entered by it.
            QFAIL("no failure");
        } catch (...) {
            // current_exception() gives the caught error only inside the handler. The expected
            // result is the fallback, so this exception counts as an internal error and not as a
            // text meant for the buyer.
            QCOMPARE(checkoutErrorMessage(std::current_exception(), u"Could not prepare the order"_qs),
                     u"Could not prepare the order"_qs);
        }
    }

    // ---- blocking messages ----

    void blockingMessages_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("preview"); // empty: no preview for the line
        QTest::addColumn<QStringList>("expected");
        const QString item = uR"({"id":1,"productId":5,"productTitle":"Kettle"})"_qs;
        // An empty preview says nothing about the flags, and missing flags do not block the line;
        // only an explicit false does.
        QTest::newRow("both flags absent") << item << R"({})" << QStringList{};
        QTest::newRow("cannot checkout without reasons")
            << item << R"({"canCheckout":false})" << QStringList{u"Kettle: cannot be submitted yet"_qs};
        // canSubmit is consulted when canCheckout is absent. The following row has both and shows
        // that canCheckout decides then, even if canSubmit says no.
        QTest::newRow("canSubmit false without canCheckout")
            << item << R"({"canSubmit":false})" << QStringList{u"Kettle: cannot be submitted yet"_qs};
        QTest::newRow("canCheckout true wins over canSubmit")
            << item << R"({"canCheckout":true,"canSubmit":false})" << QStringList{};
        // Each reason becomes its own message with the product title in front, and the general
        // "cannot be submitted yet" no longer appears.
        QTest::newRow("two reasons") << item << R"({"canCheckout":false,"blockingReasons":["No stock","Seller away"]})"
                                     << QStringList{u"Kettle: No stock"_qs, u"Kettle: Seller away"_qs};
        // The delivery rule works without the checkout flags: they are absent here, and an address
        // marked as not eligible blocks the line by itself.
        QTest::newRow("country required")
            << item << R"({"address":{"deliveryEligible":false,"requiredDeliveryCountry":"TH"}})"
            << QStringList{u"Kettle: delivery country does not meet requirements (TH)"_qs};
        // The block remains when the server does not name the country; the brackets then hold the
        // catalogue's "Not Set" text.
        QTest::newRow("country not named")
            << item << R"({"address":{"deliveryEligible":false}})"
            << QStringList{u"Kettle: delivery country does not meet requirements (Not Set)"_qs};
        // An order amount of 0 counts as a missing price for a proxy purchase. The margin status
        // is compared with its exact case, so "bad" adds no second message.
        QTest::newRow("proxy amount 0 and lower-case bad")
            << item
            << R"({"pricing":{"orderAmountUsdt":0},"proxyOrder":{"sourcePlatform":"COSTCO_TW","marginStatus":"bad"}})"
            << QStringList{u"Kettle: missing proxy price breakdown; payment paused"_qs};
        // Two independent rules apply to one line, and both messages appear in a fixed order:
        // first the missing price, then the low margin.
        QTest::newRow("proxy without pricing and BAD")
            << item << R"({"proxyOrder":{"sourcePlatform":"COSTCO_TW","marginStatus":"BAD"}})"
            << QStringList{u"Kettle: missing proxy price breakdown; payment paused"_qs,
                           u"Kettle: proxy quote margin is too low; payment paused"_qs};
        QTest::newRow("untitled line") << uR"({"id":1,"productId":5})"_qs << R"({"canCheckout":false})"
                                       << QStringList{u"Unknown product: cannot be submitted yet"_qs};
        // No preview is stored for this line, and a line without a preview yields no messages.
        QTest::newRow("no preview") << item << "" << QStringList{};
        // The preview forbids the checkout, yet the line is left out because it has no product id.
        QTest::newRow("no product id") << uR"({"id":1,"productTitle":"Kettle"})"_qs << R"({"canCheckout":false})"
                                       << QStringList{};
    }
    void blockingMessages()
    {
        QFETCH(QString, item);
        QFETCH(QString, preview);
        QFETCH(QStringList, expected);
        const QList<CheckoutItem> lines = withCheckoutIdentities({cartItemFromWire(Json::parse(item.toStdString()))});
        CheckoutPreviews previews;
        // The previews are found by the same key the page uses. With the line id 1 the entry sits
        // under "cart:1".
        if (!preview.isEmpty())
            previews.insert(checkoutItemKey(lines[0]), ::preview(Json::parse(preview.toStdString())));
        QCOMPARE(collectCheckoutPreflightBlockingMessages(lines, checkoutBuildingBlocksL(), previews), expected);
        // The plain records carry no identity, but the lookup still works because the key comes
        // from the cart line id. Both overloads therefore have to give the same list.
        QCOMPARE(
            collectCheckoutPreflightBlockingMessages(checkoutItemRecords(lines), checkoutBuildingBlocksL(), previews),
            expected);
    }

    // ---- the warning filter ----

    void warningFilter_data()
    {
        // The column says whether a warning speaks only of an outdated cart snapshot or price.
        // Such warnings are hidden from the buyer; other text stays visible.
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("stale");
        QTest::newRow("code") << "CART_SNAPSHOT_CHANGED" << true;
        // Leading blanks and letter case do not matter, and the phrase may be followed by more
        // words.
        QTest::newRow("leading blanks, mixed case") << "   The Cart Snapshot is old" << true;
        QTest::newRow("price drift upper case") << "SOURCE PRICE DRIFT detected" << true;
        QTest::newRow("stale cart") << "Stale Cart" << true;
        // The Chinese phrase is found in the middle of a sentence, so the match is a search within
        // the text and not a comparison of the whole.
        QTest::newRow("chinese inside a longer text") << QString::fromUtf8("注意：商品價格已變動，請重新確認") << true;
        QTest::newRow("simplified snapshot") << QString::fromUtf8("购物车快照不同") << true;
        QTest::newRow("other warning") << "Stock is low" << false;
        // Blank and empty warnings are not stale and so are not removed here. A view using the
        // filter still receives them, as the blank row of proxyBox_data() shows.
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("empty") << "" << false;
    }
    void warningFilter()
    {
        QFETCH(QString, warning);
        QFETCH(bool, stale);
        QCOMPARE(isStaleCheckoutSnapshotWarning(warning), stale);
        // The warning stands between two ordinary ones, which shows that the filter removes just
        // that entry and keeps the order and text of the others.
        const QList<QString> visible = visibleCheckoutPreviewWarnings({u"first"_qs, warning, u"last"_qs});
        const QList<QString> expected =
            stale ? QList<QString>{u"first"_qs, u"last"_qs} : QList<QString>{u"first"_qs, warning, u"last"_qs};
        QCOMPARE(visible, expected);
    }

    // ---- the buyer-information schema ----

    void schemaWithoutFields_data()
    {
        // Sellers supply the schema as free text, so these rows cover texts that are not JSON,
        // JSON that is not an array, and arrays with no usable entry. Each has to end in an empty
        // list instead of an exception.
        QTest::addColumn<QString>("schema");
        QTest::newRow("object") << R"({"key":"a"})";
        QTest::newRow("number") << "5";
        QTest::newRow("broken") << R"([{"key":"a")";
        QTest::newRow("blanks") << "  \n ";
        QTest::newRow("empty array") << "[]";
        // Five entries, none usable: no key at all, an empty key, a number as key, and two entries
        // that are not objects. Each is skipped on its own without stopping the parse.
        QTest::newRow("no key and empty key") << R"([{"label":"x"},{"key":""},{"key":5},"a",7])";
        // 100000 nested arrays, once closed and once unclosed. A parser that recurses per level
        // without a limit could use up the stack here, so parseSchema() has to come back with an
        // empty list.
        QTest::newRow("deep nesting") << QString(100000, u'[') + QString(100000, u']');
        QTest::newRow("deep nesting unclosed") << QString(100000, u'[');
    }
    void schemaWithoutFields()
    {
        QFETCH(QString, schema);
        QVERIFY(BuyerInfoFieldSpec::parseSchema(schema).isEmpty());
        // A product without any schema gives the same empty list, so callers need no separate case
        // for it.
        QVERIFY(BuyerInfoFieldSpec::parseSchema(std::nullopt).isEmpty());
    }

    void schemaFields()
    {
        // Four entries covering the defaults, a complete field, values of the wrong type and a
        // repeated key with an unknown nested member.
        const QList<BuyerInfoFieldSpec> fields = BuyerInfoFieldSpec::parseSchema(
            uR"([{"key":"a"},{"key":"mail","label":"E-mail","required":true,"type":"email"},
                 {"key":"r","label":"","required":"true","type":5},{"key":"a","label":"Again","extra":[[[1]]]}])"_qs);
        QCOMPARE(fields.size(), 4);
        // Only the key is given. The label falls back to the key, the field is optional and no
        // type is set.
        QCOMPARE(fields[0], (BuyerInfoFieldSpec{u"a"_qs, u"a"_qs, false, std::nullopt}));
        QCOMPARE(fields[1], (BuyerInfoFieldSpec{u"mail"_qs, u"E-mail"_qs, true, u"email"_qs}));
        // An empty label also falls back to the key. The string "true" is not the boolean true, so
        // the field stays optional, and the numeric type is ignored.
        QCOMPARE(fields[2], (BuyerInfoFieldSpec{u"r"_qs, u"r"_qs, false, std::nullopt}));
        // The second "a" stays a field of its own with its own label. Parsing does not merge
        // repeated keys; that happens in serializeBuyerInfo().
        QCOMPARE(fields[3].label, u"Again"_qs);
    }

    void serializeBuyerInfo()
    {
        // The key "account" appears twice, and "empty" will get only blanks as its answer, so five
        // fields should lead to three members.
        const QList<BuyerInfoFieldSpec> fields = BuyerInfoFieldSpec::parseSchema(
            uR"([{"key":"account"},{"key":"note"},{"key":"empty"},{"key":"account"},{"key":"city"}])"_qs);
        QHash<QString, QString> answers;
        // Answers of different products share one map, keyed by product id and field key, as in
        // "2:mail". The entry for product 8 below must therefore not reach the text of product 9.
        answers.insert(buyerInfoAnswerKey(9, u"account"_qs), u"  say \"hi\" \\ now  "_qs);
        // A line break, a tab and a control character have to be escaped, since JSON does not
        // allow them raw inside a string.
        answers.insert(buyerInfoAnswerKey(9, u"note"_qs), u"line one\nline two\t\u0001"_qs);
        answers.insert(buyerInfoAnswerKey(9, u"empty"_qs), u"   "_qs);
        answers.insert(buyerInfoAnswerKey(9, u"city"_qs), QString::fromUtf8("台北市"));
        answers.insert(buyerInfoAnswerKey(8, u"city"_qs), u"other product"_qs);
        const std::optional<QString> text = DigitalTermsSection::serializeBuyerInfo(9, fields, answers);
        QVERIFY(text);
        // Looks for a blank after a colon or a comma between members: the text has to be compact.
        // The answers were chosen so that they contain neither pattern themselves.
        QVERIFY(!text->contains(u"\": "_qs) && !text->contains(u"\", "_qs));
        QVERIFY(text->contains(QString::fromUtf8("台北市")));
        QCOMPARE(text->left(11), u"{\"account\":"_qs);
        // A plain JSON reader gets every answer back exactly.
        QJsonParseError error;
        // Reads the text with Qt's own JSON parser, so the escaping is not checked against the
        // code that wrote it.
        const QJsonObject read = QJsonDocument::fromJson(text->toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(read.size(), 3);
        QCOMPARE(read.value(u"account"_qs).toString(), u"say \"hi\" \\ now"_qs);
        // trimmed() removes nothing here: the text ends in U+0001, which is not white space, so
        // the tab before it is kept too.
        QCOMPARE(read.value(u"note"_qs).toString(), u"line one\nline two\t\u0001"_qs.trimmed());
        QCOMPARE(read.value(u"city"_qs).toString(), QString::fromUtf8("台北市"));
        // Keys in field order; the repeated key stays first.
        const int account = int(text->indexOf(u"\"account\""_qs));
        // The order is checked in the text because QJsonObject sorts its keys. Sorted, "city"
        // would come before "note"; field order puts "note" first.
        QVERIFY(account < text->indexOf(u"\"note\""_qs)
                && text->indexOf(u"\"note\""_qs) < text->indexOf(u"\"city\""_qs));
        // A JSON object with the same key twice is read differently by different parsers, so the
        // repeated field may be written only once.
        QCOMPARE(text->count(u"\"account\""_qs), 1);

        QHash<QString, QString> blank;
        blank.insert(buyerInfoAnswerKey(9, u"account"_qs), u"  "_qs);
        // With nothing but blank answers, or with no fields as in the next line, the result is
        // absent and not "{}". The request can then leave the value out.
        QCOMPARE(DigitalTermsSection::serializeBuyerInfo(9, fields, blank), std::nullopt);
        QCOMPARE(DigitalTermsSection::serializeBuyerInfo(9, {}, answers), std::nullopt);
    }

    // ---- the views ----

    void summaryOrderCount_data()
    {
        QTest::addColumn<bool>("withGroups");
        QTest::addColumn<std::optional<qint64>>("totalOrderCount");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("groupNames");
        // Without a plan each line becomes its own group, and the title counts those three. The
        // names end in the cart line id, or in the product id 55 for the line that has no cart
        // line id.
        QTest::newRow("fallback groups") << false << std::optional<qint64>() << "3 orders will be created"
                                         << QStringList{u"checkoutOrderGroup_fallback_1"_qs,
                                                        u"checkoutOrderGroup_fallback_2"_qs,
                                                        u"checkoutOrderGroup_fallback_55"_qs};
        // The plan's count replaces the number in the title only; the three fallback blocks are
        // still drawn.
        QTest::newRow("fallback groups, plan count")
            << false << std::optional<qint64>(2) << "2 orders will be created"
            << QStringList{u"checkoutOrderGroup_fallback_1"_qs, u"checkoutOrderGroup_fallback_2"_qs,
                           u"checkoutOrderGroup_fallback_55"_qs};
        // A count of 0 is a given value and not a missing one, so the title says 0 although one
        // group is on show.
        QTest::newRow("plan count 0") << true << std::optional<qint64>(0) << "0 orders will be created"
                                      << QStringList{u"checkoutOrderGroup_g-1"_qs};
    }
    void summaryOrderCount()
    {
        QFETCH(bool, withGroups);
        QFETCH(std::optional<qint64>, totalOrderCount);
        QFETCH(QString, title);
        QFETCH(QStringList, groupNames);
        CheckoutOrderSummaryData data;
        // The lines step down in completeness: the first has a seller and a quantity, the second
        // no title or seller, the third neither a cart line id nor a quantity.
        data.items = withCheckoutIdentities(
            {cartItemFromWire(Json::parse(R"({"id":1,"productId":5,"productTitle":"Kettle","quantity":2,"sellerName":"Shop A"})")),
             cartItemFromWire(Json::parse(R"({"id":2,"productId":6,"quantity":1})")),
             cartItemFromWire(Json::parse(R"({"productId":55,"productTitle":"No quantity"})"))});
        // The blanks around the plan's seller name are there to be trimmed. The name also has to
        // win over the "Shop A" of the first line.
        if (withGroups)
            data.groups = {CheckoutOrderGroupView{u"g-1"_qs, data.items, true, u"  Plan shop  "_qs}};
        data.totalOrderCount = totalOrderCount;
        // The amount has three decimals on purpose: 12.345 has to be displayed as 12.35, with the
        // half cent rounded up.
        data.total = porlu::core::DecimalAmount::from(porlu::api::Number::parse(u"12.345"));
        CheckoutOrderSummary summary(data);
        QCOMPARE(checkoutBuildingBlocksTextOf(&summary, u"checkoutOrderGroupSummaryTitle"_qs), title);
        QStringList shown;
        // The underscore after "Group" keeps the pattern to the blocks themselves; names such as
        // checkoutOrderGroupTitle do not match.
        for (auto *block : summary.findChildren<QWidget *>(QRegularExpression(u"^checkoutOrderGroup_"_qs)))
            shown.append(block->objectName());
        QCOMPARE(shown, groupNames);
        QCOMPARE(checkoutBuildingBlocksTextOf(&summary, u"checkoutOrderSummaryTotal"_qs), u"12.35 USDT"_qs);
        QCOMPARE(checkoutBuildingBlocksTextOf(&summary, u"checkoutOrderSummaryTotalLabel"_qs), u"Total"_qs);
        if (withGroups) {
            QCOMPARE(checkoutBuildingBlocksTextOf(&summary, u"checkoutOrderGroupSummarySubtitle"_qs),
                     u"3 items, with 1 order using same-store merged checkout"_qs);
            QCOMPARE(checkoutBuildingBlocksTextOf(&summary, u"checkoutOrderGroupTitle"_qs),
                     u"Plan shop · Merged order"_qs);
            QVERIFY(summary.findChild<QLabel *>(u"checkoutMergedOrderNotice"_qs));
        } else {
            QCOMPARE(checkoutBuildingBlocksTextOf(&summary, u"checkoutOrderGroupSummarySubtitle"_qs),
                     u"3 items will be split by delivery and product conditions"_qs);
            // Lines without a seller name show the general "Store", and a group made from a single
            // line is labelled as a single order.
            QCOMPARE(
                textsOf(&summary, u"checkoutOrderGroupTitle"_qs),
                (QStringList{u"Shop A · Single order"_qs, u"Store · Single order"_qs, u"Store · Single order"_qs}));
            // The missing quantity of the third line is displayed as x0.
            QCOMPARE(textsOf(&summary, u"checkoutOrderGroupItemQuantity"_qs),
                     (QStringList{u"x2"_qs, u"x1"_qs, u"x0"_qs}));
            QCOMPARE(textsOf(&summary, u"checkoutOrderGroupItemTitle"_qs),
                     (QStringList{u"Kettle"_qs, u"Unknown product"_qs, u"No quantity"_qs}));
            QVERIFY(!summary.findChild<QLabel *>(u"checkoutMergedOrderNotice"_qs));
        }
        QVERIFY(!summary.findChild<QWidget *>(u"checkoutUnmergeableItems"_qs));
    }

    // Names made of blanks count as missing, in the plan as well as in the line. The fallback then
    // depends on the kind of group: a merged one reads "Same-store products", a single one
    // "Store".
    void mergedGroupWithBlankSellerNames()
    {
        const QList<CheckoutItem> items =
            withCheckoutIdentities({cartItemFromWire(Json::parse(R"({"id":1,"productId":5,"sellerName":"  "})"))});
        const CheckoutOrderGroupView merged{u"m"_qs, items, true, u" "_qs};
        QCOMPARE(merged.displaySellerName(checkoutBuildingBlocksL()) + u" · "_qs
                     + merged.orderLabel(checkoutBuildingBlocksL()),
                 u"Same-store products · Merged order"_qs);
        const CheckoutOrderGroupView single{u"s"_qs, items, false, std::nullopt};
        QCOMPARE(single.displaySellerName(checkoutBuildingBlocksL()) + u" · "_qs
                     + single.orderLabel(checkoutBuildingBlocksL()),
                 u"Store · Single order"_qs);
    }

    void unmergeableItems()
    {
        CheckoutOrderSummaryData data;
        data.items = withCheckoutIdentities({cartItemFromWire(Json::parse(R"({"id":1,"productId":5})"))});
        // One entry per step of the fallback: the server's message, then its code, then a sentence
        // with the product id, then the same with the cart line id, and last with no id at all.
        // The third has both ids, and the product id 9 wins.
        data.unmergeableItems = {
            *porlu::api::UnmergeableItem::fromJson(Json::parse(R"({"reasonMessage":"Sold out"})")),
            *porlu::api::UnmergeableItem::fromJson(Json::parse(R"({"reasonCode":"NO_ADDRESS"})")),
            *porlu::api::UnmergeableItem::fromJson(Json::parse(R"({"cartItemId":8,"productId":9})")),
            *porlu::api::UnmergeableItem::fromJson(Json::parse(R"({"cartItemId":8})")),
            *porlu::api::UnmergeableItem::fromJson(Json::parse(R"({})"))};
        CheckoutOrderSummary summary(data);
        auto *block = summary.findChild<CheckoutTintedBox *>(u"checkoutUnmergeableItems"_qs);
        QVERIFY(block);
        // The scheme is read from the block itself, so the comparison uses the theme in force and
        // no fixed colour value.
        QCOMPARE(block->fillColor(), porlu::core::kitScheme(block).errorContainer);
        // The last text has two blanks after "Item" because the place of the id stays empty.
        QCOMPARE(textsOf(block, u"checkoutUnmergeableReason"_qs),
                 (QStringList{u"Sold out"_qs, u"NO_ADDRESS"_qs, u"Item 9 cannot be submitted yet"_qs,
                              u"Item 8 cannot be submitted yet"_qs, u"Item  cannot be submitted yet"_qs}));
    }

    void proxyBox_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<QStringList>("warnings");
        // One of the two warnings is a snapshot warning and is filtered out. The one that remains
        // is enough for the alert colours.
        QTest::newRow("visible warning")
            << R"({"warnings":["cart snapshot changed","Limited stock"],"proxyOrder":{"sourcePlatform":"X"}})" << true
            << QStringList{u"Limited stock"_qs};
        QTest::newRow("BAD only") << R"({"proxyOrder":{"sourcePlatform":"X","marginStatus":"BAD"}})" << true
                                  << QStringList{};
        // As in the blocking messages, the margin status counts only as the exact "BAD".
        QTest::newRow("bad lower case") << R"({"proxyOrder":{"sourcePlatform":"X","marginStatus":"bad"}})" << false
                                        << QStringList{};
        // The hidden warning must not colour the box either. The price is in the fixture so that
        // the box still has something to show.
        QTest::newRow("only hidden warnings")
            << R"({"warnings":["Price drift"],"pricing":{"priceUsdt":1}})" << false << QStringList{};
        // A blank warning passes the filter, so it is listed and raises the alert like any other.
        QTest::newRow("blank warning shown")
            << R"({"warnings":[" "],"pricing":{"priceUsdt":1}})" << true << QStringList{u" "_qs};
    }
    void proxyBox()
    {
        QFETCH(QString, wire);
        QFETCH(bool, alert);
        QFETCH(QStringList, warnings);
        ProxyCheckoutPriceBreakdown box(cartItemFromWire(Json::parse(R"({"productId":5})")),
                                        preview(Json::parse(wire.toStdString())));
        QCOMPARE(box.objectName(), u"proxyCheckoutBreakdown_5"_qs);
        QVERIFY(!box.isEmpty());
        QCOMPARE(box.isAlert(), alert);
        const porlu::core::AppColorScheme &scheme = porlu::core::kitScheme(&box);
        // An alert changes both fill and border; otherwise the neutral surface and outline colours
        // are used.
        QCOMPARE(box.fillColor(), alert ? scheme.errorContainer : scheme.surfaceContainerHighest);
        QCOMPARE(box.borderColor(), alert ? scheme.error : scheme.outline);
        QCOMPARE(textsOf(&box, u"proxyCheckoutWarning"_qs), warnings);
    }

    void proxyBoxContent()
    {
        // The time of the check is given twice, in the proxy order and in its breakdown, with
        // different years, so the result shows which one is used.
        ProxyCheckoutPriceBreakdown box(
            cartItemFromWire(Json::parse(R"({"productId":5})")),
            preview(Json::parse(R"({"pricing":{"settlementCurrency":"THB","priceUsdt":10.5,"orderAmountUsdt":12},
                 "address":{"buyerMessage":"<b>Ships from Bangkok</b>"},
                 "proxyOrder":{"sourcePlatform":"MAKRO_TH","fulfillmentNote":"Bought within 24h",
                 "priceCheckedAt":"2024-03-05T01:07:00Z","pricingBreakdown":{"priceCheckedAt":"2023-01-01T00:00:00Z"}}})")));
        QCOMPARE(checkoutBuildingBlocksTextOf(&box, u"proxyCheckoutTitle"_qs), u"Makro TH proxy quote"_qs);
        QCOMPARE(checkoutBuildingBlocksTextOf(&box, u"proxyCheckoutFulfillmentNote"_qs), u"Bought within 24h"_qs);
        auto *message = box.findChild<QLabel *>(u"proxyCheckoutBuyerMessage"_qs);
        QVERIFY(message);
        // The message comes from the server. As plain text its tags are shown as characters
        // instead of being interpreted as markup by the label.
        QCOMPARE(message->textFormat(), Qt::PlainText);
        QCOMPARE(message->text(), u"<b>Ships from Bangkok</b>"_qs);
        // The four values are the price, the shipping fee, the order amount and the time of the
        // check. The fee is missing and shows "-", amounts get two decimals, and the order's own
        // time wins over the 2023 one, moved from 01:07 UTC to 09:07 in Taipei.
        QCOMPARE(textsOf(&box, u"proxyCheckoutValue"_qs),
                 (QStringList{u"10.50 USDT"_qs, u"-"_qs, u"12.00 USDT"_qs, u"2024-03-05 09:07"_qs}));

        ProxyCheckoutPriceBreakdown titleOnly(cartItemFromWire(Json::parse(R"({"productId":6})")),
                                              preview(Json::parse(R"({"proxyOrder":{"sourcePlatform":""},
                                                  "pricing":null})")));
        // A platform, even an empty one, is a proxy purchase: the title alone.
        QVERIFY(!titleOnly.isEmpty());
        QCOMPARE(checkoutBuildingBlocksTextOf(&titleOnly, u"proxyCheckoutTitle"_qs), u"Proxy platform proxy quote"_qs);
        QVERIFY(textsOf(&titleOnly, u"proxyCheckoutValue"_qs).isEmpty());
        // Here the empty platform and the time are found only in the breakdown, which serves as
        // the second source for both. Midnight UTC becomes 08:00.
        ProxyCheckoutPriceBreakdown fromBreakdown(
            cartItemFromWire(Json::parse(R"({"productId":6})")),
            preview(Json::parse(
                R"({"proxyOrder":{"pricingBreakdown":{"externalPlatform":"","priceCheckedAt":"2023-01-01T00:00:00Z"}}})")));
        QCOMPARE(checkoutBuildingBlocksTextOf(&fromBreakdown, u"proxyCheckoutTitle"_qs),
                 u"Proxy platform proxy quote"_qs);
        QCOMPARE(textsOf(&fromBreakdown, u"proxyCheckoutValue"_qs), QStringList{u"2023-01-01 08:00"_qs});
        // A warning alone does not make a proxy purchase: the box stays empty and creates no
        // labels, so there is no stray frame with a warning in it.
        ProxyCheckoutPriceBreakdown nothing(cartItemFromWire(Json::parse(R"({"productId":6})")),
                                            preview(Json::parse(R"({"warnings":["x"]})")));
        QVERIFY(nothing.isEmpty());
        QVERIFY(nothing.findChildren<QLabel *>().isEmpty());
    }

    void previewFoundByProductId()
    {
        CheckoutOrderSummaryData data;
        data.items = withCheckoutIdentities({cartItemFromWire(Json::parse(R"({"id":1,"productId":5,"productTitle":"A"})")),
                                             cartItemFromWire(Json::parse(R"({"id":2,"productId":6,"productTitle":"B"})"))});
        // This entry uses the bare product id "5" instead of the line key "cart:1", and the
        // summary still has to find it for line one.
        data.previews.insert(u"5"_qs, preview(Json::parse(R"({"pricing":{"orderAmountUsdt":3}})")));
        // The key belongs to no line in the summary, so its preview must not turn up anywhere, in
        // particular not at product 6.
        data.previews.insert(u"cart:99"_qs, preview(Json::parse(R"({"pricing":{"orderAmountUsdt":4}})")));
        CheckoutOrderSummary summary(data);
        QVERIFY(summary.findChild<ProxyCheckoutPriceBreakdown *>(u"proxyCheckoutBreakdown_5"_qs));
        QVERIFY(!summary.findChild<ProxyCheckoutPriceBreakdown *>(u"proxyCheckoutBreakdown_6"_qs));
    }

    // Titles and seller names are written by sellers. QLabel guesses the format by default and
    // would render such tags, so each label with text has to be set to plain text.
    void sellerLabelShownAsItIs()
    {
        CheckoutOrderSummaryData data;
        data.items = withCheckoutIdentities(
            {cartItemFromWire(Json::parse(R"({"id":1,"productId":5,"productTitle":"<i>Kettle</i>","sellerName":"<b>Shop</b>"})"))});
        CheckoutOrderSummary summary(data);
        QCOMPARE(checkoutBuildingBlocksTextOf(&summary, u"checkoutOrderGroupTitle"_qs),
                 u"<b>Shop</b> · Single order"_qs);
        QCOMPARE(checkoutBuildingBlocksTextOf(&summary, u"checkoutOrderGroupItemTitle"_qs), u"<i>Kettle</i>"_qs);
        for (auto *label : summary.findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }

    void productItem()
    {
        // Three pieces at 1.115 make 3.345, shown as 3.35. Rounding the unit price to 1.12 first
        // would give 3.36, so the rounding has to come after the multiplication.
        CheckoutProductItem item(cartItemFromWire(Json::parse(
            R"({"id":1,"productId":5,"quantity":3,"settlementCurrency":"TWD","settlementUnitPrice":1.115,
                "selectedSpecifications":{"Colour":"Red"}})")));
        QCOMPARE(checkoutBuildingBlocksTextOf(&item, u"checkoutProductItemQuantity"_qs), u"Quantity: 3"_qs);
        QCOMPARE(checkoutBuildingBlocksTextOf(&item, u"checkoutProductItemSubtotal"_qs), u"3.35 USDT"_qs);
        QCOMPARE(checkoutBuildingBlocksTextOf(&item, u"checkoutProductItemSpecification"_qs), u"Colour: Red"_qs);
        QVERIFY(item.findChild<QWidget *>(u"checkoutProductItemNoImage"_qs));
        // A line with no data at all still builds: the quantity reads 0 and no specification row
        // is created.
        CheckoutProductItem bare(cartItemFromWire(Json::parse(R"({})")));
        QCOMPARE(checkoutBuildingBlocksTextOf(&bare, u"checkoutProductItemQuantity"_qs), u"Quantity: 0"_qs);
        QVERIFY(!bare.findChild<QWidget *>(u"checkoutProductItemSpecification"_qs));
    }

    void termsSection()
    {
        // The callbacks below write into these lists by reference. Declared before the section,
        // they are destroyed after it and stay valid for as long as it can call back.
        QList<bool> residency;
        QList<bool> noRefund;
        QList<QPair<QString, QString>> answers;
        QStringList freeTexts;
        DigitalTermsSectionData data;
        // Product 1 has a notice of blanks, product 2 a real notice and later a schema, product 3
        // neither. The tags in the notice test plain display.
        data.digitalProducts = {
            checkoutBuildingBlocksProduct({{"id", 1}, {"title", "No schema one"}, {"dataResidencyNotice", "   "}}),
            checkoutBuildingBlocksProduct(
                {{"id", 2}, {"title", "Account top-up"}, {"dataResidencyNotice", "Data kept in <b>SG</b>"}}),
            checkoutBuildingBlocksProduct({{"id", 3}, {"title", "No schema two"}})};
        data.buyerInfoSpecs.insert(2, BuyerInfoFieldSpec::parseSchema(
                                          uR"([{"key":"mail","label":"<b>E-mail</b>","required":true,"type":"email"},
                                               {"key":"region"}])"_qs));
        // An unreadable schema leaves an empty field list under product 1, while product 3 has no
        // entry at all. Both have to end up with the free text box.
        data.buyerInfoSpecs.insert(1, BuyerInfoFieldSpec::parseSchema(u"not json"_qs));
        data.buyerInfoAnswers.insert(buyerInfoAnswerKey(2, u"region"_qs), u"TW"_qs);
        data.buyerInfoJson = u"shared"_qs;
        data.acceptedNoRefundAfterProof = true;
        data.onDataResidencyChanged = [&](bool value) { residency.append(value); };
        data.onNoRefundAfterProofChanged = [&](bool value) { noRefund.append(value); };
        data.onBuyerInfoAnswerChanged = [&](const QString &key, const QString &text) { answers.append({key, text}); };
        data.onBuyerInfoJsonChanged = [&](const QString &text) { freeTexts.append(text); };
        DigitalTermsSection section(data);
        QCOMPARE(checkoutBuildingBlocksTextOf(&section, u"checkoutDigitalTermsDescription"_qs),
                 u"Your cart contains 3 digital service items. Please complete the confirmations below."_qs);

        // The field names join the product id and the field key, so equal keys of two products
        // remain separate widgets.
        auto *mail = section.findChild<porlu::core::AppTextField *>(u"buyerInfo_2_mail"_qs);
        auto *region = section.findChild<porlu::core::AppTextField *>(u"buyerInfo_2_region"_qs);
        QVERIFY(mail && region);
        // The asterisk marks the required field. The label's tags stay visible because the schema
        // is the seller's text.
        QCOMPARE(mail->findChild<QLabel *>(u"appTextFieldLabel"_qs)->text(), u"<b>E-mail</b> *"_qs);
        QCOMPARE(mail->findChild<QLabel *>(u"appTextFieldLabel"_qs)->textFormat(), Qt::PlainText);
        // The "email" type turns on the matching keyboard hint; the field without a type must not
        // get it.
        QVERIFY(mail->lineEdit()->inputMethodHints() & Qt::ImhEmailCharactersOnly);
        QVERIFY(!(region->lineEdit()->inputMethodHints() & Qt::ImhEmailCharactersOnly));
        QCOMPARE(region->text(), u"TW"_qs);
        QVERIFY(section.findChild<QLabel *>(u"checkoutBuyerInfoWarning"_qs));

        // Two products without fields share the one free text.
        auto *first = section.findChild<porlu::core::AppTextField *>(u"buyerInfoJson_1"_qs);
        auto *second = section.findChild<porlu::core::AppTextField *>(u"buyerInfoJson_3"_qs);
        QVERIFY(first && second);
        QCOMPARE(first->text(), u"shared"_qs);
        QCOMPARE(second->text(), u"shared"_qs);
        first->textEdit()->setFocus();
        // Typed keys go in at the cursor, so it is moved behind "shared" first; the expected text
        // has the new character at the end.
        first->textEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(first->textEdit(), u"!"_qs);
        QCOMPARE(second->text(), u"shared!"_qs);
        // One key press gives exactly one report. Copying the text into the second box must not
        // report again, or the two boxes could keep triggering each other.
        QCOMPARE(freeTexts, QStringList{u"shared!"_qs});

        QTest::keyClicks(mail->lineEdit(), u"a@b.tw"_qs);
        // keyClicks() sends one key at a time, so the list may hold the partial texts as well.
        // Only the last entry is compared, with the product id and field key joined as "2:mail".
        QCOMPARE(answers.last(), (QPair<QString, QString>{u"2:mail"_qs, u"a@b.tw"_qs}));

        // Only the product with a notice that is not blank shows one.
        QVERIFY(!section.findChild<QWidget *>(u"checkoutDataResidencyNotice_1"_qs));
        auto *notice = section.findChild<QWidget *>(u"checkoutDataResidencyNotice_2"_qs);
        QVERIFY(notice);
        auto *noticeText = notice->findChild<QLabel *>(u"checkoutDataResidencyNoticeText"_qs);
        QVERIFY(noticeText);
        QCOMPARE(noticeText->text(), u"Account top-up:Data kept in <b>SG</b>"_qs);
        QCOMPARE(noticeText->textFormat(), Qt::PlainText);

        auto *residencyBox = section.findChild<QCheckBox *>(u"checkoutAcceptDataResidency"_qs);
        auto *noRefundBox = section.findChild<QCheckBox *>(u"checkoutAcceptNoRefundAfterProof"_qs);
        QVERIFY(residencyBox && noRefundBox);
        // The refund consent was preset to true and the residency consent left alone, so the boxes
        // start in opposite states and a mix-up would show.
        QVERIFY(!residencyBox->isChecked());
        QVERIFY(noRefundBox->isChecked());
        residencyBox->click();
        noRefundBox->click();
        // Each click toggles its box once and reaches only its own callback: residency goes from
        // off to on, the refund consent from on to off.
        QCOMPARE(residency, QList<bool>{true});
        QCOMPARE(noRefund, QList<bool>{false});
    }

    // ---- renders ----

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    // Draws the three sections for each theme. Apart from the checks inside saveRender() nothing
    // is compared; the pictures are there to be looked at.
    void renders()
    {
        QFETCH(bool, dark);
        {
            CheckoutOrderSummaryData data;
            data.items = withCheckoutIdentities(
                {cartItemFromWire(Json::parse(R"({"id":1,"productId":5,"productTitle":"手沖咖啡壺 Pour-over kettle","quantity":2,
                    "sellerName":"Porlu Coffee","selectedSpecifications":{"Colour":"Natural"}})")),
                 cartItemFromWire(Json::parse(R"({"id":2,"productId":6,"productTitle":"Costco muffins","quantity":1})"))});
            // The merged group has no seller name from the plan, so its heading has to manage with
            // the names in its lines.
            data.groups = {CheckoutOrderGroupView{u"g1"_qs, data.items, true, std::nullopt}};
            data.unmergeableItems = {
                *porlu::api::UnmergeableItem::fromJson(Json::parse(R"({"productId":7,"reasonMessage":"Sold out"})"))};
            data.totalOrderCount = 1;
            data.total = porlu::core::DecimalAmount::from(porlu::api::Number::parse(u"41.5"));
            // Stored under the line key of the second item, so the quote box appears at that line
            // only.
            data.previews.insert(u"cart:2"_qs,
                                 preview(Json::parse(R"({"warnings":["Limited stock"],"pricing":{"priceUsdt":9.5,
                                     "shippingFeeUsdt":1,"orderAmountUsdt":10.5},"proxyOrder":{"sourcePlatform":"COSTCO_TW",
                                     "priceCheckedAt":"2024-03-05T01:07:00Z","fulfillmentNote":"Bought within 24h"}})")));
            // Capturing by reference is fine because saveRender() calls the builder before it
            // returns, while the data is still in scope.
            saveRender([&] { return new CheckoutOrderSummary(data); }, u"checkout_order_summary"_qs, dark);
        }
        saveRender(
            [] {
                return new ProxyCheckoutPriceBreakdown(
                    cartItemFromWire(Json::parse(R"({"productId":6})")),
                    preview(Json::parse(R"({"pricing":{"priceUsdt":9.5,"shippingFeeUsdt":1,"orderAmountUsdt":10.5},
                           "address":{"buyerMessage":"Ships from Taoyuan"},"proxyOrder":{"sourcePlatform":"MAKRO_TH",
                           "priceCheckedAt":"2024-03-05T01:07:00Z","marginStatus":"OK"}})")));
            },
            u"proxy_checkout_breakdown"_qs, dark);
        {
            DigitalTermsSectionData data;
            data.digitalProducts = {
                checkoutBuildingBlocksProduct(
                    {{"id", 2}, {"title", "Account top-up"}, {"dataResidencyNotice", "Kept in SG"}}),
                checkoutBuildingBlocksProduct({{"id", 3}, {"title", "Gift card"}})};
            // Only product 2 gets fields, so the picture shows a form field and, for the gift
            // card, the free text box side by side.
            data.buyerInfoSpecs.insert(2,
                                       BuyerInfoFieldSpec::parseSchema(
                                           uR"([{"key":"mail","label":"E-mail","required":true,"type":"email"}])"_qs));
            data.acceptedDataResidency = true;
            saveRender([&] { return new DigitalTermsSection(data); }, u"digital_terms_section"_qs, dark);
        }
    }
};

// Provides main() with the application object the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(CheckoutBuildingBlocksTest)
#include "tst_checkout_building_blocks.moc"
