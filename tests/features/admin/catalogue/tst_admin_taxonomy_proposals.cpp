// The taxonomy proposals tab against the fake server: includeTestRecords with every load, the buttons per
// status, a rejection without a reason and a marking without evidence refused, the last typed text starting the
// next dialog, the review and implemented bodies, the dry-run body and its result panel, and the layout on both
// sides of 900; rendered light and dark, wide and narrow.
#include "admin_test_support.h"

#include "features/admin/catalogue/admin_taxonomy_proposal_page.h"

#include "core/ui_kit/app_toast.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include "porlu/api/api/admin_product_taxonomy_api.h"

#include <QCheckBox>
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
using features::admin::AdminTaxonomyProposalPage;
using porlu::test::AdminHarness;

namespace {

// The review, implemented and dry-run paths are made by appending to this one. One side of the sum
// has to be a QByteArray, since two plain C strings cannot be added.
constexpr const char *kProposalsPath = "/admin/product-taxonomy/proposals";

// An empty status leaves the key out altogether instead of sending an empty value. The extra bytes
// must begin with a comma. No confidence is included unless they add one.
QByteArray proposalJson(qint64 id, const QByteArray &status, const QByteArray &extra = {})
{
    QByteArray json = "{\"id\":" + QByteArray::number(id)
                      + ",\"requestType\":\"ADD\",\"targetCode\":\"KITCHEN\",\"source\":\"SERVER_AI\"";
    if (!status.isEmpty())
        json += ",\"status\":\"" + status + "\"";
    return json + extra + "}";
}

// Compares the path alone, exactly. Loads of the list match whatever filters their query carries,
// while a post to /41/review does not count as a load.
QList<test::RecordedRequest> proposalRequestsTo(const test::FakeMarketplaceServer &server, const QByteArray &path)
{
    QList<test::RecordedRequest> found;
    for (const test::RecordedRequest &request : server.requests()) {
        if (request.path == path)
            found.append(request);
    }
    return found;
}

// The query's pairs in a fixed order, whatever order the client wrote them in.
QStringList proposalQueryPairs(const QByteArray &query)
{
    // Skipping empty parts makes an empty query an empty list. For example,
    // "limit=50&includeTestRecords=false" becomes includeTestRecords=false, limit=50.
    QStringList pairs = QString::fromUtf8(query).split(u'&', Qt::SkipEmptyParts);
    pairs.sort();
    return pairs;
}

// No toast reads as an empty string, so the tests can poll this from the moment they click.
QString proposalToast(QWidget *page)
{
    core::AppToastWidget *toast = core::AppToast::current(page);
    return toast ? toast->message() : QString();
}

} // namespace

