// Update notification and banner, the auto-updating avatar and the checkout helpers, offscreen.
#include "core/auth/auth_interfaces.h"
#include "core/services/key_value_store.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/auto_update_avatar_widget.h"
#include "core/ui_kit/checkout_recipient.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/update_notices.h"

#include "app_localizations.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "localizations_scope.h"

#include <QBuffer>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace porlu::core;

namespace {
// Drives the update notices, the avatar widget and the checkout helpers against in-memory fakes of
// the interfaces they take by reference. A test fills a fake's public fields, builds the widget on
// it, then moves a manual clock, emits a change or clicks a button, and reads the result from
// child widgets found by object name. A slot ending in _data supplies the rows for the slot of the
// same name, which runs once per row with fresh fakes. Fakes, clocks and parent widgets are
// declared before the object that refers to them, so they are destroyed after it.
class FakeReader final : public IAutoUpdateInfoReader
{
public:
    AutoUpdateInfo info;
    // Lets a test tell that a check has run even when it leads to nothing visible.
    int reads = 0;
    QCoro::Task<AutoUpdateInfo> getLastAutoUpdateInfo() override
    {
        ++reads;
        AutoUpdateInfo copy = info;
        co_return copy;
    }
};

// The whole text is on screen: wrapped lines get their height, one line its width, all inside the stack.
bool showsWhole(const QLabel *label, const QWidget *stack)
{
    // For a wrapped label the needed height depends on its present width: one that needs 48 px at
    // that width but is 32 px high fails, however wide it is.
    const bool fits = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                        : label->width() >= label->sizeHint().width();
    // mapTo() needs the stack to be an ancestor of the label. The rectangle may touch the stack's
    // edges and still counts as inside.
    const QRect onStack(label->mapTo(stack, QPoint(0, 0)), label->size());
    return fits && stack->rect().contains(onStack);
}

class FakeAvatar final : public IAvatarState
{
public:
    // Empty means the state has no address of its own, and the widget then falls back to the one
    // it was constructed with.
    std::optional<QString> url;
    std::optional<QString> currentAvatarUrl() const override { return url; }
    // Stores the address before emitting, so a listener that calls currentAvatarUrl() from within
    // changed() already gets the new one. It also emits when the address is the same as before.
    void set(std::optional<QString> next)
    {
        url = std::move(next);
        Q_EMIT changed();
    }
};

// Signed in means `profile` holds a user, signed out means it is empty, and `fail` stands for a
// lookup that breaks. The bool argument of getProfile() is ignored.
class FakeAuth final : public IAuthService
{
public:
    std::optional<porlu::api::UserInfo> profile;
    bool fail = false;
    QCoro::Task<> logout() override { co_return; }
    QCoro::Task<std::optional<porlu::api::UserInfo>> getProfile(bool) override
    {
        // Thrown inside a coroutine, so the exception is kept in the task and reaches the caller
        // when it awaits the result, not at the call itself.
        if (fail)
            throw std::runtime_error("offline");
        std::optional<porlu::api::UserInfo> copy = profile;
        co_return copy;
    }
};

// Encodes a solid green 120 x 120 picture in memory, so the fake server can serve a real PNG
// without a file on disk.
QByteArray uiNoticesPng()
{
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save() needs a device that is open for writing. The buffer writes straight into
    // `bytes`, which is returned afterwards.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

class TstUiNotices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots. Test mode points QStandardPaths at separate directories,
    // so nothing stored through those paths lands among the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The rows sit on both sides of the unit changes: 59 min is 3540 s and still counts in
    // minutes, 3600 s is the first full hour, 23 h 59 is 86340 s and still 23 hours, 86400 s is
    // the first day. A time in the future reads as just now instead of a negative age.
    void formatTime_data()
    {
        QTest::addColumn<qint64>("agoSecs");
        QTest::addColumn<QString>("expected");
        const auto &l = porlu::l10n::catalogue();
        QTest::newRow("30 s") << qint64(30) << l.autoUpdateJustNow();
        QTest::newRow("59 min") << qint64(59 * 60) << l.autoUpdateMinutesAgo(59);
        QTest::newRow("60 min") << qint64(3600) << l.autoUpdateHoursAgo(1);
        QTest::newRow("23 h 59") << qint64(23 * 3600 + 59 * 60) << l.autoUpdateHoursAgo(23);
        QTest::newRow("24 h") << qint64(24 * 3600) << l.autoUpdateDaysAgo(1);
        QTest::newRow("future") << qint64(-600) << l.autoUpdateJustNow();
    }
    void formatTime()
    {
        QFETCH(qint64, agoSecs);
        QFETCH(QString, expected);
        // A fixed present is passed in, so the result does not depend on when the test runs.
        const QDateTime now = QDateTime::fromString(u"2026-03-01T12:00:00"_qs, Qt::ISODate);
        // A positive age goes back in time: 3600 gives 11:00:00 on the same day, while -600 gives
        // 12:10:00, ten minutes ahead of `now`.
        const QString stored = now.addSecs(-agoSecs).toString(Qt::ISODate);
        QCOMPARE(AutoUpdateNotification::formatUpdateTime(stored, now), expected);
        // Text that is no ISO date must give the unknown-time wording. This does not depend on the
        // row and is simply repeated with it.
        QCOMPARE(AutoUpdateNotification::formatUpdateTime(u"yesterday-ish"_qs, now),
                 porlu::l10n::catalogue().autoUpdateTimeUnknown());
    }

    // All four combinations of the two stored values; the card may appear only when both are
    // there.
    void notificationCycle_data()
    {
        QTest::addColumn<bool>("version");
        QTest::addColumn<bool>("time");
        QTest::addColumn<bool>("shown");
        QTest::newRow("neither") << false << false << false;
        QTest::newRow("version only") << true << false << false;
        QTest::newRow("time only") << false << true << false;
        QTest::newRow("both") << true << true << true;
    }
    void notificationCycle()
    {
        QFETCH(bool, version);
        QFETCH(bool, time);
        QFETCH(bool, shown);
        FakeReader reader;
        if (version)
            reader.info.version = u"2.3.0"_qs;
        if (time)
            reader.info.time = QDateTime::currentDateTime().addSecs(-120).toString(Qt::ISODate);
        QWidget stack;
        stack.resize(600, 400);
        stack.show();
        ManualKitClock clock;
        // A check comes every 120 units of the manual clock and a shown card stays for 60. Time
        // moves only through advance(), so the limits below can be hit exactly: shown at 59,
        // hidden at 60, one read at 119, a second read at 120.
        AutoUpdateNotification notification(reader, &stack, AutoUpdateTiming{120, 60, {}, &clock});
        QTRY_COMPARE(reader.reads, 1); // the first check at once
        QCOMPARE(notification.isShownCard(), shown);
        if (!shown) {
            // One step of 360 units covers three intervals of 120, so the reads go from 1 to 4.
            clock.advance(3 * 120); // three more checks, none finds both keys
            QTRY_COMPARE(reader.reads, 4);
            QVERIFY(!notification.isShownCard());
            QVERIFY(!notification.isVisible());
            return;
        }
        // The card keeps 16 px free on the left and right, which leaves 568 of the 600 px, and
        // starts 50 px from the top.
        QCOMPARE(notification.geometry().topLeft(), QPoint(16, 50));
        QCOMPARE(notification.width(), 600 - 32);
        QCOMPARE(notification.findChild<QLabel *>(u"autoUpdateVersion"_qs)->text(),
                 porlu::l10n::catalogue().autoUpdateVersionInstalled(u"2.3.0"_qs));
        clock.advance(59);
        QVERIFY(notification.isShownCard());
        clock.advance(1);
        QVERIFY(!notification.isShownCard()); // hidden after the short time
        // A hidden card is not laid out as the stack changes; it is placed for the stack it shows on.
        stack.resize(500, 400);
        // The stack is now 500 px wide, yet the hidden card still has the 568 px of its last
        // showing.
        QCOMPARE(notification.width(), 600 - 32);
        // Together with the 60 units already passed this makes 119, one short of the next check.
        clock.advance(59);
        QCOMPARE(reader.reads, 1);
        clock.advance(1);
        QTRY_COMPARE(reader.reads, 2);
        QTRY_VERIFY(notification.isShownCard()); // back at the next check
        // Shown again, the card is measured against the stack as it is now: 500 - 32 = 468 px. Its
        // height is compared with itself, so only position and width are tested here.
        QCOMPARE(notification.geometry(), QRect(16, 50, 500 - 32, notification.height()));
        // While the card is visible it follows a resize at once, to 668 px.
        stack.resize(700, 400);
        QCOMPARE(notification.width(), 700 - 32);
        // The close button hides the card without the clock moving, so well before its 60 units
        // are over.
        QTest::mouseClick(notification.findChild<QToolButton *>(u"autoUpdateClose"_qs), Qt::LeftButton);
        QVERIFY(!notification.isShownCard());
    }

    // The banner mirrors the notifier's value: setting a version shows it, and Later clears the
    // value, which the test reads back from the notifier itself. The steps build on one another,
    // since the second version has to arrive after the first was postponed.
    void bannerFollowsPendingVersion()
    {
        PendingUpdateNotifier pending;
        QWidget stack;
        stack.resize(800, 600);
        // isVisible() is false for a child of a hidden parent, so the stack must be shown before
        // the banner's visibility means anything.
        stack.show();
        UpdateAvailableBanner banner(pending, &stack);
        QVERIFY(!banner.isVisible());
        pending.setValue(VersionInfo{u"2.3.0"_qs});
        QVERIFY(banner.isVisible());
        QCOMPARE(banner.findChild<QLabel *>(u"updateAvailableTitle"_qs)->text(), u"New version available v2.3.0"_qs);
        QVERIFY(banner.findChild<QWidget *>(u"updateAvailableBanner"_qs));
        QTest::mouseClick(banner.findChild<QPushButton *>(u"updateLater"_qs), Qt::LeftButton);
        QTRY_VERIFY(!pending.value().has_value());
        QVERIFY(!banner.isVisible());
        pending.setValue(VersionInfo{u"2.4.0"_qs}); // a new version after postponing shows again
        QVERIFY(banner.isVisible());
        QTest::mouseClick(banner.findChild<QPushButton *>(u"updateOk"_qs), Qt::LeftButton);
        QTRY_VERIFY(!banner.isVisible());
    }

    // The same texts at three widths, from a phone to a desktop window, since a label may fit in
    // one and be cut off in another.
    void bannerTextsFit_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("phone") << 400;
        QTest::newRow("narrow window") << 480;
        QTest::newRow("desktop") << 1400;
    }
    void bannerTextsFit()
    {
        QFETCH(int, width);
        PendingUpdateNotifier pending;
        QWidget stack;
        stack.resize(width, 600);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        UpdateAvailableBanner banner(pending, &stack);
        // A version longer than in the other tests, so the title needs more room.
        pending.setValue(VersionInfo{u"12.30.400"_qs});
        QTRY_VERIFY(banner.isVisible());
        // Showing the banner posts layout requests; they have to be handled before the sizes are
        // read, or the labels would be measured with stale geometry.
        QCoreApplication::processEvents();
        const auto labels = banner.findChildren<QLabel *>();
        // The loop below would pass on an empty list, so the labels are counted first.
        QVERIFY(labels.size() >= 2);
        for (const QLabel *label : labels)
            QVERIFY2(showsWhole(label, &stack), qPrintable(label->text()));
        for (const QPushButton *button : banner.findChildren<QPushButton *>()) {
            const QRect onStack(button->mapTo(&stack, QPoint(0, 0)), button->size());
            // A button has to lie inside the stack and be at least as wide as its caption asks
            // for, otherwise the text would be cut.
            QVERIFY2(stack.rect().contains(onStack) && button->width() >= button->sizeHint().width(),
                     qPrintable(button->text()));
        }
    }

