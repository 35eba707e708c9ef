// The personal promo code page against the fake server: no code (204 or an empty body) and the apply button,
// the status table with copying offered only for an approved code, the rows present or absent, copying,
// the edit and apply dialogs with the bodies the server receives and the reload after each, their failure
// toasts, and loads that fail first or later.
#include "../seller/seller_tools_test_support.h"

#include "features/promo/presentation/my_promo_code_page.h"
#include "features/promo/presentation/promo_code_dialogs.h"

#include "api_barrier.h"
#include "app_localizations.h"
#include "localizations_scope.h"

#include "core/data/repositories/admin_promo_code_repository.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/utils/date_time_formatter.h"

#include "porlu/api/api/promo_codes_api.h"
#include "porlu/api/json_parse.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimeZone>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::promo;
using porlu::api::Json;
using porlu::test::CannedReply;
using porlu::test::runTask;

namespace {

// This path serves both reading and editing, so a look at its requests has to tell GET from PUT;
// sent() does that.
const QByteArray kMine = "/promo-codes/my-promo-code";
const QByteArray kApply = "/promo-codes/apply";

// A code as the server sends it: the required members, then `extra` over them.
QByteArray promoWire(const Json &extra = Json::object())
{
    Json code = {{"code", "MUMU2026"},
                 {"name", "Mumu friends"},
                 {"status", "APPROVED"},
                 {"applicantId", 42},
                 {"totalRegisteredUsers", 37},
                 {"createdAt", "2025-11-28T09:20:00Z"},
                 {"updatedAt", "2025-12-02T03:15:00Z"}};
    for (const auto &[key, value] : extra.items()) {
        // A null in `extra` takes the member out instead of sending a null: {{"status", nullptr}}
        // yields a record with no status at all. An explicit JSON null can therefore not be
        // produced with this helper.
        if (value.is_null())
            code.erase(key);
        else
            code[key] = value;
    }
    return QByteArray::fromStdString(porlu::api::dumpJson(code));
}

// The members a code may lack. Laid over the required ones by promoWire() they make all nine rows
// of the page appear, along with the review remark.
const Json kFullCode = {{"description", "For coffee friends"},
                        {"reviewRemark", "Approved for spring"},
                        {"reviewedAt", "2025-12-02T03:15:00Z"},
                        {"validFrom", "2025-12-02T00:00:00Z"},
                        {"validTo", "2026-12-31T15:59:59Z"},
                        {"lastRegisteredAt", "2026-01-26T11:42:00Z"},
                        {"maxUsageLimit", 500}};

} // namespace

// A test registers or queues its replies, opens the page, which loads the code by itself, and
// waits with settled() before looking at widgets. Replies set after openPage() could come too late
// for that first load. Each row gets a freshly started harness and a page of its own.
class MyPromoCodePageTest : public QObject
{
    Q_OBJECT

    porlu::test::SellerToolsHarness m_h;
    // Owned by the test and not by the harness, so it can be destroyed in the middle of a test.
    // cleanup() resets it again, which does nothing when it is already null.
    std::unique_ptr<MyPromoCodePage> m_page;

    // Returns null when the window is not exposed in time, so callers wrap it in QVERIFY. The
    // window has to be on screen for the mouse clicks and visibility checks. The load may still be
    // running on return.
    MyPromoCodePage *openPage()
    {
        m_page = std::make_unique<MyPromoCodePage>(
            AdminPromoCodeRepository::create(m_h.locator().get<porlu::api::PromoCodesApi>()));
        m_page->resize(820, 1100);
        m_page->show();
        return QTest::qWaitForWindowExposed(m_page.get()) ? m_page.get() : nullptr;
    }

    // Gives false on a timeout, so the result must be checked. Tests that hold back the first
    // reply do not call it before the release, because the page would still be loading.
    bool settled() const
    {
        return porlu::test::waitFor([this] { return m_page && !m_page->loading; });
    }

    AsyncPageBody::Mode mode() const { return m_page->asyncBody()->mode(); }

    // The rows share the object name promoRowValue for their value, so the search starts from the
    // named row and not from the page.
    QString rowValue(const QString &row) const
    {
        return porlu::test::shownText(m_page->findChild<QWidget *>(row), u"promoRowValue"_qs);
    }

