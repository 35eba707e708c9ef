// The classification suggestions tab against the fake server: the query per filter, the confidence rule at its
// edge and without a confidence, the buttons per status, the bodies of apply, override and ignore (tags, typed
// wire values accepted and refused), a cancelled dialog keeping what was typed, a failed action, and a success
// followed by a failing reload; rendered light and dark, wide and narrow.
#include "admin_test_support.h"

#include "features/admin/catalogue/admin_classification_suggestions_page.h"
#include "features/admin/catalogue/taxonomy_review_widgets.h"

#include "core/ui_kit/app_toast.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include "porlu/api/api/admin_product_taxonomy_api.h"

#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrlQuery>

using namespace porlu;
using features::admin::AdminClassificationSuggestionsPage;
using porlu::test::AdminHarness;

namespace {

// The list itself; the actions lie below it as /<id>/<action>. As a plain char pointer it cannot
// be added to a string literal, which is why the tests wrap the second part in a QByteArray.
constexpr const char *kSuggestionsPath = "/admin/product-taxonomy/classification-suggestions";

// The product id is the suggestion's id plus 5000, so 7 belongs to product 5007 and the two cannot
// be mixed up. An empty status or confidence leaves its field out. The confidence is pasted in as
// number text, and it is separate from suggestedCategoryConfidence, which stays at 0.9 in every
// suggestion. The tags are JSON inside a JSON string, hence the double escaping.
QByteArray suggestionJson(qint64 id, const QByteArray &status, const QByteArray &confidence)
{
    QByteArray json = "{\"id\":" + QByteArray::number(id) + ",\"productId\":" + QByteArray::number(id + 5000)
                      + ",\"suggestedCategory\":\"HOME\",\"suggestedCategoryConfidence\":0.9,"
                        "\"suggestedProductType\":\"PHYSICAL\",\"suggestedTagsJson\":\"[\\\"lamp\\\"]\","
                        "\"modelProvider\":\"porlu-ai\",\"modelName\":\"c2\",\"reason\":\"<b>bold</b> reason\"";
    if (!status.isEmpty())
        json += ",\"status\":\"" + status + "\"";
    if (!confidence.isEmpty())
        json += ",\"confidence\":" + confidence;
    return json + "}";
}

// Matches on the exact path without looking at the method. This is enough here because the list is
// read at one path and each action is posted to another, so a POST to /9/apply is not counted as a
// load.
QList<test::RecordedRequest> suggestionRequestsTo(const test::FakeMarketplaceServer &server, const QByteArray &path)
{
    QList<test::RecordedRequest> found;
    for (const test::RecordedRequest &request : server.requests()) {
        if (request.path == path)
            found.append(request);
    }
    return found;
}

// Gives an empty string while there is no toast, so it can be polled.
QString suggestionToast(QWidget *page)
{
    core::AppToastWidget *toast = core::AppToast::current(page);
    return toast ? toast->message() : QString();
}

template<class W>
W *shownChild(QWidget *root, const QString &name)
{
    for (W *widget : root->findChildren<W *>(name)) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

} // namespace

// The harness and its server are shared by all tests of the class, while the page is made anew for
// each. Tests change the server's replies in mid-course to steer what the next load or action
// gets.
class AdminClassificationSuggestionsTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Dropped in cleanup() before the server stops; the pointers handed out by openPage() and
    // openDialog() are not to be deleted by a test.
    std::unique_ptr<AdminClassificationSuggestionsPage> m_page;

    // Registers the list first, since the page loads by itself when shown, and returns null if the
    // start or the wait fails. The wait asks just for the end of loading and not for a good
    // result, so a test that cares about errors has to look at errorText() itself.
    AdminClassificationSuggestionsPage *openPage(const QByteArray &list, int width = 1280)
    {
        m_h.server.onJson("GET", kSuggestionsPath, list);
        if (!m_h.start(u"ADMIN"_qs, width, 800))
            return nullptr;
        m_page =
            std::make_unique<AdminClassificationSuggestionsPage>(m_h.locator().get<api::AdminProductTaxonomyApi>());
        m_page->resize(width, 800);
        m_page->show();
        if (!porlu::test::waitFor([this] { return !m_page->isLoading(); }))
            return nullptr;
        return m_page.get();
    }