    // Both notices carry the system-update icon, built into the program.
    void noticeIcons()
    {
        // The stack is never shown here: the child widgets exist from construction on, and only
        // they are looked at.
        FakeReader reader;
        PendingUpdateNotifier pending;
        QWidget stack;
        stack.resize(600, 400);
        AutoUpdateNotification notification(reader, &stack);
        UpdateAvailableBanner banner(pending, &stack);
        pending.setValue(VersionInfo{u"2.3.0"_qs});
        // The casts give both entries of the braced list one type, without which the loop could
        // not deduce it.
        for (QWidget *notice : {static_cast<QWidget *>(&notification), static_cast<QWidget *>(&banner)}) {
            const auto icons = notice->findChildren<IconLabel *>();
            QCOMPARE(icons.size(), 1);
            QCOMPARE(icons.first()->iconName(), u"system_update"_qs);
            QVERIFY(kitIconExists(icons.first()->iconName()));
        }
    }

    // Only the version key is in the store. The missing time must come back as an empty optional,
    // not as an empty string, since the card depends on telling absent values apart.
    void preferenceReader()
    {
        MemoryKeyValueStore store(QHash<QString, QString>{{u"last_auto_update_version"_qs, u"1.2.0"_qs}});
        PreferenceAutoUpdateInfoReader reader(store);
        const AutoUpdateInfo info = *porlu::test::runTask(reader.getLastAutoUpdateInfo()).value;
        QCOMPARE(*info.version, u"1.2.0"_qs);
        QVERIFY(!info.time);
    }

