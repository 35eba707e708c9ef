// Parsing and checking a storefront-home document of 100 KB against one of 200 KB, side by side: product
// blocks between long prose full of "https://" addresses and without a single quote character, the text on
// which a backtracking heading or external-checkout pattern would grow with the square of its length. Goal:
// the 200 KB document costs at most 2.5x the 100 KB one.
#include "features/store/domain/storefront_home_block_parser.h"
#include "features/store/domain/storefront_home_template_policy.h"

#include "localizations_scope.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace {

QString storefrontDocument(int kilobytes)
{
    const QString prose = u"<p>Visit https://example.com/shop/item-42 for more goods and notes</p>\n"_qs;
    const QString block = u"<h2>Picks</h2>\n<porlu-product-list limit=6></porlu-product-list>\n"_qs;
    QString text;
    int paragraphs = 0;
    while (text.size() < kilobytes * 1024) {
        text += prose;
        if (++paragraphs % 200 == 0)
            text += block;
    }
    return text;
}

void parseAndValidate(benchmark::State &state)
{
    const QString document = storefrontDocument(static_cast<int>(state.range(0)));
    const auto &l = porlu::l10n::catalogue();
    for (auto _ : state) {
        auto segments = porlu::features::store::StorefrontHomeBlockParser::parse(document);
        auto validation = porlu::features::store::StorefrontHomeTemplatePolicy::validate(document, l);
        benchmark::DoNotOptimize(segments);
        benchmark::DoNotOptimize(validation);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * document.size() * 2);
}

} // namespace

BENCHMARK(parseAndValidate)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