    // Looks for name and type together and gives null if either does not match. The copy icon is a
    // QToolButton, so its type has to be given explicitly.
    template<class Button = QPushButton>
    Button *button(const QString &name) const
    {
        return m_page->findChild<Button *>(name);
    }

    // Finds the dialog by type among the page's descendants and waits until it is visible; a
    // missing trigger or a timeout gives null. It relies on the click returning while the dialog
    // is open: a handler that blocked in exec() would never let the wait begin.
    template<class Dialog>
    Dialog *clickAndWaitFor(QAbstractButton *trigger)
    {
        if (!trigger)
            return nullptr;
        QTest::mouseClick(trigger, Qt::LeftButton);
        Dialog *dialog = nullptr;
        return porlu::test::waitFor([&] { return (dialog = m_page->findChild<Dialog *>()) && dialog->isVisible(); })
                   ? dialog
                   : nullptr;
    }

    // Keeps the requests in the order in which the harness lists them, so first() is the earliest
    // one with this method.
    QList<porlu::test::RecordedRequest> sent(const QByteArray &method, const QByteArray &path) const
    {
        QList<porlu::test::RecordedRequest> found;
        for (const auto &request : m_h.requests(path)) {
            if (request.method == method)
                found.append(request);
        }
        return found;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }

    void init()
    {
        QVERIFY(m_h.start());
        // Taipei is eight hours ahead of UTC all year, which makes the expected row times
        // independent of the machine running the test.
        DateTimeFormatter::setTimeZone(QTimeZone("Asia/Taipei"));
        // The clipboard outlives a single test, so text copied earlier would otherwise spoil the
        // check that a pending code is not copied.
        QGuiApplication::clipboard()->clear();
    }

    void cleanup()
    {
        // The page goes while the harness is still running, since it was built on a repository
        // from the harness. The time zone is reset so that the Taipei setting does not carry over.
        m_page.reset();
        DateTimeFormatter::setTimeZone(QTimeZone());
        m_h.stop();
    }

