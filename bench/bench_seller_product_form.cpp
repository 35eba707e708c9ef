// Typing 1,000 characters into the seller product form's description against typing them into a bare
// QPlainTextEdit of the same size, side by side in one run. The form reports its whole record after every
// keystroke; that may cost at most twice the bare typing, and no widget may be created or destroyed while the
// seller types (the counters give both).
#include "bench_mode.h"
#include "core/services/geocoder.h"
#include "core/services/key_value_store.h"
#include "core/services/location_service.h"
#include "core/ui_kit/app_text_field.h"
#include "features/seller/presentation/product_form/basic_info_section.h"
#include "features/seller/presentation/product_form/product_form.h"

#include "localizations_scope.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace porlu;

namespace {

// Both the length typed and the description size the last report must carry, so the check in
// BM_TypeIntoFormDescription follows a change here.
constexpr int kCharacters = 1000;

// Repeats a 63-character phrase and cuts it: 15 copies make 945, the 16th makes 1,008, and left()
// keeps 1,000. The cut falls just after "and ", so the text ends in a space; a report that trimmed
// it would carry 999 characters and trip the size check. Keep the phrase within Latin-1, because
// typeInto sends each character through toLatin1().
QString typedText()
{
    const QString words = QStringLiteral("Hand-glazed stoneware kettle, 600 ml; pours slowly and evenly. ");
    QString text;
    while (text.size() < kCharacters)
        text += words;
    return text.left(kCharacters);
}

// Declared outside the timing loops, so one set serves the form of every iteration and is
// destroyed after the last of them.
struct FormServices {
    core::MemoryKeyValueStore store;
    core::QtPositionSource positions;
    core::NoForwardGeocoder forward;
    core::NoReverseGeocoder reverse;
};

// The form as the product page shows it: in a scrolling view, the host listening to every report.
struct OpenForm {
    explicit OpenForm(FormServices &services)
    {
        auto *form = new features::seller::ProductForm(
            features::seller::ProductFormServices{
                .preferences = services.store,
                .positions = services.positions,
                .forwardGeocoder = services.forward,
                .reverseGeocoder = services.reverse,
                .imagePicker = nullptr,
                .tileUrlTemplate = QString(),
                .tileCacheDirectory = QString(),
            },
            std::nullopt);
        // Connected before the window is shown, so a report sent while the form opens counts as
        // well. The slot keeps only a number and a size, which adds next to nothing to the typing
        // time.
        QObject::connect(form, &features::seller::ProductForm::onChanged, form,
                         [this](const api::ProductCreateParam &record, const auto &, const auto &) {
                             ++reports;
                             lastDescriptionSize = record.description.size();
                         });
        scroll.setWidgetResizable(true);
        // The scroll area takes ownership of the form here, so the form goes when `scroll` does,
        // and `editor`, which points inside it, is valid no longer than this object.
        scroll.setWidget(form);
        scroll.resize(900, 900);
        scroll.show();
        (void)QTest::qWaitForWindowExposed(&scroll);
        editor = form->basicInfoSection()->descriptionField()->textEdit();
        editor->setFocus();
        QCoreApplication::processEvents();
    }

