// The admin forms against a server that refuses them, with real widgets offscreen: every form stays open,
// keeps what was typed, names the refusal in its bar, and shows the server's reason at the field it concerns.
// The same for the other admin dialogs that send what was entered: still open, every value kept, the reason in
// words (never the program's text of the failure), and a second try that succeeds closes the dialog.
#include "admin_test_support.h"

#include "features/admin/catalogue/activity_banner_management_page.h"
#include "features/admin/catalogue/admin_classification_suggestions_page.h"
#include "features/admin/catalogue/admin_promo_codes_page.h"
#include "features/admin/catalogue/admin_taxonomy_proposal_page.h"
#include "features/admin/commerce/admin_reports_page.h"
#include "features/admin/commerce/store_management_page.h"
#include "features/admin/finance/admin_cold_wallet_page.h"
#include "features/admin/framework/admin_form_dialog.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/games/betting_markets_management_page.h"
#include "features/admin/members/user_management_page.h"
#include "features/admin/orders/customer_issue_management_page.h"

#include "core/data/repositories/admin_promo_code_repository.h"
#include "core/data/repositories/admin_reports_repository.h"
#include "core/data/repositories/customer_issue_repository.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/api/admin_marketplace_ui_api.h"
#include "porlu/api/api/admin_members_api.h"
#include "porlu/api/api/admin_product_taxonomy_api.h"
#include "porlu/api/api/admin_stores_api.h"
#include "porlu/api/api/auth_api.h"
#include "porlu/api/api/betting_markets_api.h"
#include "porlu/api/api/cold_wallet_api.h"
#include "porlu/api/api/promo_codes_api.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::test::AdminHarness;

namespace {

// The JSON is joined from raw bytes with no escaping, so code and message must hold no quote or
// backslash. refusalBody("REFUSED", "The report is locked") gives {"code":"REFUSED","message":"The
// report is locked","details":null}.
QByteArray refusalBody(const QByteArray &code, const QByteArray &message)
{
    return R"({"code":")" + code + R"(","message":")" + message + R"(","details":null})";
}

// Without a toast this gives an empty text, so a caller can poll it until a message turns up, and
// a check on its beginning fails instead of crashing.
QString adminFormRefusalsToastText(QWidget *context)
{
    core::AppToastWidget *toast = core::AppToast::current(context);
    return toast ? toast->message() : QString();
}

// The dialog shown now, whichever page opened it.
QDialog *shownDialog()
{
    // The first visible dialog wins and the order of top-level widgets is not fixed, so the answer
    // is only certain while one dialog is open. cleanup() closes leftovers for that reason.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Gives the text only while the label can really be seen. A null dialog, an unknown label and a
// hidden label all read as empty, which lets the tests wait for a non-empty text as the sign that
// a refusal has appeared.
QString shownText(QDialog *dialog, const QString &label)
{
    auto *line = dialog ? dialog->findChild<QLabel *>(label) : nullptr;
    return line && line->isVisible() ? line->text() : QString();
}

// Reads a field back by object name whatever its widget kind is. A combo box answers with the data
// of its current item, not the text shown, to match what adminFormRefusalsTypeInto() looks up.
QString typedText(QDialog *dialog, const QString &field)
{
    if (auto *line = dialog->findChild<QLineEdit *>(field))
        return line->text();
    if (auto *text = dialog->findChild<QPlainTextEdit *>(field))
        return text->toPlainText();
    if (auto *box = dialog->findChild<QComboBox *>(field))
        return box->currentData().toString();
    // A missing field gives a text that names it, so the comparison with the typed value fails and
    // says which field was not found.
    return u"<no field %1>"_qs.arg(field);
}

// The counterpart of typedText(). A missing field is passed over in silence here and shows up when
// the values are read back. For a combo box the text is looked up as item data; an unknown one
// gives index -1, which clears the selection, so it reads back as empty.
void adminFormRefusalsTypeInto(QDialog *dialog, const QString &field, const QString &text)
{
    if (auto *line = dialog->findChild<QLineEdit *>(field))
        line->setText(text);
    else if (auto *edit = dialog->findChild<QPlainTextEdit *>(field))
        edit->setPlainText(text);
    else if (auto *box = dialog->findChild<QComboBox *>(field))
        box->setCurrentIndex(box->findData(text));
}

// Collects what the page says through the error display helper (the cold wallets speak that way).
class Presenter : public core::IErrorPresenter
{
public:
    // Grows in the order the messages arrive. init() empties it, so the first entry belongs to the
    // current row.
    QStringList errors;
    void showError(QString text, int) override { errors.append(text); }
    void showSuccess(QString, int) override {}
};

} // namespace

// Two data-driven tests share the harness. One drives pages built on FormDialog through
// openAndFill() and calls save(); the other drives the remaining dialogs through openDialogOf()
// and clicks their confirm button. Both follow the same course: set up a refusal, send, check that
// everything is still there, then swap the answer for an accepting one and send again. The server
// is started and stopped around each row, so answers and request counts do not carry over.
class AdminFormRefusalsTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Held here because the promo code page is built on the object it points to. It must outlive
    // the page: cleanup() drops the page first, and being declared before m_page it is also
    // destroyed after it.
    std::unique_ptr<core::AdminPromoCodeRepository> m_promoCodes;
    // Owns the page under test. show() puts a new one in its place, and click() and shownForm()
    // search below it, so they need a page to be set.
    std::unique_ptr<QWidget> m_page;
    // Registered by its address for the whole run, so cleanupTestCase() has to unregister it
    // before this object goes away.
    Presenter m_presenter;