    void noCodeShowsTheEmptyView_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("204") << 204;
        QTest::newRow("empty body") << 200;
    }
    void noCodeShowsTheEmptyView()
    {
        QFETCH(int, status);
        m_h.server.on("GET", kMine, porlu::test::sellerReply(QByteArray(), status));
        QVERIFY(openPage());
        QVERIFY(settled());
        // Having no code is a normal state with its own view, not an error, whether the server
        // says so with 204 or with 200 and no body.
        QCOMPARE(mode(), AsyncPageBody::Mode::empty);
        const auto &l = porlu::test::catalog();
        QCOMPARE(porlu::test::shownText(m_page.get(), u"promoEmptyTitle"_qs), l.promoEmptyTitle());
        QCOMPARE(porlu::test::shownText(m_page.get(), u"promoEmptyDescription"_qs), l.promoEmptyDescription());
        QPushButton *apply = button(u"promoApplyButton"_qs);
        QVERIFY(apply && apply->isEnabled());
        QCOMPARE(apply->text(), l.promoApplyTitle());
        QCOMPARE(apply->accessibleName(), l.promoApplyTitle());
        QVERIFY(!m_page->editDialog()); // nothing to edit without a code
        // The empty answer is taken as final: the page does not ask a second time.
        QCOMPARE(sent("GET", kMine).size(), qsizetype(1));
    }

    // The colour is stored by name because no page, and so no scheme, exists while the rows are
    // built; the test looks it up in the opened page's scheme. The last row uses the fallback text
    // that the record still accepts as a status.
    void statusTable_data()
    {
        const auto &l = porlu::test::catalog();
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("colour"); // the scheme's member
        QTest::addColumn<bool>("copyable");
        QTest::newRow("pending") << u"PENDING"_qs << l.promoStatusPending() << u"tertiary"_qs << false;
        QTest::newRow("approved") << u"APPROVED"_qs << l.promoStatusApproved() << u"primary"_qs << true;
        QTest::newRow("rejected") << u"REJECTED"_qs << l.rejected() << u"error"_qs << false;
        QTest::newRow("disabled") << u"DISABLED"_qs << l.disabled() << u"onSurfaceVariant"_qs << false;
        QTest::newRow("fallback member") << u"unknown_default_open_api"_qs << l.promoStatusNeedsConfirmation()
                                         << u"onSurfaceVariant"_qs << false;
    }
    void statusTable()
    {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(QString, colour);
        QFETCH(bool, copyable);
        m_h.server.onJson("GET", kMine, promoWire({{"status", status.toStdString()}}));
        QVERIFY(openPage());
        QVERIFY(settled());
        QCOMPARE(mode(), AsyncPageBody::Mode::content);
        const AppColorScheme &scheme = kitScheme(m_page.get());
        // A name that matches none of the first three falls through to onSurfaceVariant, the
        // colour expected for disabled and fallback codes.
        const QColor expected = colour == u"tertiary"  ? scheme.tertiary
                                : colour == u"primary" ? scheme.primary
                                : colour == u"error"   ? scheme.error
                                                       : scheme.onSurfaceVariant;
        QCOMPARE(porlu::test::shownText(m_page.get(), u"promoStatusText"_qs), label);
        auto *statusLabel = m_page->findChild<QLabel *>(u"promoStatusText"_qs);
        QCOMPARE(statusLabel->palette().color(QPalette::WindowText), expected);
        QCOMPARE(m_page->findChild<RoundedPanel *>(u"promoStatusDot"_qs)->fillColor(), expected);
        auto *copy = button<QToolButton>(u"promoCopyCodeButton"_qs);
        // Copying and sharing go by the same rule and are enabled for an approved code alone,
        // while editing further down stays enabled for each status in the table.
        QCOMPARE(copy->isEnabled(), copyable);
        QCOMPARE(copy->accessibleName(), porlu::test::catalog().promoCopyCodeSemantic(u"MUMU2026"_qs));
        QCOMPARE(copy->toolTip(), porlu::test::catalog().copy());
        QPushButton *share = button(u"promoShareButton"_qs);
        QCOMPARE(share->isEnabled(), copyable);
        QCOMPARE(share->accessibleName(), porlu::test::catalog().promoCopyCodeShareSemantic(u"MUMU2026"_qs));
        QPushButton *edit = button(u"promoEditButton"_qs);
        QVERIFY(edit->isEnabled());
        QCOMPARE(edit->accessibleName(), porlu::test::catalog().promoEditTitle());
        // The code itself can be selected.
        auto *code = m_page->findChild<QLabel *>(u"promoCodeText"_qs);
        QCOMPARE(code->text(), u"MUMU2026"_qs);
        QCOMPARE(code->textFormat(), Qt::PlainText);
        QVERIFY(code->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(code->font().bold());
        // No status at all needs confirmation too.
        QCOMPARE(MyPromoCodePage::statusStyle(std::nullopt, m_page.get()).label,
                 porlu::test::catalog().promoStatusNeedsConfirmation());
    }

    // The record requires a status of its vocabulary: an answer without one is not a code to show.
    void aStatusOutsideTheVocabularyIsALoadFailure_data()
    {
        // The second row uses promoWire()'s rule that a null removes the member, so that body has
        // no status at all.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("unknown text") << promoWire({{"status", "ARCHIVED"}});
        QTest::newRow("missing") << promoWire({{"status", nullptr}});
    }
    void aStatusOutsideTheVocabularyIsALoadFailure()
    {
        QFETCH(QByteArray, body);
        m_h.server.onJson("GET", kMine, body);
        QVERIFY(openPage());
        QVERIFY(settled());
        // The request itself succeeds; it is reading the record that fails. The server gave no
        // reason to show, so the expected text is the general one from the catalogue.
        QCOMPARE(mode(), AsyncPageBody::Mode::error);
        QCOMPARE(m_page->error, std::optional<QString>(porlu::l10n::catalogue().loadFailed()));
        QVERIFY(m_page->findChild<QPushButton *>(u"asyncRetryButton"_qs));
    }

    void theRowsOfAFullCode()
    {
        m_h.server.onJson("GET", kMine, promoWire(kFullCode));
        QVERIFY(openPage());
        QVERIFY(settled());
        QCOMPARE(rowValue(u"promoRowName"_qs), u"Mumu friends"_qs);
        QCOMPARE(rowValue(u"promoRowDescription"_qs), u"For coffee friends"_qs);
        // 09:20 UTC plus eight hours is 17:20 on the same day.
        QCOMPARE(rowValue(u"promoRowCreatedAt"_qs), u"2025/11/28 17:20"_qs);
        QCOMPARE(rowValue(u"promoRowReviewedAt"_qs), u"2025/12/02 11:15"_qs);
        QCOMPARE(rowValue(u"promoRowValidFrom"_qs), u"2025/12/02 08:00"_qs);
        // 15:59:59 UTC becomes 23:59:59 in Taipei, the last second of the day. The seconds are cut
        // off and not rounded up, or the row would show the first of January.
        QCOMPARE(rowValue(u"promoRowValidTo"_qs), u"2026/12/31 23:59"_qs);
        QCOMPARE(rowValue(u"promoRowRegisteredUsers"_qs), u"37"_qs);
        QCOMPARE(rowValue(u"promoRowLastRegisteredAt"_qs), u"2026/01/26 19:42"_qs);
        QCOMPARE(rowValue(u"promoRowUsageLimit"_qs), u"500"_qs);
        QCOMPARE(porlu::test::shownText(m_page.get(), u"promoReviewRemarkText"_qs),
                 porlu::test::catalog().promoReviewRemark(u"Approved for spring"_qs));
        const auto &l = porlu::test::catalog();
        QCOMPARE(porlu::test::shownText(m_page->findChild<QWidget *>(u"promoRowDescription"_qs), u"promoRowLabel"_qs),
                 l.transactionDescription());
        QStringList headings;
        // Each section is asked for its own title because the title labels share one object name.
        // The order of the result is that of this list, so it says nothing about the order on
        // screen.
        for (const QString &section : {u"promoCodeSection"_qs, u"promoBasicInfoSection"_qs, u"promoStatsSection"_qs})
            headings << porlu::test::shownText(m_page->findChild<QWidget *>(section), u"promoSectionTitle"_qs);
        QCOMPARE(headings, (QStringList{l.promoCodeSectionTitle(), l.basicInfo(), l.promoStatsTitle()}));
    }

    // In every language the labels sit on one line in one column, and the values all start beside it.
    void theLabelsKeepToOneLine_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"en", "th", "zh", "zh_TW"})
            QTest::newRow(locale) << QString::fromLatin1(locale);
    }
    void theLabelsKeepToOneLine()
    {
        QFETCH(QString, locale);
        // Set before the page is built, so its labels are created in the row's language.
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        m_h.server.onJson("GET", kMine, promoWire(kFullCode));
        struct Shown {
            QString text;
            int needs = 0;
            int width = 0;
        };
        // The measurements are copied out as plain values and no check is made until the locale is
        // back to English. A QVERIFY failing in between would return at once and leave the other
        // language set for later tests.
        QList<Shown> shown;
        // If the page does not open or settle, the list stays empty and the size check below
        // reports it, after the locale has been restored.
        if (openPage() && settled()) {
            for (QLabel *label : m_page->findChildren<QLabel *>(u"promoRowLabel"_qs))
                shown.append({label->text(), label->fontMetrics().horizontalAdvance(label->text()), label->width()});
        }
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        // The nine are name, description, created, reviewed, valid from, valid to, registered
        // users, last registered and usage limit.
        QCOMPARE(shown.size(), 9);
        for (const Shown &label : std::as_const(shown)) {
            // The text's width in the label's own font must fit the label, so nothing is cut off
            // or wrapped. Equal widths on the next line are what makes the labels one column.
            QVERIFY2(label.needs <= label.width, qPrintable(label.text));
            QCOMPARE(label.width, shown.first().width);
        }
    }

    void rowsLeftOutOfAPlainCode_data()
    {
        // An empty text from the server has to look the same as a member that is not there.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("absent") << promoWire();
        QTest::newRow("empty texts") << promoWire({{"description", ""}, {"reviewRemark", ""}});
    }
    void rowsLeftOutOfAPlainCode()
    {
        QFETCH(QByteArray, body);
        m_h.server.onJson("GET", kMine, body);
        QVERIFY(openPage());
        QVERIFY(settled());
        // The description keeps its row and shows a dash, whereas the remark and the five rows
        // listed below are not created at all.
        QCOMPARE(rowValue(u"promoRowDescription"_qs), u"-"_qs);
        QVERIFY(!m_page->findChild<QLabel *>(u"promoReviewRemarkText"_qs));
        for (const QString &row : {u"promoRowReviewedAt"_qs, u"promoRowValidFrom"_qs, u"promoRowValidTo"_qs,
                                   u"promoRowLastRegisteredAt"_qs, u"promoRowUsageLimit"_qs})
            QVERIFY2(!m_page->findChild<QWidget *>(row), qPrintable(row));
        QCOMPARE(rowValue(u"promoRowRegisteredUsers"_qs), u"37"_qs);
        QCOMPARE(rowValue(u"promoRowCreatedAt"_qs), u"2025/11/28 17:20"_qs);
    }

    void copyingAnApprovedCode_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("copy icon") << u"promoCopyCodeButton"_qs;
        QTest::newRow("share button") << u"promoShareButton"_qs;
    }
    void copyingAnApprovedCode()
    {
        QFETCH(QString, trigger);
        m_h.server.onJson("GET", kMine, promoWire());
        QVERIFY(openPage());
        QVERIFY(settled());
        // Looked up through the common base class, since one trigger is a QToolButton and the
        // other a QPushButton.
        QTest::mouseClick(m_page->findChild<QAbstractButton *>(trigger), Qt::LeftButton);
        // Copying happens within the click, so the clipboard and the toast are read without
        // polling.
        QCOMPARE(QGuiApplication::clipboard()->text(), u"MUMU2026"_qs);
        QCOMPARE(porlu::test::toastShown(m_page.get()), porlu::test::catalog().promoCodeCopied());
    }

    void aPendingCodeIsNotCopied()
    {
        m_h.server.onJson("GET", kMine, promoWire({{"status", "PENDING"}}));
        QVERIFY(openPage());
        QVERIFY(settled());
        // Both buttons are disabled for a pending code, so the clicks must have no effect. The
        // clipboard check relies on init() having emptied it.
        QTest::mouseClick(button<QToolButton>(u"promoCopyCodeButton"_qs), Qt::LeftButton);
        QTest::mouseClick(button(u"promoShareButton"_qs), Qt::LeftButton);
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        QVERIFY(porlu::test::toastShown(m_page.get()).isEmpty());
    }

    // The two fields treat blanks differently: three blanks as the description become null, while
    // a single blank as the name becomes an empty string that is still sent.
    void editingSendsTheTrimmedTextsAndReloads_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("blank description is null")
            << u"  Mumu spring  "_qs << u"   "_qs << QByteArray(R"({"name":"Mumu spring","description":null})");
        QTest::newRow("cleared name is sent empty")
            << u" "_qs << u" For friends "_qs << QByteArray(R"({"name":"","description":"For friends"})");
    }
    void editingSendsTheTrimmedTextsAndReloads()
    {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QByteArray, body);
        // Queued replies are used up in order: the first load gets the full code, the reload after
        // saving gets the one named "Edited". That name was never typed, so seeing it later means
        // that it came from the server.
        m_h.server.enqueue("GET", kMine, porlu::test::sellerReply(promoWire(kFullCode)));
        m_h.server.enqueue("GET", kMine, porlu::test::sellerReply(promoWire({{"name", "Edited"}})));
        m_h.server.onJson("PUT", kMine, promoWire({{"name", "Edited"}}));
        QVERIFY(openPage());
        QVERIFY(settled());
        auto *dialog = clickAndWaitFor<PromoCodeEditDialog>(button(u"promoEditButton"_qs));
        QVERIFY(dialog);
        QCOMPARE(dialog->nameField()->text(), u"Mumu friends"_qs);
        QCOMPARE(dialog->descriptionField()->text(), u"For coffee friends"_qs);
        QCOMPARE(dialog->saveButton()->accessibleName(), porlu::test::catalog().promoSaveEditSemantic());
        QCOMPARE(dialog->cancelButton()->accessibleName(), porlu::test::catalog().promoCancelEditSemantic());
        dialog->nameField()->setText(name);
        dialog->descriptionField()->setText(description);
        // Becomes null when the dialog is deleted, so the wait below covers its destruction and
        // not just its hiding. The raw pointer must not be used after that.
        QPointer<PromoCodeEditDialog> closing(dialog);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!closing);
        QTRY_COMPARE(sent("PUT", kMine).size(), qsizetype(1));
        // Parsing and dumping again removes differences in spacing. The order of the members still
        // counts: name comes before description in the expected text.
        QCOMPARE(QString::fromStdString(porlu::api::parseJson(sent("PUT", kMine).first().body).dump()),
                 QString::fromLatin1(body));
        QTRY_COMPARE(sent("GET", kMine).size(), qsizetype(2));
        QTRY_COMPARE(rowValue(u"promoRowName"_qs), u"Edited"_qs);
        QCOMPARE(porlu::test::toastShown(m_page.get()), porlu::test::catalog().promoCodeUpdated());
    }

    void cancellingTheEditSendsNothing()
    {
        m_h.server.onJson("GET", kMine, promoWire());
        QVERIFY(openPage());
        QVERIFY(settled());
        auto *dialog = clickAndWaitFor<PromoCodeEditDialog>(button(u"promoEditButton"_qs));
        QVERIFY(dialog);
        // Gives the dialog a change to throw away; the row must still show the loaded name at the
        // end.
        dialog->nameField()->setText(u"Changed"_qs);
        QPointer<PromoCodeEditDialog> closing(dialog);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!closing);
        auto barrier = porlu::test::apiBarrier(m_h.server);
        QVERIFY(barrier.cross());
        // Reading and editing share this path, so a count of one rules out both a PUT and a second
        // load.
        QCOMPARE(barrier.before(kMine).size(), qsizetype(1)); // the first load only
        QCOMPARE(rowValue(u"promoRowName"_qs), u"Mumu friends"_qs);
    }

    // The shown text comes from the answer's details or its message when there is one. A body that
    // is not JSON, such as "oops", or an empty one falls back to the general text.
    void failedChangesShowTheErrorToast_data()
    {
        const auto &l = porlu::test::catalog();
        QTest::addColumn<bool>("apply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("edit refused") << false << 400 << QByteArray(R"({"details":"A promo code needs a name"})")
                                      << u"A promo code needs a name"_qs;
        QTest::newRow("edit fails") << false << 500 << QByteArray("oops") << l.operationFailed();
        QTest::newRow("application refused")
            << true << 409 << QByteArray(R"({"message":"Promo code taken"})") << u"Promo code taken"_qs;
        QTest::newRow("application fails") << true << 502 << QByteArray() << l.operationFailed();
    }
    void failedChangesShowTheErrorToast()
    {
        QFETCH(bool, apply);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, shown);
        // The first load decides which button is there: an answer without a code brings up the
        // apply button, a code brings up the edit button.
        if (apply) {
            m_h.server.on("GET", kMine, porlu::test::sellerReply(QByteArray(), 204));
            m_h.server.onJson("POST", kApply, answer, status);
        } else {
            m_h.server.onJson("GET", kMine, promoWire());
            m_h.server.onJson("PUT", kMine, answer, status);
        }
        QVERIFY(openPage());
        QVERIFY(settled());
        if (apply) {
            auto *dialog = clickAndWaitFor<PromoCodeApplyDialog>(button(u"promoApplyButton"_qs));
            QVERIFY(dialog);
            dialog->nameField()->setText(u"Friends"_qs);
            QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        } else {
            auto *dialog = clickAndWaitFor<PromoCodeEditDialog>(button(u"promoEditButton"_qs));
            QVERIFY(dialog);
            // Saved without touching the fields: the dialog opens with the loaded texts, and
            // unchanged ones are sent all the same.
            QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        }
        // The whole list is compared, so the error must be reported exactly once.
        QTRY_COMPARE(m_h.presenter.errors, QStringList{shown});
        // No reload: the first load is the only one, and what it showed stays.
        auto barrier = porlu::test::apiBarrier(m_h.server);
        QVERIFY(barrier.cross());
        const QList<porlu::test::RecordedRequest> before = barrier.before(kMine);
        // After a refused edit this path has also seen the PUT, so only the GET requests are
        // counted.
        QCOMPARE(std::count_if(before.begin(), before.end(), [](const auto &r) { return r.method == "GET"; }), 1);
        QCOMPARE(mode(), apply ? AsyncPageBody::Mode::empty : AsyncPageBody::Mode::content);
    }

    void applyingChecksTheNameThenSendsAndReloads_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("blank code and description are null")
            << u"   "_qs << u"  "_qs << QByteArray(R"({"code":null,"name":"Friends","description":null})");
        QTest::newRow("given ones are trimmed")
            << u" FRIEND2026 "_qs << u" For the club "_qs
            << QByteArray(R"({"code":"FRIEND2026","name":"Friends","description":"For the club"})");
    }
    void applyingChecksTheNameThenSendsAndReloads()
    {
        QFETCH(QString, code);
        QFETCH(QString, description);
        QFETCH(QByteArray, body);
        // The first load finds no code, and the reload after applying finds a pending one. The
        // second reply is used only if the page really asks again.
        m_h.server.enqueue("GET", kMine, porlu::test::sellerReply(QByteArray(), 204));
        m_h.server.enqueue("GET", kMine,
                           porlu::test::sellerReply(promoWire({{"code", "FRIEND2026"}, {"status", "PENDING"}})));
        m_h.server.onJson("POST", kApply, promoWire({{"code", "FRIEND2026"}, {"status", "PENDING"}}));
        QVERIFY(openPage());
        QVERIFY(settled());
        auto *dialog = clickAndWaitFor<PromoCodeApplyDialog>(button(u"promoApplyButton"_qs));
        QVERIFY(dialog);
        const auto &l = porlu::test::catalog();
        QCOMPARE(dialog->submitButton()->accessibleName(), l.promoSubmitApplySemantic());
        QCOMPARE(dialog->cancelButton()->accessibleName(), l.promoCancelApplySemantic());

        // A name of blanks keeps the dialog open and sends nothing.
        dialog->nameField()->setText(u"   "_qs);
        dialog->codeField()->setText(code);
        dialog->descriptionField()->setText(description);
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        // The name is checked within the click, so its error is there at once. The code and
        // description typed above stay in the open dialog and are sent by the second attempt.
        QCOMPARE(dialog->nameField()->errorText(), std::optional<QString>(l.promoCodeNameRequiredError()));
        QVERIFY(dialog->isVisible());
        auto barrier = porlu::test::apiBarrier(m_h.server);
        QVERIFY(barrier.cross());
        QVERIFY(barrier.before(kApply).isEmpty());

        // The blanks around the name have to be gone in the body, where each row expects
        // "Friends".
        dialog->nameField()->setText(u" Friends "_qs);
        QPointer<PromoCodeApplyDialog> closing(dialog);
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QTRY_VERIFY(!closing);
        QTRY_COMPARE(sent("POST", kApply).size(), qsizetype(1));
        // As with editing, the dumped texts are compared, so the order code, name, description
        // counts and blank optional fields must appear as null instead of being left out.
        QCOMPARE(QString::fromStdString(porlu::api::parseJson(sent("POST", kApply).first().body).dump()),
                 QString::fromLatin1(body));
        // Moving from the empty view to the content shows that the reload has been taken in; the
        // code and status read next belong to its answer.
        QTRY_COMPARE(mode(), AsyncPageBody::Mode::content);
        QCOMPARE(porlu::test::shownText(m_page.get(), u"promoCodeText"_qs), u"FRIEND2026"_qs);
        QCOMPARE(porlu::test::shownText(m_page.get(), u"promoStatusText"_qs), l.promoStatusPending());
        QCOMPARE(porlu::test::toastShown(m_page.get()), l.promoApplicationSubmitted());
    }

    void cancellingTheApplicationSendsNothing()
    {
        m_h.server.on("GET", kMine, porlu::test::sellerReply(QByteArray(), 204));
        QVERIFY(openPage());
        QVERIFY(settled());
        auto *dialog = clickAndWaitFor<PromoCodeApplyDialog>(button(u"promoApplyButton"_qs));
        QVERIFY(dialog);
        // A valid name, so that cancelling is the one reason why nothing is sent.
        dialog->nameField()->setText(u"Friends"_qs);
        QPointer<PromoCodeApplyDialog> closing(dialog);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!closing);
        auto barrier = porlu::test::apiBarrier(m_h.server);
        QVERIFY(barrier.cross());
        QVERIFY(barrier.before(kApply).isEmpty());
    }

    void aFailedFirstLoadOffersARetry()
    {
        // The failure is queued first and the good answer second, so the retry succeeds only by
        // sending a new request.
        m_h.server.enqueue("GET", kMine, porlu::test::sellerReply(R"({"details":"Promo service down"})", 503));
        m_h.server.enqueue("GET", kMine, porlu::test::sellerReply(promoWire()));
        QVERIFY(openPage());
        QVERIFY(settled());
        QCOMPARE(mode(), AsyncPageBody::Mode::error);
        QCOMPARE(porlu::test::shownText(m_page.get(), u"frontstageStatePanelMessage"_qs), u"Promo service down"_qs);
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"asyncRetryButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(mode(), AsyncPageBody::Mode::content);
        QCOMPARE(porlu::test::shownText(m_page.get(), u"promoCodeText"_qs), u"MUMU2026"_qs);
    }

    void aFailedReloadKeepsTheCodeOnScreen()
    {
        m_h.server.enqueue("GET", kMine, porlu::test::sellerReply(promoWire()));
        m_h.server.enqueue("GET", kMine, porlu::test::sellerReply(R"({"details":"Promo service down"})", 503));
        QVERIFY(openPage());
        QVERIFY(settled());
        // A QPointer to the label itself turns null if the page rebuilds its content. The later
        // check thus tells the same widget left in place from a new one with the same text.
        QPointer<QWidget> shown = m_page->findChild<QLabel *>(u"promoCodeText"_qs);
        QVERIFY(shown);
        // The task ends normally although the server answered 503: reload() takes in the failure
        // and leaves its text in the page's error member.
        QVERIFY(runTask(m_page->reload()).ok());
        QCOMPARE(m_page->error, std::optional<QString>(u"Promo service down"_qs));
        // The error is recorded, yet the view stays on the content: a failure replaces the view
        // only when there is nothing loaded to show.
        QCOMPARE(mode(), AsyncPageBody::Mode::content);
        QVERIFY(shown);
        QCOMPARE(porlu::test::shownText(m_page.get(), u"promoCodeText"_qs), u"MUMU2026"_qs);
    }

    void aLoadOvertakenByANewerOneNeverShows()
    {
        // The last argument holds the reply back until releaseHeldReplies(), which lets the older
        // request be answered after the newer one.
        m_h.server.enqueue("GET", kMine, porlu::test::sellerReply(promoWire({{"code", "OLDCODE"}}), 200, true));
        m_h.server.enqueue("GET", kMine, porlu::test::sellerReply(promoWire({{"code", "NEWCODE"}})));
        QVERIFY(openPage());
        // Waits until the first request has reached the server and taken the held reply. Reloading
        // earlier could hand OLDCODE to the wrong request.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QVERIFY(runTask(m_page->reload()).ok());
        QCOMPARE(porlu::test::shownText(m_page.get(), u"promoCodeText"_qs), u"NEWCODE"_qs);
        // Created before the release, so that the late reply cannot arrive unnoticed.
        porlu::test::ApiReplies replies;
        m_h.server.releaseHeldReplies();
        QVERIFY(replies.waitFor(kMine));
        // Read only after the old reply has come in; before that the check would prove nothing.
        // OLDCODE must be dropped, and the count below shows that dropping it causes no third
        // request.
        QCOMPARE(porlu::test::shownText(m_page.get(), u"promoCodeText"_qs), u"NEWCODE"_qs);
        QCOMPARE(m_h.requests(kMine).size(), qsizetype(2));
    }

    void aPageClosedWhileItsCodeIsOnTheWayTakesItQuietly()
    {
        m_h.server.on("GET", kMine, porlu::test::sellerReply(promoWire(), 200, true));
        QVERIFY(openPage());
        QVERIFY(m_h.server.waitForHeldReplies(1));
        // The page is destroyed while its request is still unanswered. The reply released below
        // arrives with nobody left to show it, and it must neither reach the deleted page nor
        // raise an error toast.
        m_page.reset();
        porlu::test::ApiReplies replies;
        m_h.server.releaseHeldReplies();
        QVERIFY(replies.waitFor(kMine));
        QVERIFY(m_h.presenter.errors.isEmpty());
    }
};

QTEST_MAIN(MyPromoCodePageTest)
#include "tst_my_promo_code_page.moc"