    QScrollArea scroll;
    QPlainTextEdit *editor = nullptr;
    int reports = 0;
    qsizetype lastDescriptionSize = 0;
};

// The baseline: a plain editor with nothing connected to it, as wide as the form's window.
struct BareEditor {
    BareEditor()
    {
        editor.resize(900, 160);
        editor.show();
        (void)QTest::qWaitForWindowExposed(&editor);
        editor.setFocus();
        // Works off the events of opening the window, so they do not fall into the first
        // keystroke.
        QCoreApplication::processEvents();
    }
    QPlainTextEdit editor;
};

// Returns the nanoseconds for the whole text, not for one key: 50,000,000 for 1,000 characters is
// 50 µs a key. Bare editor and form are both typed into through here, so the cost of simulating
// keys is in both figures.
qint64 typeInto(QPlainTextEdit *editor, const QString &text)
{
    QElapsedTimer clock;
    clock.start();
    for (const QChar c : text) {
        QTest::keyClick(editor, c.toLatin1());
        // What the event loop does between two keystrokes of a person: layout, painting.
        QCoreApplication::processEvents();
    }
    return clock.nsecsElapsed();
}

// The pointers are only for comparing two snapshots; a widget in the earlier one may be gone by
// the later one, so do not dereference them.
QSet<QWidget *> liveWidgets()
{
    const QWidgetList all = QApplication::allWidgets();
    return QSet<QWidget *>(all.begin(), all.end());
}

void BM_TypeIntoBareEditor(benchmark::State &state)
{
    const QString text = typedText();
    for (auto _ : state) {
        // The reported time is the one handed to SetIterationTime; the pause keeps opening the
        // window out of the CPU time as well.
        state.PauseTiming();
        BareEditor bare;
        state.ResumeTiming();
        const qint64 ns = typeInto(&bare.editor, text);
        state.SetIterationTime(static_cast<double>(ns) / 1e9);
    }
}

void BM_TypeIntoFormDescription(benchmark::State &state)
{
    const QString text = typedText();
    FormServices services;
    int created = 0;
    int destroyed = 0;
    int reports = 0;
    for (auto _ : state) {
        state.PauseTiming();
        OpenForm form(services);
        const QSet<QWidget *> before = liveWidgets();
        state.ResumeTiming();
        const qint64 ns = typeInto(form.editor, text);
        state.SetIterationTime(static_cast<double>(ns) / 1e9);
        state.PauseTiming();
        const QSet<QWidget *> after = liveWidgets();
        // Set differences in both directions: with A, B, C before and A, B, D after, one widget
        // was created and one destroyed. Each iteration overwrites these, so the counters show the
        // last one.
        created = static_cast<int>((after - before).size());
        destroyed = static_cast<int>((before - after).size());
        reports = form.reports;
        // A time means little if part of the text never reached the record, so a wrong size fails
        // the run.
        if (form.lastDescriptionSize != kCharacters)
            state.SkipWithError("the last report does not carry the whole description");
        state.ResumeTiming();
    }
    state.counters["reports"] = reports;
    state.counters["widgetsCreated"] = created;
    state.counters["widgetsDestroyed"] = destroyed;
}

// Both in one iteration, so the ratio compares like with like on a shared machine.
void BM_FormAgainstBare(benchmark::State &state)
{
    const QString text = typedText();
    FormServices services;
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BareEditor bare;
        OpenForm form(services);
        state.ResumeTiming();
        const qint64 bareNs = typeInto(&bare.editor, text);
        const qint64 formNs = typeInto(form.editor, text);
        // The sum of both typings, so the time column is not the form's cost; read that from the
        // ratio.
        state.SetIterationTime(static_cast<double>(formNs + bareNs) / 1e9);
        // Keeps the highest ratio of all iterations: 70 ms over 40 ms gives 1.75, and a later 1.6
        // does not lower it. The 1 ns floor avoids a division by zero.
        worst = std::max(worst, static_cast<double>(formNs) / static_cast<double>(std::max<qint64>(bareNs, 1)));
    }
    state.counters["formToBare"] = worst;
    // Printed beside the ratio for the reader; the run itself does not compare the two.
    state.counters["limit"] = 2.0;
}

} // namespace

BENCHMARK(BM_TypeIntoBareEditor)
    ->Iterations(porlu::bench::iterations(5))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeIntoFormDescription)
    ->Iterations(porlu::bench::iterations(5))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormAgainstBare)->Iterations(porlu::bench::iterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Qt reads this while QApplication is constructed, so it has to be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Sends the standard paths to test locations, away from the user's own settings and caches.
    QStandardPaths::setTestModeEnabled(true);
    l10n::LocalizationsScope::instance().setLocale(QStringLiteral("en"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