    // An admin dialog opened on its page and filled: where its values are, where it says why, how it is sent.
    struct OpenedDialog {
        // Turns null when the dialog is deleted, so the test can tell a deleted dialog from an
        // open one without touching freed memory.
        QPointer<QDialog> dialog;
        QMap<QString, QString> typed; // by the field's object name
        QString confirm;              // the confirm button's object name
        // Gives the reason shown at the moment of the call, empty while there is none. It hides
        // whether the text comes from a line in the dialog or from a toast on the page.
        std::function<QString()> said;
    };

    // Sets the server's answers, builds the page, clicks the button that opens the dialog and
    // fills it in. The answers come before the page because the buttons of a row, such as
    // promoReview_A1, exist only once that row has been loaded. If no dialog appears, the result
    // has a null dialog, which the caller must check.
    OpenedDialog openDialogOf(const QString &form)
    {
        OpenedDialog opened;
        // Made anew for each call, so the pages that take it start without anything remembered
        // from an earlier row.
        auto state = std::make_shared<AdminPageState>();
        QString button;
        QString refusalLine;
        if (form == u"banner"_qs) {
            // The list is empty, as the dialog is opened by the page's add button and needs no
            // existing banner.
            m_h.server.onJson("GET", "/admin/marketplace-ui/product-list-carousel",
                              R"({"enabled":true,"items":[],"buyerPreview":{"productListCarousel":{"items":[]}}})");
            show(new ActivityBannerManagementPage(m_h.locator().get<api::AdminMarketplaceUiApi>()));
            button = u"bannerAdd"_qs;
            opened.typed = {{u"bannerField_placementKey"_qs, u"spring"_qs},
                            {u"bannerField_title"_qs, u"Spring"_qs},
                            {u"bannerField_actionValue"_qs, u"/app-download"_qs},
                            {u"bannerField_priority"_qs, u"7"_qs}};
            opened.confirm = u"bannerDialogSave"_qs;
            refusalLine = u"bannerDialogRefusal"_qs;
        } else if (form == u"promo review"_qs) {
            // The code A1 ties three things together: this row, the button promoReview_A1 and the
            // path /promo-codes/A1/review that the test data refuses.
            m_h.server.onJson("GET", "/promo-codes/search",
                              R"({"content":[{"code":"A1","name":"Friends","status":"PENDING","applicantId":1002,)"
                              R"("totalRegisteredUsers":3,"createdAt":"2026-01-02T03:04:00Z",)"
                              R"("updatedAt":"2026-01-02T03:04:00Z"}],"totalElements":1})");
            m_promoCodes = core::AdminPromoCodeRepository::create(m_h.locator().get<api::PromoCodesApi>());
            show(new AdminPromoCodesPage(*m_promoCodes));
            button = u"promoReview_A1"_qs;
            opened.typed = {{u"promoReviewNote"_qs, u"The duration is too long"_qs}};
            opened.confirm = u"promoReviewSubmit"_qs;
            refusalLine = u"promoReviewRefusal"_qs;
        } else if (form.startsWith(u"report"_qs)) {
            // Both report forms use the same page and the same pending report. Its id 1 appears in
            // the button names and in the paths /admin/reports/1/resolve and
            // /admin/reports/1/dismiss.
            const QByteArray pending = R"({"content":[{"id":1,"productId":501,"reporterId":41,)"
                                       R"("reasonCategory":"SCAM","status":"PENDING"}],"totalElements":1})";
            m_h.server.onJson("GET", "/admin/reports?status=PENDING&page=0&size=50", pending);
            // The query is part of the registered path, so each status needs its own answer, for
            // example /admin/reports?status=REVIEWING&page=0&size=50. These three lists are empty,
            // which leaves report 1 in the pending list alone.
            for (const char *status : {"REVIEWING", "RESOLVED", "DISMISSED"})
                m_h.server.onJson("GET", QByteArray("/admin/reports?status=") + status + "&page=0&size=50",
                                  R"({"content":[],"totalElements":0})");
            m_h.server.onJson("GET", "/admin/reports/stats", R"({"periodDays":7,"pendingCount":1})");
            show(new AdminReportsPage(m_h.locator().get<core::AdminReportsRepository>(), m_h.router()));
            if (form == u"report resolve"_qs) {
                button = u"adminReportProcessButton_1"_qs;
                // The action is a combo box, so its value here is the item's data and not the
                // wording on screen.
                opened.typed = {{u"adminReportActionBox"_qs, u"WARNED_SELLER"_qs},
                                {u"adminReportNoteEdit"_qs, u"Second look"_qs}};
                opened.confirm = u"adminReportResolveConfirmButton"_qs;
                refusalLine = u"adminReportResolveRefusal"_qs;
            } else {
                // Reached by any form name that begins with "report" and is not "report resolve";
                // the test data has only "report dismiss".
                button = u"adminReportDismissButton_1"_qs;
                opened.typed = {{u"adminReportDismissReasonEdit"_qs, u"Not a scam"_qs}};
                opened.confirm = u"adminReportDismissConfirmButton"_qs;
                refusalLine = u"adminReportDismissRefusal"_qs;
            }
        } else if (form == u"taxonomy proposal"_qs) {
            // Proposal 41 is pending, and its id returns in the button name and in the review path
            // of the test data.
            m_h.server.onJson("GET", "/admin/product-taxonomy/proposals",
                              R"([{"id":41,"requestType":"ADD","targetCode":"KITCHEN","source":"SERVER_AI",)"
                              R"("status":"PENDING"}])");
            show(new AdminTaxonomyProposalPage(m_h.locator().get<api::AdminProductTaxonomyApi>()));
            button = u"proposalReject_41"_qs;
            opened.typed = {{u"proposalDialogField"_qs, u"A duplicate of 12"_qs}};
            opened.confirm = u"proposalDialogConfirm"_qs;
            refusalLine = u"proposalDialogRefusal"_qs;
        } else if (form == u"classification suggestion"_qs) {
            m_h.server.onJson("GET", "/admin/product-taxonomy/classification-suggestions",
                              R"([{"id":11,"productId":5011,"suggestedCategory":"HOME","suggestedProductType":)"
                              R"("PHYSICAL","status":"PENDING","confidence":0.9}])");
            show(new AdminClassificationSuggestionsPage(m_h.locator().get<api::AdminProductTaxonomyApi>()));
            button = u"suggestionIgnore_11"_qs;
            opened.typed = {{u"suggestionReviewNotes"_qs, u"Seen before"_qs}};
            opened.confirm = u"suggestionActionConfirm"_qs;
            refusalLine = u"suggestionActionRefusal"_qs;
        } else if (form == u"customer issue"_qs) {
            // This list is fetched with POST, like the reply that is refused later. The two paths
            // differ, so loading the list does not add to the count of replies sent.
            m_h.server.onJson("POST", "/customer-issues/search",
                              R"({"content":[{"id":"I1","userId":7,"username":"buyer","issueType":"ORDER_ISSUE",)"
                              R"("content":"Where is my parcel?","status":"PENDING",)"
                              R"("createdAt":"2026-01-20T10:00:00Z"}],"totalElements":1})");
            show(new CustomerIssueManagementPage({m_h.locator().get<core::CustomerIssueRepository>()}, nullptr, state));
            button = u"issueProcess_I1"_qs;
            opened.typed = {{u"processIssueReply"_qs, u"It left the depot today"_qs}};
            opened.confirm = u"processIssueConfirm"_qs;
            refusalLine = u"processIssueRefusal"_qs;
        } else if (form == u"market cancel"_qs) {
            // Market 7 is open and the list is again a POST to a path of its own, apart from
            // /markets/7/cancel, which is the one counted.
            m_h.server.onJson("POST", "/markets/search",
                              R"({"content":[{"id":7,"title":"Market 7","type":"BINARY","status":"OPEN",)"
                              R"("creatorId":1004,"startTime":"2026-01-02T03:04:05Z",)"
                              R"("options":[{"id":71,"description":"Yes"}]}],"totalElements":1})");
            show(new BettingMarketsManagementPage(m_h.locator().get<api::BettingMarketsApi>(), nullptr, state));
            button = u"marketCancel_7"_qs;
            opened.typed = {{u"adminReasonDialogEditor"_qs, u"The source is gone"_qs}};
            opened.confirm = u"adminReasonDialogConfirm"_qs;
            refusalLine = u"adminReasonDialogRefusal"_qs;
        } else if (form == u"password reset"_qs) {
            // Member 7 comes from the search answer that init() sets for every row, so this branch
            // registers none itself.
            show(new UserManagementPage({m_h.locator().get<api::AdminMembersApi>(), m_h.locator().get<api::AuthApi>()},
                                        {}, nullptr, state));
            button = u"member_reset_7"_qs;
            opened.typed = {{u"resetPasswordField"_qs, u"Typed-Secret-77"_qs}};
            opened.confirm = u"resetPasswordDialogConfirm"_qs;
            // The page says why; the dialog keeps the password typed.
            QPointer<QWidget> page = m_page.get();
            // Set here because this refusal is read from a toast on the page; refusalLine stays
            // empty. The guarded pointer makes the function give an empty text if it is called
            // after the page is gone.
            opened.said = [page] { return page ? adminFormRefusalsToastText(page) : QString(); };
        }
        // A failed check inside click() returns from click() only, so the code carries on to the
        // wait below, which then runs out and hands back a null dialog.
        click(button);
        if (!porlu::test::waitFor([] { return shownDialog() != nullptr; }))
            return opened;
        opened.dialog = shownDialog();
        // The decision is clicked before the note is entered, so the note is the last thing
        // changed before the dialog is sent.
        if (form == u"promo review"_qs)
            QTest::mouseClick(opened.dialog->findChild<QPushButton *>(u"promoDecision_REJECTED"_qs), Qt::LeftButton);
        // The option for a typed password is picked first, then the password is entered in its
        // field.
        if (form == u"password reset"_qs)
            QTest::mouseClick(opened.dialog->findChild<QWidget *>(u"resetPasswordTyped"_qs), Qt::LeftButton);
        for (auto it = opened.typed.cbegin(); it != opened.typed.cend(); ++it)
            adminFormRefusalsTypeInto(opened.dialog, it.key(), it.value());
        // Added after the filling loop because the decision is a button, not a field that text can
        // be put into. From here on it is compared like the other values, with valueOf() turning
        // its state into "checked" or "unchecked".
        if (form == u"promo review"_qs)
            opened.typed.insert(u"promoDecision_REJECTED"_qs, u"checked"_qs);
        // Only the password reset has set this already. The dialog pointer and the label's name
        // are captured by value because the function is called after this method has returned.
        if (!opened.said) {
            QPointer<QDialog> dialog = opened.dialog;
            opened.said = [dialog, refusalLine] { return shownText(dialog, refusalLine); };
        }
        return opened;
    }
    // Extends typedText() with the one value that is a checkable button. A missing button reads as
    // "unchecked", so it fails the comparison too.
    static QString valueOf(QDialog *dialog, const QString &field)
    {
        if (field == u"promoDecision_REJECTED"_qs) {
            auto *chip = dialog->findChild<QPushButton *>(field);
            return chip && chip->isChecked() ? u"checked"_qs : u"unchecked"_qs;
        }
        return typedText(dialog, field);
    }

