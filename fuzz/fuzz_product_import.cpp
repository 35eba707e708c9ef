// A product file a seller picks for the import, read as the workbench reads it and converted by the built-in
// retailer converter: the first byte picks the path of the products array, the rest is the file's text. A
// file that is not JSON, has no products array or holds an entry the converter cannot read fails with the
// import's own errors; any other failure, a crash or undefined behaviour is a finding, and every record the
// converter makes must write its JSON and read back equal. The source prices read without failing: an entry
// whose price is of the wrong type is set aside, with words to show, and the others keep theirs.
#include "features/product_import/domain/converters/costco_product_converter.h"
#include "features/product_import/domain/import_error.h"
#include "features/product_import/domain/pc_helpers.h"
#include "features/product_import/domain/product_import_json.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/errors.h"
#include "porlu/api/json.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

using namespace porlu;
using namespace porlu::features::product_import;

namespace {

[[noreturn]] void finding(const char *what, const QString &detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.left(400).toUtf8().constData());
    std::abort();
}

const QString kPaths[] = {QStringLiteral("products"), QStringLiteral("data.items"), QString(), QStringLiteral("a.b.c")};

void convertAll(const QList<api::Json> &products)
{
    const CostcoProductConverter converter(QStringLiteral("https://www.retailer.example"));
    api::Json parameters = api::Json::object();
    parameters["_enableLogging"] = true;
    int index = 0;
    for (const api::Json &entry : products) {
        parameters["_productIndex"] = ++index;
        QStringList log;
        try {
            const api::ProductCreateParam record = converter.convert(entry, parameters, &log);
            const api::Json written = record.toJson();
            (void)api::dumpJson(written);
            (void)record.toString();
            const auto again = api::ProductCreateParam::fromJson(written);
            if (!again || !(*again == record))
                finding("a converted record changed on a round trip", QString::fromStdString(api::dumpJson(written)));
        } catch (const ImportError &) {
            // The converter's own refusal of an entry it cannot read.
        } catch (const std::exception &e) {
            finding(typeid(e).name(), QString::fromUtf8(e.what()));
        }
    }
}

void readSourcePrices(const QList<api::Json> &products)
{
    OriginalPrices prices;
    SourcePriceFaults faults;
    try {
        (void)extractOriginalPrices(products, int(products.size()), prices, QStringLiteral("TWD"), &faults);
    } catch (const std::exception &e) {
        finding("reading the source prices failed", QString::fromUtf8(e.what()));
    }
    for (auto it = faults.cbegin(); it != faults.cend(); ++it) {
        if (it.key() < 0 || it.key() >= products.size() || prices.contains(it.key()))
            finding("a fault at a place without its own entry", QString::number(it.key()));
        if (sourcePriceFaultWords(it.value(), l10n::catalogue()).isEmpty())
            finding("a fault without words", QString::number(int(it.value().fault)));
    }
    for (auto it = prices.cbegin(); it != prices.cend(); ++it) {
        if (it.key() < 0 || it.key() >= products.size() || it.value().currencyIso.isEmpty())
            finding("a source price out of place or without its currency", QString::number(it.key()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString path = kPaths[data[0] % std::size(kPaths)];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    ProductImportJsonPayload payload;
    try {
        payload = decodeProductImportJson(text, path);
    } catch (const api::FormatException &e) {
        (void)describeProductImportJsonError(std::current_exception());
        return 0;
    } catch (const ImportError &) {
        (void)describeProductImportJsonError(std::current_exception());
        return 0;
    } catch (const std::exception &e) {
        finding(typeid(e).name(), QString::fromUtf8(e.what()));
    }
    for (const api::Json &entry : payload.products)
        if (!entry.is_object())
            finding("an entry that is no object", QString::fromStdString(api::dumpJson(entry)));
    convertAll(payload.products);
    readSourcePrices(payload.products);
    return 0;
}
