// The admin forms against a server that refuses them, with real widgets offscreen: every form stays open,
// keeps what was typed, names the refusal in its bar, and shows the server's reason at the field it concerns.
#include "admin_test_support.h"

#include "features/admin/commerce/stores_logistics_tabs.h"
#include "features/admin/finance/wallets_tabs.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/presentation/widgets/admin_form_dialog.h"
#include "features/admin/members/members_tabs.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/api/admin_members_api.h"
#include "porlu/api/api/admin_stores_api.h"
#include "porlu/api/api/auth_api.h"
#include "porlu/api/api/cold_wallet_api.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::test::AdminHarness;

namespace {

QByteArray refusalBody(const QByteArray &code, const QByteArray &message)
{
    return R"({"code":")" + code + R"(","message":")" + message + R"(","details":null})";
}

QString toastText(QWidget *context)
{
    core::AppToastWidget *toast = core::AppToast::current(context);
    return toast ? toast->message() : QString();
}

// Collects what the page says through the error display helper (the cold wallets speak that way).
class Presenter : public core::IErrorPresenter
{
public:
    QStringList errors;
    void showError(QString text, int) override { errors.append(text); }
    void showSuccess(QString, int) override {}
};

} // namespace

class AdminFormRefusalsTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    std::unique_ptr<QWidget> m_page;
    Presenter m_presenter;

    FormDialog *shownForm() const
    {
        for (FormDialog *dialog : m_page->findChildren<FormDialog *>()) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }
    int sent(const QByteArray &path) const
    {
        int count = 0;
        for (const auto &request : m_h.server.requests())
            count += request.method == "POST" && request.path == path ? 1 : 0;
        return count;
    }
    void click(const QString &name)
    {
        QWidget *button = nullptr;
        QTRY_VERIFY((button = m_page->findChild<QWidget *>(name)));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    static void choose(FormDialog *form, const QString &key, const QVariant &value)
    {
        QComboBox *box = form->dropdown(key);
        QVERIFY(box);
        const int at = box->findData(value);
        QVERIFY(at >= 0);
        box->setCurrentIndex(at);
        Q_EMIT box->activated(at);
    }
    void show(QWidget *page)
    {
        m_page.reset(page);
        page->resize(1280, 800);
        page->show();
    }

    // Opens the form on its page and fills it; gives the values typed by field.
    QMap<QString, QString> openAndFill(const QString &form)
    {
        QMap<QString, QString> typed;
        if (form.startsWith(u"user"_qs)) {
            show(new UserManagementPage({m_h.locator().get<api::AdminMembersApi>(), m_h.locator().get<api::AuthApi>()},
                                        {}, nullptr, std::make_shared<AdminPageState>()));
            const bool editing = form == u"user edit"_qs;
            click(editing ? u"member_edit_7"_qs : u"memberCreateButton"_qs);
            FormDialog *dialog = nullptr;
            if (!QTest::qWaitFor([&] { return (dialog = shownForm()) != nullptr; }))
                return typed;
            typed = {{u"username"_qs, u"seller5"_qs}, {u"email"_qs, u"five@example.com"_qs}, {u"phone"_qs, u"0955"_qs}};
            if (!editing) {
                typed.insert(u"password"_qs, u"secret-5"_qs);
                choose(dialog, u"role"_qs, u"USER"_qs);
            }
        } else if (form.startsWith(u"store"_qs)) {
            show(new StoreManagementPage({m_h.locator().get<api::AdminStoresApi>()}, nullptr,
                                         std::make_shared<AdminPageState>(),
                                         [] { return QDateTime(QDate(2026, 2, 1), QTime(9, 0)); }));
            const bool editing = form == u"store edit"_qs;
            click(editing ? u"storeEdit_3"_qs : u"storeCreateButton"_qs);
            FormDialog *dialog = nullptr;
            if (!QTest::qWaitFor([&] { return (dialog = shownForm()) != nullptr; }))
                return typed;
            typed = {{u"name"_qs, u"Durian"_qs},         {u"description"_qs, u"Spiky"_qs},
                     {u"address"_qs, u"No. 2 Road"_qs},  {u"phone"_qs, u"0933"_qs},
                     {u"email"_qs, u"d@example.com"_qs}, {u"businessHours"_qs, u"10-20"_qs}};
            if (!editing)
                typed.insert(u"ownerUserId"_qs, u"12"_qs);
        } else {
            show(new AdminColdWalletPage(m_h.locator().get<api::ColdWalletApi>(), nullptr,
                                         std::make_shared<AdminPageState>()));
            click(u"coldWalletCreate"_qs);
            FormDialog *dialog = nullptr;
            if (!QTest::qWaitFor([&] { return (dialog = shownForm()) != nullptr; }))
                return typed;
            choose(dialog, u"protocolEnum"_qs, u"TRC20"_qs);
            typed = {{u"address"_qs, u"TQn9Y2khEsLJW1ChVWFMSMeRDow5KcbLSE"_qs}};
        }
        FormDialog *dialog = shownForm();
        for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
            core::AppTextField *field = dialog->textField(it.key());
            if (!field)
                return {};
            field->setText(it.value());
        }
        return typed;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        core::ErrorDisplayHelper::setPresenter(&m_presenter);
    }
    void init()
    {
        QVERIFY(m_h.start());
        m_presenter.errors.clear();
        core::ErrorDisplayHelper::clearRecentMessages();
        m_h.server.onJson(
            "POST", "/admin/members/search",
            R"({"content":[{"id":7,"username":"seller4","email":"seller4@example.com","role":"USER",)"
            R"("status":"ACTIVE","createdAt":"2026-01-02T08:00:00Z","updatedAt":"2026-01-02T08:00:00Z"}],)"
            R"("totalElements":1})");
        m_h.server.onJson("POST", "/admin/stores/search",
                          R"({"content":[{"id":3,"name":"cherry","description":"Fresh","address":"No. 1 Road",)"
                          R"("phone":"0912","email":"shop@example.com","isActive":true}],"totalElements":1})");
        m_h.server.onJson("GET", "/cold-wallet", R"({"success":true,"data":{"content":[],"totalElements":0}})");
        m_h.server.clearRequests();
    }
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget))
                widget->close();
        }
        m_page.reset();
        m_h.stop();
    }
    void cleanupTestCase() { core::ErrorDisplayHelper::setPresenter(nullptr); }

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
        QTest::newRow("edited user, server down")
            << u"user edit"_qs << QByteArray("/admin/members/7/update") << 500 << QByteArray("INTERNAL")
            << QByteArray("Try later") << QString() << u"更新用戶失敗: "_qs;
        QTest::newRow("new store, unknown member")
            << u"store create"_qs << QByteArray("/admin/stores") << 404 << QByteArray("NOT_FOUND")
            << QByteArray("User 12 does not exist") << u"ownerUserId"_qs << u"新增商店失敗: "_qs;
        QTest::newRow("new store, member has one")
            << u"store create"_qs << QByteArray("/admin/stores") << 409 << QByteArray("CONFLICT")
            << QByteArray("User 12 already has a store") << u"ownerUserId"_qs << u"新增商店失敗: "_qs;
        QTest::newRow("edited store, refused")
            << u"store edit"_qs << QByteArray("/admin/stores/3/update") << 400 << QByteArray("BAD_REQUEST")
            << QByteArray("The store needs a name") << QString() << u"更新商店失敗: "_qs;
        // The cold wallets say it in their own message, before the reason.
        const auto &l = l10n::catalogue();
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
        m_h.server.onJson("POST", path, refusalBody(code, message), status);
        const QMap<QString, QString> typed = openAndFill(form);
        QVERIFY(!typed.isEmpty());
        FormDialog *dialog = shownForm();
        QVERIFY(dialog);
        dialog->save();
        QTRY_COMPARE(sent(path), 1);
        QTRY_VERIFY(!dialog->isBusy());
        QCoreApplication::processEvents();

        // Still open, with every value as it was typed.
        QVERIFY(shownForm() == dialog);
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            QCOMPARE(dialog->textField(it.key())->text(), it.value());
        // The reason at the field it concerns, and no other field marked.
        for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
            const std::optional<QString> error = dialog->textField(it.key())->errorText();
            if (it.key() == field) {
                QVERIFY2(error && error->contains(QString::fromUtf8(message)), qPrintable(error.value_or(u"none"_qs)));
            } else {
                QVERIFY2(!error, qPrintable(it.key() + u": "_qs + error.value_or(QString())));
            }
        }
        // The refusal is said in the page's words.
        const QString said = form == u"cold wallet"_qs ? m_presenter.errors.value(0) : toastText(dialog);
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
        m_h.server.onJson("POST", path, accepted);
        dialog->save();
        QTRY_COMPARE(sent(path), 2);
        QTRY_VERIFY(!shownForm());
    }
};

QTEST_MAIN(AdminFormRefusalsTest)
#include "tst_admin_form_refusals.moc"