    // Clicks the named button and waits for the page's dialog. A missing or disabled button gives
    // null at once: a click on a disabled button does nothing, and the wait would merely run into
    // its timeout.
    QDialog *openDialog(const QString &button)
    {
        auto *clicked = m_page->findChild<QPushButton *>(button);
        if (!clicked || !clicked->isEnabled())
            return nullptr;
        clicked->click();
        if (!porlu::test::waitFor([this] { return m_page->actionDialog() && m_page->actionDialog()->isVisible(); }))
            return nullptr;
        return m_page->actionDialog();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    // The open dialog, the page and the server go in this order, from the user of each to the
    // thing used. The request record is emptied because the tests compare exact counts, and the
    // theme is reset because a dark row changes it for the whole program.
    void cleanup()
    {
        if (m_page && m_page->actionDialog())
            m_page->actionDialog()->close();
        m_page.reset();
        m_h.stop();
        m_h.server.clearRequests();
        AdminHarness::useTheme(false);
    }

    // An empty status does not mean "no filter" here: it tells the test to leave the filter alone
    // and reload with Return, which shows the default of PENDING.
    void theQueryFollowsTheFilters_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first load") << QString() << QString() << u"50"_qs << u"statusName=PENDING&limit=50"_qs;
        // ALL is a choice of the page and not a value for the server, so statusName is missing
        // from the query.
        QTest::newRow("all sends no status") << u"ALL"_qs << QString() << u"50"_qs << u"limit=50"_qs;
        QTest::newRow("applied and a product")
            << u"APPLIED"_qs << u" 5141 "_qs << u"10"_qs << u"statusName=APPLIED&productId=5141&limit=10"_qs;
        // Neither "51x" nor "2.5" is a whole number. Each is left out of the query, not cut down
        // to 51 or 2, and the load still takes place.
        QTest::newRow("letters and a point left out")
            << u"IGNORED"_qs << u"51x"_qs << u"2.5"_qs << u"statusName=IGNORED"_qs;
        QTest::newRow("empty limit") << u"OVERRIDDEN"_qs << QString() << QString() << u"statusName=OVERRIDDEN"_qs;
    }
    void theQueryFollowsTheFilters()
    {
        QFETCH(QString, status);
        QFETCH(QString, productId);
        QFETCH(QString, limit);
        QFETCH(QString, expected);
        AdminClassificationSuggestionsPage *page = openPage("[]");
        QVERIFY(page);
        QCOMPARE(suggestionRequestsTo(m_h.server, kSuggestionsPath).size(), 1);
        // The first load has been counted, and dropping it leaves the request caused by the
        // filters as the one that first() returns below.
        m_h.server.clearRequests();
        page->productIdField()->setText(productId);
        page->limitField()->setText(limit);
        // Two ways to start a load: Return in the limit field, or a new status. Setting the text
        // fields above must not start one, or the count below would exceed one.
        if (status.isEmpty())
            QTest::keyClick(page->limitField(), Qt::Key_Return);
        else
            page->setStatusFilter(status);
        QTRY_COMPARE(suggestionRequestsTo(m_h.server, kSuggestionsPath).size(), 1);
        const test::RecordedRequest request = suggestionRequestsTo(m_h.server, kSuggestionsPath).first();
        // Both sides pass through QUrlQuery and are decoded, so a difference in escaping does not
        // matter. The order of the parameters still does.
        QCOMPARE(QUrlQuery(QString::fromUtf8(request.query)).query(QUrl::FullyDecoded),
                 QUrlQuery(expected).query(QUrl::FullyDecoded));
    }

    void typingAloneDoesNotLoad()
    {
        AdminClassificationSuggestionsPage *page = openPage("[]");
        QVERIFY(page);
        QTest::keyClicks(page->productIdField(), u"12"_qs);
        // Gives pending events a turn, so that a load started by the typing would have a chance to
        // show before the count. The one request expected is the first load.
        QTest::qWait(0);
        QCOMPARE(suggestionRequestsTo(m_h.server, kSuggestionsPath).size(), 1);
    }

