// A keystroke in the storefront-home editor, its policy check, line and character counts included, in a
// 100 KB and a 200 KB document side by side (budget: the larger at most 2.5x the smaller). Each keystroke
// types a character in the middle of the text, removes it again, and lets the event loop paint what changed.
#include "core/router/app_router.h"
#include "core/ui_kit/code_editor.h"
#include "features/store/presentation/storefront_home/seller_storefront_home_edit_page.h"

#include "localizations_scope.h"
#include "porlu/api/api/storefront_home_api.h"
#include "porlu/api/api_client.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTextCursor>

namespace {

QString storefrontDocument(int characters)
{
    const QString block = QStringLiteral("<porlu-product-list limit=\"6\" title=\"New\"></porlu-product-list>\n");
    const QString chunk = QStringLiteral("<section class=\"story\">\n"
                                         "  <h2>Small-batch homeware</h2>\n"
                                         "  <p style=\"color: #17202a\">Packed by hand in Taipei, shipped the same "
                                         "day when ordered before 3 pm.</p>\n"
                                         "  <a href=\"/#/storefront/home/1002\">Back to the top</a>\n"
                                         "</section>\n");
    QString text = block;
    while (text.size() < characters)
        text += chunk;
    text.truncate(characters);
    return text;
}

void typeAndUndo(QWidget *editor)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(editor, &press);
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &back);
    QCoreApplication::processEvents();
}

void BM_EditorKeystroke(benchmark::State &state)
{
    const int characters = static_cast<int>(state.range(0));
    porlu::core::AppRouter router(porlu::core::AppRouter::GuardServices{});
    // Nothing listens there: the load fails at once.
    static porlu::api::ApiClient client(QStringLiteral("http://127.0.0.1:9"));
    porlu::api::StorefrontHomeApi api(client);
    porlu::features::store::SellerStorefrontHomeEditPage page(router, api);
    page.resize(1280, 800);
    page.show();
    // The failed load leaves the sample; the document replaces it.
    while (page.isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    porlu::core::CodeEditor *editor = page.editor();
    editor->setPlainText(storefrontDocument(characters));
    editor->setFocus();
    QTextCursor middle(editor->document());
    middle.setPosition(characters / 2);
    editor->setTextCursor(middle);
    editor->centerCursor();
    QCoreApplication::processEvents();
    for (auto _ : state)
        typeAndUndo(editor);
    state.counters["characters"] = double(page.text().size());
    state.counters["valid"] = page.validation().isValid() ? 1 : 0;
}
BENCHMARK(BM_EditorKeystroke)->Arg(100 * 1024)->Arg(200 * 1024)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    porlu::l10n::LocalizationsScope::instance().setLocale(QStringLiteral("en"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