    // Addresses that fail before any request is sent still run onError and show the person placeholder.
    void avatarAddressThatCannotBeFetched_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("server-relative path") << u"/uploads/avatar.png"_qs;
        QTest::newRow("other scheme") << u"ftp://files.example/avatar.png"_qs;
        QTest::newRow("not an address") << u"avatar of someone"_qs;
    }
    void avatarAddressThatCannotBeFetched()
    {
        QFETCH(QString, address);
        FakeAvatar state;
        int errors = 0;
        // The callback holds `errors` by reference, so the counter is declared before the widget
        // and outlives it.
        AutoUpdateAvatarWidget avatar(state, address, [&errors] { ++errors; });
        avatar.show();
        QTRY_VERIFY(avatar.showsPersonPlaceholder());
        // Polled, and an exact count: one failed address reports one error, not several.
        QTRY_COMPARE(errors, 1);
        state.set(address + u"?v=2"_qs); // an avatar event with another address that fails the same way
        QTRY_COMPARE(errors, 2);
    }

    // Walks one avatar through its sources: the constructor's address, an address from the state,
    // the state cleared, and an address the server answers with an error. A second avatar without
    // an address shares the state throughout.
    void avatarFollowsTheState()
    {
        porlu::test::FakeMarketplaceServer server;
        porlu::test::CannedReply ok;
        ok.body = uiNoticesPng();
        ok.contentType = "image/png";
        // The replies are registered before a widget exists, because an avatar starts fetching on
        // its own once it has an address.
        server.on("GET", "/a.png", ok);
        server.on("GET", "/b.png", ok);
        porlu::test::CannedReply broken;
        broken.status = 500;
        server.on("GET", "/broken.png", broken);
        FakeAvatar state;
        int errors = 0;
        // With neither a constructor address nor one in the state, the placeholder is there at
        // once and no request goes out. The widget stays alive, so it reacts to the later state
        // changes too.
        AutoUpdateAvatarWidget none(state, QString(), [&errors] { ++errors; });
        QVERIFY(none.showsPersonPlaceholder());
        QCOMPARE(server.requests().size(), 0);

        AutoUpdateAvatarWidget avatar(state, server.baseUrl() + u"/a.png"_qs, [&errors] { ++errors; });
        avatar.show();
        // The widget is 84 x 84 although the served picture is 120 x 120.
        QCOMPARE(avatar.size(), QSize(84, 84));
        QCOMPARE(avatar.shownAddress(), server.baseUrl() + u"/a.png"_qs);
        QTRY_COMPARE(avatar.image()->state(), CachedNetworkImage::State::loaded);
        state.set(server.baseUrl() + u"/b.png"_qs); // an avatar event: the state wins over avatarUrl
        // Compared without polling: the shown address changes during set() itself, only the
        // picture arrives later.
        QCOMPARE(avatar.shownAddress(), server.baseUrl() + u"/b.png"_qs);
        QTRY_COMPARE(avatar.image()->state(), CachedNetworkImage::State::loaded);
        state.set(std::nullopt); // cleared: back to avatarUrl
        QCOMPARE(avatar.shownAddress(), server.baseUrl() + u"/a.png"_qs);
        state.set(server.baseUrl() + u"/broken.png"_qs);
        QTRY_VERIFY(avatar.showsPersonPlaceholder());
        // Both widgets take broken.png from the state and report it once, which makes 2. The
        // addresses before it loaded and added nothing.
        QTRY_COMPARE(errors, 2); // both avatars follow the same state
    }

    void checkoutRecipient_data()
    {
        QTest::addColumn<int>("mode"); // 0 signed in, 1 signed out with saved values, 2 signed out empty, 3 failure
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("address");
        // For a signed-in user the account's email is expected in the phone field, and the
        // delivery address set beforehand stays.
        QTest::newRow("signed in") << 0 << u"amy"_qs << u"amy@example.test"_qs << u"old address"_qs;
        QTest::newRow("signed out, saved") << 1 << u"Bo"_qs << u"0912"_qs << u"Taipei"_qs;
        // Signed out with nothing saved, the placeholders replace even the address that was set
        // before loading.
        QTest::newRow("signed out, nothing")
            << 2 << CheckoutRecipient::kNamePlaceholder << CheckoutRecipient::kPhonePlaceholder
            << CheckoutRecipient::kAddressPlaceholder;
        QTest::newRow("failure") << 3 << CheckoutRecipient::kNamePlaceholder << CheckoutRecipient::kPhonePlaceholder
                                 << CheckoutRecipient::kAddressPlaceholder;
    }
    void checkoutRecipient()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, address);
        FakeAuth auth;
        if (mode == 0) {
            porlu::api::UserInfo info;
            info.username = u"amy"_qs;
            info.email = u"amy@example.test"_qs;
            auth.profile = info;
        }
        // Only mode 3 throws. Modes 1 and 2 differ in the store alone, as both leave the profile
        // empty.
        auth.fail = mode == 3;
        MemoryKeyValueStore store(mode == 1 ? QHash<QString, QString>{{u"receiverName"_qs, u"Bo"_qs},
                                                                      {u"receiverPhone"_qs, u"0912"_qs},
                                                                      {u"selectedAddress"_qs, u"Taipei"_qs}}
                                            : QHash<QString, QString>{});
        QWidget page;
        CheckoutRecipient checkout(&page, auth, store);
        // Set before loading so the rows can tell an address left alone (mode 0) from one that was
        // overwritten (the other modes).
        checkout.deliveryAddress = u"old address"_qs;
        // The task must succeed in the failure row as well: the exception from getProfile() has to
        // be dealt with inside loadRecipientData() and end in placeholders.
        QVERIFY(porlu::test::runTask(checkout.loadRecipientData(25.0, 121.5)).ok());
        QCOMPARE(checkout.recipientName, name);
        QCOMPARE(checkout.recipientPhone, phone);
        QCOMPARE(checkout.deliveryAddress, address);
    }

    void checkoutValidation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("option");
        QTest::addColumn<QString>("message");
        // All three texts are missing here and the name's message is expected, which pins down
        // that the name is checked before phone and address.
        QTest::newRow("placeholders") << CheckoutRecipient::kNamePlaceholder << CheckoutRecipient::kPhonePlaceholder
                                      << CheckoutRecipient::kAddressPlaceholder << true
                                      << u"Please set recipient name"_qs;
        // An empty string counts as missing just as a placeholder does.
        QTest::newRow("empty phone") << u"a"_qs << QString() << u"c"_qs << true << u"Please set phone number"_qs;
        QTest::newRow("no address") << u"a"_qs << u"b"_qs << CheckoutRecipient::kAddressPlaceholder << true
                                    << u"Please set delivery address"_qs;
        QTest::newRow("no delivery method")
            << u"a"_qs << u"b"_qs << u"c"_qs << false << u"Please select a delivery method"_qs;
        QTest::newRow("all set") << u"a"_qs << u"b"_qs << u"c"_qs << true << QString();
    }
    void checkoutValidation()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, address);
        QFETCH(bool, option);
        QFETCH(QString, message);
        FakeAuth auth;
        MemoryKeyValueStore store;
        QWidget page;
        page.resize(500, 400);
        CheckoutRecipient checkout(&page, auth, store);
        checkout.recipientName = name;
        checkout.recipientPhone = phone;
        checkout.deliveryAddress = address;
        // A QVariant without a value stands for no delivery method chosen.
        const bool valid = checkout.validateCheckoutData(option ? QVariant(u"pickup"_qs) : QVariant());
        QCOMPARE(valid, message.isEmpty());
        AppToastWidget *toast = AppToast::current(&page);
        // No toast counts as an empty message, so the row with everything set also requires that
        // none appeared.
        QCOMPARE(toast ? toast->message() : QString(), message);
    }

    // Covers how the card formats its values and which optional parts it leaves out. The price
    // comes in as text and is shown with two decimals, 12.5 as 12.50, while text that is no number
    // becomes 0.00.
    void checkoutCard()
    {
        QWidget host;
        QWidget *card = ProductCheckoutComponents::buildProductCard(u"Tea"_qs, std::nullopt, u"12.5"_qs, u"USDT"_qs, 3,
                                                                    u"Large"_qs, QString(), &host);
        QCOMPARE(card->findChild<QLabel *>(u"checkoutPrice"_qs)->text(), u"12.50 USDT"_qs);
        QCOMPARE(card->findChild<QLabel *>(u"checkoutQuantity"_qs)->text(), u"x3"_qs);
        QCOMPARE(card->findChild<QLabel *>(u"checkoutSku"_qs)->text(), u"SKU: Large"_qs);
        QVERIFY(card->findChild<QLabel *>(u"checkoutBrand"_qs)); // an empty brand still shows
        QVERIFY(card->findChild<QLabel *>(u"checkoutImagePlaceholder"_qs));
        // The host owns the card; deleting it early takes it out of the host's children, so it is
        // not deleted twice.
        delete card;
        QWidget *bad = ProductCheckoutComponents::buildProductCard(u"Tea"_qs, std::nullopt, u"abc"_qs, u"USDT"_qs, 1,
                                                                   std::nullopt, std::nullopt, &host);
        QCOMPARE(bad->findChild<QLabel *>(u"checkoutPrice"_qs)->text(), u"0.00 USDT"_qs);
        // An absent value leaves its label out altogether, unlike the empty brand of the first
        // card, whose label is still made.
        QVERIFY(!bad->findChild<QLabel *>(u"checkoutSku"_qs));
        QVERIFY(!bad->findChild<QLabel *>(u"checkoutBrand"_qs));
        delete bad;
    }
};

QTEST_MAIN(TstUiNotices)
#include "tst_ui_notices.moc"
