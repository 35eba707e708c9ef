// The template editor (opened without a route over the real router and view), its text rules, saving over the
// in-memory preference store, leaving with unsaved changes, the test dialog over the real JavaScript engine, the
// template drawer with a recording twin of its actions, and renders of all three in both themes.
#include "features/product_import/domain/javascript_template_executor.h"
#include "features/product_import/domain/template_storage.h"
#include "features/product_import/presentation/templates/editor_widget.h"
#include "features/product_import/presentation/templates/pc_template_selector_drawer.h"
#include "features/product_import/presentation/templates/template_editor_page.h"
#include "features/product_import/presentation/templates/template_editor_text.h"
#include "features/product_import/presentation/templates/template_item_card.h"
#include "features/product_import/presentation/templates/template_test_dialog.h"
#include "features/product_import/services/js_engine.h"

#include "core/router/app_router.h"
#include "core/router/router_view.h"
#include "core/services/key_value_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/code_editor.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/secondary_flow_scaffold.h"

#include "app_localizations.h"
#include "coro_test.h"
#include "localizations_scope.h"
#include "porlu/api/json.h"
#include "test_paths.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace porlu::features::product_import;
using namespace porlu::core;
using porlu::api::Json;
using porlu::api::WireDateTime;
using porlu::test::runTask;

namespace {

// Fetched on each call rather than kept, so a text is taken from the catalogue that is current at
// that moment; testDialogTellsTheLimitThatStoppedTheTemplate switches the locale during the run.
const auto &l10nText()
{
    return porlu::l10n::catalogue();
}

// Builds a record whose name is independent of the name line in its code. Tests use that gap:
// statusBarCounts stores "Mine" with code that has no name line and expects the file name
// "untitled.krel". The two times are fixed and 100 seconds apart, so a save that sets a new update
// time can be told from one that keeps the old.
Template templateEditorStoredTemplate(const QString &id, const QString &name, const QString &code)
{
    Template value;
    value.id = id;
    value.name = name;
    value.description = u"Stored "_qs + name;
    value.code = code;
    value.createdAt = WireDateTime::fromMicrosecondsSinceEpoch(1714550400000000, true);
    value.updatedAt = WireDateTime::fromMicrosecondsSinceEpoch(1714550500000000, true);
    return value;
}

// A free coroutine that wraps the page's static open. It takes pointers, and both targets must
// live until the task ends; the fixture's members do, since cleanup() runs after a test's local
// task is gone. A QCoro task starts running when called, so the page can be on top before anyone
// awaits the result.
QCoro::Task<std::optional<Template>> openEditor(AppRouter *router, IKeyValueStore *store,
                                                std::optional<Template> editing)
{
    const auto result = co_await TemplateEditorPage::open(*router, *store, std::move(editing));
    co_return result;
}

// Reads through a new TemplateStorage, so the answer comes from what the store holds and not from
// anything the page remembers. A load without a value also gives an empty list.
QList<Template> storedTemplates(IKeyValueStore &store)
{
    return runTask(TemplateStorage(store).loadAllTemplates()).value.value_or(QList<Template>());
}

// Finds a descendant at any depth by object name and type. A null root gives null instead of a
// crash, but most callers use the result directly, so a renamed widget ends the test run at that
// line.
template<class T>
T *child(QWidget *root, const QString &name)
{
    return root ? root->findChild<T *>(name) : nullptr;
}

// A JavaScript template whose record shows the run's rate and margin.
const QString kEchoTemplate = u"// template-name: Echo\n"
                              "function convert(sourceData, params) {\n"
                              "  return { title: sourceData.englishName + ' m' + params.profitMargin,\n"
                              "           price: params.exchangeRate, currency: 'USDT', stock: 3,\n"
                              "           description: 'plain', category: 'FOOD' };\n"
                              "}\n"_qs;

// The name carries markup on purpose: the dialog's title has to show it as plain text, which
// testDialogRunsTheTemplate checks through the label's text format.
Template testTemplate(const QString &code)
{
    return templateEditorStoredTemplate(u"t1"_qs, u"Echo <b>bold</b>"_qs, code);
}

// What the drawer's actions were called with, in order.
struct DrawerRecord {
    // One entry per call, the action and, where there is one, the template's id or the typed text:
    // "edit:a", "rate:31.05".
    QStringList calls;
    // Set by the test after the drawer is opened, because the inputs must exist first. The pointer
    // turns null when the drawer is deleted, which lets a test wait for its end.
    QPointer<PcTemplateSelectorDrawer> drawer;

    // The callbacks capture this record by pointer, so it must stay in place and alive for as long
    // as the drawer can call them. Rate and source currency are not set here, so the drawer shows
    // its defaults, "31.0" and "TWD".
    PcTemplateSelectorDrawer::Inputs inputs(QList<Template> templates, bool hasProducts, QString selected)
    {
        PcTemplateSelectorDrawer::Inputs in;
        in.selectedConverter = std::move(selected);
        in.templates = std::move(templates);
        in.hasProducts = hasProducts;
        in.useBuiltInConverter = [this] { calls << u"builtIn"_qs; };
        in.useTemplate = [this](const Template &t) { calls << u"use:"_qs + t.id; };
        // Notes whether the drawer was already closing at the moment of the call: "new closing=1"
        // if so, "new closing=0" if it was still open or the pointer was null. The pointer is read
        // when the action fires, not when the inputs are built.
        in.newTemplate = [this] { calls << u"new closing="_qs + QString::number(drawer && drawer->isClosing()); };
        in.edit = [this](const Template &t) { calls << u"edit:"_qs + t.id; };
        in.test = [this](const Template &t) { calls << u"test:"_qs + t.id; };
        in.exportTemplate = [this](const Template &t) { calls << u"export:"_qs + t.id; };
        in.remove = [this](const Template &t) { calls << u"delete:"_qs + t.id; };
        in.convertToUsdt = [this] { calls << u"convert"_qs; };
        in.exchangeRateEdited = [this](const QString &text) { calls << u"rate:"_qs + text; };
        return in;
    }
};

// Draws the widget into an image and writes it as renders/<name>.png under the test output folder.
// The QVERIFY lines return only from this helper: a failure is recorded, but the calling test goes
// on with its next line.
void templateEditorSaveRender(QWidget *widget, const QString &name)
{
    QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
    const QImage image = widget->grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(porlu::test::outputPath(u"renders/%1.png"_qs.arg(name))));
}

} // namespace

