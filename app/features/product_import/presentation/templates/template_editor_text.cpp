/*
 * Reads and rewrites the header lines of a template's text, derives the file name and statistics
 * shown for it, and supplies a fixed sample product for tests. The functions keep no state. Lookup
 * and rename both take the first line that starts with the marker after trimming, so a renamed
 * template reads back under its new name.
 */
#include "features/product_import/presentation/templates/template_editor_text.h"

#include "porlu/api/json.h"

#include <QStringList>

namespace porlu::features::product_import {

namespace {

const QString kTemplateNameMarker = QStringLiteral("// template-name:");
const QString kTemplateDescriptionMarker = QStringLiteral("// template-description:");

// Indentation and blanks around the value are ignored: "  // template-name:  Shoes " gives
// "Shoes". A missing line and a marker without a value both give an empty string.
QString headerValue(const QString &code, const QString &marker)
{
    for (const QString &line : code.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(marker))
            return trimmed.mid(marker.size()).trimmed();
    }
    return {};
}

} // namespace

QString parseTemplateName(const QString &code)
{
    return headerValue(code, kTemplateNameMarker);
}

QString parseTemplateDescription(const QString &code)
{
    return headerValue(code, kTemplateDescriptionMarker);
}

// Keeps the line's indentation and replaces the rest. Without a name line a new one goes on top,
// so an empty code with "Shoes" becomes "// template-name: Shoes" and a line break.
QString updateTemplateNameInCode(const QString &code, const QString &name)
{
    QStringList lines = code.split(u'\n');
    const QString nameLine = kTemplateNameMarker + u' ' + name;
    for (QString &line : lines) {
        if (!line.trimmed().startsWith(kTemplateNameMarker))
            continue;
        // The trimmed line starts with the marker, so the first "//" is the marker's.
        line = line.left(line.indexOf(u"//"_qs)) + nameLine;
        return lines.join(u'\n');
    }
    lines.prepend(nameLine);
    return lines.join(u'\n');
}

QString templateFileName(const QString &name)
{
    return (name.isEmpty() ? u"untitled"_qs : name) + u".krel"_qs;
}

// Leaves out the extension, because the field's text is written back as the name.
QString templateFileNameFieldText(const QString &name)
{
    return name.isEmpty() ? u"untitled"_qs : name;
}

TemplateCodeStats templateCodeStats(const QString &code)
{
    // -1 when there is no break, which makes the column the whole length. For "ab\ncde" it is 2: 2
    // lines, column 6 - 3 = 3, 6 characters.
    const qsizetype lastBreak = code.lastIndexOf(u'\n');
    TemplateCodeStats stats;
    stats.lines = int(code.count(u'\n')) + 1;
    stats.column = int(code.size() - (lastBreak + 1));
    stats.characters = int(code.size());
    return stats;
}

api::Json createSampleTestData()
{
    api::Json images = api::Json::array();
    images.push_back(api::Json{{"url", "https://example.com/image1.jpg"}, {"format", "product-webp"}});
    images.push_back(api::Json{{"url", "https://example.com/image2.jpg"}, {"format", "product"}});
    return api::Json{{"name", "示例商品名稱"},
                     {"englishName", "Sample Product Name"},
                     {"basePrice", api::Json{{"value", 10.99}, {"currency", "USD"}}},
                     {"description", "<p>這是一個示例商品描述</p>"},
                     {"brand", "示例品牌"},
                     {"images", images}};
}

} // namespace porlu::features::product_import