    // Searches below the page instead of among all top-level widgets, and only for FormDialog.
    // Hidden forms are passed over, so null means that no form is open, even if a closed one has
    // not been deleted yet.
    FormDialog *shownForm() const
    {
        for (FormDialog *dialog : m_page->findChildren<FormDialog *>()) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }
    // Both method and exact path have to match. This matters for /cold-wallet, where the list is a
    // GET on the path that the new wallet is posted to, and for /admin/stores, which must not
    // count /admin/stores/search.
    int sent(const QByteArray &path) const
    {
        int count = 0;
        for (const auto &request : m_h.server.requests())
            count += request.method == "POST" && request.path == path ? 1 : 0;
        return count;
    }
    // Looks the widget up again on each poll, because rows and their buttons appear only after the
    // server's answer has been handled. On a timeout the failure is recorded and only this method
    // returns.
    void click(const QString &name)
    {
        QWidget *button = nullptr;
        QTRY_VERIFY((button = m_page->findChild<QWidget *>(name)));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // Setting the index in code does not emit activated(), which Qt keeps for a choice made by the
    // user. It is emitted by hand so that a form listening to that signal reacts as it would to a
    // real choice.
    static void choose(FormDialog *form, const QString &key, const QVariant &value)
    {
        QComboBox *box = form->dropdown(key);
        QVERIFY(box);
        const int at = box->findData(value);
        QVERIFY(at >= 0);
        box->setCurrentIndex(at);
        Q_EMIT box->activated(at);
    }
    // Takes ownership of the page and deletes the previous one. The size is set before showing, so
    // the first layout is already made for 1280 by 800.
    void show(QWidget *page)
    {
        m_page.reset(page);
        page->resize(1280, 800);
        page->show();
    }

    // Opens the form on its page and fills it; gives the values typed by field.
    QMap<QString, QString> openAndFill(const QString &form)
    {
        // An empty result means that the form did not open or lacks one of the fields. It holds
        // text fields only, since the test reads each key back through textField(); choices made
        // in a dropdown are left out.
        QMap<QString, QString> typed;
        if (form.startsWith(u"user"_qs)) {
            show(new UserManagementPage({m_h.locator().get<api::AdminMembersApi>(), m_h.locator().get<api::AuthApi>()},
                                        {}, nullptr, std::make_shared<AdminPageState>()));
            // Editing starts from member 7 of the search answer in init(), which is why the
            // refused path is /admin/members/7/update.
            const bool editing = form == u"user edit"_qs;
            click(editing ? u"member_edit_7"_qs : u"memberCreateButton"_qs);
            FormDialog *dialog = nullptr;
            if (!porlu::test::waitFor([&] { return (dialog = shownForm()) != nullptr; }))
                return typed;
            typed = {{u"username"_qs, u"seller5"_qs}, {u"email"_qs, u"five@example.com"_qs}, {u"phone"_qs, u"0955"_qs}};
            // Password and role are filled in only for a new user; the edit cases leave them out.
            if (!editing) {
                typed.insert(u"password"_qs, u"secret-5"_qs);
                choose(dialog, u"role"_qs, u"USER"_qs);
            }
        } else if (form.startsWith(u"store"_qs)) {
            // The page gets a clock that stands at 09:00 on 1 February 2026, so the time it reads
            // there is the same on every run.
            show(new StoreManagementPage({m_h.locator().get<api::AdminStoresApi>()}, nullptr,
                                         std::make_shared<AdminPageState>(),
                                         [] { return QDateTime(QDate(2026, 2, 1), QTime(9, 0)); }));
            const bool editing = form == u"store edit"_qs;
            click(editing ? u"storeEdit_3"_qs : u"storeCreateButton"_qs);
            FormDialog *dialog = nullptr;
            if (!porlu::test::waitFor([&] { return (dialog = shownForm()) != nullptr; }))
                return typed;
            typed = {{u"name"_qs, u"Durian"_qs},         {u"description"_qs, u"Spiky"_qs},
                     {u"address"_qs, u"No. 2 Road"_qs},  {u"phone"_qs, u"0933"_qs},
                     {u"email"_qs, u"d@example.com"_qs}, {u"businessHours"_qs, u"10-20"_qs}};
            // Only a new store is given an owner. The value 12 is the member that the refusals
            // "User 12 does not exist" and "User 12 already has a store" speak of.
            if (!editing)
                typed.insert(u"ownerUserId"_qs, u"12"_qs);
        } else {
            show(new AdminColdWalletPage(m_h.locator().get<api::ColdWalletApi>(), nullptr,
                                         std::make_shared<AdminPageState>()));
            click(u"coldWalletCreate"_qs);
            FormDialog *dialog = nullptr;
            if (!porlu::test::waitFor([&] { return (dialog = shownForm()) != nullptr; }))
                return typed;
            // The protocol goes through the dropdown and is not recorded, so only the address is
            // compared after the refusal.
            choose(dialog, u"protocolEnum"_qs, u"TRC20"_qs);
            typed = {{u"address"_qs, u"TQn9Y2khEsLJW1ChVWFMSMeRDow5KcbLSE"_qs}};
        }
        // The pointers in the branches above were local to them, so the open form is fetched once
        // more for the common filling loop.
        FormDialog *dialog = shownForm();
        for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
            core::AppTextField *field = dialog->textField(it.key());
            // Gives nothing back instead of a half-filled form, so the caller's check for an empty
            // map stops the test here.
            if (!field)
                return {};
            field->setText(it.value());
        }
        return typed;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The harness is set up once for the whole run; its server is started afresh for each row
        // in init().
        QVERIFY(m_h.initialise());
        core::ErrorDisplayHelper::setPresenter(&m_presenter);
    }
    void init()
    {
        QVERIFY(m_h.start());
        m_presenter.errors.clear();
        // The helper's memory of recent messages is cleared along with the collected ones, so a
        // message from one row has no bearing on the next.
        core::ErrorDisplayHelper::clearRecentMessages();
        // Gives the member page its row 7, used by the user forms and the password reset. The
        // stored name and address differ from those typed, so a form that fell back to the loaded
        // values would fail the comparison.
        m_h.server.onJson(
            "POST", "/admin/members/search",
            R"({"content":[{"id":7,"username":"seller4","email":"seller4@example.com","role":"USER",)"
            R"("status":"ACTIVE","createdAt":"2026-01-02T08:00:00Z","updatedAt":"2026-01-02T08:00:00Z"}],)"
            R"("totalElements":1})");
        // Store 3 is the one opened by storeEdit_3 and refused at /admin/stores/3/update. Its
        // values also differ from the typed ones.
        m_h.server.onJson("POST", "/admin/stores/search",
                          R"({"content":[{"id":3,"name":"cherry","description":"Fresh","address":"No. 1 Road",)"
                          R"("phone":"0912","email":"shop@example.com","isActive":true}],"totalElements":1})");
        m_h.server.onJson("GET", "/cold-wallet", R"({"success":true,"data":{"content":[],"totalElements":0}})");
        // The counts in the tests are absolute, 1 after the first try and 2 after the second, so
        // they have to begin from an empty list.
        m_h.server.clearRequests();
    }
    void cleanup()
    {
        // A failed check leaves its dialog open, and shownDialog() would then find it in the next
        // row. The loop runs over a copy of the list, so closing widgets does not disturb it.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget))
                widget->close();
        }
        // The order matters: the page goes first, then the repository it was built on, then the
        // server that both were talking to.
        m_page.reset();
        m_promoCodes.reset();
        m_h.stop();
    }
    void cleanupTestCase() { core::ErrorDisplayHelper::setPresenter(nullptr); }

    // Each row is one refusal and the place where its reason has to show. The status alone does
    // not settle the field: two rows share path and status 409 and differ only in code and
    // message, one expected at the user name, the other at the e-mail.
    void aRefusedFormKeepsItsValuesAndSaysWhyAtTheField_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("field"); // the field that shows the reason; empty: none
        QTest::addColumn<QString>("bar");   // how the form's bar or the page's message begins
        QTest::newRow("new user, name taken")
            << u"user create"_qs << QByteArray("/admin/members/create-user") << 409 << QByteArray("USERNAME_TAKEN")
            << QByteArray("The user name is taken") << u"username"_qs << u"創建用戶失敗: "_qs;
        QTest::newRow("new user, e-mail taken")
            << u"user create"_qs << QByteArray("/admin/members/create-user") << 409 << QByteArray("EMAIL_TAKEN")
            << QByteArray("The e-mail address belongs to another account") << u"email"_qs << u"創建用戶失敗: "_qs;
        QTest::newRow("edited user, name taken")
            << u"user edit"_qs << QByteArray("/admin/members/7/update") << 409 << QByteArray("USERNAME_TAKEN")
            << QByteArray("The user name is taken") << u"username"_qs << u"更新用戶失敗: "_qs;
        // A server error concerns no field. The empty field name matches none of the keys, so the
        // test demands that every text field stays unmarked.
        QTest::newRow("edited user, server down")
            << u"user edit"_qs << QByteArray("/admin/members/7/update") << 500 << QByteArray("INTERNAL")
            << QByteArray("Try later") << QString() << u"更新用戶失敗: "_qs;
        // This 404 and the 409 below both concern the owner typed in, so both are expected at
        // ownerUserId.
        QTest::newRow("new store, unknown member")
            << u"store create"_qs << QByteArray("/admin/stores") << 404 << QByteArray("NOT_FOUND")
            << QByteArray("User 12 does not exist") << u"ownerUserId"_qs << u"新增商店失敗: "_qs;
        QTest::newRow("new store, member has one")
            << u"store create"_qs << QByteArray("/admin/stores") << 409 << QByteArray("CONFLICT")
            << QByteArray("User 12 already has a store") << u"ownerUserId"_qs << u"新增商店失敗: "_qs;
        // The message mentions the name, yet no field is expected to be marked: the refusal shows
        // in the bar only.
        QTest::newRow("edited store, refused")
            << u"store edit"_qs << QByteArray("/admin/stores/3/update") << 400 << QByteArray("BAD_REQUEST")
            << QByteArray("The store needs a name") << QString() << u"更新商店失敗: "_qs;
        // The cold wallets say it in their own message, before the reason.
        const auto &l = l10n::catalogue();
        // The expected beginning is taken from the catalogue, not written out. The message is
        // built with a control character in place of the reason, and all that stands before that
        // character is kept as the prefix.
        const QString marked = l.adminColdWalletSubmitFailed(l.adminColdWalletCreateAction(), u"\u0001"_qs);
        QTest::newRow("new cold wallet, refused")
            << u"cold wallet"_qs << QByteArray("/cold-wallet") << 409 << QByteArray("CONFLICT")
            << QByteArray("The address is registered") << QString() << marked.left(marked.indexOf(u'\u0001'));
    }
    void aRefusedFormKeepsItsValuesAndSaysWhyAtTheField()
    {
        QFETCH(QString, form);
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, message);
        QFETCH(QString, field);
        QFETCH(QString, bar);
        // Set before the page is opened, so the first save already meets the refusal. Other
        // requests of the page are not affected, as the answer is tied to POST and this path.
        m_h.server.onJson("POST", path, refusalBody(code, message), status);
        const QMap<QString, QString> typed = openAndFill(form);
        QVERIFY(!typed.isEmpty());
        FormDialog *dialog = shownForm();
        QVERIFY(dialog);
        dialog->save();
        // The request is awaited before the busy state. A form that has not begun to send is not
        // busy either, so the second check alone could pass too early.
        QTRY_COMPARE(sent(path), 1);
        QTRY_VERIFY(!dialog->isBusy());
        // Lets events still queued run, so that a form about to close has done so before the check
        // that it is open.
        QCoreApplication::processEvents();

        // Still open, with every value as it was typed.
        QVERIFY(shownForm() == dialog);
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            QCOMPARE(dialog->textField(it.key())->text(), it.value());
        // The reason at the field it concerns, and no other field marked.
        for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
            // No value means that the field is not marked. The reason only has to be contained in
            // the field's text, so the form may put words around it.
            const std::optional<QString> error = dialog->textField(it.key())->errorText();
            if (it.key() == field) {
                QVERIFY2(error && error->contains(QString::fromUtf8(message)), qPrintable(error.value_or(u"none"_qs)));
            } else {
                QVERIFY2(!error, qPrintable(it.key() + u": "_qs + error.value_or(QString())));
            }
        }
        // The refusal is said in the page's words.
        const QString said =
            form == u"cold wallet"_qs ? m_presenter.errors.value(0) : adminFormRefusalsToastText(dialog);
        QVERIFY2(said.startsWith(bar), qPrintable(said));

        // A second try that succeeds closes the form.
        QByteArray accepted = R"({"id":7})";
        if (form.startsWith(u"user"_qs))
            accepted = R"({"id":7,"username":"seller5","email":"five@example.com","role":"USER","status":"ACTIVE",)"
                       R"("createdAt":"2026-01-02T08:00:00Z","updatedAt":"2026-01-02T08:00:00Z"})";
        else if (form == u"cold wallet"_qs)
            accepted = R"({"success":true,"message":"ok","code":"200","data":{"id":9,"address":"TAddr9",)"
                       R"("protocolEnum":"TRC20","trxBalance":0,"usdtBalance":0,"status":"AVAILABLE",)"
                       R"("createdAt":"2026-01-21T09:30:00Z","updatedAt":"2026-01-21T09:31:00Z","operator":"admin"}})";
        // The same method and path now answer with success, and the form is sent again without any
        // change to its values.
        m_h.server.onJson("POST", path, accepted);
        dialog->save();
        QTRY_COMPARE(sent(path), 2);
        // Asks the page for an open form instead of using the dialog pointer, which may point to a
        // deleted object once the form has closed.
        QTRY_VERIFY(!shownForm());
    }

    // One row for each dialog and refusal. An empty accepted answer ends the row after the
    // refusal, which is so for the banner with the server down and for the password reset.
    void aRefusedDialogKeepsItsValuesAndSaysWhy_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("fieldError");  // the field's own error line that shows the reason; empty: none
        QTest::addColumn<QByteArray>("accepted"); // the answer of a second try; empty: none is made
        // Banners are saved with PUT, so the method is a column here and the test counts its
        // requests by method as well as path.
        QTest::newRow("banner, key taken")
            << u"banner"_qs << QByteArray("PUT") << QByteArray("/admin/marketplace-ui/product-list-carousel/items")
            << 409 << QByteArray("The placement key is taken") << u"bannerError_placementKey"_qs
            << QByteArray(
                   R"({"enabled":true,"items":[{"placementKey":"spring","status":"ENABLED","title":"Spring"}]})");
        // The same dialog as above with a failure that belongs to no field, so only the dialog's
        // general line is checked.
        QTest::newRow("banner, server down")
            << u"banner"_qs << QByteArray("PUT") << QByteArray("/admin/marketplace-ui/product-list-carousel/items")
            << 500 << QByteArray("Try again in a minute") << QString() << QByteArray();
        QTest::newRow("promo code review")
            << u"promo review"_qs << QByteArray("POST") << QByteArray("/promo-codes/A1/review") << 409
            << QByteArray("The code was reviewed meanwhile") << QString()
            << QByteArray(R"({"code":"A1","name":"Friends","status":"REJECTED","applicantId":1002,)"
                          R"("totalRegisteredUsers":3,"createdAt":"2026-01-02T03:04:00Z",)"
                          R"("updatedAt":"2026-01-02T03:04:00Z"})");
        QTest::newRow("report resolved")
            << u"report resolve"_qs << QByteArray("POST") << QByteArray("/admin/reports/1/resolve") << 409
            << QByteArray("The report is locked") << QString()
            << QByteArray(R"({"id":1,"productId":501,"reporterId":41,"reasonCategory":"SCAM","status":"RESOLVED"})");
        QTest::newRow("report dismissed")
            << u"report dismiss"_qs << QByteArray("POST") << QByteArray("/admin/reports/1/dismiss") << 400
            << QByteArray("The report was resolved already") << QString()
            << QByteArray(R"({"id":1,"productId":501,"reporterId":41,"reasonCategory":"SCAM","status":"DISMISSED"})");
        QTest::newRow("taxonomy proposal rejected")
            << u"taxonomy proposal"_qs << QByteArray("POST")
            << QByteArray("/admin/product-taxonomy/proposals/41/review") << 409 << QByteArray("The proposal is locked")
            << QString() << QByteArray(R"({"id":41,"requestType":"ADD","targetCode":"KITCHEN","status":"REJECTED"})");
        QTest::newRow("classification suggestion ignored")
            << u"classification suggestion"_qs << QByteArray("POST")
            << QByteArray("/admin/product-taxonomy/classification-suggestions/11/ignore") << 500
            << QByteArray("The classifier is busy") << QString()
            << QByteArray(R"({"id":11,"productId":5011,"status":"IGNORED"})");
        QTest::newRow("customer issue replied")
            << u"customer issue"_qs << QByteArray("POST") << QByteArray("/customer-issues/I1/reply") << 409
            << QByteArray("The issue was closed") << QString() << QByteArray(R"({"id":"I1","status":"REPLIED"})");
        // The answer "{}" is an empty object but not an empty text, so the second try is made.
        QTest::newRow("market cancelled")
            << u"market cancel"_qs << QByteArray("POST") << QByteArray("/markets/7/cancel") << 400
            << QByteArray("Only an open market can be cancelled") << QString() << QByteArray("{}");
        QTest::newRow("password reset") << u"password reset"_qs << QByteArray("POST")
                                        << QByteArray("/admin/members/7/reset-password") << 403
                                        << QByteArray("Resets of this account are locked") << QString() << QByteArray();
    }
    void aRefusedDialogKeepsItsValuesAndSaysWhy()
    {
        QFETCH(QString, form);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(QByteArray, message);
        QFETCH(QString, fieldError);
        QFETCH(QByteArray, accepted);
        // Each row is refused with the code REFUSED, a word that none of the messages contains.
        // Finding it in the dialog would therefore mean that the raw answer was shown.
        m_h.server.onJson(method, path, refusalBody("REFUSED", message), status);
        const OpenedDialog opened = openDialogOf(form);
        QVERIFY(opened.dialog);
        QVERIFY(!opened.typed.isEmpty());
        // A guarded copy, because the dialog may be deleted when it closes and is looked at again
        // after that.
        QPointer<QDialog> dialog = opened.dialog;
        const auto sentTo = [this, method, path] {
            int count = 0;
            for (const auto &request : m_h.server.requests())
                count += request.method == method && request.path == path ? 1 : 0;
            return count;
        };
        // Sends by a real mouse click on the confirm button, unlike the other test, which calls
        // save() on the form.
        QTest::mouseClick(dialog->findChild<QPushButton *>(opened.confirm), Qt::LeftButton);
        QTRY_COMPARE(sentTo(), 1);
        // Waits for the reason itself, since the request being received does not mean that its
        // answer has reached the dialog.
        QTRY_VERIFY(!opened.said().isEmpty());
        QCoreApplication::processEvents();

        // Still open, with every value as it was entered, and the confirm button back.
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(shownDialog(), dialog.data());
        for (auto it = opened.typed.cbegin(); it != opened.typed.cend(); ++it)
            QCOMPARE(valueOf(dialog, it.key()), it.value());
        // Polled, because the button may be enabled again a little later than the reason is shown.
        QTRY_VERIFY(dialog->findChild<QPushButton *>(opened.confirm)->isEnabled());
        // The reason in words, at its field when the server names one.
        const QString said = opened.said();
        QVERIFY2(said.contains(QString::fromUtf8(message)), qPrintable(said));
        // The reason must be contained, but none of the program's own wording: an exception's
        // name, the start of a JSON object or the refusal code.
        for (const char *raw : {"ApiException", "Exception", "{\"", "REFUSED"})
            QVERIFY2(!said.contains(QString::fromLatin1(raw)), qPrintable(said));
        // The reason has to be in the dialog's general line, checked above, and in the field's own
        // error line too.
        if (!fieldError.isEmpty())
            QVERIFY2(shownText(dialog, fieldError).contains(QString::fromUtf8(message)),
                     qPrintable(shownText(dialog, fieldError)));

        if (accepted.isEmpty())
            return;
        // A second try that the server takes closes the dialog.
        m_h.server.onJson(method, path, accepted);
        QTest::mouseClick(dialog->findChild<QPushButton *>(opened.confirm), Qt::LeftButton);
        QTRY_COMPARE(sentTo(), 2);
        // Either outcome counts as closed: the dialog has been deleted and the pointer is null, or
        // it is still there but hidden.
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }
};

// Supplies main() and runs the private slots, calling init() and cleanup() around each data row.
// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(AdminFormRefusalsTest)
#include "tst_admin_form_refusals.moc"