// Each test function and each data row gets its own store, router and view from init(). The editor
// is pushed over the cart page and awaited through a task the test holds, so a test can check that
// the page is still open (task not ready) or read what it returned (task finished).
class TemplateEditorTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppRouter> m_router;
    // Built on a reference to the router, so it has to be destroyed before it.
    std::unique_ptr<RouterView> m_view;
    // Keeps its entries in memory and logs the keys written and removed, in order. It can also be
    // told to refuse writes.
    std::unique_ptr<MemoryKeyValueStore> m_store;

    // Null when the page on top is not the editor, so QVERIFY(editorPage()) in the tests means
    // that the editor has not been left.
    TemplateEditorPage *editorPage() const { return qobject_cast<TemplateEditorPage *>(m_view->currentPage()); }

    QString fileNameShown() const { return child<QLabel>(editorPage(), u"templateEditorFileName"_qs)->text(); }
    // isVisibleTo asks whether the dot would show if the page did, so the answer does not depend
    // on the state of the window itself.
    bool unsavedDotShown() const
    {
        return child<QWidget>(editorPage(), u"templateEditorUnsavedDot"_qs)->isVisibleTo(editorPage());
    }
    // text() also works on a hidden label, so a value read here says nothing about whether it can
    // be seen.
    QString statusText(const QString &name) const { return child<QLabel>(editorPage(), name)->text(); }
    CodeEditor *codeField() const { return editorPage()->editorWidget()->editor(); }
    // An empty string stands for no toast. A check that the toast differs from some text therefore
    // also passes when none is shown.
    QString toastText() const
    {
        AppToastWidget *toast = AppToast::current(m_view.get());
        return toast ? toast->message() : QString();
    }

    // Opens the editor over a plain bottom page; the page is on top when this returns.
    QCoro::Task<std::optional<Template>> open(std::optional<Template> editing = std::nullopt)
    {
        return openEditor(m_router.get(), m_store.get(), std::move(editing));
    }

    // Answers a confirmation dialog. The name is both the dialog's object name and the start of
    // its button names: "templateEditorLeaveDialog" with confirm false clicks
    // "templateEditorLeaveDialogCancelButton". The action that raises the dialog must have been
    // started before, without waiting for its result, as that result depends on this answer.
    void answer(const QString &dialogName, bool confirm)
    {
        QDialog *dialog = nullptr;
        // The search is repeated on each try, since the dialog may come up only after further
        // event handling. The assignment inside the condition leaves the pointer from the
        // successful try for the click below.
        QTRY_VERIFY((dialog = m_view->findChild<QDialog *>(dialogName)) && dialog->isVisible());
        child<QPushButton>(dialog, dialogName + (confirm ? u"ConfirmButton"_qs : u"CancelButton"_qs))->click();
        // findChild also finds hidden dialogs, so this waits until the object is deleted.
        // Otherwise the next answer() for the same name could pick up the old dialog.
        QTRY_VERIFY(!m_view->findChild<QDialog *>(dialogName));
    }