    // The edge belongs to the accepted side: 0.75 may be applied, 0.74 may not. A missing
    // confidence counts as 0, and its chip reads 0.0% although the category confidence of the same
    // suggestion is 0.9, so that value does not stand in for it.
    void theConfidenceRule_data()
    {
        QTest::addColumn<QByteArray>("confidence");
        QTest::addColumn<bool>("applicable");
        QTest::addColumn<QString>("chip");
        QTest::newRow("just below") << QByteArray("0.74") << false << u"Confidence 74.0%"_qs;
        QTest::newRow("at the edge") << QByteArray("0.75") << true << u"Confidence 75.0%"_qs;
        QTest::newRow("without a confidence") << QByteArray() << false << u"Confidence 0.0%"_qs;
    }
    // Low confidence takes away Apply alone; overriding and ignoring stay open for a pending
    // suggestion. The same condition also decides whether the manual review chip and the banner in
    // the dialogs exist at all, so the checks compare with nullptr and not with visibility.
    void theConfidenceRule()
    {
        QFETCH(QByteArray, confidence);
        QFETCH(bool, applicable);
        QFETCH(QString, chip);
        AdminClassificationSuggestionsPage *page = openPage("[" + suggestionJson(7, "PENDING", confidence) + "]");
        QVERIFY(page);
        QCOMPARE(page->findChild<QPushButton *>(u"suggestionApply_7"_qs)->isEnabled(), applicable);
        QVERIFY(page->findChild<QPushButton *>(u"suggestionOverride_7"_qs)->isEnabled());
        QVERIFY(page->findChild<QPushButton *>(u"suggestionIgnore_7"_qs)->isEnabled());
        QCOMPARE(page->findChild<QLabel *>(u"suggestionConfidenceChip_7"_qs)->text(), chip);
        QCOMPARE(page->findChild<QLabel *>(u"suggestionManualReviewChip_7"_qs) != nullptr, !applicable);
        // Apply is not in this list because its button is disabled in two of the three rows, and
        // openDialog() would return null for it.
        for (const QString &button : {u"suggestionOverride_7"_qs, u"suggestionIgnore_7"_qs}) {
            QDialog *dialog = openDialog(button);
            QVERIFY(dialog);
            QCOMPARE(dialog->findChild<QWidget *>(u"suggestionLowConfidenceBanner"_qs) != nullptr, !applicable);
            dialog->findChild<QPushButton *>(u"suggestionActionCancel"_qs)->click();
            // The page must have let go of this dialog before the loop opens the next one, or
            // openDialog() could return the old one.
            QTRY_VERIFY(!page->actionDialog());
        }
        // Cancelling both dialogs must not post anything; the path of the ignore action stands as
        // the sample.
        QCOMPARE(suggestionRequestsTo(m_h.server, kSuggestionsPath + QByteArray("/7/ignore")).size(), 0);
    }