// Each test opens its own page through openPage(), acts on it by object name or through its
// accessors, and then reads what the fake server recorded. The helpers above the slots section are
// not run as tests.
class AdminTaxonomyProposalsTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    std::unique_ptr<AdminTaxonomyProposalPage> m_page;

    // The list reply is registered before the page is made, because the first load starts without
    // a call from here. Returns null if the harness does not start or the load does not end in
    // time.
    AdminTaxonomyProposalPage *openPage(const QByteArray &list, int width = 1280)
    {
        m_h.server.onJson("GET", kProposalsPath, list);
        if (!m_h.start(u"ADMIN"_qs, width, 800))
            return nullptr;
        m_page = std::make_unique<AdminTaxonomyProposalPage>(m_h.locator().get<api::AdminProductTaxonomyApi>());
        m_page->resize(width, 800);
        m_page->show();
        if (!porlu::test::waitFor([this] { return !m_page->isLoading(); }))
            return nullptr;
        return m_page.get();
    }

    // Clicks the named button and waits until the page's dialog is visible. Null means that the
    // button is missing or disabled, or that no dialog came up. The dialog belongs to the page, so
    // callers must not delete it.
    QDialog *openDialog(const QString &button)
    {
        auto *clicked = m_page->findChild<QPushButton *>(button);
        // Clicking a disabled button does nothing, so giving up here saves waiting for a dialog
        // that cannot come.
        if (!clicked || !clicked->isEnabled())
            return nullptr;
        clicked->click();
        if (!porlu::test::waitFor([this] { return m_page->openDialog() && m_page->openDialog()->isVisible(); }))
            return nullptr;
        return m_page->openDialog();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    // A check that fails midway can leave a dialog open, so it is closed while its page still
    // exists. The page is then destroyed before the harness whose API object it was given is
    // stopped.
    void cleanup()
    {
        if (m_page && m_page->openDialog())
            m_page->openDialog()->close();
        m_page.reset();
        m_h.stop();
        m_h.server.clearRequests();
        AdminHarness::useTheme(false);
    }

    void everyLoadSendsIncludeTestRecords()
    {
        AdminTaxonomyProposalPage *page = openPage("[]");
        QVERIFY(page);
        // The first load already carries the defaults: pending proposals, at most 50, test records
        // left out.
        QCOMPARE(proposalQueryPairs(proposalRequestsTo(m_h.server, kProposalsPath).first().query),
                 (QStringList{u"includeTestRecords=false"_qs, u"limit=50"_qs, u"statusName=PENDING"_qs}));
        page->setIncludeTestRecords(true);
        QTRY_COMPARE(proposalRequestsTo(m_h.server, kProposalsPath).size(), 2);
        // Text that is not a number drops the limit from the query, and the ALL filter drops
        // statusName. Setting the field sends nothing by itself: the count of three is the first
        // load, the switch of test records and the change of filter.
        page->limitField()->setText(u"x"_qs);
        page->setStatusFilter(u"ALL"_qs);
        QTRY_COMPARE(proposalRequestsTo(m_h.server, kProposalsPath).size(), 3);
        QCOMPARE(proposalQueryPairs(proposalRequestsTo(m_h.server, kProposalsPath).at(1).query),
                 (QStringList{u"includeTestRecords=true"_qs, u"limit=50"_qs, u"statusName=PENDING"_qs}));
        // The flag set two loads earlier is still sent, alone, now that the other two parameters
        // have fallen away.
        QCOMPARE(proposalQueryPairs(proposalRequestsTo(m_h.server, kProposalsPath).at(2).query),
                 QStringList{u"includeTestRecords=true"_qs});
    }

    // Approve and reject are open only for a pending proposal, and marking as implemented only for
    // an approved one. A proposal without a status gets none of the three.
    void theButtonsFollowTheStatus_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("reviewable");
        QTest::addColumn<bool>("implementable");
        QTest::newRow("pending") << QByteArray("PENDING") << true << false;
        QTest::newRow("approved") << QByteArray("APPROVED") << false << true;
        QTest::newRow("rejected") << QByteArray("REJECTED") << false << false;
        QTest::newRow("implemented") << QByteArray("IMPLEMENTED") << false << false;
        QTest::newRow("absent") << QByteArray() << false << false;
    }
    void theButtonsFollowTheStatus()
    {
        QFETCH(QByteArray, status);
        QFETCH(bool, reviewable);
        QFETCH(bool, implementable);
        AdminTaxonomyProposalPage *page = openPage("[" + proposalJson(41, status) + "]");
        QVERIFY(page);
        QCOMPARE(page->findChild<QPushButton *>(u"proposalApprove_41"_qs)->isEnabled(), reviewable);
        QCOMPARE(page->findChild<QPushButton *>(u"proposalReject_41"_qs)->isEnabled(), reviewable);
        QCOMPARE(page->findChild<QPushButton *>(u"proposalImplemented_41"_qs)->isEnabled(), implementable);
        // The record has no confidence, and the chip shows a dash instead of a zero that could
        // pass for a real score.
        QCOMPARE(page->findChild<QLabel *>(u"proposalConfidenceChip_41"_qs)->text(), u"Confidence -"_qs);
    }

    void aRejectionNeedsAReasonWhichTheNextDialogKeeps()
    {
        AdminTaxonomyProposalPage *page = openPage("[" + proposalJson(41, "PENDING") + "]");
        QVERIFY(page);
        const QByteArray path = kProposalsPath + QByteArray("/41/review");
        // Both decisions go to this one path and are told apart by the decision field in the body.
        m_h.server.onJson("POST", path, proposalJson(41, "REJECTED"));
        QDialog *dialog = openDialog(u"proposalReject_41"_qs);
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>(u"proposalDialogConfirm"_qs)->click();
        QTRY_COMPARE(proposalToast(page), u"Rejecting a proposal requires a reason"_qs);
        // A refused confirmation leaves the dialog open, so the reason can be typed without
        // starting over.
        QVERIFY(dialog->isVisible());
        QTest::keyClicks(dialog->findChild<QPlainTextEdit *>(u"proposalDialogField"_qs), u" Too broad "_qs);
        // Cancelling sends nothing but keeps the typed text, with its outer spaces, for whichever
        // review dialog is opened next.
        dialog->findChild<QPushButton *>(u"proposalDialogCancel"_qs)->click();
        QTRY_VERIFY(!page->openDialog());
        QCOMPARE(proposalRequestsTo(m_h.server, path).size(), 0);
        // The approval dialog starts with the reason typed last.
        QDialog *approval = openDialog(u"proposalApprove_41"_qs);
        QVERIFY(approval);
        QCOMPARE(approval->findChild<QPlainTextEdit *>(u"proposalDialogField"_qs)->toPlainText(), u" Too broad "_qs);
        approval->findChild<QPushButton *>(u"proposalDialogConfirm"_qs)->click();
        QTRY_COMPARE(proposalRequestsTo(m_h.server, path).size(), 1);
        // The spaces are trimmed only on sending: the field holds " Too broad " and the body "Too
        // broad".
        QCOMPARE(QJsonDocument::fromJson(proposalRequestsTo(m_h.server, path).first().body).object(),
                 (QJsonObject{{"decision", "APPROVED"}, {"reviewerNotes", "Too broad"}}));
        QTRY_COMPARE(proposalToast(page), u"Updated proposal #41"_qs);
        // A review that went through clears the kept text, so it cannot slip into the next
        // proposal's dialog.
        QCOMPARE(page->reviewNotes(), QString());
    }

    void markingImplementedNeedsEvidence()
    {
        AdminTaxonomyProposalPage *page = openPage("[" + proposalJson(42, "APPROVED") + "]");
        QVERIFY(page);
        const QByteArray path = kProposalsPath + QByteArray("/42/implemented");
        m_h.server.onJson("POST", path, R"({"message":"locked"})", 409);
        QDialog *dialog = openDialog(u"proposalImplemented_42"_qs);
        QVERIFY(dialog);
        // Three spaces count as no evidence, so the confirmation is turned down before any request
        // is sent.
        QTest::keyClicks(dialog->findChild<QPlainTextEdit *>(u"proposalDialogField"_qs), u"   "_qs);
        dialog->findChild<QPushButton *>(u"proposalDialogConfirm"_qs)->click();
        QTRY_COMPARE(proposalToast(page), u"Marking implemented requires evidence"_qs);
        // The keys are added after the spaces typed earlier, so the field now holds "   PR 12 "
        // while "PR 12" is what gets sent.
        QTest::keyClicks(dialog->findChild<QPlainTextEdit *>(u"proposalDialogField"_qs), u"PR 12 "_qs);
        dialog->findChild<QPushButton *>(u"proposalDialogConfirm"_qs)->click();
        QTRY_COMPARE(proposalRequestsTo(m_h.server, path).size(), 1);
        QCOMPARE(QJsonDocument::fromJson(proposalRequestsTo(m_h.server, path).first().body).object(),
                 (QJsonObject{{"implementationNotes", "PR 12"}}));
        // Refused: the dialog stays with the evidence and the server's words, and nothing reloads.
        QLabel *refusal = dialog->findChild<QLabel *>(u"proposalDialogRefusal"_qs);
        QVERIFY(refusal);
        // The label can be found while it is still hidden, so finding it proves nothing; it has to
        // become visible.
        QTRY_VERIFY(refusal->isVisible());
        QCOMPARE(refusal->text(), porlu::l10n::catalogue().adminTaxonomyProposalMarkFailed(u"locked"_qs));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QPlainTextEdit *>(u"proposalDialogField"_qs)->toPlainText(), u"   PR 12 "_qs);
        // The page keeps the evidence as typed, untrimmed, just as the open dialog still shows it.
        QCOMPARE(page->evidence(), u"   PR 12 "_qs);
        QCOMPARE(proposalRequestsTo(m_h.server, kProposalsPath).size(), 1);
    }

    // The typed values stand in the order of DryRunField, because the test fills the fields by
    // index. There are eight values for nine keys: status has no field here and is null in both
    // rows.
    void theDryRunBody_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QJsonObject>("expected");
        // Of "12, x, 7,,3" the letter and the empty piece are dropped and the rest keeps its
        // order: 12, 7, 3. Types and categories must match exactly, so PHYSICAL is sent, while
        // Home and physical become null instead of being corrected. The tags stay one string,
        // trimmed at the ends.
        QTest::newRow("ids with bad pieces and exact values")
            << QStringList{u"12, x, 7,,3"_qs, u" lamp "_qs,   u"ELECTRONICS"_qs,   u"PHYSICAL"_qs,
                           u"Home"_qs,        u"physical"_qs, u" desk, light "_qs, u"5"_qs}
            << QJsonObject{{"productIds", QJsonArray{12, 7, 3}},
                           {"keyword", "lamp"},
                           {"currentCategory", "ELECTRONICS"},
                           {"currentProductType", "PHYSICAL"},
                           {"status", QJsonValue()},
                           {"proposedCategory", QJsonValue()},
                           {"proposedProductType", QJsonValue()},
                           {"proposedTags", "desk, light"},
                           {"limit", 5}};
        // Blank fields keep their keys and send null, except for the ids, which become an empty
        // array. The limit is typed in this row too, since the test clears each field first.
        QTest::newRow("nothing typed") << QStringList{QString(), QString(), QString(), QString(),
                                                      QString(), QString(), QString(), u"20"_qs}
                                       << QJsonObject{{"productIds", QJsonArray{}},
                                                      {"keyword", QJsonValue()},
                                                      {"currentCategory", QJsonValue()},
                                                      {"currentProductType", QJsonValue()},
                                                      {"status", QJsonValue()},
                                                      {"proposedCategory", QJsonValue()},
                                                      {"proposedProductType", QJsonValue()},
                                                      {"proposedTags", QJsonValue()},
                                                      {"limit", 20}};
    }
    void theDryRunBody()
    {
        QFETCH(QStringList, typed);
        QFETCH(QJsonObject, expected);
        AdminTaxonomyProposalPage *page = openPage("[]");
        QVERIFY(page);
        const QByteArray path = kProposalsPath + QByteArray("/dry-run");
        m_h.server.onJson("POST", path, R"({"dryRun":true,"affectedProductCount":0})");
        for (int at = 0; at < AdminTaxonomyProposalPage::dryRunFieldCount; ++at) {
            QLineEdit *field = page->dryRunField(AdminTaxonomyProposalPage::DryRunField(at));
            // Without this the keys would be added to whatever the field holds when the page
            // opens.
            field->clear();
            QTest::keyClicks(field, typed.value(at));
        }
        page->findChild<QPushButton *>(u"dryRunButton"_qs)->click();
        QTRY_COMPARE(proposalRequestsTo(m_h.server, path).size(), 1);
        // A missing key and a null value are different in this comparison, so the body must carry
        // all nine keys.
        QCOMPARE(QJsonDocument::fromJson(proposalRequestsTo(m_h.server, path).first().body).object(), expected);
    }

    void theDryRunResultPanel()
    {
        AdminTaxonomyProposalPage *page = openPage("[]");
        QVERIFY(page);
        const QByteArray path = kProposalsPath + QByteArray("/dry-run");
        QByteArray samples;
        // Twelve samples, numbered 100 to 111, are more than the panel lists, which lets the
        // checks below find where it stops.
        for (int at = 0; at < 12; ++at)
            samples += (at ? "," : "") + QByteArray("{\"productId\":") + QByteArray::number(100 + at)
                       + ",\"title\":\"Lamp\",\"currentCategory\":\"ELECTRONICS\",\"proposedCategory\":\"HOME\"}";
        m_h.server.onJson("POST", path,
                          R"({"dryRun":true,"affectedProductCount":12,"migrationRisk":"MEDIUM","samples":[)" + samples
                              + "]}");
        page->findChild<QPushButton *>(u"dryRunButton"_qs)->click();
        QTRY_VERIFY(page->findChild<QWidget *>(u"dryRunResult"_qs));
        QCOMPARE(page->findChild<QLabel *>(u"dryRunConfirmedChip"_qs)->text(), u"Confirmed no mutation"_qs);
        QVERIFY(page->findChild<QLabel *>(u"dryRunSample_7"_qs));
        QCOMPARE(page->findChild<QLabel *>(u"dryRunSample_0"_qs)->text(), u"#100 Lamp\nELECTRONICS -> HOME"_qs);
        // Samples 0 to 7 have a row and sample 8 has none, so eight of the twelve are listed while
        // the affected count still says 12.
        QVERIFY(!page->findChild<QLabel *>(u"dryRunSample_8"_qs));
        // The reply has no warnings, and the panel then leaves that section out instead of showing
        // it empty.
        QVERIFY(!page->findChild<QWidget *>(u"dryRunWarnings"_qs));
        // A failed run keeps the result on show.
        m_h.server.onJson("POST", path, R"({"message":"no"})", 500);
        page->findChild<QPushButton *>(u"dryRunButton"_qs)->click();
        QTRY_COMPARE(proposalToast(page), porlu::l10n::catalogue().adminTaxonomyDryRunFailed(u"no"_qs));
        // Read after the failure toast, so the count of 12 is known to have outlived the failed
        // run.
        QVERIFY(page->dryRunResult() && page->dryRunResult()->affectedProductCount == 12);
    }

    // These widths are the room inside the frame and not the page's own width. With the padding
    // added, the pages are 947 and 948 wide.
    void theLayoutOnBothSidesOf900_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<bool>("side");
        QTest::newRow("899") << 899 << false;
        QTest::newRow("900") << 900 << true;
    }
    void theLayoutOnBothSidesOf900()
    {
        QFETCH(int, available);
        QFETCH(bool, side);
        // The frame's padding is 24 on either side.
        AdminTaxonomyProposalPage *page = openPage("[" + proposalJson(41, "PENDING") + "]", available + 48);
        QVERIFY(page);
        QTRY_COMPARE(page->width(), available + 48);
        QCOMPARE(page->isSideBySide(), side);
        QWidget *panel = page->dryRunPanel();
        QWidget *card = page->findChild<QWidget *>(u"proposalCard_41"_qs);
        QTRY_VERIFY(card->isVisible());
        // Side by side, the dry-run panel is 360 wide and stands right of the cards. Stacked, it
        // has a fixed height of 520 and comes below them.
        if (side) {
            QCOMPARE(panel->width(), 360);
            QVERIFY(panel->mapTo(page, QPoint()).x() > card->mapTo(page, QPoint()).x());
        } else {
            QCOMPARE(panel->height(), 520);
            QVERIFY(panel->mapTo(page, QPoint()).y() > card->mapTo(page, QPoint()).y());
        }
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
        // The evidence is JSON held inside a JSON string, so its quotes are escaped once for JSON
        // and again for C++. The page receives {"products":[5001]} as text. One pending and one
        // approved proposal put both sets of enabled buttons in the picture.
        AdminTaxonomyProposalPage *page = openPage(
            "[" + proposalJson(41, "PENDING", ",\"confidence\":0.83,\"evidenceJson\":\"{\\\"products\\\":[5001]}\"")
                + "," + proposalJson(42, "APPROVED", R"(,"reviewerNotes":"Common wording")") + "]",
            width);
        QVERIFY(page);
        // Makes a separate name for each row, for example admin_taxonomy_proposals_600_light.
        const QString suffix = u"_%1_%2"_qs.arg(width).arg(dark ? u"dark"_qs : u"light"_qs);
        QVERIFY(AdminHarness::render(page, u"admin_taxonomy_proposals"_qs + suffix));
    }
};

QTEST_MAIN(AdminTaxonomyProposalsTest)
#include "tst_admin_taxonomy_proposals.moc"
