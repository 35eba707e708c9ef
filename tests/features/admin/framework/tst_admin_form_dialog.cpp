// The admin form dialog and the shared admin dialogs with real widgets offscreen: grouping, icons and limits,
// validation on Save, the busy overlay, the three submit outcomes, the shipping companies, and the confirm,
// reason and choice dialogs with a caller's slow action.
#include "admin_test_support.h"

#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_form_dialog.h"
#include "features/admin/framework/admin_number_text.h"

#include "core/async/completer.h"
#include "core/async/detached_task.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"

#include "porlu/api/api_exception.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

#include <stdexcept>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::test::AdminHarness;

namespace {

// The ways a held submit can end: success returns normally, failure throws the server's refusal,
// and stayOpen throws FormStayOpen, which keeps the form open without a message.
enum class SubmitEnd {
    success,
    failure,
    stayOpen,
};

// A submit action the test ends: it records the values it was given and waits for the test's word.
struct HeldSubmit {
    int calls = 0;
    // Empty until the submit is called, so reading it is allowed only after calls has reached 1.
    std::optional<FormStateData> received;
    core::Completer<SubmitEnd> end;
};

// Both parameters are taken by value because the coroutine outlives the call: they live in its
// frame, so the record stays valid even when the dialog or the test function has gone before the
// end is given.
QCoro::Task<> runHeldSubmit(std::shared_ptr<HeldSubmit> held, FormStateData data)
{
    // Counted and recorded before the wait, so a test can see the call while the form is still
    // busy.
    ++held->calls;
    held->received = data;
    const SubmitEnd end = co_await held->end.value();
    if (end == SubmitEnd::failure)
        // The server's refusal, as the REST client raises it; its words are what the toast shows.
        throw porlu::api::ApiException(503, QStringLiteral(R"({"code":"UNAVAILABLE","details":"stock service down"})"));
    // Not an error for the user: the form goes back to editing and shows no toast, as
    // submitOutcomes() checks.
    if (end == SubmitEnd::stayOpen)
        throw FormStayOpen();
}

// The lambda is a plain function that hands its capture to runHeldSubmit() as an argument. Were
// the lambda itself the coroutine, it would reach the capture through the lambda object, which may
// be gone while the coroutine is suspended.
FormSubmit heldAction(const std::shared_ptr<HeldSubmit> &held)
{
    return [held](FormStateData data) { return runHeldSubmit(held, std::move(data)); };
}

// Where the await helpers leave a dialog's result. An empty reason or choice can mean "dismissed"
// as well as "not ended yet", so done has to be read first.
struct Closed {
    bool done = false;
    std::optional<bool> confirmed;
    std::optional<QString> reason;
    std::optional<QVariant> choice;
};

// Runs detached while the test goes on driving the dialog. The shared pointer keeps the result
// alive if a failed check makes the test function return early.
QCoro::Task<> awaitForm(FormDialogSettings settings, std::shared_ptr<Closed> closed)
{
    co_await showFormDialog(std::move(settings));
    closed->done = true;
}

// The answer is stored before done is set, so a test that has waited for done finds the result in
// place. awaitReason() and awaitChoice() keep the same order.
QCoro::Task<> awaitConfirm(AdminConfirmSettings settings, std::shared_ptr<Closed> closed)
{
    closed->confirmed = co_await showAdminConfirmDialog(std::move(settings));
    closed->done = true;
}

// The result stays empty for a dismissed dialog, while a confirmed empty reason is a present but
// empty text.
QCoro::Task<> awaitReason(AdminReasonSettings settings, std::shared_ptr<Closed> closed)
{
    closed->reason = co_await showAdminReasonDialog(std::move(settings));
    closed->done = true;
}

// The result is the value of the chosen entry, not its label.
QCoro::Task<> awaitChoice(AdminChoiceSettings settings, std::shared_ptr<Closed> closed)
{
    closed->choice = co_await showAdminChoiceDialog(std::move(settings));
    closed->done = true;
}

// A caller's action that waits for the test's answer.
struct HeldAnswer {
    // Shows whether the dialog let a second confirm through while the first was still waiting.
    int calls = 0;
    QVariant given;
    core::Completer<bool> answer;
};

// Serves the reason and the choice dialog alike, since a QVariant holds the text of the one and
// the value of the other. The answer true lets the dialog close, false keeps it open.
QCoro::Task<bool> runHeldAnswer(std::shared_ptr<HeldAnswer> held, QVariant given)
{
    ++held->calls;
    held->given = std::move(given);
    co_return co_await held->answer.value();
}

// Waits until a dialog of type D stands visible somewhere below context. It returns null when that
// does not happen in time, also for a dialog that exists but stays hidden, so callers check the
// pointer before use. The first match is taken, which is why dialogs of earlier tests must not
// linger on the window.
template<class D>
D *openDialog(QWidget *context)
{
    D *dialog = nullptr;
    if (!porlu::test::waitFor([&] { return (dialog = context->findChild<D *>()) && dialog->isVisible(); }))
        return nullptr;
    return dialog;
}

// Trims for the check only: "  " is refused, while " Tea" passes and keeps its blank. An empty
// result means valid.
std::optional<QString> requireText(const QVariant &value)
{
    return value.toString().trimmed().isEmpty() ? std::optional<QString>(u"Enter a title"_qs) : std::nullopt;
}

// The key serves as the label too, and type and validator keep their defaults, so the result is a
// plain text field.
FormFieldConfig textField(const QString &key, std::optional<QString> group = std::nullopt)
{
    return FormFieldConfig{.key = key, .label = key, .groupTitle = std::move(group)};
}

} // namespace

