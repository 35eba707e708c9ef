// A keystroke in the storefront-home editor after a paste, its highlighting, policy check, line and character
// counts included: after a paste of 2 KB beside the same editor after one of 400 KB (under the length limit)
// and one of 2 MB (over it, which the editor refuses, leaving the text as it was), each pasted as lines of HTML
// and as one line (refused above 20,000 characters on a line). Budget: every case at most 1.5x the 2 KB case of
// the same shape. Each keystroke types a character in the middle of the text, removes it again, and lets the
// event loop paint what changed.
#include "core/router/app_router.h"
#include "core/ui_kit/code_editor.h"
#include "features/store/presentation/storefront_home/seller_storefront_home_edit_page.h"

#include "localizations_scope.h"
#include "porlu/api/api/storefront_home_api.h"
#include "porlu/api/api_client.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QStandardPaths>
#include <QTextCursor>

namespace {

// `characters` of storefront HTML with a product list, on one line or on lines as written by hand.
QString pastedHtml(int characters, bool oneLine)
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
    if (oneLine)
        text.replace(u'\n', u' ');
    return text;
}

void send(QWidget *editor, int key, Qt::KeyboardModifiers modifiers, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(editor, &press);
}

void BM_KeystrokeAfterPaste(benchmark::State &state)
{
    const int characters = static_cast<int>(state.range(0));
    const bool oneLine = state.range(1) != 0;
    porlu::core::AppRouter router(porlu::core::AppRouter::GuardServices{});
    // Nothing listens there: the load fails at once and leaves the sample.
    static porlu::api::ApiClient client(QStringLiteral("http://127.0.0.1:9"));
    porlu::api::StorefrontHomeApi api(client);
    porlu::features::store::SellerStorefrontHomeEditPage page(router, api);
    page.resize(1280, 800);
    page.show();
    while (page.isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    porlu::core::CodeEditor *editor = page.editor();
    editor->setFocus();
    auto *data = new QMimeData;
    data->setText(pastedHtml(characters, oneLine));
    QGuiApplication::clipboard()->setMimeData(data);
    send(editor, Qt::Key_A, Qt::ControlModifier);
    send(editor, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    const int length = int(page.text().size());
    QTextCursor middle(editor->document());
    middle.setPosition(length / 2);
    editor->setTextCursor(middle);
    editor->centerCursor();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        send(editor, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        send(editor, Qt::Key_Backspace, Qt::NoModifier);
        QCoreApplication::processEvents();
    }
    state.counters["pasted"] = characters;
    state.counters["characters"] = length;
    state.counters["refused"] = length < characters ? 1 : 0;
}
BENCHMARK(BM_KeystrokeAfterPaste)
    ->ArgNames({"pasted", "oneLine"})
    ->Args({2 * 1024, 0})
    ->Args({2 * 1024, 1})
    ->Args({20000, 1})
    ->Args({400 * 1024, 0})
    ->Args({400 * 1024, 1})
    ->Args({2 * 1024 * 1024, 0})
    ->Args({2 * 1024 * 1024, 1})
    ->Unit(benchmark::kMicrosecond);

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