private Q_SLOTS:
    void init()
    {
        // The toast is reached through static calls and not through the fixture, so one left by an
        // earlier test is cleared before toast texts are compared.
        AppToast::dismissCurrent(nullptr);
        m_store = std::make_unique<MemoryKeyValueStore>();
        m_router = std::make_unique<AppRouter>(nullptr, nullptr);
        m_view = std::make_unique<RouterView>(*m_router);
        m_view->resize(1000, 700);
        // Puts a page at the bottom of the stack, so that the editor can be popped and the stack
        // afterwards holds only "CartRoute".
        QVERIFY(runTask(m_router->replacePath(u"/cart"_qs)).ok());
        m_view->show();
        // The tests send key events and set the focus, which need a window that is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }

    void cleanup()
    {
        // In the reverse order of construction: the view refers to the router, and an editor page
        // still open in it was given the store.
        m_view.reset();
        m_router.reset();
        m_store.reset();
        // Undoes the dark row of renders(). The palette and the kit theme belong to the whole
        // application, and doing it here covers a row that stopped at a failed check.
        qApp->setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
    }

    // Opening without a template loads the example text and treats it as saved, so that leaving
    // straight away loses nothing and asks nothing.
    void newTemplateStartsFromTheExample()
    {
        // Taken from the same source as the page's text, so the test does not depend on the
        // wording of the example.
        const QString example = *runTask(ExampleTemplates::costcoTemplate()).value;
        // The task stays unfinished while the page is open and is awaited at the end of the test.
        auto opened = open();
        QVERIFY(editorPage());
        // The example arrives asynchronously, hence the retry. The tests that open an existing
        // template compare its code at once.
        QTRY_COMPARE(editorPage()->code(), example);
        QCOMPARE(codeField()->toPlainText(), example);
        QCOMPARE(fileNameShown(), parseTemplateName(example) + u".krel"_qs);
        QVERIFY(!unsavedDotShown());
        QCOMPARE(statusText(u"templateEditorStatusText"_qs), l10nText().templateEditorStatusReady());

        // Typing sets the dot; typing the text back clears it.
        codeField()->setFocus();
        // With the cursor at the end, the "x" becomes the last character and Backspace removes
        // just that one.
        codeField()->moveCursor(QTextCursor::End);
        QTest::keyClicks(codeField(), u"x"_qs);
        QVERIFY(editorPage()->hasUnsavedChanges());
        QVERIFY(unsavedDotShown());
        // The text is now equal to the loaded one again, and that alone must clear the unsaved
        // state: it follows from comparing texts, not from the fact that something was typed.
        QTest::keyClick(codeField(), Qt::Key_Backspace);
        QCOMPARE(editorPage()->code(), example);
        QVERIFY(!unsavedDotShown());

        // Nothing unsaved: leaving asks nothing, and the push completes with nothing.
        QVERIFY(*runTask(m_router->maybePop()).value);
        QVERIFY(!m_view->findChild<QDialog *>());
        // Two levels of result: ok() says that the task ended without an error, the inner optional
        // holds the saved template, and it is empty when the page was left without saving.
        const auto result = runTask(std::move(opened));
        QVERIFY(result.ok());
        QVERIFY(!result.value->has_value());
    }

    // The rule for rewriting: the first name line keeps its indentation and prefix and gets the
    // new name up to its line feed. Where there is no such line, one is put in front.
    void renamesTheNameLine_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("renamed");
        QTest::newRow("indented by two blanks") << u"// converter: costco\n  // template-name: Old\nx"_qs << u"New"_qs
                                                << u"// converter: costco\n  // template-name: New\nx"_qs;
        // The new line and a line feed are inserted before the existing text, which itself stays
        // unchanged.
        QTest::newRow("no name line") << u"// converter: costco"_qs << u"New"_qs
                                      << u"// template-name: New\n// converter: costco"_qs;
        // The same insertion with nothing behind it, which is why the result ends in a line feed.
        QTest::newRow("an empty text") << QString() << u"New"_qs << u"// template-name: New\n"_qs;
        // The rest of the line counts as the name, so "Old name // v2" is replaced as a whole and
        // the second comment goes with it.
        QTest::newRow("text after the old name is dropped")
            << u"// template-name: Old name // v2\nbody"_qs << u"Fresh"_qs << u"// template-name: Fresh\nbody"_qs;
        // Reading uses the first name line too, so the name read back after a rename is the new
        // one.
        QTest::newRow("only the first name line") << u"// template-name: A\n// template-name: B"_qs << u"C"_qs
                                                  << u"// template-name: C\n// template-name: B"_qs;
    }
    void renamesTheNameLine()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, renamed);
        QCOMPARE(updateTemplateNameInCode(code, name), renamed);
    }

    // Name and description are looked up separately, so their order in the text does not matter. A
    // missing one is expected as QString(), which Qt compares equal to an empty string.
    void parsesNameAndDescription_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        // Blanks before the slashes and around the value are dropped: "   Foo   " gives "Foo".
        QTest::newRow("blanks around everything") << u"  // template-name:   Foo   \n"_qs << u"Foo"_qs << QString();
        // The blank between the slashes and the key is part of the prefix; without it the line is
        // an ordinary comment.
        QTest::newRow("no blank after the slashes") << u"//template-name: Foo"_qs << QString() << QString();
        QTest::newRow("the first line wins")
            << u"// template-description: one\n// template-name: A\n// template-name: B\n"
               "// template-description: two"_qs
            << u"A"_qs << u"one"_qs;
        QTest::newRow("case matters") << u"// Template-Name: A"_qs << QString() << QString();
        // A lone carriage return does not end the line and stays inside the name.
        QTest::newRow("only split at line feeds") << u"// template-name: A\rB"_qs << u"A\rB"_qs << QString();
    }
    void parsesNameAndDescription()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QCOMPARE(parseTemplateName(code), name);
        QCOMPARE(parseTemplateDescription(code), description);
    }

    // Renaming through the file-name field: a name rewrites the code and counts as unsaved; a blank one
    // restores the field and leaves the code.
    void renamesThroughTheFileNameField()
    {
        const QString code = u"// template-name: Mine\n// converter: costco"_qs;
        auto opened = open(templateEditorStoredTemplate(u"own"_qs, u"Mine"_qs, code));
        QCOMPARE(fileNameShown(), u"Mine.krel"_qs);
        // The button switches to the field; both exist from the start, so the pointers serve for
        // both rounds.
        auto *nameButton = child<QToolButton>(editorPage(), u"templateEditorFileNameButton"_qs);
        auto *field = child<QLineEdit>(editorPage(), u"templateEditorFileNameField"_qs);
        nameButton->click();
        QVERIFY(editorPage()->isEditingName());
        QVERIFY(field->isVisibleTo(editorPage()));
        // The field offers the bare name; ".krel" belongs only to the label.
        QCOMPARE(field->text(), u"Mine"_qs);

        // Three blanks are trimmed to nothing. Return still ends the editing, but the code is not
        // touched and the field goes back to "Mine".
        field->setText(u"   "_qs);
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!editorPage()->isEditingName());
        QCOMPARE(editorPage()->code(), code);
        QCOMPARE(field->text(), u"Mine"_qs);
        QVERIFY(!unsavedDotShown());

        nameButton->click();
        // The blanks around the name are trimmed before it is written into the code, so the line
        // becomes "// template-name: Renamed".
        field->setText(u" Renamed "_qs);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(editorPage()->code(), u"// template-name: Renamed\n// converter: costco"_qs);
        // The rename has to reach both the page's copy of the code and the text field, or the next
        // save and the visible text would differ.
        QCOMPARE(codeField()->toPlainText(), editorPage()->code());
        QCOMPARE(fileNameShown(), u"Renamed.krel"_qs);
        QVERIFY(unsavedDotShown());
    }

    void statusBarCounts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("characters");
        QTest::newRow("three lines ending in abc") << u"one\ntwo long\nabc"_qs << u"Ln 3"_qs << u"Col 3"_qs << 16;
        // An empty text still has one line, while the column starts at 0.
        QTest::newRow("an empty text") << QString() << u"Ln 1"_qs << u"Col 0"_qs << 0;
        // The text after the last line feed is an empty second line, so the column is 0 although
        // the line before has two characters.
        QTest::newRow("a final line feed") << u"ab\n"_qs << u"Ln 2"_qs << u"Col 0"_qs << 3;
    }
    void statusBarCounts()
    {
        QFETCH(QString, code);
        QFETCH(QString, line);
        QFETCH(QString, column);
        QFETCH(int, characters);
        auto opened = open(templateEditorStoredTemplate(u"own"_qs, u"Mine"_qs, code));
        QCOMPARE(statusText(u"templateEditorLineCount"_qs), line);
        QCOMPARE(statusText(u"templateEditorColumn"_qs), column);
        QCOMPARE(statusText(u"templateEditorCharCount"_qs), l10nText().templateEditorCharCountCompact(characters));
        QCOMPARE(statusText(u"templateEditorLanguage"_qs), u"Krel"_qs);
        // None of these codes has a name line. The label follows the code and not the stored name
        // "Mine", and falls back to "untitled".
        QCOMPARE(fileNameShown(), u"untitled.krel"_qs);
        QVERIFY(!child<QLabel>(editorPage(), u"templateEditorStatusText"_qs)->isVisibleTo(editorPage()));
    }

    // The code has a name line but no converter line, and that is what makes the check fail.
    void aFailedCheckShowsTheErrorUntilTheCursorMoves()
    {
        auto opened = open(templateEditorStoredTemplate(u"own"_qs, u"Mine"_qs, u"// template-name: Mine\nfunction x() {}"_qs));
        auto *strip = child<QWidget>(editorPage(), u"templateEditorErrorStrip"_qs);
        QVERIFY(!strip->isVisibleTo(editorPage()));
        // The check runs inside the click, so the error, the strip, the status and the toast can
        // be compared without waiting.
        child<QToolButton>(editorPage(), u"templateEditorValidateButton"_qs)->click();
        const QString invalid = l10nText().templateEditorKrelCodeFormatInvalid();
        QCOMPARE(editorPage()->validationError(), std::optional<QString>(invalid));
        QVERIFY(strip->isVisibleTo(editorPage()));
        QCOMPARE(child<porlu::core::ElidedLabel>(strip, u"templateEditorErrorText"_qs)->text(), invalid);
        QCOMPARE(statusText(u"templateEditorStatusText"_qs), l10nText().templateEditorStatusError());
        QCOMPARE(toastText(), invalid);

        codeField()->setFocus();
        // The Right key moves the cursor and leaves the text as it is, so the error is cleared by
        // the movement alone, without an edit that could have repaired the code.
        QTest::keyClick(codeField(), Qt::Key_Right);
        QVERIFY(!editorPage()->validationError());
        QVERIFY(!strip->isVisibleTo(editorPage()));
        QCOMPARE(statusText(u"templateEditorStatusText"_qs), l10nText().templateEditorStatusReady());

        // A text with a converter line passes.
        codeField()->moveCursor(QTextCursor::End);
        // Return first, so that the converter comment starts a line of its own after "function x()
        // {}".
        QTest::keyClick(codeField(), Qt::Key_Return);
        QTest::keyClicks(codeField(), u"// converter: costco"_qs);
        child<QToolButton>(editorPage(), u"templateEditorValidateButton"_qs)->click();
        QVERIFY(!editorPage()->validationError());
        QCOMPARE(toastText(), l10nText().templateEditorKrelCodeValidated());
        // Ties the toast to the status bar: both must use the same name for the language.
        QVERIFY(toastText().contains(statusText(u"templateEditorLanguage"_qs)));
    }

    // The status bar, the file name and every text about the code call the language by one name.
    void everyLanguageCallsTheCodeByOneName_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"en", "th", "zh", "zh_TW"})
            QTest::newRow(locale) << QString::fromLatin1(locale);
    }
    void everyLanguageCallsTheCodeByOneName()
    {
        QFETCH(QString, locale);
        // Looks the texts up for the row's locale without switching the session to it, so the open
        // page keeps its language while the texts of four languages are checked.
        const auto texts = porlu::l10n::lookupAppLocalizations(locale);
        QVERIFY(texts);
        const QString name = u"Krel"_qs;
        auto opened = open(templateEditorStoredTemplate(u"own"_qs, u"Mine"_qs, u"x"_qs));
        QCOMPARE(statusText(u"templateEditorLanguage"_qs), name);
        // The extension is the lower-case form of the name: "Krel" gives ".krel".
        QVERIFY(fileNameShown().endsWith(u"."_qs + name.toLower()));
        for (const QString &text : {texts->templateEditorEnterTemplateCode(), texts->templateEditorKrelCodeValidated(),
                                    texts->templateEditorKrelCodeFormatInvalid()}) {
            QVERIFY2(text.contains(name), qPrintable(text));
        }
    }

    // The clash is found by the stored name. Cancel must leave everything as it was; confirming
    // stores the template under an id of its own and removes the other, so that one template of
    // that name remains.
    void savingANewTemplateOverAnotherOfItsName()
    {
        const QString example = *runTask(ExampleTemplates::costcoTemplate()).value;
        const QString name = parseTemplateName(example);
        // Its record carries the example's name while its code says "x", so the question can only
        // come from the record's name.
        const Template other = templateEditorStoredTemplate(u"other"_qs, name, u"// template-name: x\n// converter: costco"_qs);
        QVERIFY(runTask(TemplateStorage(*m_store).saveTemplate(other)).ok());
        // Storing the other template has already been logged. Counting from here leaves just the
        // entries made by the editor's own save.
        const int writesBefore = int(m_store->writeLog().size());
        auto opened = open();
        // Saving before the example has arrived would meet an empty text, which is refused.
        QTRY_COMPARE(editorPage()->code(), example);
        auto *save = child<QToolButton>(editorPage(), u"templateEditorSaveButton"_qs);

        save->click();
        answer(u"templateEditorOverwriteDialog"_qs, false);
        // After Cancel nothing was written, the page is still on top and its task has not ended,
        // so the same page can be saved again below.
        QCOMPARE(m_store->writeLog().size(), writesBefore);
        QVERIFY(editorPage());
        QVERIFY(!opened.isReady());

        save->click();
        answer(u"templateEditorOverwriteDialog"_qs, true);
        const auto result = runTask(std::move(opened));
        QVERIFY(result.ok());
        QVERIFY(result.value->has_value());
        const Template saved = **result.value;
        // A new template gets a generated id and does not take over the one it replaces.
        QVERIFY(saved.id.startsWith(u"krel_template_"_qs));
        QCOMPARE(saved.name, name);
        QCOMPARE(saved.code, example);
        const QList<Template> all = storedTemplates(*m_store);
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first().id, saved.id);
        // The new one written first, the one it replaces removed after.
        QCOMPARE(m_store->writeLog().mid(writesBefore),
                 (QStringList{TemplateStorage::kKeyPrefix + saved.id, TemplateStorage::kKeyPrefix + u"other"_qs}));
        // The page has been popped by the save. The toast is shown on the view and not on the
        // page, so it can still be read.
        QCOMPARE(m_router->stackNames(), QStringList{u"CartRoute"_qs});
        QCOMPARE(toastText(), l10nText().templateEditorTemplateSaved(name));
    }

    // The only stored template of that name is the one being edited, and this must not raise the
    // overwrite question. The save keeps the id and the creation time and sets a new update time.
    void savingUnderItsOwnNameKeepsIdAndCreation()
    {
        const Template own = templateEditorStoredTemplate(u"own"_qs, u"Mine"_qs, u"// template-name: Mine\n// converter: costco"_qs);
        // Stored first, so that the search for the same name finds a record and has to recognise
        // it as the edited one.
        QVERIFY(runTask(TemplateStorage(*m_store).saveTemplate(own)).ok());
        auto opened = open(own);
        codeField()->setFocus();
        codeField()->moveCursor(QTextCursor::End);
        QTest::keyClick(codeField(), Qt::Key_Return);
        QTest::keyClicks(codeField(), u"// more"_qs);
        child<QToolButton>(editorPage(), u"templateEditorSaveButton"_qs)->click();
        const auto result = runTask(std::move(opened));
        QVERIFY(result.ok() && result.value->has_value());
        QVERIFY(!m_view->findChild<QDialog *>());
        const QList<Template> all = storedTemplates(*m_store);
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first().id, u"own"_qs);
        QCOMPARE(all.first().createdAt, own.createdAt);
        // The old value is a fixed instant in the past, so a time taken when saving cannot equal
        // it.
        QVERIFY(all.first().updatedAt != own.updatedAt);
        QCOMPARE(all.first().code, own.code + u"\n// more"_qs);
        // The page must return the whole record as stored, so that the opener can use it without
        // loading it again.
        QCOMPARE(**result.value, all.first());
    }

    // A store that does not keep the template: the page stays with its text and returns nothing.
    void aFailedSaveKeepsThePage()
    {
        // A refused write is still logged but its entry is not kept: the log grows to one while
        // the store stays empty.
        m_store->setWriteOutcome(MemoryKeyValueStore::WriteOutcome::Refused);
        auto opened = open(templateEditorStoredTemplate(u"own"_qs, u"Mine"_qs, u"// template-name: Mine\n// converter: costco"_qs));
        codeField()->setFocus();
        codeField()->moveCursor(QTextCursor::End);
        QTest::keyClicks(codeField(), u" x"_qs);
        child<QToolButton>(editorPage(), u"templateEditorSaveButton"_qs)->click();
        // The log entry shows that the save got as far as the store and was not stopped earlier by
        // a check of the code.
        QTRY_COMPARE(m_store->writeLog().size(), 1);
        // Gives the code waiting on the write a turn, so that a page that closed in spite of the
        // refusal would be gone before the next check.
        QCoreApplication::processEvents();
        QVERIFY(editorPage());
        QVERIFY(!opened.isReady());
        QVERIFY(editorPage()->hasUnsavedChanges());
        QVERIFY(storedTemplates(*m_store).isEmpty());
        QVERIFY(toastText() != l10nText().templateEditorTemplateSaved(u"Mine"_qs));
    }

    // Both refusals come before the store is touched. Text made only of blanks and line feeds
    // counts as blank, and a missing name line is not replaced by the stored name "Mine".
    void savingRefusesBlankCodeAndAMissingName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("toast");
        QTest::newRow("blank code") << u"  \n "_qs << l10nText().templateEditorEnterTemplateCode();
        QTest::newRow("no name line") << u"// converter: costco"_qs << l10nText().templateEditorMissingTemplateName();
    }
    void savingRefusesBlankCodeAndAMissingName()
    {
        QFETCH(QString, code);
        QFETCH(QString, toast);
        auto opened = open(templateEditorStoredTemplate(u"own"_qs, u"Mine"_qs, code));
        child<QToolButton>(editorPage(), u"templateEditorSaveButton"_qs)->click();
        // The refusal is decided within the click, so the toast is compared at once.
        QCOMPARE(toastText(), toast);
        QVERIFY(m_store->writeLog().isEmpty());
        QVERIFY(editorPage());
        // Testing refuses them too, and opens no dialog.
        child<QToolButton>(editorPage(), u"templateEditorTestButton"_qs)->click();
        QVERIFY(!m_view->findChild<TemplateTestDialog *>());
    }

    // Covers the two ways out, the router's pop and the discard button, each with a dialog of its
    // own. Refusing keeps the page and its pending task.
    void leavingWithUnsavedChangesAsks()
    {
        auto opened = open(templateEditorStoredTemplate(u"own"_qs, u"Mine"_qs, u"// template-name: Mine"_qs));
        codeField()->setFocus();
        codeField()->moveCursor(QTextCursor::End);
        QTest::keyClicks(codeField(), u"!"_qs);

        // The task is only held here. Awaiting it now would block, since it ends when the dialog
        // is answered in the next line.
        auto back = m_router->maybePop();
        answer(u"templateEditorLeaveDialog"_qs, false);
        // The pop itself succeeds as a call and reports false, meaning that the page was not left.
        const auto refused = runTask(std::move(back));
        QVERIFY(refused.ok() && !*refused.value);
        QVERIFY(editorPage());

        child<QToolButton>(editorPage(), u"templateEditorDiscardButton"_qs)->click();
        answer(u"templateEditorDiscardDialog"_qs, false);
        QVERIFY(editorPage());
        QVERIFY(!opened.isReady());

        child<QToolButton>(editorPage(), u"templateEditorDiscardButton"_qs)->click();
        // Confirming leaves directly. The leave question must not follow, as nobody here would
        // answer it and the task would not end.
        answer(u"templateEditorDiscardDialog"_qs, true);
        const auto result = runTask(std::move(opened));
        QVERIFY(result.ok() && !result.value->has_value());
        QVERIFY(m_store->writeLog().isEmpty());
    }

    // A converted price shows in the amount format, not with every digit of the conversion.
    void testDialogShowsThePriceAsAnAmount()
    {
        // The template returns the exchange rate as its price, so the rate passed here comes back
        // as the converted price: 0.3545161290322581 in the record, "0.35" on screen.
        auto *dialog = TemplateTestDialog::open(m_view.get(), testTemplate(kEchoTemplate), createSampleTestData(),
                                                u"0.3545161290322581"_qs, QString());
        QPointer<TemplateTestDialog> alive(dialog);
        child<QPushButton>(dialog, u"templateTestExecuteButton"_qs)->click();
        // A longer limit than the default of the retry macros, because the template runs in the
        // real engine.
        QTRY_COMPARE_WITH_TIMEOUT(dialog->view(), TemplateTestDialog::View::results, 15000);
        // The record keeps the full value; rounding belongs to the display only.
        QCOMPARE(dialog->results()->first().price.toDouble(), 0.3545161290322581);
        // Collects the text of every label in the dialog, so that the long number is found
        // wherever it might appear.
        QStringList shown;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            shown << label->text();
        QVERIFY2(shown.contains(l10nText().productImportTestProductPrice(u"0.35"_qs, u"USDT"_qs)),
                 qPrintable(shown.join(u" | "_qs)));
        QVERIFY(shown.contains(u"0.35 USDT"_qs));
        for (const QString &text : std::as_const(shown))
            QVERIFY2(!text.contains(u"0.3545"_qs), qPrintable(text));
        child<QPushButton>(dialog, u"templateTestCloseButton"_qs)->click();
        // Closing also deletes the dialog, though not necessarily within the click, so its pointer
        // is watched.
        QTRY_VERIFY(!alive);
    }

    // Goes once through the views: idle, testing, results and back to idle. Rate and margin are
    // given as text that is not a number, so the fallback values must show up in the converted
    // record.
    void testDialogRunsTheTemplate()
    {
        auto *dialog = TemplateTestDialog::open(m_view.get(), testTemplate(kEchoTemplate), createSampleTestData(),
                                                u"abc"_qs, QString());
        QPointer<TemplateTestDialog> alive(dialog);
        QCOMPARE(dialog->view(), TemplateTestDialog::View::idle);
        QCOMPARE(child<QLabel>(dialog, u"templateTestTitle"_qs)->textFormat(), Qt::PlainText);
        // The sample is shown as JSON indented by two, exactly as it is passed to the run.
        QCOMPARE(child<QLabel>(dialog, u"templateTestData"_qs)->text(),
                 QString::fromStdString(createSampleTestData().dump(2)));
        QVERIFY(!child<QPushButton>(dialog, u"templateTestRetestButton"_qs)->isVisibleTo(dialog));

        child<QPushButton>(dialog, u"templateTestExecuteButton"_qs)->click();
        // The view changes within the click, before the engine has answered.
        QCOMPARE(dialog->view(), TemplateTestDialog::View::testing);
        QVERIFY(child<QWidget>(dialog, u"templateTestTesting"_qs));
        // The button is gone and not merely hidden, so it cannot start a second run while the
        // first is under way.
        QVERIFY(!child<QPushButton>(dialog, u"templateTestExecuteButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(dialog->view(), TemplateTestDialog::View::results, 15000);
        QCOMPARE(dialog->results()->size(), 1);
        const auto &record = dialog->results()->first();
        // The echo template copies the rate into the price and appends the margin to the title,
        // which makes both parameters readable from the result.
        QCOMPARE(record.price.toDouble(), 31.0);              // "abc" runs with 31
        QCOMPARE(record.title, u"Sample Product Name m0"_qs); // an empty margin runs with 0
        QCOMPARE(child<QLabel>(dialog, u"templateTestResultCount"_qs)->text(),
                 l10nText().productImportTestResultCount(1));
        // The tiles are numbered from 1.
        auto *tile = child<QWidget>(dialog, u"templateTestResult_1"_qs);
        QVERIFY(tile);
        // No images, SKUs or brand: five rows.
        QCOMPARE(
            child<QWidget>(tile, u"templateTestRows_1"_qs)->findChildren<QLabel *>(u"templateTestRowLabel"_qs).size(),
            5);

        // Re-test returns to idle and does not run by itself.
        child<QPushButton>(dialog, u"templateTestRetestButton"_qs)->click();
        QCOMPARE(dialog->view(), TemplateTestDialog::View::idle);
        QVERIFY(child<QPushButton>(dialog, u"templateTestExecuteButton"_qs));
        // A run that started by itself would have moved the view on by now.
        QCoreApplication::processEvents();
        QCOMPARE(dialog->view(), TemplateTestDialog::View::idle);
        child<QPushButton>(dialog, u"templateTestCloseButton"_qs)->click();
        QTRY_VERIFY(!alive);
    }

    // The only record fails, so nothing is converted and the dialog shows the general sentence
    // with the first error in it.
    void testDialogShowsTheFailure()
    {
        const QString failing = u"// template-name: Broken\nfunction convert(s) { throw new Error('nope'); }"_qs;
        auto *dialog = TemplateTestDialog::open(m_view.get(), testTemplate(failing), createSampleTestData(), u"31.0"_qs,
                                                u"0.0"_qs);
        child<QPushButton>(dialog, u"templateTestExecuteButton"_qs)->click();
        QTRY_COMPARE_WITH_TIMEOUT(dialog->view(), TemplateTestDialog::View::error, 15000);
        const QString error = *dialog->errorText();
        // Fills the sentence with "@" and cuts it there, which leaves the fixed words before the
        // inserted error. The check thus follows the catalogue and does not repeat its wording.
        const QString first = l10nText().templateExecutorNothingConvertedFirstError(u"@"_qs).section(u'@', 0, 0);
        QVERIFY2(error.startsWith(first), qPrintable(error));
        QVERIFY(error.contains(u"nope"_qs));
        // The text of the error is meant for the user, without the type prefix of an internal
        // exception.
        QVERIFY2(!error.contains(u"Exception:"_qs), qPrintable(error));
        QCOMPARE(child<QLabel>(dialog, u"templateTestErrorText"_qs)->text(), error);
        templateEditorSaveRender(dialog, u"template_test_dialog_error"_qs);
        child<QPushButton>(dialog, u"templateTestRetestButton"_qs)->click();
        QCOMPARE(dialog->view(), TemplateTestDialog::View::idle);
        // Going back to idle drops the old error, so it cannot appear beside the next run.
        QVERIFY(!dialog->errorText());
        dialog->close();
    }

    // A template stopped at a limit says so in the test dialog, in the session's language, with the limit.
    void testDialogTellsTheLimitThatStoppedTheTemplate_data()
    {
        QTest::addColumn<QString>("locale");
        // Chooses the limit to hit: false for time, true for memory. With four locales this gives
        // eight rows.
        QTest::addColumn<bool>("memory");
        for (const char *locale : {"en", "th", "zh", "zh_TW"}) {
            QTest::addRow("time, %s", locale) << QString::fromUtf8(locale) << false;
            QTest::addRow("memory, %s", locale) << QString::fromUtf8(locale) << true;
        }
    }
    void testDialogTellsTheLimitThatStoppedTheTemplate()
    {
        QFETCH(QString, locale);
        QFETCH(bool, memory);
        // Set before the dialog is opened and the template runs, so that both the dialog and the
        // reason use this language.
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        // One engine serves all runs in this program, so limits changed here would also hold for
        // later tests; the old ones are kept for putting back.
        JsEngine &engine = JavaScriptTemplateExecutor::engine();
        const JsEngineLimits defaults = engine.limits();
        JsEngineLimits limits = defaults;
        // Only the limit under test is lowered, to 32 MiB or to 500 ms; the other keeps its
        // default. The number chosen here must come back in the message below.
        if (memory)
            limits.memoryBytes = size_t(32) * 1024 * 1024;
        else
            limits.deadline = std::chrono::milliseconds(500);
        engine.setLimits(limits);
        // The hungry template keeps each array it makes and fills it, so its memory grows until
        // the limit stops it. The endless one allocates nothing and can only be stopped by time.
        const QString code =
            memory ? u"// template-name: Hungry\nfunction convert(s) { var all = []; while (true) all.push(new "
                     "Array(65536).fill(all.length)); }"_qs
                   : u"// template-name: Endless\nfunction convert(s) { while (true) {} }"_qs;
        auto *dialog =
            TemplateTestDialog::open(m_view.get(), testTemplate(code), createSampleTestData(), u"31.0"_qs, u"0.0"_qs);
        child<QPushButton>(dialog, u"templateTestExecuteButton"_qs)->click();
        QTRY_COMPARE_WITH_TIMEOUT(dialog->view(), TemplateTestDialog::View::error, 15000);
        // Put back as soon as the error is shown and before the comparisons, since a failed one
        // returns from the test at once.
        engine.setLimits(defaults);
        const auto &l = porlu::l10n::catalogue();
        // The message gives the limit in the user's units: 32 for 32 MiB, and "0.5" seconds for
        // 500 ms.
        const QString reason = memory ? l.jsTemplateStoppedMemoryLimit(32) : l.jsTemplateStoppedTimeLimit(u"0.5"_qs);
        QCOMPARE(*dialog->errorText(), l.templateExecutorNothingConvertedFirstError(reason));
        QCOMPARE(child<QLabel>(dialog, u"templateTestErrorText"_qs)->text(), *dialog->errorText());
        QVERIFY2(!dialog->errorText()->contains(u"Exception"_qs), qPrintable(*dialog->errorText()));
        // Back to English for the tests that follow. The check below inserts the same reason into
        // the English sentence, so a difference can only come from the sentence around it: it
        // shows that the dialog really used the row's language.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        if (locale != u"en")
            QVERIFY(porlu::l10n::catalogue().templateExecutorNothingConvertedFirstError(reason)
                    != *dialog->errorText());
        dialog->close();
    }

    // The dialog is closed while its template is still running. The late result must find no
    // dialog to update and must not raise a toast.
    void closingDuringARunLeavesNothingBehind()
    {
        // Three million rounds keep the engine busy long enough for the close click to arrive
        // during the run, yet the loop ends by itself.
        const QString slow =
            u"// template-name: Slow\nfunction convert(s) {\n"
            "  var n = 0; for (var i = 0; i < 3000000; i++) { n += i % 7; }\n"
            "  return { title: 't' + n, price: 1, currency: 'USDT', stock: 1, description: '' };\n}"_qs;
        auto *dialog =
            TemplateTestDialog::open(m_view.get(), testTemplate(slow), createSampleTestData(), u"31.0"_qs, u"0.0"_qs);
        QPointer<TemplateTestDialog> alive(dialog);
        child<QPushButton>(dialog, u"templateTestExecuteButton"_qs)->click();
        QCOMPARE(dialog->view(), TemplateTestDialog::View::testing);
        child<QPushButton>(dialog, u"templateTestCloseButton"_qs)->click();
        QTRY_VERIFY(!alive);
        // The engine runs its evaluations in order: once this one answers, the slow run has ended too.
        const auto after = runTask(JavaScriptTemplateExecutor::engine().evaluate(u"1 + 1"_qs), 15000);
        QVERIFY(after.ok());
        QCOMPARE(after.value->text, u"2"_qs);
        // Gives a result that was delivered late its turn, so that what it might open or show is
        // there for the checks below.
        QCoreApplication::processEvents();
        QVERIFY(!m_view->findChild<QDialog *>());
        QVERIFY(!AppToast::current(m_view.get()));
    }

    // The text after the last dot is shown: "A.B.C" gives "C". Without a dot the whole value
    // stays.
    void categoryShowsItsLastPart_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dotted") << u"A.B.C"_qs << u"C"_qs;
        QTest::newRow("plain") << u"FOOD"_qs << u"FOOD"_qs;
    }
    void categoryShowsItsLastPart()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(TemplateTestDialog::categoryText(value), shown);
    }

    // Text that is not a number falls back to a rate of 31 and an empty margin to 0. Blanks around
    // a number are ignored: " 32.5 " gives 32.5. The objects are compared as dumped text, so names
    // and values are covered together.
    void testParametersFallBack()
    {
        QCOMPARE(TemplateTestDialog::testParameters(u"abc"_qs, QString()).dump(),
                 (Json{{"exchangeRate", 31.0}, {"profitMargin", 0.0}}).dump());
        QCOMPARE(TemplateTestDialog::testParameters(u" 32.5 "_qs, u"10"_qs).dump(),
                 (Json{{"exchangeRate", 32.5}, {"profitMargin", 10.0}}).dump());
    }

    // The smallest drawer: only the built-in card, which has no menu, no label for custom
    // templates, and the currency note in place of the rate settings, as there are no products to
    // convert.
    void drawerWithoutTemplatesOrProducts()
    {
        DrawerRecord record;
        record.drawer = PcTemplateSelectorDrawer::open(m_view.get(), record.inputs({}, false, u"costco"_qs));
        PcTemplateSelectorDrawer *drawer = record.drawer;
        // Width and position are retried because the drawer moves in over time. A Qt rectangle's
        // right() is its last pixel, hence the view's width minus one.
        QTRY_COMPARE(drawer->width(), PcTemplateSelectorDrawer::kWidth);
        QTRY_COMPARE(drawer->geometry().right(), m_view->width() - 1); // slid in at the trailing edge
        QCOMPARE(drawer->findChildren<TemplateItemCard *>().size(), 1);
        auto *builtIn = child<TemplateItemCard>(drawer, u"templateItemCard_costco"_qs);
        QVERIFY(builtIn->isSelected());
        QVERIFY(!builtIn->menuButton());
        QVERIFY(!child<QWidget>(drawer, u"templateDrawerCustomLabel"_qs));
        QVERIFY(child<QPushButton>(drawer, u"templateDrawerNewTemplateButton"_qs));
        QVERIFY(!child<QWidget>(drawer, u"templateDrawerUsdtSettings"_qs));
        QVERIFY(child<QWidget>(drawer, u"templateDrawerCurrencyInfo"_qs));

        // New Template closes the drawer before it calls.
        child<QPushButton>(drawer, u"templateDrawerNewTemplateButton"_qs)->click();
        QCOMPARE(record.calls, QStringList{u"new closing=1"_qs});
        // The overlay stays until the closing movement is over, so its removal is awaited.
        QTRY_VERIFY(!m_view->findChild<QWidget *>(u"templateDrawerOverlay"_qs));
    }

    // With products and two templates. Menu entries, typing a rate and converting leave the drawer
    // open; choosing a card closes it.
    void drawerActionsCallTheOpener()
    {
        DrawerRecord record;
        const QList<Template> templates{templateEditorStoredTemplate(u"a"_qs, u"Alpha <i>x</i>"_qs, u"// template-name: A"_qs),
                                        templateEditorStoredTemplate(u"b"_qs, u"Beta"_qs, u"// template-name: B"_qs)};
        record.drawer = PcTemplateSelectorDrawer::open(m_view.get(), record.inputs(templates, true, u"b"_qs));
        PcTemplateSelectorDrawer *drawer = record.drawer;
        QVERIFY(child<QWidget>(drawer, u"templateDrawerCustomLabel"_qs));
        auto *alpha = child<TemplateItemCard>(drawer, u"templateItemCard_a"_qs);
        auto *beta = child<TemplateItemCard>(drawer, u"templateItemCard_b"_qs);
        QVERIFY(!alpha->isSelected());
        QVERIFY(beta->isSelected());
        QVERIFY(!child<TemplateItemCard>(drawer, u"templateItemCard_costco"_qs)->isSelected());
        // The name "Alpha <i>x</i>" must be shown as typed and not as italic text.
        QCOMPARE(child<QLabel>(alpha, u"templateItemTitle"_qs)->textFormat(), Qt::PlainText);

        // Each menu entry calls its action with its template, and the drawer stays.
        const QStringList entries{u"edit"_qs, u"test"_qs, u"export"_qs, u"delete"_qs};
        // The entries are triggered in menu order, so the record below also fixes that order:
        // edit, test, export, delete.
        QCOMPARE(alpha->menu()->actions().size(), 4);
        for (QAction *action : alpha->menu()->actions())
            action->trigger();
        QCOMPARE(record.calls, (QStringList{u"edit:a"_qs, u"test:a"_qs, u"export:a"_qs, u"delete:a"_qs}));
        // A name that is no menu entry is ignored: the record stays at four calls.
        alpha->choose(u"rename"_qs);
        QCOMPARE(record.calls.size(), 4);
        QVERIFY(!drawer->isClosing());

        // The settings name the source currency ("TWD" before a file).
        auto *rate = child<AppTextField>(drawer, u"templateDrawerExchangeRateField"_qs);
        QVERIFY(rate);
        QCOMPARE(rate->text(), u"31.0"_qs);
        QCOMPARE(child<QLabel>(drawer, u"templateDrawerExchangeRateFieldHelper"_qs)->text(),
                 l10nText().productImportExchangeRateHelper(u"TWD"_qs));
        QVERIFY(rate->findChildren<QLabel *>().size() > 0);
        // The caption is one of the field's inner labels without a known name here, so all of them
        // are compared with the expected text.
        bool labelled = false;
        for (QLabel *label : rate->findChildren<QLabel *>())
            labelled = labelled || label->text() == l10nText().productImportExchangeRateLabel(u"TWD"_qs);
        QVERIFY(labelled);
        // The character is added at the end, "31.0" and "5" giving "31.05". The action receives
        // the full text of the field, not the change.
        QTest::keyClicks(rate->lineEdit(), u"5"_qs);
        QCOMPARE(record.calls.last(), u"rate:31.05"_qs);
        child<QPushButton>(drawer, u"templateDrawerConvertButton"_qs)->click();
        QCOMPARE(record.calls.last(), u"convert"_qs);
        QVERIFY(!drawer->isClosing());

        // Tapping the selected card calls its action again and closes the drawer.
        record.calls.clear();
        QTest::mouseClick(beta, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(record.calls, QStringList{u"use:b"_qs});
        // The drawer is marked as closing within the click and deleted later, which the next line
        // waits for.
        QVERIFY(drawer->isClosing());
        QTRY_VERIFY(!record.drawer);
    }

    void builtInCardTapUsesTheConverter()
    {
        DrawerRecord record;
        // "x" belongs to no card, so the built-in card starts unselected and the tap is a real
        // change of choice.
        record.drawer = PcTemplateSelectorDrawer::open(m_view.get(), record.inputs({}, false, u"x"_qs));
        auto *builtIn = child<TemplateItemCard>(record.drawer, u"templateItemCard_costco"_qs);
        QVERIFY(!builtIn->isSelected());
        QTest::mouseClick(builtIn, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(record.calls, QStringList{u"builtIn"_qs});
        QVERIFY(record.drawer->isClosing());
    }

    // One row per theme; the row's name becomes the end of the file names.
    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void renders()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Palette and kit theme are set separately, and both must be in place before the view and
        // its pages are built.
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        const QString suffix = dark ? u"dark"_qs : u"light"_qs;
        // The icons are found by name. Checking them here names a missing one in the failure,
        // where a picture would only show a gap.
        for (const QString &icon : {u"code"_qs, u"check_circle_outline"_qs, u"currency_exchange"_qs, u"storefront"_qs,
                                    u"auto_awesome"_qs, u"more_vert"_qs, u"play_arrow"_qs})
            QVERIFY2(kitIconExists(icon), qPrintable(icon));

        // A fresh view, so the pages take the theme just set.
        m_view = std::make_unique<RouterView>(*m_router);
        m_view->resize(1100, 720);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        auto opened = open();
        // The example is loaded asynchronously; without waiting, the picture could show an empty
        // editor.
        QTRY_VERIFY(!editorPage()->code().isEmpty());
        templateEditorSaveRender(m_view.get(), u"template_editor_"_qs + suffix);

        auto *dialog = TemplateTestDialog::open(editorPage(), testTemplate(kEchoTemplate), createSampleTestData(),
                                                u"31.0"_qs, u"10"_qs);
        child<QPushButton>(dialog, u"templateTestExecuteButton"_qs)->click();
        QTRY_COMPARE_WITH_TIMEOUT(dialog->view(), TemplateTestDialog::View::results, 15000);
        auto *tile = qobject_cast<SemanticExpansionTile *>(child<QWidget>(dialog, u"templateTestResult_1"_qs));
        QVERIFY(tile);
        // Opened, so that the rows of the converted record are in the picture and not only the
        // tile's header.
        tile->setExpanded(true);
        auto *testData = child<QLabel>(dialog, u"templateTestData"_qs);
        // The sample shows whole once the dialog's layouts have settled, which can take more than one turn.
        QTRY_COMPARE(testData->height(), testData->sizeHint().height());
        templateEditorSaveRender(dialog, u"template_test_dialog_"_qs + suffix);
        dialog->close();

        DrawerRecord record;
        const QList<Template> templates{
            templateEditorStoredTemplate(u"a"_qs, u"Shopee listings"_qs, u"// template-name: A"_qs),
            templateEditorStoredTemplate(u"b"_qs, u"Momo catalogue with a long name that wraps"_qs, u"// template-name: B"_qs)};
        record.drawer = PcTemplateSelectorDrawer::open(m_view.get(), record.inputs(templates, true, u"a"_qs));
        // Waits until the drawer has arrived at the edge, so the picture does not catch it
        // halfway.
        QTRY_COMPARE(record.drawer->geometry().right(), m_view->width() - 1);
        templateEditorSaveRender(m_view.get(), u"template_drawer_"_qs + suffix);
        record.drawer->closeDrawer();
    }
};

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the test class is declared in this source and not in a header.
QTEST_MAIN(TemplateEditorTest)
#include "tst_template_editor.moc"