// The tests share one window and follow one pattern: start an await helper detached, fetch the
// dialog with openDialog(), drive its widgets, then wait for done. A test may leave its dialog
// open, since cleanup() deletes what is left.
class AdminFormDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Button texts and messages are compared as English words below, so the language is fixed
        // first.
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        m_window.resize(1280, 800);
        m_window.show();
        // Positions and visibility are checked later, so the window must really be on screen
        // before the first dialog opens.
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }
    void cleanup()
    {
        // The theme is shared by the whole program; without this step the dark rows of
        // rendersTheForm() would colour the tests after them.
        AdminHarness::useTheme(false);
        // Some tests end with their dialog open, such as the refused rows of the number check.
        // Deleting it here keeps openDialog() from finding it in the next test.
        for (QDialog *dialog : m_window.findChildren<QDialog *>())
            delete dialog;
        // Dialog sizes are derived from the window, so the tests that narrow it must not pass that
        // on.
        m_window.resize(1280, 800);
    }

    void groupsFollowTheirFirstFields()
    {
        auto closed = std::make_shared<Closed>();
        core::startDetached(awaitForm({.context = &m_window,
                                       .title = u"Edit"_qs,
                                       .fields = {textField(u"a"_qs, u"g1"_qs), textField(u"b"_qs),
                                                  textField(u"c"_qs, u"g1"_qs), textField(u"d"_qs, u"g2"_qs)}},
                                      closed),
                            u"test form"_qs);
        FormDialog *dialog = openDialog<FormDialog>(&m_window);
        QVERIFY(dialog);
        // c belongs to g1 and is drawn up behind a, ahead of b, although b was given earlier. b
        // has no group and so no heading; an entry with # stands for a group's header.
        QCOMPARE(dialog->displayOrder(), (QStringList{u"#g1"_qs, u"a"_qs, u"c"_qs, u"b"_qs, u"#g2"_qs, u"d"_qs}));
        QCOMPARE(dialog->findChildren<QWidget *>(u"formGroupHeader"_qs).size(), 2);
        QCOMPARE(dialog->findChildren<QWidget *>(u"formGroupDivider"_qs).size(), 2);
        // The fields and their headers stand in that order, top to bottom.
        const auto top = [dialog](QWidget *widget) { return widget->mapTo(dialog, QPoint()).y(); };
        // Index 0 is taken as the header of g1 and index 1 as that of g2; the position checks
        // below would fail if they were swapped.
        const QList<QWidget *> headers = dialog->findChildren<QWidget *>(u"formGroupHeader"_qs);
        QVERIFY(top(headers[0]) < top(dialog->fieldView(u"a"_qs)));
        QVERIFY(top(dialog->fieldView(u"a"_qs)) < top(dialog->fieldView(u"c"_qs)));
        QVERIFY(top(dialog->fieldView(u"c"_qs)) < top(dialog->fieldView(u"b"_qs)));
        QVERIFY(top(dialog->fieldView(u"b"_qs)) < top(headers[1]));
        QVERIFY(top(headers[1]) < top(dialog->fieldView(u"d"_qs)));
        // 600 wide on a wide window, 70 % of its height high.
        QCOMPARE(dialog->content()->width(), 600);
        // 800 high, and 70 % of that is 560.
        QCOMPARE(dialog->content()->height(), 560);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // Cancel must not just hide the dialog but also end the caller's await.
        QTRY_VERIFY(closed->done);
    }

    void groupIcons_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::newRow("基本資訊") << u"基本資訊"_qs << u"info_outline"_qs;
        QTest::newRow("basic info") << u"Basic Info"_qs << u"info_outline"_qs;
        QTest::newRow("運送相關") << u"運送相關"_qs << u"local_shipping"_qs;
        QTest::newRow("shipping") << u"Shipping"_qs << u"local_shipping"_qs;
        // The known word is found inside a longer title, not only when it is the whole title.
        QTest::newRow("location") << u"Store Location"_qs << u"location_on"_qs;
        // Shares its last two characters with the first row's title but must get another icon, so
        // those characters alone may not decide.
        QTest::newRow("sku") << u"SKU資訊"_qs << u"inventory"_qs;
        // A title without a known word falls back to the general icon.
        QTest::newRow("other") << u"Pricing"_qs << u"category"_qs;
    }
    void groupIcons()
    {
        QFETCH(QString, title);
        QFETCH(QString, icon);
        QCOMPARE(FormDialog::groupIcon(title), icon);
        // The name alone proves little: it must also be one the icon kit can draw.
        QVERIFY(core::kitIconExists(icon));
    }

    void fieldIconsAndLimitsByKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("limit"); // 0: none
        QTest::newRow("title") << u"title"_qs << u"title"_qs << 100;
        QTest::newRow("description") << u"description"_qs << u"description"_qs << 1000;
        QTest::newRow("brand") << u"brand"_qs << u"branding_watermark"_qs << 50;
        // Same icon as description but half its limit, so icon and limit are looked up apart from
        // each other.
        QTest::newRow("shippingDescription") << u"shippingDescription"_qs << u"description"_qs << 500;
        QTest::newRow("skus") << u"skus"_qs << u"inventory"_qs << 1000;
        QTest::newRow("price") << u"price"_qs << u"attach_money"_qs << 0;
        // This key and the next contain "Shipping" and still get icons of their own, not the one
        // the shipping group uses.
        QTest::newRow("dailyShippingDeadline") << u"dailyShippingDeadline"_qs << u"access_time"_qs << 0;
        QTest::newRow("freeShippingThreshold") << u"freeShippingThreshold"_qs << u"free_breakfast"_qs << 0;
        QTest::newRow("latitude") << u"latitude"_qs << u"location_on"_qs << 0;
        // An unknown key gets the edit icon and no limit.
        QTest::newRow("other") << u"nickname"_qs << u"edit"_qs << 0;
    }
    void fieldIconsAndLimitsByKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, icon);
        QFETCH(int, limit);
        QCOMPARE(FormDialog::fieldIcon(key), icon);
        QVERIFY(core::kitIconExists(icon));
        // A key without a limit gives an empty optional, which value_or() turns into the 0 of the
        // data rows.
        QCOMPARE(FormDialog::lengthLimit(key).value_or(0), limit);

        // The lookups above need no dialog. From here the same key goes through a real form, to
        // show that the field uses what the lookups say.
        auto closed = std::make_shared<Closed>();
        core::startDetached(awaitForm({.context = &m_window, .title = u"Edit"_qs, .fields = {textField(key)}}, closed),
                            u"test form"_qs);
        FormDialog *dialog = openDialog<FormDialog>(&m_window);
        QVERIFY(dialog);
        core::AppTextField *field = dialog->textField(key);
        QVERIFY(field);
        auto *shown = field->findChild<core::IconLabel *>();
        QVERIFY(shown);
        QCOMPARE(shown->iconName(), icon);
        // The counter is there exactly for fields with a limit.
        QCOMPARE(bool(field->counter()), limit > 0);
        // Typing past the limit stops at it.
        const QString longText(1200, u'x');
        // Of the keys tested, description alone gets an editor of several lines; the others have a
        // line edit and no text editor.
        if (field->textEdit()) {
            QCOMPARE(key, u"description"_qs);
            field->textEdit()->setFocus();
            // Inserted in one go rather than key by key: 1200 characters meet the limit of 1000,
            // so the cut must work for pasted text as well.
            field->textEdit()->insertPlainText(longText);
            QCOMPARE(field->text().size(), limit);
            // Four lines of the editor's own font plus 8 pixels, computed from the font so that
            // the check holds with any font installed.
            QCOMPARE(field->textEdit()->height(), QFontMetrics(field->textEdit()->font()).lineSpacing() * 4 + 8);
        } else {
            // Five keys more than the limit: for title 105 are typed and 100 stay. Without a limit
            // 120 are typed and all 120 stay.
            QTest::keyClicks(field->lineEdit(), longText.left(limit > 0 ? limit + 5 : 120));
            QCOMPARE(field->text().size(), limit > 0 ? limit : 120);
        }
        // The form's data follows the field while typing, without a press on Save.
        QCOMPARE(dialog->data().get(key), field->text());
    }

    void validationRunsOnSaveOnly()
    {
        auto held = std::make_shared<HeldSubmit>();
        auto closed = std::make_shared<Closed>();
        QList<FormFieldConfig> fields = {
            {.key = u"title"_qs, .label = u"Title"_qs, .validator = requireText, .isRequired = true},
            // Required without a validator: marked, never checked.
            {.key = u"brand"_qs, .label = u"Brand"_qs, .isRequired = true},
        };
        core::startDetached(
            awaitForm({.context = &m_window, .title = u"Edit"_qs, .fields = fields, .onSubmit = heldAction(held)},
                      closed),
            u"test form"_qs);
        FormDialog *dialog = openDialog<FormDialog>(&m_window);
        QVERIFY(dialog);
        core::AppTextField *brand = dialog->textField(u"brand"_qs);
        // The star is part of the label text and also an icon of its own; both come from
        // isRequired, not from a validator.
        QCOMPARE(brand->findChild<QLabel *>(u"appTextFieldLabel"_qs)->text(), u"Brand *"_qs);
        QVERIFY(brand->findChild<core::IconLabel *>(u"formRequiredStar"_qs));
        // Nothing is checked while typing.
        QTest::keyClicks(dialog->textField(u"title"_qs)->lineEdit(), u" "_qs);
        QVERIFY(!dialog->textField(u"title"_qs)->errorText());

        // The validator runs before the submit: one invalid field keeps the action from being
        // called, marks the field, shows a toast and leaves the form open and not busy.
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QCOMPARE(held->calls, 0);
        QCOMPARE(dialog->textField(u"title"_qs)->errorText(), std::optional<QString>(u"Enter a title"_qs));
        core::AppToastWidget *toast = core::AppToast::current(dialog);
        QVERIFY(toast);
        QCOMPARE(toast->message(), u"Please check form errors"_qs);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isBusy());

        // Typed behind the blank that is still there, so the field now holds " Tea". The validator
        // accepts it and the submit receives it untrimmed.
        QTest::keyClicks(dialog->textField(u"title"_qs)->lineEdit(), u"Tea"_qs);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(held->calls, 1);
        QCOMPARE(held->received->get(u"title"_qs), u" Tea"_qs);
        // An untouched field and a key the form does not have both read as an empty text, so get()
        // alone cannot tell them apart.
        QCOMPARE(held->received->get(u"brand"_qs), QString());
        QCOMPARE(held->received->get(u"missing"_qs), QString());
        held->end.complete(SubmitEnd::success);
        QTRY_VERIFY(closed->done);
    }

    // The form hands over the text as typed; a page's number check goes through the shared reader.
    void numberFieldCheckedByTheSharedReader_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("NaN") << u"NaN"_qs << false;
        QTest::newRow("Infinity") << u"Infinity"_qs << false;
        QTest::newRow("exponent") << u"1e3"_qs << false;
        QTest::newRow("blank") << u"  "_qs << false;
        // The blank in front is tolerated by the check and still handed over, as the comparison
        // with typed shows.
        QTest::newRow("decimal") << u" 12.50"_qs << true;
    }
    void numberFieldCheckedByTheSharedReader()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        auto held = std::make_shared<HeldSubmit>();
        auto closed = std::make_shared<Closed>();
        // Turns the reader's empty result into the field's error text. It captures nothing, so the
        // form can keep it as long as it likes.
        const auto price = [](const QVariant &value) -> std::optional<QString> {
            if (!readAdminDecimal(value.toString()))
                return u"請輸入有效的價格"_qs;
            return std::nullopt;
        };
        core::startDetached(
            awaitForm({.context = &m_window,
                       .title = u"Edit"_qs,
                       .fields = {{.key = u"price"_qs, .label = u"Price"_qs, .validator = price, .isRequired = true}},
                       .onSubmit = heldAction(held)},
                      closed),
            u"test form"_qs);
        FormDialog *dialog = openDialog<FormDialog>(&m_window);
        QVERIFY(dialog);
        QTest::keyClicks(dialog->textField(u"price"_qs)->lineEdit(), typed);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        if (!accepted) {
            QCOMPARE(held->calls, 0);
            QCOMPARE(dialog->textField(u"price"_qs)->errorText(), std::optional<QString>(u"請輸入有效的價格"_qs));
            // The refused rows end here with the form still open; cleanup() removes it, which also
            // ends the detached await.
            return;
        }
        QTRY_COMPARE(held->calls, 1);
        QCOMPARE(held->received->get(u"price"_qs), typed);
        held->end.complete(SubmitEnd::success);
        QTRY_VERIFY(closed->done);
    }

    void busyOverlaySwallowsInput()
    {
        auto held = std::make_shared<HeldSubmit>();
        auto closed = std::make_shared<Closed>();
        core::startDetached(awaitForm({.context = &m_window,
                                       .title = u"Edit"_qs,
                                       .fields = {textField(u"title"_qs)},
                                       .initialValues = {{u"title"_qs, u"Green tea"_qs}},
                                       .onSubmit = heldAction(held)},
                                      closed),
                            u"test form"_qs);
        FormDialog *dialog = openDialog<FormDialog>(&m_window);
        QVERIFY(dialog);
        QLineEdit *title = dialog->textField(u"title"_qs)->lineEdit();
        // The initial value is in place before any input, which gives the later checks a known
        // text to compare with.
        QCOMPARE(title->text(), u"Green tea"_qs);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        // Once the action has been called it hangs on held->end, so the form stays busy for as
        // long as the checks below need.
        QTRY_COMPARE(held->calls, 1);
        QVERIFY(dialog->isBusy());
        QVERIFY(dialog->busyOverlay()->isVisible());
        // The overlay must cover the whole content: a strip left free would still take clicks.
        QCOMPARE(dialog->busyOverlay()->geometry(), dialog->content()->rect());
        QVERIFY(!dialog->saveButton()->isEnabled());
        QVERIFY(!dialog->cancelButton()->isEnabled());
        QCOMPARE(dialog->busyOverlay()->findChild<QLabel *>(u"formBusyText"_qs)->text(), u"Processing..."_qs);
        // A press on the field lands on the overlay; typing changes nothing; Escape does not close.
        const QPoint onTitle = title->mapTo(dialog->content(), title->rect().center());
        QCOMPARE(dialog->content()->childAt(onTitle), dialog->busyOverlay());
        QTest::mouseClick(dialog->busyOverlay(), Qt::LeftButton, {}, onTitle);
        // Keys go to whatever holds the focus, as a user's would, and to the dialog if nothing
        // does. If the field had kept the focus, its text would change here.
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, u"xyz"_qs);
        QCOMPARE(title->text(), u"Green tea"_qs);
        // Closing now would leave the submit running without a form to report to.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());

        held->end.complete(SubmitEnd::success);
        QTRY_VERIFY(closed->done);
        // A finished form is deleted, not just hidden. Its deletion may come a little after the
        // await has ended, hence the second wait.
        QTRY_VERIFY(!m_window.findChild<FormDialog *>());
    }

    void submitOutcomes_data()
    {
        // Carried as int, which the test data can hold without registering the local enum as a
        // meta type; it is cast back where it is used.
        QTest::addColumn<int>("end");
        QTest::newRow("failure") << int(SubmitEnd::failure);
        QTest::newRow("stay open") << int(SubmitEnd::stayOpen);
    }
    void submitOutcomes()
    {
        QFETCH(int, end);
        auto held = std::make_shared<HeldSubmit>();
        auto closed = std::make_shared<Closed>();
        core::startDetached(awaitForm({.context = &m_window,
                                       .title = u"Edit"_qs,
                                       .fields = {textField(u"title"_qs),
                                                  {.key = u"status"_qs,
                                                   .label = u"Status"_qs,
                                                   .type = FieldType::dropdown,
                                                   .items = {{u"ON"_qs, u"上架"_qs}, {u"OFF"_qs, u"下架"_qs}}}},
                                       .initialValues = {{u"title"_qs, u"Oolong"_qs}, {u"status"_qs, u"OFF"_qs}},
                                       .onSubmit = heldAction(held)},
                                      closed),
                            u"test form"_qs);
        FormDialog *dialog = openDialog<FormDialog>(&m_window);
        QVERIFY(dialog);
        // The drop-down shows the label of the entry whose value is OFF.
        QCOMPARE(dialog->dropdown(u"status"_qs)->currentText(), u"下架"_qs);
        // Appended to the initial text, so the field holds "Oolong tea", an edit that could be
        // lost if the form were rebuilt after the failure.
        QTest::keyClicks(dialog->textField(u"title"_qs)->lineEdit(), u" tea"_qs);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(held->calls, 1);
        // The submit receives the value OFF, not the label on screen.
        QCOMPARE(held->received->getDropdown<QString>(u"status"_qs), std::optional<QString>(u"OFF"_qs));
        held->end.complete(SubmitEnd(end));
        // The end travels through the event loop before the form is editable again, so the state
        // is waited for rather than read at once.
        QTRY_VERIFY(!dialog->isBusy());
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->saveButton()->isEnabled());
        QVERIFY(dialog->cancelButton()->isEnabled());
        QVERIFY(!dialog->busyOverlay()->isVisible());
        // Both the typed text and the selection survive, so the user can correct the form and
        // press Save again.
        QCOMPARE(dialog->textField(u"title"_qs)->text(), u"Oolong tea"_qs);
        QCOMPARE(dialog->dropdown(u"status"_qs)->currentText(), u"下架"_qs);
        core::AppToastWidget *toast = core::AppToast::current(dialog);
        // A refusal is told in the words found under "details" in the server's answer, behind the
        // fixed beginning. Staying open is the action's own wish and shows nothing.
        if (SubmitEnd(end) == SubmitEnd::failure) {
            QVERIFY(toast);
            QCOMPARE(toast->message(), u"Operation failed: stock service down"_qs);
            QCOMPARE(toast->iconName(), u"error_outline"_qs);
            QVERIFY(toast->findChild<QPushButton *>());
            QCOMPARE(toast->findChild<QPushButton *>()->text(), u"Close"_qs);
        } else {
            QVERIFY(!toast);
        }
        // Neither outcome ends the caller's await; it takes the press on Cancel below.
        QVERIFY(!closed->done);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(closed->done);
    }

    void submitEndingAfterThePageWentChangesNothing()
    {
        auto held = std::make_shared<HeldSubmit>();
        auto closed = std::make_shared<Closed>();
        // A page of its own inside the window, so that it can be deleted with the dialog while the
        // window lives on.
        auto *page = new QWidget(&m_window);
        page->show();
        core::startDetached(awaitForm({.context = page,
                                       .title = u"Edit"_qs,
                                       .fields = {textField(u"title"_qs)},
                                       .onSubmit = heldAction(held)},
                                      closed),
                            u"test form"_qs);
        FormDialog *dialog = openDialog<FormDialog>(page);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(held->calls, 1);
        // Deletes the dialog too, as a child of the page, while the submit is still suspended. The
        // record survives because the coroutine and the test share it.
        delete page;
        // The caller's await must end with the dialog, or its coroutine would hang for good.
        QTRY_VERIFY(closed->done);
        // The failure arrives after the form has gone: the code that resumes may not touch the
        // dialog, nor put its toast on the window instead.
        held->end.complete(SubmitEnd::failure);
        // Runs the event loop once, so that anything queued by the late failure happens before the
        // check.
        QTest::qWait(0);
        QVERIFY(!core::AppToast::current(&m_window));
    }

    void readOnlyAndHiddenCharacters()
    {
        auto closed = std::make_shared<Closed>();
        core::startDetached(
            awaitForm({.context = &m_window,
                       .title = u"Edit"_qs,
                       .fields = {{.key = u"shippingFee"_qs, .label = u"Fee"_qs, .readOnly = true},
                                  {.key = u"password"_qs, .label = u"Password"_qs, .obscureText = true},
                                  {.key = u"category"_qs, .label = u"Category"_qs, .type = FieldType::dropdown}},
                       .initialValues = {{u"shippingFee"_qs, u"60"_qs}, {u"password"_qs, 42}}},
                      closed),
            u"test form"_qs);
        FormDialog *dialog = openDialog<FormDialog>(&m_window);
        QVERIFY(dialog);
        QLineEdit *fee = dialog->textField(u"shippingFee"_qs)->lineEdit();
        QCOMPARE(fee->text(), u"60"_qs);
        QVERIFY(fee->isReadOnly());
        // The key press reaches the field and is ignored; the form's data keeps 60 as well.
        QTest::keyClicks(fee, u"5"_qs);
        QCOMPARE(dialog->data().get(u"shippingFee"_qs), u"60"_qs);
        QLineEdit *password = dialog->textField(u"password"_qs)->lineEdit();
        // The echo mode hides the characters on screen; the data still gives the plain text, as
        // checked below.
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        // A number where a text belongs is not taken.
        QCOMPARE(password->text(), QString());
        QTest::keyClicks(password, u"s3cret"_qs);
        QCOMPARE(dialog->data().get(u"password"_qs), u"s3cret"_qs);
        // A drop-down without an initial value shows nothing and gives none.
        QCOMPARE(dialog->dropdown(u"category"_qs)->currentIndex(), -1);
        QCOMPARE(dialog->dropdown(u"category"_qs)->count(), 0);
        QCOMPARE(dialog->data().getDropdown<QString>(u"category"_qs), std::nullopt);
    }

    void shippingCompanies()
    {
        auto held = std::make_shared<HeldSubmit>();
        auto closed = std::make_shared<Closed>();
        // Held by the test as well as by the form, which makes it possible to see from outside
        // what the form does with it.
        const FormTextControllerPtr callersFee = std::make_shared<FormTextController>(u"120"_qs);
        core::startDetached(
            awaitForm({.context = &m_window,
                       .title = u"Edit"_qs,
                       .fields = {{.key = u"ship"_qs, .label = u"Shipping"_qs, .type = FieldType::shippingCompanies}},
                       .initialValues = {{u"ship_controllers"_qs,
                                          QVariant::fromValue(FormControllerMap{{u"HOME_DELIVERY"_qs, callersFee}})}},
                       .onSubmit = heldAction(held)},
                      closed),
            u"test form"_qs);
        FormDialog *dialog = openDialog<FormDialog>(&m_window);
        QVERIFY(dialog);
        // The order matters too: a string list compares entry by entry, so this fixes the sequence
        // of the five companies.
        QCOMPARE(formShippingCompanyKeys(), (QStringList{u"HOME_DELIVERY"_qs, u"SEVEN_ELEVEN"_qs, u"FAMILY_MART"_qs,
                                                         u"HILIFE"_qs, u"OK_MART"_qs}));
        // Every company starts unticked with its fee locked, even HOME_DELIVERY, whose controller
        // already carries a fee.
        for (const QString &company : formShippingCompanyKeys()) {
            QVERIFY2(!dialog->companyCheckBox(u"ship"_qs, company)->isChecked(), qPrintable(company));
            QVERIFY(!dialog->companyFeeEdit(u"ship"_qs, company)->isEnabled());
        }
        QCOMPARE(dialog->companyFeeEdit(u"ship"_qs, u"SEVEN_ELEVEN"_qs)->text(), QString());
        // 60 is a hint in the empty field, not a value: the text compared just before is empty.
        QCOMPARE(dialog->companyFeeEdit(u"ship"_qs, u"SEVEN_ELEVEN"_qs)->placeholderText(), u"60"_qs);
        QCOMPARE(dialog->companyFeeEdit(u"ship"_qs, u"HOME_DELIVERY"_qs)->text(), u"120"_qs);

        QCheckBox *seven = dialog->companyCheckBox(u"ship"_qs, u"SEVEN_ELEVEN"_qs);
        QLineEdit *sevenFee = dialog->companyFeeEdit(u"ship"_qs, u"SEVEN_ELEVEN"_qs);
        QTest::mouseClick(seven, Qt::LeftButton, {}, QPoint(seven->width() / 2, seven->height() / 2));
        QVERIFY(seven->isChecked());
        // Ticking a company unlocks its fee; the edit would not accept the keys typed next without
        // it.
        QVERIFY(sevenFee->isEnabled());
        QTest::keyClicks(sevenFee, u"65"_qs);
        // The data hands out the live controller behind the field, so the typed fee is there at
        // once, without Save.
        QCOMPARE(dialog->data().feeControllers(u"ship"_qs).value(u"SEVEN_ELEVEN"_qs)->text(), u"65"_qs);
        QCOMPARE(dialog->data().checkboxes(u"ship"_qs).value(u"SEVEN_ELEVEN"_qs), true);
        // Unticking empties the fee and locks the field again, so the 65 typed before cannot
        // travel with a company that is not offered.
        QTest::mouseClick(seven, Qt::LeftButton, {}, QPoint(seven->width() / 2, seven->height() / 2));
        QVERIFY(!seven->isChecked());
        QCOMPARE(sevenFee->text(), QString());
        QVERIFY(!sevenFee->isEnabled());
        QCOMPARE(dialog->data().feeControllers(u"ship"_qs).value(u"SEVEN_ELEVEN"_qs)->text(), QString());

        // The caller's own controller is the one the form edits, and stays the caller's after it closed.
        QCheckBox *home = dialog->companyCheckBox(u"ship"_qs, u"HOME_DELIVERY"_qs);
        // The fee edit is locked until its company is ticked, so this has to come before the keys
        // below.
        QTest::mouseClick(home, Qt::LeftButton, {}, QPoint(home->width() / 2, home->height() / 2));
        QLineEdit *homeFee = dialog->companyFeeEdit(u"ship"_qs, u"HOME_DELIVERY"_qs);
        // End places the cursor behind the last digit, so Backspace takes the 0 and 120 becomes
        // 12.
        QTest::keyClick(homeFee, Qt::Key_End);
        QTest::keyClick(homeFee, Qt::Key_Backspace);
        QCOMPARE(callersFee->text(), u"12"_qs);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(held->calls, 1);
        // The submitted map names all five companies, the unticked ones with false, so the
        // receiver need not treat a missing key as a case of its own.
        QCOMPARE(held->received->checkboxes(u"ship"_qs), (FormCheckboxMap{{u"HOME_DELIVERY"_qs, true},
                                                                          {u"SEVEN_ELEVEN"_qs, false},
                                                                          {u"FAMILY_MART"_qs, false},
                                                                          {u"HILIFE"_qs, false},
                                                                          {u"OK_MART"_qs, false}}));
        // Compares pointers: the submit gets the same controller object the caller passed in, not
        // a copy with the same text.
        QCOMPARE(held->received->feeControllers(u"ship"_qs).value(u"HOME_DELIVERY"_qs), callersFee);
        held->end.complete(SubmitEnd::success);
        QTRY_VERIFY(closed->done);
        QTRY_VERIFY(!m_window.findChild<FormDialog *>());
        // Read after the form has been deleted: closing it neither emptied the caller's controller
        // nor put the old 120 back.
        QCOMPARE(callersFee->text(), u"12"_qs);
    }

    void narrowWindowFormWidth()
    {
        m_window.resize(560, 700);
        auto closed = std::make_shared<Closed>();
        core::startDetached(
            awaitForm({.context = &m_window, .title = u"Edit"_qs, .fields = {textField(u"title"_qs)}}, closed),
            u"test form"_qs);
        FormDialog *dialog = openDialog<FormDialog>(&m_window);
        QVERIFY(dialog);
        // The window is narrower than the usual 600, so the form takes its width less 32: 560 - 32
        // = 528.
        QCOMPARE(dialog->content()->width(), 528);
        // The share of the height stays at 70 %: 700 gives 490.
        QCOMPARE(dialog->content()->height(), 490);
    }

    void dismissingAConfirmationIsNo_data()
    {
        // Numbers the way the dialog is left: 0 the Cancel button, 1 Escape, 2 the dialog closed
        // as by its window frame, 3 the Confirm button.
        QTest::addColumn<int>("how");
        QTest::newRow("cancel") << 0;
        QTest::newRow("escape") << 1;
        QTest::newRow("closed") << 2;
        QTest::newRow("confirmed") << 3;
    }
    void dismissingAConfirmationIsNo()
    {
        QFETCH(int, how);
        auto closed = std::make_shared<Closed>();
        core::startDetached(
            awaitConfirm({.context = &m_window, .title = u"Delete?"_qs, .message = u"刪除後無法復原"_qs}, closed),
            u"test confirm"_qs);
        auto *dialog = openDialog<AdminConfirmDialog>(&m_window);
        QVERIFY(dialog);
        // No button texts are given in the settings, so these are the defaults in the language set
        // at the start.
        QCOMPARE(dialog->confirmButton()->text(), u"Confirm"_qs);
        QCOMPARE(dialog->cancelButton()->text(), u"Cancel"_qs);
        if (how == 0)
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else if (how == 2)
            dialog->close();
        else
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(closed->done);
        // The optional must hold a value in all four rows: dismissing is a definite false, and way
        // 3 alone gives true.
        QCOMPARE(closed->confirmed, std::optional<bool>(how == 3));
    }

    void requiredReasonOfBlanksIsRefused_data()
    {
        QTest::addColumn<bool>("trimmed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trimmed") << true << u"late delivery"_qs;
        // With trimming off, the blanks and the line break belong to the reason and must come
        // through unchanged.
        QTest::newRow("as typed") << false << u"  late delivery \n"_qs;
    }
    void requiredReasonOfBlanksIsRefused()
    {
        QFETCH(bool, trimmed);
        QFETCH(QString, expected);
        auto held = std::make_shared<HeldAnswer>();
        auto closed = std::make_shared<Closed>();
        core::startDetached(
            awaitReason({.context = &m_window,
                         .title = u"Reject"_qs,
                         .label = u"Reason"_qs,
                         .required = true,
                         .trimmed = trimmed,
                         .requiredMessage = u"請輸入原因"_qs,
                         .onConfirm = [held](QString reason) { return runHeldAnswer(held, std::move(reason)); }},
                        closed),
            u"test reason"_qs);
        auto *dialog = openDialog<AdminReasonDialog>(&m_window);
        QVERIFY(dialog);
        // Nothing typed yet: no error for what the user has not done, only the disabled confirm button.
        QVERIFY(!dialog->confirmButton()->isEnabled());
        QVERIFY(!dialog->requiredLabel()->isVisible());
        QTest::keyClicks(dialog->editor(), u"   "_qs);
        // Adds to the blanks already typed; the text still has nothing but white space, so the
        // reason remains refused and the message now shows.
        QTest::keyClick(dialog->editor(), Qt::Key_Return);
        QVERIFY(!dialog->confirmButton()->isEnabled());
        QVERIFY(dialog->requiredLabel()->isVisible());
        // Goes round the disabled button on purpose: confirm() has to refuse blanks by itself,
        // since the button's state is not its only guard.
        dialog->confirm();
        QCOMPARE(held->calls, 0);
        // Replaces the blanks with a usable text, which must both enable the button and take the
        // message away.
        dialog->editor()->setPlainText(u"  late delivery \n"_qs);
        QVERIFY(dialog->confirmButton()->isEnabled());
        QVERIFY(!dialog->requiredLabel()->isVisible());
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // Compared without waiting: the caller's action starts within the click itself.
        QCOMPARE(held->calls, 1);
        QCOMPARE(held->given.toString(), expected);
        held->answer.complete(true);
        QTRY_VERIFY(closed->done);
        // The action and the caller of the dialog get the same text, trimmed or not according to
        // the setting.
        QCOMPARE(closed->reason, std::optional<QString>(expected));
    }

    void optionalReasonMayBeEmpty()
    {
        auto closed = std::make_shared<Closed>();
        core::startDetached(awaitReason({.context = &m_window, .title = u"Note"_qs, .required = false}, closed),
                            u"test reason"_qs);
        auto *dialog = openDialog<AdminReasonDialog>(&m_window);
        QVERIFY(dialog);
        QVERIFY(dialog->confirmButton()->isEnabled());
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(closed->done);
        // A confirmed empty reason is an empty text inside the optional. A dismissed dialog gives
        // an empty optional, so a caller can tell the two apart.
        QCOMPARE(closed->reason, std::optional<QString>(QString()));
    }

    void confirmStaysDisabledWhileTheCallersActionRuns_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("action succeeds") << true;
        QTest::newRow("action says stay") << false;
    }
    void confirmStaysDisabledWhileTheCallersActionRuns()
    {
        QFETCH(bool, answer);
        auto held = std::make_shared<HeldAnswer>();
        auto closed = std::make_shared<Closed>();
        core::startDetached(
            awaitChoice({.context = &m_window,
                         .title = u"Status"_qs,
                         .choices = {{u"OPEN"_qs, u"處理中"_qs}, {u"CLOSED"_qs, u"已結案"_qs}},
                         .onConfirm = [held](QVariant value) { return runHeldAnswer(held, std::move(value)); }},
                        closed),
            u"test choice"_qs);
        auto *dialog = openDialog<AdminChoiceDialog>(&m_window);
        QVERIFY(dialog);
        // Nothing ticked cannot be confirmed.
        QVERIFY(!dialog->confirmButton()->isEnabled());
        // Pressed 8 pixels from the left edge, near the indicator, and at half the button's
        // height.
        QTest::mouseClick(dialog->choiceButton(1), Qt::LeftButton, {},
                          QPoint(8, dialog->choiceButton(1)->height() / 2));
        QVERIFY(dialog->choiceButton(1)->isChecked());
        QVERIFY(dialog->confirmButton()->isEnabled());
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // The action has started and now waits for the test, so the following checks see the
        // dialog in the middle of it.
        QCOMPARE(held->calls, 1);
        QVERIFY(!dialog->confirmButton()->isEnabled());
        QVERIFY(!dialog->cancelButton()->isEnabled());
        // Three attempts to disturb the running action: a second click, a direct confirm() and
        // Escape. None may start it again or close the dialog.
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        dialog->confirm();
        QTest::keyClick(dialog, Qt::Key_Escape);
        QCOMPARE(held->calls, 1);
        QVERIFY(dialog->isVisible());
        held->answer.complete(answer);
        if (answer) {
            QTRY_VERIFY(closed->done);
            // The caller receives the value of the second entry, not the label the user saw.
            QCOMPARE(closed->choice, std::optional<QVariant>(QVariant(u"CLOSED"_qs)));
        } else {
            // The answer false hands the dialog back for another try: the button works again and
            // the await goes on.
            QTRY_VERIFY(dialog->confirmButton()->isEnabled());
            QVERIFY(dialog->isVisible());
            QVERIFY(!closed->done);
        }
    }

    void dialogClosedByItsPageEndsTheAwait_data()
    {
        // Picks the dialog: 0 confirm, 1 reason, 2 choice.
        QTest::addColumn<int>("kind");
        QTest::newRow("confirm") << 0;
        QTest::newRow("reason") << 1;
        QTest::newRow("choice") << 2;
    }
    void dialogClosedByItsPageEndsTheAwait()
    {
        QFETCH(int, kind);
        auto *page = new QWidget(&m_window);
        page->show();
        auto closed = std::make_shared<Closed>();
        if (kind == 0)
            core::startDetached(awaitConfirm({.context = page, .title = u"Delete?"_qs}, closed), u"test"_qs);
        else if (kind == 1)
            core::startDetached(awaitReason({.context = page, .title = u"Why?"_qs}, closed), u"test"_qs);
        else
            core::startDetached(
                awaitChoice({.context = page, .title = u"Which?"_qs, .choices = {{1, u"One"_qs}}, .initial = 1},
                            closed),
                u"test"_qs);
        // The three dialogs share AdminDialogFrame, so one lookup serves all of them.
        QVERIFY(openDialog<AdminDialogFrame>(page));
        // Takes the open dialog with it, without any button pressed; the await must still come to
        // an end.
        delete page;
        QTRY_VERIFY(closed->done);
        // Confirm answers with a plain false, the other two with an empty optional. The choice
        // dialog had its entry ticked from the start, and even so that is not passed on as an
        // answer.
        if (kind == 0)
            QCOMPARE(closed->confirmed, std::optional<bool>(false));
        else if (kind == 1)
            QCOMPARE(closed->reason, std::nullopt);
        else
            QCOMPARE(closed->choice, std::nullopt);
    }

    void failingActionKeepsTheDialogOpen()
    {
        auto closed = std::make_shared<Closed>();
        core::startDetached(awaitConfirm({.context = &m_window,
                                          .title = u"Delete?"_qs,
                                          .destructive = true,
                                          .onConfirm = []() -> QCoro::Task<bool> { return failingAnswer(); }},
                                         closed),
                            u"test confirm"_qs);
        auto *dialog = openDialog<AdminConfirmDialog>(&m_window);
        QVERIFY(dialog);
        // failingAnswer() throws instead of answering; the dialog catches that, shows it as a
        // toast and treats it as not done, so the user can try again or leave.
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(dialog->confirmButton()->isEnabled());
        QVERIFY(dialog->isVisible());
        QVERIFY(core::AppToast::current(dialog));
        // The words come from "message" in the server's answer, where the form's refusal had them
        // under "details".
        QCOMPARE(core::AppToast::current(dialog)->message(), u"Operation failed: gateway timeout"_qs);
        QVERIFY(!closed->done);
    }

    // A refusal without words, or a failure of the program's own, reads as words too: never its exception's text.
    void aFailureWithoutWordsReadsInWords_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("a server's page that is no JSON") << true;
        QTest::newRow("the program's own failure") << false;
    }
    void aFailureWithoutWordsReadsInWords()
    {
        QFETCH(bool, server);
        auto closed = std::make_shared<Closed>();
        // The onConfirm setting takes either function by pointer: pageAnswer() throws an
        // ApiException whose body is HTML, brokenAnswer() a std::logic_error.
        core::startDetached(awaitConfirm({.context = &m_window,
                                          .title = u"Delete?"_qs,
                                          .destructive = true,
                                          .onConfirm = server ? &pageAnswer : &brokenAnswer},
                                         closed),
                            u"test confirm"_qs);
        auto *dialog = openDialog<AdminConfirmDialog>(&m_window);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(core::AppToast::current(dialog));
        const QString shown = core::AppToast::current(dialog)->message();
        // Both rows end in the same general words, so neither the HTML of the page nor the text of
        // the exception reaches the screen.
        QCOMPARE(shown, u"Operation failed: Please try again later"_qs);
        QVERIFY(dialog->isVisible());
        // The dialog stayed open after the failure, so it is dismissed here to let the await end
        // within the test.
        dialog->reject();
        QTRY_VERIFY(closed->done);
    }

    void rendersTheForm_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        // Two widths by two themes give four rows, named like "1280 light". At 1280 the form has
        // its full width, at 560 the reduced one.
        for (const int width : {1280, 560}) {
            for (const bool dark : {false, true})
                QTest::addRow("%d %s", width, dark ? "dark" : "light") << width << dark;
        }
    }
    void rendersTheForm()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        // Set before the form is built, so its widgets take their colours from the right theme
        // from the start.
        AdminHarness::useTheme(dark);
        m_window.resize(width, 900);
        auto closed = std::make_shared<Closed>();
        // A mixture for the picture: text fields short and long, a drop-down, hidden characters, a
        // read-only field and the shipping companies, in two groups with an ungrouped field
        // between them.
        const QList<FormFieldConfig> fields = {
            {.key = u"title"_qs,
             .label = u"Title"_qs,
             .groupTitle = u"基本資訊"_qs,
             .hint = u"Name"_qs,
             .isRequired = true},
            {.key = u"description"_qs, .label = u"Description"_qs, .groupTitle = u"基本資訊"_qs},
            {.key = u"status"_qs,
             .label = u"Status"_qs,
             .type = FieldType::dropdown,
             .items = {{u"ON"_qs, u"上架"_qs}, {u"OFF"_qs, u"下架"_qs}},
             .groupTitle = u"基本資訊"_qs,
             .isRequired = true},
            {.key = u"password"_qs, .label = u"Password"_qs, .obscureText = true},
            {.key = u"shippingFee"_qs, .label = u"Shipping fee"_qs, .groupTitle = u"運送相關"_qs, .readOnly = true},
            {.key = u"ship"_qs,
             .label = u"Shipping companies"_qs,
             .type = FieldType::shippingCompanies,
             .groupTitle = u"運送相關"_qs},
        };
        // The key ship_checkboxes is the field's key with a suffix, as with ship_controllers
        // above; it ticks SEVEN_ELEVEN from the start, and the other companies are not mentioned.
        core::startDetached(awaitForm({.context = &m_window,
                                       .title = u"Edit product"_qs,
                                       .fields = fields,
                                       .initialValues = {{u"title"_qs, u"Oolong tea"_qs},
                                                         {u"description"_qs, u"High mountain tea\nfrom Alishan"_qs},
                                                         {u"status"_qs, u"ON"_qs},
                                                         {u"password"_qs, u"secret"_qs},
                                                         {u"shippingFee"_qs, u"60"_qs},
                                                         {u"ship_checkboxes"_qs, QVariant::fromValue(FormCheckboxMap{
                                                                                     {u"SEVEN_ELEVEN"_qs, true}})}}},
                                      closed),
                            u"test form"_qs);
        FormDialog *dialog = openDialog<FormDialog>(&m_window);
        QVERIFY(dialog);
        QVERIFY(AdminHarness::render(dialog,
                                     u"admin_form_dialog_%1_%2"_qs.arg(width).arg(dark ? u"dark"_qs : u"light"_qs)));
        // Scrolls to the end: a scroll bar cuts a value beyond its maximum down to the maximum.
        // The second picture then shows the fields that did not fit into the first.
        dialog->findChild<QScrollArea *>(u"formDialogScroller"_qs)->verticalScrollBar()->setValue(10000);
        QVERIFY(AdminHarness::render(
            dialog, u"admin_form_dialog_%1_%2_end"_qs.arg(width).arg(dark ? u"dark"_qs : u"light"_qs)));
    }

private:
    // The co_return behind the throw is not reached, but it makes the function a coroutine. The
    // exception therefore comes out where the task is awaited, not at the call.
    static QCoro::Task<bool> pageAnswer()
    {
        throw porlu::api::ApiException(502, QStringLiteral("<html><body>Bad Gateway</body></html>"));
        co_return false;
    }
    // Stands for a failure inside the program: it is no ApiException, so there is no server answer
    // to take words from.
    static QCoro::Task<bool> brokenAnswer()
    {
        throw std::logic_error("vector::_M_range_check: __n (which is 3) >= this->size() (which is 2)");
        co_return false;
    }
    // The answer is JSON with a message, so unlike pageAnswer() it has words fit to be shown.
    static QCoro::Task<bool> failingAnswer()
    {
        throw porlu::api::ApiException(504, QStringLiteral(R"({"message":"gateway timeout"})"));
        co_return false;
    }

    // Parent of the dialogs, directly or through a page. It lives as long as the test object, so
    // what a test changes on it has to be put back by cleanup().
    QWidget m_window;
};

// Real widgets need a QApplication, which this macro sets up before the test object and its window
// are created.
QTEST_MAIN(AdminFormDialogTest)
#include "tst_admin_form_dialog.moc"