    // PENDING is the one status that leaves the buttons usable. A missing status and one outside
    // the vocabulary are both shown as UNKNOWN and treated as closed, so a new server value does
    // not open the actions by accident.
    void theButtonsFollowTheStatus_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QString>("chip");
        QTest::newRow("pending") << QByteArray("PENDING") << true << u"PENDING"_qs;
        QTest::newRow("applied") << QByteArray("APPLIED") << false << u"APPLIED"_qs;
        QTest::newRow("ignored") << QByteArray("IGNORED") << false << u"IGNORED"_qs;
        QTest::newRow("overridden") << QByteArray("OVERRIDDEN") << false << u"OVERRIDDEN"_qs;
        QTest::newRow("absent") << QByteArray() << false << u"UNKNOWN"_qs;
        QTest::newRow("outside the vocabulary") << QByteArray("ARCHIVED") << false << u"UNKNOWN"_qs;
    }
    void theButtonsFollowTheStatus()
    {
        QFETCH(QByteArray, status);
        QFETCH(bool, pending);
        QFETCH(QString, chip);
        // The confidence of 0.9 lies above the edge of 0.75, so the state of the Apply button
        // depends on the status alone.
        AdminClassificationSuggestionsPage *page = openPage("[" + suggestionJson(8, status, "0.9") + "]");
        QVERIFY(page);
        QCOMPARE(page->findChild<QLabel *>(u"suggestionStatusChip_8"_qs)->text(), chip);
        for (const char *button : {"suggestionApply_8", "suggestionOverride_8", "suggestionIgnore_8"})
            QCOMPARE(page->findChild<QPushButton *>(QString::fromLatin1(button))->isEnabled(), pending);
        // The reason is plain text, never markup.
        QCOMPARE(page->findChild<QLabel *>(u"suggestionReason_8"_qs)->textFormat(), Qt::PlainText);
    }

    void theActionBodies_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("typed"); // notes, reason, category, type, tags, region, platform
        QTest::addColumn<QJsonObject>("expected");
        // The common base of all expected bodies. Each action sends all seven fields, with null
        // for the blank ones; tags are the exception and go out as an empty array. A default
        // QJsonValue is null, so these entries are present and not missing.
        const QJsonObject nulls{{"reviewerNotes", QJsonValue()}, {"overrideReason", QJsonValue()},
                                {"category", QJsonValue()},      {"productType", QJsonValue()},
                                {"tags", QJsonArray()},          {"sourceRegion", QJsonValue()},
                                {"sourcePlatform", QJsonValue()}};
        QJsonObject applied = nulls;
        applied["reviewerNotes"] = u"Looks right"_qs;
        // The list of typed texts may be shorter than seven; the fields after its end are not
        // touched.
        QTest::newRow("apply") << u"Apply"_qs << QStringList{u"  Looks right "_qs} << applied;
        QTest::newRow("ignore with blank notes") << u"Ignore"_qs << QStringList{u"   "_qs} << nulls;
        QJsonObject overridden = nulls;
        overridden["overrideReason"] = u"Hiking gear"_qs;
        overridden["category"] = u"OUTDOOR"_qs;
        overridden["productType"] = u"PHYSICAL"_qs;
        // From " tripod , ,camera stand,, " the text is split at the commas, each part is trimmed
        // and the blank ones are dropped. Two tags remain, and the blank inside "camera stand" is
        // kept.
        overridden["tags"] = QJsonArray{u"tripod"_qs, u"camera stand"_qs};
        overridden["sourceRegion"] = u"TW"_qs;
        QTest::newRow("override") << u"Override"_qs << QStringList{QString(),
                                                                   u" Hiking gear "_qs,
                                                                   u" OUTDOOR "_qs,
                                                                   u"PHYSICAL"_qs,
                                                                   u" tripod , ,camera stand,, "_qs,
                                                                   u"TW"_qs,
                                                                   u"  "_qs}
                                  << overridden;
        QJsonObject noOverride = nulls;
        noOverride["overrideReason"] = u"why"_qs;
        // The tags field holds just a comma and blanks, which must give an empty array and not a
        // list with empty tags. Category and product type may stay empty in an override, while the
        // reason is sent.
        QTest::newRow("override with empty tags and no enum")
            << u"Override"_qs << QStringList{QString(), u"why"_qs, QString(), QString(), u" , "_qs} << noOverride;
    }
    void theActionBodies()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, typed);
        QFETCH(QJsonObject, expected);
        AdminClassificationSuggestionsPage *page = openPage("[" + suggestionJson(9, "PENDING", "0.9") + "]");
        QVERIFY(page);
        // One word serves for both names: "Apply" gives the path /9/apply in lower case and, as it
        // stands, the button suggestionApply_9.
        const QByteArray path = kSuggestionsPath + QByteArray("/9/") + action.toLower().toLatin1();
        m_h.server.onJson("POST", path, suggestionJson(9, "APPLIED", "0.9"));
        QDialog *dialog = openDialog(u"suggestion"_qs + action + u"_9"_qs);
        QVERIFY(dialog);
        // The order must match that of the typed texts in the data rows, since the two lists are
        // walked with the same index.
        const QStringList names{u"suggestionReviewNotes"_qs,   u"suggestionOverrideReason"_qs,
                                u"suggestionCategory"_qs,      u"suggestionProductType"_qs,
                                u"suggestionTags"_qs,          u"suggestionSourceRegion"_qs,
                                u"suggestionSourcePlatform"_qs};
        for (qsizetype at = 0; at < typed.size(); ++at) {
            if (typed[at].isEmpty())
                continue;
            // The notes are the one field with several lines and need a QPlainTextEdit; findChild
            // with the wrong type would give null.
            if (at == 0)
                QTest::keyClicks(dialog->findChild<QPlainTextEdit *>(names[at]), typed[at]);
            else
                QTest::keyClicks(dialog->findChild<QLineEdit *>(names[at]), typed[at]);
        }
        dialog->findChild<QPushButton *>(u"suggestionActionConfirm"_qs)->click();
        QTRY_COMPARE(suggestionRequestsTo(m_h.server, path).size(), 1);
        // The whole object is compared, so a field too many fails as well as a missing one.
        QCOMPARE(QJsonDocument::fromJson(suggestionRequestsTo(m_h.server, path).first().body).object(), expected);
        QTRY_COMPARE(suggestionToast(page), u"Updated suggestion #9"_qs);
        // The first load and the one that follows a successful action. The POST is not in this
        // count, as its path is longer.
        QTRY_COMPARE(suggestionRequestsTo(m_h.server, kSuggestionsPath).size(), 2);
        // A success empties the action fields.
        QCOMPARE(page->actionFields().reviewerNotes, QString());
        QCOMPARE(page->actionFields().tags, QString());
    }

    // The texts must match the server's values letter by letter. Lower or mixed case is refused
    // and not silently turned into upper case, and a word in upper case that is no product type is
    // refused too.
    void anOverrideRefusesAValueTheServerWouldNotKnow_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("lower-case category") << u"suggestionCategory"_qs << u"electronics"_qs;
        QTest::newRow("mixed-case category") << u"suggestionCategory"_qs << u"Electronics"_qs;
        QTest::newRow("unknown product type") << u"suggestionProductType"_qs << u"SERVICE"_qs;
    }
    void anOverrideRefusesAValueTheServerWouldNotKnow()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        // With 0.5 the suggestion could not be applied, yet the override stays available, so its
        // dialog can be opened here.
        AdminClassificationSuggestionsPage *page = openPage("[" + suggestionJson(10, "PENDING", "0.5") + "]");
        QVERIFY(page);
        QDialog *dialog = openDialog(u"suggestionOverride_10"_qs);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(field), text);
        dialog->findChild<QPushButton *>(u"suggestionActionConfirm"_qs)->click();
        // The error label is named after its field with "Error" appended, so one lookup serves all
        // rows.
        QLabel *error = dialog->findChild<QLabel *>(field + u"Error"_qs);
        QVERIFY(error && error->isVisible());
        // Just the start of the text is checked, which leaves the rest of the message free to
        // change.
        QVERIFY(error->text().startsWith(u"Use an exact upper-case value"_qs));
        QVERIFY(dialog->isVisible());
        // The dialog is still open, and a request wrongly started by the click gets a turn of the
        // event loop before the count.
        QTest::qWait(0);
        QCOMPARE(suggestionRequestsTo(m_h.server, kSuggestionsPath + QByteArray("/10/override")).size(), 0);
        // The typed text stays for the next dialog after a cancel.
        dialog->findChild<QPushButton *>(u"suggestionActionCancel"_qs)->click();
        QTRY_VERIFY(!page->actionDialog());
        QDialog *again = openDialog(u"suggestionOverride_10"_qs);
        QVERIFY(again);
        // The text is kept by the page and not by the closed dialog, and it survives although it
        // was refused. A successful action is what empties the fields, as theActionBodies checks.
        QCOMPARE(again->findChild<QLineEdit *>(field)->text(), text);
    }

    void aFailedActionKeepsTheFieldsAndTheList()
    {
        AdminClassificationSuggestionsPage *page = openPage("[" + suggestionJson(11, "PENDING", "0.9") + "]");
        QVERIFY(page);
        const QByteArray path = kSuggestionsPath + QByteArray("/11/ignore");
        // Just the action fails. The list keeps its good reply, so an unwanted reload would go
        // through and show in the count of loads below.
        m_h.server.onJson("POST", path, R"({"message":"busy"})", 500);
        QDialog *dialog = openDialog(u"suggestionIgnore_11"_qs);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->findChild<QPlainTextEdit *>(u"suggestionReviewNotes"_qs), u"dup"_qs);
        dialog->findChild<QPushButton *>(u"suggestionActionConfirm"_qs)->click();
        // The server's words, never the program's text of the failure, in the dialog that stays with the notes.
        QLabel *refusal = dialog->findChild<QLabel *>(u"suggestionActionRefusal"_qs);
        QVERIFY(refusal);
        QTRY_VERIFY(refusal->isVisible());
        // The expected text is built from the same localised sentence as the page's, with the
        // server's word "busy" put in, so a change of the wording does not break the test.
        QCOMPARE(refusal->text(), porlu::l10n::catalogue().adminTaxonomySuggestionActionFailed(u"busy"_qs));
        // The button and the fields are checked after the action has ended, because they may be
        // locked while it runs.
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QPlainTextEdit *>(u"suggestionReviewNotes"_qs)->toPlainText(), u"dup"_qs);
        QVERIFY(dialog->findChild<QPushButton *>(u"suggestionActionConfirm"_qs)->isEnabled());
        QCOMPARE(page->actionFields().reviewerNotes, u"dup"_qs);
        // Still the first load alone: a failed action does not fetch the list again, and the card
        // stays as it was.
        QCOMPARE(suggestionRequestsTo(m_h.server, kSuggestionsPath).size(), 1);
        QVERIFY(page->findChild<QWidget *>(u"suggestionCard_11"_qs));
    }

    void aSuccessIsToldEvenWhenTheReloadFails()
    {
        AdminClassificationSuggestionsPage *page = openPage("[" + suggestionJson(12, "PENDING", "0.9") + "]");
        QVERIFY(page);
        const QByteArray path = kSuggestionsPath + QByteArray("/12/apply");
        m_h.server.onJson("POST", path, suggestionJson(12, "APPLIED", "0.9"));
        // Set after the first load, so the page has opened normally and it is the reload after the
        // action that meets the 503.
        m_h.server.onJson("GET", kSuggestionsPath, R"({"message":"down"})", 503);
        QDialog *dialog = openDialog(u"suggestionApply_12"_qs);
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>(u"suggestionActionConfirm"_qs)->click();
        QTRY_COMPARE(suggestionToast(page), u"Updated suggestion #12"_qs);
        // Read without waiting, right after the toast was seen. The reload must therefore have
        // ended by the time the success is told, with the server's message kept as the error text.
        QCOMPARE(page->errorText(), std::optional<QString>(u"down"_qs));
        QVERIFY(page->findChild<QWidget *>(u"taxonomyErrorState"_qs));
        // The suggestions held before come back with the next good load.
        m_h.server.onJson("GET", kSuggestionsPath, "[" + suggestionJson(12, "APPLIED", "0.9") + "]");
        page->findChild<QPushButton *>(u"taxonomyRetryButton"_qs)->click();
        QTRY_VERIFY(page->findChild<QWidget *>(u"suggestionCard_12"_qs));
        QCOMPARE(page->findChild<QLabel *>(u"suggestionStatusChip_12"_qs)->text(), u"APPLIED"_qs);
    }

    // An answer with no body at all must count as an empty list and not as a reading error.
    void anEmptyAnswerShowsTheEmptyText_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("empty list") << QByteArray("[]");
        QTest::newRow("no body") << QByteArray();
    }
    void anEmptyAnswerShowsTheEmptyText()
    {
        QFETCH(QByteArray, answer);
        AdminClassificationSuggestionsPage *page = openPage(answer);
        QVERIFY(page);
        // openPage() returns a page after a failed load as well, so the error is ruled out here;
        // on a failure its text is printed.
        QVERIFY2(!page->errorText(), qPrintable(page->errorText().value_or(QString())));
        QTRY_VERIFY(page->findChild<QLabel *>(u"taxonomyEmptyMessage"_qs));
        QCOMPARE(page->findChild<QLabel *>(u"taxonomyEmptyMessage"_qs)->text(),
                 u"No classification suggestions match the current filters"_qs);
    }

    void thePageRenders_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("wide light") << 1280 << false;
        QTest::newRow("wide dark") << 1280 << true;
        QTest::newRow("narrow light") << 600 << false;
        QTest::newRow("narrow dark") << 600 << true;
    }
    void thePageRenders()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        AdminHarness::useTheme(dark);
        // The three suggestions cover the states side by side: one that may be applied, one whose
        // 0.62 is below the edge and needs manual review, and one already applied.
        AdminClassificationSuggestionsPage *page =
            openPage("[" + suggestionJson(301, "PENDING", "0.9") + "," + suggestionJson(302, "PENDING", "0.62") + ","
                         + suggestionJson(303, "APPLIED", "0.98") + "]",
                     width);
        QVERIFY(page);
        const QString suffix = u"_%1_%2"_qs.arg(width).arg(dark ? u"dark"_qs : u"light"_qs);
        QVERIFY(AdminHarness::render(page, u"admin_classification_suggestions"_qs + suffix));
        // Taken from the suggestion with 0.62, so the picture of the dialog includes the low
        // confidence banner.
        QDialog *dialog = openDialog(u"suggestionOverride_302"_qs);
        QVERIFY(dialog);
        // Each row writes two pictures with the same suffix, kept apart by the first part of the
        // name.
        QVERIFY(AdminHarness::render(dialog, u"admin_classification_override"_qs + suffix));
    }
};

// The moc output included below defines the meta-object of the class above, without which the test
// slots could not be found by name.
QTEST_MAIN(AdminClassificationSuggestionsTest)
#include "tst_admin_classification_suggestions.moc"
